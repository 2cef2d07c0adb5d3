// SPDX-License-Identifier: MIT
// The calculation window: the working surface for one application case.
//
// The window is built from parts kept in separate files: the input rows, key filters and
// options (berechnungformInputs.cpp), the product groups, stroke box and emergency stop
// (berechnungformGroups.cpp), the case caption and picture (berechnungformCase.cpp), the
// calculation run (berechnungformRun.cpp), the result list and panel
// (berechnungformResults.cpp), the menus and tool bar (berechnungformMenus.cpp), the prints
// (berechnungformPrint.cpp) and the project data, letterhead and logo
// (berechnungformServices.cpp). The window maps its widgets to the plain classes of app/bridge, which hold the rules.
#pragma once

#include "bridge/Accessories.hpp"
#include "bridge/Assign.hpp"
#include "bridge/InputRows.hpp"
#include "bridge/Limits.hpp"
#include "bridge/NoFit.hpp"
#include "bridge/Results.hpp"
#include "bridge/SizingWords.hpp"
#include "bridge/StrokeLists.hpp"
#include "bridge/UnitSwitch.hpp"
#include "bridge/StopView.hpp"
#include "reports/ReportInput.hpp"
#include "reports/ReportModel.hpp"
#include "core/CaseCatalogue.hpp"
#include "core/ProjectFile.hpp"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>
#include <optional>

struct CalculatorContext;
class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

// What the main window hands over when a case is picked.
struct CaseSetup {
    CaseInfo caseInfo;
    QString caption;       // text of the case's caption label in the current language
    QString pictureFolder; // ends in '/'
    int dataUnit = 1;      // 1 metric, 2 imperial
    int strokeUnit = 1;    // 1 millimetres, 2 inches
    int jm = 1;            // J/m choice: 0 moment of inertia, 1 mass
};

// One input row: description, symbol, edit and unit.
struct InputRow {
    QLabel* st = nullptr;
    QLabel* stf = nullptr;
    QLineEdit* ste = nullptr;
    QLabel* std_ = nullptr;
    void setVisible(bool on);
};

// One row of the result panel: description, symbol, value and unit.
struct PanelRow {
    QLabel* description = nullptr;
    QLabel* symbol = nullptr;
    QLabel* value = nullptr;
    QLabel* unit = nullptr;
    void setVisible(bool on);
};

// How a calculation was started: the calculate button, the start label or the start picture
// show the input complaints; every other starter checks silently.
enum class CalcStart { Button, Silent };

class Tberechform : public QDialog {
    Q_OBJECT
public:
    explicit Tberechform(QWidget* parent = nullptr);
    ~Tberechform() override;

    // Sets the window up for a case (caption, input rows, picture, options). Returns false when
    // the case picture cannot be loaded; the window must then not be shown.
    bool setupForCase(const CaseSetup& setup);

    // Loads "<name>.jpg" from the picture folder and fits it into 400 by 200 pixels, centred on
    // x = 212. A picture that cannot be loaded leaves the previous one; returns success.
    bool Update_Case_Picture(const QString& name);
    // File name of the picture shown ("1_600.jpg").
    const QString& pictureFile() const { return m_pictureFile; }
    // Fitted size of a picture in the 400 by 200 box.
    static QSize fittedPictureSize(const QSize& picture);

    // Sets all captions from the current translation table.
    void EinstellungSprache();

    const QString& CaseCaption() const { return m_caseCaption; }
    const QString& caseId() const { return m_caseId; }
    bool momentOfInertia() const { return m_momentOfInertia; }
    int jmValue() const { return m_jm; }
    const InputRow& row(int number) const { return m_rows[static_cast<size_t>(number - 1)]; }
    void setPrintPreviewMarker(const QString& marker) { m_printPreviewMarker = marker; }
    const QString& printPreviewMarker() const { return m_printPreviewMarker; }
    int dataUnit() const { return m_dataUnit; }
    int strokeUnit() const { return m_strokeUnit; }

    // ---- state read by other parts of the program and by tests ----
    int ProductGroup() const { return m_group; }
    bool emergencyStop() const;
    const QString& CheckMessages() const { return m_assign.checkMessages(); }
    const bridge::InputAssignment& inputs() const { return m_assign; }
    const bridge::ResultTable& ResultTable() const { return m_results; }
    // The chosen result row (list index + 1), 0 for none.
    int chosenRow() const { return m_chosenRow; }
    // The sizing guidance of the shown rows (recommended row, total prices, margins).
    const qelresults::Guidance& sizingGuidance() const { return m_sizing; }
    // EnvironmentText of the window's current options.
    QString EnvironmentText() const;
    // Whether the conditions of use were accepted in this window.
    bool conditionsAccepted() const { return m_conditionsAccepted; }

