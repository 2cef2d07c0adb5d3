// SPDX-License-Identifier: MIT
// Every key the program asks for has a text in every shipped translation table. The keys are
// collected where they are written: TranslateKey(u"...") calls in the sources, the key list of
// the shell for keys made at run time, the note markers' keys, the sort-order texts of the
// catalogue settings, the description keys of the shipped product texts and the master table
// of the translations. The tables are read from the built program folder through the real
// libQellang.so.
#include "LangTestSupport.hpp"
#include "TableCsv.hpp"

#include "qellang.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace langtest;

namespace {

const std::string kSource = QEL_SOURCE_DIR;
const std::string kProgram = QEL_PROGRAM_DIR;

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether the text ends inside a number token (which may hold digit separators).
bool inNumber(const std::string& text) {
    size_t start = text.size();
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) ||
                         text[start - 1] == '\'' || text[start - 1] == '.'))
        --start;
    return start < text.size() && std::isdigit(static_cast<unsigned char>(text[start]));
}

// The text of a C++ source without its comments; string and character literals stay.
std::string withoutComments(const std::string& src) {
    std::string out;
    enum { Code, String, Char, Line, Block } state = Code;
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        const char next = i + 1 < src.size() ? src[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/') { state = Line; ++i; continue; }
            if (c == '/' && next == '*') { state = Block; ++i; continue; }
            if (c == '"') state = String;
            if (c == '\'' && !inNumber(out)) state = Char; // 1'000 is a digit separator
            out += c;
            break;
        case String:
        case Char:
            out += c;
            if (c == '\\' && i + 1 < src.size()) { out += src[++i]; continue; }
            if ((state == String && c == '"') || (state == Char && c == '\'')) state = Code;
            break;
        case Line:
            if (c == '\n') { state = Code; out += c; }
            break;
        case Block:
            if (c == '*' && next == '/') { state = Code; ++i; }
            break;
        }
    }
    return out;
}

// Required keys and where each was found.
using KeySources = std::map<std::string, std::string>;

void require(KeySources& keys, const std::string& key, const std::string& source) {
    if (!key.empty()) keys.emplace(key, source);
}

void collectSourceKeys(KeySources& keys) {
    static const std::regex call(R"re(TranslateKey\s*\(\s*u"((?:[^"\\]|\\.)*)")re");
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    for (const char* dir : {"app", "qellib", "catalogue", "engine"}) {
        const fs::path root = fs::path(kSource) / dir;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
            const std::string code = withoutComments(readText(entry.path().string()));
            const std::string where = fs::relative(entry.path(), kSource).string();
            for (std::sregex_iterator m(code.begin(), code.end(), call), end; m != end; ++m)
                require(keys, (*m)[1].str(), where);
            // The shell's list of keys that the program makes at run time.
            if (entry.path().filename() == "TranslationKeys.cpp") {
                for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m) {
                    const std::string text = (*m)[1].str();
                    if (text.find(".hpp") == std::string::npos) require(keys, text, where);
                }
            }
        }
    }
}

// The keys that replace the note markers of a result row, and the texts the program falls back
// on for the mounting-thread note.
const char* const kNoteKeys[] = {
    "TheoretischeWerte", "HoheTaktzahl", "oeltankVerwenden", "sperrluftadapterVerwenden",
    "bolzenvorlagerungVerwenden", "SchutzKappeVerwenden", "Fremdmedien", "Temperaturbereich",
    "AuftreffwinkelZuHoch", "FesteinstellungZVZ", "StuetztkraftZuHochZVZ",
    "SchaltkopfUndSchalterAnschlaghuelseVerwenden", "SchalterAnschlaghuelseVerwenden",
    "TypeNurOhneFFKopf", "Rueckstellung", "FussmontageS25", "oelkreislaufVerwenden",
    "UmgebungRuecksprache", "AuslegungZVZ", "AuslastungGrenzbereich", "TypeNurOhneHFKopf",
    "RueckspracheEinstellbare", "AnforderungKlemmzyklen", "ReduzierteEnergieaufnahme",
    "DaempfungsplattePruefen", "MindestabnahmeQuon", "StuetzkraftZuHochSF", "vDBereichKatalog",
    "c_lblTalix3", "p_smok", "SonderKolben", "TempInfluence", "GemittelteStuetzkraft",
    "GemittelteStuetzkraftTALIX", "GemittelteStuetzkraftQUON", "sondertype", "Clevis Mounting",
    "ProgrammAktualisieren3", "TemperaturUntergrenze"};

// The display texts of the sort orders: the comment of every "order" and "ordertalix" row.
void collectSortOrderKeys(KeySources& keys) {
    for (const char* name : {"calc_settings1", "calc_settings1_obs", "calc_settings"}) {
        const std::string path = kSource + "/data/catalogue/" + name + ".csv";
        if (!fs::exists(path)) continue;
        const auto table = qeltables::readTableCsv(path);
        size_t group = table.columns.size(), comment = table.columns.size();
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (lower(table.columns[i].name) == "sql_group") group = i;
            if (lower(table.columns[i].name) == "comment") comment = i;
        }
        ASSERT_LT(group, table.columns.size()) << path;
        ASSERT_LT(comment, table.columns.size()) << path;
        for (const auto& row : table.rows) {
            const auto* g = std::get_if<std::string>(&row[group]);
            const auto* c = std::get_if<std::string>(&row[comment]);
            if (g && c && (*g == "order" || *g == "ordertalix"))
                require(keys, *c, std::string("data/catalogue/") + name + ".csv");
        }
    }
}

