// SPDX-License-Identifier: MIT
// The rules that compose the fields of every print: font adaption, the stacking of the address
// and sender blocks, the environment and temperature lines, the product text of the chosen type,
// the accessory options built into the designation, and the sender lines of the letterhead.
#pragma once

#include "ReportInput.hpp"

#include "Sizing.hpp"

#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace reports {

// The font of every print at `points`.
QFont reportFont(double points, bool bold = false);
// Width in points of `text` in the report font.
double textWidth(const QString& text, double points, bool bold = false);

// `Adapt_Font_Size`: 10 points, or 8 when the text at 10 points is wider than `width` (points).
double adaptFontSize(const QString& text, double width);

// ---- address and sender blocks ----
// One line of a block: whether it prints and the space it takes below itself (design units).
struct StackLine {
    bool present = false;
    double step = 10;
};
// Tops of the stacked lines: the first present line keeps `top0`, every further present line
// follows at top0 + round(factor * sum of the steps of the present lines above it). Lines that
// do not print get no top.
std::vector<std::optional<double>> stackTops(const std::vector<StackLine>& lines, double top0,
                                             double factor);

// A block of address lines in print order; postcode and town share one line.
struct AddressLine {
    QString name;   // field name
    QString text;
    QString name2;  // the town beside the postcode; empty for other lines
    QString text2;
    double step = 10;
    bool bold = false;
};
// The customer block of the project data, with its field names and steps (`twoPage`: the
// report's steps of 10 and 9 units, else the sheets' 9 and 8).
std::vector<AddressLine> customerLines(const ProjectData& p, bool twoPage);
// The sender block of the letterhead: telephone, fax, e-mail and internet carry the texts of
// c_Telefon, c_Telefax, c_Email and c_Internet in front and are empty without a value.
std::vector<AddressLine> senderLines(const settings::Letterhead& l, bool twoPage);

// The first `count` lines of a text block, one per line; trailing empty lines are left out.
template <size_t N> QString joinLines(const std::array<QString, N>& lines, size_t count) {
    QStringList out;
    for (size_t i = 0; i < count && i < N; ++i)
        out << lines[i];
    while (!out.isEmpty() && out.back().trimmed().isEmpty())
        out.removeLast();
    return out.join(u'\n');
}

// The project's reference with its label ("Reference: ..."); empty without a reference.
QString referenceText(const ProjectData& p);
// The first `count` project lines, the first with the label "Project: " in front.
QString projectText(const ProjectData& p, size_t count);

// ---- lines of the case ----
// The environment line. `twoPage`: the report's rule (stainless steel for every absorber
// group); otherwise the sheets' rule (not for Korvanter, and the pressure as "4bar"/"6bar").
QString environmentLine(const ReportInput& in, bool twoPage);
// The temperature line of the sheets: the label, ": ", value, a blank and the unit.
QString temperatureText(const ReportInput& in);

// ---- the chosen type ----
struct ProductText {
    bool found = false;
    QString highlight; // main product text (first description, or p_rfgr)
    QString notes;     // descriptions 2 to 6, each followed by ". "
};
// The product text of `type` from the article lists (empty when it is not listed).
ProductText productText(const ReportInput& in, const QString& type);

// What the chosen accessories make of the print.
struct AccessoryOutcome {
    QString type;             // designation with the options built in
    QString notes;            // descriptions of option accessories, each + ". "
    QString list;             // the accessories without option: article, blank, description, ". "
    int count = 0;            // chosen accessories
    std::array<QString, 8> captions;  // page 2: article + blank + description
    std::array<QString, 8> pictures;  // page 2: picture files (empty when missing)
    QString more;             // chosen accessories from the ninth on
};
// Goes through the chosen accessories of the input (only when accessories are offered and the
// first entry is not the special type) and builds their options into `type`.
AccessoryOutcome applyAccessories(const ReportInput& in, const QString& type);
// An option built into a designation: "EU-x" becomes "EU-<option>-x" (an option that begins
// with a dash gives no second dash), else a final "-X"
// becomes "<option>-X", else the option is appended.
QString withOption(const QString& type, const QString& option);
// "KR50EUM-B-880" prints as "KR50EUM-880" and "KR50M-B-880" as "KR50M-880".
QString printedType(const QString& type);

// ---- the offer table ----
// One line of the offer: the chosen type or a chosen accessory, with its quantity and prices.
struct OfferLine {
    QString position, article, description, quantity, unitPrice, total;
};
struct Offer {
    std::vector<OfferLine> lines;
    QString sum;         // the total of the lines; "on request" when a price is missing
};
// The offer of the chosen type and its chosen accessories (one of each per absorber), prices in
// the currency of the input in the print's number format; a missing price reads "on request".
Offer offerOf(const ReportInput& in);

// The note field of the prints: "Note: " and the note of the chosen row, when "Info Druck" is
// on or nothing fits; empty otherwise.
QString noteText(const ReportInput& in);

// The sizing guidance of a print. With `full`, one line each: the recommended type and why,
// the chosen type's total price (with the accessories it includes), the payload's peak
// deceleration and the margins; without, one line: the recommended type and the total price.
// Empty when the calculation gave no guidance.
QString sizingText(const ReportInput& in, bool full);

// The sizing guidance fields of `in` for the chosen row `chosenRow` (1-based) as the calculation
// window shows them: the recommended type (`entries` are the result list's texts) and why, the
// chosen row's total price in `in.currency` and what it adds, the `margins` line under the
// panel, and the payload's deceleration in unit system `dataUnit` where the panel shows a
// deceleration (`decelerationShown`). Nothing for a special type (`in.noFit`) or without a
// chosen row.
void fillSizing(ReportInput& in, const qelresults::Guidance& g, int chosenRow,
                const QStringList& entries, const QString& margins, int dataUnit, QChar separator,
                bool decelerationShown);

// Whether the first entry of the list is the special type (nothing of the catalogue fits).
bool specialTypeListed(const ReportInput& in);

} // namespace reports
