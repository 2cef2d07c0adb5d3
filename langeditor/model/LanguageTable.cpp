// SPDX-License-Identifier: MIT
#include "LanguageTable.hpp"

#include "LangTables.hpp"
#include "Query.hpp"
#include "TableFile.hpp"

#include <utility>

namespace qel::langedit {

namespace {

dbc::FieldValue textOrNull(const std::string& s) {
    // An empty text becomes a default-constructed FieldValue, which is how an empty field is
    // stored as NULL.
    return s.empty() ? dbc::FieldValue{} : dbc::FieldValue{s};
}

} // namespace

bool isUnitOrSign(const TextRow& row) { return row.forminfo == "unit" || row.forminfo == "sign"; }

bool shownInStandardMode(const TextRow& row) {
    return row.category != "internal" && !isUnitOrSign(row);
}

int runStatement(const TableAccess& access, const std::vector<std::string>& tables,
                 const std::string& sql,
                 const std::vector<std::pair<std::string, std::string>>& params) {
    // A text no table could hold and still be opened is refused before anything is written.
    for (const auto& [name, value] : params)
        if (value.size() > kMaxTextBytes)
            throw dbc::DbError("The text is " + std::to_string(value.size() >> 20) +
                               " MiB long; a translation table holds texts of at most " +
                               std::to_string(kMaxTextBytes >> 20) +
                               " MiB so that it can be opened again. Nothing was written.");
    dbc::Query q;
    q.setFolder(access.folder);
    q.setSql(sql);
    // Each named table gets its own password, so a statement that reads Qellang_Germany next to
    // another table can open both.
    for (const std::string& t : tables) q.setPassword(t, access.passwordOf(t));
    for (const auto& [name, value] : params) q.setParam(name, textOrNull(value));
    return q.execute();
}

LanguageTable::LanguageTable(TableAccess access, std::string country)
    : m_access(std::move(access)), m_country(std::move(country)),
      m_name(translationTable(m_country)) {}

void LanguageTable::load() {
    const std::string password = m_access.passwordOf(m_name);
    dbc::Query q;
    lang::openTable(q, m_access.folder, m_name, password, true);
    // The table is sealed with the same password it was just opened with, so later opens in load
    // keep working.
    if (!dbc::isEncrypted(m_access.folder, m_name))
        dbc::encryptTable(m_access.folder, m_name, password);
    // Rows are gathered in a local vector and moved in only after the full read, so a throw while
    // reading leaves m_rows as it was.
    std::vector<TextRow> rows;
    // The record count only sizes the reservation; the loop itself runs until eof.
    rows.reserve(size_t(q.recordCount()));
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.text("variableformer"), q.text("text"), q.text("forminfo"),
                        q.text("category")});
    m_rows = std::move(rows);
}

// This is a linear scan; with duplicate keys, the first row in table order is returned.
std::optional<size_t> LanguageTable::find(const std::string& key) const {
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key) return i;
    return std::nullopt;
}

int LanguageTable::write(const std::string& sql,
                         const std::vector<std::pair<std::string, std::string>>& params) {
    // The rows are reloaded even when no row changed, so rows() always mirrors the file after a
    // write.
    const int changed = runStatement(m_access, {m_name}, sql, params);
    load();
    return changed;
}

void LanguageTable::saveText(const std::string& key, const std::string& text) {
    // Every row with this key gets the text; an unknown key changes nothing and does not throw. An
    // empty text is stored as NULL.
    write("update " + m_name + " set text = :text where variableformer = :key",
          {{"text", text}, {"key", key}});
}

void LanguageTable::saveRow(const std::string& oldKey, const TextRow& row) {
    // An empty key would be bound as NULL, so it is refused before anything is written.
    if (row.key.empty()) throw dbc::DbError("A row of \"" + m_name + "\" needs a key");
    write("update " + m_name +
              " set variableformer = :key, text = :text, forminfo = :forminfo, "
              "category = :category where variableformer = :oldkey",
          {{"key", row.key},
           {"text", row.text},
           {"forminfo", row.forminfo},
           {"category", row.category},
           {"oldkey", oldKey}});
}

void LanguageTable::insertRow(const TextRow& row) {
    if (row.key.empty()) throw dbc::DbError("A row of \"" + m_name + "\" needs a key");
    write("insert into " + m_name +
              " (variableformer, text, forminfo, category) values (:key, :text, :forminfo, "
              ":category)",
          {{"key", row.key}, {"text", row.text}, {"forminfo", row.forminfo},
           {"category", row.category}});
}

void LanguageTable::deleteRow(const std::string& key) {
    // Every row carrying the key is removed; a missing key is not an error.
    write("delete from " + m_name + " where variableformer = :key", {{"key", key}});
}

} // namespace qel::langedit
