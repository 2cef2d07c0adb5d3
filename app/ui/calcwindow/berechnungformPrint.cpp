// SPDX-License-Identifier: MIT
// Calculation window: the print commands ("Druck A 1", "Druck A", "Druck T" and "Info Druck"),
// the snapshot of the window that every print is built from, and the preview.
#include "berechnungform.hpp"

#include "bridge/CalcArguments.hpp"
#include "bridge/EngineCall.hpp"
#include "bridge/ProductGroup.hpp"
#include "dialogs/ReportPreview.hpp"
#include "reports/qr2page.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProgramFolder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using reports::ReportKind;

void Tberechform::buildPrintCommands() {
    m_actDruck2page = new QAction(this);
    m_actDruck2page->setObjectName(QStringLiteral("actnDruck2page"));
    auto* kinds = new QActionGroup(this);
    for (QAction* a : {m_actDruck2page, m_actDruckA, m_actDruckT}) {
        a->setCheckable(true);
        kinds->addAction(a);
    }
    m_actDruck2page->setChecked(true);
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("alDruck"));
    m_printMenu->addActions({m_actDruck2page, m_actDruckA, m_actDruckT});
    m_printMenu->addSeparator();
    m_printMenu->addAction(m_actnInfoDruck);

    m_printButton = new QToolButton(this);
    m_printButton->setObjectName(QStringLiteral("ToolButton4"));
    m_printButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_printButton->setMenu(m_printMenu);
    m_printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_printButton->setEnabled(false);
    m_toolBar->addWidget(m_printButton);
    connect(m_printButton, &QToolButton::clicked, this, &Tberechform::ToolButton4xClick);
    // Choosing a kind makes it the current one and prints at once.
    connect(m_actDruck2page, &QAction::triggered, this, [this] { chooseAndPrint(m_actDruck2page); });
    connect(m_actDruckA, &QAction::triggered, this, [this] { chooseAndPrint(m_actDruckA); });
    connect(m_actDruckT, &QAction::triggered, this, [this] { chooseAndPrint(m_actDruckT); });
    connect(m_actnInfoDruck, &QAction::triggered, this, &Tberechform::actnInfoDruckExecute);
}

void Tberechform::setPrintTexts() {
    m_actDruck2page->setText(TranslateKey(u"c_DruckA") + QStringLiteral(" 1"));
    m_actDruck2page->setToolTip(TranslateKey(u"h_DruckA") + QStringLiteral(" 1"));
    QAction* current = m_actDruck2page->isChecked() ? m_actDruck2page
                       : m_actDruckA->isChecked()   ? m_actDruckA
                                                    : m_actDruckT;
    // The button is as wide as its widest caption, so that the buttons after it keep their
    // place when another kind is chosen.
    int widest = 0;
    for (QAction* a : {m_actDruck2page, m_actDruckA, m_actDruckT}) {
        m_printButton->setText(a->text());
        widest = std::max(widest, m_printButton->sizeHint().width());
    }
    m_printButton->setText(current->text());
    m_printButton->setToolTip(current->toolTip());
    m_printButton->setMinimumWidth(widest);
}

void Tberechform::setPrintEnabled(bool on) {
    for (QAction* a : {m_actDruck2page, m_actDruckA, m_actDruckT})
        a->setEnabled(on);
    m_printButton->setEnabled(on);
}

void Tberechform::chooseAndPrint(QAction* kind) {
    kind->setChecked(true);
    setPrintTexts();
    ToolButton4xClick();
}

void Tberechform::ToolButton4xClick() {
    if (!m_printButton->isEnabled())
        return;
    if (m_actDruck2page->isChecked()) {
        // The two-page report: the question first, the window disabled while it is shown.
        if (m_actnInfoDruck->isChecked())
            actnInfoDruckExecute();
        setEnabled(false);
        printReport(ReportKind::TwoPage);
        setEnabled(true);
        return;
    }
    printReport(m_actDruckT->isChecked() ? ReportKind::TechnicalSheet : ReportKind::OfferSheet);
}

void Tberechform::actnInfoDruckExecute() {
    // One question, with buttons that say what they do.
    const QString question = TranslateKey(u"c_HinwDruck1") + u' ' + TranslateKey(u"c_HinwDruck2");
    const bool yes = askQuestion(question, TranslateKey(u"c_HinweiseWeglassen"),
                                 TranslateKey(u"c_HinweiseDrucken")) == mbYes;
    m_actnInfoDruck->setChecked(!yes);
}