void collectMasterKeys(KeySources& keys) {
    std::istringstream lines(readText(kSource + "/tools/lang/keys.tsv"));
    std::string line;
    bool header = false;
    while (std::getline(lines, line)) {
        if (line.empty() || (!header && line[0] == '#')) continue;
        if (!header) {
            header = true;
            continue;
        }
        require(keys, line.substr(0, line.find('\t')), "tools/lang/keys.tsv");
    }
}

// A program folder that uses the built one's tables, pictures and alias file.
class ShippedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        program = new ScratchProgram(false);
        for (const char* entry : {"DLM", "security", "aliases.ini"})
            program->link(entry, kProgram + "/" + entry);
    }
    static void TearDownTestSuite() {
        delete program;
        program = nullptr;
    }
    static ScratchProgram* program;
};
ScratchProgram* ShippedTables::program = nullptr;

// Keys (lower case) of one shipped table with their texts.
std::map<std::string, std::string> readTable(const ScratchProgram& p, const std::string& country) {
    const ProbeResult r = p.run({"lang", "_" + country, "3"});
    EXPECT_EQ(r.rc, QELLANG_OK) << country;
    std::map<std::string, std::string> out;
    if (r.lists.size() < 3) return out;
    const auto& texts = r.lists[1].entries;
    const auto& keys = r.lists[2].entries;
    for (size_t i = 0; i < keys.size() && i < texts.size(); ++i) out.emplace(lower(keys[i]), texts[i]);
    return out;
}

bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

TEST_F(ShippedTables, EveryKeyOfTheProgramHasATextInEveryLanguage) {
    KeySources keys;
    collectSourceKeys(keys);
    for (const char* k : kNoteKeys) require(keys, k, "note markers");
    collectSortOrderKeys(keys);
    collectMasterKeys(keys);
    // Product description keys of the shipped product texts (a text in quotes is literal).
    const ProbeResult products = program->run({"products", "13"});
    ASSERT_EQ(products.rc, QELLANG_OK);
    for (size_t list = 1; list <= 6; ++list)
        for (const std::string& key : products.lists[list].entries)
            if (!key.empty() && key[0] != '"') require(keys, key, "Products");
    ASSERT_GT(keys.size(), 400u);

    for (const char* country : {"Germany", "UK", "USA", "France"}) {
        const auto table = readTable(*program, country);
        std::string missing;
        for (const auto& [key, source] : keys) {
            const auto it = table.find(lower(key));
            if (it == table.end()) missing += "\n  " + key + " (from " + source + "): missing";
            else if (blank(it->second)) missing += "\n  " + key + " (from " + source + "): empty";
        }
        EXPECT_TRUE(missing.empty()) << "Qellang_" << country << ":" << missing;
    }
}

