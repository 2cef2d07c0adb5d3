// SPDX-License-Identifier: MIT
// What the calculation window shows beyond its input rows, as rules without widgets: the
// captions the prints carry, one calculation with its guidance, the entry a restored project
// chooses, the note of the chosen row, the accessory lists and the panel figures of a load
// nothing fits. The window and the print of a stored project call them alike.
#pragma once

#include "Accessories.hpp"
#include "EngineCall.hpp"
#include "NoFit.hpp"
#include "Results.hpp"
#include "ProductGroup.hpp"
#include "SizingWords.hpp"
#include "StopView.hpp"

#include <QString>
#include <QStringList>

#include <array>

namespace bridge {

// Captions of the window (current language) that the prints carry.
struct CalcCaptions {
    QString windowTitle;
    QString cooling, dirt, sensing, pressureChamber, stainless, media;
    QString temperatureLabel, temperatureHint;
    QString reactionLabel, reactionHint, reactionUnit;
    QString modeDry, modeOiled, pressureHint;
    QString resultsHeading, listCaption;
};
CalcCaptions calcCaptions();

// One calculation as the window runs it: the rows, the sizing guidance, why nothing fits, and
// the figures of a load nothing fits without a chosen stroke (the guidance is asked first: the
// later calls calculate again).
struct CalcOutcome {
    EngineAnswer engine;
    ResultTable table;
    qelresults::Guidance sizing;
    NoFitFigures noFit;
    ResultRow loadFigures;
    bool loadFiguresSet = false;
};
CalcOutcome calculateShown(const QellibApi& api, const EngineArguments& args, int dataUnit);

// The entry a restored project chooses: the (last) entry that reads `savedType`; -1 when none.
int savedTypeEntry(const QStringList& entries, const QString& savedType);

// The note of the chosen row: the reason nothing fits (when there is one) above the notes.
QString eyeCatcherText(const QString& notes, const QString& noFitReason);

// Whether the accessories are offered for a calculation's list: not for the special type nor
// for the Talix group.
inline bool accessoriesOffered(bool specialType, int groupCode) {
    return !specialType && groupCode != kTalix;
}

// Prepares the accessory lists of the list `entries` (none for the special type); descriptions
// are expanded for the product at `articleIndex` of the product texts.
void prepareAccessoryLists(const QellibApi& api, const QString& currency,
                           const QStringList& entries, int articleIndex, bool imperial);

// The panel texts of the figures of a load nothing fits, formatted as a given-stroke row would
// be ("–" for a figure that needs a product); `in` is the chosen row's display input.
std::array<QString, kPanelRows> loadFigureTexts(const ResultRow& loadFigures, ChosenRowInput in);

// The stop of result row `row` (1-based) shown as `designation`, asked of the bound library.
StopEntry stopEntryOf(const QString& designation, int row);

} // namespace bridge