    // ---- operations of the window used by other parts ----
    // Changes the product group (`typengroupxChange`). `fromSelector`: the user chose it in the
    // selector (consults the emergency-stop chooser for Talix and calculates at the end).
    void typengroupxChange(int groupCode, bool fromSelector);
    // Withdraws the shown results.
    void resetResultList();
    void buttonaus();
    void buttonan();
    // Shows or hides the per-hour result rows (`nein`: the emergency stop is "nein").
    void AusblendenBeiNotStopp(bool nein);
    // Runs a calculation as the calculate button does, or silently after a change.
    void berechbtnClick(CalcStart start = CalcStart::Button);
    // Shows the values of the chosen row in the panel.
    void ShowChosenRow();
    // What the chosen row's display is computed from.
    bridge::ChosenRowInput chosenRowInput() const;
    // The panel values of the load figures of a calculation nothing fits ("–" for a figure that
    // needs a product).
    std::array<QString, bridge::kPanelRows> loadFigureTexts() const;
    // The print routine of the tool button "Druck A.": prints the current kind.
    void ToolButton4xClick();
    // The "Info Druck" question; Yes unchecks the option, any other answer checks it.
    void actnInfoDruckExecute();
    // Marks the conditions of use as accepted in this window (headless prints).
    void acceptConditionsOfUse() { m_conditionsAccepted = true; }
    // What the window shows, as the input of a print.
    reports::ReportInput reportInput() const;
    // `setQelaccessories`: prepares the accessory lists of the shown result list.
    void setQelaccessories();
    // The accessories chosen for the chosen result row (prepares the lists when needed); what
    // the prints read.
    std::vector<bridge::ChosenAccessory> chosenAccessories();

    // ---- project files (berechnungformProject.cpp) ----
    // The window's case, inputs, options and chosen type as a project.
    projectfile::Project projectToSave() const;
    // Writes the project file `path` (`ProjektSpeichern`); a failure is shown to the user and
    // leaves an existing file as it was. Returns success.
    bool saveProjectAs(const QString& path);
    // Takes a read project over, after setupForCase for its case: J/m, input rows, clamping
    // inputs, temperature, product group, environment, emergency stop (answered without the
    // chooser) and stroke. The next activation (or runProjectRestore) then calculates and
    // chooses the stored type.
    void takeOverProject(const projectfile::Project& project);
    // The calculation of a restore, as the activation starts it; does nothing when no restore
    // is pending.
    void runProjectRestore();
    bool projectRestorePending() const { return m_projectRestore; }

