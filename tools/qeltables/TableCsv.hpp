// SPDX-License-Identifier: MIT
// The readable source form of a table: CSV after RFC 4180 with typed column definitions.
//
//   # comment lines may come before the header
//   article:TEXT,stroke:REAL,count:INTEGER,opt_dirt:BOOLEAN,curve:MEMO,flag:BLOB
//   MC150,12.5,3,True,"1.5
//   2.5",89504E47
//
// Fields are separated by commas; a field in double quotes may hold commas, line breaks and
// doubled quotes. An unquoted empty field is NULL, a quoted empty field "" the empty text.
// BOOLEAN fields are True or False, REAL fields use '.', BLOB fields are hexadecimal. UTF-8.
#pragma once

#include "Table.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace qeltables {

struct CsvTable {
    std::vector<dbc::ColumnDef> columns; // types upper-case: TEXT, REAL, INTEGER, BOOLEAN, MEMO, BLOB
    std::vector<std::vector<dbc::FieldValue>> rows;
};

// Parses the text of a table source; `source` names it in messages ("file:line: ...").
// Throws std::runtime_error on any fault.
CsvTable parseTableCsv(const std::string& text, const std::string& source);
CsvTable readTableCsv(const std::string& path);

// Writes a table in the same form.
void writeTableCsv(std::ostream& out, const CsvTable& table);

// One field as CSV: quoted when needed; `null` gives the empty unquoted field.
std::string csvField(const std::string& text, bool null = false);

} // namespace qeltables
