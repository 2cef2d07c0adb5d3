// SPDX-License-Identifier: MIT
// Keeping the translation tables in line with the German master table: carrying a posted or
// deleted German row into the other tables (intern mode), and the database update check.
#pragma once

#include "EditorTables.hpp"
#include "LanguageTable.hpp"

#include <string>
#include <vector>

namespace qel::langedit {

// Carries a posted German row into the table of every country in `others` (Germany itself is
// skipped): an existing row gets the row's forminfo and category, and for a unit or sign row
// also its text; a missing row is inserted with them (without the text unless unit or sign).
void carryGermanRow(const TableAccess& access, const std::vector<std::string>& others,
                    const TextRow& row);
// Deletes the key from the table of every country in `others` (Germany itself is skipped).
void carryGermanDelete(const TableAccess& access, const std::vector<std::string>& others,
                       const std::string& key);

// What the update check changed in one table.
struct UpdateCounts {
    std::string table;
    int insertedUnits = 0;     // unit and sign rows taken over from the German table
    int insertedVariables = 0; // other rows taken over, still to be translated
    int updatedInfo = 0;       // rows whose forminfo or category was brought into line
    int updatedUnitTexts = 0;  // unit (and for most tables sign) rows whose text was replaced
};

// Brings the table of every country in `countries` except Germany into line with
// Qellang_Germany, table after table. Throws dbc::DbError on the first failure; tables
// finished before keep their changes, and each table file is only ever replaced whole.
std::vector<UpdateCounts> runUpdateCheck(const TableAccess& access,
                                         const std::vector<std::string>& countries);

// The report: one paragraph per table with its four counts.
std::string updateReport(const std::vector<UpdateCounts>& counts);

} // namespace qel::langedit
