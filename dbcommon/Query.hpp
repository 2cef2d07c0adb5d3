// SPDX-License-Identifier: MIT
#pragma once

#include "DbError.hpp"
#include "Table.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbc {

// A statement on a folder of table files. Each table named in the statement is attached under
// its own name (so "select ... from Recommend t1" runs unchanged); an encrypted table needs its
// password given before open(). Reading a column that the result does not have throws DbError.
// Column names are matched without regard to case. A few forms of the statement texts that SQLite
// does not know are rewritten first: "UPDATE t1 SET t1.a= ... FROM A t1, B t2 WHERE ...",
// "ISNULL(a, b)", "a = NULL" and "a <> NULL". The rows of a select are read completely by
// open() (unless streamed, see setStreaming); the tables are released again before open()
// returns.
class Query {
public:
    Query();
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setFolder(const std::string& folder);
    const std::string& folder() const;

    void clearSql();
    void addSql(const std::string& text); // appends a line, like the original SQL.Add
    void setSql(const std::string& text); // clearSql + addSql
    const std::string& sql() const;

    // Password of one encrypted table (matched without regard to case).
    void setPassword(const std::string& table, const std::string& password);
    void clearPasswords();

    // Value of the statement parameter ":name" (also "@name" or "$name"). Texts that come from a
    // user are always passed this way, never spliced into the statement text. Every parameter
    // the statement holds needs a value. Kept until clearParams().
    void setParam(const std::string& name, const FieldValue& value);
    void clearParams();

    // Keeps the rows of this query's read statements for the process: the next run of the same
    // text, without parameters, on the same table files (unchanged, opened with the same
    // passwords) copies them instead of running the statement. Every check of the files still
    // runs. Meant for the small settings lookups that every calculation repeats; off by default.
    void setKeepResult(bool keep);
    // Streams the rows of read statements: open() runs the statement up to its first row and
    // next() steps to the next one, so rows a reader does not reach are never read and none is
    // copied (texts are read where SQLite holds them, valid until the next step).
    // recordCount() then counts the rows read so far, first() only stays on the first row, and
    // the statement keeps its tables and its connection until its last row is read or the
    // query is closed. Off by default; changing it closes the query.
    void setStreaming(bool streaming);
    // Runs the statement. A select keeps its rows for reading; an insert, update or delete
    // writes the changed tables back atomically. Throws DbError on any failure.
    void open();
    // Runs a statement that returns no rows; returns the number of rows changed.
    int execute();
    void close();
    bool isOpen() const;

    int recordCount() const;
    void first();
    void next();
    bool eof() const;

    // The result's columns in order, and reading by position (0-based).
    std::vector<std::string> columnNames() const;
    bool isNullAt(int index) const;
    std::string textAt(int index) const;

    bool hasField(std::string_view column) const;
    bool isNull(std::string_view column) const;
    std::string text(std::string_view column) const; // UTF-8; NULL gives ""
    std::u16string unicodeText(std::string_view column) const;
    double number(std::string_view column) const;    // NULL gives 0
    int64_t integer(std::string_view column) const;  // NULL gives 0
    bool logical(std::string_view column) const;     // NULL gives false
    std::string memo(std::string_view column) const; // several lines of text
    // The text of `column` without a copy where the result holds it as text (valid until the
    // query moves to another record, runs again or closes); any other value is converted into
    // `scratch`, which the view then shows.
    std::string_view textView(std::string_view column, std::string& scratch) const;
    std::vector<uint8_t> bytes(std::string_view column) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace dbc
