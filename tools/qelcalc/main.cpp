// SPDX-License-Identifier: MIT
// qelcalc: batch calculations from the command line. Binds libQellib.so from its own folder at
// run time, like the graphical program, and prints the result rows as a table or as JSON.
#include "BatchLine.hpp"
#include "CatalogueCommands.hpp"
#include "JsonText.hpp"
#include "LimitsCall.hpp"
#include "NoFitCall.hpp"
#include "Sizing.hpp"
#include "ProjectCommand.hpp"
#include "QellibLoader.hpp"
#include "ResultCsv.hpp"
#include "StopCall.hpp"
#include "Utf16.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 20; // the result arrays hold twenty rows, like the program's result table

// Thrown for any wrong command line; main prints its message and the usage text on standard error
// and exits with status 2, and in a batch it becomes the line's "input_error" instead.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Printed on standard output with status 0 for help, and on standard error after the message of
// every UsageError.
const char* const kUsage =
    "usage:\n"
    "  qelcalc calc --case ID --category N [--env TEXT] [--currency CODE] [--cycles X]\n"
    "               [--absorbers N] [--angular 0|1] [--hit-mode N] [--order N]\n"
    "               [--mass1 KG] [--mass2 KG] [--stroke MM] [--temperature C]\n"
    "               [--values v0,v1,v2,v3,v4] [--limits] [--accessories [--edition N]]\n"
    "               [--curves] [--json | --csv]\n"
    "               --accessories also lists the accessories of every row\n"
    "               --curves adds the stop of every row: F(s), v, a and t over the stroke\n"
    "               --csv prints the result list as CSV (SI units in the header)\n"
    "  qelcalc strokes --category N [--column NAME] [--json]\n"
    "                        \"Auto\" and the strokes of a product group (stroke_nominal,\n"
    "                        stroke_inchnom, thread)\n"
    "  qelcalc orders [--talix] [--json]  sort-order texts of shock absorbers (profile dampers)\n"
    "  qelcalc stats SETTING LANG PRODGRP [NAME]  counts one use in data_stats/\n"
    "  qelcalc project FILE [--json]  the calculation a project file stores, with the rows\n"
    "                        the calculation window shows for it\n"
    "  qelcalc batch [FILE|-]  one calculation per line of JSON (calc's options without\n"
    "                        dashes, or a project file); one JSON result per line, in order\n"
    "  qelcalc vtoh V        drop height (m) for a speed V (m/s)\n"
    "  qelcalc htov H        speed (m/s) after a drop of H (m)\n"
    "  qelcalc force D1 D2 P cylinder force (N): piston D1, rod D2 (mm), pressure P (bar)\n"
    "  qelcalc vd A B C      A/B*C/1000\n"
    "exit status: 0 done; 1 unexpected fault; 2 bad arguments; 3 the library cannot be loaded;\n"
    "  4 the library reports a failure (an error code, a catalogue or statistics file that\n"
    "  cannot be read or written), said on standard error after the output\n";

// Parses one decimal figure; "what" names the option or argument, so the message says where the
// text came from.
double parseNumber(const std::string& what, const std::string& text) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // A leading '+' is stepped over by hand, since std::from_chars does not accept one; "+2.5"
    // then reads as 2.5.
    if (!text.empty() && *first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be consumed: "12x" stops at 'x' and is refused, as are an empty text and
    // a figure out of double's range.
    if (text.empty() || ec != std::errc() || ptr != last)
        throw UsageError(what + ": \"" + text + "\" is not a number");
    return value;
}

