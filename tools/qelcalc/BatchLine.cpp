// SPDX-License-Identifier: MIT
#include "BatchLine.hpp"

#include "Utf16.hpp"

#include <set>

namespace qelcalc {

namespace {

// A value of a batch line: text, number (kept as its JSON text), true/false, null, or an array
// of numbers and texts.
struct Value {
    // kind starts as Null, which is also the kind a parsed null gets; only Array uses items.
    enum Kind { Text, Number, Bool, Null, Array } kind = Null;
    std::string text; // Text and Number; "true"/"false" for Bool
    std::vector<Value> items;
};

// A cursor over one line that parses JSON recursively: value dispatches on the first character to
// string, number or the literal words, and arrays call value again. Each reading method skips
// white space through peek, and every error goes through fail, which reports where the cursor
// stands.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    // Positions count bytes from 1, so a fault found with pos_ at 0 reports character 1.
    [[noreturn]] void fail(const std::string& what) const {
        throw BatchLineError(what + " at character " + std::to_string(pos_ + 1));
    }

    void skipSpace() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n'))
            ++pos_;
    }
    bool atEnd() {
        skipSpace();
        return pos_ >= s_.size();
    }
    // Fails at the end of the line instead of returning a sentinel, so a caller may read s_[pos_]
    // right after a peek without its own bounds check.
    char peek() {
        skipSpace();
        if (pos_ >= s_.size())
            fail("the line ends too early");
        return s_[pos_];
    }
    void expect(char c) {
        if (peek() != c)
            fail(std::string("expected '") + c + "'");
        ++pos_;
    }

    // Reads exactly four hex digits of either case into one code unit; "00e9" gives 0xE9. The
    // bounds check comes first, so the loop never reads past the line.
    unsigned hex4() {
        if (pos_ + 4 > s_.size())
            fail("a \\u escape needs four hex digits");
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                fail("a \\u escape needs four hex digits");
        }
        return v;
    }

    std::string string() {
        expect('"');
        std::string out;
        while (true) {
            if (pos_ >= s_.size())
                fail("a text is not closed");
            const char c = s_[pos_++];
            if (c == '"')
                return out;
            // Bytes at or above 0x20 are copied one by one, so UTF-8 in the line passes through
            // unchanged; raw control bytes are refused, as JSON requires.
            if (static_cast<unsigned char>(c) < 0x20)
                fail("a control character inside a text");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size())
                fail("a text is not closed");
            const char e = s_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = hex4();
                if (cp >= 0xD800 && cp < 0xDC00) {
                    if (pos_ + 2 > s_.size() || s_[pos_] != '\\' || s_[pos_ + 1] != 'u')
                        fail("a lone surrogate in a \\u escape");
                    pos_ += 2;
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low >= 0xE000)
                        fail("a lone surrogate in a \\u escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    fail("a lone surrogate in a \\u escape");
                }
                if (cp == 0)
                    fail("a NUL character inside a text");
                qel::utf::appendUtf8(out, cp);
                break;
            }
            default: fail(std::string("unknown escape \\") + e);
            }
        }
    }

    // JSON's number grammar; the text is kept as written.
    std::string number() {
        const size_t start = pos_;
        const auto digits = [&] {
            const size_t from = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')
                ++pos_;
            return pos_ - from;
        };
        if (pos_ < s_.size() && s_[pos_] == '-')
            ++pos_;
        // A leading 0 takes no further integer digits, so in "01" the number stops after the 0 and
        // the 1 is left for the caller to reject.
        if (pos_ < s_.size() && s_[pos_] == '0')
            ++pos_;
        else if (digits() == 0)
            fail("not a JSON value");
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (digits() == 0)
                fail("a number needs digits after its point");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-'))
                ++pos_;
            if (digits() == 0)
                fail("a number needs digits in its exponent");
        }
        // The text is returned as written, so "1.5e3" reaches calc as "1.5e3" and calc reads the
        // number itself.
        return std::string(s_.substr(start, pos_ - start));
    }

    // Compares the literal at the cursor without skipping space; value calls it only after peek
    // has done that.
    bool word(std::string_view w) {
        if (s_.substr(pos_, w.size()) != w)
            return false;
        pos_ += w.size();
        return true;
    }

    // inArray limits nesting to one level: an array may hold texts, numbers, words and null but no
    // array, and objects are refused everywhere because the line's own object is the only one.
    // Anything that is not a quote, bracket, brace or word goes to number, which reports "not a
    // JSON value" when no digit follows.
    Value value(bool inArray) {
        Value v;
        const char c = peek();
        if (c == '"') {
            v.kind = Value::Text;
            v.text = string();
        } else if (c == '[') {
            if (inArray)
                fail("an array inside an array");
            ++pos_;
            v.kind = Value::Array;
            // An empty array is returned here as it is; optionText refuses it later for "values".
            if (peek() == ']') {
                ++pos_;
                return v;
            }
            while (true) {
                v.items.push_back(value(true));
                if (peek() == ',') {
                    ++pos_;
                    continue;
                }
                expect(']');
                break;
            }
        } else if (c == '{') {
            fail("an object inside the line's object");
        } else if (word("true")) {
            v.kind = Value::Bool;
            v.text = "true";
        } else if (word("false")) {
            v.kind = Value::Bool;
            v.text = "false";
        } else if (word("null")) {
            v.kind = Value::Null;
        } else {
            v.kind = Value::Number;
            v.text = number();
        }
        return v;
    }