TEST_F(ShippedTables, AllLanguagesHoldTheSameKeysAndUnitTexts) {
    const auto german = readTable(*program, "Germany");
    ASSERT_FALSE(german.empty());
    for (const char* country : {"UK", "USA", "France"}) {
        const auto table = readTable(*program, country);
        std::vector<std::string> onlyGerman, onlyHere;
        for (const auto& [key, text] : german)
            if (!table.count(key)) onlyGerman.push_back(key);
        for (const auto& [key, text] : table)
            if (!german.count(key)) onlyHere.push_back(key);
        EXPECT_TRUE(onlyGerman.empty()) << country << " lacks " << onlyGerman.front();
        EXPECT_TRUE(onlyHere.empty()) << country << " has the extra key " << onlyHere.front();
        // The unit labels are compared with the unit texts when the unit system is switched.
        for (const char* unit : {"fall1std1", "fall1std3", "fall2std6", "fall5std7", "c_GradC"})
            EXPECT_EQ(table.at(lower(unit)), german.at(lower(unit))) << country << " " << unit;
    }
}

TEST_F(ShippedTables, CountryMenuListsTheCountriesWithTablesAndTheirFlags) {
    const ProbeResult r = program->run({"countries", "3", "31"});
    ASSERT_EQ(r.rc, QELLANG_OK);
    // Italy is in the countries table but has no translation table.
    EXPECT_EQ(r.lists[0].entries, (std::vector<std::string>{"Germany", "UK", "USA", "France"}));
    EXPECT_EQ(r.lists[2].entries,
              (std::vector<std::string>{"Deutsch", "English (UK)", "English (US)", "Français"}));
    for (size_t j = 0; j < 4; ++j) {
        const std::string code = r.lists[0].entries[j];
        EXPECT_EQ(r.flags[j].bytes, readFile(kSource + "/data/lang/flags/" + code + ".bmp")) << code;
        EXPECT_EQ(std::string(r.flags[j].bytes.begin(), r.flags[j].bytes.begin() + 2), "BM");
    }
    EXPECT_EQ(r.flags[4].state, Slot::Untouched);
}

TEST_F(ShippedTables, FranceOpensWithTheLanguagePictureOnly) {
    // The shipped French table is sealed with the password of imgLang, the others with imgEurope.
    ScratchProgram swapped(false);
    swapped.link("DLM", kProgram + "/DLM");
    swapped.link("aliases.ini", kProgram + "/aliases.ini");
    fs::create_directories(swapped.file("security"));
    fs::copy_file(kProgram + "/security/imgEurope.bmp", swapped.file("security/imgLang.bmp"));
    fs::copy_file(kProgram + "/security/imgLang.bmp", swapped.file("security/imgEurope.bmp"));
    EXPECT_EQ(program->run({"lang", "_France", "3"}).rc, QELLANG_OK);
    EXPECT_EQ(swapped.run({"lang", "_France", "3"}).rc, QELLANG_TABLE);
    EXPECT_EQ(swapped.run({"lang", "_Germany", "3"}).rc, QELLANG_TABLE);
}

TEST_F(ShippedTables, ProductTextsCoverTheCatalogueArticles) {
    const ProbeResult products = program->run({"products", "13"});
    ASSERT_EQ(products.rc, QELLANG_OK);
    const std::set<std::string> articles(products.lists[0].entries.begin(),
                                         products.lists[0].entries.end());
    for (const char* table : {"Recommend", "Emergency", "Adjust", "Softcontact", "Korvanter",
                              "Clamping", "Quon"}) {
        const auto source = qeltables::readTableCsv(kSource + "/data/catalogue/" + table + ".csv");
        for (const auto& row : source.rows)
            EXPECT_TRUE(articles.count(std::get<std::string>(row[0])))
                << table << " " << std::get<std::string>(row[0]);
    }
    const ProbeResult korvanter = program->run({"korvanter", "8"});
    ASSERT_EQ(korvanter.rc, QELLANG_OK);
    EXPECT_FALSE(korvanter.lists[0].entries.empty());
    for (const std::string& article : korvanter.lists[0].entries)
        EXPECT_EQ(article.rfind("KO", 0), 0u) << article;
}

} // namespace
