// SPDX-License-Identifier: MIT
#include "EditorDriver.hpp"

#include "ShippedTables.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace edtest {

// Reads the /proc/self/exe link, so this works only on Linux; inside the copy started by
// runFromScratchFolder it gives the scratch folder, which is where freshTables and
// copyShippedPictures write.
std::string programFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

int runFromScratchFolder(char** argv) {
    // The variable marks the re-executed copy: returning -1 there lets main go on with the tests
    // instead of copying and forking again without end.
    if (qEnvironmentVariableIsSet("QEL_EDITOR_TEST_COPY")) return -1;
    std::string pattern = (fs::temp_directory_path() / "qellangdb-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the path of the
    // created folder; if that fails, 2 is returned and no child is started.
    if (!mkdtemp(pattern.data())) return 2;
    const std::string copy =
        pattern + "/" + fs::read_symlink("/proc/self/exe").filename().string();
    fs::copy_file("/proc/self/exe", copy);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QEL_EDITOR_TEST_COPY", "1", 1);
        execv(copy.c_str(), argv);
        // Reached only if execv fails; _exit leaves out the atexit handlers and stdio buffers
        // inherited from the parent.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing, so the child's status is still
    // returned.
    fs::remove_all(pattern, ec);
    // A child ended by a signal reports 1, so a crash counts as a failed run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void copyShippedPictures() {
    // overwrite_existing lets the pictures replace files already in the target folder.
    fs::copy(QEL_PROGRAM_DIR "/security", programFolder() + "/security",
             fs::copy_options::overwrite_existing | fs::copy_options::recursive);
}

qel::langedit::TableAccess freshTables(int round) {
    // Each round gets a folder of its own; round 3, for example, gives "DLM3", so a test never
    // sees files left by an earlier one.
    const std::string dlm = "DLM" + std::to_string(round);
    copyShippedTables(programFolder() + "/" + dlm);
    QFile ini(QString::fromStdString(programFolder() + "/aliases.ini"));
    // Truncate rewrites aliases.ini each round, so qellg names only the newest folder; if the file
    // cannot be opened, nothing is written and the old file stays.
    if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ini.write(("[Aliases]\nqellg=" + dlm + "\n").c_str());
    return shippedAccess(programFolder() + "/" + dlm);
}

MessageAnswerer::MessageAnswerer() {
    // Polls every 10 ms while any event loop runs, including the nested loops of modal dialogs,
    // since a modal box blocks the code that opened it.
    connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
    m_timer.start(10);
}

void MessageAnswerer::answer() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The "answered" property stops a dialog from being answered again while it is still
        // visible after its accept or click.
        if (!w->isVisible() || w->property("answered").toBool()) continue;
        if (auto* in = qobject_cast<QInputDialog*>(w)) {
            in->setProperty("answered", true);
            in->setTextValue(input);
            in->accept();
            continue;
        }
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
            files->setProperty("answered", true);
            files->selectFile(fileName);
            static_cast<QDialog*>(files)->accept();
            continue;
        }
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) continue;
        box->setProperty("answered", true);
        texts << box->text();
        // If the box has no `reply` button, its first button is clicked; a box without buttons is
        // only recorded.
        QAbstractButton* b = box->button(reply);
        if (!b) b = box->buttons().value(0);
        if (b) b->click();
    }
}

QStringList driveEditor(const std::function<void()>& start,
                        const std::function<void(QDialog*)>& script, const QString& input,
                        const QString& fileName) {
    // The answerer lives for the whole call, so boxes shown before, during and after the editor
    // window are all answered.
    MessageAnswerer answerer;
    answerer.input = input;
    answerer.fileName = fileName;
    bool ran = false;
    // Polls until the window is up: the caller may show other windows first.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QDialog* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmConfig") && w->isVisible())
                window = qobject_cast<QDialog*>(w);
        // The script waits until the window is the active modal widget, so it never runs while a
        // message box sits above it; ran guards against a timeout already queued when poll stops.
        if (!window || ran || QApplication::activeModalWidget() != window) return;
        ran = true;
        poll.stop();
        script(window);
        // QEL_SCREENSHOT_DIR=<folder>: the window as the script left it, one PNG per test.
        const QString shots = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            window->grab().save(QDir(shots).filePath(
                QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".png")));
        // Accepting ends the window's modal loop, which lets start() return.
        window->accept();
    });
    poll.start(10);
    // start blocks inside the window's modal loop, where both timers fire; if it returns and the
    // window was never found, ran stays false.
    start();
    if (!ran) qWarning("the editor window was not found");
    return answerer.texts;
}

void choose(QDialog* w, const char* box, const QString& country) {
    auto* cb = w->findChild<QComboBox*>(QString::fromLatin1(box));
    QVERIFY(cb);
    // findData matches item data, not the shown text, so country is a code such as "UK".
    const int i = cb->findData(country);
    // On failure the QtTest macros record it and return from this helper only; the calling script
    // goes on.
    QVERIFY2(i >= 0, qPrintable(country));
    cb->setCurrentIndex(i);
}

bool shown(QDialog* w, const char* name) {
    auto* c = w->findChild<QWidget*>(QString::fromLatin1(name));
    // isVisibleTo checks the control and its parents up to w, so it tells whether the control
    // shows within the window.
    return c && c->isVisibleTo(w);
}

void goToKey(QDialog* w, const std::string& key) {
    auto* grid = w->findChild<QTableView*>(QStringLiteral("dbgEdit"));
    // Keys are matched in column 0 by their edit role; the current cell becomes column 1 of the
    // matching row.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data(Qt::EditRole).toString().toStdString() == key) {
            grid->setCurrentIndex(grid->model()->index(r, 1));
            return;
        }
    // Reached only when no row holds the key.
    QFAIL(("key not shown: " + key).c_str());
}

void typeText(QDialog* w, const QString& text) {
    auto* edit = w->findChild<QPlainTextEdit*>(QStringLiteral("dbeEditText"));
    QVERIFY(edit->isEnabled());
    edit->setFocus();
    // Selecting everything first makes the insertion replace the old text instead of adding to it.
    edit->selectAll();
    edit->insertPlainText(text); // as typed (QTest types ASCII only)
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace edtest
