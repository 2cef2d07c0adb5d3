// SPDX-License-Identifier: MIT
// qelcalc project FILE [--json]: the calculation a project file stores. The project reader and
// the calculation window's rules are the program's plain classes (QtCore); they live in the
// module libQelcalcProject.so beside qelcalc, which qelcalc binds only when a project is asked
// for, so every other command runs without Qt.
#pragma once

#include "QellibLoader.hpp"

#include <stdexcept>
#include <string>

namespace qelcalc {

class ProjectCommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ProjectOptions {
    std::string file;
    bool json = false;
};

// Parses argv[2..]; throws ProjectCommandError on a wrong argument.
ProjectOptions parseProjectCommand(int argc, char** argv);

// What the project command prints: the rows (or JSON document), the message and the status.
struct ProjectOutput {
    int status = 0;
    std::string out;
    std::string err;
};

// Reads the file and calculates; a file that cannot be read, names no case or has incomplete
// inputs gives a message and status 1. Binds the project module on first use; when it cannot
// be bound, the message says why and the status is 3 (as for the calculation library).
ProjectOutput projectOutput(const qelload::QellibApi& api, const ProjectOptions& o);
// projectOutput, printed.
int runProjectCommand(const qelload::QellibApi& api, const ProjectOptions& o);

// The module's file: beside the running program.
std::string projectModulePath();

} // namespace qelcalc

// The one export of libQelcalcProject.so. Writes malloc'd texts to *out and *err (the caller
// frees them with free()) and returns the status; lets no exception out.
extern "C" int QelcalcProject(const qelload::QellibApi* api, const char* file, int json,
                              char** out, char** err);
