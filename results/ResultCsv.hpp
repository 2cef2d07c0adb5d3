// SPDX-License-Identifier: MIT
// The result list as CSV for spreadsheets: a header row with SI units, one row per product, the
// figures as the engine returned them (stroke converted to m). Fields are quoted where they need
// it (RFC 4180); numbers use "." whatever the locale; a figure the caller does not have (NaN)
// and the catalogue's "no price" marker are empty cells.
#pragma once

#include <string>
#include <vector>

namespace qelresults {

struct CsvRow {
    std::string designation;
    double W1 = 0, W2 = 0, W3 = 0; // J
    double util = 0;               // % (brakes: braking time, s)
    double W4 = 0;                 // J/h
    double utilHour = 0;           // %
    double impactSpeed = 0;        // m/s
    double effectiveMass = 0;      // kg (profile dampers: returned energy, J)
    double supportForce = 0;       // N, all absorbers
    double decelTime = 0;          // s (profile dampers: spring-back force, N)
    double deceleration = 0;       // m/s^2 (profile dampers: used stroke, mm)
    double angle = 0;              // degrees
    double stroke = 0;             // mm, as the catalogue gives it
    double weMin = 0, weMax = 0;   // kg
    double price = 0;              // in the currency of the calculation; 99999 = on request
    double priceWeb = 0;           // NaN when the caller does not keep it
    int category = -1;             // -1: none
    std::string notes;
};

// The whole text, lines ended by "\r\n" as RFC 4180 has it. `group` is the product group of the
// calculation: profile dampers (3) name the three columns that carry other figures for them.
std::string resultCsv(const std::vector<CsvRow>& rows, int group, const std::string& currency);

// One field, quoted when it holds a comma, a quote, a line break or blanks at either end.
std::string csvField(const std::string& text);

} // namespace qelresults
