// SPDX-License-Identifier: MIT
// Calculation window: the print commands ("Druck A 1", "Druck A", "Druck T" and "Info Druck"),
// the snapshot of the window that every print is built from, and the preview.
#include "berechnungform.hpp"

#include "bridge/CalcArguments.hpp"
#include "bridge/EngineCall.hpp"
#include "bridge/ProductGroup.hpp"
#include "dialogs/ReportPreview.hpp"
#include "reports/ProjectReport.hpp"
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

// Wires the print button and its menu. m_actDruckA, m_actDruckT and m_actnInfoDruck must already
// exist, because they are used here. The group makes the three kinds exclusive, with the two-page
// kind checked at the start. The button's main part prints the checked kind. Its arrow opens the
// menu, where each kind chooses and prints at once.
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
    // In MenuButtonPopup mode only the main part of the button emits clicked, and the arrow part
    // opens m_printMenu.
    m_printButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_printButton->setMenu(m_printMenu);
    m_printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Printing stays off until setPrintEnabled(true) is called, which buttonan does once results
    // are shown.
    m_printButton->setEnabled(false);
    m_toolBar->addWidget(m_printButton);
    connect(m_printButton, &QToolButton::clicked, this, &Tberechform::ToolButton4xClick);
    // Choosing a kind makes it the current one and prints at once.
    connect(m_actDruck2page, &QAction::triggered, this, [this] { chooseAndPrint(m_actDruck2page); });
    connect(m_actDruckA, &QAction::triggered, this, [this] { chooseAndPrint(m_actDruckA); });
    connect(m_actDruckT, &QAction::triggered, this, [this] { chooseAndPrint(m_actDruckT); });
    connect(m_actnInfoDruck, &QAction::triggered, this, &Tberechform::actnInfoDruckExecute);
}

// The two-page caption is the A caption with " 1" appended, so it reads as "Druck A 1". The
// current kind is found by checking the two-page and A actions in that order, and T is the
// fallback.
void Tberechform::setPrintTexts() {
    m_actDruck2page->setText(TranslateKey(u"c_DruckA") + QStringLiteral(" 1"));
    m_actDruck2page->setToolTip(TranslateKey(u"h_DruckA") + QStringLiteral(" 1"));
    QAction* current = m_actDruck2page->isChecked() ? m_actDruck2page
                       : m_actDruckA->isChecked()   ? m_actDruckA
                                                    : m_actDruckT;
    // The button is as wide as its widest caption, so that the buttons after it keep their
    // place when another kind is chosen.
    int widest = 0;
    // Each caption is put on the button in turn so that sizeHint can measure it. For example,
    // widths of 90, 70 and 80 give a minimum width of 90.
    for (QAction* a : {m_actDruck2page, m_actDruckA, m_actDruckT}) {
        m_printButton->setText(a->text());
        widest = std::max(widest, m_printButton->sizeHint().width());
    }
    // The real caption is set back after the measuring loop, which left the last kind's text on
    // the button.
    m_printButton->setText(current->text());
    m_printButton->setToolTip(current->toolTip());
    m_printButton->setMinimumWidth(widest);
}

// Info Druck is not switched here. ToolButton4xClick checks the button's enabled state, so
// disabling the button also blocks printing from direct calls.
void Tberechform::setPrintEnabled(bool on) {
    for (QAction* a : {m_actDruck2page, m_actDruckA, m_actDruckT})
        a->setEnabled(on);
    m_printButton->setEnabled(on);
}

// The caption is updated before printing, so the button already names the kind that is being
// printed.
void Tberechform::chooseAndPrint(QAction* kind) {
    kind->setChecked(true);
    setPrintTexts();
    ToolButton4xClick();
}

// Prints the checked kind. Only the two-page kind can ask the notes question first, and the A and
// T kinds never ask it.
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
    // T prints the technical sheet. Anything else that is not the two-page kind, which means A,
    // prints the offer sheet.
    printReport(m_actDruckT->isChecked() ? ReportKind::TechnicalSheet : ReportKind::OfferSheet);
}

// An answer of mbYes unchecks Info Druck, and any other answer checks it. Its checked state
// decides whether the two-page print asks again and is passed to the report as infoPrint.
void Tberechform::actnInfoDruckExecute() {
    // One question, with buttons that say what they do.
    const QString question = TranslateKey(u"c_HinwDruck1") + u' ' + TranslateKey(u"c_HinwDruck2");
    const bool yes = askQuestion(question, TranslateKey(u"c_HinweiseWeglassen"),
                                 TranslateKey(u"c_HinweiseDrucken")) == mbYes;
    m_actnInfoDruck->setChecked(!yes);
}

