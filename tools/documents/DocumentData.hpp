// SPDX-License-Identifier: MIT
// What the catalogue documents show, read from the readable sources in data/: the catalogue
// pages with their types and technical values, the accessories each accessory document lists,
// and the texts of every country.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qeldocs {

// One type of a catalogue page with every rating the catalogue gives it.
struct TypeRow {
    std::string article;
    std::string articleNA;   // designation of the North-American range
    std::string thread;      // as the product texts write it ("M20x1,5")
    std::string table;       // catalogue table of the row ("Adjust", "Talix", ...)
    std::map<std::string, double> values; // numeric columns of the row (units of the catalogue)
    int category = 0;

    // The value of a column; nullopt when the row has none.
    std::optional<double> value(const std::string& column) const {
        const auto it = values.find(column);
        return it == values.end() ? std::nullopt : std::optional<double>(it->second);
    }
    bool profileDamper() const { return table == "Talix"; }
};

struct CataloguePage {
    std::string name;        // file name without ".pdf"
    std::string titleKey;    // translation key of the series description (bez0)
    std::vector<TypeRow> types;
};

struct AccessoryLine {
    std::string article;
    std::string description; // as the catalogue writes it (German)
};

// An accessory document: "sp", "bvl", "ao", "psas", "pb".
struct AccessoryDocument {
    std::string name;
    std::vector<AccessoryLine> lines;
};

// A country folder of the program ("catalogGermany") and the language of its documents.
struct Country {
    std::string name;     // Germany, UK, USA, France
    std::string column;   // de, en_GB, en_US, fr
};
const std::vector<Country>& countries();

struct Catalogue {
    std::vector<CataloguePage> pages; // by name, EU and North-American page names
    std::vector<AccessoryDocument> accessoryDocuments;
    // Translation texts of each country (key -> text), from data/lang/Qellang_<Country>.tsv.
    std::map<std::string, std::map<std::string, std::string>> translations;
    // Document texts (key -> column -> text), from tools/documents/texts.tsv.
    std::map<std::string, std::map<std::string, std::string>> texts;

    // The document text of `key` in `column` (en_US falls back to en_GB); the key itself when
    // there is none.
    std::string text(const std::string& key, const std::string& column) const;
    // The translation of `key` for a country; empty when missing.
    std::string translation(const std::string& key, const std::string& country) const;
};

// Reads the sources; throws std::runtime_error naming the file on any fault.
Catalogue readCatalogue(const std::string& dataDir, const std::string& textsFile);

// The page names the program can ask for: the catalogue columns of the product texts.
std::vector<std::string> pageNames(const std::string& dataDir);

} // namespace qeldocs
