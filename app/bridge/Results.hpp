// SPDX-License-Identifier: MIT
// The calculation window's copy of the engine's answer and everything the window shows of it:
// the result list entries and how each is drawn, the note sentences, the labels of the result
// panel by product group, the values of the chosen row with their decimals, the product texts
// and the user's own type designation.
#pragma once

#include "ResultCsv.hpp"
#include "core/ProductInfoLists.hpp"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace bridge {

// One row of the answer; units are SI (energies J, speeds m/s, masses kg, forces N, times s,
// decelerations m/s², angles degrees, strokes mm).
struct ResultRow {
    QString designation = QStringLiteral("-");
    double W1 = 0, W2 = 0, W3 = 0;
    double util = 0; // utilisation per stroke, % (braking time for brakes)
    double W4 = 0;
    double utilHour = 0; // utilisation per hour, %
    double impactSpeed = 0, effectiveMass = 0, supportForce = 0, decelTime = 0, price = 0,
           deceleration = 0, angle = 0, stroke = 0, weMin = 0, weMax = 0;
    int category = -1;
    QString notes;       // the note sentences shown
    QString noteMarkers; // the notes as the library wrote them, markers not replaced
    int absorberCount = 1;
    QString picture;
};

inline constexpr int kResultRows = 20;
// The engine never answers with more rows than this.
inline constexpr int kEngineRows = 12;

// `ResultTable`: twenty rows numbered from 1.
struct ResultTable {
    std::array<ResultRow, kResultRows> rows;
    // Row `n` (1 .. 20).
    ResultRow& row(int n) { return rows[static_cast<size_t>(n - 1)]; }
    const ResultRow& row(int n) const { return rows[static_cast<size_t>(n - 1)]; }
};

// `ResetResultTable`: designation "-", numbers 0, category -1, texts empty in every row.
void ResetResultTable(ResultTable& table);

// ---- note markers ----
// Replaces every note marker of a row's note text by its sentence in the current language. The
// averaged support force markers become their sentence, the support force divided by the force
// factor of `dataUnit` and by the absorber count rounded to a whole number, and the force unit;
// a sentence that is empty or missing from the table gives the empty text instead.
QString replaceNoteMarkers(const QString& notes, double supportForce, int dataUnit,
                           int absorberCount);
// Writes the note sentences of every row again from its markers, in unit system `dataUnit` and
// the current language (after a unit switch the notes show the new unit).
void reshowNotes(ResultTable& table, int dataUnit);
// Text of the designation of the given-stroke row: "note__00" becomes the text of "sondertype".
QString replaceSpecialTypeMarker(const QString& designation);

// ---- result list ----
struct ResultListFill {
    QStringList entries;       // the list's texts; entry i shows row i + 1
    bool specialType = false;  // the list holds the special-type text alone
    bool showInfoPicture = false;
};
// Fills the list from the table. When row 1 holds no product (its designation is "-" or the
// special-type text), row 1's designation becomes the special-type text and is the only entry.
ResultListFill fillResultList(ResultTable& table, int groupCode);
// Categories drawn in grey (also with 1000 added).
bool isGreyCategory(int category);
// Entries of category 999 and above get a red frame.
bool isFramedCategory(int category);

// ---- result panel ----
inline constexpr int kPanelRows = 12;
struct PanelRowLabels {
    QString description;
    QString symbol;
    QString unit;
    bool visible = true;
    bool writeSymbol = true; // false: the symbol label keeps its text ("no symbol" empties it)
};
// The labels of the twelve panel rows after a calculation (`buttonan`), without the impact-angle
// row's visibility, which the row display decides.
struct PanelLayout {
    std::array<PanelRowLabels, kPanelRows> rows;
};
// `emergencyStop`: the emergency stop is "ja" (the per-hour rows follow it).
PanelLayout panelLayout(int groupCode, const QString& caseId, int dataUnit, bool emergencyStop);

// ---- values of the chosen row ----
// Fixed-point text with `decimals` decimals and the locale's separator, rounded to at most 8
// significant digits; more than 8 digits before the separator give exponent notation.
QString formatFixed(double value, int decimals, QChar separator);
// The value rounded to a whole number, halves to the even neighbour.
QString formatWhole(double value);

struct ChosenRowInput {
    const ResultTable* table = nullptr;
    int chosenRow = 1;            // 1 .. 20
    QString chosenEntry;          // text of the chosen list entry
    int groupCode = 0;
    QString caseId;
    int dataUnit = 1;
    bool fixedStroke = false;     // the stroke box shows an entry other than "Auto"
    bool emergencyStop = false;
    bool singleHitChecked = false;
    bool unfMode = false;         // North-American article list
    int twoMassMode = 1;
    QString mmaxSymbol;           // text of the "m max" symbol label
    const PanelLayout* layout = nullptr; // the panel's description and unit texts
    const ProductInfoLists* products = nullptr;
    bool ownTypesShown = false;
    QString settingsFile;         // QELBEREC.INI of the program folder
    QChar separator = QLatin1Char('.');
};

struct ChosenRowDisplay {
    // Text of each value label (Stw1 .. stalpha); nullopt: the label is not written.
    std::array<std::optional<QString>, kPanelRows> values;
    // Unit of the deceleration time: milliseconds where seconds would round to zero, else the
    // layout's unit; nullopt: the label is not written.
    std::optional<QString> decelTimeUnit;
    // Visibility of the impact-angle row and of the "m max" heading; nullopt: unchanged (the
    // theoretical values of a given stroke leave both as they were).
    std::optional<bool> angleRowVisible;
    std::optional<bool> mmaxVisible;
    QString mmaxText;
    int chosenArticleIndex = -1;
    QString listHint;
    QString highlightText;
    QString highlightHint;
    bool ownTypeVisible = false;
    QString ownTypeText;
    QString ownTypeHint;
    QString eyeCatcherText;
    QString eyeCatcherHint;
    bool angleRowYellow = false;
    // Set when the note text warns about the utilisation: the warning to show.
    QString utilisationWarning;
    // The table's utilisations of the chosen row were set to 0 (special type).
    bool utilisationCleared = false;
};

// `ShowChosenRow` without the window: what the panel, the highlight and the eye catcher show.
// A special-type entry sets the chosen row's utilisations to 0 in the table.
ChosenRowDisplay showChosenRow(ResultTable& table, const ChosenRowInput& in);

// The designation looked up in the article lists: a "ZN-" type with "W-KF" is cut after its
// first "W", every "EU" is removed, and with the single hit "-1xxxx" becomes "WZFxxxx".
QString articleLookupName(const QString& designation, bool singleHitChecked);

// `TechnicalText`: one line of product information for the product at `index` of the lists.
QString TechnicalText(const QString& key, const ProductInfoLists& lists, int index,
                      bool imperialCalcWindow);

// The figures of `r` as a row of the CSV list (designation, notes and web price are the
// caller's: the window and the server keep them in different places).
qelresults::CsvRow csvFigures(const ResultRow& r);

} // namespace bridge
