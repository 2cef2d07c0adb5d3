// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The program folder: the folder of the running executable, which holds the libraries, the
// settings files, the pictures and the tables. Tests point it at a folder of their own.
QString programFolder();
// Overrides programFolder(); an empty text restores the executable's folder.
void setProgramFolderOverride(const QString& folder);

// Folder of the settings files "QELBEREC.INI" and "Settings.ini": the program folder, or the
// user's configuration folder ($XDG_CONFIG_HOME/qel) when the program folder is installed.
QString settingsFolder();
// Folder below which the program writes other data (usage statistics, new tables): the program
// folder, or the user's data folder ($XDG_DATA_HOME/qel) when the program folder is installed.
QString writableDataFolder();
// First start of an installed program: creates the user's folders and copies the shipped
// defaults they lack. False with a message naming the file when that failed.
bool seedUserFolders(QString* error);

// Path of a file or folder below the program folder ("pictures" -> "<program folder>/pictures").
QString inProgramFolder(const QString& relative);

// Makes a folder setting absolute and gives it a trailing '/'.
// - An empty value selects `defaultFolder` (returned with a trailing '/').
// - A value holding a drive colon, starting with two backslashes or with '/' is absolute and
//   stays as it is apart from the trailing separator.
// - Any other value lies below `base` (the program folder); a leading ".\" or "./" is dropped.
// Backslashes become '/'.
QString ResolveFolderSetting(const QString& value, const QString& defaultFolder,
                             const QString& base = programFolder());

// A file setting (for instance the letterhead logo): like ResolveFolderSetting but without a
// trailing separator; an empty value stays empty.
QString ResolveFileSetting(const QString& value, const QString& base = programFolder());
