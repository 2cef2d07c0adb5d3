// SPDX-License-Identifier: MIT
// Calculation window: creation, captions, activation and closing.
#include "berechnungform.hpp"
#include "berechnungformLayout.hpp"

#include "bridge/CalcView.hpp"
#include "bridge/ProductGroup.hpp"
#include "core/IniFile.hpp"
#include "core/LibraryBinder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

using namespace calclayout;

// Every part is built before EinstellungSprache, fillStrokeBox and the result reset run, because
// those set texts and contents on the widgets the build steps create.
Tberechform::Tberechform(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("berechform"));
    setModal(true);
    setFixedSize(kWindowWidth, kWindowHeight);
    buildMenus();
    buildToolBar();
    buildProjectCommands();
    buildPrintCommands();
    buildResultCommands();
    buildCaseArea();
    buildInputs();
    buildGroupSelector();
    buildStrokeBox();
    buildOptions();
    buildClampingInputs();
    buildEmergencyStop();
    buildResults();
    connectModules();
    connectAccessories();

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusTime = new QLabel(m_statusBar);
    m_statusDate = new QLabel(m_statusBar);
    m_statusBar->addPermanentWidget(m_statusTime);
    m_statusBar->addPermanentWidget(m_statusDate);
    arrangeWindow();
    m_Uhrzeit = new QTimer(this);
    m_Uhrzeit->setObjectName(QStringLiteral("Uhrzeit"));
    m_Uhrzeit->setInterval(1000);
    // The clock fires each second but shows only hours and minutes, and it stays still while the
    // print-preview marker is anything but "nein".
    connect(m_Uhrzeit, &QTimer::timeout, this, [this] {
        if (m_printPreviewMarker == u"nein")
            m_statusTime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    });

    // Creation: the J/m value of a new window is mass; "Info Druck" follows the setting.
    m_jm = 1;
    // The reaction entry starts as one tenth in the current decimal separator, for example "0,1"
    // where the separator is a comma.
    m_ste11->setText(QStringLiteral("0") + bridge::decimalSeparator() + QStringLiteral("1"));
    m_actnInfoDruck->setChecked(shellSettings().infoPrint);
    m_environmentConfirmationPending = true;
    m_environmentClickGuard = false;
    m_conditionsAccepted = false;
    m_accessoryListPrepared = false;
    EinstellungSprache();

    // Sort orders, stroke lists and the Talix group are set up only when the calculation library
    // is bound. fillStrokeBox runs either way, from whatever the lists hold.
    m_libraryBound = qellib().isBound();
    if (m_libraryBound) {
        fillSortOrders();
        m_strokeLists.fetch(qellib().api());
        m_actTalix->setVisible(true);
    }
    fillStrokeBox();
    // Passing false skips the emergency-stop chooser and the calculation that a choice in the
    // selector would start.
    typengroupxChange(bridge::kEmpfehlung, false);
    resetResultList();
    fitToContent();
}

Tberechform::~Tberechform() = default;

