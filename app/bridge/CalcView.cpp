// SPDX-License-Identifier: MIT
#include "CalcView.hpp"

#include "core/LibraryBinder.hpp"
#include "core/ProductInfoLists.hpp"
#include "core/Translations.hpp"

namespace bridge {

// Every caption is translated at call time, so the result follows the language current when it is
// called.
CalcCaptions calcCaptions() {
    CalcCaptions c;
    c.windowTitle = TranslateKey(u"c_berechform");
    c.cooling = TranslateKey(u"c_Kuehl");
    c.dirt = TranslateKey(u"c_Schmutz");
    c.sensing = TranslateKey(u"c_Elektrisch");
    c.pressureChamber = TranslateKey(u"c_Druckraumeinbau");
    c.stainless = TranslateKey(u"V4A Stainless Steel");
    c.media = TranslateKey(u"c_cxmedientalix");
    c.temperatureLabel = TranslateKey(u"c_T");
    c.temperatureHint = TranslateKey(u"c_Umgebungstemperatur");
    c.reactionLabel = TranslateKey(u"c_tReaktion");
    c.reactionHint = TranslateKey(u"h_Reaktionszeit");
    c.reactionUnit = TranslateKey(u"c_Abbremszeit2");
    c.modeDry = TranslateKey(u"c_trocken");
    c.modeOiled = TranslateKey(u"c_geoelt");
    c.pressureHint = TranslateKey(u"h_Betriebsdruck");
    c.resultsHeading = TranslateKey(u"c_Ergebnisse");
    c.listCaption = TranslateKey(u"c_QelType");
    return c;
}

CalcOutcome calculateShown(const QellibApi& api, const EngineArguments& args, int dataUnit) {
    CalcOutcome o;
    // `runCalculation` fills `o.table`. On failure, sizing, the no-fit reason and the load figures
    // stay default.
    o.engine = runCalculation(api, args, dataUnit, o.table);
    if (o.engine.failed())
        return o;
    // The sizing guidance is asked with the number of rows the engine returned.
    o.sizing = askSizing(api, o.engine.count);
    o.noFit = askNoFit(api);
    const QString first = o.table.row(1).designation;
    // Load figures are requested only when the first row reads "-" or the translated special type
    // and no stroke was given.
    o.loadFiguresSet = (first == u"-" || first == TranslateKey(u"sondertype")) && args.stroke == 0;
    if (o.loadFiguresSet)
        o.loadFigures = knownLoadFigures(api, args, dataUnit);
    return o;
}

int savedTypeEntry(const QStringList& entries, const QString& savedType) {
    // `lastIndexOf` picks the last of duplicate entries and gives -1 when there is none; the count
    // narrows to int.
    return static_cast<int>(entries.lastIndexOf(savedType));
}

// Without a reason, the notes return untouched, untrimmed. With a reason, notes " A " and reason
// "R" give "R\nA", and blank notes give "R" alone.
QString eyeCatcherText(const QString& notes, const QString& noFitReason) {
    if (noFitReason.isEmpty())
        return notes;
    const QString trimmed = notes.trimmed();
    return trimmed.isEmpty() ? noFitReason : noFitReason + u'\n' + trimmed;
}

void prepareAccessoryLists(const QellibApi& api, const QString& currency,
                           const QStringList& entries, int articleIndex, bool imperial) {
    const AccessoryTexts texts = AccessoryTexts::current();
    // The special type is recognised by the first entry equalling its translated text. It then
    // gets an empty answer, and the library is not asked.
    const bool specialType = !entries.isEmpty() && entries.front() == texts.specialType;
    const AccessoryAnswer answer =
        specialType ? AccessoryAnswer{}
                    : fetchAccessories(api, currency, static_cast<int>(entries.size()));
    const ProductInfoLists& lists = productInfoLists();
    accessoryLists().prepare(answer, entries, texts, [&](const QString& key) {
        return accessoryDescription(key, lists, articleIndex, imperial);
    });
}

std::array<QString, kPanelRows> loadFigureTexts(const ResultRow& loadFigures, ChosenRowInput in) {
    // The panel's own formatting (units, decimals) of the figures as a given-stroke row.
    ResultTable table;
    // The figures are copied into row 1 of a scratch table. Unknown figures are zeroed there, so
    // the formatting only sees numbers.
    table.row(1) = loadFigures;
    const auto known = [](double v) { return figureKnown(v) ? v : 0.0; };
    ResultRow& r = table.row(1);
    for (double* v : {&r.W1, &r.W2, &r.W3, &r.util, &r.W4, &r.utilHour, &r.impactSpeed,
                      &r.effectiveMass, &r.supportForce, &r.decelTime, &r.deceleration, &r.angle})
        *v = known(*v);
    // `in` points at the local table, which lives only during this call, and `showChosenRow` uses
    // it here.
    in.table = &table;
    in.chosenRow = 1;
    in.fixedStroke = true;
    const ChosenRowDisplay d = showChosenRow(table, in);
    const ResultRow& f = loadFigures;
    // Panel rows 1 to 12 and the figure each shows.
    const std::array<double, kPanelRows> figure{
        f.W1, f.W2, f.W3, f.util, f.W4, f.utilHour, f.effectiveMass, f.supportForce,
        f.decelTime, f.deceleration, f.impactSpeed, f.angle};
    std::array<QString, kPanelRows> out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = figureKnown(figure[i]) && d.values[i] ? *d.values[i] : QStringLiteral("–");
    return out;
}

StopEntry stopEntryOf(const QString& designation, int row) {
    StopEntry e;
    e.designation = designation;
    // When the library is not bound, the entry keeps its designation and carries a problem text
    // instead of a stop.
    if (qellib().isBound())
        e.stop = qelresults::askStop(qellib().api(), row);
    else
        e.stop.problem = "the calculation library is not bound";
    return e;
}

} // namespace bridge
