// SPDX-License-Identifier: MIT
#pragma once

#include "DbError.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace dbc {

// A value written into a field: NULL, integer, real, text (UTF-8) or bytes.
using FieldValue = std::variant<std::monostate, int64_t, double, std::string, std::vector<uint8_t>>;

// Description of one column when a table is created.
struct ColumnDef {
    std::string name;
    std::string type; // SQLite declared type: TEXT, REAL, INTEGER, BOOLEAN, MEMO, BLOB
};

// One table file opened by name on a folder: navigation, append/edit/post. Changes are kept in
// memory and written back atomically on post(). Records are in the order they were added.
// Navigation follows the data-set habit: first() on an empty table gives eof() and bof();
// next() past the last record sets eof() and stays on it; last() goes to the last record and
// sets eof(). Moving while appending or editing posts the record first. Reading a field while
// appending or editing gives the value set so far.
// When another program changed the file since open(), post() applies the change to the new
// contents; editing a record that was deleted in between fails.
class Table {
public:
    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Opens folder/name with its password ("" for an unencrypted table). `exclusive` takes an
    // advisory lock on the file so that a second exclusive open fails as "locked".
    void open(const std::string& folder, const std::string& name, const std::string& password,
              bool exclusive = false);
    void close();
    bool isOpen() const;

    std::vector<std::string> columns() const;
    std::vector<ColumnDef> columnDefs() const; // names with their declared types
    int recordCount() const;
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;

    bool hasField(const std::string& column) const;
    bool isNull(const std::string& column) const;
    std::string text(const std::string& column) const;
    std::u16string unicodeText(const std::string& column) const;
    std::string memo(const std::string& column) const;
    double number(const std::string& column) const;
    int64_t integer(const std::string& column) const;
    bool logical(const std::string& column) const;
    std::vector<uint8_t> bytes(const std::string& column) const;

    void append();                     // starts a new record
    void edit();                       // starts changing the current record
    void setField(const std::string& column, const FieldValue& value);
    void post();                       // stores the record and writes the file
    void cancel();
    void deleteRecord();               // deletes the current record and writes the file

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace dbc