// Reads through long long so that a figure beyond int can be refused rather than wrapped.
int parseInteger(const std::string& what, const std::string& text) {
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (!text.empty() && *first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // "3000000000" parses as long long but exceeds INT32_MAX and is refused; "2.5" stops at '.'
    // and is refused as well.
    if (text.empty() || ec != std::errc() || ptr != last || value < INT32_MIN ||
        value > INT32_MAX)
        throw UsageError(what + ": \"" + text + "\" is not a whole number");
    return static_cast<int>(value);
}

// Splits on commas and parses each piece with parseNumber, so the result always has at least one
// element; "1.5,2" gives {1.5, 2}, while "1,,2" or a trailing comma leaves an empty piece and
// throws.
std::vector<double> parseList(const std::string& what, const std::string& text) {
    std::vector<double> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // When no comma is left, comma is npos, so comma - start is huge and substr takes the rest
        // of the text.
        values.push_back(parseNumber(what, text.substr(start, comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return values;
}

// Shortest text that reads back as the same double; "." as decimal separator.
std::string num(double v) {
    // NaN and the infinities get fixed spellings here; a NaN's sign is never shown.
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v > 0 ? "inf" : "-inf";
    char buf[64];
    // std::to_chars with neither format nor precision writes the shortest form that reads back
    // exactly, e.g. 0.1 gives "0.1", not 0.1000000000000000055.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Ten significant digits for the readable table.
std::string shortNum(double v) {
    char buf[64];
    // %.10g turns 1.0/3 into "0.3333333333" and drops trailing zeros, so 2.5 stays "2.5".
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// JSON has no NaN or Infinity, so every non-finite value, including the NaN marker of an unwritten
// cell, becomes null.
std::string jsonNum(double v) { return std::isfinite(v) ? num(v) : "null"; }


// The defaults are those of the calculation window: its first sort order, 20 C, and the
// environment text it builds without options (profile dampers on their current route).
struct CalcOptions {
    std::string caseId;
    // Optional so that a missing --category can be told apart from any figure; parseCalc refuses
    // the command without it.
    std::optional<int> category;
    // Left empty when --env is absent; parseCalc then fills in a default that depends on the
    // category.
    std::optional<std::string> env;
    std::string currency = "EUR";
    int cycles = 1, absorbers = 1, angular = 0, hitMode = 0, order = 1;
    double mass1 = 0, mass2 = 0, stroke = 0, temperature = 20;
    // The list is handed on with its highest index (size - 1), so the five defaults go out as
    // index 4; --values may replace it with a list of any length.
    std::vector<double> values{0, 0, 0, 0, 0};
    bool json = false;
    bool limits = false;
    bool accessories = false;
    bool curves = false;
    bool csv = false;
    // Read only when --accessories is given; it is passed on with the accessory question.
    int edition = 1;
};

// Starts at argv[2] because argv[1] is the command word; when an option is given twice, the later
// value wins.
CalcOptions parseCalc(int argc, char** argv) {
    CalcOptions o;
    bool haveCase = false;
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--json") {
            o.json = true;
            continue;
        }
        if (opt == "--limits") {
            o.limits = true;
            continue;
        }
        if (opt == "--accessories") {
            o.accessories = true;
            continue;
        }
        if (opt == "--curves") {
            o.curves = true;
            continue;
        }
        if (opt == "--csv") {
            o.csv = true;
            continue;
        }
        // Anything that is neither a known flag nor starts with "--" is refused here, before its
        // value is looked for.
        if (opt.rfind("--", 0) != 0)
            throw UsageError("unexpected argument \"" + opt + "\"");
        // Consumes the next argument as this option's value and advances i past it; "--stroke" as
        // the last argument gives "--stroke needs a value".
        const auto arg = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError(opt + " needs a value");
            return argv[++i];
        };
        if (opt == "--case") { o.caseId = arg(); haveCase = true; }
        else if (opt == "--category") o.category = parseInteger(opt, arg());
        else if (opt == "--env") o.env = arg();
        else if (opt == "--currency") o.currency = arg();
        else if (opt == "--cycles") o.cycles = parseInteger(opt, arg());
        else if (opt == "--absorbers") o.absorbers = parseInteger(opt, arg());
        else if (opt == "--angular") o.angular = parseInteger(opt, arg());
        else if (opt == "--hit-mode") o.hitMode = parseInteger(opt, arg());
        else if (opt == "--order") o.order = parseInteger(opt, arg());
        else if (opt == "--edition") o.edition = parseInteger(opt, arg());
        else if (opt == "--mass1") o.mass1 = parseNumber(opt, arg());
        else if (opt == "--mass2") o.mass2 = parseNumber(opt, arg());
        else if (opt == "--stroke") o.stroke = parseNumber(opt, arg());
        else if (opt == "--temperature") o.temperature = parseNumber(opt, arg());
        else if (opt == "--values") o.values = parseList(opt, arg());
        else throw UsageError("unknown option \"" + opt + "\"");
    }
    // The window's edits take no minus sign and count strokes and absorbers from one: a negative
    // figure here would be another calculation (a negative mass, an emergency stop), not this one.
    const auto notNegative = [](const char* what, double v) {
        // The check runs on doubles, so the integer --cycles is converted here; zero passes.
        if (v < 0)
            throw UsageError(std::string(what) + ": " + num(v) + " is negative");
    };
    notNegative("--mass1", o.mass1);
    notNegative("--mass2", o.mass2);
    notNegative("--stroke", o.stroke);
    notNegative("--cycles", o.cycles);
    for (double v : o.values)
        notNegative("--values", v);
    // Absorbers are counted from one, so zero and below are refused, unlike cycles, which may be
    // zero.
    if (o.absorbers < 1)
        throw UsageError("--absorbers: " + std::to_string(o.absorbers) + " is below 1");
    // Tracked apart from caseId so that an explicitly empty --case "" counts as given.
    if (!haveCase)
        throw UsageError("calc needs --case");
    if (!o.category)
        throw UsageError("calc needs --category");
    // Category 3 gets its own default environment text and every other category the other; an
    // explicit --env is never replaced.
    if (!o.env)
        o.env = *o.category == 3 ? "0300011" : "0000011";
    // CSV and JSON are both complete output formats, so only one may be chosen.
    if (o.csv && o.json)
        throw UsageError("--csv and --json exclude each other");
    // The CSV holds the result list only, so options that add per-row sections are refused with
    // --csv.
    if (o.csv && (o.curves || o.limits || o.accessories))
        throw UsageError("--csv prints the result list alone (no --curves, --limits, --accessories)");
    return o;
}

// The result arrays of one call. Cells the library leaves alone keep a marker (NaN, INT_MIN,
// NULL) so that the output shows "not written" rather than an invented value.
struct Results {
    // -1 stands for "not written": runCalc clamps a negative count to zero rows and prints it as
    // null in JSON.
    int32_t count = -1;
    int32_t error = -1;
    const char16_t* article[kRows]{};
    const char16_t* notes[kRows]{};
    const char16_t* picture[kRows]{};
    const char16_t* spare[kRows]{};
    double W1[kRows], W2[kRows], W3[kRows], util[kRows], W4[kRows], utilHour[kRows];
    double vD[kRows], me[kRows], support[kRows], decelTime[kRows], decel[kRows], angle[kRows];
    double stroke[kRows], weMin[kRows], weMax[kRows], price[kRows], priceWeb[kRows];
    int32_t category[kRows];

    // Fills every number column with NaN before the call, so that a cell the library skips prints
    // as "-" or null instead of stale memory.
    Results() {
        for (double* a : {W1, W2, W3, util, W4, utilHour, vD, me, support, decelTime, decel,
                          angle, stroke, weMin, weMax, price, priceWeb})
            for (int i = 0; i < kRows; ++i)
                a[i] = std::nan("");
        // INT32_MIN marks an unwritten category; it prints as "-", null, or -1 in the CSV.
        for (int i = 0; i < kRows; ++i)
            category[i] = INT32_MIN;
    }
};

// A null text pointer reads as an empty string, so unwritten article, notes and picture cells
// print as "".
std::string text(const char16_t* t) { return t ? qel::utf::toUtf8(t) : std::string(); }

// The limit values of one result row, asked in the same process right after the calculation.
using qelresults::RowLimits;
using qelresults::askLimits;

// With `jsonOut` (a batch line) the JSON document goes there, not to standard output, and a
// failure is only in its "failure".
int runCalc(const qelload::QellibApi& api, const CalcOptions& o, std::string* jsonOut = nullptr) {
    // The UTF-16 copies live until the function returns, so the pointers handed to the library
    // stay valid throughout the call and the later questions.
    const std::u16string caseId = qel::utf::toUtf16(o.caseId);
    const std::u16string env = qel::utf::toUtf16(*o.env);
    const std::u16string currency = qel::utf::toUtf16(o.currency);
    Results r;
    // Each array goes out with its highest index rather than its length: 19 for twenty rows.
    const int32_t high = kRows - 1;
    // Pointers are passed in the library's argument order, each followed by its highest index; the
    // values list is passed with size - 1, e.g. 4 for five values.
    api.Qelapplication(
        caseId.c_str(), env.c_str(), currency.c_str(), *o.category, o.cycles, o.absorbers,
        o.angular, 0, o.hitMode, o.order, o.mass1, o.mass2, o.stroke, o.temperature,
        o.values.data(), static_cast<int32_t>(o.values.size()) - 1, &r.count, r.article, high,
        r.W1, high, r.W2, high, r.W3, high, r.util, high, r.W4, high, r.utilHour, high, r.vD,
        high, r.me, high, r.support, high, r.decelTime, high, r.decel, high, r.angle, high,
        r.stroke, high, r.weMin, high, r.weMax, high, r.price, high, r.priceWeb, high, r.notes,
        high, r.picture, high, r.spare, high, r.category, high, &r.error);
    // The count is clamped to the arrays: a count of 25 shows 20 rows and a negative count shows
    // none.
    const int rows = r.count < 0 ? 0 : (r.count > kRows ? kRows : r.count);
    // Why the calculation failed, or why the catalogue could not be read (a broken catalogue
    // must not look like "nothing fits").
    std::string failure = qelcalc::lastFailure(api);
    // When the library gives no failure text but a non-zero error code, the code itself becomes
    // the failure.
    if (failure.empty() && r.error != 0)
        failure = "the library reported error code " + std::to_string(r.error);
    // A non-zero error explains itself through the failure text; otherwise the library is asked
    // why nothing fits, which may be empty.
    const std::string reason = r.error != 0 ? "the calculation failed: " + failure
                                            : qelresults::noFitText(qelresults::askNoFit(api));
    // Accessories are asked only with --accessories, one entry per shown row, in the chosen
    // edition and currency.
    const std::vector<qelcalc::RowAccessories> accessories =
        o.accessories ? qelcalc::askAccessories(api, rows, o.edition, o.currency)
                      : std::vector<qelcalc::RowAccessories>{};
    // A failure met while asking for accessories is taken only if the calculation left none, so
    // the first failure wins.
    if (o.accessories && failure.empty())
        failure = qelcalc::lastFailure(api);
    // Output first, then the failure on standard error and a status that says so.
    const auto finish = [&failure, jsonOut] {
        if (failure.empty())
            return 0;
        if (!jsonOut)
            std::fprintf(stderr, "qelcalc: %s\n", failure.c_str());
        return qelcalc::kExitLibraryFailure;
    };
    // The stops right after the calculation, before anything else asks the library.
    std::vector<qelresults::StopAnswer> stops;
    // Row numbers go to the library counted from one, so askStop(api, 1) is the first row.
    if (o.curves)
        for (int i = 0; i < rows; ++i)
            stops.push_back(qelresults::askStop(api, i + 1));
    // The sizing guidance: asked after everything above, since the margins run limit searches.
    const qelresults::Guidance guidance = qelresults::askGuidance(api, rows, true);
    // The article texts are handed to guidanceText so that its sentence can name rows by article.
    std::vector<std::string> articles;
    for (int i = 0; i < rows; ++i)
        articles.push_back(text(r.article[i]));
    const std::string recommendation = qelresults::guidanceText(guidance, articles);
    // Gives null when the guidance holds fewer rows than the table, so every guidance cell falls
    // back to "-" or null for such rows.
    const auto rowGuidance = [&](int i) -> const qelresults::RowGuidance* {
        return i < static_cast<int>(guidance.rows.size()) ? &guidance.rows[static_cast<size_t>(i)]
                                                          : nullptr;
    };
    std::vector<RowLimits> limits;
    // Limits are asked row by row, counted from one, only with --limits; limits[i] then exists for
    // every shown row.
    if (o.limits)
        for (int i = 0; i < rows; ++i)
            limits.push_back(askLimits(api, i + 1));
    // Pairs a JSON or table key with a pointer to the RowLimits member, so one loop prints all
    // seven limits in this order.
    struct LimitField {
        const char* key;
        double RowLimits::*value;
    };
    const LimitField limitFields[] = {
        {"mass_min", &RowLimits::massMin},   {"mass_max", &RowLimits::massMax},
        {"value_min", &RowLimits::valueMin}, {"value_max", &RowLimits::valueMax},
        {"cycles_max", &RowLimits::cycles},  {"force_max", &RowLimits::force},
        {"torque_max", &RowLimits::torque},
    };

    // Pairs a column key with its result array; the order of the fields array is the column order
    // in JSON and in the table.
    struct Field {
        const char* key;
        const double* values;
    };
    // 99999 is the catalogue's marker of a missing price.
    const auto isPrice = [&](const Field& f) {
        // Compares array addresses, so only the two price columns take the 99999 rule; a 99999 in
        // any other column prints as a number.
        return f.values == r.price || f.values == r.priceWeb;
    };
    const auto noPrice = [](double v) { return v == 99999; };
    const Field fields[] = {
        {"W1", r.W1},         {"W2", r.W2},           {"W3", r.W3},
        {"util", r.util},     {"W4", r.W4},           {"util_hour", r.utilHour},
        {"vD", r.vD},         {"me", r.me},           {"support_force", r.support},
        {"decel_time", r.decelTime}, {"decel", r.decel}, {"angle", r.angle},
        {"stroke", r.stroke}, {"we_min", r.weMin},    {"we_max", r.weMax},
        {"price", r.price},   {"price_web", r.priceWeb},
    };

    // CSV ends after the list; reason, guidance and notes are not printed in this format, but a
    // failure still reaches standard error and the status.
    if (o.csv) {
        std::vector<qelresults::CsvRow> list;
        for (int i = 0; i < rows; ++i) {
            qelresults::CsvRow row;
            row.designation = text(r.article[i]);
            row.W1 = r.W1[i];
            row.W2 = r.W2[i];
            row.W3 = r.W3[i];
            row.util = r.util[i];
            row.W4 = r.W4[i];
            row.utilHour = r.utilHour[i];
            row.impactSpeed = r.vD[i];
            row.effectiveMass = r.me[i];
            row.supportForce = r.support[i];
            row.decelTime = r.decelTime[i];
            row.deceleration = r.decel[i];
            row.angle = r.angle[i];
            row.stroke = r.stroke[i];
            row.weMin = r.weMin[i];
            row.weMax = r.weMax[i];
            row.price = r.price[i];
            row.priceWeb = r.priceWeb[i];
            // The CSV carries -1 where the library wrote no category.
            row.category = r.category[i] == INT32_MIN ? -1 : r.category[i];
            row.notes = text(r.notes[i]);
            list.push_back(std::move(row));
        }
        // resultCsv receives the calculation's category and currency along with the rows.
        std::fputs(qelresults::resultCsv(list, *o.category, o.currency).c_str(), stdout);
        return finish();
    }

    // A batch line takes this path even without --json, since its result must be a JSON object.
    if (o.json || jsonOut) {
        // count is null when the library left its -1 marker; "reason" and "failure" appear only
        // when non-empty, and recommended_row is null unless the library named a row (counted from
        // one).
        std::string out = "{\n  \"case\": " + qelresults::jsonString(o.caseId) +
                          ",\n  \"category\": " + std::to_string(*o.category) +
                          ",\n  \"error\": " + std::to_string(r.error) +
                          ",\n  \"count\": " + (r.count < 0 ? "null" : std::to_string(r.count)) +
                          (reason.empty() ? "" : ",\n  \"reason\": " + qelresults::jsonString(reason)) +
                          (failure.empty() ? "" : ",\n  \"failure\": " + qelresults::jsonString(failure)) +
                          ",\n  \"guidance\": {\"recommended_row\": " +
                          (guidance.recommendedRow > 0 ? std::to_string(guidance.recommendedRow)
                                                       : std::string("null")) +
                          ", \"reason\": " + std::to_string(guidance.reason) +
                          ", \"limit\": " + jsonNum(guidance.guidanceLimit) +
                          ", \"near_limit\": " + jsonNum(guidance.nearLimit) +
                          (recommendation.empty() ? ""
                                                  : ", \"sentence\": " + qelresults::jsonString(recommendation)) +
                          "}" +
                          ",\n  \"rows\": [";
        for (int i = 0; i < rows; ++i) {
            // Only the first row opens without a comma, so the array stays valid JSON.
            out += i ? ",\n    {" : "\n    {";
            out += "\"article\": " + qelresults::jsonString(text(r.article[i]));
            // A price of 99999 becomes null, and so does any NaN through jsonNum, so the output
            // never invents a figure.
            for (const Field& f : fields)
                out += std::string(", \"") + f.key + "\": " +
                       (isPrice(f) && noPrice(f.values[i]) ? "null" : jsonNum(f.values[i]));
            out += ", \"notes\": " + qelresults::jsonString(text(r.notes[i]));
            out += ", \"picture\": " + qelresults::jsonString(text(r.picture[i]));
            out += ", \"category\": " +
                   (r.category[i] == INT32_MIN ? std::string("null")
                                               : std::to_string(r.category[i]));
            // Sizing guidance: null where the library gives none for the row.
            const qelresults::RowGuidance* g = rowGuidance(i);
            // recommendedRow counts from one and i from zero, hence the i + 1.
            out += std::string(", \"recommended\": ") +
                   (guidance.recommendedRow == i + 1 ? "true" : "false");
            // A total price of 99999 follows the same "no price" rule as the price columns and
            // prints as null.
            out += ", \"total_price\": " +
                   (g && !noPrice(g->totalPrice) ? jsonNum(g->totalPrice) : std::string("null"));
            out += ", \"required_accessories\": [";
            if (g)
                for (size_t a = 0; a < g->accessories.size(); ++a)
                    out += (a ? ", " : "") + qelresults::jsonString(g->accessories[a]);
            out += "]";
            out += ", \"decel_payload\": " + (g ? jsonNum(g->decelPayload) : std::string("null"));
            // All four margins come from the row's guidance; the whole object is null when the
            // library gives no guidance for the row.
            out += ", \"margins\": " +
                   (g ? "{\"mass\": " + jsonNum(g->marginMass) + ", \"speed\": " +
                            jsonNum(g->marginSpeed) + ", \"cycles\": " +
                            jsonNum(g->marginCycles) + ", \"force\": " +
                            jsonNum(g->marginForce) + "}"
                      : std::string("null"));
            // limits holds one entry per shown row whenever --limits is set, so indexing by i
            // stays in range.
            if (o.limits) {
                out += ", \"limits\": {";
                bool first = true;
                for (const LimitField& f : limitFields) {
                    out += std::string(first ? "\"" : ", \"") + f.key +
                           "\": " + jsonNum(limits[static_cast<size_t>(i)].*f.value);
                    first = false;
                }
                out += "}";
            }
            if (o.curves) {
                // stops was filled for every shown row under --curves; a row whose stop could not
                // be worked out carries its problem text instead of curves.
                const qelresults::StopAnswer& stop = stops[static_cast<size_t>(i)];
                if (stop.ok)
                    out += ", \"curves\": " + qelresults::stopCurvesJson(stop) +
                           ", \"stop\": " + qelresults::stopFiguresJson(stop);
                else
                    out += ", \"curves\": null, \"curves_problem\": " + qelresults::jsonString(stop.problem);
            }
            if (o.accessories) {
                out += ", \"accessories\": [";
                const auto& items = accessories[static_cast<size_t>(i)].items;
                for (size_t a = 0; a < items.size(); ++a) {
                    out += a ? ", {" : "{";
                    // Each accessory is eight texts, written under the eight names in
                    // kAccessoryKeys in the same order.
                    for (size_t k = 0; k < 8; ++k)
                        out += std::string(k ? ", \"" : "\"") + qelcalc::kAccessoryKeys[k] +
                               "\": " + qelresults::jsonString(items[a][k]);
                    out += "}";
                }
                out += "]";
            }
            out += "}";
        }
        // With no rows the array closes on the same line, giving "rows": [] instead of an empty
        // indented block.
        out += rows ? "\n  ]\n}\n" : "]\n}\n";
        // In a batch the document is handed back to runBatch and nothing is written here.
        if (jsonOut)
            *jsonOut = std::move(out);
        else
            std::fputs(out.c_str(), stdout);
        return finish();
    }

    // The header clamps a negative count to 0 but shows the library's count, which may exceed the
    // twenty rows printed below.
    std::printf("case %s, category %d: error code %d, %d row(s)\n", o.caseId.c_str(),
                *o.category, r.error, r.count < 0 ? 0 : r.count);
    // The no-fit reason is printed even when rows exist, whenever the library gives one.
    if (!reason.empty())
        std::printf("no product fits: %s\n", reason.c_str());
    if (!recommendation.empty())
        std::printf("recommended: row %d, %s\n", guidance.recommendedRow, recommendation.c_str());
    // With no rows there is no table to print, but the status still comes from finish.
    if (rows == 0)
        return finish();
    // Prints one table line: the key left-aligned in 14 columns, then one 16-wide cell per row
    // computed by cell(i).
    const auto line = [&](const char* key, auto cell) {
        std::printf("%-14s", key);
        for (int i = 0; i < rows; ++i)
            std::printf(" %16s", cell(i).c_str());
        std::printf("\n");
    };
    line("article", [&](int i) { return text(r.article[i]); });
    for (const Field& f : fields)
        line(f.key, [&](int i) {
            // A price of 99999 reads "on request" and an unwritten cell "-"; any other value gets
            // ten significant digits.
            if (isPrice(f) && noPrice(f.values[i]))
                return std::string("on request");
            return std::isnan(f.values[i]) ? std::string("-") : shortNum(f.values[i]);
        });
    line("category", [&](int i) {
        return r.category[i] == INT32_MIN ? std::string("-") : std::to_string(r.category[i]);
    });
    line("picture", [&](int i) { return text(r.picture[i]); });
    // Wraps line() so that rows the library gave no guidance for show "-" without each cell
    // checking for it.
    const auto guidanceLine = [&](const char* key, auto cell) {
        line(key, [&](int i) {
            const qelresults::RowGuidance* g = rowGuidance(i);
            return g ? cell(*g) : std::string("-");
        });
    };
    // Marks the recommended row with "*" and leaves the other cells blank.
    line("recommended", [&](int i) {
        return std::string(guidance.recommendedRow == i + 1 ? "*" : "");
    });
    guidanceLine("total_price", [&](const qelresults::RowGuidance& g) {
        return noPrice(g.totalPrice) ? std::string("on request") : shortNum(g.totalPrice);
    });
    guidanceLine("decel_payload", [](const qelresults::RowGuidance& g) {
        return std::isnan(g.decelPayload) ? std::string("-") : shortNum(g.decelPayload);
    });
    // Rounds to one decimal before printing: 12.34 becomes round(123.4) / 10 = 12.3, printed as
    // "12.3%".
    const auto margin = [](double v) {
        return std::isnan(v) ? std::string("-") : shortNum(std::round(v * 10) / 10) + "%";
    };
    guidanceLine("margin_mass", [&](const qelresults::RowGuidance& g) { return margin(g.marginMass); });
    guidanceLine("margin_speed",
                 [&](const qelresults::RowGuidance& g) { return margin(g.marginSpeed); });
    guidanceLine("margin_cycles",
                 [&](const qelresults::RowGuidance& g) { return margin(g.marginCycles); });
    guidanceLine("margin_force",
                 [&](const qelresults::RowGuidance& g) { return margin(g.marginForce); });
    // Limits are printed as they are, so a NaN limit appears as shortNum's "nan" rather than "-".
    if (o.limits)
        for (const LimitField& f : limitFields)
            line(f.key, [&](int i) { return shortNum(limits[static_cast<size_t>(i)].*f.value); });
    for (int i = 0; i < rows; ++i)
        std::printf("notes %d: %s\n", i + 1, text(r.notes[i]).c_str());
    // Stops are listed only with --curves; otherwise stops is empty and this loop prints nothing.
    for (int i = 0; i < static_cast<int>(stops.size()); ++i) {
        const qelresults::StopAnswer& stop = stops[static_cast<size_t>(i)];
        if (!stop.ok) {
            std::printf("stop %d: %s\n", i + 1, stop.problem.c_str());
            continue;
        }
        const QelStopFigures& f = stop.figures;
        // The remaining speed is mentioned only when it is above zero.
        const std::string left =
            f.endSpeed > 0 ? ", " + shortNum(f.endSpeed) + " m/s left at the end" : "";
        // Time and distance are multiplied by 1000 to print as ms and mm; peak force is given for
        // one absorber.
        std::printf("stop %d: peak force %s N (one absorber), peak deceleration %s m/s^2, "
                    "stopping time %s ms over %s mm, energy %s J%s\n",
                    i + 1, shortNum(f.peakForce).c_str(), shortNum(f.peakDeceleration).c_str(),
                    shortNum(f.stopTime * 1000).c_str(), shortNum(f.stopDistance * 1000).c_str(),
                    shortNum(f.energy).c_str(), left.c_str());
    }
    // Each accessory prints its texts in the order 0, 1, 3, 4, 5, 6, with text 2 last on the line.
    for (int i = 0; i < static_cast<int>(accessories.size()); ++i) {
        const qelcalc::RowAccessories& row = accessories[static_cast<size_t>(i)];
        std::printf("accessories %d (%s):\n", i + 1, row.article.c_str());
        for (const qelcalc::AccessoryTexts& a : row.items)
            std::printf("  %-16s code %-3s %10s %10s  %-12s %-6s %s\n", a[0].c_str(), a[1].c_str(),
                        a[3].c_str(), a[4].c_str(), a[5].c_str(), a[6].c_str(), a[2].c_str());
    }
    return finish();
}

// qelcalc batch: reads JSON Lines from a file or standard input and writes one JSON object per
// line, in the input's order: calc's document (or the project command's) with the line's
// number in front, or {"line": N, "input_error": "..."} for a line that cannot be calculated;
// the batch goes on after a bad line.
struct BatchOptions {
    std::string file; // empty or "-": standard input
};

// Takes at most one operand: "-" or a path, never an option.
BatchOptions parseBatch(int argc, char** argv) {
    BatchOptions b;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // A lone "-" means standard input; any other argument starting with '-' is refused as an
        // option.
        if (a != "-" && a.rfind("-", 0) == 0)
            throw UsageError("unknown option \"" + a + "\"");
        // A second operand is refused, even after "-", since "-" fills the file field.
        if (!b.file.empty())
            throw UsageError("unexpected argument \"" + a + "\"");
        b.file = a;
    }
    return b;
}

// A line longer than this is refused whole (no calculation needs more than a few hundred
// characters).
constexpr size_t kMaxBatchLine = 1 << 20;

// Calculates each input line in turn and writes its object before reading the next, so the output
// keeps the input's order and a slow line holds up those behind it.
int runBatch(const qelload::QellibApi& api, const BatchOptions& b, FILE* in) {
    using Clock = std::chrono::steady_clock;
    struct stat st {};
    // Only a regular file has a known size, so progress shares and block-wise writing apply to
    // regular files alone.
    const bool regularInput = fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode);
    const long long inputSize = regularInput ? static_cast<long long>(st.st_size) : 0;
    // A peer that talks line by line through a pipe sees every result at once; a file is
    // written in blocks.
    const bool flushEachLine = !regularInput;
    // Progress first goes to standard error after two seconds and then about every second, so a
    // short batch prints none.
    const auto started = Clock::now();
    auto nextProgress = started + std::chrono::seconds(2);
    bool progressShown = false;
    long long lineNumber = 0, calculated = 0, bad = 0, failed = 0, bytesRead = 0;
    const auto progress = [&](bool last) {
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        std::string share;
        // The share is bytes read over the file size: 512 KiB of 2 MiB gives "25 %". It is left
        // out of the final summary.
        if (inputSize > 0 && !last)
            share = " (" + std::to_string(bytesRead * 100 / inputSize) + " % of the input)";
        std::fprintf(stderr,
                     "qelcalc batch: %lld line(s)%s, %lld calculated, %lld bad, %lld with a "
                     "failure, %.1f s, %.0f lines/s\n",
                     lineNumber, share.c_str(), calculated, bad, failed, seconds,
                     seconds > 0 ? static_cast<double>(lineNumber) / seconds : 0.0);
    };
    // Writes one object and its newline; on a pipe it is flushed at once so the peer can read the
    // answer before sending the next line.
    const auto emit = [&](const std::string& object) {
        std::fwrite(object.data(), 1, object.size(), stdout);
        std::fputc('\n', stdout);
        if (flushEachLine)
            std::fflush(stdout);
    };
    // Counts the line as bad and writes its error object, which closes the prefix with "}".
    const auto badLine = [&](const std::string& prefix, const std::string& why) {
        ++bad;
        emit(prefix + "\"input_error\": " + qelresults::jsonString(why) + "}");
    };

    std::string line;
    char chunk[8192];
    bool tooLong = false, eof = false;
    while (!eof) {
        line.clear();
        tooLong = false;
        bool any = false;
        // Gathers one line from 8192-byte pieces; a line without its newline spans several fgets
        // calls.
        while (true) {
            if (!std::fgets(chunk, sizeof chunk, in)) {
                eof = true;
                break;
            }
            any = true;
            const size_t n = std::strlen(chunk);
            bytesRead += static_cast<long long>(n);
            // A piece without a trailing newline means the line goes on, or that the input ends
            // without one.
            const bool ends = n > 0 && chunk[n - 1] == '\n';
            // Once a line passes the limit, the rest of its pieces are read but dropped until the
            // newline, so the next line starts in the right place.
            if (!tooLong) {
                line.append(chunk, ends ? n - 1 : n);
                if (line.size() > kMaxBatchLine) {
                    tooLong = true;
                    line.clear();
                }
            }
            if (ends)
                break;
        }
        // End of input with nothing read ends the batch; a last line without a newline still has
        // data and is calculated.
        if (!any)
            break;
        ++lineNumber;
        // Strips a carriage return so that CRLF input reads like LF input.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Line numbers count every input line, including bad and empty ones, from one.
        const std::string prefix = "{\"line\": " + std::to_string(lineNumber) + ", ";
        if (tooLong) {
            badLine(prefix, "the line is longer than " + std::to_string(kMaxBatchLine) +
                                " characters");
        } else if (line.find('\0') != std::string::npos) {
            badLine(prefix, "a NUL character in the line");
        } else {
            try {
                const qelcalc::BatchLine parsed = qelcalc::parseBatchLine(line);
                // The line is rebuilt as an argument vector so the same parsers as the command
                // line check it; args must outlive argv, whose pointers refer into its strings.
                std::vector<std::string> args{"qelcalc", parsed.command};
                args.insert(args.end(), parsed.arguments.begin(), parsed.arguments.end());
                std::vector<char*> argv;
                for (std::string& a : args)
                    argv.push_back(a.data());
                argv.push_back(nullptr);
                const int argc = static_cast<int>(args.size());
                std::string json;
                int status = 0;
                // Any command other than "calc" is handled as a project here.
                if (parsed.command == "calc") {
                    status = runCalc(api, parseCalc(argc, argv.data()), &json);
                } else {
                    qelcalc::ProjectOptions project;
                    try {
                        // A wrong project argument becomes a UsageError so that the catch below
                        // reports it as this line's input error.
                        project = qelcalc::parseProjectCommand(argc, argv.data());
                    } catch (const qelcalc::ProjectCommandError& e) {
                        throw UsageError(e.what());
                    }
                    qelcalc::ProjectOutput out = qelcalc::projectOutput(api, project);
                    // A project that cannot be read or calculated counts as a bad line, not as a
                    // failed calculation.
                    if (out.status != 0) {
                        std::string why = out.err;
                        // Strips the "qelcalc: " prefix (nine characters) and the trailing
                        // newlines, leaving a bare sentence for "input_error".
                        if (why.rfind("qelcalc: ", 0) == 0)
                            why.erase(0, 9);
                        while (!why.empty() && why.back() == '\n')
                            why.pop_back();
                        throw UsageError(why);
                    }
                    json = std::move(out.out);
                }
                const std::string compact = qelcalc::compactJson(json);
                // The document is an object: the line's number goes in front of its first name.
                emit(prefix + compact.substr(compact.size() > 1 && compact[0] == '{' ? 1 : 0));
                // A calculation whose library reported a failure still counts as calculated, and
                // also as failed.
                ++calculated;
                if (status != 0)
                    ++failed;
            } catch (const qelcalc::BatchLineError& e) {
                badLine(prefix, e.what());
            } catch (const UsageError& e) {
                badLine(prefix, e.what());
            }
        }
        // Checked after each line, so a single long calculation delays the next progress report.
        if (Clock::now() >= nextProgress) {
            progress(false);
            progressShown = true;
            nextProgress = Clock::now() + std::chrono::seconds(1);
        }
    }
    std::fflush(stdout);
    // A read error ends with status 1 after everything read so far has been written.
    if (std::ferror(in)) {
        std::fprintf(stderr, "qelcalc: batch input \"%s\" cannot be read to its end\n",
                     b.file.empty() ? "-" : b.file.c_str());
        return 1;
    }
    // The summary appears only if progress was shown at least once.
    if (progressShown)
        progress(true);
    // Bad lines outrank library failures: any bad line gives 2, failures alone give
    // kExitLibraryFailure, and otherwise the status is 0.
    if (bad)
        return 2;
    return failed ? qelcalc::kExitLibraryFailure : 0;
}

// Parses every operand as a number, numbering them from one in messages; "htov abc" reports "htov
// argument 1".
std::vector<double> parseSmall(const std::string& cmd, int argc, char** argv) {
    std::vector<double> a;
    for (int i = 2; i < argc; ++i)
        a.push_back(parseNumber(cmd + " argument " + std::to_string(i - 1), argv[i]));
    // vtoh and htov take one number; force and vd take three.
    const size_t needed = cmd == "vtoh" || cmd == "htov" ? 1 : 3;
    if (a.size() != needed)
        throw UsageError(cmd + " needs " + std::to_string(needed) + " number(s)");
    return a;
}

// Only commands already checked by main reach this point, so the final else serves vd.
int runSmall(const qelload::QellibApi& api, const std::string& cmd, const std::vector<double>& a) {
    double out = 0;
    if (cmd == "vtoh")
        api.Qelvtoh(a[0], &out);
    else if (cmd == "htov")
        api.Qelhtov(a[0], &out);
    else if (cmd == "force")
        api.Qelforce(a[0], a[1], a[2], &out);
    else
        api.Qelvd(a[0], a[1], a[2], &out);
    // Prints the figure in its shortest round-trip form, e.g. a result of 0.5 prints as "0.5".
    std::printf("%s\n", num(out).c_str());
    return 0;
}

} // namespace

