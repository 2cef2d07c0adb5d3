// SPDX-License-Identifier: MIT
// Calculation window: menu bar, tool bar, sort orders and the conditions of use.
#include "berechnungform.hpp"

#include "bridge/ProductGroup.hpp"
#include "dialogs/Nutzung.hpp"
#include "reports/PictureFile.hpp"
#include "shell/HelpWindow.hpp"
#include "shell/AppStyle.hpp"
#include "shell/InformationWindow.hpp"
#include "core/LibraryBinder.hpp"
#include "shell/Links.hpp"
#include "core/ProgramFolder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

void Tberechform::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("berechMenu"));
    // The titles given here are replaced by setMenuTexts, which finds these three menus by object
    // name, so the names must match there.
    QMenu* datei = m_menuBar->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("mDatei"));
    m_miProjektSpeichern = datei->addAction(QStringLiteral("Projekt Speichern"));
    m_miProjektSpeichern->setObjectName(QStringLiteral("miProjektSpeichern"));
    connect(m_miProjektSpeichern, &QAction::triggered, this, &Tberechform::miProjektspeichernxClick);
    m_miBeenden = datei->addAction(QStringLiteral("Beenden"));
    m_miBeenden->setObjectName(QStringLiteral("miBeenden"));
    // Quitting closes the window as rejected, the same way as the back button of the tool bar.
    connect(m_miBeenden, &QAction::triggered, this, &QDialog::reject);

    QMenu* settingsMenu = m_menuBar->addMenu(QStringLiteral("Einstellungen"));
    settingsMenu->setObjectName(QStringLiteral("mEinstellungen"));
    m_miOption1 = settingsMenu->addMenu(QStringLiteral("Sortierung"));
    m_miOption1->setObjectName(QStringLiteral("miOption1"));
    m_miOption2 = settingsMenu->addMenu(QStringLiteral("TALIX - Sortierung"));
    m_miOption2->setObjectName(QStringLiteral("miOption2"));
    // Both groups start empty. fillSortOrders adds one checkable entry per sort key and checks the
    // first, and since a QActionGroup is exclusive by default, one order stays checked.
    m_sortOrders = new QActionGroup(this);
    m_sortOrdersTalix = new QActionGroup(this);
    settingsMenu->addSeparator();
    // The catalogue's older types instead of the current ones.
    m_miAlteTypen = settingsMenu->addAction(QStringLiteral("Ältere Typen"));
    m_miAlteTypen->setObjectName(QStringLiteral("miAlteTypen"));
    m_miAlteTypen->setCheckable(true);
    // Changing the type age recalculates only while the calculate button is enabled, so a window
    // without finished input starts no calculation.
    connect(m_miAlteTypen, &QAction::triggered, this, [this] {
        if (m_berechbtn->isEnabled())
            calculateIfClean();
    });
    // The offer table of the customer sheet (type, price, quantity, accessories with prices):
    // off unless switched on; the choice is kept in the settings file.
    m_miOfferTable = settingsMenu->addAction(QStringLiteral("Angebotstabelle drucken"));
    m_miOfferTable->setObjectName(QStringLiteral("miAngebotstabelle"));
    m_miOfferTable->setCheckable(true);
    // The stored choice is set before the toggled handler is connected, so loading it does not
    // write it back to the settings file.
    m_miOfferTable->setChecked(shellSettings().offerTable);
    connect(m_miOfferTable, &QAction::toggled, this, [](bool on) {
        shellSettings().offerTable = on;
        // Each toggle opens the settings file and writes the new value at once, besides keeping it
        // in the shared shell settings.
        IniFile ini = settings::openQelberec();
        settings::writeOfferTable(ini, on);
    });
    // "Info Druck" is a choice of the print drop-down (berechnungformPrint.cpp).
    m_actnInfoDruck = new QAction(QStringLiteral("Info Druck"), this);
    m_actnInfoDruck->setObjectName(QStringLiteral("actnInfoDruck"));
    m_actnInfoDruck->setCheckable(true);
    // Unit-system switches; they follow the program-wide unit systems when a case is picked,
    // and the user's choice is kept for the next start.
    QMenu* imperial = settingsMenu->addMenu(QStringLiteral("lbs, inches, ..."));
    imperial->setObjectName(QStringLiteral("miImperialUnits"));
    m_miTechnicalData = imperial->addAction(QStringLiteral("Technische Daten"));
    m_miTechnicalData->setObjectName(QStringLiteral("miTechnicalData"));
    m_miTechnicalData->setCheckable(true);
    m_miHubVorwahl = imperial->addAction(QStringLiteral("Hub-Auswahl"));
    m_miHubVorwahl->setObjectName(QStringLiteral("miHubVorwahl"));
    m_miHubVorwahl->setCheckable(true);
    // Both switches are checkable here, and connectUnitOptions is what wires them up.
    connectUnitOptions();

    QMenu* info = m_menuBar->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("mInfo"));
    // The user guide: its calculation-window section, or the keyword search.
    QAction* contents = info->addAction(QStringLiteral("Inhalt"));
    contents->setObjectName(QStringLiteral("miInhalt"));
    // Both entries open the help at the section chosen for this window; the extra true of the
    // search entry asks for the keyword search.
    connect(contents, &QAction::triggered, this,
            [this] { HelpWindow::open(this, HelpKey::sectionFor(this)); });
    QAction* search = info->addAction(QString::fromUtf8("Suche über Schlüsselwort"));
    search->setObjectName(QStringLiteral("miSucheUeberSchluesselwort"));
    connect(search, &QAction::triggered, this,
            [this] { HelpWindow::open(this, HelpKey::sectionFor(this), true); });
    info->addSeparator();
    m_miTB = info->addAction(QStringLiteral("Technische Berater"));
    m_miTB->setObjectName(QStringLiteral("miTB"));
    // The adviser list, like the maker's web site further down, opens without using any state of
    // this window.
    connect(m_miTB, &QAction::triggered, this, [] { openAdviserList(); });
    m_miNutzung = info->addAction(QStringLiteral("Nutzungsbedingungen"));
    m_miNutzung->setObjectName(QStringLiteral("miNutzung"));
    connect(m_miNutzung, &QAction::triggered, this, &Tberechform::openConditionsOfUse);
    m_miInfoUeberx = info->addAction(QString::fromUtf8("Info über"));
    m_miInfoUeberx->setObjectName(QStringLiteral("miInfoUeberx"));
    connect(m_miInfoUeberx, &QAction::triggered, this, [this] { showInformationWindow(this); });
}