// Builds the report from a snapshot of the window and shows it in the preview. A letterhead
// problem only warns, and the print goes on. The marker is set to "ja" before the preview and to
// "nein" after it returns.
void Tberechform::printReport(ReportKind kind) {
    // The accessory lists are prepared only when a result row is chosen (rows count from 1). Until
    // then chosenRowAccessories returns no accessories.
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

// Reads every text as the window currently shows it, so the print matches the screen. isVisibleTo
// checks visibility relative to this window, so it also works while the window itself is hidden or
// disabled.
reports::ReportInput Tberechform::reportInput() const {
    reports::ReportInput in;
    in.reportTitle = windowTitle().isEmpty() ? QStringLiteral("Calculation Report") : windowTitle();
    in.caseId = caseFromCaption();
    in.caseCaption = m_caseCaption;
    in.casePicture = m_pictureFolder + m_pictureFile;
    // Copies no more than ten rows, taking the smaller of kInputRows and ten.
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
    // Mode 2 is used when its button is checked, and mode 1 otherwise. The pressure choice on the
    // next lines works the same way with 6 bar and 4 bar.
    in.modeChoice = (m_rbBetriebsart2->isChecked() ? m_rbBetriebsart2 : m_rbBetriebsart1)->text();
    in.pressureHint = m_gbBetriebsdruck->toolTip();
    in.pressureChoice = (m_rb6bar->isChecked() ? m_rb6bar : m_rb4bar)->text();
    in.reactionHint = m_ste11->toolTip();
    in.reactionValue = m_ste11->text();
    in.reactionUnit = m_stdReaktion->text();
    in.emergencyStop = emergencyStop();

    in.resultsHeading = m_stErgebnisse->text();
    // The mmax text is passed only while its label is shown in the panel, and an empty string
    // otherwise.
    in.mmaxText = m_stmmax->isVisibleTo(m_ergebnispanel) ? m_stmmax->text() : QString();
    for (int i = 0; i < bridge::kPanelRows; ++i) {
        const PanelRow& r = m_panel[static_cast<size_t>(i)];
        in.results[static_cast<size_t>(i)] = {r.description->text(), r.symbol->text(),
                                              r.value->text(), r.unit->text(),
                                              r.description->isVisibleTo(m_ergebnispanel)};
    }
    // Panel row 11 holds the impact angle and row 5 the hour utilisation. Both are passed as flags
    // for whether they are shown.
    in.angleValueShown = m_panel[11].value->isVisibleTo(m_ergebnispanel);
    in.listCaption = m_typencaption->text();
    in.hourUtilisationShown = m_panel[5].description->isVisibleTo(m_ergebnispanel);
    in.eyeCatcher = m_lblEyeCatcher->text();
    in.infoPrint = m_actnInfoDruck->isChecked();

    // f holds pointers to this window's results and sizing. It is local, so the pointers are used
    // only while fillReportFacts runs.
    reports::ReportFacts f;
    f.dataUnit = m_dataUnit;
    f.results = &m_results;
    for (int i = 0; i < m_stdtypen->count(); ++i)
        f.entries << m_stdtypen->item(i)->text();
    f.chosenRow = m_chosenRow;
    f.sizing = &m_sizing;
    f.absorbers = m_assign.value(5);
    // The deceleration counts as shown only when panel row 9 has both a visible value and a
    // description.
    f.decelerationShown = m_panel[9].value->isVisibleTo(m_ergebnispanel) &&
                          !m_panel[9].description->text().isEmpty();
    f.panelShown = m_ergebnispanel->isVisibleTo(this);
    f.margins = m_lblSizing->text();
    // The own type is printed only when the setting allows it, its label is visible, and the label
    // is not empty.
    f.ownTypeShown = shellSettings().ownTypesShown && m_Steigenetypen->isVisibleTo(this) &&
                     !m_Steigenetypen->text().isEmpty();
    f.ownType = m_Steigenetypen->text();
    f.accessoriesOffered = m_actZubehoer->isEnabled();
    f.accessories = chosenRowAccessories();
    // Load figures are filled only once they have been set, and stay at their defaults otherwise.
    if (m_loadFiguresSet)
        f.loadFigures = loadFigureTexts();
    reports::fillReportFacts(in, f);
    return in;
}

std::array<QString, bridge::kPanelRows> Tberechform::loadFigureTexts() const {
    return bridge::loadFigureTexts(m_loadFigures, chosenRowInput());
}

// chosenRowAccessories converts the 1-based m_chosenRow to the 0-based list index. It returns an
// empty vector while the lists have not been prepared.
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