// Exit status: 2 for a UsageError, 3 when the library cannot be bound, 1 for any other exception,
// and otherwise the status of the command run.
int main(int argc, char** argv) {
    try {
        if (argc < 2)
            throw UsageError("no command given");
        const std::string cmd = argv[1];
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // These three commands are parsed in their own module and report their own argument
        // errors.
        const bool catalogueCommand = cmd == "strokes" || cmd == "orders" || cmd == "stats";
        const bool projectCommand = cmd == "project";
        // The command word is checked before any parsing, so an unknown command never tries to
        // bind the library.
        if (cmd != "calc" && cmd != "batch" && cmd != "vtoh" && cmd != "htov" && cmd != "force" && cmd != "vd" &&
            !catalogueCommand && !projectCommand)
            throw UsageError("unknown command \"" + cmd + "\"");
        // Check the arguments before binding the library.
        CalcOptions options;
        std::vector<double> numbers;
        qelcalc::CatalogueCommand catalogue;
        BatchOptions batch;
        FILE* batchInput = stdin;
        qelcalc::ProjectOptions project;
        if (cmd == "calc")
            options = parseCalc(argc, argv);
        else if (cmd == "batch") {
            batch = parseBatch(argc, argv);
            if (!batch.file.empty() && batch.file != "-") {
                // Opening the batch file before binding the library lets a missing file give
                // status 2 even when the library is absent.
                batchInput = std::fopen(batch.file.c_str(), "rb");
                if (!batchInput)
                    throw UsageError("batch input \"" + batch.file +
                                     "\" cannot be opened: " + std::strerror(errno));
            }
        } else if (projectCommand) {
            try {
                project = qelcalc::parseProjectCommand(argc, argv);
            } catch (const qelcalc::ProjectCommandError& e) {
                throw UsageError(e.what());
            }
        } else if (catalogueCommand) {
            try {
                catalogue = qelcalc::parseCatalogueCommand(cmd, argc, argv);
            } catch (const qelcalc::CommandError& e) {
                throw UsageError(e.what());
            }
        } else
            numbers = parseSmall(cmd, argc, argv);

        // The library is bound only after the arguments pass, so bad arguments report status 2 on
        // a machine without the library.
        qelload::QellibLoader loader;
        if (!loader.load(qelload::QellibLoader::defaultPath())) {
            std::fprintf(stderr, "qelcalc: %s\n", loader.error().c_str());
            // Status 3 comes before any command runs, with the loader's reason on standard error.
            return 3;
        }
        if (cmd == "calc")
            return runCalc(loader.api(), options);
        if (cmd == "batch")
            return runBatch(loader.api(), batch, batchInput);
        if (catalogueCommand)
            return qelcalc::runCatalogueCommand(loader.api(), catalogue);
        if (projectCommand)
            return qelcalc::runProjectCommand(loader.api(), project);
        return runSmall(loader.api(), cmd, numbers);
    } catch (const UsageError& e) {
        // The usage text follows the message so the caller sees the accepted forms.
        std::fprintf(stderr, "qelcalc: %s\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        // Any other exception, including one raised while calculating a batch line, ends the
        // program with status 1.
        std::fprintf(stderr, "qelcalc: %s\n", e.what());
        return 1;
    }
}
