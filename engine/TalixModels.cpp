// SPDX-License-Identifier: MIT
// The model tables of the older profile-damper route, read from their data files.
#include "Talix.hpp"

#include "RegularFile.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace qel {
namespace {

// The header line of models.csv must hold exactly these eleven names in this order. parse reads
// each field by its position here, so 2 is stroke, 5 and 6 are the upper curve, and so on.
const std::vector<std::string> kModelColumns = {
    "designation", "use", "stroke", "energy", "force", "up_s",
    "up_F",        "lo_s", "lo_F",  "energy_s", "energy_E"};
// The same rule applies to hold.csv: eight names, and parse reads row fields 1 to 7 by these
// positions.
const std::vector<std::string> kHoldColumns = {"designation", "stroke", "energy", "force",
                                               "static_s",    "static_F", "rate_s", "rate_V"};

// One data line with its position in the file, for the error messages.
struct Line {
    // Holds "origin:line". The line number counts every physical line of the text, blank and
    // comment lines included.
    std::string where;
    std::vector<std::string> fields;
};

// Strips spaces, tabs and carriage returns at both ends, so CRLF text parses like LF text. A view
// that is all whitespace becomes empty.
std::string_view trim(std::string_view t) {
    const char* ws = " \t\r";
    const size_t b = t.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    return t.substr(b, t.find_last_not_of(ws) - b + 1);
}

// Splits at every separator and trims each piece. Consecutive separators give empty fields, and
// text without a separator gives one field. So "a, b,,c" yields "a", "b", "", "c".
std::vector<std::string> split(std::string_view line, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t p = line.find(sep, start);
        out.emplace_back(trim(line.substr(start, p == std::string_view::npos ? p : p - start)));
        if (p == std::string_view::npos)
            return out;
        start = p + 1;
    }
}

// The data lines of a table text: comment lines ('#') and blank lines are skipped; the first
// other line must be the expected header.
std::vector<Line> dataLines(std::string_view text, std::string_view origin,
                            const std::vector<std::string>& columns) {
    std::vector<Line> lines;
    bool header = false;
    size_t start = 0;
    int number = 0;
    // A final newline ends the loop because start reaches the size, so no empty trailing line is
    // counted. A last line without a newline is still read.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos)
            nl = text.size();
        const std::string_view raw = trim(text.substr(start, nl - start));
        start = nl + 1;
        ++number;
        if (raw.empty() || raw.front() == '#')
            continue;
        const std::string where = std::string(origin) + ":" + std::to_string(number);
        std::vector<std::string> fields = split(raw, ',');
        // The first line that is neither blank nor a comment is compared field by field with the
        // expected names. A reordered, missing or extra column is rejected rather than read at the
        // wrong position.
        if (!header) {
            if (fields != columns)
                throw TalixDataError(where + ": unexpected header");
            header = true;
            continue;
        }
        // Every data line must have exactly the header's field count, so the field readers below
        // can index fields 0 to columns.size() - 1 directly.
        if (fields.size() != columns.size())
            throw TalixDataError(where + ": " + std::to_string(fields.size()) + " fields, " +
                                 std::to_string(columns.size()) + " expected");
        lines.push_back({where, std::move(fields)});
    }
    // A text that is empty or holds only comments is an error, not an empty table.
    if (!header)
        throw TalixDataError(std::string(origin) + ": no header line");
    return lines;
}

// Reads one field as a single number. The whole field must be consumed and the value must be
// finite, so "1.5x", "" and "inf" are each rejected with the file position.
double number(const Line& line, size_t field) {
    const std::string& t = line.fields[field];
    double value = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(value))
        throw TalixDataError(line.where + ": \"" + t + "\" is not a number");
    return value;
}

// Reads a field of whitespace-separated numbers, such as "0 1.5 3", for the curve columns. An
// empty field gives an empty list without an error here.
std::vector<double> numbers(const Line& line, size_t field) {
    std::vector<double> values;
    std::istringstream words(line.fields[field]);
    std::string w;
    while (words >> w) {
        double value = 0;
        const auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        if (ec != std::errc() || ptr != w.data() + w.size() || !std::isfinite(value))
            throw TalixDataError(line.where + ": \"" + w + "\" is not a number");
        values.push_back(value);
    }
    return values;
}

// Builds a curve from one stroke column and one value column of a line. A TalixDataError from
// makeCurve is thrown again with the file position in front.
TalixCurve curve(const Line& line, size_t sField, size_t vField, const char* name) {
    try {
        return makeCurve(numbers(line, sField), numbers(line, vField), name);
    } catch (const TalixDataError& e) {
        throw TalixDataError(line.where + ": " + e.what());
    }
}

