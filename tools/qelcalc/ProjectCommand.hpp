// SPDX-License-Identifier: MIT
// qelcalc project FILE [--json]: the calculation a project file stores. Built only with the
// program's plain classes (QtCore), which hold the project reader and the window's rules.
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
// Reads the file and calculates; prints the rows, or a message and returns non-zero for a file
// that cannot be read, names no case or has incomplete inputs.
int runProjectCommand(const qelload::QellibApi& api, const ProjectOptions& o);

// What runProjectCommand prints: the rows (or JSON document), the message and the status.
struct ProjectOutput {
    int status = 0;
    std::string out;
    std::string err;
};
ProjectOutput projectOutput(const qelload::QellibApi& api, const ProjectOptions& o);

} // namespace qelcalc
