// SPDX-License-Identifier: MIT
// Printing a stored project without a window on screen, for batch work:
//
//   qelprog --print-pdf OUT.pdf --kind A|T|A1 PROJECTFILE
#pragma once

#include <QStringList>

class ProgramStart;

// Reads the project, calculates it through the library by the calculation window's rules (no
// window is built), chooses its stored type and writes the report of `--kind` as a PDF file.
// Messages go to the error output. Returns the exit status: 0 written, 1 failure, 2 bad
// arguments.
int runHeadlessPrint(const QStringList& args);

// The program's start as far as a print needs it: the settings, the unit tables, both libraries
// (the calculation library bound on a worker meanwhile, its catalogue checked) and the start
// country's texts, each problem said as the program's start says it. No widget is built, no
// picture of the main window decoded, no setting written. False when a library cannot be bound.
bool startForPrint(ProgramStart& start);