// Largest model table read; the shipped ones hold a few tens of kilobytes.
constexpr std::size_t kMaxModelTableBytes = std::size_t{4} << 20;

// Reads at most 4 << 20 = 4194304 bytes through readRegularFile. Any failure it reports becomes a
// TalixDataError carrying its message.
std::string readFile(const std::string& path) {
    qel::files::FileContents file = qel::files::readRegularFile(path, kMaxModelTableBytes);
    if (!file.ok())
        throw TalixDataError("cannot read the profile-damper model table " + file.message);
    return std::move(file.bytes);
}

} // namespace

// Linear search that returns the first row with this designation, or nullptr. parse rejects
// duplicate designations, so a match is unique.
const TalixHoldRow* TalixModelTables::holdRow(std::string_view designation) const {
    for (const TalixHoldRow& row : hold)
        if (row.designation == designation)
            return &row;
    return nullptr;
}

TalixModelTables TalixModelTables::parse(std::string_view modelsCsv, std::string_view holdCsv,
                                         std::string_view origin) {
    TalixModelTables tables;
    const std::string modelsName = std::string(origin) + "/models.csv";
    const std::string holdName = std::string(origin) + "/hold.csv";

    // Data sets of one model stand on consecutive lines.
    struct Seen {
        bool normal = false, emergency = false, both = false;
    };
    // seen runs parallel to tables.models: seen[i] records which data sets model i has received so
    // far.
    std::vector<Seen> seen;
    for (const Line& line : dataLines(modelsCsv, modelsName, kModelColumns)) {
        const std::string& name = line.fields[0];
        const std::string& use = line.fields[1];
        if (name.empty())
            throw TalixDataError(line.where + ": empty designation");
        TalixModel::DataSet set;
        set.stroke = number(line, 2);
        set.energy = number(line, 3);
        set.force = number(line, 4);
        set.upper = curve(line, 5, 6, "up");
        set.lower = curve(line, 7, 8, "lo");
        set.energyCurve = curve(line, 9, 10, "energy");

        // A new model starts only when the designation differs from the previous line's. If that
        // designation appeared earlier, the model's lines were not consecutive and the file is
        // rejected; for example, X, Y, X fails at the second X.
        if (tables.models.empty() || tables.models.back().designation != name) {
            for (const TalixModel& m : tables.models)
                if (m.designation == name)
                    throw TalixDataError(line.where + ": model " + name + " listed twice");
            tables.models.push_back({});
            tables.models.back().designation = name;
            seen.push_back({});
        }
        TalixModel& model = tables.models.back();
        Seen& got = seen.back();
        // "both" is accepted only as a model's first and only set, and fills normal and emergency
        // with the same set. "normal" and "emergency" may each come once, never after "both". So X
        // normal then X emergency passes, while X both then X normal throws.
        if (use == "both" && !got.normal && !got.emergency && !got.both) {
            model.normal = model.emergency = set;
            model.singleSet = got.both = true;
        } else if (use == "normal" && !got.normal && !got.both) {
            model.normal = set;
            got.normal = true;
        } else if (use == "emergency" && !got.emergency && !got.both) {
            model.emergency = set;
            got.emergency = true;
        } else {
            throw TalixDataError(line.where + ": data set \"" + use + "\" of " + name +
                                 " is unknown or repeated");
        }
    }
    // Runs after all lines because a model's sets may come in either order. A model with only
    // "normal" or only "emergency" is rejected here.
    for (size_t i = 0; i < seen.size(); ++i)
        if (!seen[i].both && !(seen[i].normal && seen[i].emergency))
            throw TalixDataError(modelsName + ": model " + tables.models[i].designation +
                                 " needs data sets for normal use and emergency stops");

    // The hold table is read only after the model table has passed every check. Its duplicate test
    // looks only at hold rows already read.
    for (const Line& line : dataLines(holdCsv, holdName, kHoldColumns)) {
        TalixHoldRow row;
        row.designation = line.fields[0];
        if (tables.holdRow(row.designation))
            throw TalixDataError(line.where + ": model " + row.designation + " listed twice");
        row.stroke = number(line, 1);
        row.energy = number(line, 2);
        row.force = number(line, 3);
        row.statics = curve(line, 4, 5, "static");
        row.rate = curve(line, 6, 7, "rate");
        tables.hold.push_back(std::move(row));
    }
    return tables;
}

TalixModelTables TalixModelTables::load(const std::string& folder) {
    // The folder name doubles as the origin, so errors read like "folder/models.csv:12: ...".
    return parse(readFile(folder + "/models.csv"), readFile(folder + "/hold.csv"), folder);
}

} // namespace qel
