// SPDX-License-Identifier: MIT
// Creating the translation table of a new language from an existing one, and the text file of
// a table's online texts.
#pragma once

#include "EditorTables.hpp"
#include "LanguageTable.hpp"

#include <string>
#include <vector>

namespace qel::langedit {

// Creates Qellang_<target> in access.newTableFolder() from Qellang_<initial>: the same columns,
// every key with its forminfo and category, the texts of unit and sign rows (all other texts
// empty), the indexes VARIABLEFORMER (unique), FORMINFO and IX_TEXT, sealed with the password
// of the target. The table is built aside and moved into place whole, so it appears complete
// or not at all. Throws dbc::DbError when it cannot be created or already exists.
void createLanguageTable(const TableAccess& access, const std::string& initial,
                         const std::string& target);

// The rows of category "online": key and text.
std::vector<std::pair<std::string, std::string>> onlineRows(const std::vector<TextRow>& rows);
// The online text file: UTF-8 with byte-order mark, two lines per row (key, then text).
std::string onlineTextFile(const std::vector<std::pair<std::string, std::string>>& rows);
// The offered file name: "Qellang" + the position of the initial country in its list.
std::string onlineTextFileName(int initialPosition);

} // namespace qel::langedit
