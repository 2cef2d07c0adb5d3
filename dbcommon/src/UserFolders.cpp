// SPDX-License-Identifier: MIT
#include "UserFolders.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbc {

namespace fs = std::filesystem;

namespace {

// The user's home folder: $HOME, else the password database's entry.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::string xdgFolder(const char* variable, const char* fallback) {
    std::string base;
    if (const char* v = std::getenv(variable); v && v[0] == '/')
        base = v;
    else
        base = homeFolder() + fallback;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/qel";
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The entry of `folder` whose name equals `name` in any letter case; empty when none.
fs::path findCaseless(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    if (fs::exists(folder / name, ec))
        return folder / name;
    const std::string wanted = lower(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (lower(it->path().filename().string()) == wanted)
            return it->path();
    return {};
}

bool makeFolder(const fs::path& folder, std::string* error) {
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        if (error)
            *error = "\"" + folder.string() + "\": the folder cannot be created (" + ec.message() + ")";
        return false;
    }
    ::chmod(folder.c_str(), 0700);
    return true;
}

// Copies the shipped entry `name` (file or folder, name matched in any letter case) from the
// program folder into `target` unless `target` already holds an entry of that name.
bool seedEntry(const fs::path& programFolder, const fs::path& target, const std::string& name,
               std::string* error) {
    const fs::path shipped = findCaseless(programFolder, name);
    if (shipped.empty() || !findCaseless(target, name).empty())
        return true;
    std::error_code ec;
    const fs::path copy = target / shipped.filename();
    fs::copy(shipped, copy, fs::copy_options::recursive, ec);
    if (ec) {
        if (error)
            *error = "\"" + copy.string() + "\": the default cannot be copied (" + ec.message() + ")";
        return false;
    }
    // The shipped copy is read-only; the user's copy is the user's to write.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    if (fs::is_directory(copy))
        for (fs::recursive_directory_iterator it(copy, ec), end; !ec && it != end; it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write |
                                            (it->is_directory() ? fs::perms::owner_exec
                                                                : fs::perms::none),
                            fs::perm_options::add, ec);
    return true;
}

} // namespace

bool isInstalledProgramFolder(const std::string& programFolder) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(programFolder) / kInstallationMarker, ec);
}

std::string userConfigFolder() { return xdgFolder("XDG_CONFIG_HOME", "/.config"); }
std::string userDataFolder() { return xdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string settingsFolder(const std::string& programFolder) {
    return isInstalledProgramFolder(programFolder) ? userConfigFolder() : programFolder;
}

std::string writableDataFolder(const std::string& programFolder) {
    return isInstalledProgramFolder(programFolder) ? userDataFolder() : programFolder;
}

bool seedUserFolders(const std::string& programFolder, std::string* error) {
    if (!isInstalledProgramFolder(programFolder))
        return true;
    const fs::path program(programFolder);
    const fs::path config(userConfigFolder());
    const fs::path data(userDataFolder());
    if (!makeFolder(config, error) || !makeFolder(data, error))
        return false;
    return seedEntry(program, config, "QELBEREC.INI", error) &&
           seedEntry(program, config, "Settings.ini", error) &&
           seedEntry(program, data, "data_stats", error);
}

} // namespace dbc
