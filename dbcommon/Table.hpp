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
// memory and written back atomically on post().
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
    int recordCount() const;
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;

    bool isNull(const std::string& column) const;
    std::string text(const std::string& column) const;
    double number(const std::string& column) const;
    int64_t integer(const std::string& column) const;
    bool logical(const std::string& column) const;
    std::vector<uint8_t> bytes(const std::string& column) const;

    void append();                     // starts a new record
    void edit();                       // starts changing the current record
    void setField(const std::string& column, const FieldValue& value);
    void post();                       // stores the record and writes the file
    void cancel();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace dbc
