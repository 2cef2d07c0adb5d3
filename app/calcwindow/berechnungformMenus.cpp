// SPDX-License-Identifier: MIT
// Calculation window: menu bar, tool bar, sort orders and the conditions of use.
#include "berechnungform.hpp"

#include "bridge/ProductGroup.hpp"
#include "dialogs/Nutzung.hpp"
#include "shell/LibraryBinder.hpp"
#include "shell/Translations.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

// Menu titles and entries start with German placeholder texts. setMenuTexts later replaces them
// with translations, finding the menus by the object names set here. The bar takes the window
// width it has when this runs.
void Tberechform::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("berechMenu"));
    m_menuBar->setGeometry(0, 0, width(), 24);
    QMenu* datei = m_menuBar->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("mDatei"));
    m_miProjektSpeichern = datei->addAction(QStringLiteral("Projekt Speichern"));
    m_miProjektSpeichern->setObjectName(QStringLiteral("miProjektSpeichern"));
    connect(m_miProjektSpeichern, &QAction::triggered, this, &Tberechform::miProjektspeichernxClick);
    m_miZurueck = datei->addAction(QString::fromUtf8("Zurück"));
    m_miZurueck->setObjectName(QStringLiteral("miZurueck"));
    // "Zurück" closes the window as rejected, just like the tool-bar back button.
    connect(m_miZurueck, &QAction::triggered, this, &QDialog::reject);

    QMenu* settingsMenu = m_menuBar->addMenu(QStringLiteral("Einstellungen"));
    settingsMenu->setObjectName(QStringLiteral("mEinstellungen"));
    m_miOption1 = settingsMenu->addMenu(QStringLiteral("Sortierung"));
    m_miOption1->setObjectName(QStringLiteral("miOption1"));
    m_miOption2 = settingsMenu->addMenu(QStringLiteral("TALIX - Sortierung"));
    m_miOption2->setObjectName(QStringLiteral("miOption2"));
    // Both groups start empty; fillSortOrders adds their actions. QActionGroup is exclusive by
    // default, so only one sort order per group can be checked.
    m_sortOrders = new QActionGroup(this);
    m_sortOrdersTalix = new QActionGroup(this);
    settingsMenu->addSeparator();
    // The catalogue's older types instead of the current ones.
    m_miAlteTypen = settingsMenu->addAction(QStringLiteral("AlteTypen"));
    m_miAlteTypen->setObjectName(QStringLiteral("miAlteTypen"));
    m_miAlteTypen->setCheckable(true);
    // Switching between older and current types recalculates at once, but only when a calculation
    // is currently possible (the button is enabled).
    connect(m_miAlteTypen, &QAction::triggered, this, [this] {
        if (m_berechbtn->isEnabled())
            calculateIfClean();
    });
    m_actnInfoDruck = settingsMenu->addAction(QStringLiteral("Info Druck"));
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
    connectUnitOptions();

    QMenu* info = m_menuBar->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("mInfo"));
    m_miNutzung = info->addAction(QStringLiteral("Nutzungsbedingungen"));
    m_miNutzung->setObjectName(QStringLiteral("miNutzung"));
    connect(m_miNutzung, &QAction::triggered, this, &Tberechform::openConditionsOfUse);
}

// The tool bar sits directly under the 24 px menu bar. Only the back action is added to it here.
// The four result commands are created as actions of the window without being placed on the bar.
void Tberechform::buildToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setGeometry(0, 24, width(), 34);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back = m_toolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QString());
    back->setObjectName(QStringLiteral("tbZurueck"));
    connect(back, &QAction::triggered, this, &QDialog::reject);
    // Commands that follow the results: enabled while results are shown.
    m_actTypenInfo = new QAction(this);
    m_actTypenInfo->setObjectName(QStringLiteral("actTypenInfo"));
    m_actDruckA = new QAction(this);
    m_actDruckA->setObjectName(QStringLiteral("actnDruckA"));
    m_actZubehoer = new QAction(this);
    m_actZubehoer->setObjectName(QStringLiteral("actZubehoer"));
    m_actDruckT = new QAction(this);
    m_actDruckT->setObjectName(QStringLiteral("actnDruckT"));
}

