// SPDX-License-Identifier: MIT
// The program's language-editor entry with the real libraries: behind the access gate it opens
// libQellangdb.so, and a text edited there shows in the program's captions at once and after
// switching countries. Runs from a scratch program folder with copies of the shipped tables.
#include "EditorDriver.hpp"
#include "ShippedTables.hpp"

#include "access/Password.hpp"
#include "core/PasswordDigest.hpp"
#include "shell/MessageDialog.hpp"
#include "core/Translations.hpp"
#include "shell/hpform.hpp"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using namespace edtest;

namespace {

// Writes the text as the whole content of the file, replacing any earlier content; if the file
// cannot be opened, nothing is written and no error is reported.
void writeText(const std::string& path, const std::string& text) {
    QFile f(QString::fromStdString(path));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.c_str());
}

// Position of a country code in the main form's list, or -1 if it is not there, as QList::indexOf
// returns.
int countryIndex(const Thauptformular& w, const QString& code) {
    return int(w.countries().codes.indexOf(code));
}

class ProgramEditorTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        const std::string folder = programFolder();
        copyShippedPictures();
        // The real language libraries and a fake of the third library are linked into the scratch
        // program folder so the program loads them from there.
        fs::create_symlink(QEL_QELLANG_PATH, folder + "/libQellang.so");
        fs::create_symlink(QEL_QELLANGDB_PATH, folder + "/libQellangdb.so");
        fs::create_symlink(QEL_FAKE_QELLIB_PATH, folder + "/libQellib.so");
        fs::create_symlink(QEL_PROGRAM_DIR "/pictures", folder + "/pictures");
        // The stored digest of "geheim" lets the access gate accept that password, and
        // Language=France makes the program start in French.
        writeText(folder + "/QELBEREC.INI",
                  "[Zugang]\nPasswortMD5=" + PasswordDigest(u"geheim") + "\n");
        writeText(folder + "/Settings.ini", "[Settings]\nLanguage=France\n");
        freshTables(1);
        // Every message box is logged and answered with OK, so no modal box can halt the run.
        setMessageResponder([](const QString& text, MsgKind, MsgButtons) {
            qWarning("message: %s", qPrintable(text));
            return mbOK;
        });
    }

    void editedTextShowsInTheProgram() {
        Thauptformular w;
        QVERIFY(!w.terminationRequested());
        w.FormActivate();
        QCOMPARE(TranslateKey(u"c_Datei"), QStringLiteral("Fichier"));

        // The access gate, answered with the password the settings file knows.
        int gates = 0;
        // Typing and clicking are queued with singleShot(0) so they run inside the dialog's own
        // exec loop, once the dialog is shown. Every dialog is still run by exec, and gates counts
        // how often the password dialog came up.
        Thauptformular::setModalRunner([&gates](QDialog& d) {
            if (qobject_cast<TPasswordDlg*>(&d)) {
                ++gates;
                QTimer::singleShot(0, &d, [&d] {
                    QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("Password")),
                                     QStringLiteral("geheim"));
                    d.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
                });
            }
            return d.exec();
        });
        driveEditor([&] { w.findChild<QAction*>(QStringLiteral("miSprachen"))->trigger(); },
                    [](QDialog* editor) {
                        // Standard mode, started on the program's country.
                        auto* initial = editor->findChild<QComboBox*>(QStringLiteral("cbInfoCountry"));
                        QCOMPARE(initial->currentData().toString(), QStringLiteral("France"));
                        // The info country is set to Germany and the edit country to France, then
                        // editing starts on the French table.
                        choose(editor, "cbInfoCountry", QStringLiteral("Germany"));
                        choose(editor, "cbEditCountry", QStringLiteral("France"));
                        editor->findChild<QPushButton*>(QStringLiteral("btnEdit"))->click();
                        goToKey(editor, "c_Datei");
                        typeText(editor, QStringLiteral("Fichier (modifié)"));
                    });
        // Removes the runner so later dialogs are no longer answered automatically.
        Thauptformular::setModalRunner({});
        QCOMPARE(gates, 1);
        // Applied again when the editor closed.
        QCOMPARE(TranslateKey(u"c_Datei"), QStringLiteral("Fichier (modifié)"));
        QCOMPARE(w.menuBar()->actions().value(0)->text(), QStringLiteral("Fichier (modifié)"));

        // And after switching countries.
        w.applyCountry(countryIndex(w, QStringLiteral("UK")));
        QCOMPARE(TranslateKey(u"c_Datei"), QStringLiteral("File"));
        w.applyCountry(countryIndex(w, QStringLiteral("France")));
        QCOMPARE(TranslateKey(u"c_Datei"), QStringLiteral("Fichier (modifié)"));
    }
};

} // namespace

int main(int argc, char** argv) {
    // A non-negative result ends the process with that value before Qt starts; a negative one runs
    // the tests in this process.
    const int copied = runFromScratchFolder(argv);
    if (copied >= 0) return copied;
    QApplication app(argc, argv);
    ProgramEditorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProgramEditorTest.moc"
