// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace dbc {

// Folder of the running executable (read from /proc/self/exe), without trailing '/'.
std::string programFolder();
// Overrides programFolder() (tests); an empty text restores the real one.
void setProgramFolderOverride(const std::string& folder);

// Folder below which this process writes its data (data_stats/): the program folder, or the
// user's data folder when the program folder is installed (UserFolders.hpp).
std::string writableDataFolder();

// Makes a folder path absolute. A path holding a drive colon, starting with two backslashes or
// with '/' stays unchanged; otherwise a leading "./" or ".\" is dropped and the rest is put
// below `base` (the program folder when empty). '\' is turned into '/'.
std::string ResolveAliasPath(const std::string& path, const std::string& base = {});

// Path of an alias from the alias file (program folder/aliases.ini, section [Aliases]).
// An alias the file does not define yields its own name. A trailing separator is removed,
// except from a path of one character.
std::string aliasPath(const std::string& alias);

// Location rule: the alias path "online-version" means programFolder()/fixedFolder; any other
// path goes through ResolveAliasPath.
std::string locationFolder(const std::string& alias, const std::string& fixedFolder);

} // namespace dbc
