// SPDX-License-Identifier: MIT
// The font configuration read on a worker thread while the program starts. Its first text
// measurement makes the toolkit set up fontconfig (parsing its configuration files and reading
// the font list), the largest single step of the start; begun first thing in main(), that runs
// on the second core while the main thread connects to the display and builds the window.
#pragma once

// Starts reading the font configuration; call first in main(), before the application object.
// Does nothing when it runs or ran already.
void startFontSetup();
// Waits until the font configuration is read; call before the first window is built. Safe to
// call when nothing was started. (Fontconfig serialises a concurrent first use itself: a text
// measured before this only repeats the work, it does not break.)
void finishFontSetup();
