// SPDX-License-Identifier: MIT
// Main window: start-up, activation, shutdown, menus, status bar, updater.
#include "hpform.hpp"

#include "AppStyle.hpp"
#include "FontSetup.hpp"
#include "HelpWindow.hpp"
#include "Links.hpp"
#include "MessageDialog.hpp"
#include "core/ProductInfoLists.hpp"
#include "core/ProgramFolder.hpp"
#include "core/RunAndWait.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "Splash.hpp"
#include "core/Translations.hpp"
#include "calcwindow/berechnungform.hpp"
#include "reports/PictureFile.hpp"
#include "sprachen.hpp"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include <future>
#include <memory>
#include <utility>

namespace {

// The maker's logo and the group icons, decoded on a start-up worker.
struct WindowPictures {
    QImage logo;
    QImage shownLogo; // as the menu bar shows it
    std::vector<QImage> groupIcons; // in the order of caseGroups()
};

WindowPictures readWindowPictures(const QString& pictureFolder) {
    WindowPictures r;
    r.logo = reports::readPicture(pictureFolder + QStringLiteral("qel_logo.png")).image;
    if (r.logo.isNull())
        r.logo = reports::readPicture(inProgramFolder(QStringLiteral("pictures/qel_logo.png"))).image;
    if (!r.logo.isNull())
        r.shownLogo = r.logo.scaledToHeight(22, Qt::SmoothTransformation);
    for (const GroupInfo& g : caseGroups())
        r.groupIcons.push_back(reports::readPicture(pictureFolder + g.icon).image);
    return r;
}

Thauptformular::ModalRunner& modalRunner() {
    static Thauptformular::ModalRunner r;
    return r;
}

} // namespace

void Thauptformular::setModalRunner(ModalRunner runner) { modalRunner() = std::move(runner); }

int Thauptformular::runModal(QDialog& dialog) {
    if (modalRunner())
        return modalRunner()(dialog);
    return dialog.exec();
}

Thauptformular::Thauptformular(QWidget* parent)
    : QMainWindow(parent), m_folder(programFolder()), m_start(m_folder) {
    setObjectName(QStringLiteral("hauptformular"));
    FormCreate();
}

Thauptformular::~Thauptformular() {
    m_start.finish();
    m_warmUp.finish();
    m_calcWindow.reset();
    m_start.language().release();
    qellib().release();
}

// ---------------------------------------------------------------- start-up

void Thauptformular::FormCreate() {
    startFontDatabase();
    m_start.readSettings();
    const ShellSettings& s = shellSettings();
    // While the window is built, workers decode the pictures of the group shown first and the
    // window's own and read the start country's texts (the results are reported below, in the
    // order of a start without workers). The calculation library is bound and its catalogue
    // checked once the window is drawn (no window needs it before a case is picked); here its
    // file is only looked at, so that a missing library still ends the start at once.
    m_firstPictures.start(CaseGroup::Horizontal, s.PictureFolder);
    auto windowPictures = std::async(std::launch::async, readWindowPictures, s.PictureFolder);
    // The language worker reads the country list and the start country's translation table
    // for the first activation, then, once the window is drawn, the product texts, held until
    // shutdown.
    m_start.startLanguageWorker();
    // The application's style is set before the first widget exists: no widget is polished
    // twice.
    installToolTipBehaviour();
    installDialogRoom();
    buildWindow();
    m_start.reportSettingsProblems();
    if (!m_start.checkLibraries()) {
        m_terminate = true;
        return;
    }

    const WindowPictures pictures = windowPictures.get();
    if (!pictures.logo.isNull())
        m_logo->setPixmap(QPixmap::fromImage(pictures.shownLogo));
    m_logoPicture = QPixmap::fromImage(pictures.logo);
    size_t icon = 0;
    for (const GroupInfo& g : caseGroups())
        m_groupAction[static_cast<size_t>(g.group)]->setIcon(
            QIcon(QPixmap::fromImage(pictures.groupIcons[icon++])));

    m_miUpdateCheck->setVisible(s.updaterInstalled);
    m_miUpdateOptions->setVisible(s.updaterInstalled);
    if (s.updaterInstalled) {
        m_updaterTimer.setSingleShot(true);
        m_updaterTimer.setInterval(5000);
        connect(&m_updaterTimer, &QTimer::timeout, this, [this] {
            m_updaterTimer.stop();
            runUpdater(QStringLiteral("/silent -url ") + shellSettings().updateURL);
        });
        m_updaterTimer.start();
    }
}

