// SPDX-License-Identifier: MIT
#include "DocumentData.hpp"

#include "TableCsv.hpp"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace qeldocs {

namespace {

using qeltables::CsvTable;

// Column access by name over a parsed table.
class Columns {
public:
    // Maps each column name to its position. If a name occurred twice, the later position would
    // win.
    explicit Columns(const CsvTable& t) {
        for (size_t i = 0; i < t.columns.size(); ++i)
            m_index[t.columns[i].name] = i;
    }
    std::optional<size_t> find(const std::string& name) const {
        const auto it = m_index.find(name);
        return it == m_index.end() ? std::nullopt : std::optional<size_t>(it->second);
    }
    // Gives the empty string for an unknown column, a row too short for it, or a value that is not
    // text (null or a number), so callers cannot tell a missing value from an empty one.
    std::string text(const std::vector<dbc::FieldValue>& row, const std::string& name) const {
        const auto i = find(name);
        if (!i || *i >= row.size())
            return {};
        if (const auto* s = std::get_if<std::string>(&row[*i]))
            return *s;
        return {};
    }
    // Accepts both double and int64_t cells, so INTEGER and BOOLEAN columns convert too (True
    // gives 1.0). Null and text give nullopt.
    std::optional<double> number(const std::vector<dbc::FieldValue>& row, const std::string& name) const {
        const auto i = find(name);
        if (!i || *i >= row.size())
            return std::nullopt;
        if (const auto* d = std::get_if<double>(&row[*i]))
            return *d;
        if (const auto* n = std::get_if<int64_t>(&row[*i]))
            return static_cast<double>(*n);
        return std::nullopt;
    }

private:
    std::map<std::string, size_t> m_index;
};

// The product tables, current ones first: a type listed twice keeps its first values.
const char* const kProductTables[] = {"Recommend", "Softcontact", "Adjust", "Emergency",
                                      "Korvanter", "Clamping",    "Quon",   "Talix",
                                      "Recommend_obs", "Softcontact_obs", "Adjust_obs",
                                      "Emergency_obs"};

// Goes through the tables in kProductTables order. Rows without an article are skipped, and a type
// already seen keeps the values from its first table.
std::map<std::string, TypeRow> readTypes(const std::string& dataDir) {
    std::map<std::string, TypeRow> types;
    for (const char* name : kProductTables) {
        const CsvTable t = qeltables::readTableCsv(dataDir + "/catalogue/" + name + ".csv");
        const Columns c(t);
        for (const auto& row : t.rows) {
            TypeRow r;
            r.article = c.text(row, "article");
            if (r.article.empty() || types.count(r.article))
                continue;
            r.articleNA = c.text(row, "article_NA");
            r.table = name;
            // Folds an obsolete table into its current one, so "Recommend_obs" is recorded as
            // "Recommend". The size check keeps a name that is only "_obs" from becoming empty.
            const std::string suffix = "_obs";
            if (r.table.size() > suffix.size() &&
                r.table.compare(r.table.size() - suffix.size(), suffix.size(), suffix) == 0)
                r.table.resize(r.table.size() - suffix.size());
            // Only numeric and boolean columns are copied into values, and null cells are left out
            // because number gives nullopt for them.
            for (const auto& column : t.columns)
                if (column.type == "REAL" || column.type == "INTEGER" || column.type == "BOOLEAN")
                    if (const auto v = c.number(row, column.name))
                        r.values[column.name] = *v;
            // A missing category counts as 0. Otherwise only the last three digits are kept: 2003
            // gives 3.
            r.category = static_cast<int>(c.number(row, "category").value_or(0)) % 1000;
            // A thread size is set only when the cell has text; otherwise the TypeRow keeps its
            // default.
            if (const std::string size = c.text(row, "thread_size"); !size.empty())
                r.thread = size;
            types.emplace(r.article, r);
        }
    }
    return types;
}

// Returns the leading run of letters: "SLA-12" gives "SLA", and "12AB" gives "". The cast keeps
// isalpha defined for bytes above 127.
std::string firstWord(const std::string& article) {
    size_t n = 0;
    while (n < article.size() && std::isalpha(static_cast<unsigned char>(article[n])))
        ++n;
    return article.substr(0, n);
}

// Which accessories an accessory document lists, by article prefix or description.
bool belongsTo(const std::string& doc, const AccessoryLine& a) {
    // The prefix must match exactly, so "SLAX10" (first word "SLAX") is not an "sp" line. "pb"
    // also takes any line whose description contains "Faltenbalg", and an unknown document name
    // gets nothing.
    const std::string w = firstWord(a.article);
    if (doc == "sp")
        return w == "SLA";
    if (doc == "bvl")
        return w == "BV";
    if (doc == "ao")
        return w == "OT";
    if (doc == "psas")
        return w == "SK" || w == "SH";
    if (doc == "pb")
        return w == "FF" || a.description.find("Faltenbalg") != std::string::npos;
    return false;
}

// Builds the five documents in a fixed order, each from its own pass over all accessory rows. Rows
// without an article are never listed.
std::vector<AccessoryDocument> readAccessoryDocuments(const std::string& dataDir) {
    const CsvTable t = qeltables::readTableCsv(dataDir + "/catalogue/accs.csv");
    const Columns c(t);
    std::vector<AccessoryDocument> docs;
    for (const char* name : {"sp", "bvl", "ao", "psas", "pb"}) {
        AccessoryDocument d;
        d.name = name;
        for (const auto& row : t.rows) {
            const AccessoryLine a{c.text(row, "article"), c.text(row, "bez")};
            if (!a.article.empty() && belongsTo(d.name, a))
                d.lines.push_back(a);
        }
        docs.push_back(std::move(d));
    }
    return docs;
}

// Reads a plain tab-separated file without the escape handling of the table reader. The first
// non-comment line names the columns, and field 0 of each later line is the key. A short line
// leaves its missing columns unset, and a repeated key overwrites column by column.
std::map<std::string, std::map<std::string, std::string>> readTexts(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file + ": cannot be read");
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream s(line);
        std::string field;
        while (std::getline(s, field, '\t'))
            f.push_back(field);
        if (header.empty()) {
            header = f;
            continue;
        }
        for (size_t i = 1; i < f.size() && i < header.size(); ++i)
            texts[f[0]][header[i]] = f[i];
    }
    return texts;
}

} // namespace

