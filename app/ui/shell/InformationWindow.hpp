// SPDX-License-Identifier: MIT
// "Info über" of every window: the information window created at start-up, shown modally.
#pragma once

class QWidget;

// Shows the program's information window modally over `parent`; when none was created (a
// window used on its own, as in tests), a new one is shown and freed afterwards.
void showInformationWindow(QWidget* parent);