void Thauptformular::buildWindow() {
    setFixedSize(kWindowWidth, kWindowHeight);
    // Menus and picture area measure no text yet; the status bar does, so fontconfig must be
    // set up by then (it is being read on the font worker meanwhile).
    buildMenus();
    buildPictureArea();
    finishFontSetup();
    buildStatusBar();
    fitWindowToContent();
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(&m_clock, &QTimer::timeout, this, &Thauptformular::updateClock);
    m_clock.setInterval(1000);
}

void Thauptformular::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    // Flag button on the left: opens the country menu.
    m_flagButton = new QToolButton(bar);
    m_flagButton->setObjectName(QStringLiteral("btnFlag"));
    m_flagButton->setAutoRaise(true);
    m_flagButton->setIconSize(QSize(32, 20));
    m_flagButton->setCursor(Qt::PointingHandCursor);
    m_countryMenu = new CountryMenu(this);
    connect(m_flagButton, &QToolButton::clicked, this, [this] {
        m_countryMenu->popup(m_flagButton->mapToGlobal(QPoint(0, m_flagButton->height())));
    });
    connect(m_countryMenu, &CountryMenu::countryChosen, this, [this](int index) {
        applyCountry(index);
        // A country chosen now brings its usual units with it (the next case shows them).
        ShellSettings& s = shellSettings();
        const settings::UnitSystems usual = settings::usualUnitSystems(s.CountryCode);
        if (usual.dataUnit != s.DataUnit || usual.strokeUnit != s.StrokeUnit) {
            s.DataUnit = usual.dataUnit;
            s.StrokeUnit = usual.strokeUnit;
            IniFile ini = settings::openSettingsIni();
            (void)settings::writeUnitSystems(ini, s.DataUnit, s.StrokeUnit);
        }
    });
    bar->setCornerWidget(m_flagButton, Qt::TopLeftCorner);

    // Maker's logo on the right: a link to the web site.
    m_logo = new ClickableLabel(bar);
    m_logo->setObjectName(QStringLiteral("imgLogo"));
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->setContentsMargins(0, 0, 6, 0);
    connect(static_cast<ClickableLabel*>(m_logo), &ClickableLabel::clicked, this,
            [] { ::openMakerWebSite(); });
    bar->setCornerWidget(m_logo, Qt::TopRightCorner);

    m_menuDatei = bar->addMenu(QStringLiteral("Datei"));
    m_menuDatei->setObjectName(QStringLiteral("mDatei"));
    m_miProjektOeffnen = m_menuDatei->addAction(QString::fromUtf8("Projekt öffnen"));
    m_miProjektOeffnen->setObjectName(QStringLiteral("miProjektOeffnen"));
    connect(m_miProjektOeffnen, &QAction::triggered, this, &Thauptformular::openProject);
    m_menuDatei->addSeparator();
    m_miBeenden = m_menuDatei->addAction(QStringLiteral("Beenden"));
    m_miBeenden->setObjectName(QStringLiteral("miBeenden"));
    connect(m_miBeenden, &QAction::triggered, this, &QWidget::close);

    m_menuFall = bar->addMenu(QStringLiteral("Fall"));
    m_menuFall->setObjectName(QStringLiteral("mFall"));
    const auto addCase = [this](const QString& id) {
        const CaseInfo* c = findCase(id);
        QAction* a = m_menuFall->addAction(c->menuPrefix + c->germanCaption);
        a->setObjectName(QStringLiteral("miFall") + QString(id).replace(u'.', u'_'));
        connect(a, &QAction::triggered, this, [this, id] { pickCase(id); });
        m_caseActions.insert(id, a);
    };
    for (const QString& id : caseMenuOrder())
        addCase(id);
    // Column break: the crane cases form a second column.
    m_menuFall->addSeparator()->setObjectName(QStringLiteral("miFallColumnBreak"));
    for (const QString& id : caseMenuSecondColumn())
        addCase(id);

    m_menuDienste = bar->addMenu(QStringLiteral("Dienste"));
    m_menuDienste->setObjectName(QStringLiteral("mDienste"));
    m_miSprachen = m_menuDienste->addAction(QStringLiteral("Sprachen"));
    m_miSprachen->setObjectName(QStringLiteral("miSprachen"));
    connect(m_miSprachen, &QAction::triggered, this, &Thauptformular::openLanguageEditor);
    m_miUpdateCheck = m_menuDienste->addAction(QStringLiteral("Updates - Check now"));
    m_miUpdateCheck->setObjectName(QStringLiteral("miUpdatesCheckNow"));
    connect(m_miUpdateCheck, &QAction::triggered, this, [this] {
        runUpdater(QStringLiteral("/checknow -url ") + shellSettings().updateURL);
    });
    m_miUpdateOptions = m_menuDienste->addAction(QStringLiteral("Updates - Options"));
    m_miUpdateOptions->setObjectName(QStringLiteral("miUpdatesOptions"));
    connect(m_miUpdateOptions, &QAction::triggered, this,
            [this] { runUpdater(QStringLiteral("/configure")); });
    m_miUpdateCheck->setVisible(false);
    m_miUpdateOptions->setVisible(false);

    m_menuInfo = bar->addMenu(QStringLiteral("Info"));
    m_menuInfo->setObjectName(QStringLiteral("mInfo"));
    m_miInhalt = m_menuInfo->addAction(QStringLiteral("Inhalt"));
    m_miInhalt->setObjectName(QStringLiteral("miInhalt"));
    connect(m_miInhalt, &QAction::triggered, this,
            [this] { HelpWindow::open(this, QStringLiteral("start")); });
    m_miSuche = m_menuInfo->addAction(QString::fromUtf8("Suche über Schlüsselwort"));
    m_miSuche->setObjectName(QStringLiteral("miSucheUeberSchluesselwort"));
    connect(m_miSuche, &QAction::triggered, this,
            [this] { HelpWindow::open(this, QStringLiteral("start"), true); });
    m_menuInfo->addSeparator();
    m_miTechnischeBerater = m_menuInfo->addAction(QStringLiteral("Technische Berater"));
    m_miTechnischeBerater->setObjectName(QStringLiteral("miTechnischeBerater"));
    connect(m_miTechnischeBerater, &QAction::triggered, this, [] { ::openAdviserList(); });
    m_menuInfo->addSeparator();
    m_miInfoUeber = m_menuInfo->addAction(QString::fromUtf8("Info über"));
    m_miInfoUeber->setObjectName(QStringLiteral("miInfoUeber"));
    connect(m_miInfoUeber, &QAction::triggered, this, &Thauptformular::showInformationWindow);

    // Group tool bar.
    m_groupBar = addToolBar(QStringLiteral("Gruppen"));
    m_groupBar->setObjectName(QStringLiteral("tbGruppen"));
    m_groupBar->setMovable(false);
    m_groupBar->setFloatable(false);
    m_groupBar->setIconSize(QSize(28, 28));
    m_groupBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_groupActions = new QActionGroup(this);
    m_groupActions->setExclusive(true);
    for (const GroupInfo& g : caseGroups()) {
        QAction* a = m_groupBar->addAction(g.name);
        a->setObjectName(QStringLiteral("tb") + QString(g.name).remove(u' '));
        a->setCheckable(true);
        m_groupActions->addAction(a);
        const CaseGroup group = g.group;
        connect(a, &QAction::triggered, this, [this, group] { selectGroup(group); });
        m_groupAction[static_cast<size_t>(g.group)] = a;
    }
}