    // ---- unit systems (berechnungformUnits.cpp) ----
    // Switches the ten input rows and the temperature to the other unit system; `convert`:
    // the values are converted too (otherwise only the labels change).
    void SwitchAllInputUnits(bool convert);
    // The "Technische Daten" option: inputs and results in imperial (or metric) units.
    void setTechnicalDataUnits(bool imperial);
    // The "Hub-Auswahl" option: the stroke lists in inches (or millimetres).
    void setInchStrokes(bool inches);

signals:
    // A calculation ended with results in the list.
    void calculated();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // berechnungform.cpp
    void FormActivate();
    // berechnungformArrange.cpp
    void arrangeWindow();
    void fitInputRows();
    // Gives wrapped texts their height and the window the room its texts need.
    void fitToContent();
    // The emergency-stop box's width (narrow while the single-hit box stands beside it); it
    // takes more when its title or buttons need it.
    void setNotStopWidth(int width);
    // berechnungformInputs.cpp
    void buildInputs();
    void buildOptions();
    void buildClampingInputs();
    // The labels of the ten input rows as shown, and shown anew.
    bridge::InputRowLabels shownRows() const;
    void showRows(const bridge::InputRowLabels& rows);
    // Labels the rows for the case.
    void applyRows();
    void clearEnvironmentOptions();
    void applyInertiaChoiceUnits();
    bool filterKey(QLineEdit* edit, QKeyEvent* event);
    // A box that shows any text but offers only its list: typing is dropped, a click opens it.
    void makePickOnly(QComboBox* box);
    void inputEdited(int slot);
    void clampTemperature();
    void rgjvClick();
    // Labels rows 1 to 3 for the J/m choice made (and shows or hides rows 8 and 9).
    void applyInertiaChoice();
    // The two entries of the J/m choice with the units of the current system.
    void setInertiaChoiceTexts();
    void cxKuehlClick(QCheckBox* clicked);
    void optionClick();
    bridge::AssignInput assignInput() const;
    // Assigns and checks the inputs; `show`: complaints are shown to the user.
    void zuweisen(bool show);
    // berechnungformGroups.cpp
    void buildGroupSelector();
    void buildStrokeBox();
    void buildEmergencyStop();
    void setGroupButtonText();
    void selectorTriggered(QAction* action);
    void fillStrokeBox();
    void keepStrokeInList();
    void hubboxChange();
    void CBnotstopxClick();
    void cbsinglehitClick();
    bool chooseTalixForEmergencyStop();
    void showTalixPicture();
    void showAbsorberPicture();
    void setSortOrderHint();
    void setRow4Description();
    void setRow5Description();
    void calculateIfClean();
    // berechnungformCase.cpp
    void buildCaseArea();
    void resetCaseParts();
    void placeUprightPicture(const QString& caseId);
    QString caseFromCaption() const;
    // berechnungformRun.cpp
    bool runEngine();
    // berechnungformResults.cpp
    void buildResults();
    void fillResultList();
    void resultListClicked();
    void applyPanelLayout();
    // The margins line and the payload's deceleration of the chosen and the recommended row.
    void showSizing();
    // berechnungformLimits.cpp
    void connectLimitButtons();
    void showLimits(bridge::LimitKind kind);
    // berechnungformMenus.cpp
    void buildMenus();
    void buildToolBar();
    // Typen-Info, Zubehör and the logo, after the project and print commands.
    void buildResultCommands();
    void setMenuTexts();
    void fillSortOrders();
    int SortIndex() const;
    bool openConditionsOfUse();
    // berechnungformProject.cpp
    void miProjektspeichernxClick();
    void chooseSavedType();
    // Chooses the stored accessories of the chosen type; names those it no longer offers.
    void restoreAccessories(const QStringList& articles);
    // berechnungformUnits.cpp
    void connectUnitOptions();
    // berechnungformServices.cpp
    void buildProjectCommands();
    void setProjectTexts();
    bool passAccessGate();
    void openProjectData();
    // berechnungformPrint.cpp
    void buildPrintCommands();
    void setPrintTexts();
    void setPrintEnabled(bool on);
    void chooseAndPrint(QAction* kind);
    void printReport(reports::ReportKind kind);
    std::vector<reports::ReportAccessory> chosenRowAccessories() const;
    // Withdraws the results before a calculator opens: hides the result list, the steepness
    // label, the result panel and the highlight box, then `buttonaus`.
    void withdrawForModule();
    // berechnungformModules.cpp
    void connectModules();
    // Hand cursors on the row descriptions that open a calculator; "Reibwerte" in Module.
    void updateDescriptionLinks();
    void descriptionClicked(int row);
    CalculatorContext calculatorContext() const;
    // Puts a calculator's value into an input row as if it had been typed.
    void takeOverValue(int row, const QString& text);
    void openForceCalculator();
    void openSpeedCalculator();
    void openDropHeightCalculator();
    void openFrictionTable();
    // berechnungformCurves.cpp: the stop curves of the chosen row, the comparison of two or
    // three rows and the CSV export of the result list.
    void buildCurveCommands();
    void setCurveTexts();
    void setCurvesEnabled(bool on);
    std::vector<bridge::StopEntry> stopEntries(const QList<int>& rows) const;
    // The comparison table of `rows` (their stops in `entries`), numbers written with `locale`.
    bridge::CompareTable compareTable(const QList<int>& rows,
                                      const std::vector<bridge::StopEntry>& entries,
                                      const QLocale& locale) const;

public:
    // Opens the "Curves" view of the chosen row (not modal); nullptr without a chosen row.
    QDialog* openCurves();
    // Opens the comparison of the result rows `rows` (1-based, two or three).
    QDialog* openComparison(const QList<int>& rows);
    // Writes the result list as CSV to `path`; false (with `error`) when it cannot be written.
    bool exportResultList(const QString& path, QString* error = nullptr) const;
    // The page of the comparison of `rows`, as it prints.
    reports::Report comparisonReport(const QList<int>& rows) const;

private:
    void chooseComparison();
    void chooseExportFile();
    // berechnungformAccessories.cpp
    void connectAccessories();
    void openAccessories();
    void openTypeInfo();
    // Opens a document of the catalogue folder; when that fails, offers to pick the file.
    bool openDocument(const QString& file);
    void noteClicked();
    void updateNoteLinks();