namespace {

// A tool button of the bar for `action`, named as the window's controls are.
QToolButton* namedButton(QToolBar* bar, QAction* action, const char* name) {
    // QToolBar makes a tool button for each added action, and widgetForAction hands that button
    // back so it can be given the name.
    bar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

void Tberechform::buildToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The back action starts without text; setMenuTexts finds it by the name tbZurueck and sets
    // its text and tool tip.
    QAction* back = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this);
    back->setObjectName(QStringLiteral("tbZurueck"));
    connect(back, &QAction::triggered, this, &QDialog::reject);
    namedButton(m_toolBar, back, "ToolButton2");

    // Module: the calculators; the button itself only opens its list.
    m_moduleMenu = new QMenu(this);
    m_moduleMenu->setObjectName(QStringLiteral("pmModule"));
    // The entries start with empty texts, which setMenuTexts fills in; connectModules later
    // enables them and links each one to its calculator.
    m_miAntriebskraftberechnen = m_moduleMenu->addAction(QString());
    m_miAntriebskraftberechnen->setObjectName(QStringLiteral("miAntriebskraftberechnen"));
    m_miGeschwindigkeitberechnen = m_moduleMenu->addAction(QString());
    m_miGeschwindigkeitberechnen->setObjectName(QStringLiteral("miGeschwindigkeitberechnen"));
    m_miFallhoeheGeschwindigkeit = m_moduleMenu->addAction(QString());
    m_miFallhoeheGeschwindigkeit->setObjectName(QStringLiteral("miFallhoeheGeschwindigkeit"));
    m_miReibwerte = m_moduleMenu->addAction(QString());
    m_miReibwerte->setObjectName(QStringLiteral("miReibwerte"));
    // The friction entry stays hidden until updateDescriptionLinks finds the friction coefficient
    // in row 6.
    m_miReibwerte->setVisible(false);
    auto* module = new QAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString(), this);
    module->setObjectName(QStringLiteral("actModule"));
    module->setMenu(m_moduleMenu);
    m_ToolButton1 = namedButton(m_toolBar, module, "ToolButton1");
    // InstantPopup makes any click on the button open the list instead of triggering the action.
    m_ToolButton1->setPopupMode(QToolButton::InstantPopup);

    // The print kinds; the print commands (berechnungformPrint.cpp) put them into their
    // drop-down.
    m_actDruckA = new QAction(this);
    m_actDruckA->setObjectName(QStringLiteral("actnDruckA"));
    m_actDruckT = new QAction(this);
    m_actDruckT->setObjectName(QStringLiteral("actnDruckT"));
}

