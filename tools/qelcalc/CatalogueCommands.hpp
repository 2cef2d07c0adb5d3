// SPDX-License-Identifier: MIT
// The catalogue commands of qelcalc: accessories of a calculation's rows, stroke lists, sort
// orders and the usage statistics, each over the exports of libQellib.
#pragma once

#include "QellibLoader.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace qelcalc {

class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Accessory slots per result row, as the program's accessory window has them.
inline constexpr int kAccessorySlots = 25;

// One accessory: article, code, description, price, web price, delivery time, type extension,
// picture.
using AccessoryTexts = std::array<std::string, 8>;
inline constexpr const char* kAccessoryKeys[8] = {"article",   "code",      "description",
                                                  "price",     "price_web", "lead_time",
                                                  "type_ext",  "picture"};

struct RowAccessories {
    std::string article;
    std::vector<AccessoryTexts> items;
};

// Exit status when the library reports a failure (an error code, a catalogue that cannot be
// read, a statistics file that cannot be written); the message goes to standard error.
inline constexpr int kExitLibraryFailure = 4;

// QelgetLastFailure of the last call, in UTF-8 (empty when nothing failed).
std::string lastFailure(const qelload::QellibApi& api);
// Prints "qelcalc: <failure>" to standard error when the last call failed; true when it did.
bool reportFailure(const qelload::QellibApi& api);

// Qelaccessories for the `rows` rows of the last calculation.
std::vector<RowAccessories> askAccessories(const qelload::QellibApi& api, int rows, int edition,
                                           const std::string& currency);

// A catalogue command parsed from the command line (strokes, orders, stats).
struct CatalogueCommand {
    std::string name;
    int category = 0;
    std::string column = "stroke_nominal";
    bool talix = false;
    int setting = 0, lang = 0, prodgrp = 0;
    std::string spname;
    bool json = false;
};

// Parses argv[2..]; throws CommandError on a wrong argument.
CatalogueCommand parseCatalogueCommand(const std::string& name, int argc, char** argv);
int runCatalogueCommand(const qelload::QellibApi& api, const CatalogueCommand& c);

} // namespace qelcalc
