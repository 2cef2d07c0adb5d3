// SPDX-License-Identifier: MIT
// qelprog: the shock-absorber selection program.
#include "calcwindow/HeadlessPrint.hpp"
#include "dialogs/Accessories.hpp"
#include "shell/Links.hpp"
#include "shell/ProgramFolder.hpp"
#include "shell/Splash.hpp"
#include "shell/hpform.hpp"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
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
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QApplication::setOrganizationName(QStringLiteral("Qel Stossdaempfer GmbH"));
    QApplication::setWindowIcon(QIcon(inProgramFolder(QStringLiteral("pictures/qel_icon.png"))));

    if (isHeadlessPrint(QApplication::arguments()))
        return runHeadlessPrint(QApplication::arguments());

    Thauptformular mainWindow;
    if (mainWindow.terminationRequested())
        return 1;
    // The information window lives for the whole run and is shown on demand.
    auto* splash = new TSplashForm(&mainWindow);
    mainWindow.setInformationWindow(splash);
    // So does the accessories window, which shows the accessory lists of the results.
    new TfrmAccessories(&mainWindow);
    mainWindow.show();
    return QApplication::exec();
}
