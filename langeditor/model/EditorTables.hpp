// SPDX-License-Identifier: MIT
// The tables the language editor works on: their folder, their passwords, the countries table
// and the names of the translation tables. Plain C++ over the table store; no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qel::langedit {

inline constexpr const char* kGermany = "Germany";

// Germany, UK and USA: the master tables, read-only in standard mode.
bool isMasterCountry(const std::string& country);

// "Qellang_" + country. Throws dbc::DbError when the country name is not letters, digits and
// '_' only, so that no country name can change a statement it is put into.
std::string translationTable(const std::string& country);

// The folder of the language tables and the passwords that open them.
struct TableAccess {
    std::string folder;
    std::string europePassword; // Qellang_Germany, Qellang_UK, Qellang_USA
    std::string langPassword;   // every other translation table

    // The folder and passwords the program uses: alias "qellg" (or DLM), the pictures
    // imgEurope and imgLang. Throws dbc::DbError when a picture cannot be read.
    static TableAccess ofProgram();

    std::string passwordOf(const std::string& table) const;
    // Where the editor writes the tables it creates. The one place that decides it.
    std::string newTableFolder() const;
};

// One row of the countries table Qellangs.
struct Country {
    std::string code;     // country: suffix of the translation table's name
    std::string table;    // countrytable: the table's name as the user sees it
    std::string language; // name of the language in that language
    std::string charset;  // character-set name
    std::vector<uint8_t> flag;
    bool hasTable = false; // its translation table file exists
};

// Every row of Qellangs in table order. Throws dbc::DbError when the table cannot be read.
std::vector<Country> readCountries(const TableAccess& access);

// Stores the language name and character set of one country of Qellangs.
void saveCountryLanguage(const TableAccess& access, const std::string& country,
                         const std::string& language, const std::string& charset);

// The character-set names a translator may choose, and the font character set of each
// (1, the default, for any other name).
const std::vector<std::string>& charsetNames();
int fontCharset(const std::string& charset);

// What the target side offers for a target country.
enum class Offer { Edit, New, ReadOnly, Nothing };
Offer offerFor(bool standardMode, const std::string& target, bool tableExists);

} // namespace qel::langedit
