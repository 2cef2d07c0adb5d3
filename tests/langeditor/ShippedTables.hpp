// SPDX-License-Identifier: MIT
// Scratch copies of the shipped language tables of the built program folder, and small
// readers and writers for checking what the editor left in them.
#pragma once

#include "EditorTables.hpp"
#include "LanguageTable.hpp"

#include <map>
#include <string>
#include <vector>

namespace edtest {

// Copies every table file of the built program folder's DLM/ into `folder` (created).
void copyShippedTables(const std::string& folder);

// The access to `folder` with the passwords of the shipped password pictures.
qel::langedit::TableAccess shippedAccess(const std::string& folder);

// Every row of Qellang_<country>, by key.
std::map<std::string, qel::langedit::TextRow> rowsByKey(const qel::langedit::TableAccess& access,
                                                        const std::string& country);

// Deletes the rows with these keys from Qellang_<country>.
void removeKeys(const qel::langedit::TableAccess& access, const std::string& country,
                const std::vector<std::string>& keys);

// Adds a row to Qellangs (a country without translation table).
void addCountry(const qel::langedit::TableAccess& access, const std::string& code,
                const std::string& language);

// The first `count` keys of the German table whose rows are (or are not) unit or sign rows.
std::vector<std::string> germanKeys(const qel::langedit::TableAccess& access, bool unitOrSign,
                                    size_t count);

} // namespace edtest
