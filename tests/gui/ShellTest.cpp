// SPDX-License-Identifier: MIT
// The main window: start-up and shutdown, library binding, languages, the case catalogue and
// the access gate.
#include "WidgetWatch.hpp"
#include "ProgramFolderFixture.hpp"

#include "access/Password.hpp"
#include "core/PasswordDigest.hpp"
#include "calcwindow/berechnungform.hpp"
#include "dialogs/Accessories.hpp"
#include "calcwindow/HeadlessPrint.hpp"
#include "shell/GroupPictures.hpp"
#include "shell/ProgramStart.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProductInfoLists.hpp"
#include "core/RunAndWait.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "shell/Splash.hpp"
#include "core/StartupProblems.hpp"
#include "core/Translations.hpp"
#include "core/WarmUp.hpp"
#include "shell/hpform.hpp"
#include "shell/sprachen.hpp"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// One message the program tried to show, as the responder installed by answerMessages records it:
// its text, its kind and the buttons offered. Tests check these instead of a dialog appearing.
struct Message {
    QString text;
    MsgKind kind;
    MsgButtons buttons;
};

using qeltest::WidgetWatch;

} // namespace

// Calls `seen` for every paint event of the watched window.
class PaintWatch : public QObject {
public:
    // The watch filters the window's events until it is destroyed, because Qt drops the event
    // filters of a deleted object. In the tests it is declared after the window, so it goes first.
    PaintWatch(QWidget* w, std::function<void()> seen) : m_seen(std::move(seen)) {
        w->installEventFilter(this);
    }
    // Always returns false, so each paint event still reaches the window; the watch only observes.
    // The check on m_seen lets an empty function be passed without a crash.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && m_seen)
            m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

class ShellTest : public QObject {
    Q_OBJECT

private:
    // Every message shown since the last init, in the order they arrived.
    QList<Message> m_messages;
    // The button returned for every message. The responder reads it through `this` each time it is
    // called, so a later answerMessages call changes the answer at once.
    MsgButton m_answer = mbOK;

    // Replaces the program-wide message responder with one that records the message and answers
    // m_answer. The lambda captures `this`, which is why cleanup clears the responder again.
    void answerMessages(MsgButton answer) {
        m_answer = answer;
        setMessageResponder([this](const QString& t, MsgKind k, MsgButtons b) {
            m_messages << Message{t, k, b};
            return m_answer;
        });
    }

    // A missing action gives a placeholder string instead of a null dereference, so QCOMPARE fails
    // with a readable difference.
    static QString caseMenuText(Thauptformular& w, const char* name) {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(name));
        return a ? a->text() : QStringLiteral("<no action>");
    }

private slots:
    // Each test starts with no recorded messages and answers OK. The translation table starts
    // empty, so texts come only from the country applied in that test. Every modal dialog is
    // rejected at once, so no exec blocks the run.
    void init() {
        m_messages.clear();
        answerMessages(mbOK);
        currentTranslations().clear();
        Thauptformular::setModalRunner([](QDialog&) { return int(QDialog::Rejected); });
    }
    // Empties both hooks, so no lambda that captures this object or a finished test's locals stays
    // installed for the next test.
    void cleanup() {
        setMessageResponder({});
        Thauptformular::setModalRunner({});
    }

