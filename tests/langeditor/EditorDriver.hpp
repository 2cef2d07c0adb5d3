// SPDX-License-Identifier: MIT
// Driving the editor window of libQellangdb.so offscreen: a scratch program folder for the
// running test (the library finds its tables beside the running executable), answering message
// boxes, and finding and working the window's controls.
#pragma once

#include "EditorTables.hpp"

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>

class QDialog;

namespace edtest {

// The folder of the running executable.
std::string programFolder();

// Runs a copy of this executable from a new scratch folder (environment variable
// QEL_EDITOR_TEST_COPY set) and removes the folder afterwards; returns the copy's exit status.
// In the copy, returns -1: the caller goes on with its tests.
int runFromScratchFolder(char** argv);

// Copies the shipped password pictures into the program folder.
void copyShippedPictures();
// A fresh copy of the shipped tables in the program folder's "DLM<round>", made the folder of
// alias qellg; returns the access to it.
qel::langedit::TableAccess freshTables(int round);

// Answers every message box (with `reply`, or its first button) and records its text; an
// input dialog gets `input`, a file dialog `fileName` (each accepted).
class MessageAnswerer : public QObject {
public:
    MessageAnswerer();
    QStringList texts;
    QMessageBox::StandardButton reply = QMessageBox::Yes;
    QString input;
    QString fileName;

private:
    void answer();
    QTimer m_timer;
};

// Runs `script` on the editor window once it is shown, then closes the window. Returns after
// the window has been set up and `start` was called (start shows the window modally, e.g. by
// calling QeleditLanguage). Returns the texts of the message boxes shown meanwhile.
QStringList driveEditor(const std::function<void()>& start,
                        const std::function<void(QDialog*)>& script,
                        const QString& input = {}, const QString& fileName = {});

// Controls of the window.
void choose(QDialog* w, const char* box, const QString& country);
bool shown(QDialog* w, const char* name);
void goToKey(QDialog* w, const std::string& key);
// Types `text` into the target text field over its old text and presses Enter.
void typeText(QDialog* w, const QString& text);

} // namespace edtest