void Thauptformular::buildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusBar"));
    m_statusHint = new QLabel(sb);
    m_statusHint->setObjectName(QStringLiteral("sbPanel0"));
    m_statusTime = new QLabel(sb);
    m_statusTime->setObjectName(QStringLiteral("sbPanel1"));
    m_statusTime->setMinimumWidth(60);
    m_statusTime->setAlignment(Qt::AlignCenter);
    m_statusDate = new QLabel(sb);
    m_statusDate->setObjectName(QStringLiteral("sbPanel2"));
    m_statusDate->setMinimumWidth(90);
    m_statusDate->setAlignment(Qt::AlignCenter);
    sb->addWidget(m_statusHint, 1);
    sb->addPermanentWidget(m_statusTime);
    sb->addPermanentWidget(m_statusDate);
}

void Thauptformular::updateClock() {
    m_statusTime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
}

// ---------------------------------------------------------------- activation

bool Thauptformular::event(QEvent* e) {
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate && !m_terminate) {
        if (m_shownActivationPending)
            m_shownActivationPending = false; // ran when the window was shown
        else
            FormActivate();
    }
    if (e->type() == QEvent::Paint && !m_backgroundStarted && m_activations != 0) {
        m_backgroundStarted = true;
        // After this drawing of the window, not during it: on a busy machine the window gets
        // the processor first.
        QMetaObject::invokeMethod(this, &Thauptformular::startBackgroundWork, Qt::QueuedConnection);
    }
    return r;
}