    // An empty fake program folder: no Settings.ini and no QELBEREC.INI.
    void startupWithoutSettingsFilesUsesTheDefaults() {
        FakeProgramFolder folder;
        Thauptformular w;
        QVERIFY(!w.terminationRequested());
        QVERIFY(m_messages.isEmpty());
        // A reference into the shared settings, so later reads see what FormActivate changes.
        const ShellSettings& s = shellSettings();
        QCOMPARE(s.CountryCode, QStringLiteral("UK"));
        QCOMPARE(s.currency, QStringLiteral("EUR"));
        QCOMPARE(s.PictureFolder, folder.path(QStringLiteral("pictures")) + u'/');
        QVERIFY(s.ownTypesShown);
        QVERIFY(s.individualLetterhead);
        // The update commands stay hidden because the program folder has no updateProg.ini marker;
        // see updaterCommandsNeedTheMarkerFile.
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("miUpdatesCheckNow"))->isVisible());
        QVERIFY(!w.findChild<QAction*>(QStringLiteral("miUpdatesOptions"))->isVisible());
        // The product texts were fetched once at start-up.
        QCOMPARE(productInfoLists()[ProductInfoLists::lbProductsArtikel],
                 QStringList({QStringLiteral("ZVZ 25-10"), QStringLiteral("ZWF 40-50")}));

        w.FormActivate();
        QCOMPARE(w.countries().codes, QStringList({QStringLiteral("Germany"), QStringLiteral("UK")}));
        QCOMPARE(shellSettings().CountryIndex, 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Shock Absorber Calculation Program "));
        QCOMPARE(w.captionText(QStringLiteral("ch1")), QStringLiteral("Mass without drive force"));
        QCOMPARE(caseMenuText(w, "miFall1"), QStringLiteral("1        :  Mass without drive force"));
        QCOMPARE(w.currentGroup(), CaseGroup::Horizontal);
        // Applying the country saved it; nothing else was written.
        QCOMPARE(folder.read(QStringLiteral("Settings.ini")), QByteArray("[Settings]\nLanguage=UK\n"));
        // Only Settings.ini is written at activation; QELBEREC.INI is never created by a start
        // with defaults.
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("QELBEREC.INI"))));
        // No catalogue folder exists: the last fallback is taken.
        QCOMPARE(shellSettings().CatalogFolder, folder.path(QStringLiteral("catalogGermany/")));
    }

    // A FIFO as Settings.ini blocks any reader that opens it, and /dev/zero as QELBEREC.INI never
    // ends. The start must reject both without reading them.
    void unreadableSettingsFilesAreNamedAndTheProgramStartsWithDefaults() {
        FakeProgramFolder folder;
        const QString fifo = folder.path(QStringLiteral("Settings.ini"));
        // mkfifo returns 0 on success; the FIFO has no writer, so it must be recognised as not a
        // regular file, not opened.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString qelberec = folder.path(QStringLiteral("QELBEREC.INI"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), qelberec));
        Thauptformular w;
        QVERIFY(!w.terminationRequested());
        // Exactly one warning comes, and it names the FIFO's path and why it was refused.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].text.contains(fifo));
        QVERIFY(m_messages[0].text.contains(QStringLiteral("not a regular file")));
        QCOMPARE(m_messages[0].kind, MsgKind::Warning);
        w.FormActivate();
        QCOMPARE(shellSettings().CountryCode, QStringLiteral("UK"));
        QCOMPARE(w.captionText(QStringLiteral("ch1")), QStringLiteral("Mass without drive force"));
        // Neither file was replaced by the country written at activation.
        QVERIFY(!QFileInfo(fifo).isFile());
        // The symlink still exists, so writing the settings did not replace it with a regular
        // file.
        QVERIFY(QFileInfo(qelberec).isSymLink());
    }

    // The watch below records only the first paint, and that runs on the GUI thread before any
    // worker is started.
    void theWindowIsDrawnCompleteBeforeTheCalculationLibraryIsBound() {
        // No window needs the calculation library before a case is picked: it is bound (and
        // its catalogue checked) on a worker after the first drawing, the warm-up after that.
        FakeProgramFolder folder;
        Thauptformular w;
        // Constructing the window does not bind the calculation library.
        QVERIFY(!qellib().isBound());
        QStringList events;
        PaintWatch watch(&w, [&] {
            if (events.isEmpty()) // read before any worker runs
                events << QStringLiteral("paint, %1, caption \"%2\"")
                              .arg(qellib().isBound() ? QStringLiteral("bound")
                                                      : QStringLiteral("not bound"),
                                   w.captionText(QStringLiteral("ch1")));
        });
        w.show();
        // QTRY_VERIFY processes events and polls until the condition holds, failing after its
        // default timeout.
        QTRY_VERIFY(w.backgroundWorkStarted());
        events << (qellib().isBound() ? QStringLiteral("bound") : QStringLiteral("not bound"));
        // The first paint already showed the translated caption while the library was unbound;
        // binding came only after it.
        QCOMPARE(events, QStringList({QStringLiteral("paint, not bound, caption \"Mass without drive force\""),
                                      QStringLiteral("bound")}));
        // A case picked at once waits for the binding rather than calculating without it.
        QVERIFY(w.ensureCalculationLibrary());
    }

    // Only show() is called, no explicit FormActivate: the window must start its own activation
    // from being shown.
    void shownWindowRunsItsActivationEvenWithoutAWindowManager() {
        FakeProgramFolder folder;
        Thauptformular w;
        QVERIFY(!w.backgroundWorkStarted());
        w.show();
        QTRY_COMPARE(w.captionText(QStringLiteral("ch1")), QStringLiteral("Mass without drive force"));
        QTRY_VERIFY(QFile::exists(folder.path(QStringLiteral("Settings.ini"))));
        // Once drawn, the window lets the product texts be read and warms the catalogue: the
        // tables and calculations on a worker, then the calculations once more on this thread,
        // the one that calculates.
        QTRY_VERIFY(w.backgroundWorkStarted());
        // With RTLD_NOLOAD, dlopen returns a handle only if the library is already loaded, so a
        // non-null handle proves the window loaded this very file. dlclose then drops just the
        // reference this call added.
        void* library = ::dlopen(QFile::encodeName(folder.path(QStringLiteral("libQellib.so"))),
                                 RTLD_LAZY | RTLD_NOLOAD);
        QVERIFY(library);
        const auto calls =
            reinterpret_cast<int32_t (*)(int32_t)>(::dlsym(library, "QelfakeWarmUpCalls"));
        ::dlclose(library);
        QVERIFY(calls);
        // The pass selected by 1 runs last, so the test waits for it; by then the pass selected by
        // 0 must have run exactly once.
        QTRY_COMPARE(calls(1), 1);
        QCOMPARE(calls(0), 1);
    }

    // Here the library is bound directly, without showing the window, so no warm-up from the
    // window itself runs.
    void aWarmUpLetGoOfBeforeUnloadingRunsNoLaterPass() {
        // The window unloads the library at closing; a calling-thread pass still queued from
        // the worker must not call into it then.
        FakeProgramFolder folder;
        Thauptformular w;
        QVERIFY(w.ensureCalculationLibrary()); // binds the fake library
        const QString library = folder.path(QStringLiteral("libQellib.so"));
        void* handle = ::dlopen(QFile::encodeName(library), RTLD_LAZY | RTLD_NOLOAD);
        QVERIFY(handle);
        const auto calls =
            reinterpret_cast<int32_t (*)(int32_t)>(::dlsym(handle, "QelfakeWarmUpCalls"));
        ::dlclose(handle);
        QVERIFY(calls);
        // The count before this warm-up, so the test can tell whether any further pass ran.
        const int32_t onMainThread = calls(1);
        CatalogueWarmUp warmUp;
        // A warm-up of its own, started like the window's, with a currency and a false flag.
        warmUp.start(library, QStringLiteral("EUR"), false);
        QVERIFY(warmUp.started());
        warmUp.finish();
        // After finish, a calling-thread pass must do nothing, so the counter stays where it was
        // before start.
        warmUp.warmCallingThread();
        QCOMPARE(calls(1), onMainThread);
    }

    // Neither library is present. The calculation library is checked first and the start ends
    // there, so only one message comes and the language library is never named.
    void missingCalculationLibraryEndsTheStartBeforeTheLanguageLibrary() {
        FakeProgramFolder folder(false, false);
        Thauptformular w;
        QVERIFY(w.terminationRequested());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].text.startsWith(
            QStringLiteral("./libQellib.so cannot be found/loaded. Application will terminate!")));
        QCOMPARE(m_messages[0].kind, MsgKind::Warning);
        QCOMPARE(m_messages[0].buttons, MsgButtons(mbOK));
        QVERIFY(!qellib().isBound());
        w.FormActivate(); // a terminating window does nothing more
        QCOMPARE(m_messages.size(), 1);
        // The terminated start wrote no settings, since activation did nothing.
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("Settings.ini"))));
    }

    // The calculation library is present but the language library is not. The start still ends,
    // and the calculation library is left unbound.
    void missingLanguageLibraryIsNamed() {
        FakeProgramFolder folder(true, false);
        Thauptformular w;
        QVERIFY(w.terminationRequested());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].text.startsWith(
            QStringLiteral("./libQellang.so cannot be found/loaded. Application will terminate!")));
        QVERIFY(!qellib().isBound());
    }

    void truncatedLanguageLibraryIsNamedWithoutBeingLoaded() {
        // The language worker starts before the library is bound and loads the file itself:
        // it applies the binding's checks, so a truncated library (which would crash inside
        // the dynamic loader) is only reported.
        FakeProgramFolder folder(true, false);
        QFile library(QDir(QStringLiteral(QEL_FAKE_LIB_DIR)).filePath(QStringLiteral("libQellang.so")));
        QVERIFY(library.open(QIODevice::ReadOnly));
        folder.write(QStringLiteral("libQellang.so"), library.read(3000));
        Thauptformular w;
        QVERIFY(w.terminationRequested());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].text.startsWith(
            QStringLiteral("./libQellang.so cannot be found/loaded. Application will terminate!")));
        // No product texts were read, because these come from the language library and it was
        // never loaded.
        QVERIFY(productInfoLists()[ProductInfoLists::lbProductsArtikel].isEmpty());
    }

    // Starts in UK, then switches to Germany through the menu's signal.
    void countrySwitchChangesCaptionsMenusAndTheSavedCountry() {
        FakeProgramFolder folder;
        folder.write(QStringLiteral("Settings.ini"), "[Settings]\nLanguage=UK\n");
        Thauptformular w;
        w.FormActivate();
        auto* menu = w.findChild<CountryMenu*>(QStringLiteral("CountryMenu"));
        QVERIFY(menu);
        // One entry per country the language library offers; the menu also gets a miCountry action
        // for each.
        QCOMPARE(menu->entryCount(), 2);
        QVERIFY(w.findChild<QAction*>(QStringLiteral("miCountry1")));
        QCOMPARE(menu->entry(0)->name(), QStringLiteral("Deutsch"));
        QVERIFY(menu->entry(1)->isCurrent());

        // Emitting the signal directly does what choosing the first entry in the menu does.
        emit menu->countryChosen(0);
        QCOMPARE(shellSettings().CountryCode, QStringLiteral("Germany"));
        QVERIFY(menu->entry(0)->isCurrent());
        QVERIFY(!menu->entry(1)->isCurrent());
        QCOMPARE(w.captionText(QStringLiteral("cs2")), QStringLiteral("Masse auf schiefer Ebene nach oben"));
        QCOMPARE(caseMenuText(w, "miFall6_1a"),
                 QStringLiteral("6.1 a  :  Masse auf schiefer Ebene nach oben"));
        QCOMPARE(caseMenuText(w, "miFall20"), QStringLiteral("20      :  Wagen gegen Wagen"));
        QCOMPARE(w.findChild<QMenu*>(QStringLiteral("mDatei"))->title(), QStringLiteral("Datei"));
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("tbHorizontal"))->toolTip(),
                 QStringLiteral("Horizontale Bewegung"));
        // The new country is saved at once, not only at closing.
        QCOMPARE(folder.read(QStringLiteral("Settings.ini")),
                 QByteArray("[Settings]\nLanguage=Germany\n"));
        QVERIFY(!w.findChild<QToolButton*>(QStringLiteral("btnFlag"))->icon().isNull());

        // The next pick carries the caption of the new language into the calculation window.
        QString caption;
        // The calculation window is not run; only the caption it was given is taken.
        Thauptformular::setModalRunner([&caption](QDialog& d) {
            caption = static_cast<Tberechform&>(d).CaseCaption();
            return int(QDialog::Rejected);
        });
        w.pickCase(QStringLiteral("20"));
        QCOMPARE(caption, QStringLiteral("Wagen gegen Wagen"));
        // The picked case is remembered in the shell settings.
        QCOMPARE(shellSettings().CaseId, QStringLiteral("20"));
    }

    // A saved country that the language library does not offer is replaced by UK, and UK is
    // written back to Settings.ini.
    void unknownSavedCountryFallsBackToUK() {
        FakeProgramFolder folder;
        folder.write(QStringLiteral("Settings.ini"), "[Settings]\nLanguage=Atlantis\n");
        Thauptformular w;
        w.FormActivate();
        QCOMPARE(shellSettings().CountryCode, QStringLiteral("UK"));
        QCOMPARE(folder.read(QStringLiteral("Settings.ini")), QByteArray("[Settings]\nLanguage=UK\n"));
    }

    // The catalogue folder is catalog<country> if it exists, else catalogUK. A Pfad entry in
    // QELBEREC.INI [Katalog] overrides both; its backslash path is taken relative to the program
    // folder, so ".\docs" gives "docs/".
    void catalogueFolderFollowsTheCountryThenUK() {
        FakeProgramFolder folder;
        QDir(folder.path()).mkdir(QStringLiteral("catalogUK"));
        folder.write(QStringLiteral("Settings.ini"), "[Settings]\nLanguage=Germany\n");
        Thauptformular w;
        w.FormActivate();
        QCOMPARE(shellSettings().CatalogFolder, folder.path(QStringLiteral("catalogUK/")));
        QDir(folder.path()).mkdir(QStringLiteral("catalogGermany"));
        // Reapplying index 0 (Germany) searches again, now finding the country's own folder.
        w.applyCountry(0);
        QCOMPARE(shellSettings().CatalogFolder, folder.path(QStringLiteral("catalogGermany/")));
        folder.write(QStringLiteral("QELBEREC.INI"), "[Katalog]\nPfad=.\\docs\n");
        w.applyCountry(0);
        QCOMPARE(shellSettings().CatalogFolder, folder.path(QStringLiteral("docs/")));
    }

    void problemsFoundByTheStartWorkersReachTheUserAsBefore() {
        // The start country's table is read on a worker while the window is built, the
        // catalogue checked on one once it is drawn (or when a case needs the library first).
        // Their failures (each library keeps its last failure per thread) are reported as a
        // start without workers reports them: the table at the first activation, the catalogue
        // when the library is bound.
        qputenv("QEL_FAKE_CATALOGUE_PROBLEM", "table Sortierung: no such table");
        qputenv("QEL_FAKE_BROKEN_TABLE", "UK");
        FakeProgramFolder folder;
        Thauptformular w;
        QVERIFY(!w.terminationRequested());
        QVERIFY(m_messages.isEmpty());
        w.FormActivate();
        (void)productInfoLists(); // the language worker is done
        // The broken table is cleared only after the language worker has read it, so the later
        // applyCountry reads a sound table.
        qunsetenv("QEL_FAKE_BROKEN_TABLE");
        // Binding here checks the catalogue and reports its problem, after the table problem
        // reported at activation.
        QVERIFY(w.ensureCalculationLibrary());
        qunsetenv("QEL_FAKE_CATALOGUE_PROBLEM");
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_messages[1].text,
                 catalogueProblemMessage(QStringLiteral("table Sortierung: no such table")));
        QCOMPARE(m_messages[0].text,
                 languageProblemMessage(QStringLiteral("UK"),
                                        QStringLiteral("table _UK: the password picture does not open it")));
        QCOMPARE(m_messages[0].kind, MsgKind::Warning);
        // The broken table leaves captions showing the missing-text marker.
        QCOMPARE(w.captionText(QStringLiteral("ch1")), kMissingText);
        // The table read at start is used once: applying the country again reads it afresh.
        w.applyCountry(1);
        QCOMPARE(w.captionText(QStringLiteral("ch1")), QStringLiteral("Mass without drive force"));
        QCOMPARE(m_messages.size(), 2);
    }

    // Each case runs the window's start and then a headless print start in the same folder, and
    // their messages, countries and texts must agree.
    void aPrintStartsAsTheWindowDoesWithoutBuildingAWidget() {
        // The start of a headless print says what the window's start says (in the order it
        // finds it: the catalogue with the binding, before the texts), takes the same country
        // and texts, builds no widget and writes no setting. (Binding the stand-in library on
        // this thread keeps it loaded for the rest of the run, as the test before does: both
        // come after the tests that count its warm-up calls.)
        struct Case {
            const char* name;
            bool qellib, qellang;
            QByteArray settings; // Settings.ini; empty: a FIFO, and QELBEREC.INI is /dev/zero
            const char* brokenTable;
            const char* catalogueProblem;
        };
        const QByteArray germany("[Settings]\nLanguage=Germany\n");
        // A case with an empty settings value sets up the FIFO and the /dev/zero link; all other
        // cases write their Settings.ini.
        const Case cases[] = {
            {"German", true, true, germany, nullptr, nullptr},
            {"no calculation library", false, true, germany, nullptr, nullptr},
            {"no language library", true, false, germany, nullptr, nullptr},
            {"broken table and catalogue", true, true, "[Settings]\nLanguage=UK\n", "UK",
             "table Sortierung: no such table"},
            {"unreadable settings", true, true, {}, nullptr, nullptr},
            {"country not offered", true, true, "[Settings]\nLanguage=Atlantis\n", nullptr, nullptr},
        };
        // Each case has its own fake folder, made with or without each library.
        for (const Case& c : cases) {
            FakeProgramFolder folder(c.qellib, c.qellang);
            const QString settingsFile = folder.path(QStringLiteral("Settings.ini"));
            if (c.settings.isEmpty()) {
                QCOMPARE(::mkfifo(QFile::encodeName(settingsFile).constData(), 0600), 0);
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"),
                                    folder.path(QStringLiteral("QELBEREC.INI"))));
            }
            if (c.brokenTable)
                qputenv("QEL_FAKE_BROKEN_TABLE", c.brokenTable);
            if (c.catalogueProblem)
                qputenv("QEL_FAKE_CATALOGUE_PROBLEM", c.catalogueProblem);
            // Resets the global state both starts share between the window run and the print run.
            // Settings.ini is written again because the window's activation saves its country into
            // it.
            const auto restart = [&] {
                m_messages.clear();
                currentTranslations().clear();
                shellSettings() = ShellSettings();
                if (!c.settings.isEmpty())
                    folder.write(QStringLiteral("Settings.ini"), c.settings);
            };

            restart();
            bool windowStarted = false;
            QString windowCountry, windowTitleText;
            {
                // The scope ends the window and the watch before the print start begins.
                WidgetWatch watch;
                Thauptformular w;
                // The window run must count widgets, so a count of zero in the print run really
                // means no widget was built.
                QVERIFY(watch.made() > 0); // the watch sees the window's widgets
                windowStarted = !w.terminationRequested();
                if (windowStarted) {
                    w.FormActivate();
                    (void)w.ensureCalculationLibrary();
                    windowCountry = shellSettings().CountryCode;
                    windowTitleText = TranslateKey(u"c_StossdaempferBerechnungsprogramm");
                }
            }
            QStringList windowSaid;
            for (const Message& m : std::as_const(m_messages))
                windowSaid << m.text;

            restart();
            {
                WidgetWatch watch;
                ProgramStart start(programFolder());
                // startForPrint must succeed exactly when the window's start did.
                QCOMPARE(startForPrint(start), windowStarted);
                QVERIFY2(watch.made() == 0, c.name);
                if (windowStarted) {
                    QVERIFY2(qellib().isBound(), c.name);
                    QCOMPARE(shellSettings().CountryCode, windowCountry);
                    QCOMPARE(TranslateKey(u"c_StossdaempferBerechnungsprogramm"), windowTitleText);
                }
            }
            QStringList printSaid;
            for (const Message& m : std::as_const(m_messages))
                printSaid << m.text;
            // When the catalogue and the table both fail, the print names the catalogue first. The
            // window names the table first, which is why both lists are sorted before they are
            // compared.
            if (c.catalogueProblem && printSaid.size() == 2)
                QVERIFY2(printSaid[0].contains(QString::fromLatin1(c.catalogueProblem)), c.name);
            printSaid.sort();
            windowSaid.sort();
            QCOMPARE(printSaid, windowSaid);
            // Messages come exactly when a library is missing, a table is broken or the settings
            // are unreadable. The German case and the country-not-offered case stay silent.
            QVERIFY2(!windowSaid.isEmpty() ==
                         (!c.qellib || !c.qellang || c.brokenTable || c.settings.isEmpty()),
                     c.name);
            // The print wrote no setting: the file is as the test wrote it.
            if (!c.settings.isEmpty())
                QCOMPARE(folder.read(QStringLiteral("Settings.ini")), c.settings);
            else
                QVERIFY(!QFileInfo(settingsFile).isFile());
            // Unset for every case, so the next case's libraries start without faults.
            qunsetenv("QEL_FAKE_BROKEN_TABLE");
            qunsetenv("QEL_FAKE_CATALOGUE_PROBLEM");
        }
    }

    // For every group and every case, the slot has its planned size and holds a picture scaled to
    // fit its room.
    void casePicturesAreMadeAtTheSizeTheirSlotsShow() {
        FakeProgramFolder folder;
        Thauptformular w;
        w.FormActivate(); // the shown group's pictures come from the start worker
        for (const GroupInfo& g : caseGroups()) {
            w.selectGroup(g.group);
            for (const CaseInfo& c : casesOfGroup(g.group)) {
                const auto* slot = w.findChild<CaseSlot*>(QStringLiteral("imgSlot") +
                                                          QString::number(c.slot));
                // caseSlotSize is the planned size, so a layout change that resizes a slot is
                // caught here.
                QCOMPARE(slot->size(), caseSlotSize(g.group, c.slot));
                const QSize room = pictureRoom(slot->size());
                const QSize picture = slot->picture().size();
                // Fits its room, touching it on one side; shown as it was made.
                QVERIFY2(picture.width() <= room.width() && picture.height() <= room.height() &&
                             (picture.width() == room.width() || picture.height() == room.height()),
                         qPrintable(c.id));
                // The slot shows the picture at the size it was made, without scaling it again.
                QCOMPARE(slot->pixmap().size(), picture);
            }
        }
        // Prepared pictures are handed over once, and only for the group and folder started.
        const QString pictures = folder.path(QStringLiteral("pictures/"));
        // Picture preparation outside the window: started for one group and one folder.
        GroupPictures prepared;
        prepared.start(CaseGroup::Vertikal, pictures);
        // Taking with another group, or another folder, yields nothing and does not use up the
        // prepared pictures, since the next take still succeeds.
        QVERIFY(!prepared.take(CaseGroup::Horizontal, pictures));
        QVERIFY(!prepared.take(CaseGroup::Vertikal, folder.path(QStringLiteral("other/"))));
        const auto images = prepared.take(CaseGroup::Vertikal, pictures);
        QVERIFY(images);
        QCOMPARE(images->size(), casesOfGroup(CaseGroup::Vertikal).size());
        // expandedTo gives back the room unchanged only if the first image is no larger than the
        // room in either direction.
        QCOMPARE(images->front().size().expandedTo(pictureRoom(caseSlotSize(CaseGroup::Vertikal, 1))),
                 pictureRoom(caseSlotSize(CaseGroup::Vertikal, 1)));
        // A second take gets nothing: the prepared pictures are handed over once.
        QVERIFY(!prepared.take(CaseGroup::Vertikal, pictures));
    }

    void pictureSlotsAreWhiteAndDarkenTheirFrameUnderTheMouse() {
        FakeProgramFolder folder;
        Thauptformular w;
        w.FormActivate();
        auto* slot = w.findChild<CaseSlot*>(QStringLiteral("imgSlot1"));
        // Grabs the slot. Pixel (0,0) lies on the frame, and (1, half height) lies in the white
        // field beside the narrower picture.
        const auto frameAndField = [slot] {
            const QImage shot = slot->grab().toImage();
            // The frame, and the field beside the (narrower) picture.
            return std::make_pair(shot.pixelColor(0, 0), shot.pixelColor(1, slot->height() / 2));
        };
        QCOMPARE(frameAndField(), std::make_pair(QColor(0xb8, 0xc4, 0xd0), QColor(Qt::white)));
        // Setting the attribute directly stands for the mouse resting on the slot, with no real
        // pointer moved.
        slot->setAttribute(Qt::WA_UnderMouse);
        QCOMPARE(frameAndField().first, QColor(0x19, 0x46, 0x7d));
        // The captions share that dark blue.
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("ch1"))->palette().color(QPalette::WindowText),
                 QColor(0x19, 0x46, 0x7d));
    }

    void barExtensionIconsAreReadWhenFirstDrawn() {
        // Menu and tool bars ask for their extension icons as they are made; the program's
        // style hands out icons that read the picture only when drawn or measured.
        FakeProgramFolder folder;
        Thauptformular w; // installs the program's style
        QStyle* style = QApplication::style();
        // The program's style is a proxy, so its base style gives the icons to compare against.
        auto* proxy = qobject_cast<QProxyStyle*>(style);
        QVERIFY(proxy);
        for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                 QStyle::SP_ToolBarVerticalExtensionButton}) {
            const QIcon icon = style->standardIcon(which);
            QVERIFY(!icon.isNull());
            // The extension icon must render like the base style's own icon at 16 pixels.
            const QImage expected = proxy->baseStyle()->standardIcon(which).pixmap(16).toImage();
            QVERIFY(!expected.isNull());
            QCOMPARE(icon.pixmap(16).toImage(), expected);
            // After detach the copy has its own icon data, and it must still read the picture on
            // demand.
            QIcon copy = icon;
            copy.detach(); // a copy reads its own
            QCOMPARE(copy.pixmap(16).toImage(), expected);
        }
        // Other icons come from the style as before.
        QVERIFY(!style->standardIcon(QStyle::SP_MessageBoxWarning).isNull());
    }

    // The information and accessories windows do not exist until first asked for.
    void informationAndAccessoriesWindowsAreBuiltOnFirstUseAndKept() {
        FakeProgramFolder folder;
        Thauptformular w;
        QVERIFY(w.findChildren<TSplashForm*>().isEmpty());
        QVERIFY(w.findChildren<TfrmAccessories*>().isEmpty());
        QList<QDialog*> shown;
        // The runner records each dialog shown instead of running it.
        Thauptformular::setModalRunner([&shown](QDialog& d) {
            shown << &d;
            return int(QDialog::Rejected);
        });
        auto* info = w.findChild<QAction*>(QStringLiteral("miInfoUeber"));
        info->trigger();
        // Triggering twice shows the same information window both times; no second one is built.
        info->trigger();
        QCOMPARE(w.findChildren<TSplashForm*>().size(), 1);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], shown[1]);
        // The accessories window asked for by a window inside the main window belongs to the
        // main window, so it outlives the calculation window that asked.
        auto* inner = new QDialog(&w);
        TfrmAccessories& accessories = TfrmAccessories::instance(inner);
        QCOMPARE(accessories.parentWidget(), &w);
        // Deleting the dialog that asked leaves the accessories window alive, and the main window
        // gets the same instance back.
        delete inner;
        QCOMPARE(&TfrmAccessories::instance(&w), &accessories);
    }

    // The folder has an empty pictures directory. Construction still succeeds; activation finds no
    // horizontal pictures and ends the program with one message that names the folder.
    void missingHorizontalPicturesEndTheProgram() {
        FakeProgramFolder folder(true, true, false);
        Thauptformular w;
        QVERIFY(!w.terminationRequested());
        w.FormActivate();
        QVERIFY(w.terminationRequested());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text,
                 QStringLiteral("\"%1/\": Pictures not found.\n\nPlease check the installation.")
                     .arg(folder.path(QStringLiteral("pictures"))));
    }

    // Checks the placement of slots and captions in each group, in window coordinates after the
    // layout has run.
    void groupsPlaceTheirSlotsAndLabels() {
        FakeProgramFolder folder;
        Thauptformular w;
        w.show();
        w.FormActivate();
        QApplication::processEvents();
        const auto slot = [&w](int n) {
            return w.findChild<CaseSlot*>(QStringLiteral("imgSlot") + QString::number(n));
        };
        // Geometry in window coordinates: slots and captions stand in cells of their own.
        const auto at = [&w](const QWidget* x) {
            return QRect(x->mapTo(&w, QPoint(0, 0)), x->size());
        };
        const auto label = [&w](const char* name) {
            return w.findChild<QLabel*>(QString::fromLatin1(name));
        };
        // A caption stands right above its picture.
        const auto captionAbove = [&](const char* name, int n) {
            const QRect caption = at(label(name));
            const QRect picture = at(slot(n));
            return caption.bottom() < picture.top() && picture.top() - caption.bottom() <= 4;
        };
        // Horizontal slots are landscape, 220x120; this group uses slots 1 to 4 and hides slot 5.
        QCOMPARE(slot(1)->size(), QSize(220, 120));
        QVERIFY(slot(4)->isVisible());
        QVERIFY(!slot(5)->isVisible());
        QLabel* ch1 = label("ch1");
        // A caption starts at its picture's left edge and ends at most 4 pixels above it.
        QCOMPARE(at(ch1).left(), at(slot(1)).left());
        QVERIFY(captionAbove("ch1", 1));
        QVERIFY(captionAbove("ch4", 4));
        // Slot 2 is centred: in a window 800 wide its left edge is (800 - 220) / 2 = 290.
        QCOMPARE(at(slot(2)).left(), (w.width() - 220) / 2);
        // QRect::right() is left + width - 1, so slot 3 ends 20 pixels inside the window's right
        // edge.
        QCOMPARE(at(slot(3)).right(), w.width() - 1 - 20);

        w.selectGroup(CaseGroup::Vertikal);
        QApplication::processEvents();
        // The vertical group uses portrait slots, 120x220.
        QCOMPARE(slot(1)->size(), QSize(120, 220));
        QCOMPARE(slot(2)->size(), QSize(120, 220));
        // bottom() + 1 is the first row below slot 2, so there is a gap of at least 40 pixels
        // before slot 4.
        QVERIFY(at(slot(4)).top() >= at(slot(2)).bottom() + 1 + 40);
        // Vertical captions start 50 pixels left of their picture.
        QCOMPARE(at(label("cv1")).left(), at(slot(1)).left() - 50);
        QVERIFY(captionAbove("cv1", 1));
        QVERIFY(captionAbove("cv4", 4));
        // Switching groups hides the previous group's captions.
        QVERIFY(!ch1->isVisible());

        w.selectGroup(CaseGroup::Rotation);
        QApplication::processEvents();
        QCOMPARE(slot(1)->size(), QSize(220, 120));
        // Rotation slot 6 is 125x220; it is centred under slot 2, and slot 5 sits under slot 3.
        QCOMPARE(slot(6)->size(), QSize(125, 220));
        QCOMPARE(at(slot(5)).left(), at(slot(3)).left());
        QVERIFY(at(slot(5)).top() > at(slot(3)).bottom());
        QCOMPARE(at(slot(6)).center().x(), at(slot(2)).center().x());
        QCOMPARE(at(label("cr2")).center().x(), at(slot(2)).center().x());
        QVERIFY(captionAbove("cr6", 6));

        w.selectGroup(CaseGroup::Krananwendungen);
        QApplication::processEvents();
        QCOMPARE(slot(1)->size(), QSize(220, 120));
        QCOMPARE(slot(2)->size(), QSize(220, 120));
        // Group switching never changes the window's fixed size.
        QCOMPARE(w.size(), QSize(Thauptformular::kWindowWidth, Thauptformular::kWindowHeight));
    }

    // A case menu action switches to the case's group and opens that case's calculation window.
    void caseMenuEntryOpensItsCaseInItsGroup() {
        FakeProgramFolder folder;
        Thauptformular w;
        w.FormActivate();
        QString caseId;
        QRect picture;
        Thauptformular::setModalRunner([&](QDialog& d) {
            auto& calc = static_cast<Tberechform&>(d);
            caseId = calc.caseId();
            // The calculation window's case picture gets the same size as the slot for that case.
            picture = calc.findChild<QLabel*>(QStringLiteral("fallimage"))->geometry();
            return int(QDialog::Rejected);
        });
        w.findChild<QAction*>(QStringLiteral("miFall6_2a"))->trigger();
        QCOMPARE(w.currentGroup(), CaseGroup::Rotation);
        QCOMPARE(caseId, QStringLiteral("6.2a"));
        QCOMPARE(picture.size(), QSize(125, 220));
        // The calculation window is freed after the modal runner returns.
        QVERIFY(!w.calculationWindow()); // freed when it closed
    }

    // A close answered No must leave the window, the binding and the settings file untouched; a
    // close answered Yes saves and unbinds.
    void closingAsksAndAnswerNoKeepsEverything() {
        FakeProgramFolder folder;
        folder.write(QStringLiteral("QELBEREC.INI"), "[Einstellungen]\nInfoDruck=0\n");
        Thauptformular w;
        w.show();
        // The library is bound only after the first drawing, so the test waits for it.
        QTRY_VERIFY(w.backgroundWorkStarted()); // bound once drawn
        answerMessages(mbNo);
        // close() returns false when the close is refused.
        QVERIFY(!w.close());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].kind, MsgKind::Confirmation);
        QCOMPARE(m_messages[0].buttons, MsgButtons(mbYes | mbNo));
        QVERIFY(w.isVisible());
        QVERIFY(qellib().isBound());
        QCOMPARE(folder.read(QStringLiteral("QELBEREC.INI")), QByteArray("[Einstellungen]\nInfoDruck=0\n"));

        answerMessages(mbYes);
        // A changed setting is saved only by the confirmed close, as InfoDruck=1.
        shellSettings().infoPrint = true;
        QVERIFY(w.close());
        // A confirmed close unbinds the calculation library.
        QVERIFY(!qellib().isBound());
        QCOMPARE(folder.read(QStringLiteral("QELBEREC.INI")), QByteArray("[Einstellungen]\nInfoDruck=1\n"));
    }

    // installation.ini with UserFolders=yes moves the settings into the user's XDG folders, which
    // the environment variables below point into a temporary directory.
    void installedProgramKeepsItsSettingsInTheUsersFolder() {
        FakeProgramFolder folder;
        folder.write(QStringLiteral("installation.ini"), "[Installation]\nUserFolders=yes\n");
        const QByteArray shipped = "[Einstellungen]\nInfoDruck=0\nWaehrung=CHF\n";
        folder.write(QStringLiteral("QELBEREC.INI"), shipped);
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        const QString config = home.filePath(QStringLiteral("config/qel"));
        QCOMPARE(settingsFolder(), config);
        QCOMPARE(writableDataFolder(), home.filePath(QStringLiteral("data/qel")));
        QString error;
        // Seeding copies the shipped settings into the user's folder, so the currency is read as
        // CHF from the copy.
        QVERIFY2(seedUserFolders(&error), qPrintable(error));
        {
            Thauptformular w;
            w.FormActivate();
            QCOMPARE(shellSettings().currency, QStringLiteral("CHF")); // read from the user's copy
            // Activation writes the country to Settings.ini in the user's folder, not in the
            // program folder.
            QVERIFY(QFileInfo::exists(config + QStringLiteral("/Settings.ini")));
            answerMessages(mbYes);
            shellSettings().infoPrint = true;
            QVERIFY(w.close());
        }
        QFile copy(config + QStringLiteral("/QELBEREC.INI"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll().contains("InfoDruck=1"));
        // The program folder stays as shipped.
        QCOMPARE(folder.read(QStringLiteral("QELBEREC.INI")), shipped);
        QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("Settings.ini"))));
        // Later tests must use the program folder again.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }

    // The update commands show only when updateProg.ini exists; the updateProg script alone is not
    // enough, and the marker may be empty.
    void updaterCommandsNeedTheMarkerFile() {
        FakeProgramFolder folder;
        folder.write(QStringLiteral("updateProg"), "#!/bin/sh\nexit 0\n");
        {
            // The scope destroys the first window before the second is built.
            Thauptformular w;
            QVERIFY(!w.findChild<QAction*>(QStringLiteral("miUpdatesCheckNow"))->isVisible());
        }
        folder.write(QStringLiteral("updateProg.ini"), "");
        Thauptformular w;
        QVERIFY(w.findChild<QAction*>(QStringLiteral("miUpdatesCheckNow"))->isVisible());
        QVERIFY(w.findChild<QAction*>(QStringLiteral("miUpdatesOptions"))->isVisible());
    }

    // The dialog compares a digest of what is typed with the given digest. The check is
    // case-sensitive, and an empty entry is rejected.
    void accessGateOpensOnlyForTheRightPassword() {
        const QString digest = QString::fromStdString(PasswordDigest(u"Geheim-42"));
        struct Case {
            const char* name;
            QString password;
            int expected;
        };
        const Case cases[] = {{"right", QStringLiteral("Geheim-42"), QDialog::Accepted},
                              {"wrong", QStringLiteral("geheim-42"), QDialog::Rejected},
                              {"empty", QString(), QDialog::Rejected}};
        for (const Case& c : cases) {
            TPasswordDlg dlg(digest, nullptr);
            // exec blocks, so the typing is queued to run once the dialog's event loop starts. The
            // timer is tied to dlg, so it is dropped if dlg is destroyed first.
            QTimer::singleShot(0, &dlg, [&dlg, &c] {
                QTest::keyClicks(dlg.findChild<QLineEdit*>(QStringLiteral("Password")), c.password);
                dlg.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            });
            // Accepted only for the right password.
            QCOMPARE(dlg.exec(), c.expected);
        }
        // Cancel closes with Cancel whatever was typed.
        TPasswordDlg dlg(digest, nullptr);
        QTimer::singleShot(0, &dlg, [&dlg] {
            QTest::keyClicks(dlg.findChild<QLineEdit*>(QStringLiteral("Password")),
                             QStringLiteral("Geheim-42"));
            dlg.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        // The entry field hides what is typed.
        QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("Password"))->echoMode(), QLineEdit::Password);
    }

    // A dialog made without a digest reads PasswortMD5 from the [Zugang] section of QELBEREC.INI.
    void accessGateReadsTheDigestFromTheSettingsFile() {
        FakeProgramFolder folder;
        folder.write(QStringLiteral("QELBEREC.INI"),
                     "[Zugang]\nPasswortMD5=" + QByteArray::fromStdString(PasswordDigest(u"abc")) + "\n");
        TPasswordDlg dlg;
        QTimer::singleShot(0, &dlg, [&dlg] {
            QTest::keyClicks(dlg.findChild<QLineEdit*>(QStringLiteral("Password")), QStringLiteral("abc"));
            dlg.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    }

    // The language editor is opened with the fake folder, which holds no editor library. The
    // password gate runs once, no message appears, and the country is applied again.
    void languageEditorWithoutItsLibraryReappliesTheCountry() {
        FakeProgramFolder folder;
        Thauptformular w;
        w.FormActivate();
        int gates = 0;
        // Accepts every dialog and counts only password gates.
        Thauptformular::setModalRunner([&gates](QDialog& d) {
            if (qobject_cast<TPasswordDlg*>(&d))
                ++gates;
            return int(QDialog::Accepted);
        });
        // Cleared first, so a translated text at the end proves the country was applied again.
        currentTranslations().clear();
        w.findChild<QAction*>(QStringLiteral("miSprachen"))->trigger();
        QCOMPARE(gates, 1);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(TranslateKey(u"c_Datei"), QStringLiteral("File")); // applied again
    }

    void messageDialogShowsGlyphButtonsWithTranslatedHints() {
        // An empty responder lets the real message dialog open.
        setMessageResponder({});
        MsgButton result = mbNone;
        // Runs inside the dialog's own event loop to inspect and click it.
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            auto* yes = box->findChild<QPushButton*>(QStringLiteral("btnYes"));
            auto* no = box->findChild<QPushButton*>(QStringLiteral("btnNo"));
            QVERIFY(yes && no);
            // Only the requested buttons exist: Yes and No, with no OK.
            QVERIFY(!box->findChild<QPushButton*>(QStringLiteral("btnOK")));
            // The buttons show a glyph and no text; the translated word is their tooltip.
            QVERIFY(yes->text().isEmpty());
            QVERIFY(!yes->icon().isNull());
            QCOMPARE(yes->toolTip(), QStringLiteral("Ja"));
            QCOMPARE(no->toolTip(), QStringLiteral("Nein"));
            yes->click();
        });
        result = ShowMessageDialog(QStringLiteral("Programm verlassen?"), MsgKind::Confirmation,
                                   mbYes | mbNo, QStringLiteral("OK"), QStringLiteral("Ja"),
                                   QStringLiteral("Nein"), QStringLiteral("Abbrechen"), 1);
        // Clicking Yes makes the dialog return mbYes.
        QCOMPARE(result, mbYes);
    }

    // The argument string is split by a shell-like parser, so the quoted command reaches sh as one
    // argument and its exit code 3 is returned with an empty status.
    void runAndWaitReportsExitCodeAndStartingError() {
        const RunResult ok = RunAndWait(QStringLiteral("/bin/sh"), QStringLiteral("-c \"exit 3\""));
        QCOMPARE(ok.exitCode, 3);
        QVERIFY(ok.status.isEmpty());
        // A program that cannot be started returns the status text "Starting Error".
        const RunResult missing = RunAndWait(QStringLiteral("/nonexistent/updateProg"), QString());
        QCOMPARE(missing.status, QStringLiteral("Starting Error"));
        // Events are processed while waiting.
        bool ticked = false;
        // The 10 ms timer can fire only if events are processed during the 0.3 s wait.
        QTimer::singleShot(10, [&ticked] { ticked = true; });
        RunAndWait(QStringLiteral("/bin/sh"), QStringLiteral("-c \"sleep 0.3\""));
        QVERIFY(ticked);
    }
};

// QTEST_MAIN builds the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
