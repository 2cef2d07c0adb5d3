// SPDX-License-Identifier: MIT
// One translation table as the editor shows it: its rows in table order, read completely, and
// the writes a translator makes. Every write is one statement with bound values, which the
// table store applies by replacing the table file atomically; the rows are read again after
// each write, so that what is shown is what the file holds.
#pragma once

#include "EditorTables.hpp"

#include <optional>
#include <string>
#include <vector>

namespace qel::langedit {

// A row of a translation table. Empty fields are stored as NULL.
struct TextRow {
    std::string key; // variableformer
    std::string text;
    std::string forminfo;
    std::string category;
    bool operator==(const TextRow&) const = default;
};

// forminfo "unit" or "sign": texts that are the same in every language.
bool isUnitOrSign(const TextRow& row);
// Whether standard mode shows the row: neither internal nor a unit or sign text.
bool shownInStandardMode(const TextRow& row);

class LanguageTable {
public:
    LanguageTable(TableAccess access, std::string country);

    // Opens the table with its password (repairing damaged indexes once, as the language
    // service does), seals it when it was found plain, and reads every row. Throws
    // dbc::DbError when it cannot be opened or decrypted.
    void load();

    const std::string& country() const { return m_country; }
    const std::string& name() const { return m_name; }
    bool isGerman() const { return m_country == kGermany; }
    const std::vector<TextRow>& rows() const { return m_rows; }
    // Position of the row with this key in rows(), if any.
    std::optional<size_t> find(const std::string& key) const;

    // Writes; each throws dbc::DbError (the table stays as it was) and reads the rows again.
    void saveText(const std::string& key, const std::string& text);
    // Replaces the row with key `oldKey` by `row` (all four columns).
    void saveRow(const std::string& oldKey, const TextRow& row);
    void insertRow(const TextRow& row);
    void deleteRow(const std::string& key);

private:
    int write(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& params);

    TableAccess m_access;
    std::string m_country;
    std::string m_name;
    std::vector<TextRow> m_rows;
};

// Longest text a write takes. A table file is opened only up to 64 MiB, so a text of that size
// could never be read again; the table store also refuses any table that grows beyond it.
inline constexpr size_t kMaxTextBytes = size_t{16} << 20;

// Runs a statement on `access.folder` with the passwords of the translation tables `tables`
// and the given text parameters (an empty text is bound as NULL); returns the rows changed.
// Throws dbc::DbError for a text longer than kMaxTextBytes (nothing is written then).
int runStatement(const TableAccess& access, const std::vector<std::string>& tables,
                 const std::string& sql,
                 const std::vector<std::pair<std::string, std::string>>& params = {});

} // namespace qel::langedit
