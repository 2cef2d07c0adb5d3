// SPDX-License-Identifier: MIT
// The input and result rows of the one-page sheets with their group rules: which rows print,
// which symbols keep only their first character with a subscript beside it, which rows are bold.
#pragma once

#include "ReportInput.hpp"

#include <vector>

namespace reports {

struct SheetRow {
    bool printed = false;
    QString description, symbol, subscript, value, unit;
    bool bold = false;
};

// Rows 1 to 10: row 1 and rows 3 to 5 when visible; row 2 and rows 6 to 10 when visible and
// their value is not empty.
std::vector<SheetRow> sheetInputRows(const ReportInput& in);
// Result rows 1 to 12 by the rules of the product group.
std::vector<SheetRow> sheetResultRows(const ReportInput& in);

} // namespace reports
