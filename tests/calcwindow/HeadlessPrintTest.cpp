// SPDX-License-Identifier: MIT
// The headless print in this process, with the real libraries and tables: it builds no widget,
// prints in the language and date format of the saved country, and leaves the settings as they
// are.
#include "WidgetWatch.hpp"
#include "calcwindow/HeadlessPrint.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QApplication>
#include <QWidget>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A stored project with customer data: case 1, 100 kg at 1 m/s, 500 strokes per hour.
constexpr const char* kProject =
    "[Fall]\nBewegung=Horizontal\nMasse=ohne Antriebskraft\n[Eingabe]\nEinheitDaten=0\n"
    "EinheitHub=0\nmmin=100\nJ/m=1\nvD=1\nx=500\nn=1\nTemperature=20\n[Vorgabe]\nGruppe=0\n"
    "NotStop=1\nHub=Auto\n[Auswahl]\nType=\n[Projektdaten]\nFirma1=Muster Fördertechnik AG\n"
    "Projekt1=Förderband Linie 3\n";

// Runs pdftotext with -layout and "-" as the output, so the text comes back on standard output. It
// waits up to 30 seconds. If the tool is absent or fails, the result is empty, and the
// contains-checks of the caller then fail with the empty text in their message.
QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file read
// the same. This is why existence is recorded on its own in m_settingsExisted.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any earlier content and reports true only when every byte of the buffer was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

using qeltest::WidgetWatch;

} // namespace

// Keeps the test program folder's Settings.ini as it found it. The contents and existence are
// saved before the first test, each data row overwrites the file with its own country, and
// cleanupTestCase writes the saved bytes back or removes the file.
class HeadlessPrintTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_settings;        // Settings.ini of the test program folder
    QByteArray m_settingsBefore;
    // Needed because readFile gives the same empty array for a missing file. Without it, cleanup
    // would leave an empty Settings.ini where there was none.
    bool m_settingsExisted = false;

private slots:
    void initTestCase() {
        m_settings = QDir(settingsFolder()).filePath(QStringLiteral("Settings.ini"));
        m_settingsExisted = QFile::exists(m_settings);
        m_settingsBefore = readFile(m_settings);
        // Proves the watch counts a widget that is built and destroyed without ever being shown. A
        // count of 0 in the print test therefore means no widget was constructed, not that a
        // hidden one went unnoticed.
        WidgetWatch watch; // the watch sees a widget, also one never shown
        { QWidget w; }
        QCOMPARE(watch.made(), 1);
    }
    void cleanupTestCase() {
        if (m_settingsExisted)
            QVERIFY(writeFile(m_settings, m_settingsBefore));
        else
            QFile::remove(m_settings);
    }

    // Each row names the country written as Language=, the print kind passed with --kind, texts
    // that must appear in the PDF, and the format in which today's date must appear.
    void printsInTheSavedCountrysLanguageWithoutAWidget_data() {
        QTest::addColumn<QByteArray>("country");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("dateFormat");
        QTest::newRow("German, two pages")
            << QByteArray("Germany") << QStringLiteral("A1")
            << QStringList{QStringLiteral("Berechnungsbericht 1/3"), QStringLiteral("Bewegte Masse"),
                           QStringLiteral("Qel Stoßdämpfer GmbH"), QStringLiteral("Projekt: Förderband Linie 3")}
            << QStringLiteral("dd.MM.yy");
        QTest::newRow("US English, two pages")
            << QByteArray("USA") << QStringLiteral("A1")
            << QStringList{QStringLiteral("Calculation report 1/3"), QStringLiteral("Moving mass"),
                           QStringLiteral("Project: Förderband Linie 3")}
            << QStringLiteral("M/d/yy");
        QTest::newRow("US English, customer sheet")
            << QByteArray("USA") << QStringLiteral("A")
            << QStringList{QStringLiteral("Muster Fördertechnik AG"), QStringLiteral("Impact speed")}
            << QStringLiteral("M/d/yy");
        // A country the program does not offer still prints, here in British English with a
        // dd/MM/yyyy date, and is left in the settings as written.
        QTest::newRow("country not offered: British English")
            << QByteArray("Atlantis") << QStringLiteral("T")
            << QStringList{QStringLiteral("Technical data and notes")}
            << QStringLiteral("dd/MM/yyyy");
    }
    void printsInTheSavedCountrysLanguageWithoutAWidget() {
        QFETCH(QByteArray, country);
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        QFETCH(QString, dateFormat);
        // The whole settings file is this one section. It is compared byte for byte after the
        // print, so any key the print added or rewrote would fail the row.
        const QByteArray settings = "[Settings]\nLanguage=" + country + "\n";
        QVERIFY(writeFile(m_settings, settings));
        const QString project = m_dir.filePath(QStringLiteral("project.txt"));
        QVERIFY(writeFile(project, kProject));
        // Country and kind form the file name, e.g. "USA" and "A" give print_USAA.pdf. Rows
        // sharing a country therefore do not overwrite each other's output.
        const QString out = m_dir.filePath(QStringLiteral("print_%1.pdf").arg(QString::fromLatin1(country) + kind));

        WidgetWatch watch;
        // The argument list is in argv form with the program name first. Exit code 0 is the
        // success the test expects.
        QCOMPARE(runHeadlessPrint({QStringLiteral("qelprog"), QStringLiteral("--print-pdf"), out,
                                   QStringLiteral("--kind"), kind, project}),
                 0);
        // Nothing of a window was built, not even hidden for a while.
        QCOMPARE(watch.made(), 0);
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        const QString text = pdfText(out);
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing in:\n") + text));
        // A run of six asterisks is what the test takes as the mark of a text with no translation.
        QVERIFY2(!text.contains(QStringLiteral("******")), "untranslated text in the print");
        // Formats the current date with the row's format, e.g. "M/d/yy" for the USA rows, and only
        // the first 400 characters of the text are shown on failure.
        QVERIFY2(text.contains(QDate::currentDate().toString(dateFormat)), qPrintable(text.left(400)));
        // A print leaves the settings as they are, also a country it does not offer.
        QCOMPARE(readFile(m_settings), settings);
    }

    // The two runs give different exit codes. Kind "B" ends with 2 whatever the project, and a
    // project file that does not exist ends with 1. Neither run may create the PDF or leave any
    // widget behind.
    void badArgumentsAndAnUnreadableProjectEndTheRun() {
        const QString out = m_dir.filePath(QStringLiteral("none.pdf"));
        QCOMPARE(runHeadlessPrint({QStringLiteral("qelprog"), QStringLiteral("--print-pdf"), out,
                                   QStringLiteral("--kind"), QStringLiteral("B"),
                                   m_dir.filePath(QStringLiteral("project.txt"))}),
                 2);
        QCOMPARE(runHeadlessPrint({QStringLiteral("qelprog"), QStringLiteral("--print-pdf"), out,
                                   QStringLiteral("--kind"), QStringLiteral("A"),
                                   m_dir.filePath(QStringLiteral("missing.txt"))}),
                 1);
        // Both runs name the same output file, so this covers both.
        QVERIFY(!QFile::exists(out));
        QVERIFY(QApplication::allWidgets().isEmpty());
    }
};

QTEST_MAIN(HeadlessPrintTest)
#include "HeadlessPrintTest.moc"
