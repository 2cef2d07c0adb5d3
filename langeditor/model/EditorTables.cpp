// SPDX-License-Identifier: MIT
#include "EditorTables.hpp"

#include "LangTables.hpp"
#include "PicturePassword.hpp"
#include "Query.hpp"
#include "TableFile.hpp"

#include <array>
#include <utility>

namespace qel::langedit {

bool isMasterCountry(const std::string& country) {
    return country == "Germany" || country == "UK" || country == "USA";
}

std::string translationTable(const std::string& country) {
    // The whole name, prefix included, is checked. An empty country is refused separately, so no
    // name ends at the underscore.
    const std::string table = std::string(lang::kTranslationPrefix) + "_" + country;
    if (country.empty() || !lang::isTableNamePart(table))
        throw dbc::DbError("\"" + country + "\" is not a valid country name");
    return table;
}

TableAccess TableAccess::ofProgram() {
    TableAccess a;
    a.folder = lang::languageFolder();
    // Both pictures are read up front, so every later password lookup is a plain choice with no
    // reading.
    a.europePassword = dbc::picturePasswordByName("imgEurope");
    a.langPassword = dbc::picturePasswordByName("imgLang");
    return a;
}

std::string TableAccess::passwordOf(const std::string& table) const {
    // A table whose password picture is "imgEurope" gets europePassword; every other name, unknown
    // ones included, gets langPassword.
    return lang::passwordPictureOf(table) == "imgEurope" ? europePassword : langPassword;
}

std::string TableAccess::newTableFolder() const { return folder; }

std::vector<Country> readCountries(const TableAccess& access) {
    dbc::Query q;
    q.setFolder(access.folder);
    q.setSql(std::string("select * from ") + lang::kCountriesTable);
    q.open();
    std::vector<Country> out;
    for (q.first(); !q.eof(); q.next()) {
        Country c;
        c.code = q.text("country");
        c.table = q.text("countrytable");
        c.language = q.text("language");
        c.charset = q.text("charset");
        c.flag = q.bytes("flag");
        // The same name rule as translationTable applies here, but without throwing. A row with an
        // empty or unusable code is marked as having no table instead of aborting the whole read.
        std::string table = std::string(lang::kTranslationPrefix) + "_" + c.code;
        c.hasTable = !c.code.empty() && lang::isTableNamePart(table) &&
                     dbc::tableExists(access.folder, table);
        out.push_back(std::move(c));
    }
    return out;
}

void saveCountryLanguage(const TableAccess& access, const std::string& country,
                         const std::string& language, const std::string& charset) {
    dbc::Query q;
    q.setFolder(access.folder);
    // Only the constant table name is concatenated; the three values are bound. A country with no
    // row changes nothing, and execute's count is not used.
    q.setSql(std::string("update ") + lang::kCountriesTable +
             " set language = :language, charset = :charset where country = :country");
    q.setParam("language", language);
    q.setParam("charset", charset);
    q.setParam("country", country);
    q.execute();
}

namespace {

// The order here is the order charsetNames lists; each number is what fontCharset returns for that
// name.
const std::array<std::pair<const char*, int>, 10> kCharsets = {{
    {"Western", 0},
    {"Central Europe", 238},
    {"Turkish", 162},
    {"Greek", 161},
    {"Baltic", 186},
    {"Cyrillic", 204},
    {"Japanese", 128},
    {"Simplified Chinese", 134},
    {"Traditional Chinese", 136},
    {"Korean", 129},
}};

} // namespace

const std::vector<std::string>& charsetNames() {
    // The list is built once, on the first call, from kCharsets. The function-local static makes
    // that initialisation thread-safe.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& c : kCharsets) n.emplace_back(c.first);
        return n;
    }();
    return names;
}

int fontCharset(const std::string& charset) {
    for (const auto& c : kCharsets)
        if (charset == c.first) return c.second;
    // The match is exact and case-sensitive, so "western" or an empty name also gives 1.
    return 1;
}

// For example, standard mode with target "UK" gives ReadOnly when the table exists and Nothing
// when it does not. Intern mode never locks, so it gives Edit or New.
Offer offerFor(bool standardMode, const std::string& target, bool tableExists) {
    const bool locked = standardMode && isMasterCountry(target);
    if (tableExists) return locked ? Offer::ReadOnly : Offer::Edit;
    return locked ? Offer::Nothing : Offer::New;
}

} // namespace qel::langedit
