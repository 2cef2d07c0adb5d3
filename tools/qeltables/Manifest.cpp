// SPDX-License-Identifier: MIT
#include "Manifest.hpp"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace qeltables {

namespace {

// Reads the build's list of tables. readManifest loads a file whole and passes its text to
// parseManifest. parseManifest walks the text line by line, skips blank and '#' lines, and drops
// the first remaining line as the header. Each later line becomes a ManifestEntry, together with
// its optional index definitions. Every check throws through one lambda that adds the source name
// and the current line number, so the first bad line stops the whole read.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const auto at = s.find(sep, start);
        // When no separator is left, the piece runs to the end of the string, so "a;;b" gives
        // three pieces with an empty middle one, and an empty string gives one empty piece.
        out.push_back(trim(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// A path below a folder: relative, without "..".
bool safeRelative(const std::string& p) {
    // A backslash is refused outright rather than split on; empty segments, as in "a//b", and "."
    // still pass.
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    for (const std::string& part : split(p, '/'))
        if (part == "..") return false;
    return true;
}

} // namespace

std::vector<ManifestEntry> parseManifest(const std::string& text, const std::string& source) {
    std::vector<ManifestEntry> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool header = true;
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(source + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        // Each field is trimmed of spaces and '\r' by split, so spaces around a value and a CRLF
        // ending are dropped.
        const auto fields = split(line, '\t');
        if (fields.size() < 4 || fields.size() > 5)
            fail("expected 4 or 5 tab-separated fields, found " + std::to_string(fields.size()));
        ManifestEntry e{fields[0], fields[1], fields[2], fields[3], {}};
        if (e.name.empty() || e.name.find('/') != std::string::npos) fail("no valid table name");
        if (!safeRelative(e.source)) fail("the source must be a path below data/");
        if (!safeRelative(e.folder)) fail("the output folder must be a path below the program folder");
        if (e.picture.empty() || e.picture.find('/') != std::string::npos)
            fail("the picture must be a picture name or \"-\"");
        // Names compare ignoring case but folders compare exactly, so "Parts" and "parts" clash
        // only in the same output folder.
        for (const auto& o : out)
            if (lower(o.name) == lower(e.name) && o.folder == e.folder)
                fail("the table \"" + e.name + "\" is listed twice");
        if (fields.size() == 5 && !fields[4].empty()) {
            for (std::string def : split(fields[4], ';')) {
                if (def.empty()) continue;
                IndexDef index;
                // substr is safe on definitions shorter than seven characters, and "UNIQUE ix(a)"
                // counts as unique too.
                if (lower(def.substr(0, 7)) == "unique ") {
                    index.unique = true;
                    def = trim(def.substr(7));
                }
                const auto open = def.find('(');
                if (open == std::string::npos || def.back() != ')')
                    fail("index \"" + def + "\" is not of the form NAME(columns)");
                index.name = trim(def.substr(0, open));
                // Takes everything between the first '(' and the final ')': for "ix(a, b)", open
                // is 2 and the size is 8, so substr(3, 4) gives "a, b".
                index.expression = trim(def.substr(open + 1, def.size() - open - 2));
                if (index.name.empty() || index.expression.empty())
                    fail("index \"" + def + "\" is not of the form NAME(columns)");
                e.indexes.push_back(index);
            }
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<ManifestEntry> readManifest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    return parseManifest(std::string((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>()),
                         path);
}

} // namespace qeltables
