// SPDX-License-Identifier: MIT
#include "LangTables.hpp"

#include "Locations.hpp"
#include "TableFile.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace qel::lang {

namespace {

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "name" with inner quotes doubled.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

void prepare(dbc::Query& query, const std::string& folder, const std::string& sql,
             const std::string& table, const std::string& password) {
    query.close();
    query.setFolder(folder);
    query.setSql(sql);
    query.clearPasswords();
    if (!password.empty()) query.setPassword(table, password);
}

void openOnce(dbc::Query& query, const std::string& folder, const std::string& table,
              const std::string& password) {
    prepare(query, folder, "select * from " + table, table, password);
    query.open();
}

// The repair of a table that could not be opened: rebuild its indexes (the table store takes
// the table's lock for that, so nobody else writes meanwhile) and make sure it is stored
// encrypted again. The rows never reach the disk in clear.
void repairTable(const std::string& folder, const std::string& table,
                 const std::string& password) {
    dbc::repairIndexes(folder, table, password);
    if (!password.empty()) dbc::encryptTable(folder, table, password);
}

} // namespace

std::string languageFolder() {
    const std::string path = dbc::aliasPath(kLanguageAlias);
    if (path.empty()) return dbc::programFolder() + "/" + kDefaultFolder;
    return dbc::ResolveAliasPath(path);
}

std::string passwordPictureOf(const std::string& table) {
    static const std::array<const char*, 5> europe = {"qellang_germany", "qellang_uk",
                                                      "qellang_usa", "products", "korvanterinfo"};
    const std::string name = lower(table);
    for (const char* e : europe)
        if (name == e) return "imgEurope";
    return "imgLang";
}

bool isTableNamePart(const std::string& name) {
    if (name.size() > 60) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

void checkIndexes(const dbc::Query& query, const std::string& folder, const std::string& table,
                  const std::string& password) {
    // A partial index (one with a WHERE clause) holds fewer entries by design; it is not
    // counted.
    dbc::Query names;
    prepare(names, folder,
            "select name from " + table +
                ".sqlite_master where type = 'index' and sql is not null and "
                "lower(sql) not like '% where %'",
            table, password);
    names.open();
    std::vector<std::string> indexes;
    for (names.first(); !names.eof(); names.next()) indexes.push_back(names.text("name"));
    if (indexes.empty()) return;

    // Each index is read on its own, without the table: an index that lost entries, or holds
    // the entries of another index, shows a different count than the table has rows.
    std::string sql = "select ";
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i) sql += ", ";
        sql += "(select total(1) from " + table + " indexed by " + quoted(indexes[i]) +
               ") as n" + std::to_string(i);
    }
    dbc::Query counts;
    prepare(counts, folder, sql, table, password);
    counts.open();
    counts.first();
    const double rows = query.recordCount();
    for (size_t i = 0; i < indexes.size(); ++i)
        if (counts.eof() || counts.number("n" + std::to_string(i)) != rows)
            throw dbc::DbError("The table \"" + table + "\" cannot be opened: its index \"" +
                               indexes[i] + "\" is damaged");
}

void openTable(dbc::Query& query, const std::string& folder, const std::string& table,
               const std::string& password, bool repairable) {
    if (!repairable) {
        openOnce(query, folder, table, password);
        return;
    }
    try {
        openOnce(query, folder, table, password);
        checkIndexes(query, folder, table, password);
        return;
    } catch (const dbc::DbError&) {
        query.close();
    }
    repairTable(folder, table, password);
    openOnce(query, folder, table, password);
    checkIndexes(query, folder, table, password);
}

} // namespace qel::lang