bool Thauptformular::ensureCalculationLibrary() {
    // A library that cannot be bound ends the program.
    if (!m_terminate && !m_start.calculationLibraryTaken() && !m_start.takeCalculationLibrary()) {
        m_terminate = true;
        if (isVisible())
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    }
    return !m_terminate && qellib().isBound();
}

void Thauptformular::startBackgroundWork() {
    if (m_terminate)
        return;
    resumeReadingProductTexts();
    // The calculation library is bound now, on a worker; its tables are then warmed there.
    m_start.bindCalculationLibraryOnWorker([this] {
        QMetaObject::invokeMethod(this, &Thauptformular::startWarmUp, Qt::QueuedConnection);
    });
}

void Thauptformular::startWarmUp() {
    if (!ensureCalculationLibrary())
        return;
    m_warmUp.start(QDir(m_folder).filePath(kQellibFile), shellSettings().currency,
                   shellSettings().StrokeUnit == 2, [this] {
                       // The window lets go of the warm-up before it unloads the library
                       // or is gone; a pass still queued then does nothing.
                       QMetaObject::invokeMethod(
                           this, [this] { m_warmUp.warmCallingThread(); }, Qt::QueuedConnection);
                   });
}

void Thauptformular::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (m_activations != 0 || m_terminate)
        return;
    // The first activation runs before the window is first drawn, so that it appears finished,
    // without waiting for the window system to activate it. Once it is drawn, the product texts
    // are read and the catalogue is warmed.
    FormActivate();
    m_shownActivationPending = true;
}

void Thauptformular::ensureActivation(int delayMs) {
    m_shownActivationPending = false;
    const int before = m_activations;
    QTimer::singleShot(delayMs, this, [this, before] {
        if (m_activations == before && isVisible())
            FormActivate();
    });
}

void Thauptformular::FormActivate() {
    if (m_terminate || m_activating)
        return;
    m_activating = true;
    statusBar()->clearMessage();
    m_statusHint->clear();
    updateClock();
    m_statusDate->setText(countryDate(shellSettings().CountryCode));
    m_clock.start();

    if (m_firstActivation) {
        m_firstActivation = false;
        buildCountryMenu();
    }
    applyCountry(m_start.startCountry()); // lets go of the language library itself

    selectGroup(CaseGroup::Horizontal);
    m_projectLoaded = false;
    m_activating = false;
    ++m_activations;
    if (!m_startProject.isEmpty()) {
        const QString path = std::exchange(m_startProject, QString());
        QTimer::singleShot(0, this, [this, path] { openProjectFile(path); });
    }
}

// ---------------------------------------------------------------- shutdown

void Thauptformular::closeEvent(QCloseEvent* e) {
    if (m_terminate || FormClose()) {
        e->accept();
        return;
    }
    e->ignore();
}

bool Thauptformular::FormClose() {
    if (showMessage(TranslateKey(u"ProgrammVerlassen"), MsgKind::Confirmation, mbYes | mbNo) !=
        mbYes)
        return false;
    IniFile ini = settings::openQelberec();
    // A read-only settings file does not keep the program from ending.
    (void)settings::writeInfoPrint(ini, shellSettings().infoPrint);
    m_clock.stop();
    m_updaterTimer.stop();
    m_start.waitForLibraryWorker();
    m_warmUp.finish();
    qellib().release();
    m_start.language().release();
    return true;
}

// ---------------------------------------------------------------- links and updater

void Thauptformular::runUpdater(const QString& parameters) {
    const QString program = ResolveFileSetting(shellSettings().updateFile, m_folder);
    (void)RunAndWait(program, parameters); // the updater's result is not used
}

void Thauptformular::showInformationWindow() {
    if (!m_splash) // built when first asked for; it lives for the whole run
        m_splash = new TSplashForm(this);
    runModal(*m_splash);
    ensureActivation(200);
}
