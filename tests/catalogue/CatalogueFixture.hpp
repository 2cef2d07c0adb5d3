// SPDX-License-Identifier: MIT
// A scratch program folder for the catalogue tests: password pictures, an alias file and small
// tables built with the table store, removed afterwards.
#pragma once

#include "Table.hpp"
#include "calcstate.hpp"

#include <string>
#include <vector>

namespace cattest {

// The passwords the fixture's pictures give.
inline constexpr const char* kPassword1 = "catalogue-1";
inline constexpr const char* kPassword2 = "prices-2";

class ProgramFolder {
public:
    // A new folder with security/Bitmap_1.bmp and Bitmap_2.bmp and an aliases.ini that points
    // qeldbt at data_DBT and qelacc at data_ACC; programFolder() answers this folder.
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string tables() const { return m_path + "/data_DBT"; }
    std::string accessories() const { return m_path + "/data_ACC"; }
    // Rewrites aliases.ini with the given [Aliases] lines ("qeldbt=online-version").
    void setAliases(const std::vector<std::string>& lines) const;
    // Creates table `name` in `folder` with the password its picture gives.
    void table(const std::string& folder, const std::string& name,
               const std::vector<dbc::ColumnDef>& columns,
               const std::vector<std::vector<dbc::FieldValue>>& rows) const;

private:
    std::string m_path;
};

// A 12 x 128 BMP picture from which the password derivation reads `password`.
void writePasswordPicture(const std::string& path, const std::string& password);

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);

// Switches LC_NUMERIC for the life of the object; ok() is false when the locale is missing.
class NumericLocale {
public:
    explicit NumericLocale(const char* name);
    ~NumericLocale();
    bool ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok = false;
};

} // namespace cattest
