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
// BOOLEAN fields are True or False, REAL fields use '.', BLOB fields are hexadecimal. A BLOBFILE
// column is stored as BLOB; its field is the path of a file, relative to the folder of the
// source, whose bytes are the value. UTF-8.
//
// A source whose name ends in ".tsv" has the same header and types with the fields separated by
// TAB, one record per line, and no quoting: an empty field is NULL, and "\t", "\n", "\r" and
// "\\" stand for a tab, a line break, a carriage return and a backslash.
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
CsvTable parseTableTsv(const std::string& text, const std::string& source);
// Reads a ".csv" or ".tsv" source.
CsvTable readTableCsv(const std::string& path);

// Writes a table in the same form.
void writeTableCsv(std::ostream& out, const CsvTable& table);

// One field as CSV: quoted when needed; `null` gives the empty unquoted field.
std::string csvField(const std::string& text, bool null = false);

} // namespace qeltables