    // case
    QString m_caseId;
    QString m_caseCaption;
    QString m_pictureFolder;
    QString m_pictureFile;
    QString m_printPreviewMarker = QStringLiteral("nein");
    bool m_momentOfInertia = false;
    int m_jm = 1;
    int m_dataUnit = 1;
    int m_strokeUnit = 1;
    int m_group = 0;

    // window flags
    bool m_environmentConfirmationPending = true;
    bool m_environmentClickGuard = false;
    bool m_conditionsAccepted = false;
    bool m_accessoryListPrepared = false;
    bool m_showCheckMessages = false;
    bool m_keyReplaying = false;
    bool m_libraryBound = false;
    bool m_fitting = false;
    int m_notStopWidth = 0;
    // project restore: the next calculation chooses the saved type
    bool m_projectRestore = false;
    bool m_takingOver = false;   // a project is being taken over: nothing calculates yet
    bool m_restoreTalix = false; // the emergency-stop chooser's answer while restoring
    QString m_savedType;
    std::optional<QStringList> m_savedAccessories; // the stored choice of accessories

    // bridge state
    bridge::InputAssignment m_assign;
    // the exact values of the inputs and the temperature across unit switches
    std::array<bridge::KeptInput, kInputRows> m_kept{};
    bridge::KeptInput m_keptTemperature;
    bridge::StrokeLists m_strokeLists;
    bridge::ResultTable m_results;
    bridge::NoFitFigures m_noFit; // why the last calculation found no product
    qelresults::Guidance m_sizing; // the sizing guidance of the last calculation
    // A calculation nothing fits without a chosen stroke: the load's figures that need no
    // product (bridge::knownLoadFigures); m_loadFiguresSet tells whether they were asked.
    bridge::ResultRow m_loadFigures;
    bool m_loadFiguresSet = false;
    bridge::PanelLayout m_layout;
    int m_chosenRow = 0;
    int m_chosenArticleIndex = -1; // the chosen type in the product texts, -1 for none
    bool m_clickShown = false; // the press of the current click has shown the entry