// Sets every caption of the window; the constructor calls it, and it can be called again to take
// over the current translation table.
void Tberechform::EinstellungSprache() {
    const bridge::CalcCaptions captions = bridge::calcCaptions();
    setWindowTitle(captions.windowTitle);
    setMenuTexts();
    setPrintTexts();
    setProjectTexts();
    m_gbUmgebung->setTitle(TranslateKey(u"c_Umgebung"));
    m_gbUmgebungtalix->setTitle(TranslateKey(u"c_Umgebung"));
    m_gbUmgebungKlemmelemente->setTitle(TranslateKey(u"c_Umgebung"));
    m_cxKuehl->setText(captions.cooling);
    m_cxSchmutz->setText(captions.dirt);
    m_cxElektrisch->setText(captions.sensing);
    m_cxDruckraumEinbau->setText(captions.pressureChamber);
    m_cxDruckraumEinbau->setToolTip(TranslateKey(u"c_Druckraumeinbau"));
    m_cxEdelstahl->setText(captions.stainless);
    m_cxmedientalix->setText(captions.media);
    m_stT->setText(captions.temperatureLabel);
    m_edTemperature->setToolTip(captions.temperatureHint);
    // A degree label that already has text keeps it; only an empty label gets the translated text.
    m_stGradC->setText(m_stGradC->text().isEmpty() ? TranslateKey(u"c_GradC") : m_stGradC->text());
    m_berechbtn->setText(TranslateKey(u"c_Start"));
    m_berechbtn->setToolTip(TranslateKey(u"h_KlickBerechnung"));
    m_rgjv->setToolTip(TranslateKey(u"fall1st1j") + u'/' + TranslateKey(u"fall1st1"));
    applyInertiaChoiceUnits();

    // clamping inputs
    m_stKlemmkraft->setText(TranslateKey(u"h_Klemmkraft"));
    m_cbKlemmkraft->setToolTip(TranslateKey(u"h_Klemmkraft"));
    m_stReaktion->setText(captions.reactionLabel);
    m_stdReaktion->setText(captions.reactionUnit);
    m_ste11->setToolTip(captions.reactionHint);
    m_rbBetriebsart1->setText(captions.modeDry);
    m_rbBetriebsart2->setText(captions.modeOiled);
    m_gbBetriebsdruck->setToolTip(captions.pressureHint);

    // emergency stop
    m_cbNotStop->setTitle(TranslateKey(u"c_NotStop"));
    m_rbNotStoppJa->setText(TranslateKey(u"c_ja"));
    m_rbNotStoppNein->setText(TranslateKey(u"c_Nein"));
    m_cbsinglehit->setToolTip(TranslateKey(u"p_smok"));

    // product groups
    m_actEmpfehlung->setText(TranslateKey(u"c_QelEmpfehlung"));
    m_actSoftContact->setText(TranslateKey(u"c_softcontact"));
    m_actEinstellbar->setText(TranslateKey(u"c_einstellbar"));
    m_actTalix->setText(TranslateKey(u"c_Talix"));
    m_actTalix->setToolTip(TranslateKey(u"c_KontaktRotTALIX"));
    m_actKorvanter->setText(TranslateKey(u"c_Korvanter"));
    m_actKlemmelemente->setText(TranslateKey(u"c_Klemmelemente"));
    m_actNVBremsen->setText(TranslateKey(u"c_SchieneBremsen"));
    m_actNVPositionieren->setText(TranslateKey(u"c_SchienePositionieren"));
    m_actFVBremsen->setText(TranslateKey(u"c_StangeBremsen"));
    m_actFVPositionieren->setText(TranslateKey(u"c_StangePositionieren"));
    m_actQuon->setText(TranslateKey(u"c_Daempfungsplatten"));
    setGroupButtonText();
    // The stroke row reads "Dicke" for the Quon group and "Hub" for every other group.
    m_stHub->setText(m_group == bridge::kQuon ? TranslateKey(u"c_Dicke") : TranslateKey(u"c_Hub"));
    m_stHubmm->setText(TranslateKey(u"fall5std7"));

    // results
    m_typencaption->setText(captions.listCaption);
    m_stErgebnisse->setText(captions.resultsHeading);
    m_hauptimage->setToolTip(TranslateKey(u"h_KlickBerechnung"));
    m_stStart->setText(TranslateKey(u"c_Start"));
    m_stStart->setToolTip(TranslateKey(u"h_KlickBerechnung"));
    m_lblEyeCatcher->setToolTip(TranslateKey(u"h_Eyecatcher"));
    m_lblHighlight->setToolTip(TranslateKey(u"h_Highlight"));
    m_imgInfoBlackGrey->setToolTip(TranslateKey(u"h_infoBlack") + QStringLiteral(". ") +
                                   TranslateKey(u"h_infoGrey"));
    for (QToolButton* b : m_limitButtons)
        b->setToolTip(TranslateKey(u"h_Grenzwertberechnung"));
    // Texts in another language change their lengths, so the window is fitted anew after they are
    // set.
    fitToContent();
}

void Tberechform::showEvent(QShowEvent* event) {
    // Each showing of the window runs the activation after the base class has shown it.
    QDialog::showEvent(event);
    FormActivate();
}

void Tberechform::FormActivate() {
    // In these cases the Talix group cannot be chosen. Nothing in this method enables it again.
    if (m_caseId == u"5" || m_caseId == u"6.2" || m_caseId == u"6.2a" || m_caseId == u"7" ||
        m_caseId == u"8" || m_caseId == u"9")
        m_actTalix->setEnabled(false);
    updateDescriptionLinks();
    // The date and the clock are set and the timer started only outside a print preview; reject
    // stops the timer again.
    if (m_printPreviewMarker == u"nein") {
        m_statusTime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
        m_statusDate->setText(countryDate(shellSettings().CountryCode));
        m_Uhrzeit->start();
    }
    // A stroke box that has entries but no chosen entry gets its first entry, so a calculation has
    // a stroke.
    if (m_hubbox->currentIndex() < 0 && m_hubbox->count() > 0)
        m_hubbox->setCurrentIndex(0);
    // A restored project calculates at once and chooses its type.
    runProjectRestore();
}

// The first close while results are shown only withdraws them and leaves the window open; only a
// close without results saves the setting and closes it.
void Tberechform::reject() {
    // Closing while results are shown only withdraws them.
    if (m_ergebnispanel->isVisibleTo(this)) {
        resetResultList();
        return;
    }
    // The "Info Druck" choice goes into the shared settings and into the settings file before the
    // window closes.
    shellSettings().infoPrint = m_actnInfoDruck->isChecked();
    IniFile ini = settings::openQelberec();
    settings::writeInfoPrint(ini, shellSettings().infoPrint);
    m_Uhrzeit->stop();
    QDialog::reject();
}

// The emergency stop counts as set only while its "ja" button is checked.
bool Tberechform::emergencyStop() const { return m_rbNotStoppJa->isChecked(); }
