// SPDX-License-Identifier: MIT
#include "ProjectReport.hpp"

#include "ReportRules.hpp"

#include "bridge/Assign.hpp"
#include "bridge/CalcArguments.hpp"
#include "bridge/InputRows.hpp"
#include "bridge/ProductGroup.hpp"
#include "bridge/ProjectArguments.hpp"
#include "bridge/UnitSwitch.hpp"
#include "bridge/Units.hpp"
#include "core/CaseCatalogue.hpp"
#include "core/LibraryBinder.hpp"
#include "core/ProgramFolder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QFileInfo>

#include <algorithm>

namespace reports {

// Must run after the panel rows of `in` are set, because the no-fit branch reads in.results back.
// The chosen-row data is only taken when there is both a result list and a result table. The
// settings file is opened once here and serves both the own-type notes and the letterhead.
void fillReportFacts(ReportInput& in, const ReportFacts& f) {
    const ShellSettings& s = shellSettings();
    const QChar sep = bridge::decimalSeparator();
    if (!f.entries.isEmpty() && f.results) {
        in.firstEntry = f.entries.front();
        // chosenRow is 1-based, with 0 meaning none, and is clamped into the list. With 3 entries,
        // row 0 gives 1 (the first entry) and row 7 gives 3, so an entry is always picked.
        const int chosen = std::clamp(f.chosenRow, 1, static_cast<int>(f.entries.size()));
        in.chosenEntry = f.entries[chosen - 1];
        // The stop plots cover the chosen entry only, numbered by its clamped 1-based row.
        in.stopPlots = bridge::buildStopPlots({bridge::stopEntryOf(in.chosenEntry, chosen)},
                                              f.dataUnit, countryLocale(s.CountryCode));
        // The picture and both utilisations come from the same clamped row, so they stay
        // consistent with chosenEntry.
        const bridge::ResultRow& row = f.results->row(chosen);
        in.productPicture = row.picture;
        in.utilisation = row.util;
        in.utilisationHour = row.utilHour;
    }
    // Nothing fits: the chosen entry is the special type. The figures of the load that need no
    // product print, the others read "–"; utilisations and gauges need a product.
    in.noFit = !in.chosenEntry.isEmpty() && in.chosenEntry == TranslateKey(u"sondertype");
    if (in.noFit) {
        std::array<QString, bridge::kPanelRows> figures;
        // The load figures of the calculation take precedence over the panel texts.
        if (f.loadFigures) {
            figures = *f.loadFigures;
        } else {
            // A chosen stroke: the panel shows the load at that stroke; else nothing is known.
            for (int i = 0; i < bridge::kPanelRows; ++i)
                figures[static_cast<size_t>(i)] = f.panelShown
                                                      ? in.results[static_cast<size_t>(i)].value
                                                      : QStringLiteral("–");
        }
        // Indices 3 and 5 (0-based) become "–" even when loadFigures supplies them. Index 5 is the
        // row whose visibility sets hourUtilisationShown in projectReport.
        for (int i : {3, 5})
            figures[static_cast<size_t>(i)] = QStringLiteral("–");
        // Only the values are replaced; descriptions, symbols, units and visibility of the panel
        // rows stay as they were.
        for (int i = 0; i < bridge::kPanelRows; ++i)
            in.results[static_cast<size_t>(i)].value = figures[static_cast<size_t>(i)];
    }
    in.ownTypeShown = f.ownTypeShown;
    in.ownType = f.ownType;
    const IniFile ini = settings::openQelberec();
    // The notes come from the chosen entry's own section, and only when the own designation is
    // shown.
    if (in.ownTypeShown)
        in.ownTypeNotes = settings::readOwnType(ini, in.chosenEntry).notes;
    in.imperial = f.dataUnit == units::kImperial;

    in.offerTable = s.offerTable;
    in.currency = s.currency;
    // Unlike the clamp above, a chosenRow outside 1..kResultRows leaves price at its default of
    // 99999, so it prints as no price.
    if (f.results && f.chosenRow >= 1 && f.chosenRow <= bridge::kResultRows)
        in.price = f.results->row(f.chosenRow).price;
    // A count that rounds to 0 or below still prints a quantity of 1.
    in.quantity = std::max(1, bridge::roundHalfEven(f.absorbers));
    // The sizing guidance as the window shows it; the payload's deceleration wherever the panel
    // shows a deceleration (row 10).
    if (f.sizing)
        fillSizing(in, *f.sizing, f.chosenRow, f.entries, f.margins, f.dataUnit, sep,
                   f.decelerationShown);
    in.accessoriesOffered = f.accessoriesOffered;
    in.accessories = f.accessories;
    // `in` keeps a pointer, not a copy, so what productInfoLists() returns must stay alive while
    // the print uses `in`.
    in.products = &productInfoLists();
    in.project = s.project;
    readLetterheadSettings(in, ini, s.individualLetterhead, programFolder());
    // The date in the form of the country's language.
    in.locale = countryLocale(s.CountryCode);
    // An empty setting falls back to "pictures" in the program folder, with the trailing '/' that
    // ReportInput requires; a configured folder is taken as it stands.
    in.pictureFolder = s.PictureFolder.isEmpty() ? inProgramFolder(QStringLiteral("pictures")) + u'/'
                                                 : s.PictureFolder;
}

namespace {

// The case picture a fresh window shows for the group: the Talix variant where there is one.
QString casePictureFile(const CaseInfo& c, int groupCode, const QString& folder) {
    // This drops the last four characters, a dot and a three-letter extension: "case12.bmp" gives
    // "case12".
    const QString base = c.picture.left(c.picture.size() - 4);
    // Only non-bmp pictures of the Talix group look for a variant; every result ends in ".jpg".
    if (groupCode == bridge::kTalix && !c.picture.endsWith(u"bmp")) {
        const QString variant = TalixVariant(base);
        // The variant is used only when it differs from the base and its .jpg exists in `folder`;
        // otherwise the base .jpg is returned.
        if (variant != base && QFileInfo::exists(folder + variant + QStringLiteral(".jpg")))
            return variant + QStringLiteral(".jpg");
    }
    return base + QStringLiteral(".jpg");
}

} // namespace

// Steps in order: find the case, require the bound library, build the calculation, check the case
// picture and the input messages, calculate, fill the result list, pick the stored type, derive
// the chosen row's display, and copy the window texts into `in`. It then hands the remaining facts
// to fillReportFacts. Each early return leaves ok false with `problem` set; `messages` may already
// hold warnings.
ProjectReport projectReport(const projectfile::Project& p) {
    using namespace bridge;
    ProjectReport r;
    ReportInput& in = r.input;
    const ShellSettings& s = shellSettings();
    const QChar sep = decimalSeparator();
    const QString caseId = projectfile::caseIdOf(p);
    const CaseInfo* info = findCase(caseId);
    if (!info) {
        r.problem = QStringLiteral("the project names no case");
        return r;
    }
    if (!qellib().isBound()) {
        r.problem = QStringLiteral("the calculation library is not bound");
        return r;
    }
    const QellibApi& api = qellib().api();
    // Any data unit other than imperial is treated as metric.
    const int dataUnit = p.DataUnit == units::kImperial ? units::kImperial : units::kMetric;
    const bool emergency = p.NotStop != projectfile::kNotStopNo;
    // Pressure chamber, mode, pressure and reaction time go by the project's stored group; the
    // rest uses calc.groupCode.
    const int storedGroup = projectfile::groupCodeOfGruppe(p.Gruppe);
    const bool clamping = isClampingGroup(storedGroup);

    // The calculation, by the window's rules.
    const ProjectCalculation calc = projectCalculation(p, s.currency, sep);
    const int group = calc.groupCode;
    const QString picture = casePictureFile(*info, group, s.PictureFolder);
    if (!QFileInfo::exists(s.PictureFolder + picture)) {
        r.problem = namedMessage(s.PictureFolder + info->picture, TranslateKey(u"BilderNichtDa1"));
        return r;
    }
    // A project whose inputs raise check messages is not calculated. Carriage returns become line
    // feeds, so the text prints as lines.
    if (!calc.inputs.checkMessages().isEmpty()) {
        QString text = calc.inputs.checkMessages();
        text.replace(QChar(13), QChar(10));
        r.messages << text.trimmed();
        r.problem = QStringLiteral("the project gives no result to print");
        return r;
    }
    api.Qeloldnew(0);
    CalcOutcome outcome = calculateShown(api, calc.arguments, dataUnit);
    // The engine's failure text replaces %1 of the translated message.
    if (outcome.engine.failed()) {
        r.problem = TranslateKeyOr(u"k_BerechnungFehler", QStringLiteral("The calculation failed: %1"))
                        .arg(outcome.engine.failure);
        return r;
    }
    const ResultListFill fill = fillResultList(outcome.table, group);
    const QStringList& entries = fill.entries;
    if (entries.isEmpty()) {
        r.problem = QStringLiteral("the project gives no result to print");
        return r;
    }
    // The stored type is chosen again; a type the list no longer holds is said.
    int entry = savedTypeEntry(entries, p.Type);
    const bool typeFound = entry >= 0;
    if (!typeFound) {
        if (!p.Type.isEmpty())
            r.messages << namedMessage(p.Type, TranslateKey(u"c_TypeNichtGefunden"));
        entry = 0;
    }
    // Converts to 1-based: entry 0 becomes row 1.
    const int chosenRow = entry + 1;

    const InputRowLabels rows = restoredInputRows(caseId, p.jm != 0, group, emergency, dataUnit);
    const PanelLayout layout = panelLayout(group, caseId, dataUnit, emergency);
    // The stroke box shows the stored stroke when it is a number ("Auto" otherwise).
    const bool fixedStroke = p.Hub != u"Auto" && parseDecimal(p.Hub, sep).has_value();

    ChosenRowInput ci;
    ci.table = &outcome.table;
    ci.chosenRow = chosenRow;
    ci.chosenEntry = entries[entry];
    ci.groupCode = group;
    ci.caseId = caseId;
    ci.dataUnit = dataUnit;
    ci.fixedStroke = fixedStroke;
    ci.emergencyStop = emergency;
    ci.singleHitChecked = p.NotStop == projectfile::kNotStopSingleHit;
    ci.twoMassMode = calc.inputs.twoMassMode();
    // The m max symbol is taken from input row 1.
    ci.mmaxSymbol = rows[1].symbol;
    ci.layout = &layout;
    ci.products = &productInfoLists();
    ci.ownTypesShown = s.ownTypesShown;
    ci.settingsFile = settings::qelberecPath();
    ci.separator = sep;
    const ChosenRowDisplay d = showChosenRow(outcome.table, ci);
    if (!d.utilisationWarning.isEmpty())
        r.messages << d.utilisationWarning;
    // A no-fit reason exists only when the chosen entry is the special type.
    const QString noFitReason = ci.chosenEntry == TranslateKey(u"sondertype")
                                    ? noFitText(outcome.noFit, dataUnit, sep)
                                    : QString();

    // ---- the texts of the window ----
    const CalcCaptions captions = calcCaptions();
    in.reportTitle = captions.windowTitle.isEmpty() ? QStringLiteral("Calculation Report")
                                                    : captions.windowTitle;
    in.caseId = caseId;
    in.caseCaption = TranslateKey(captionKey(info->label));
    in.casePicture = s.PictureFolder + picture;
    for (int i = 0; i < kInputRows; ++i) {
        const InputRowLabel& l = rows[static_cast<size_t>(i)];
        QString value = p.inputs[static_cast<size_t>(i)];
        // Under an emergency stop, row 3 prints "1" whatever the project stored.
        if (i == 3 && emergency)
            value = QStringLiteral("1"); // one stroke of an emergency stop
        // A row without a description of its own (m max) is not printed as a row.
        in.inputs[static_cast<size_t>(i)] = {l.description, l.symbol, value, l.unit,
                                             l.visible && !l.description.isEmpty()};
    }
    const bool fahrenheit = dataUnit == units::kImperial;
    const TemperatureRange range = fahrenheit ? kFahrenheitRange : kCelsiusRange;
    in.temperatureHint = captions.temperatureHint;
    in.temperatureLabel = captions.temperatureLabel;
    // Fahrenheit follows the data unit. The stored text is passed to ClampIntegerEdit with that
    // unit's range and 68 or 20, the same room temperature in either unit.
    in.temperatureValue =
        ClampIntegerEdit(p.Temperature, range.minimum, range.maximum, fahrenheit ? 68 : 20).text;
    in.temperatureUnit = units::UnitText(units::TextCategory::Temperature, dataUnit);

    in.groupCode = group;
    const projectfile::Environment& e = p.environment;
    in.cooling = {captions.cooling, e.Kuehl};
    in.dirt = {captions.dirt, e.Schmutz};
    in.sensing = {captions.sensing, e.Elektrisch};
    // The pressure chamber counts as ticked only for these four stored groups.
    in.pressureChamber = {captions.pressureChamber,
                          e.DruckraumEinbau && (storedGroup == kEmpfehlung || storedGroup == kSoftContact ||
                                                storedGroup == kEinstellbar || storedGroup == kKorvanter)};
    in.stainless = {captions.stainless, e.VA};
    in.media = {captions.media, e.TalixMedium};
    // Oiled is shown only for a clamping group with operating mode 2; every other case shows dry.
    in.modeChoice = clamping && p.operatingMode == 2 ? captions.modeOiled : captions.modeDry;
    in.pressureHint = captions.pressureHint;
    // The result is 4bar only for a clamping group without a pressure chamber, and 6bar otherwise.
    in.pressureChoice = !clamping || e.DruckraumEinbau ? QStringLiteral("6bar") : QStringLiteral("4bar");
    in.reactionHint = captions.reactionHint;
    // Non-clamping groups show "0" + separator + "1", for example "0,1" with a comma separator.
    in.reactionValue = clamping ? p.reactionTime : QStringLiteral("0") + sep + QStringLiteral("1");
    in.reactionUnit = captions.reactionUnit;
    in.emergencyStop = emergency;

    // The result panel after the calculation, with the chosen row's values.
    bool panelShown = true;
    // With a no-fit reason, the panel counts as shown only under a fixed stroke. fillReportFacts
    // otherwise prints "–" for every figure.
    if (!noFitReason.isEmpty())
        panelShown = fixedStroke;
    in.resultsHeading = captions.resultsHeading;
    in.mmaxText = d.mmaxVisible.value_or(false) ? d.mmaxText : QString();
    for (int i = 0; i < kPanelRows; ++i) {
        const PanelRowLabels& l = layout.rows[static_cast<size_t>(i)];
        const std::optional<QString>& value = d.values[static_cast<size_t>(i)];
        // Row 11 takes its visibility from the display, defaulting to shown. Row 8 takes the
        // deceleration time unit when the display gives one.
        const bool visible = i == 11 ? d.angleRowVisible.value_or(true) : l.visible;
        in.results[static_cast<size_t>(i)] = {
            l.description, l.writeSymbol ? l.symbol : QString(), value.value_or(QString()),
            i == 8 && d.decelTimeUnit ? *d.decelTimeUnit : l.unit, visible};
    }
    in.angleValueShown = in.results[11].visible;
    in.listCaption = captions.listCaption;
    in.hourUtilisationShown = in.results[5].visible;
    in.eyeCatcher = eyeCatcherText(d.eyeCatcherText, noFitReason);
    in.infoPrint = s.infoPrint;

    ReportFacts f;
    f.dataUnit = dataUnit;
    f.results = &outcome.table;
    f.entries = entries;
    f.chosenRow = chosenRow;
    f.sizing = &outcome.sizing;
    f.absorbers = calc.inputs.value(5);
    // The deceleration counts as shown only when row 9 is visible and has a description.
    f.decelerationShown = in.results[9].visible && !in.results[9].description.isEmpty();
    f.panelShown = panelShown;
    // The special type gets no margins line.
    f.margins = fill.specialType ? QString()
                                 : marginsLine(outcome.sizing, chosenRow, entries, caseId, sep);
    // The own designation is passed on only when the setting is on, the display shows it and its
    // text is non-empty.
    f.ownTypeShown = s.ownTypesShown && d.ownTypeVisible && !d.ownTypeText.isEmpty();
    f.ownType = d.ownTypeText;
    f.accessoriesOffered = accessoriesOffered(fill.specialType, group);
    // Stored accessories are restored only when the stored type was found, since they belong to
    // that type.
    if (typeFound && p.accessories) {
        // The stored choice of accessories of the stored type.
        prepareAccessoryLists(api, s.currency, entries, d.chosenArticleIndex,
                              dataUnit == units::kImperial);
        // The grids are 0-based, hence chosenRow - 1. Each stored accessory the grid cannot find
        // adds a message.
        if (AccessoryGrid* grid = accessoryLists().grid(chosenRow - 1)) {
            for (const QString& a : grid->choose(*p.accessories, AccessoryTexts::current()))
                r.messages << namedMessage(a, TranslateKey(u"c_ZubehoerNichtGefunden"));
        }
        // The chosen accessories go in with chosen set to true.
        for (const ChosenAccessory& a : accessoryLists().chosenAccessories(chosenRow - 1))
            f.accessories.push_back({a.article, a.description, a.typeExt, a.picture, true, a.price});
    }
    // Without load figures, a no-fit takes its figures from the panel values already in
    // in.results.
    if (outcome.loadFiguresSet)
        f.loadFigures = loadFigureTexts(outcome.loadFigures, ci);
    // Must come after in.results is filled, since the no-fit branch reads it.
    fillReportFacts(in, f);
    r.ok = true;
    return r;
}

} // namespace reports
