// SPDX-License-Identifier: MIT
// libQellangdb.so bound by file name and its window driven offscreen, on scratch copies of the
// shipped tables. The library finds its program folder from the running executable, so this
// test runs a copy of itself from a scratch program folder (DLM/, security/, aliases.ini).
#include "qellangdb.h"

#include "../gui/LabelFit.hpp"

#include "EditorTables.hpp"
#include "LanguageTable.hpp"
#include "EditorDriver.hpp"
#include "ShippedTables.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLibrary>
#include <QLineEdit>
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>


using namespace qel::langedit;

namespace {

using namespace edtest;

// Each private slot is a test that QTest runs in declaration order, with init before each one; all
// of them call the library through m_edit on tables made fresh by init.
class EditorLibraryTest : public QObject {
    Q_OBJECT
private:
    // The library is loaded at run time from this path rather than linked, and it is loaded in
    // initTestCase.
    QLibrary m_lib{QStringLiteral(QEL_LIBRARY_PATH)};
    // decltype takes the pointer type from the export's declaration in qellangdb.h, so the
    // resolved symbol is called with that signature.
    decltype(&::QeleditLanguage) m_edit = nullptr;
    TableAccess m_access;
    // Incremented before use in init, so the first test works in DLM1, the second in DLM2, and so
    // on.
    int m_round = 0;

    // Runs the editor through its export; `script` drives its window, which is closed afterwards.
    QStringList runEditor(const QString& mode, const QString& country,
                          const std::function<void(QDialog*)>& script, const QString& input = {},
                          const QString& fileName = {}) {
        return driveEditor(
            [&] {
                // The byte is preset to 7 and compared after the call: the test requires the
                // export to leave it unchanged.
                uint8_t flag = 7;
                m_edit(reinterpret_cast<const char16_t*>(mode.utf16()),
                       reinterpret_cast<const char16_t*>(country.utf16()), nullptr, nullptr,
                       &flag);
                // Inside this lambda a failing QCOMPARE returns from the lambda only; driveEditor
                // still returns the texts.
                QCOMPARE(flag, uint8_t(7));
            },
            script, input, fileName);
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        m_edit = reinterpret_cast<decltype(&::QeleditLanguage)>(m_lib.resolve("QeleditLanguage"));
        QVERIFY(m_edit);
        // Pictures are copied once for all tests, while tables are copied again for each test in
        // init.
        copyShippedPictures();
    }

    // Each test works on a fresh copy of the shipped tables in a folder of its own.
    void init() { m_access = freshTables(++m_round); }

