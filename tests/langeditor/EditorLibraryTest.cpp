// SPDX-License-Identifier: MIT
// libQellangdb.so bound by file name and its window driven offscreen, on scratch copies of the
// shipped tables. The library finds its program folder from the running executable, so this
// test runs a copy of itself from a scratch program folder (DLM/, security/, aliases.ini).
#include "qellangdb.h"

#include "EditorTables.hpp"
#include "LanguageTable.hpp"
#include "ShippedTables.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace qel::langedit;

namespace {

std::string programFolder() { return fs::read_symlink("/proc/self/exe").parent_path().string(); }

// Answers every message box the editor shows (Yes to questions) and records its text.
class MessageAnswerer : public QObject {
public:
    MessageAnswerer() {
        connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start(10);
    }
    QStringList texts;
    QMessageBox::StandardButton reply = QMessageBox::Yes;

private:
    void answer() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || box->property("answered").toBool()) continue;
            box->setProperty("answered", true);
            texts << box->text();
            QAbstractButton* b = box->button(reply);
            if (!b) b = box->buttons().value(0);
            if (b) b->click();
        }
    }
    QTimer m_timer;
};

class EditorLibraryTest : public QObject {
    Q_OBJECT
private:
    QLibrary m_lib{QStringLiteral(QEL_LIBRARY_PATH)};
    decltype(&::QeleditLanguage) m_edit = nullptr;
    TableAccess m_access;
    int m_round = 0;

    // Runs the editor; `script` drives its window, which is closed afterwards.
    QStringList runEditor(const QString& mode, const QString& country,
                          const std::function<void(QDialog*)>& script) {
        MessageAnswerer answerer;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QDialog* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("frmConfig") && w->isVisible())
                    window = qobject_cast<QDialog*>(w);
            if (!window) return;
            script(window);
            ran = true;
            // QEL_SCREENSHOT_DIR=<folder>: the window as the script left it, one PNG per test.
            const QString shots = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                window->grab().save(QDir(shots).filePath(
                    QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".png")));
            window->accept();
        });
        uint8_t flag = 7;
        m_edit(reinterpret_cast<const char16_t*>(mode.utf16()),
               reinterpret_cast<const char16_t*>(country.utf16()), nullptr, nullptr, &flag);
        if (!ran) qWarning("the editor window was not found");
        return answerer.texts;
    }

    static void choose(QDialog* w, const char* box, const QString& country) {
        auto* cb = w->findChild<QComboBox*>(QString::fromLatin1(box));
        QVERIFY(cb);
        const int i = cb->findData(country);
        QVERIFY2(i >= 0, qPrintable(country));
        cb->setCurrentIndex(i);
    }

    static bool shown(QDialog* w, const char* name) {
        auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
        return c && c->isVisibleTo(w);
    }

    // Makes the target grid's row of `key` current.
    static void goToKey(QDialog* w, const std::string& key) {
        auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgEdit"));
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data(Qt::EditRole).toString().toStdString() == key) {
                grid->setCurrentIndex(grid->model()->index(r, 1));
                return;
            }
        QFAIL(("key not shown: " + key).c_str());
    }

    static void typeText(QDialog* w, const QString& text) {
        auto* edit = w->findChild<QPlainTextEdit*>(QStringLiteral("dbeEditText"));
        QVERIFY(edit->isEnabled());
        edit->setFocus();
        edit->selectAll();
        edit->insertPlainText(text); // as typed (QTest types ASCII only)
        QTest::keyClick(edit, Qt::Key_Return);
    }

