// SPDX-License-Identifier: MIT
// The fonts set up on a worker thread while the program starts. The first text measurement
// makes the toolkit set up fontconfig (parsing its configuration files, reading the font
// cache) and fill its own font database from fontconfig's list: the largest steps of the
// start. Begun first thing in main(), they run on the second core while the main thread
// connects to the display and builds the window.
#pragma once

// Starts setting up fontconfig; call first in main(), before the application object. Does
// nothing when it runs or ran already.
void startFontSetup();
// Once the application object exists: the worker goes on to fill the toolkit's font database
// (thread-safe by its own lock: a text measured meanwhile waits for it instead of repeating it)
// and, for a program that shows windows (`windowFont`), to measure the windows' font, whose
// fallback fonts it then resolves. A print in its own fonts does without.
void startFontDatabase(bool windowFont = true);
// Waits until fontconfig is set up; call before the first window is built. Safe to call when
// nothing was started. (Fontconfig serialises a concurrent first use itself: a text measured
// before this only repeats the work, it does not break.)
void finishFontSetup();
// Waits until the worker no longer uses the toolkit (its font database filled, or not asked
// for); call before the application object may go, e.g. when the main window closes.
void endFontSetup();
