// SPDX-License-Identifier: MIT
#include "InformationWindow.hpp"

#include "Splash.hpp"

#include <QApplication>

void showInformationWindow(QWidget* parent) {
    // A splash form already among the top-level widgets is reused; otherwise a stack-local one is
    // shown and destroyed on return.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* splash = qobject_cast<TSplashForm*>(w)) {
            splash->exec();
            return;
        }
    }
    TSplashForm splash(parent);
    splash.exec();
}
