// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

struct RunResult {
    int exitCode = -1;
    // "Starting Error" when the program could not be started, "Timed Out" when the wait ended
    // (the application was asked to quit) while the program still ran, empty otherwise.
    QString status;
};

// Starts `program` with the parameter text `parameters` (split like a command line) and waits
// for its end, processing the events of the user interface meanwhile so that the windows stay
// responsive. The wait also ends when the application is asked to quit.
RunResult RunAndWait(const QString& program, const QString& parameters);
