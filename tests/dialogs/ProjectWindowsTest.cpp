// SPDX-License-Identifier: MIT
// The project data, letterhead and logo windows with their settings file: remembered values,
// field limits, key filters, the letterhead switch and a read-only settings file; the frame
// every auxiliary window shares.
#include "dialogs/Accessories.hpp"
#include "dialogs/IntegrierLogo.hpp"
#include "dialogs/Reibwert.hpp"
#include "dialogs/briefkopf.hpp"
#include "dialogs/geschw.hpp"
#include "dialogs/kraft.hpp"
#include "dialogs/projektdaten.hpp"
#include "shell/Links.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProgramFolder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Every target passed to recordOpen, in call order; cleared before each window in the frame test.
QStringList g_opened; // addresses opened through the desktop

// Installed as the URL opener by setUrlOpener: records the target and returns true, so nothing is
// actually opened.
bool recordOpen(const QString& target) {
    g_opened << target;
    return true;
}

} // namespace

// Drives the project data, letterhead and logo windows against QELBEREC.INI in a temporary program
// folder, with messages answered OK and recorded.
class ProjectWindowsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_messages;

    // The settings file the windows read and write, found in the program folder that initTestCase
    // points at the temporary directory.
    QString iniPath() const { return m_dir.filePath(QStringLiteral("QELBEREC.INI")); }
    // A new IniFile on each call, used to check what the windows wrote.
    IniFile ini() const { return IniFile(iniPath()); }
    // Finds a line edit by object name; callers use the pointer unchecked, so a wrong name crashes
    // the test instead of failing it.
    static QLineEdit* edit(QWidget& w, const char* name) {
        return w.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Read-only keeps just the read bits for owner and user; switching back grants read and write
    // to both.
    void makeReadOnly(bool on) {
        QFile::setPermissions(iniPath(), on ? QFile::ReadOwner | QFile::ReadUser
                                            : QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadUser | QFile::WriteUser);
    }

private slots:
    void initTestCase() {
        setProgramFolderOverride(m_dir.path());
        // Answers each message with OK and records its text, so no dialog blocks the test.
        setMessageResponder([this](const QString& text, MsgKind, MsgButtons) {
            m_messages << text;
            return mbOK;
        });
    }
    void cleanupTestCase() {
        setProgramFolderOverride(QString());
        setMessageResponder(nullptr);
    }
    // Before each test the settings file is written anew: [Projektdaten] with Holen=yes and a
    // remembered name, place, first project line and first note, [Briefkopf] with Holen=no and a
    // firm name.
    void init() {
        m_messages.clear();
        QFile::remove(iniPath());
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Projektdaten]\nHolen=yes\nName=Remembered GmbH\nOrt=Bremen\nProjekt1=Line A\n"
                "Hinweis1=Note A\n\n[Briefkopf]\nHolen=no\nName=Own Firm\n");
        f.close();
        // firstActivationPending gives one assignable flag shared by all project data windows;
        // resetting it and the letterhead choice makes each test start like a fresh program run.
        Tprojektform::firstActivationPending() = true;
        shellSettings().individualLetterhead = false;
    }

    void projectDataFirstActivationLoadsRememberedValues() {
        Tprojektform w;
        ProjectData p;
        p.Firma1 = QStringLiteral("Current AG");
        w.setProjectData(p);
        w.show();
        // On the first activation the remembered values from the file replace the company set
        // through setProjectData.
        QCOMPARE(edit(w, "pde1")->text(), QStringLiteral("Remembered GmbH"));
        QCOMPARE(edit(w, "pde7")->text(), QStringLiteral("Bremen"));
        QCOMPARE(w.projectData().projectLines[0], QStringLiteral("Line A"));
        // Only the first activation of a program run.
        Tprojektform again;
        again.setProjectData(p);
        again.show();
        // The first window's activation used up the flag, so the second window keeps the company
        // it was given.
        QCOMPARE(edit(again, "pde1")->text(), QStringLiteral("Current AG"));
    }

    void loadedProjectKeepsItsValues() {
        Tprojektform::firstActivationPending() = false; // a project file was loaded
        Tprojektform w;
        ProjectData p;
        p.Firma1 = QStringLiteral("Project AG");
        w.setProjectData(p);
        w.show();
        // With the flag cleared beforehand, nothing from the file overrides the project's own
        // company.
        QCOMPARE(edit(w, "pde1")->text(), QStringLiteral("Project AG"));
    }

    void fieldLimits() {
        Tprojektform w;
        // Maximum lengths of the fields, each found by object name.
        QCOMPARE(edit(w, "pde1")->maxLength(), 40);
        QCOMPARE(edit(w, "pde6")->maxLength(), 12);
        QCOMPARE(edit(w, "pde8")->maxLength(), 80);
        auto* notes = w.findChild<QPlainTextEdit*>(QStringLiteral("pdm2"));
        QStringList twelve;
        for (int i = 1; i <= 12; ++i)
            twelve << QStringLiteral("n%1").arg(i);
        // Twelve lines are set; the notes field keeps no more than ten.
        notes->setPlainText(twelve.join(u'\n'));
        QCOMPARE(notes->blockCount(), 10);
        Tbriefkopfform b;
        QCOMPARE(edit(b, "bke1")->maxLength(), 30);
        QCOMPARE(edit(b, "bke4")->maxLength(), 10);
        QCOMPARE(edit(b, "edEmail")->maxLength(), 20);
        QCOMPARE(edit(b, "edRandOben")->maxLength(), 4);
        TfrmIntegrierLogo l;
        QCOMPARE(edit(l, "edDatei")->maxLength(), 120);
        QCOMPARE(edit(l, "edBreite")->maxLength(), 5);
    }

    void rememberingTenNoteLinesStoresSix() {
        Tprojektform::firstActivationPending() = false;
        Tprojektform w;
        ProjectData p;
        p.Firma1 = QStringLiteral("Neu AG");
        // Ten note lines are given, yet only Hinweis1 to Hinweis6 reach the file and Hinweis7
        // stays absent.
        for (int i = 0; i < 10; ++i)
            p.noteLines[static_cast<size_t>(i)] = QStringLiteral("note %1").arg(i + 1);
        w.setProjectData(p);
        // rememberValues writes [Projektdaten], accepts the window and reports exactly one saved
        // message.
        w.rememberValues();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const IniFile f = ini();
        QCOMPARE(f.readString(QStringLiteral("Projektdaten"), QStringLiteral("Name")), QStringLiteral("Neu AG"));
        QCOMPARE(f.readString(QStringLiteral("Projektdaten"), QStringLiteral("Hinweis6")), QStringLiteral("note 6"));
        QVERIFY(!f.valueExists(QStringLiteral("Projektdaten"), QStringLiteral("Hinweis7")));
        QCOMPARE(m_messages, QStringList{TranslateKey(u"c_Abgespeichert")});
    }

    void readOnlySettingsFileIsReportedAndValuesTakenOver() {
        Tprojektform::firstActivationPending() = false;
        // Takes write permission off the settings file; it is given back below before any check,
        // so a failing check does not leave later tests a read-only file.
        makeReadOnly(true);
        // With rights that ignore file permissions, a folder nobody can write stands in.
        const bool permissionsHold = !QFileInfo(iniPath()).isWritable();
        if (!permissionsHold)
            setProgramFolderOverride(QStringLiteral("/proc"));
        Tprojektform w;
        ProjectData p;
        p.Firma1 = QStringLiteral("Neu AG");
        w.setProjectData(p);
        w.rememberValues();
        Tbriefkopfform b;
        // Each of the three windows saves once, and each save must report the write-protected
        // target.
        b.save();
        TfrmIntegrierLogo l;
        edit(l, "edDatei")->setText(QStringLiteral("logo.png"));
        l.takeOver();
        makeReadOnly(false);
        setProgramFolderOverride(m_dir.path());
        // Three messages, one per window, each containing the text of
        // ZielVerzeichnisSchreibgeschuetzt.
        QCOMPARE(m_messages.size(), 3);
        for (const QString& m : m_messages)
            QVERIFY(m.contains(TranslateKey(u"ZielVerzeichnisSchreibgeschuetzt")));
        // The window still takes its values over; the file keeps what it held.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The project data window still holds the new company while the file keeps the value
        // written by init.
        QCOMPARE(w.projectData().Firma1, QStringLiteral("Neu AG"));
        QCOMPARE(ini().readString(QStringLiteral("Projektdaten"), QStringLiteral("Name")),
                 QStringLiteral("Remembered GmbH"));
    }

    void letterheadSaveKeepsTheStandardLetterhead() {
        Tbriefkopfform b;
        // The firm name comes from [Briefkopf] in the file.
        QCOMPARE(edit(b, "bke1")->text(), QStringLiteral("Own Firm"));
        // The window's own defaults of the positions.
        QCOMPARE(edit(b, "edRandOben")->text(), QStringLiteral("86"));
        QCOMPARE(edit(b, "edRandLinksT")->text(), QStringLiteral("323"));
        // With Holen=no in the file and individualLetterhead false, the standard letterhead is the
        // checked choice.
        QVERIFY(b.findChild<QAction*>(QStringLiteral("miStandardBriefkopf"))->isChecked());
        edit(b, "bke3")->setText(QStringLiteral("Ring 1"));
        edit(b, "edRandOben")->setText(QStringLiteral("90"));
        // save writes bke3 as Strasse and edRandOben as RandObenA; Holen stays no because the
        // follow-up question was answered OK, not Yes.
        b.save();
        const IniFile f = ini();
        QCOMPARE(f.readString(QStringLiteral("Briefkopf"), QStringLiteral("Strasse")), QStringLiteral("Ring 1"));
        QCOMPARE(f.readString(QStringLiteral("Briefkopf"), QStringLiteral("RandObenA")), QStringLiteral("90"));
        QCOMPARE(f.readString(QStringLiteral("Briefkopf"), QStringLiteral("Holen")), QStringLiteral("no"));
        QVERIFY(!shellSettings().individualLetterhead);
        // Saved, and asked whether the prints use it from now on (not answered with Yes here).
        QCOMPARE(m_messages, (QStringList{TranslateKey(u"BriefkopfGespeichert"),
                                          TranslateKey(u"c_BriefkopfJetztVerwenden")}));
    }

    void letterheadSavedAndUsedFromNowOn() {
        // Answers Yes to confirmations only, so the question after saving is accepted; the plain
        // OK responder is put back before the checks.
        setMessageResponder([this](const QString& text, MsgKind kind, MsgButtons) {
            m_messages << text;
            return kind == MsgKind::Confirmation ? mbYes : mbOK;
        });
        Tbriefkopfform b;
        edit(b, "bke5")->setText(QStringLiteral("Großstadt"));
        b.save();
        setMessageResponder([this](const QString& text, MsgKind, MsgButtons) {
            m_messages << text;
            return mbOK;
        });
        // Accepting switches to the individual letterhead: the shared flag is set, Holen=yes is
        // written along with the new place, and a message saying so comes last.
        QVERIFY(shellSettings().individualLetterhead);
        QCOMPARE(ini().readString(QStringLiteral("Briefkopf"), QStringLiteral("Holen")), QStringLiteral("yes"));
        QCOMPARE(ini().readString(QStringLiteral("Briefkopf"), QStringLiteral("Ort")), QStringLiteral("Großstadt"));
        QCOMPARE(m_messages.back(), TranslateKey(u"IndividualBriefkopfwirdverwendet"));
    }

    void letterheadFieldsShowTheirWholeText() {
        Tbriefkopfform b;
        b.show();
        // Waits until the window is shown so the widths come from the finished layout.
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        for (const char* name : {"bke1", "bke3", "bke4", "bke5", "edEmail", "edInternet"}) {
            QLineEdit* e = edit(b, name);
            // Twenty characters of the field's font fit without scrolling.
            const QString text = QStringLiteral("Großstadt Weißenfels").left(e->maxLength());
            // The twenty-character sample is cut to the field's limit, so bke4 with 10 is measured
            // with "Großstadt " and edEmail with 20 with the whole text; the field must be wider
            // than that text by more than 8 pixels.
            QVERIFY2(e->width() > e->fontMetrics().horizontalAdvance(text) + 8, name);
        }
    }

    void letterheadSwitch() {
        Tbriefkopfform b;
        // useIndividual and useStandard each set the shared flag, write Holen, check the matching
        // menu entry and show one message.
        b.useIndividual();
        QVERIFY(shellSettings().individualLetterhead);
        QCOMPARE(ini().readString(QStringLiteral("Briefkopf"), QStringLiteral("Holen")), QStringLiteral("yes"));
        QVERIFY(b.findChild<QAction*>(QStringLiteral("miIndividualBriefkopf"))->isChecked());
        b.useStandard();
        QVERIFY(!shellSettings().individualLetterhead);
        QCOMPARE(ini().readString(QStringLiteral("Briefkopf"), QStringLiteral("Holen")), QStringLiteral("no"));
        QCOMPARE(m_messages, (QStringList{TranslateKey(u"IndividualBriefkopfwirdverwendet"),
                                          TranslateKey(u"Standardbriefkopfwirdverwendet")}));
    }

    void positionFieldsTakeDigitsOnly() {
        Tbriefkopfform b;
        b.show();
        QLineEdit* e = edit(b, "edRandLinks");
        e->clear();
        // The letter in "1a2" is dropped by the filter, leaving "12".
        QTest::keyClicks(e, QStringLiteral("1a2"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(e->text(), QStringLiteral("12"));
        QVERIFY(b.isVisible()); // Enter was dropped, not taken as the default button
        // Editing keys still pass the filter.
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QStringLiteral("1"));
    }

    // Every auxiliary window wears the same frame: the menu "Info" last with "Info über", the
    // maker's logo link at the right of the menu bar and the status bar with time and date.
    void everyAuxiliaryWindowHasTheCommonFrame() {
        // The current translations are saved and three keys given fixed texts so the menu, entry
        // and tooltip can be compared; the table is put back at the end.
        const TranslationTable saved = currentTranslations();
        currentTranslations().assign(
            {QStringLiteral("c_Info"), QStringLiteral("c_InfoUeber"), QStringLiteral("h_VerbindungWebPage")},
            {QStringLiteral("Info"), QStringLiteral("Info über"), QStringLiteral("Zur Webseite")});
        // Link clicks go to recordOpen instead of the desktop.
        setUrlOpener(&recordOpen);
        const CalculatorContext context{QStringLiteral("2"), 1, 0, QStringLiteral("m/s")};
        // Each entry pairs a name for failure messages with a factory; the unique_ptr deletes each
        // window before the next one is made.
        const std::vector<std::pair<const char*, std::function<QDialog*()>>> windows = {
            {"project data", [] { return new Tprojektform; }},
            {"letterhead", [] { return new Tbriefkopfform; }},
            {"logo", [] { return new TfrmIntegrierLogo; }},
            {"drive force", [&] { return new Tkraftform(context); }},
            {"speed", [&] { return new Tgeschwform(context); }},
            {"friction", [] { return new TfrmReibwert; }},
            {"accessories", [] { return new TfrmAccessories; }},
        };
        for (const auto& [name, make] : windows) {
            g_opened.clear();
            std::unique_ptr<QDialog> w(make());
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            // Info is the last menu, "Info über" its entry.
            const QList<QAction*> menus = w->findChild<QMenuBar*>()->actions();
            QVERIFY2(menus.size() >= 2, name);
            QCOMPARE(menus.back()->text(), QStringLiteral("Info"));
            QMenu* info = menus.back()->menu();
            QVERIFY2(info && info->actions().size() == 1, name);
            QCOMPARE(info->actions().front()->objectName(), QStringLiteral("miInfoUeber"));
            QCOMPARE(info->actions().front()->text(), QStringLiteral("Info über"));
            // It shows the information window modally.
            QString shown;
            // Queued before trigger: if the entry opens a modal window, this runs inside its event
            // loop, notes the window's class and closes it so trigger returns; without a modal
            // window shown stays empty and the comparison fails.
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    shown = QString::fromLatin1(modal->metaObject()->className());
                    modal->close();
                }
            });
            info->actions().front()->trigger();
            QCOMPARE(shown, QStringLiteral("TSplashForm"));
            // The logo opens the maker's web site.
            auto* logo = w->findChild<QLabel*>(QStringLiteral("Imagelogo"));
            QVERIFY2(logo && logo->isVisible(), name);
            QCOMPARE(logo->toolTip(), QStringLiteral("Zur Webseite"));
            QTest::mouseClick(logo, Qt::LeftButton);
            // Exactly one address, the maker's web site, per click on the logo.
            QCOMPARE(g_opened, QStringList{kMakerWebSite});
            // The status bar: time and date.
            auto* bar = w->findChild<QStatusBar*>(QStringLiteral("StatusBar"));
            QVERIFY2(bar && bar->isVisible(), name);
            const QString time = bar->findChild<QLabel*>(QStringLiteral("sbPanel1"))->text();
            // The first panel holds the time as hh:mm, within two minutes of now; the second the
            // date in the locale's short format.
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(time).hasMatch(),
                     qPrintable(time));
            QVERIFY(qAbs(QTime::fromString(time, QStringLiteral("hh:mm")).secsTo(QTime::currentTime())) < 120);
            QCOMPARE(bar->findChild<QLabel*>(QStringLiteral("sbPanel2"))->text(),
                     QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        }
        setUrlOpener(nullptr);
        currentTranslations() = saved;
    }

    // Take-over is disabled until a field changes; afterwards the file name, backslash included,
    // and the width are stored as typed and a saved message follows.
    void logoTakesOverOnlyAfterAChange() {
        TfrmIntegrierLogo l;
        QVERIFY(!l.takeOverEnabled());
        edit(l, "edDatei")->setText(QStringLiteral(".\\firma.png"));
        edit(l, "edBreite")->setText(QStringLiteral("120"));
        QVERIFY(l.takeOverEnabled());
        l.takeOver();
        const settings::LetterheadPicture p = settings::readLetterheadPicture(ini());
        QCOMPARE(p.file, QStringLiteral(".\\firma.png"));
        QCOMPARE(p.width, QStringLiteral("120"));
        QCOMPARE(m_messages.back(), TranslateKey(u"BriefkopfBildGespeichert"));
    }
};

QTEST_MAIN(ProjectWindowsTest)
#include "ProjectWindowsTest.moc"