// The list is built once, on the first call, and every caller gets the same object.
const std::vector<Country>& countries() {
    static const std::vector<Country> list{
        {"Germany", "de"}, {"UK", "en_GB"}, {"USA", "en_US"}, {"France", "fr"}};
    return list;
}

// An unknown key returns the key itself. For en_US, a missing or empty text falls back to en_GB,
// and if that is empty too, the key is returned.
std::string Catalogue::text(const std::string& key, const std::string& column) const {
    const auto it = texts.find(key);
    if (it == texts.end())
        return key;
    const auto pick = [&](const std::string& c) -> std::string {
        const auto t = it->second.find(c);
        return t == it->second.end() ? std::string() : t->second;
    };
    std::string t = pick(column);
    if (t.empty() && column == "en_US")
        t = pick("en_GB");
    return t.empty() ? key : t;
}

// Unlike text, an unknown country or key gives the empty string rather than the key.
std::string Catalogue::translation(const std::string& key, const std::string& country) const {
    const auto c = translations.find(country);
    if (c == translations.end())
        return {};
    const auto t = c->second.find(key);
    return t == c->second.end() ? std::string() : t->second;
}

// Lists each page name once, in order of first appearance, checking catalog before catalog_NA
// within a row. This is the same order in which readCatalogue creates its pages.
std::vector<std::string> pageNames(const std::string& dataDir) {
    const CsvTable products = qeltables::readTableCsv(dataDir + "/lang/Products.tsv");
    const Columns c(products);
    std::set<std::string> seen;
    std::vector<std::string> names;
    for (const auto& row : products.rows)
        for (const char* column : {"catalog", "catalog_NA"}) {
            const std::string name = c.text(row, column);
            if (!name.empty() && seen.insert(name).second)
                names.push_back(name);
        }
    return names;
}

// Pages are created in first-appearance order, captioned with bez0 from the row that created them.
// A product named under both catalog columns is added to each page, and twice to one page if both
// name it.
Catalogue readCatalogue(const std::string& dataDir, const std::string& textsFile) {
    Catalogue cat;
    const std::map<std::string, TypeRow> types = readTypes(dataDir);
    const CsvTable products = qeltables::readTableCsv(dataDir + "/lang/Products.tsv");
    const Columns c(products);
    std::map<std::string, size_t> pageIndex;
    for (const auto& row : products.rows) {
        const std::string article = c.text(row, "Artikel");
        for (const char* column : {"catalog", "catalog_NA"}) {
            const std::string name = c.text(row, column);
            if (name.empty())
                continue;
            // For a page already seen, emplace leaves the map alone and returns its existing
            // index, so added is true only the first time.
            auto [it, added] = pageIndex.emplace(name, cat.pages.size());
            if (added)
                cat.pages.push_back({name, c.text(row, "bez0"), {}});
            TypeRow r;
            if (const auto t = types.find(article); t != types.end())
                r = t->second;
            r.article = article;
            if (const std::string thread = c.text(row, "Gewinde"); !thread.empty())
                r.thread = thread;
            if (const std::string na = c.text(row, "Artikel_NA"); !na.empty())
                r.articleNA = na;
            cat.pages[it->second].types.push_back(r);
        }
    }
    cat.accessoryDocuments = readAccessoryDocuments(dataDir);
    for (const Country& country : countries()) {
        const CsvTable t = qeltables::readTableCsv(dataDir + "/lang/Qellang_" + country.name + ".tsv");
        const Columns tc(t);
        auto& map = cat.translations[country.name];
        for (const auto& row : t.rows)
            map.emplace(tc.text(row, "variableformer"), tc.text(row, "text"));
    }
    cat.texts = readTexts(textsFile);
    return cat;
}

} // namespace qeldocs