// Appends to m_toolBar after the buttons of buildToolBar, which creates the bar, so buildToolBar
// must run first.
void Tberechform::buildResultCommands() {
    // Commands that follow the results: enabled while results are shown.
    m_actTypenInfo = new QAction(style()->standardIcon(QStyle::SP_FileIcon), QString(), this);
    m_actTypenInfo->setObjectName(QStringLiteral("actTypenInfo"));
    namedButton(m_toolBar, m_actTypenInfo, "ToolButton5");
    m_actZubehoer = new QAction(style()->standardIcon(QStyle::SP_DirIcon), QString(), this);
    m_actZubehoer->setObjectName(QStringLiteral("actZubehoer"));
    namedButton(m_toolBar, m_actZubehoer, "ToolButton6");
    buildCurveCommands();

    // The maker's logo at the right end: a click opens the maker's web site.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    auto* logo = new ClickableLabel(m_toolBar);
    logo->setObjectName(QStringLiteral("Imagelogo"));
    logo->setCursor(Qt::PointingHandCursor);
    // The logo is looked for in the configured picture folder first and then in the program
    // folder's pictures. If both reads fail, the label stays without a picture but still takes
    // clicks.
    QImage image =
        reports::readPicture(shellSettings().PictureFolder + QStringLiteral("qel_logo.png")).image;
    if (image.isNull())
        image = reports::readPicture(inProgramFolder(QStringLiteral("pictures/qel_logo.png"))).image;
    const QPixmap picture = QPixmap::fromImage(image);
    if (!picture.isNull())
        logo->setPixmap(picture.scaledToHeight(22, Qt::SmoothTransformation));
    connect(logo, &ClickableLabel::clicked, this, [] { openMakerWebSite(); });
    m_toolBar->addWidget(logo);
    m_Imagelogo = logo;
}

void Tberechform::setMenuTexts() {
    // Menus looked up by name are skipped when missing, but the member actions below are used
    // directly, so all build methods must have run before this one.
    const auto title = [this](const char* menu, QStringView key) {
        if (auto* m = m_menuBar->findChild<QMenu*>(QString::fromLatin1(menu)))
            m->setTitle(TranslateKey(key));
    };
    title("mDatei", u"c_Datei");
    title("mEinstellungen", u"c_Einstellungen");
    title("mInfo", u"c_Info");
    m_miProjektSpeichern->setText(TranslateKey(u"c_ProjektSpeichern"));
    m_miBeenden->setText(TranslateKey(u"c_Beenden"));
    m_miTB->setText(TranslateKey(u"c_TechnischeBerater"));
    m_miInfoUeberx->setText(TranslateKey(u"c_InfoUeber"));
    if (QAction* back = findChild<QAction*>(QStringLiteral("tbZurueck"))) {
        back->setText(TranslateKey(u"c_zurueck"));
        back->setToolTip(TranslateKey(u"h_zurueck"));
    }
    // The module action is the tool button's default action, because namedButton added it to the
    // bar.
    m_ToolButton1->defaultAction()->setText(TranslateKey(u"c_module"));
    m_ToolButton1->defaultAction()->setToolTip(TranslateKey(u"h_module"));
    m_miAntriebskraftberechnen->setText(TranslateKey(u"c_AntriebskraftBerechnen"));
    m_miGeschwindigkeitberechnen->setText(TranslateKey(u"c_GeschwindigkeitBerechnen"));
    // The drop-height entry joins the drop-height text and the text under key c_geschwform with a
    // slash.
    m_miFallhoeheGeschwindigkeit->setText(TranslateKey(u"c_Fallhoehe") + QStringLiteral(" / ") +
                                          TranslateKey(u"c_geschwform"));
    m_miReibwerte->setText(TranslateKey(u"fall4st6"));
    m_Imagelogo->setToolTip(TranslateKey(u"h_VerbindungWebPage"));
    m_miTechnicalData->setText(TranslateKey(u"c_TechnischeDaten") + u'/' +
                               TranslateKey(u"c_Ergebnisse"));
    m_miHubVorwahl->setText(TranslateKey(u"c_Hub") + QStringLiteral(" - ") +
                            TranslateKey(u"c_Auswahl"));
    m_miNutzung->setText(TranslateKey(u"c_Nutzungsbedingungen"));
    if (QAction* a = findChild<QAction*>(QStringLiteral("miInhalt")))
        a->setText(TranslateKey(u"c_Inhalt"));
    if (QAction* a = findChild<QAction*>(QStringLiteral("miSucheUeberSchluesselwort")))
        a->setText(TranslateKey(u"c_SucheUeberSchluesselwort"));
    m_miAlteTypen->setText(TranslateKey(u"c_AlteTypen"));
    m_miOfferTable->setText(TranslateKey(u"c_OfferTable"));
    setCurveTexts();
    m_actnInfoDruck->setText(TranslateKey(u"c_Info"));
    m_actnInfoDruck->setToolTip(TranslateKey(u"c_Info"));
    m_miOption1->setTitle(TranslateKey(u"c_BerechneteDaempfer") + QStringLiteral(" - ") +
                          TranslateKey(u"c_Sortierungnach"));
    m_miOption2->setTitle(TranslateKey(u"c_TALIX") + QStringLiteral(" - ") +
                          TranslateKey(u"c_Sortierungnach"));
    // Each sort entry keeps its untranslated key as data (see fillSortOrders), so its text can be
    // translated again from that key.
    for (QActionGroup* g : {m_sortOrders, m_sortOrdersTalix})
        for (QAction* a : g->actions())
            a->setText(TranslateKey(a->data().toString()));
    m_actTypenInfo->setText(TranslateKey(u"c_TypenInfo"));
    m_actTypenInfo->setToolTip(TranslateKey(u"h_TypenInfo"));
    m_actZubehoer->setText(TranslateKey(u"c_Zubehoer"));
    m_actZubehoer->setToolTip(TranslateKey(u"c_AuswahlZubehoer"));
    m_actDruckA->setText(TranslateKey(u"c_DruckA"));
    m_actDruckA->setToolTip(TranslateKey(u"h_DruckA"));
    m_actDruckT->setText(TranslateKey(u"c_DruckT"));
    m_actDruckT->setToolTip(TranslateKey(u"h_DruckT"));
}

