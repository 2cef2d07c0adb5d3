// SPDX-License-Identifier: MIT
#include "SheetRows.hpp"

#include "bridge/ProductGroup.hpp"
#include "core/Translations.hpp"

namespace reports {

// Always returns ten rows, one per input in index order. A row that is not printed stays as an
// empty placeholder, so callers that number rows by position keep each row's number. For example,
// a visible row 7 with an empty value is returned unprinted and with no text.
std::vector<SheetRow> sheetInputRows(const ReportInput& in) {
    std::vector<SheetRow> rows;
    for (int i = 0; i < 10; ++i) {
        const ShownRow& r = in.inputs[static_cast<size_t>(i)];
        const bool always = i == 0 || (i >= 2 && i <= 4);
        SheetRow s;
        s.printed = r.visible && (always || !r.value.isEmpty());
        if (s.printed) {
            s.description = r.description;
            s.symbol = r.symbol;
            s.value = r.value;
            s.unit = r.unit;
        }
        rows.push_back(s);
    }
    return rows;
}

// Copies all twelve result rows first and then clears parts by the group rules. `printed` is set
// only at the end, from whether a description is left.
std::vector<SheetRow> sheetResultRows(const ReportInput& in) {
    const bool talix = bridge::isTalixOrQuon(in.groupCode);
    const bool clamping = bridge::isClampingGroup(in.groupCode);
    std::vector<SheetRow> rows(12);
    for (int i = 0; i < 12; ++i) {
        const ShownRow& r = in.results[static_cast<size_t>(i)];
        SheetRow& s = rows[static_cast<size_t>(i)];
        s.description = r.description;
        s.symbol = r.symbol;
        s.value = r.value;
        s.unit = r.unit;
    }
    // Both helpers take the 1-based row number; `row(1)` is element 0.
    const auto row = [&rows](int n) -> SheetRow& { return rows[static_cast<size_t>(n - 1)]; };
    const auto shown = [&in](int n) { return in.results[static_cast<size_t>(n - 1)].visible; };
    // Rows 5, 6 and 9 print their description only when the window shows it; the per-hour
    // values follow the description of row 6.
    for (int n : {5, 6, 9})
        if (!shown(n))
            row(n).description.clear();
    // Must follow the clearing loop: a hidden row 6 has just lost its description, and that is
    // what switches the per-hour values off.
    const bool perHour = !row(6).description.isEmpty();
    if (!perHour) {
        row(6).value.clear();
        row(6).unit.clear();
        if (!talix) {
            row(5).value.clear();
            row(5).unit.clear();
        }
    }
    if (!shown(9)) {
        row(9).value.clear();
        row(9).unit.clear();
    }
    if (!in.angleValueShown || !shown(12))
        row(12) = SheetRow{};

    // For this group row 5's symbol is replaced by a translated text and kept whole, because the
    // subscript loop skips row 5 when `talix`.
    if (talix) {
        for (int n : {4, 6, 7})
            row(n) = SheetRow{};
        row(5).symbol = TranslateKey(u"c_Gesamtenergietalix1");
        row(5).bold = true;
    } else if (clamping) {
        row(4).unit.clear();
        row(6) = SheetRow{};
    } else {
        for (int n : {4, 6, 7})
            row(n).bold = true;
    }
    // The energies, the effective mass and the impact speed print the first character of
    // their symbol with a subscript beside it.
    if (!clamping) {
        // Row numbers here are 1-based; for example row 5 gets the subscript "4" and row 11 gets
        // "D".
        static const std::pair<int, const char16_t*> kSub[] = {
            {1, u"1"}, {2, u"2"}, {3, u"3"}, {5, u"4"}, {7, u"e"}, {11, u"D"}};
        for (const auto& [n, sub] : kSub) {
            SheetRow& s = row(n);
            if (s.symbol.isEmpty() || (talix && n == 5))
                continue;
            s.symbol = s.symbol.left(1);
            s.subscript = QString::fromUtf16(sub);
        }
        // Row 5 keeps its one-letter symbol here but loses the subscript, since its value and unit
        // were cleared above.
        if (!perHour && !talix)
            row(5).subscript.clear();
    }
    // A row with a value but no description does not print.
    for (SheetRow& s : rows)
        s.printed = !s.description.isEmpty();
    return rows;
}

} // namespace reports