void Tberechform::printReport(ReportKind kind) {
    if (!m_accessoryListPrepared && m_chosenRow >= 1)
        setQelaccessories();
    const reports::ReportInput in = reportInput();
    // A letterhead picture that cannot be read is left out of the print, and said.
    if (const QString problem = reports::letterheadPictureProblem(in); !problem.isEmpty())
        showMessage(problem, MsgKind::Warning, mbOK);
    const reports::Report report = reports::buildReport(in, kind);
    // The clock stands still while the preview is open.
    setPrintPreviewMarker(QStringLiteral("ja"));
    reports::showReportPreview(report,
                               reports::defaultPdfName(in.caseCaption, in.chosenEntry, kind), this);
    setPrintPreviewMarker(QStringLiteral("nein"));
}

reports::ReportInput Tberechform::reportInput() const {
    reports::ReportInput in;
    in.reportTitle = windowTitle().isEmpty() ? QStringLiteral("Calculation Report") : windowTitle();
    in.caseId = caseFromCaption();
    in.caseCaption = m_caseCaption;
    in.casePicture = m_pictureFolder + m_pictureFile;
    for (int i = 0; i < kInputRows && i < 10; ++i) {
        const InputRow& r = m_rows[static_cast<size_t>(i)];
        in.inputs[static_cast<size_t>(i)] = {r.st->text(), r.stf->text(), r.ste->text(),
                                             r.std_->text(), r.st->isVisibleTo(this)};
    }
    in.temperatureHint = m_edTemperature->toolTip();
    in.temperatureLabel = m_stT->text();
    in.temperatureValue = m_edTemperature->text();
    in.temperatureUnit = m_stGradC->text();

    in.groupCode = m_group;
    const auto option = [](const QCheckBox* c) {
        return reports::ShownOption{c->text(), c->isChecked()};
    };
    in.cooling = option(m_cxKuehl);
    in.dirt = option(m_cxSchmutz);
    in.sensing = option(m_cxElektrisch);
    in.pressureChamber = option(m_cxDruckraumEinbau);
    in.stainless = option(m_cxEdelstahl);
    in.media = option(m_cxmedientalix);
    in.modeCaption = m_gbBetriebsartKlemmelemente->title();
    in.modeChoice = (m_rbBetriebsart2->isChecked() ? m_rbBetriebsart2 : m_rbBetriebsart1)->text();
    in.pressureHint = m_gbBetriebsdruck->toolTip();
    in.pressureChoice = (m_rb6bar->isChecked() ? m_rb6bar : m_rb4bar)->text();
    in.reactionHint = m_ste11->toolTip();
    in.reactionValue = m_ste11->text();
    in.reactionUnit = m_stdReaktion->text();
    in.emergencyStop = emergencyStop();

    in.resultsHeading = m_stErgebnisse->text();
    in.mmaxText = m_stmmax->isVisibleTo(m_ergebnispanel) ? m_stmmax->text() : QString();
    for (int i = 0; i < bridge::kPanelRows; ++i) {
        const PanelRow& r = m_panel[static_cast<size_t>(i)];
        in.results[static_cast<size_t>(i)] = {r.description->text(), r.symbol->text(),
                                              r.value->text(), r.unit->text(),
                                              r.description->isVisibleTo(m_ergebnispanel)};
    }
    in.angleValueShown = m_panel[11].value->isVisibleTo(m_ergebnispanel);
    in.listCaption = m_typencaption->text();
    if (m_stdtypen->count() > 0) {
        in.firstEntry = m_stdtypen->item(0)->text();
        const int chosen = std::clamp(m_chosenRow, 1, m_stdtypen->count());
        in.chosenEntry = m_stdtypen->item(chosen - 1)->text();
        in.stopPlots = bridge::buildStopPlots(stopEntries({chosen}), m_dataUnit,
                                              countryLocale(shellSettings().CountryCode));
        const bridge::ResultRow& row = m_results.row(chosen);
        in.productPicture = row.picture;
        in.utilisation = row.util;
        in.utilisationHour = row.utilHour;
    }
    in.hourUtilisationShown = m_panel[5].description->isVisibleTo(m_ergebnispanel);
    // Nothing fits: the chosen entry is the special type. The figures of the load that need no
    // product print, the others read "–"; utilisations and gauges need a product.
    in.noFit = !in.chosenEntry.isEmpty() && in.chosenEntry == TranslateKey(u"sondertype");
    if (in.noFit) {
        std::array<QString, bridge::kPanelRows> figures;
        if (m_loadFiguresSet) {
            figures = loadFigureTexts();
        } else {
            // A chosen stroke: the panel shows the load at that stroke; else nothing is known.
            const bool shown = m_ergebnispanel->isVisibleTo(this);
            for (int i = 0; i < bridge::kPanelRows; ++i)
                figures[static_cast<size_t>(i)] =
                    shown ? in.results[static_cast<size_t>(i)].value : QStringLiteral("–");
        }
        for (int i : {3, 5})
            figures[static_cast<size_t>(i)] = QStringLiteral("–");
        for (int i = 0; i < bridge::kPanelRows; ++i)
            in.results[static_cast<size_t>(i)].value = figures[static_cast<size_t>(i)];
    }
    in.eyeCatcher = m_lblEyeCatcher->text();
    in.infoPrint = m_actnInfoDruck->isChecked();
    in.ownTypeShown = shellSettings().ownTypesShown && m_Steigenetypen->isVisibleTo(this) &&
                      !m_Steigenetypen->text().isEmpty();
    in.ownType = m_Steigenetypen->text();
    const IniFile ini = settings::openQelberec();
    if (in.ownTypeShown)
        in.ownTypeNotes = settings::readOwnType(ini, in.chosenEntry).notes;
    in.imperial = m_dataUnit == 2;

    in.offerTable = shellSettings().offerTable;
    in.currency = shellSettings().currency;
    if (m_chosenRow >= 1 && m_chosenRow <= bridge::kResultRows)
        in.price = m_results.row(m_chosenRow).price;
    in.quantity = std::max(1, bridge::roundHalfEven(m_assign.value(5)));
    if (!in.noFit && m_chosenRow >= 1) {
        // The sizing guidance as the window shows it.
        const QChar sep = bridge::decimalSeparator();
        const int recommended = m_sizing.recommendedRow;
        if (recommended >= 1 && recommended <= m_stdtypen->count()) {
            in.recommendedType = m_stdtypen->item(recommended - 1)->text();
            in.recommendedReason = bridge::recommendationReason(m_sizing, recommended, sep);
        }
        in.totalPrice = bridge::totalPriceText(m_sizing, m_chosenRow, in.currency, sep);
        in.totalPriceIncludes = bridge::totalPriceHint(m_sizing, m_chosenRow, in.currency, sep);
        in.margins = m_lblSizing->text();
        // The payload's deceleration wherever the panel shows a deceleration (row 10).
        if (const qelresults::RowGuidance* g = bridge::sizingRow(m_sizing, m_chosenRow);
            g && m_panel[9].value->isVisibleTo(m_ergebnispanel) &&
            !m_panel[9].description->text().isEmpty())
            in.payloadDeceleration =
                bridge::payloadDecelerationText(g->decelPayload, m_dataUnit, sep);
    }
    in.accessoriesOffered = m_actZubehoer->isEnabled();
    in.accessories = chosenRowAccessories();
    in.products = &productInfoLists();
    in.project = shellSettings().project;
    reports::readLetterheadSettings(in, ini, shellSettings().individualLetterhead,
                                    programFolder());
    // The date in the form of the country's language.
    in.locale = countryLocale(shellSettings().CountryCode);
    in.pictureFolder = shellSettings().PictureFolder.isEmpty()
                           ? inProgramFolder(QStringLiteral("pictures")) + u'/'
                           : shellSettings().PictureFolder;
    return in;
}