    void standardModeKeepsTheMastersReadOnlyAndOffersNew() {
        // Taken before the window opens, so the filtered grid of standard mode can be compared
        // with all German rows.
        const int germanRows = int(rowsByKey(m_access, "Germany").size());
        runEditor(QStringLiteral("standard"), QStringLiteral("Germany"), [&](QDialog* w) {
            // The window speaks the language of the country the program runs in.
            QCOMPARE(w->windowTitle(), QStringLiteral("Sprachenverwaltung"));
            QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("btnPostCountry"))->text(),
                     QStringLiteral("Speichern"));
            // The three countries give three states: UK shows only the read-only label, Italy
            // offers New, France offers Edit.
            choose(w, "cbEditCountry", QStringLiteral("UK"));
            QVERIFY(shown(w, "lblReadOnly"));
            QVERIFY(!shown(w, "btnEdit"));
            QVERIFY(!shown(w, "btnNew"));
            QVERIFY(!shown(w, "pnlEditing"));
            choose(w, "cbEditCountry", QStringLiteral("Italy"));
            QVERIFY(shown(w, "btnNew"));
            QVERIFY(!shown(w, "lblReadOnly"));
            choose(w, "cbEditCountry", QStringLiteral("France"));
            QVERIFY(shown(w, "btnEdit"));
            // Standard mode hides internal, unit and sign rows and the online text command.
            auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgBasis"));
            // Filtered but not empty: more than 300 rows, fewer than the German table has, and
            // column 0 hidden.
            QVERIFY(grid->model()->rowCount() > 300);
            QVERIFY(grid->model()->rowCount() < germanRows);
            QVERIFY(grid->isColumnHidden(0));

            // A search moves both grids to the row of the text found.
            auto* target = w->findChild<QTableView*>(QStringLiteral("dbgEdit"));
            // Setting the text alone must start the search, with no Enter; "beend" has to find
            // "Beenden" although its case differs.
            w->findChild<QLineEdit*>(QStringLiteral("edBasisText"))->setText(QStringLiteral("beend"));
            QCOMPARE(grid->currentIndex().data().toString(), QStringLiteral("Beenden"));
            QCOMPARE(target->model()->index(target->currentIndex().row(), 0).data().toString(),
                     QStringLiteral("c_Beenden"));
            // Alphabetical order of the texts, and back to the order of the keys.
            w->findChild<QAction*>(QStringLiteral("miAlphabetical"))->trigger();
            // Checks every adjacent pair of texts, so one pair out of order fails the test.
            for (int r = 1; r < grid->model()->rowCount(); ++r)
                QVERIFY(QString::localeAwareCompare(grid->model()->index(r - 1, 1).data().toString(),
                                                    grid->model()->index(r, 1).data().toString()) <= 0);
            // The second trigger switches back; only the first two keys are compared, ignoring
            // case.
            w->findChild<QAction*>(QStringLiteral("miAlphabetical"))->trigger();
            QVERIFY(QString::compare(grid->model()->index(0, 0).data().toString(),
                                     grid->model()->index(1, 0).data().toString(),
                                     Qt::CaseInsensitive) < 0);
        });
    }

    // Every text of the window shown whole, in both modes, at the normal font and at one and a
    // half times its size, with the editing controls of a table open.
    void everyTextShownWhole_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("scale");
        // Gives four rows, named for example "standard 100%" and "intern 150%".
        for (const char* mode : {"standard", "intern"})
            for (double scale : {1.0, 1.5})
                QTest::addRow("%s %d%%", mode, int(scale * 100)) << QString::fromLatin1(mode) << scale;
    }
    void everyTextShownWhole() {
        QFETCH(QString, mode);
        QFETCH(double, scale);
        const QFont normal = QApplication::font();
        QFont font = normal;
        font.setPointSizeF(normal.pointSizeF() * scale);
        // The application font is set before the window is created, so every widget of it uses the
        // scaled size; at 1.5, for example, 10 pt becomes 15 pt.
        QApplication::setFont(font);
        QStringList problems;
        runEditor(mode, QStringLiteral("Germany"), [&](QDialog* w) {
            for (const char* country : {"UK", "Italy", "France"}) {
                choose(w, "cbEditCountry", QString::fromLatin1(country));
                // Edit is clicked only where it is visible, so the read-only UK table is measured
                // without editing controls.
                if (auto* edit = w->findChild<QPushButton*>(QStringLiteral("btnEdit"));
                    edit && edit->isVisible())
                    edit->click();
                // Several passes let layouts that depend on one another settle before the labels
                // are measured.
                for (int i = 0; i < 4; ++i)
                    QApplication::processEvents();
                for (const QString& p : labelfit::problems(w))
                    problems << QString::fromLatin1(country) + QStringLiteral(": ") + p;
            }
        });
        // Restored before QVERIFY2, whose failure returns from the test, so later tests never run
        // at the larger font.
        QApplication::setFont(normal);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void newPolishTableFromTheGermanOne() {
        // Poland gets a country row but no table, so the editor offers New for it.
        addCountry(m_access, "Poland", "Polski");
        const QStringList messages =
            runEditor(QStringLiteral("intern"), QStringLiteral("Germany"), [](QDialog* w) {
                choose(w, "cbEditCountry", QStringLiteral("Poland"));
                QVERIFY(shown(w, "btnNew"));
                w->findChild<QPushButton*>(QStringLiteral("btnNew"))->click();
                QVERIFY(shown(w, "pnlEditing"));
                QVERIFY(w->findChild<QComboBox*>(QStringLiteral("cbInfoCountry"))
                            ->findData(QStringLiteral("Poland")) >= 0);
            });
        // Exactly two boxes: the first is answered with the default Yes, and the second, checked
        // below, reports the new table.
        QCOMPARE(messages.size(), 2);
        // In the language of the program's country (German here).
        QCOMPARE(messages[1], QString::fromUtf8(
            "Die neue Sprachtabelle „Qellang_Poland“ ist angelegt und kann bearbeitet werden.\n\n"
            "Bitte wählen Sie zuerst den Zeichensatz und geben Sie den Namen der Zielsprache ein."));
        const auto german = rowsByKey(m_access, "Germany");
        const auto polish = rowsByKey(m_access, "Poland");
        // The Polish table has every German key; only unit and sign rows keep the German text, all
        // others start empty.
        QCOMPARE(polish.size(), german.size());
        for (const auto& [key, g] : german)
            QCOMPARE(polish.at(key).text, isUnitOrSign(g) ? g.text : std::string());
    }

    void internPostsCarryGermanRows() {
        const std::string normal = germanKeys(m_access, false, 1).at(0);
        const std::string unit = germanKeys(m_access, true, 1).at(0);
        const auto frenchBefore = rowsByKey(m_access, "France");
        // The window speaks English (program country UK) while it edits the German table.
        runEditor(QStringLiteral("intern"), QStringLiteral("UK"), [&](QDialog* w) {
            choose(w, "cbEditCountry", QStringLiteral("Germany"));
            w->findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
            // The navigator shows in intern mode; frenchTextWithAnApostropheIsSaved checks that it
            // is hidden in standard mode.
            QVERIFY(shown(w, "dbnEdit"));
            goToKey(w, normal);
            typeText(w, QStringLiteral("Geänderter Text"));
            goToKey(w, unit);
            typeText(w, QStringLiteral("kg·m"));
        });
        const auto german = rowsByKey(m_access, "Germany");
        QCOMPARE(german.at(normal).text, std::string("Geänderter Text"));
        QCOMPARE(german.at(unit).text, std::string("kg·m"));
        // After posting German rows, the other tables keep their own text for a normal key but
        // take its forminfo, while a unit key takes the German text too.
        for (const char* country : {"UK", "USA", "France"}) {
            const auto rows = rowsByKey(m_access, country);
            QVERIFY(rows.at(normal).text != "Geänderter Text");
            QCOMPARE(rows.at(normal).forminfo, german.at(normal).forminfo);
            QCOMPARE(rows.at(unit).text, std::string("kg·m"));
        }
        QCOMPARE(rowsByKey(m_access, "France").at(normal).text,
                 frenchBefore.at(normal).text);
    }

    void frenchTextWithAnApostropheIsSaved() {
        const std::string key = "c_Beenden";
        runEditor(QStringLiteral("standard"), QStringLiteral("Germany"), [&](QDialog* w) {
            choose(w, "cbEditCountry", QStringLiteral("France"));
            w->findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
            QVERIFY(shown(w, "pnlEditing"));
            QVERIFY(!shown(w, "dbnEdit"));
            goToKey(w, key);
            // The apostrophe must reach the table unchanged.
            typeText(w, QStringLiteral("Quitter l'amortisseur"));
            // Escape takes an unposted change back.
            auto* edit = w->findChild<QPlainTextEdit*>(QStringLiteral("dbeEditText"));
            // keyClicks types ASCII only, which this appended text is; Escape must restore the
            // last posted text and leave the window open.
            QTest::keyClicks(edit, QStringLiteral(" don't"));
            QTest::keyClick(edit, Qt::Key_Escape);
            QCOMPARE(edit->toPlainText(), QStringLiteral("Quitter l'amortisseur"));
            QVERIFY(w->isVisible());
        });
        QCOMPARE(rowsByKey(m_access, "France").at(key).text,
                 std::string("Quitter l'amortisseur"));
    }

    // A changed text is written when Store is pressed (or the window closes), not only when
    // Enter is pressed or another row is chosen.
    void storeWritesTheChangedText() {
        const std::string key = "c_Beenden";
        runEditor(QStringLiteral("standard"), QStringLiteral("France"), [&](QDialog* w) {
            // With France as the program's country the window title is French.
            QCOMPARE(w->windowTitle(), QStringLiteral("Gestion des langues"));
            choose(w, "cbEditCountry", QStringLiteral("France"));
            w->findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
            goToKey(w, key);
            auto* edit = w->findChild<QPlainTextEdit*>(QStringLiteral("dbeEditText"));
            edit->setFocus();
            edit->selectAll();
            edit->insertPlainText(QStringLiteral("Fermer"));
            // Store is pressed with no Enter before it, and the table is read while the window is
            // still open.
            w->findChild<QPushButton*>(QStringLiteral("btnPostCountry"))->click();
            QCOMPARE(rowsByKey(m_access, "France").at(key).text, std::string("Fermer"));
            // A change left in the field is written when the window closes.
            edit->selectAll();
            edit->insertPlainText(QStringLiteral("Quitter"));
            // The window closes through reject; the text still in the field must be written all
            // the same, as checked after driveEditor returns.
            w->reject();
        });
        QCOMPARE(rowsByKey(m_access, "France").at(key).text, std::string("Quitter"));
    }

    void internGridEditsInsertsAndDeletesReachEveryTable() {
        // The second of two German keys is used.
        const std::string key = germanKeys(m_access, false, 2).at(1);
        runEditor(
            QStringLiteral("intern"), QStringLiteral("UK"),
            [&](QDialog* w) {
                choose(w, "cbEditCountry", QStringLiteral("Germany"));
                w->findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
                auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgEdit"));
                QVERIFY(!grid->isColumnHidden(2));
                goToKey(w, key);
                // The forminfo cell, edited in the grid.
                QVERIFY(grid->model()->setData(grid->model()->index(grid->currentIndex().row(), 2),
                                               QStringLiteral("report")));
                // QTRY_COMPARE processes events and retries until the value matches or its timeout
                // passes, since the write may come after setData returns.
                QTRY_COMPARE(rowsByKey(m_access, "France").at(key).forminfo, std::string("report"));
                // A new key (asked for in an input dialog), then deleted again.
                w->findChild<QPushButton*>(QStringLiteral("btnInsertRow"))->click();
                QTRY_COMPARE(rowsByKey(m_access, "USA").count("c_EditorNeu"), size_t(1));
                QCOMPARE(rowsByKey(m_access, "Germany").count("c_EditorNeu"), size_t(1));
                goToKey(w, "c_EditorNeu");
                // Any box asking to confirm the deletion gets the default Yes.
                w->findChild<QPushButton*>(QStringLiteral("btnDeleteRow"))->click();
            },
            QStringLiteral("c_EditorNeu"));
        // After the window closes, the inserted key is gone from all four tables while the grid's
        // forminfo edit remains.
        for (const char* country : {"Germany", "UK", "USA", "France"}) {
            QCOMPARE(rowsByKey(m_access, country).count("c_EditorNeu"), size_t(0));
            QCOMPARE(rowsByKey(m_access, country).at(key).forminfo, std::string("report"));
        }
    }

    void languageNameAndOnlineTextFile() {
        const std::vector<std::string> online = germanKeys(m_access, false, 2);
        // Two German keys are marked online straight in the table before the window opens; these
        // are the rows the text file must hold.
        for (const std::string& k : online)
            runStatement(m_access, {"Qellang_Germany"},
                         "update Qellang_Germany set category = 'online' where variableformer = :k",
                         {{"k", k}});
        // The file dialog opened by the online-text command gets this path from the answerer.
        const QString file = QString::fromStdString(programFolder() + "/online.txt");
        runEditor(
            QStringLiteral("intern"), QStringLiteral("Germany"),
            [&](QDialog* w) {
                choose(w, "cbEditCountry", QStringLiteral("France"));
                w->findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
                auto* name = w->findChild<QLineEdit*>(QStringLiteral("dbeCountryLanguage"));
                name->setText(QStringLiteral("Français (France)"));
                // Return posts the edited language name.
                QTest::keyClick(name, Qt::Key_Return);
                auto* action = w->findChild<QAction*>(QStringLiteral("miOnlineText"));
                QVERIFY(action->isVisible());
                action->trigger();
            },
            {}, file);
        bool found = false;
        for (const Country& c : readCountries(m_access))
            if (c.code == "France") found = c.language == "Français (France)";
        QVERIFY(found);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto german = rowsByKey(m_access, "Germany");
        // Expected: three leading bytes, then for each marked key in order its key line and its
        // German text line, each ending in a newline.
        QCOMPARE(f.readAll().toStdString(),
                 "\xEF\xBB\xBF" + online[0] + "\n" + german.at(online[0]).text + "\n" + online[1] +
                     "\n" + german.at(online[1]).text + "\n");
    }

    void updateCheckReportsAndRepairsMissingKeys() {
        // Five keys of one kind and one of the other are removed from France, which the report
        // below counts as 5 variables and 1 unit or sign.
        std::vector<std::string> removed = germanKeys(m_access, false, 5);
        removed.push_back(germanKeys(m_access, true, 1).at(0));
        removeKeys(m_access, "France", removed);
        const QStringList messages =
            runEditor(QStringLiteral("standard"), QStringLiteral("Germany"), [](QDialog* w) {
                w->findChild<QAction*>(QStringLiteral("miUpdateCheck"))->trigger();
            });
        // The first box is the question, answered with the default Yes; the second reports the
        // counts for each table.
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[0].startsWith(QStringLiteral("Soll das Programm die Einträge")));
        QVERIFY2(messages[1].contains(QStringLiteral(
                     "Qellang_France: 1 inserted units or signs; 5 inserted variables which have "
                     "still to be translated; 0 updated internal information on existing "
                     "variables; 0 updated descriptions for units or signs")),
                 qPrintable(messages[1]));
        QVERIFY(messages[1].contains(QStringLiteral("Qellang_UK: 0 inserted units or signs")));
        // After the repair, France has as many rows as Germany again.
        QCOMPARE(rowsByKey(m_access, "France").size(),
                 rowsByKey(m_access, "Germany").size());
    }
};

} // namespace

int main(int argc, char** argv) {
    const int copied = runFromScratchFolder(argv);
    // The parent returns the copy's status here; only the copy, which gets -1, goes on to run the
    // tests.
    if (copied >= 0) return copied;
    QApplication app(argc, argv);
    EditorLibraryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EditorLibraryTest.moc"
