// SPDX-License-Identifier: MIT
#include "ResultCsv.hpp"

#include <charconv>
#include <cmath>

namespace qelresults {
namespace {

// The catalogue's price-on-request value. A price equal to it becomes an empty cell.
constexpr double kNoPrice = 99999;

// NaN and infinity give an empty cell. to_chars writes the shortest text that reads back to the
// same double, always with ".", so 0.1 gives "0.1".
std::string number(double v) {
    if (!std::isfinite(v))
        return {};
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string price(double v) { return v == kNoPrice ? std::string() : number(v); }

} // namespace

// Wraps the field in quotes and doubles each quote inside, so `a "b"` becomes `"a ""b"""`. Text
// needing none of this is returned unchanged.
std::string csvField(const std::string& text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string resultCsv(const std::vector<CsvRow>& rows, int group, const std::string& currency) {
    // Only group 3 renames three columns; the cells still come from the same CsvRow fields.
    const bool profile = group == 3;
    // With no currency the price headers carry no unit.
    const std::string money = currency.empty() ? std::string() : " [" + currency + "]";
    const std::vector<std::string> header = {
        "designation",
        "W1 [J]",
        "W2 [J]",
        "W3 [J]",
        "utilisation per stroke [%]",
        "W4 [J/h]",
        "utilisation per hour [%]",
        "impact speed [m/s]",
        profile ? "returned energy [J]" : "effective mass [kg]",
        "support force [N]",
        profile ? "spring-back force [N]" : "deceleration time [s]",
        profile ? "used stroke [m]" : "deceleration [m/s^2]",
        "angle [deg]",
        "stroke [m]",
        "effective mass min [kg]",
        "effective mass max [kg]",
        "price" + money,
        "web price" + money,
        "category",
        "notes",
    };
    std::string out;
    // Writes one line: fields passed through csvField, separated by commas, ended by "\r\n".
    const auto line = [&out](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i)
                out += ',';
            out += csvField(fields[i]);
        }
        out += "\r\n";
    };
    line(header);
    for (const CsvRow& r : rows) {
        // Fields follow the header order. For profile dampers the deceleration field holds the
        // used stroke in mm and is divided by 1000 to give m. The catalogue stroke is always
        // converted from mm, and category -1 gives an empty cell.
        line({r.designation, number(r.W1), number(r.W2), number(r.W3), number(r.util),
              number(r.W4), number(r.utilHour), number(r.impactSpeed), number(r.effectiveMass),
              number(r.supportForce), number(r.decelTime),
              number(profile ? r.deceleration / 1000 : r.deceleration), number(r.angle),
              number(r.stroke / 1000), number(r.weMin), number(r.weMax), price(r.price),
              price(r.priceWeb), r.category < 0 ? std::string() : std::to_string(r.category),
              r.notes});
    }
    return out;
}

} // namespace qelresults