void Tberechform::fillSortOrders() {
    // Asks the bound library for the sort keys of the normal list or, with talix true, of the
    // TALIX list. Each entry gets the translated key as its text and the raw key as its data.
    const auto fill = [this](QMenu* menu, QActionGroup* group, bool talix) {
        const QStringList keys = bridge::fetchOrderBy(qellib().api(), talix);
        for (const QString& key : keys) {
            QAction* a = menu->addAction(TranslateKey(key));
            a->setCheckable(true);
            a->setData(key);
            group->addAction(a);
        }
        // With no keys the group stays empty and nothing is checked, and SortIndex then answers 1.
        if (!group->actions().isEmpty())
            group->actions().front()->setChecked(true);
        // Any choice updates the sort hint, and it recalculates only while the calculate button is
        // enabled.
        connect(group, &QActionGroup::triggered, this, [this] {
            setSortOrderHint();
            if (m_berechbtn->isEnabled())
                calculateIfClean();
        });
    };
    fill(m_miOption1, m_sortOrders, false);
    fill(m_miOption2, m_sortOrdersTalix, true);
}

int Tberechform::SortIndex() const {
    // The TALIX group counts only when the current product group is TALIX; every other group uses
    // the normal orders.
    const QActionGroup* g = m_group == bridge::kTalix ? m_sortOrdersTalix : m_sortOrders;
    const QList<QAction*> actions = g->actions();
    // Returns the one-based position of the checked entry: with the third entry checked it gives
    // 3, and with nothing checked it gives 1.
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->isChecked())
            return i + 1;
    return 1;
}

bool Tberechform::openConditionsOfUse() {
    // The dialog starts from the current acceptance. Whatever it reports afterwards, yes or no,
    // replaces the stored state and is returned.
    TOKBottomDlgNutzung dialog(m_conditionsAccepted, this);
    dialog.exec();
    m_conditionsAccepted = dialog.accepted();
    return m_conditionsAccepted;
}

void Tberechform::withdrawForModule() {
    // Hides both type lists, the result panel and the highlight box before a calculator opens over
    // the window.
    m_stdtypen->hide();
    m_Steigenetypen->hide();
    m_ergebnispanel->hide();
    m_highlightBox->hide();
    buttonaus();
}
