// SPDX-License-Identifier: MIT
#include "IniReader.hpp"

#include "DbError.hpp"
#include "SqlText.hpp"
#include "TableStore.hpp"

#include <map>
#include <mutex>
#include <sstream>

#include <sys/stat.h>

namespace dbc {

namespace {

// Strips spaces, tabs and line ends from both ends; a string made only of those gives an empty
// string.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// One parsed settings file, together with the identity and read time that readIniValue passes to
// stillCurrent to decide whether the cached copy may still serve.
struct IniData {
    detail::FileIdentity identity;
    int64_t readAtNs = 0;
    std::map<std::string, std::map<std::string, std::string>> values; // lower-case names
};

// No alias file comes near this size.
constexpr size_t kMaxIniBytes = 1u << 20;

// Keys that come before any section header go under the empty section name. Lines without '=' or
// starting with ';' or '#' are skipped. For example, '[ Main ]' followed by 'Key = a' and then
// 'KEY=b' stores main/key as 'a'.
IniData parse(const std::string& path) {
    IniData d;
    std::istringstream in(detail::readRegularFile(path, kMaxIniBytes, "The settings file"));
    std::string line, section;
    bool firstLine = true;
    while (std::getline(in, line)) {
        // A three-byte marker at the very start of the file is dropped, so that the first header
        // or key is not misread.
        if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        firstLine = false;
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            section = detail::lowerAscii(trim(t.substr(1, t.size() - 2)));
            continue;
        }
        const auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = detail::lowerAscii(trim(t.substr(0, eq)));
        auto& sec = d.values[section];
        if (!sec.count(key)) sec[key] = trim(t.substr(eq + 1)); // the first entry counts
    }
    return d;
}

} // namespace

std::string readIniValue(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& fallback) {
    static std::mutex mutex;
    static std::map<std::string, IniData> cache;
    detail::FileIdentity id;
    // The path is checked before the lock is taken. When statFile refuses it, statPath tells a
    // missing path (which gives the fallback) from one that exists but is no regular file (which
    // throws).
    if (!detail::statFile(path, id)) {
        struct stat st {};
        if (!detail::statPath(path, st)) return fallback; // a missing file holds no values
        throw DbError("The settings file \"" + path + "\" is not a regular file");
    }
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    // The file is parsed again when it is not cached or stillCurrent rejects the kept identity;
    // the time is taken before the read, so it is never later than the parsed content.
    if (it == cache.end() || !detail::stillCurrent(it->second.identity, it->second.readAtNs, id)) {
        const int64_t readAt = detail::nowNs();
        IniData d = parse(path);
        d.identity = id;
        d.readAtNs = readAt;
        it = cache.insert_or_assign(path, std::move(d)).first;
    }
    const auto sec = it->second.values.find(detail::lowerAscii(section));
    if (sec == it->second.values.end()) return fallback;
    const auto val = sec->second.find(detail::lowerAscii(key));
    return val == sec->second.end() ? fallback : val->second;
}

} // namespace dbc
