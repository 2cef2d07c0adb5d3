// SPDX-License-Identifier: MIT
// Where the files the program writes are read and written.
//
// A program folder made by the build (build/bin) belongs to whoever runs it: the settings files,
// the usage statistics and new tables live in it, beside the program. An installed program folder
// (for example /usr/lib/qel) is read-only and carries the marker file "installation.ini"; there
// the settings files live in the user's configuration folder ($XDG_CONFIG_HOME/qel, by default
// ~/.config/qel) and everything else the program writes in the user's data folder
// ($XDG_DATA_HOME/qel, by default ~/.local/share/qel). Both are seeded from the program folder's
// shipped defaults on first start. Plain C++: the program, the libraries and the command-line
// tool share this one rule.
#pragma once

#include <string>

namespace dbc {

// File name of the marker that an installation puts into the program folder.
inline constexpr const char* kInstallationMarker = "installation.ini";

// Whether `programFolder` is an installed (read-only) program folder: it holds the marker file.
bool isInstalledProgramFolder(const std::string& programFolder);

// $XDG_CONFIG_HOME/qel and $XDG_DATA_HOME/qel; an unset, empty or relative variable selects
// $HOME/.config or $HOME/.local/share. No trailing '/'.
std::string userConfigFolder();
std::string userDataFolder();

// Folder of "QELBEREC.INI" and "Settings.ini": the program folder itself, or the user's
// configuration folder when the program folder is installed.
std::string settingsFolder(const std::string& programFolder);
// Folder below which written data lives ("data_stats/", tables the editor makes): the program
// folder itself, or the user's data folder when the program folder is installed.
std::string writableDataFolder(const std::string& programFolder);

// First start of an installed program: creates the user's folders (mode 0700) and copies into
// them every shipped default they lack ("QELBEREC.INI" and "Settings.ini" into the configuration
// folder, "data_stats/" into the data folder). A file the user already has is never replaced.
// Does nothing for a program folder that is not installed. False, with a message naming the file
// or folder, when something could not be created or copied.
bool seedUserFolders(const std::string& programFolder, std::string* error = nullptr);

} // namespace dbc
