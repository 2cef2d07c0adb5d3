// SPDX-License-Identifier: MIT
// The data module itself: its life, the folder rules, the table-name variants and the table
// passwords. The operations live in preselect.cpp, accessories.cpp, strokes.cpp and
// statistics.cpp.
#include "productdata.hpp"

#include "Locations.hpp"
#include "PicturePassword.hpp"
#include "TableFile.hpp"
#include "Talix.hpp"
#include "rating.hpp"

#include <algorithm>
#include <array>

#include <unistd.h>

namespace qelcat {

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::string tableVariant(const std::string& table, bool oldTypes) {
    static const std::array<const char*, 9> withVariant = {
        "calc_settings1", "recommend", "adjust", "softcontact", "emergency",
        "articleslist",   "accclasses", "accs",  "accslist"};
    if (!oldTypes)
        return table;
    const std::string name = lower(table);
    const bool has = std::any_of(withVariant.begin(), withVariant.end(),
                                 [&](const char* t) { return name == t; });
    return has ? table + kObsSuffix : table;
}

std::string passwordPictureOf(const std::string& table) {
    std::string name = lower(table);
    const std::string suffix = kObsSuffix;
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(),
                                                    suffix) == 0)
        name.erase(name.size() - suffix.size());
    if (name == "articleslist" || name == "articlesintlist" || name == "accslist")
        return "Bitmap_2";
    return "Bitmap_1";
}

TdmProducts::TdmProducts(qel::CalcState& state)
    : m_state(state), m_evaluateShockAbsorber(&qel::evaluateRecord),
      m_evaluateProfileDamper(&qel::evaluateTalixRecord) {}

TdmProducts::~TdmProducts() = default;

void TdmProducts::setShockAbsorberEvaluation(RecordEvaluation evaluation) {
    m_evaluateShockAbsorber = std::move(evaluation);
}

void TdmProducts::setProfileDamperEvaluation(RecordEvaluation evaluation) {
    m_evaluateProfileDamper = std::move(evaluation);
}

std::string TdmProducts::statementFolder(const char* alias, const char* fixedFolder) const {
    if (m_state.OldTypes)
        return dbc::ResolveAliasPath(dbc::aliasPath(alias));
    return dbc::locationFolder(alias, fixedFolder);
}

void TdmProducts::givePasswords(dbc::Query& query, const std::vector<std::string>& tables) const {
    query.clearPasswords();
    for (const std::string& table : tables)
        query.setPassword(table, dbc::picturePasswordByName(passwordPictureOf(table)));
}

int warmUpTables() {
    struct Folder {
        const char* alias;
        const char* fixed;
        std::vector<const char*> tables;
        // The tables the calculations of the shock absorbers and profile dampers read: attached
        // to a read connection of the folder, their schemas read. The store hands that
        // connection to the next statement of the folder, whichever thread runs it, so the
        // first calculation finds them ready.
        std::vector<const char*> attached;
    };
    const Folder folders[] = {
        {kAliasTables,
         kFolderTables,
         {"calc_settings1", "calc_settings", "Recommend", "Emergency", "Adjust", "Softcontact",
          "Talix", "Clamping", "Quon", "Korvanter", "articleslist", "articlesintlist"},
         {"calc_settings1", "Recommend", "Emergency", "Adjust", "Softcontact", "Talix",
          "articleslist", "articlesintlist"}},
        {kAliasAccessories, kFolderAccessories, {"accclasses", "accs", "accslist"}, {}}};
    int read = 0;
    for (const Folder& f : folders) {
        const std::string folder = dbc::locationFolder(f.alias, f.fixed);
        for (const char* table : f.tables) {
            try {
                dbc::preloadTable(folder, table,
                                  dbc::picturePasswordByName(passwordPictureOf(table)));
                ++read;
            } catch (const dbc::DbError&) {
                // Missing or broken: the calculation that needs it says so.
            }
        }
        for (const char* table : f.attached) {
            try {
                dbc::Query q;
                q.setFolder(folder);
                q.setSql(std::string("select 1 from ") + table + " limit 0");
                q.setPassword(table, dbc::picturePasswordByName(passwordPictureOf(table)));
                q.open();
            } catch (const dbc::DbError&) {
            }
        }
    }
    return read;
}

void TdmProducts::noteFailure(const std::string& why) {
    if (!m_failure.empty())
        return;
    m_failure = why;
    // Without the alias file every alias names a folder of its own name, which does not
    // exist: say what is really missing.
    const std::string aliases = dbc::programFolder() + "/aliases.ini";
    if (::access(aliases.c_str(), F_OK) != 0)
        m_failure += " (the alias file \"" + aliases + "\" is missing)";
}

TdmProducts& dmProducts() {
    // Built on first use and destroyed with the library's other statics when it is unloaded;
    // the library's load hook calls it once so that it exists from loading on.
    static TdmProducts module;
    return module;
}

} // namespace qelcat
