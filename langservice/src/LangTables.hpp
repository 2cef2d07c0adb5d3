// SPDX-License-Identifier: MIT
// The tables of the language service: where they lie, which password picture opens each, and
// the guarded open that repairs a table once when it cannot be opened.
#pragma once

#include "Query.hpp"

#include <string>

namespace qel::lang {

// Name of the alias of the language tables in aliases.ini.
inline constexpr const char* kLanguageAlias = "qellg";
// Folder below the program folder used when the alias path is empty.
inline constexpr const char* kDefaultFolder = "DLM";
// The countries table (plain, never encrypted).
inline constexpr const char* kCountriesTable = "Qellangs";
// Prefix of every translation table; the country name or the caller's suffix follows.
inline constexpr const char* kTranslationPrefix = "Qellang";

// The folder of the language tables: the path of alias "qellg", made absolute below the
// program folder when relative; programFolder()/DLM when the alias path is empty.
std::string languageFolder();

// The password picture of an encrypted table of this library: "imgEurope" for Qellang_Germany,
// Qellang_UK, Qellang_USA, Products and KorvanterInfo, "imgLang" for every other table
// (names compared without regard to case, as table files are found).
std::string passwordPictureOf(const std::string& table);

// Whether `name` can be part of a table name: ASCII letters, digits and '_' only, at most 60
// characters. Anything else (blanks, quotes, separators) never names a table of this library.
bool isTableNamePart(const std::string& name);

// Runs "select * from <table>" on `folder` with `password` ("" for a plain table) and checks
// that every index of the table holds one entry per row. When `repairable` and that fails, the
// table is repaired once (indexes rebuilt, then encrypted with the password if it was found
// plain) and opened again. Throws dbc::DbError when the table still cannot be opened.
void openTable(dbc::Query& query, const std::string& folder, const std::string& table,
               const std::string& password, bool repairable);

// Throws dbc::DbError when an index of the open table does not hold one entry per row of
// `query` (a select of every row of `table`).
void checkIndexes(const dbc::Query& query, const std::string& folder, const std::string& table,
                  const std::string& password);

} // namespace qel::lang