    // case area
    QWidget* m_caseArea = nullptr;
    QLabel* m_einsatzfall = nullptr;
    QLabel* m_fallimage = nullptr;
    // inputs
    QWidget* m_inputPanel = nullptr;
    std::array<InputRow, kInputRows> m_rows;
    QLineEdit* m_ste11 = nullptr;
    QGroupBox* m_rgjv = nullptr;
    QRadioButton* m_rgjvInertia = nullptr;
    QRadioButton* m_rgjvMass = nullptr;
    // product group and stroke
    QToolBar* m_atbTypen = nullptr;
    QToolButton* m_typenButton = nullptr;
    QMenu* m_typenMenu = nullptr;
    QActionGroup* m_alTypenGroup = nullptr;
    QAction* m_actEmpfehlung = nullptr;
    QAction* m_actSoftContact = nullptr;
    QAction* m_actEinstellbar = nullptr;
    QAction* m_actTalix = nullptr;
    QAction* m_actKorvanter = nullptr;
    QAction* m_actKlemmelemente = nullptr;
    QAction* m_actNVBremsen = nullptr;
    QAction* m_actNVPositionieren = nullptr;
    QAction* m_actFVBremsen = nullptr;
    QAction* m_actFVPositionieren = nullptr;
    QAction* m_actQuon = nullptr;
    QLabel* m_stHub = nullptr;
    QComboBox* m_hubbox = nullptr;
    QLabel* m_stHubmm = nullptr;
    // options
    QGroupBox* m_gbUmgebung = nullptr;
    QCheckBox* m_cxKuehl = nullptr;
    QCheckBox* m_cxSchmutz = nullptr;
    QCheckBox* m_cxElektrisch = nullptr;
    QCheckBox* m_cxDruckraumEinbau = nullptr;
    QCheckBox* m_cxEdelstahl = nullptr;
    QGroupBox* m_gbUmgebungtalix = nullptr;
    QCheckBox* m_cxmedientalix = nullptr;
    QGroupBox* m_gbUmgebungKlemmelemente = nullptr;
    QLabel* m_stKlemmkraft = nullptr;
    QComboBox* m_cbKlemmkraft = nullptr;
    QLabel* m_stReaktion = nullptr;
    QLabel* m_stdReaktion = nullptr;
    QGroupBox* m_gbBetriebsartKlemmelemente = nullptr;
    QRadioButton* m_rbBetriebsart1 = nullptr;
    QRadioButton* m_rbBetriebsart2 = nullptr;
    QGroupBox* m_gbBetriebsdruck = nullptr;
    QRadioButton* m_rb4bar = nullptr;
    QRadioButton* m_rb6bar = nullptr;
    QWidget* m_pTemperature = nullptr;
    QLabel* m_stT = nullptr;
    QLineEdit* m_edTemperature = nullptr;
    QLabel* m_stGradC = nullptr;
    QSpinBox* m_udTemperature = nullptr;
    // emergency stop
    QGroupBox* m_cbNotStop = nullptr;
    QRadioButton* m_rbNotStoppJa = nullptr;
    QRadioButton* m_rbNotStoppNein = nullptr;
    QCheckBox* m_cbsinglehit = nullptr;
    QPushButton* m_berechbtn = nullptr;
    // results
    QLabel* m_typencaption = nullptr;
    QListWidget* m_stdtypen = nullptr;
    QLabel* m_imgInfoBlackGrey = nullptr;
    QFrame* m_highlightBox = nullptr;
    QLabel* m_lblHighlight = nullptr;
    QLabel* m_Steigenetypen = nullptr;
    QFrame* m_ergebnispanel = nullptr;
    QLabel* m_stErgebnisse = nullptr;
    QLabel* m_stmmax = nullptr;
    std::array<PanelRow, bridge::kPanelRows> m_panel;
    QLabel* m_lblEyeCatcher = nullptr;
    QLabel* m_lblPayload = nullptr; // the payload's peak deceleration beside the shown one
    QLabel* m_lblSizing = nullptr;  // the margins line under the panel
    std::array<QToolButton*, 4> m_limitButtons{}; // mass, speed, cycles, drive force
    QFrame* m_Shape1 = nullptr;
    QLabel* m_stStart = nullptr;
    QLabel* m_hauptimage = nullptr;
    // menus, tool bar, status bar
    QMenuBar* m_menuBar = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_miProjektSpeichern = nullptr;
    QAction* m_miBeenden = nullptr;
    QAction* m_miTB = nullptr;
    QAction* m_miInfoUeberx = nullptr;
    QToolButton* m_ToolButton1 = nullptr; // Module: drop-down of the calculators
    QMenu* m_moduleMenu = nullptr;
    QAction* m_miAntriebskraftberechnen = nullptr;
    QAction* m_miGeschwindigkeitberechnen = nullptr;
    QAction* m_miFallhoeheGeschwindigkeit = nullptr;
    QAction* m_miReibwerte = nullptr;
    QLabel* m_Imagelogo = nullptr;
    QAction* m_miTechnicalData = nullptr;
    QAction* m_miHubVorwahl = nullptr;
    QAction* m_miAlteTypen = nullptr;
    QAction* m_miOfferTable = nullptr; // the customer sheet prints the offer table
    QAction* m_miNutzung = nullptr;
    QAction* m_actnInfoDruck = nullptr;
    QAction* m_actTypenInfo = nullptr;
    QAction* m_actDruckA = nullptr;
    QAction* m_actZubehoer = nullptr;
    QAction* m_actKurven = nullptr;
    QAction* m_actVergleich = nullptr;
    QAction* m_miKurven = nullptr;
    QAction* m_miVergleich = nullptr;
    QAction* m_miListeExport = nullptr;
    QAction* m_actDruckT = nullptr;
    QAction* m_actDruck2page = nullptr;
    QMenu* m_printMenu = nullptr;
    QToolButton* m_printButton = nullptr;
    QAction* m_actProjektdaten = nullptr;
    QMenu* m_mDienste = nullptr;
    QAction* m_miBriefkopf = nullptr;
    QAction* m_miLogo = nullptr;
    QMenu* m_miOption1 = nullptr;
    QMenu* m_miOption2 = nullptr;
    QActionGroup* m_sortOrders = nullptr;
    QActionGroup* m_sortOrdersTalix = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusTime = nullptr;
    QLabel* m_statusDate = nullptr;
    QTimer* m_Uhrzeit = nullptr;
};
