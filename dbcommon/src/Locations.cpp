// SPDX-License-Identifier: MIT
#include "Locations.hpp"

#include "DbError.hpp"
#include "IniReader.hpp"
#include "UserFolders.hpp"

#include <mutex>

#include <limits.h>
#include <unistd.h>

namespace dbc {

namespace {

std::mutex& overrideMutex() {
    static std::mutex m;
    return m;
}
std::string& programFolderOverride() {
    static std::string folder;
    return folder;
}

} // namespace

// An override set by setProgramFolderOverride wins on every call. Otherwise the folder of the
// running executable is found once through /proc/self/exe: '/opt/app/bin/tool' gives
// '/opt/app/bin', '/tool' gives '/', and an unreadable link gives '.'.
std::string programFolder() {
    {
        std::lock_guard lock(overrideMutex());
        if (!programFolderOverride().empty()) return programFolderOverride();
    }
    static const std::string folder = [] {
        char buf[PATH_MAX + 1];
        const ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
        if (n <= 0) return std::string(".");
        std::string exe(buf, size_t(n));
        const auto slash = exe.rfind('/');
        if (slash == std::string::npos) return std::string(".");
        return slash == 0 ? std::string("/") : exe.substr(0, slash);
    }();
    return folder;
}

// Trailing slashes are cut except on a lone '/'. An empty folder clears the override, since
// programFolder treats an empty one as unset.
void setProgramFolderOverride(const std::string& folder) {
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    std::lock_guard lock(overrideMutex());
    programFolderOverride() = f;
}

std::string writableDataFolder() { return writableDataFolder(programFolder()); }

std::string ResolveAliasPath(const std::string& path, const std::string& base) {
    // Absolute: a drive colon anywhere, a network path, or a path from the root.
    if (path.find(':') != std::string::npos || path.rfind("\\\\", 0) == 0 ||
        path.rfind('/', 0) == 0)
        return path;
    // For a relative path, backslashes become slashes and one leading './' is dropped; the result
    // is then joined to `base`, or to the program folder when `base` is empty. For example,
    // 'data\x' with base '/srv/' gives '/srv/data/x'.
    std::string rel = path;
    for (char& c : rel)
        if (c == '\\') c = '/';
    if (rel.rfind("./", 0) == 0) rel.erase(0, 2);
    else if (rel == ".") rel.clear();
    std::string root = base.empty() ? programFolder() : base;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (rel.empty()) return root;
    return root == "/" ? "/" + rel : root + "/" + rel;
}

std::string aliasPath(const std::string& alias) {
    // Looks up the alias in the Aliases section of aliases.ini in the program folder, using the
    // alias itself when there is no entry; trailing slashes and backslashes are then cut.
    std::string path = readIniValue(programFolder() + "/aliases.ini", "Aliases", alias, alias);
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

std::string locationFolder(const std::string& alias, const std::string& fixedFolder) {
    const std::string path = aliasPath(alias);
    // The value 'online-version' selects the fixed folder under the program folder instead of a
    // path.
    if (path == "online-version") return programFolder() + "/" + fixedFolder;
    return ResolveAliasPath(path);
}

} // namespace dbc