std::array<QString, bridge::kPanelRows> Tberechform::loadFigureTexts() const {
    // The panel's own formatting (units, decimals) of the figures as a given-stroke row.
    bridge::ResultTable table;
    table.row(1) = m_loadFigures;
    const auto known = [](double v) { return bridge::figureKnown(v) ? v : 0.0; };
    bridge::ResultRow& r = table.row(1);
    for (double* v : {&r.W1, &r.W2, &r.W3, &r.util, &r.W4, &r.utilHour, &r.impactSpeed,
                      &r.effectiveMass, &r.supportForce, &r.decelTime, &r.deceleration, &r.angle})
        *v = known(*v);
    bridge::ChosenRowInput in = chosenRowInput();
    in.table = &table;
    in.chosenRow = 1;
    in.fixedStroke = true;
    const bridge::ChosenRowDisplay d = bridge::showChosenRow(table, in);
    const bridge::ResultRow& f = m_loadFigures;
    // Panel rows 1 to 12 and the figure each shows.
    const std::array<double, bridge::kPanelRows> figure{
        f.W1, f.W2, f.W3, f.util, f.W4, f.utilHour, f.effectiveMass, f.supportForce,
        f.decelTime, f.deceleration, f.impactSpeed, f.angle};
    std::array<QString, bridge::kPanelRows> out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = bridge::figureKnown(figure[i]) && d.values[i] ? *d.values[i] : QStringLiteral("–");
    return out;
}

std::vector<reports::ReportAccessory> Tberechform::chosenRowAccessories() const {
    // The accessories chosen for the chosen row in the accessories window (or recommended);
    // printReport prepares the lists first.
    std::vector<reports::ReportAccessory> out;
    if (!m_accessoryListPrepared)
        return out;
    for (const bridge::ChosenAccessory& a : bridge::accessoryLists().chosenAccessories(m_chosenRow - 1))
        out.push_back({a.article, a.description, a.typeExt, a.picture, true, a.price});
    return out;
}
