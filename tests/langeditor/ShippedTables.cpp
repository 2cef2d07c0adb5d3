// SPDX-License-Identifier: MIT
#include "ShippedTables.hpp"

#include "LanguageTable.hpp"
#include "PicturePassword.hpp"
#include "Query.hpp"

#include <filesystem>

namespace fs = std::filesystem;
using namespace qel::langedit;

namespace edtest {

// Creates the folder if needed and copies only the .qdt files of the shipped DLM folder,
// overwriting copies already there.
void copyShippedTables(const std::string& folder) {
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(QEL_PROGRAM_DIR "/DLM"))
        if (e.path().extension() == ".qdt")
            fs::copy_file(e.path(), fs::path(folder) / e.path().filename(),
                          fs::copy_options::overwrite_existing);
}

// Both passwords are derived from pictures in the program's security folder, the same ones the
// shipped tables use.
TableAccess shippedAccess(const std::string& folder) {
    TableAccess a;
    a.folder = folder;
    a.europePassword = dbc::PicturePassword(QEL_PROGRAM_DIR "/security/imgEurope.bmp");
    a.langPassword = dbc::PicturePassword(QEL_PROGRAM_DIR "/security/imgLang.bmp");
    return a;
}

// Loads the table and indexes its rows by key; if a key appears twice, the later row wins.
std::map<std::string, TextRow> rowsByKey(const TableAccess& access, const std::string& country) {
    LanguageTable t(access, country);
    t.load();
    std::map<std::string, TextRow> out;
    for (const TextRow& r : t.rows()) out[r.key] = r;
    return out;
}

// One delete per key, with the key bound as a parameter, so keys that contain quotes need no
// escaping.
void removeKeys(const TableAccess& access, const std::string& country,
                const std::vector<std::string>& keys) {
    for (const std::string& k : keys)
        runStatement(access, {translationTable(country)},
                     "delete from " + translationTable(country) + " where variableformer = :k",
                     {{"k", k}});
}

// The code fills both country and countrytable, the language fills both language columns, and the
// charset is always Central Europe.
void addCountry(const TableAccess& access, const std::string& code, const std::string& language) {
    dbc::Query q;
    q.setFolder(access.folder);
    q.setSql("insert into Qellangs (country, countrytable, language, charset, langwest) values "
             "(:c, :c, :l, 'Central Europe', :l)");
    q.setParam("c", code);
    q.setParam("l", language);
    q.execute();
}

// Returns the first count German keys of the wanted kind, in table order, or fewer if the table
// has fewer such rows.
std::vector<std::string> germanKeys(const TableAccess& access, bool unitOrSign, size_t count) {
    LanguageTable t(access, kGermany);
    t.load();
    std::vector<std::string> out;
    for (const TextRow& r : t.rows())
        if (isUnitOrSign(r) == unitOrSign && out.size() < count) out.push_back(r.key);
    return out;
}

} // namespace edtest
