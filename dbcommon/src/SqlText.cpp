// SPDX-License-Identifier: MIT
#include "SqlText.hpp"

#include "DbError.hpp"

#include <algorithm>
#include <cctype>

namespace dbc::detail {

namespace {

// Bytes from 0x80 up count as name characters, so a multi-byte UTF-8 identifier lexes as one Word.
// Digits cannot start a name, so they go to the number branch.
bool isNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
// '$' may appear inside a name but cannot start one. A leading '$' followed by a name character
// lexes as a Parameter instead.
bool isNamePart(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// The tokens of the statement templates that the caller must have replaced before running.
const char* const kPlaceholders[] = {
    "_def_EU0",       "_def2_EU0",   "_def3_EU0",      "_def_EU1",    "_def2_EU1",
    "_def3_EU1",      "_def_EU2",    "_def2_EU2",      "_def3_EU2",   "_temperature",
    "_opt_lubricant", "_opt_dirt",   "_opt_signal",    "_opt_pressure", "_def_category2",
    "_stroke",        "_airpressure", "_thread",       "_def_Currency", "_typeshock",
    "_classaccs",
};

// Whether `text` holds `word` with no name character on either side.
bool holdsWord(const std::string& text, const std::string& word) {
    // Searches the raw text, so a placeholder inside a string literal or comment is still found.
    size_t pos = 0;
    while ((pos = text.find(word, pos)) != std::string::npos) {
        const bool leftFree = pos == 0 || !isNamePart(static_cast<unsigned char>(text[pos - 1]));
        const size_t end = pos + word.size();
        const bool rightFree =
            end >= text.size() || !isNamePart(static_cast<unsigned char>(text[end]));
        if (leftFree && rightFree) return true;
        // A hit touching a name character on either side is rejected, and the search resumes after
        // it. For example, "x_stroke" or "_def_EU0x" do not count as the words "_stroke" or
        // "_def_EU0".
        pos = end;
    }
    return false;
}

// Only unquoted Word tokens can be keywords, compared without case, so a quoted "from" never
// matches.
bool isKeyword(const SqlToken& t, const char* word) {
    return t.kind == SqlToken::Word && equalsNoCase(t.text, word);
}

// Whitespace and comments are layout only; the callers build index lists of the remaining tokens
// so keyword checks skip them.
bool significant(const SqlToken& t) {
    return t.kind != SqlToken::Space && t.kind != SqlToken::Comment;
}

// Because the lexer keeps every character in some token, joining a token range reproduces that
// part of the source text exactly. The range is clamped to the vector size.
std::string joinTokens(const std::vector<SqlToken>& tokens, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < tokens.size(); ++i) out += tokens[i].text;
    return out;
}

// Text made only of blanks yields an empty string rather than an out-of-range substring.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// One item of an Advantage-style FROM list: "table [AS] alias".
struct FromItem {
    // The range includes whitespace tokens and excludes the separating comma. table and alias are
    // unquoted names used for matching, while tableText and aliasText keep the original quoting
    // for rebuilding the statement.
    size_t first = 0, last = 0; // token range [first, last)
    std::string table, alias;   // names
    std::string tableText, aliasText;
};

// Rewrites "UPDATE a SET a.x= ... FROM T a, U b WHERE ..." into SQLite's form. Returns false
// when the statement does not have that form.
bool rewriteUpdateFrom(std::vector<SqlToken>& tokens, std::string& target) {
    // Indices into tokens of the significant tokens only; sig[0..2] must be UPDATE, a name and
    // SET.
    std::vector<size_t> sig;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (significant(tokens[i])) sig.push_back(i);
    if (sig.size() < 4 || !isKeyword(tokens[sig[0]], "update")) return false;
    const SqlToken& nameTok = tokens[sig[1]];
    if (nameTok.kind != SqlToken::Word && nameTok.kind != SqlToken::QuotedName) return false;
    if (!isKeyword(tokens[sig[2]], "set")) return false;
    const std::string updName = tokenName(nameTok);

    // The top-level FROM after SET, and the end of its list.
    size_t fromPos = 0, listEnd = tokens.size();
    // Depth keeps a FROM inside a parenthesised sub-select in the SET values, as in SET
    // a.x=(SELECT y FROM U), from being taken as the statement's FROM.
    int depth = 0;
    for (size_t k = 3; k < sig.size(); ++k) {
        const SqlToken& t = tokens[sig[k]];
        if (t.kind == SqlToken::Symbol && t.text == "(") ++depth;
        if (t.kind == SqlToken::Symbol && t.text == ")") --depth;
        if (depth != 0) continue;
        // fromPos 0 means "not found"; this is unambiguous because k starts at 3, so a FROM here
        // is never token 0.
        if (fromPos == 0 && isKeyword(t, "from")) {
            fromPos = sig[k];
        } else if (fromPos != 0 && (isKeyword(t, "where") || isKeyword(t, "order") ||
                                    isKeyword(t, "limit") || isKeyword(t, "returning"))) {
            // Without one of these keywords the list runs to the end of the statement.
            listEnd = sig[k];
            break;
        }
    }
    if (fromPos == 0) return false;

    // Items of the list, split at top-level commas.
    std::vector<FromItem> items;
    FromItem cur;
    cur.first = fromPos + 1;
    std::vector<size_t> names;
    // An item holds one name (table), two (table alias) or three (table AS alias). "T AS" with no
    // alias, "T x a" and an empty item make it fail.
    auto finish = [&](size_t end) {
        cur.last = end;
        if (names.empty() || names.size() > 3) return false;
        cur.tableText = tokens[names[0]].text;
        cur.table = tokenName(tokens[names[0]]);
        if (names.size() >= 2) {
            const size_t aliasTok = names.back();
            if (names.size() == 3 && !isKeyword(tokens[names[1]], "as")) return false;
            if (names.size() == 2 && isKeyword(tokens[names[1]], "as")) return false;
            cur.aliasText = tokens[aliasTok].text;
            cur.alias = tokenName(tokens[aliasTok]);
        }
        items.push_back(cur);
        names.clear();
        cur = FromItem{};
        // The next item starts after the comma token at end.
        cur.first = end + 1;
        return true;
    };
    for (size_t i = fromPos + 1; i < listEnd; ++i) {
        const SqlToken& t = tokens[i];
        if (!significant(t)) continue;
        if (t.kind == SqlToken::Symbol && t.text == ",") {
            if (!finish(i)) return false;
        } else if (t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName) {
            names.push_back(i);
        } else {
            return false; // a join, a sub-select or anything else: not the simple form
        }
    }
    // The last item ends at listEnd; a trailing comma leaves it empty, which finish rejects.
    if (!finish(listEnd)) return false;

    // The item the UPDATE names, by its alias or, without alias, by its table name.
    size_t targetItem = items.size();
    for (size_t k = 0; k < items.size(); ++k) {
        const FromItem& it = items[k];
        // An item with an alias is matched only by that alias. For example, UPDATE T ... FROM T a
        // does not match item T, and the rewrite is refused.
        if ((!it.alias.empty() && equalsNoCase(it.alias, updName)) ||
            (it.alias.empty() && equalsNoCase(it.table, updName))) {
            targetItem = k;
            break;
        }
    }
    if (targetItem == items.size()) return false;
    const FromItem& tgt = items[targetItem];
    const std::string qualifier = tgt.alias.empty() ? tgt.table : tgt.alias;

    // SET section: drop the qualifier from the left side of each assignment.
    std::string setText;
    {
        // atStart is true at the start of each top-level assignment, so only the left-hand column
        // loses its qualifier. Right-hand uses like a.y keep it, and they still resolve because
        // the target is rebuilt with AS alias.
        bool atStart = true;
        depth = 0;
        const size_t setTok = sig[2];
        for (size_t i = setTok + 1; i < fromPos; ++i) {
            const SqlToken& t = tokens[i];
            if (!significant(t)) {
                setText += t.text;
                continue;
            }
            if (t.kind == SqlToken::Symbol && t.text == "(") ++depth;
            if (t.kind == SqlToken::Symbol && t.text == ")") --depth;
            // The dot must be the very next raw token and a name must follow it. "a . x" written
            // with spaces is left as it is.
            if (atStart && (t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName) &&
                equalsNoCase(tokenName(t), qualifier) && i + 2 < fromPos &&
                tokens[i + 1].kind == SqlToken::Symbol && tokens[i + 1].text == ".") {
                ++i; // skip "alias" and "."
                atStart = false;
                continue;
            }
            // A top-level comma starts the next assignment; commas inside parentheses, such as
            // function arguments, do not.
            atStart = depth == 0 && t.kind == SqlToken::Symbol && t.text == ",";
            setText += t.text;
        }
    }

    // Trace of UPDATE a SET a.x = b.y FROM T a, U b WHERE a.id = b.id: the target item is T a and
    // setText is " x = b.y ". That gives UPDATE T AS a SET x = b.y FROM U b WHERE a.id = b.id,
    // with spacing aside; the first token keeps its original case.
    std::string out = tokens[sig[0]].text + " " + tgt.tableText;
    if (!tgt.alias.empty()) out += " AS " + tgt.aliasText;
    out += " SET" + setText;
    std::string others;
    for (size_t k = 0; k < items.size(); ++k) {
        if (k == targetItem) continue;
        if (!others.empty()) others += ", ";
        others += trim(joinTokens(tokens, items[k].first, items[k].last));
    }
    // With a single FROM item the FROM clause disappears entirely, leaving a plain UPDATE.
    if (!others.empty()) out += " FROM " + others + " ";
    else out += " ";
    out += joinTokens(tokens, listEnd, tokens.size());

    // The target is the unquoted table name, not the alias the UPDATE named.
    target = tgt.table;
    // The rebuilt text is lexed again so later passes work on tokens of the new statement.
    tokens = lexSql(out);
    return true;
}

} // namespace

std::string lowerAscii(const std::string& text) {
    std::string out = text;
    // Applied byte by byte, so multi-byte characters are passed to std::tolower one byte at a
    // time.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    // Strings of different length never match, which also keeps the loop inside both strings.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string quoteName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        // Embedded double quotes are doubled; for example, a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Each branch consumes at least one character and pushes exactly the consumed span, so the tokens
// always cover the input without gaps. Unterminated block comments, strings and quoted names throw
// DbError instead of producing a token.
std::vector<SqlToken> lexSql(const std::string& sql) {
    std::vector<SqlToken> out;
    const size_t n = sql.size();
    size_t i = 0;
    auto push = [&](SqlToken::Kind kind, size_t from, size_t to) {
        out.push_back({kind, sql.substr(from, to - from)});
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        const size_t start = i;
        if (std::isspace(c)) {
            while (i < n && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
            push(SqlToken::Space, start, i);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
            push(SqlToken::Comment, start, i);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            if (end == std::string::npos) throw DbError("Unterminated comment in statement");
            i = end + 2;
            push(SqlToken::Comment, start, i);
        } else if (c == '\'' || c == '"' || c == '`') {
            const char q = static_cast<char>(c);
            ++i;
            for (;;) {
                if (i >= n)
                    throw DbError(q == '\'' ? "Unterminated text in statement"
                                            : "Unterminated quoted name in statement");
                if (sql[i] == q) {
                    // A doubled quote is an escaped quote inside the token; for example, 'it''s'
                    // lexes as one String.
                    if (i + 1 < n && sql[i + 1] == q) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Single quotes give a String; double quotes and backticks give a QuotedName.
            push(q == '\'' ? SqlToken::String : SqlToken::QuotedName, start, i);
        } else if (c == '[') {
            // Brackets have no escape form; the first ']' closes the name.
            const size_t end = sql.find(']', i);
            if (end == std::string::npos) throw DbError("Unterminated quoted name in statement");
            i = end + 1;
            push(SqlToken::QuotedName, start, i);
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            while (i < n) {
                const unsigned char d = static_cast<unsigned char>(sql[i]);
                // Letters, dots and underscores are all taken in, so 1e5, 1.5 and 12abc each lex
                // as one Number. A sign is accepted right after e or E, as in 1e-5.
                if (std::isalnum(d) || d == '.' || d == '_') {
                    ++i;
                } else if ((d == '+' || d == '-') && (sql[i - 1] == 'e' || sql[i - 1] == 'E')) {
                    ++i;
                } else {
                    break;
                }
            }
            push(SqlToken::Number, start, i);
        } else if (isNameStart(c)) {
            while (i < n && isNamePart(static_cast<unsigned char>(sql[i]))) ++i;
            push(SqlToken::Word, start, i);
        } else if (c == '?' || ((c == ':' || c == '@' || c == '$') && i + 1 < n &&
                                isNamePart(static_cast<unsigned char>(sql[i + 1])))) {
            ++i;
            while (i < n && isNamePart(static_cast<unsigned char>(sql[i]))) ++i;
            push(SqlToken::Parameter, start, i);
        } else {
            static const char* const twoChar[] = {"<>", "!=", "<=", ">=", "==", "||", "<<", ">>"};
            size_t len = 1;
            // At the last character compare sees only one character, so no two-character operator
            // matches and len stays 1.
            for (const char* op : twoChar)
                if (sql.compare(i, 2, op) == 0) len = 2;
            i += len;
            push(SqlToken::Symbol, start, i);
        }
    }
    return out;
}

std::string tokenName(const SqlToken& token) {
    if (token.kind == SqlToken::Word) return token.text;
    // Words pass through unchanged; tokens of any other kind, and malformed quoted tokens shorter
    // than two characters, give an empty name.
    if (token.kind != SqlToken::QuotedName || token.text.size() < 2) return {};
    const char q = token.text.front();
    std::string inner = token.text.substr(1, token.text.size() - 2);
    if (q == '[') return inner;
    std::string out;
    for (size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        // A doubled closing quote collapses to one; for example, "a""b" gives a"b and `x``y` gives
        // x`y.
        if (inner[i] == q && i + 1 < inner.size() && inner[i + 1] == q) ++i;
    }
    return out;
}

PreparedText prepareSqlText(const std::string& sql) {
    // Runs on the raw text before lexing, so placeholders are rejected even inside literals and
    // comments.
    for (const char* ph : kPlaceholders)
        if (holdsWord(sql, ph))
            throw DbError(std::string("The statement still holds the placeholder \"") + ph + "\"");

    std::vector<SqlToken> tokens = lexSql(sql);

    // One statement only; a closing ";" is dropped.
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Only whitespace and comments may follow the first ';'; the resize drops the ';' and
        // everything after it.
        if (tokens[i].kind != SqlToken::Symbol || tokens[i].text != ";") continue;
        for (size_t k = i + 1; k < tokens.size(); ++k)
            if (significant(tokens[k]))
                throw DbError("The statement text holds more than one statement");
        tokens.resize(i);
        break;
    }

    PreparedText result;
    std::vector<size_t> sig;
    for (size_t i = 0; i < tokens.size(); ++i)
        if (significant(tokens[i])) sig.push_back(i);
    if (sig.empty()) throw DbError("The statement is empty");

    const SqlToken& first = tokens[sig[0]];
    auto nameAfter = [&](size_t k) -> std::string {
        // Skips "OR <conflict>" and returns the name that follows sig[k].
        size_t j = k + 1;
        // The "OR" check needs a token after OR. For example, INSERT OR REPLACE INTO t reaches t
        // via j=1, then 3, then 4, and DELETE FROM t via FROM to j=2.
        if (j + 1 < sig.size() && isKeyword(tokens[sig[j]], "or")) j += 2;
        if (j < sig.size() && isKeyword(tokens[sig[j]], "into")) ++j;
        if (j < sig.size() && isKeyword(tokens[sig[j]], "from")) ++j;
        // If the token found is not a name, tokenName yields an empty target.
        return j < sig.size() ? tokenName(tokens[sig[j]]) : std::string{};
    };
    // A statement opening with '(' counts as a read.
    if (isKeyword(first, "select") || isKeyword(first, "with") || isKeyword(first, "values") ||
        (first.kind == SqlToken::Symbol && first.text == "(")) {
        result.kind = StatementKind::Read;
    } else if (isKeyword(first, "insert") || isKeyword(first, "replace")) {
        result.kind = StatementKind::Insert;
        result.target = nameAfter(0);
    } else if (isKeyword(first, "delete")) {
        result.kind = StatementKind::Delete;
        result.target = nameAfter(0);
    } else if (isKeyword(first, "update")) {
        result.kind = StatementKind::Update;
        // When the UPDATE … FROM rewrite does not apply, the target is the name after UPDATE,
        // skipping any OR clause.
        if (!rewriteUpdateFrom(tokens, result.target)) result.target = nameAfter(0);
        // The rewrite may have replaced tokens, so the significant indices are rebuilt before the
        // NULL pass.
        sig.clear();
        for (size_t i = 0; i < tokens.size(); ++i)
            if (significant(tokens[i])) sig.push_back(i);
    } else {
        result.kind = StatementKind::Other;
    }

    // ISNULL(a, b) and comparisons with NULL. The assignments of an UPDATE keep "= NULL".
    int depth = 0;
    // inSet marks the top-level SET clause of an UPDATE. SET x = NULL stays an assignment, while
    // WHERE x = NULL becomes x IS NULL.
    bool inSet = false;
    for (size_t k = 0; k < sig.size(); ++k) {
        SqlToken& t = tokens[sig[k]];
        if (t.kind == SqlToken::Symbol && t.text == "(") ++depth;
        if (t.kind == SqlToken::Symbol && t.text == ")") --depth;
        if (result.kind == StatementKind::Update && depth == 0) {
            if (isKeyword(t, "set")) inSet = true;
            else if (isKeyword(t, "from") || isKeyword(t, "where")) inSet = false;
        }
        const SqlToken* next = k + 1 < sig.size() ? &tokens[sig[k + 1]] : nullptr;
        if (isKeyword(t, "isnull") && next && next->kind == SqlToken::Symbol && next->text == "(") {
            // Only ISNULL directly followed by '(' is renamed; a postfix "x ISNULL" is left alone.
            t.text = "IFNULL";
        } else if (t.kind == SqlToken::Symbol && next && isKeyword(*next, "null") &&
                   !(inSet && depth == 0)) {
            // The replacement carries spaces because the symbol may touch its neighbours, as in
            // x=NULL, which becomes x IS NULL.
            if (t.text == "=" || t.text == "==") t.text = " IS ";
            else if (t.text == "<>" || t.text == "!=") t.text = " IS NOT ";
        }
    }

    // Collects every Word and QuotedName, keywords included, in order of first appearance.
    // Duplicates are dropped case-insensitively, keeping the first spelling.
    std::vector<std::string> seen;
    for (const SqlToken& t : tokens) {
        if (t.kind != SqlToken::Word && t.kind != SqlToken::QuotedName) continue;
        const std::string name = tokenName(t);
        if (name.empty()) continue;
        const std::string low = lowerAscii(name);
        if (std::find(seen.begin(), seen.end(), low) != seen.end()) continue;
        seen.push_back(low);
        result.names.push_back(name);
    }
    // The text is rebuilt from the possibly rewritten tokens, without the dropped ';' and anything
    // after it.
    result.sql = joinTokens(tokens, 0, tokens.size());
    return result;
}

} // namespace dbc::detail
