// SPDX-License-Identifier: MIT
// qelprog: the shock-absorber selection program.
#include "calcwindow/HeadlessPrint.hpp"
#include "shell/FontSetup.hpp"
#include "shell/Links.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProcessSetUp.hpp"
#include "core/ProgramFolder.hpp"
#include "shell/HelpWindow.hpp"
#include "shell/hpform.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>

int main(int argc, char* argv[]) {
    setUpProcess();
    startFontSetup(); // on a worker while the toolkit starts; the main window waits for it
    // A headless print needs no screen.
    const bool headless = [&] {
        for (int i = 1; i < argc; ++i)
            if (QByteArray(argv[i]) == "--print-pdf")
                return true;
        return false;
    }();
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qelprog"));
    // No display name: Qt would append it to every window title, mixing its English into the
    // titles of the chosen language.
    QApplication::setOrganizationName(QStringLiteral("Qel Stossdaempfer GmbH"));

    // An installed program writes its settings into the user's folders; the first start copies
    // the shipped defaults there. Without them the program still runs on the defaults.
    // Only windows show the icon: a headless print does not read it.
    if (!headless)
        QApplication::setWindowIcon(QIcon(inProgramFolder(QStringLiteral("pictures/qel_icon.png"))));
    QString seedError;
    if (!seedUserFolders(&seedError)) {
        if (headless)
            fprintf(stderr, "qelprog: %s\n", qPrintable(seedError));
        else
            showMessage(seedError, MsgKind::Warning, mbOK);
    }
    if (headless)
        return runHeadlessPrint(QApplication::arguments());

    // F1 opens the user guide at the section of the window it is pressed in.
    HelpKey helpKey;
    app.installEventFilter(&helpKey);

    Thauptformular mainWindow;
    if (mainWindow.terminationRequested())
        return 1;
    // The information window and the accessories window are built when first asked for and
    // then live for the whole run.
    // "qelprog FILE" opens a project file as "Projekt öffnen" does.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1 && QFileInfo(arguments[1]).isFile())
        mainWindow.openProjectAtStart(QFileInfo(arguments[1]).absoluteFilePath());
    mainWindow.show();
    return QApplication::exec();
}
