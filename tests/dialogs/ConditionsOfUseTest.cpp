// SPDX-License-Identifier: MIT
// The conditions-of-use dialog with the shipped documents: shown and printed with their title,
// headings, bold words, paragraphs and bullet list; a country without a document.
#include "dialogs/Nutzung.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QtTest>

// Runs the dialog against a temporary program folder that holds copies of the shipped documents,
// with every message answered automatically and recorded instead of shown.
class ConditionsOfUseTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Texts of all messages the dialog tried to show during the current test; init empties it
    // before each test function and each data row.
    QStringList m_messages;

private slots:
    void initTestCase() {
        setProgramFolderOverride(m_dir.path());
        setMessageResponder([this](const QString& text, MsgKind, MsgButtons) {
            m_messages << text;
            return mbOK;
        });
        // No document for Italy is copied, which aCountryWithoutConditionsIsToldAndCannotPrint
        // relies on; a failed copy in initTestCase makes QtTest skip every test.
        for (const char* country : {"Germany", "UK", "USA", "France"}) {
            const QString name = QStringLiteral("licence%1.rtf").arg(QLatin1String(country));
            QVERIFY(QFile::copy(QStringLiteral(QEL_SOURCE_DIR "/data/program/") + name,
                                m_dir.filePath(name)));
        }
    }
    void cleanupTestCase() {
        // Undoes both overrides made in initTestCase.
        setProgramFolderOverride(QString());
        setMessageResponder(nullptr);
    }
    void init() { m_messages.clear(); }

    void shownAndPrintedWithTheirFormatting_data() {
        QTest::addColumn<QString>("country");
        for (const char* country : {"Germany", "UK", "USA", "France"})
            QTest::newRow(country) << QString::fromLatin1(country);
    }
    void shownAndPrintedWithTheirFormatting() {
        QFETCH(QString, country);
        // The country code picks the document the dialog loads, named licence<country>.rtf as the
        // Italy test shows.
        shellSettings().CountryCode = country;
        TOKBottomDlgNutzung d(false);
        d.show();
        // An empty message list means the document was found and read.
        QVERIFY(m_messages.isEmpty());
        QTextDocument* doc = d.findChild<QTextEdit*>(QStringLiteral("reNutzung"))->document();
        // A backslash in the plain text would mean RTF control words ended up as text instead of
        // formatting.
        QVERIFY(!doc->toPlainText().contains(u'\\'));

        // The title in 14 point bold, then five headings in 11 point bold.
        const QTextCharFormat title = doc->begin().begin().fragment().charFormat();
        // The title is read from the first fragment of the first block.
        QCOMPARE(title.fontWeight(), int(QFont::Bold));
        QCOMPARE(title.fontPointSize(), 14.0);
        int headings = 0;
        int boldWords = 0;
        int items = 0;
        QSet<QTextList*> lists;
        // Per block, counts fragments and bold fragments: a block of one bold 11 point fragment is
        // a heading, while bold fragments inside mixed blocks count as bold words; a paragraph of
        // plain, bold, plain text gives three fragments and adds one bold word. The 14 point title
        // is no heading.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            int fragments = 0;
            int bold = 0;
            for (auto it = b.begin(); !it.atEnd(); ++it, ++fragments)
                bold += it.fragment().charFormat().fontWeight() == QFont::Bold ? 1 : 0;
            if (fragments == 1 && bold == 1 && b.begin().fragment().charFormat().fontPointSize() == 11.0)
                ++headings;
            if (fragments > 1)
                boldWords += bold;
            // Every list item is counted, and the set of distinct lists shows that all four items
            // belong to one bullet list.
            if (QTextList* l = b.textList()) {
                lists.insert(l);
                ++items;
                QCOMPARE(l->format().style(), QTextListFormat::ListDisc);
                QVERIFY(!b.text().startsWith(u'\u2022')); // the list draws the marker
            }
        }
        QCOMPARE(headings, 5);
        QVERIFY(boldWords >= 1);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(items, 4);

        // Printing keeps the formatting: the PDF carries a bold face beside the regular one.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(country + QStringLiteral(".pdf"));
        printer.setOutputFileName(pdf);
        // printTo sets the document name and a left margin of 25.4 mm, one inch, as checked below.
        d.printTo(printer);
        QCOMPARE(printer.docName(), QStringLiteral("Conditions of Use"));
        QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter).left(), 25.4);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // The check rests on the bold font's name, containing Bold, being written into the PDF.
        QVERIFY2(bytes.contains("Bold"), "no bold face in the printed conditions");

        // Only when QEL_SCREENSHOT_DIR is set, a picture of the dialog and a copy of the PDF are
        // stored there per country; whether that succeeds is not checked.
        const QString shots = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            d.grab().save(QDir(shots).filePath(QStringLiteral("conditions_%1.png").arg(country)));
            QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("conditions_%1.pdf").arg(country)));
        }
    }

    void aCountryWithoutConditionsIsToldAndCannotPrint() {
        shellSettings().CountryCode = QStringLiteral("Italy");
        TOKBottomDlgNutzung d(false);
        d.show();
        // Exactly one message, starting with the quoted path of the missing file followed by a
        // colon.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(u'"' + m_dir.filePath(QStringLiteral("licenceItaly.rtf")) +
                                         QStringLiteral("\": ")));
        QVERIFY(m_messages[0].contains(TranslateKey(u"DateiNichtGefunden1")));
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("btnDruck"))->isEnabled());
        // The country code lives in shared settings, so it is set back for whatever runs next.
        shellSettings().CountryCode = QStringLiteral("Germany");
    }
};

QTEST_MAIN(ConditionsOfUseTest)
#include "ConditionsOfUseTest.moc"