// Must run after buildMenus, buildToolBar and fillSortOrders, because it dereferences their
// actions. Menus and the back action are looked up by object name, and one that is not found is
// skipped.
void Tberechform::setMenuTexts() {
    const auto title = [this](const char* menu, QStringView key) {
        if (auto* m = m_menuBar->findChild<QMenu*>(QString::fromLatin1(menu)))
            m->setTitle(TranslateKey(key));
    };
    title("mDatei", u"c_Datei");
    title("mEinstellungen", u"c_Einstellungen");
    title("mInfo", u"c_Info");
    m_miZurueck->setText(TranslateKey(u"c_zurueck"));
    m_miProjektSpeichern->setText(TranslateKey(u"c_ProjektSpeichern"));
    if (QAction* back = m_toolBar->findChild<QAction*>(QStringLiteral("tbZurueck"))) {
        back->setText(TranslateKey(u"c_zurueck"));
        back->setToolTip(TranslateKey(u"h_zurueck"));
    }
    // Compound texts are built from several translated keys, joined by "/" or " - ".
    m_miTechnicalData->setText(TranslateKey(u"c_TechnischeDaten") + u'/' +
                               TranslateKey(u"c_Ergebnisse"));
    m_miHubVorwahl->setText(TranslateKey(u"c_Hub") + QStringLiteral(" - ") +
                            TranslateKey(u"c_Auswahl"));
    m_miNutzung->setText(TranslateKey(u"c_Nutzungsbedingungen"));
    m_actnInfoDruck->setText(TranslateKey(u"c_Info"));
    m_actnInfoDruck->setToolTip(TranslateKey(u"c_Info"));
    m_miOption1->setTitle(TranslateKey(u"c_BerechneteDaempfer") + QStringLiteral(" - ") +
                          TranslateKey(u"c_Sortierungnach"));
    m_miOption2->setTitle(TranslateKey(u"c_TALIX") + QStringLiteral(" - ") +
                          TranslateKey(u"c_Sortierungnach"));
    // Sort entries keep their untranslated key in data(), so they can be translated again whenever
    // this runs.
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

// Adds one checkable entry per key returned by the library: the plain list to m_miOption1 and the
// Talix list to m_miOption2. The first entry of each group is checked. An empty key list leaves
// the menu empty with nothing checked.
void Tberechform::fillSortOrders() {
    const auto fill = [this](QMenu* menu, QActionGroup* group, bool talix) {
        const QStringList keys = bridge::fetchOrderBy(qellib().api(), talix);
        for (const QString& key : keys) {
            QAction* a = menu->addAction(TranslateKey(key));
            a->setCheckable(true);
            a->setData(key);
            group->addAction(a);
        }
        if (!group->actions().isEmpty())
            group->actions().front()->setChecked(true);
        // Any new sort choice updates the hint at once. It recalculates only when the calculate
        // button is enabled.
        connect(group, &QActionGroup::triggered, this, [this] {
            setSortOrderHint();
            if (m_berechbtn->isEnabled())
                calculateIfClean();
        });
    };
    fill(m_miOption1, m_sortOrders, false);
    fill(m_miOption2, m_sortOrdersTalix, true);
}

// Returns the 1-based position of the checked entry in the group that matches the current product
// group: the Talix list for bridge::kTalix, otherwise the plain list. With the third entry checked
// the result is 3. With nothing checked, or an empty group, it falls back to 1.
int Tberechform::SortIndex() const {
    const QActionGroup* g = m_group == bridge::kTalix ? m_sortOrdersTalix : m_sortOrders;
    const QList<QAction*> actions = g->actions();
    for (int i = 0; i < actions.size(); ++i)
        if (actions[i]->isChecked())
            return i + 1;
    return 1;
}

// Runs the modal dialog, passing in the previous acceptance. The dialog's answer is stored
// whatever way the dialog was closed, and that answer is returned.
bool Tberechform::openConditionsOfUse() {
    TOKBottomDlgNutzung dialog(m_conditionsAccepted, this);
    dialog.exec();
    m_conditionsAccepted = dialog.accepted();
    return m_conditionsAccepted;
}