private:
    std::string_view s_;
    size_t pos_ = 0;
};

// The text an option gets on the command line.
std::string optionText(const std::string& name, const Value& v) {
    // Texts and numbers pass on as their text. Arrays are taken only for "values", whose items are
    // joined with commas in order, so [1, 0, 0] becomes "1,0,0".
    switch (v.kind) {
    case Value::Text:
    case Value::Number: return v.text;
    case Value::Array: {
        if (name != "values")
            throw BatchLineError("\"" + name + "\" takes one value, not an array");
        std::string list;
        for (const Value& item : v.items) {
            if (item.kind != Value::Number && item.kind != Value::Text)
                throw BatchLineError("\"values\" holds numbers only");
            list += (list.empty() ? "" : ",") + item.text;
        }
        if (v.items.empty())
            throw BatchLineError("\"values\" is empty");
        return list;
    }
    default: throw BatchLineError("\"" + name + "\" needs a number or a text");
    }
}

} // namespace

// Two forms are accepted: a quoted project file name alone, or an object. members keeps the
// members in line order so the arguments follow the line, while seen catches a name given twice.
BatchLine parseBatchLine(std::string_view line) {
    Reader r(line);
    if (r.atEnd())
        throw BatchLineError("an empty line");
    BatchLine out;
    // A bare JSON text is the short form of {"project": ...} and becomes project --json <name>.
    if (r.peek() == '"') {
        const Value v = r.value(false);
        if (!r.atEnd())
            r.fail("text after the project file's name");
        if (v.text.empty())
            throw BatchLineError("an empty project file name");
        out.command = "project";
        out.arguments = {"--json", v.text};
        return out;
    }
    if (r.peek() != '{')
        r.fail("a line is a JSON object or a project file's name in quotes");
    r.expect('{');
    std::vector<std::pair<std::string, Value>> members;
    std::set<std::string> seen;
    if (r.peek() == '}') {
        r.expect('}');
    } else {
        while (true) {
            std::string name = r.string();
            r.expect(':');
            Value v = r.value(false);
            // The repeat is checked after the value is read, so a malformed value is reported
            // before a repeated name.
            if (!seen.insert(name).second)
                throw BatchLineError("\"" + name + "\" is given twice");
            members.emplace_back(std::move(name), std::move(v));
            if (r.peek() == ',') {
                r.expect(',');
                continue;
            }
            r.expect('}');
            break;
        }
    }
    if (!r.atEnd())
        r.fail("text after the line's object");

    // Any member next to "project" is refused, so the loop sets the command from the single
    // project member.
    if (seen.count("project")) {
        for (const auto& [name, v] : members) {
            if (name != "project")
                throw BatchLineError("a project line takes no other names (\"" + name + "\")");
            if (v.kind != Value::Text || v.text.empty())
                throw BatchLineError("\"project\" needs a file name as text");
            out.command = "project";
            out.arguments = {"--json", v.text};
        }
        return out;
    }

    out.command = "calc";
    for (const auto& [name, v] : members) {
        // A name starting with '-' is refused because "--" is prefixed here; "--case" would
        // otherwise become "----case".
        if (name.empty() || name.rfind("-", 0) == 0)
            throw BatchLineError("\"" + name + "\" is no option name");
        // null leaves an option out before any other check, so even "json": null is accepted.
        if (v.kind == Value::Null)
            continue;
        if (name == "json")
            throw BatchLineError("\"json\" is no option of a batch line (results are JSON)");
        // Flags take no value: true adds the bare option and false adds nothing.
        if (name == "limits" || name == "accessories") {
            if (v.kind != Value::Bool)
                throw BatchLineError("\"" + name + "\" needs true or false");
            if (v.text == "true")
                out.arguments.push_back("--" + name);
            continue;
        }
        if (v.kind == Value::Bool)
            throw BatchLineError("\"" + name + "\" needs a number or a text, not " + v.text);
        out.arguments.push_back("--" + name);
        out.arguments.push_back(optionText(name, v));
    }
    // --json ends every calc line, so results are JSON: {"case": "1", "mass1": 100, "limits":
    // true} gives calc --case 1 --mass1 100 --limits --json.
    out.arguments.push_back("--json");
    return out;
}

// Drops space, tab, CR and LF only outside JSON texts; inside a text every byte is kept, and
// escaped tracks a backslash so \" does not end the text. { "a b": 1 } becomes {"a b":1}.
std::string compactJson(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    bool inText = false;
    bool escaped = false;
    for (const char c : json) {
        if (inText) {
            out += c;
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '"')
            inText = true;
        out += c;
    }
    return out;
}

} // namespace qelcalc
