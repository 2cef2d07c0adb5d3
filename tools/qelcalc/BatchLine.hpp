// SPDX-License-Identifier: MIT
// One line of `qelcalc batch`: a JSON object whose names are calc's options ("case",
// "category", "mass1", "values", "limits", ...) or a project file, turned into the arguments
// the command line would carry, so a batch line is checked by exactly the rules of `calc` and
// `project`.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qelcalc {

class BatchLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BatchLine {
    // "calc" or "project"
    std::string command;
    // the arguments after the command, as on the command line ("--case", "1", "--json", ...)
    std::vector<std::string> arguments;
};

// Reads one line of JSON text:
//  - an object of calc's options without their dashes: {"case": "1", "category": 0,
//    "mass1": 100, "values": [1, 0, 0, 0, 0], "cycles": 500}; a number may also be given as
//    text, "values" as an array of numbers or as the comma list calc takes, a flag ("limits",
//    "accessories") as true or false, and null leaves an option out;
//  - an object {"project": "file"} or a JSON text "file": the calculation a project file stores.
// Throws BatchLineError with the reason for anything else (bad JSON, a nested object, a name
// given twice, a value of the wrong kind). Names calc does not know are passed on, so calc's
// own check names them.
BatchLine parseBatchLine(std::string_view line);

// The same JSON text without the white space between its tokens, so it fits on one line.
std::string compactJson(std::string_view json);

} // namespace qelcalc
