// SPDX-License-Identifier: MIT
// Lexing and small rewrites of statement texts, so that the catalogue's and the language
// editor's statements run on SQLite as they are written.
#pragma once

#include <string>
#include <vector>

namespace dbc::detail {

struct SqlToken {
    enum Kind { Space, Comment, Word, QuotedName, String, Number, Parameter, Symbol };
    Kind kind;
    std::string text;
};

// Splits a statement into tokens; joining every token's text gives the statement back.
// Throws DbError on an unterminated string, quoted name or comment.
std::vector<SqlToken> lexSql(const std::string& sql);

// The name a Word or QuotedName token stands for (quotes removed), else empty.
std::string tokenName(const SqlToken& token);

enum class StatementKind { Read, Insert, Update, Delete, Other };

struct PreparedText {
    std::string sql;                 // the text SQLite runs
    StatementKind kind = StatementKind::Other;
    std::string target;              // the written table (insert, update, delete)
    std::vector<std::string> names;  // every name the statement holds, first spelling, unique
};

// Rewrites the forms SQLite does not know into its own:
//   "UPDATE t1 SET t1.a= t2.b from A t1, B t2 where ..." -> "UPDATE A AS t1 SET a= t2.b FROM B t2 where ..."
//   "ISNULL(x, y)" -> "IFNULL(x, y)";  "x = NULL" -> "x IS NULL";  "x <> NULL" -> "x IS NOT NULL".
// Throws DbError on a text that still holds a placeholder of the statement templates, or that
// holds more than one statement.
PreparedText prepareSqlText(const std::string& sql);

// Lower-case ASCII copy.
std::string lowerAscii(const std::string& text);
bool equalsNoCase(const std::string& a, const std::string& b);
// "name" with inner quotes doubled: an identifier safe to splice into a statement.
std::string quoteName(const std::string& name);

} // namespace dbc::detail