private slots:
    void initTestCase() {
        QVERIFY2(m_lib.load(), qPrintable(m_lib.errorString()));
        m_edit = reinterpret_cast<decltype(&::QeleditLanguage)>(m_lib.resolve("QeleditLanguage"));
        QVERIFY(m_edit);
        fs::copy(QEL_PROGRAM_DIR "/security", programFolder() + "/security",
                 fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    }

    // Each test works on a fresh copy of the shipped tables in a folder of its own.
    void init() {
        const std::string dlm = "DLM" + std::to_string(++m_round);
        edtest::copyShippedTables(programFolder() + "/" + dlm);
        QFile ini(QString::fromStdString(programFolder() + "/aliases.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(("[Aliases]\nqellg=" + dlm + "\n").c_str());
        ini.close();
        m_access = edtest::shippedAccess(programFolder() + "/" + dlm);
    }

    void standardModeKeepsTheMastersReadOnlyAndOffersNew() {
        const int germanRows = int(edtest::rowsByKey(m_access, "Germany").size());
        runEditor(QStringLiteral("standard"), QStringLiteral("Germany"), [&](QDialog* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Language Management"));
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
            QVERIFY(grid->model()->rowCount() > 300);
            QVERIFY(grid->model()->rowCount() < germanRows);
            QVERIFY(grid->isColumnHidden(0));
        });
    }

    void newPolishTableFromTheGermanOne() {
        edtest::addCountry(m_access, "Poland", "Polski");
        const QStringList messages =
            runEditor(QStringLiteral("intern"), QStringLiteral("Germany"), [](QDialog* w) {
                choose(w, "cbEditCountry", QStringLiteral("Poland"));
                QVERIFY(shown(w, "btnNew"));
                w->findChild<QPushButton*>(QStringLiteral("btnNew"))->click();
                QVERIFY(shown(w, "pnlEditing"));
                QVERIFY(w->findChild<QComboBox*>(QStringLiteral("cbInfoCountry"))
                            ->findData(QStringLiteral("Poland")) >= 0);
            });
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1], QStringLiteral(
            "A new language database table 'Qellang_Poland' has been created and is ready for "
            "editing.\n\nPlease select the charset and enter the name of the target language at "
            "first."));
        const auto german = edtest::rowsByKey(m_access, "Germany");
        const auto polish = edtest::rowsByKey(m_access, "Poland");
        QCOMPARE(polish.size(), german.size());
        for (const auto& [key, g] : german)
            QCOMPARE(polish.at(key).text, isUnitOrSign(g) ? g.text : std::string());
    }

    void internPostsCarryGermanRows() {
        const std::string normal = edtest::germanKeys(m_access, false, 1).at(0);
        const std::string unit = edtest::germanKeys(m_access, true, 1).at(0);
        const auto frenchBefore = edtest::rowsByKey(m_access, "France");
        runEditor(QStringLiteral("intern"), QStringLiteral("UK"), [&](QDialog* w) {
            choose(w, "cbEditCountry", QStringLiteral("Germany"));
            w->findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
            QVERIFY(shown(w, "dbnEdit"));
            goToKey(w, normal);
            typeText(w, QStringLiteral("Geänderter Text"));
            goToKey(w, unit);
            typeText(w, QStringLiteral("kg·m"));
        });
        const auto german = edtest::rowsByKey(m_access, "Germany");
        QCOMPARE(german.at(normal).text, std::string("Geänderter Text"));
        QCOMPARE(german.at(unit).text, std::string("kg·m"));
        for (const char* country : {"UK", "USA", "France"}) {
            const auto rows = edtest::rowsByKey(m_access, country);
            QVERIFY(rows.at(normal).text != "Geänderter Text");
            QCOMPARE(rows.at(normal).forminfo, german.at(normal).forminfo);
            QCOMPARE(rows.at(unit).text, std::string("kg·m"));
        }
        QCOMPARE(edtest::rowsByKey(m_access, "France").at(normal).text,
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
            typeText(w, QStringLiteral("Quitter l'amortisseur"));
            // Escape takes an unposted change back.
            auto* edit = w->findChild<QPlainTextEdit*>(QStringLiteral("dbeEditText"));
            QTest::keyClicks(edit, QStringLiteral(" don't"));
            QTest::keyClick(edit, Qt::Key_Escape);
            QCOMPARE(edit->toPlainText(), QStringLiteral("Quitter l'amortisseur"));
            QVERIFY(w->isVisible());
        });
        QCOMPARE(edtest::rowsByKey(m_access, "France").at(key).text,
                 std::string("Quitter l'amortisseur"));
    }

    void updateCheckReportsAndRepairsMissingKeys() {
        std::vector<std::string> removed = edtest::germanKeys(m_access, false, 5);
        removed.push_back(edtest::germanKeys(m_access, true, 1).at(0));
        edtest::removeKeys(m_access, "France", removed);
        const QStringList messages =
            runEditor(QStringLiteral("standard"), QStringLiteral("Germany"), [](QDialog* w) {
                w->findChild<QAction*>(QStringLiteral("miUpdateCheck"))->trigger();
            });
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[0].startsWith(QStringLiteral("Are you sure to let the program check")));
        QVERIFY2(messages[1].contains(QStringLiteral(
                     "Qellang_France: 1 inserted units or signs; 5 inserted variables which have "
                     "still to be translated; 0 updated internal information on existing "
                     "variables; 0 updated descriptions for units or signs")),
                 qPrintable(messages[1]));
        QVERIFY(messages[1].contains(QStringLiteral("Qellang_UK: 0 inserted units or signs")));
        QCOMPARE(edtest::rowsByKey(m_access, "France").size(),
                 edtest::rowsByKey(m_access, "Germany").size());
    }
};

} // namespace

int main(int argc, char** argv) {
    // The first run makes the scratch program folder, runs a copy of itself there and cleans up.
    if (!qEnvironmentVariableIsSet("QEL_EDITOR_TEST_COPY")) {
        std::string pattern = (fs::temp_directory_path() / "qellangdb-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return 2;
        const std::string copy = pattern + "/langeditor_library_test";
        fs::copy_file("/proc/self/exe", copy);
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("QEL_EDITOR_TEST_COPY", "1", 1);
            execv(copy.c_str(), argv);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::error_code ec;
        fs::remove_all(pattern, ec);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    QApplication app(argc, argv);
    EditorLibraryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EditorLibraryTest.moc"
