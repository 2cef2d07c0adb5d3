// SPDX-License-Identifier: MIT
// libQellang.so bound by file name (by the probe, from a scratch program folder) and called
// through its C ABI: the country list with its flags, the translation tables and their
// passwords, the folder of the alias, the repair of a damaged index, failures and arguments.
#include "LangTestSupport.hpp"

#include "Query.hpp"
#include "TableFile.hpp"
#include "qellang.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace langtest;

namespace {

// Five rows in a fixed order. The empty forminfo of the first and last rows is stored as NULL, and
// the unit and sign rows carry a forminfo.
const std::vector<TextRow> kGermanRows = {
    {"c_Beenden", "Beenden", "", ""},
    {"fall1std1", "kg", "unit", "internal"},
    {"fall1stf1", "m", "sign", ""},
    {"h_Horizontal", "Horizontale Bewegung", "hpform", "online"},
    {"ProgrammVerlassen", "Programm verlassen?", "", ""},
};

// Picks one field of every row through the member pointer, in row order, so it can be compared
// with one returned list.
std::vector<std::string> column(const std::vector<TextRow>& rows, std::string TextRow::*field) {
    std::vector<std::string> out;
    for (const TextRow& r : rows) out.push_back(r.*field);
    return out;
}

// Six bytes beginning with "BM" whose tag byte tells the flags apart: Germany gives 'G', and UK
// and USA both give 'U'.
std::vector<uint8_t> flagBytes(char tag) { return {'B', 'M', uint8_t(tag), 0, 255, uint8_t(tag)}; }

// One row of Qellangs. withTable decides whether its Qellang_<code> table is created, and picture
// picks the password that seals that table.
struct Country {
    std::string code;
    bool withTable;
    std::string picture; // of its translation table
};

// Qellangs with the given countries in this order, and a translation table for each that has
// one. The flag of a country is flagBytes(first letter of its code).
void createCountries(const ScratchProgram& p, const std::string& folder,
                     const std::vector<Country>& countries) {
    // Each Qellangs row holds country, countrytable, language, charset, flag and langwest in that
    // column order; charset is "Western" for every country.
    std::vector<std::vector<dbc::FieldValue>> rows;
    for (const Country& c : countries) {
        rows.push_back({c.code, "table " + c.code, "language " + c.code, std::string("Western"),
                        flagBytes(c.code[0]), "west " + c.code});
        // Each translation table gets a single row whose text names its country.
        if (c.withTable)
            createLanguageTable(folder, "Qellang_" + c.code, p.passwordOf(c.picture),
                                {{"c_Beenden", "Exit " + c.code, "", ""}});
    }
    // Qellangs itself is created with an empty password.
    dbc::createTable(folder, "Qellangs", "",
                     {{"country", "TEXT"},
                      {"countrytable", "TEXT"},
                      {"language", "TEXT"},
                      {"charset", "TEXT"},
                      {"flag", "BLOB"},
                      {"langwest", "TEXT"}},
                     rows);
}

class QellangLibrary : public ::testing::Test {
protected:
    // The empty alias path makes the library read DLM, as the EmptyPathMeansDLM case checks. DLM
    // is created so that each test can write its tables into it.
    void SetUp() override {
        program.setAliases("qellg=");
        dlm = program.folder("DLM");
    }
    ScratchProgram program;
    std::string dlm;
};

// Checks that the first count lists were filled with exactly entries texts each. The ASSERT only
// ends this helper, not the calling test.
void expectFilledLists(const ProbeResult& r, size_t count, size_t entries) {
    ASSERT_GE(r.lists.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_EQ(r.lists[i].state, Slot::Filled) << "list " << i;
        EXPECT_EQ(r.lists[i].entries.size(), entries) << "list " << i;
    }
}

// Every slot from first onward must be untouched.
void expectUntouchedFrom(const std::vector<Slot>& slots, size_t first) {
    for (size_t i = first; i < slots.size(); ++i)
        EXPECT_EQ(slots[i].state, Slot::Untouched) << "slot " << i;
}

// Italy and "../UK" have no table, so four countries are listed in the order of the Qellangs rows.
// Their flags follow in the same order, with no gap left for the skipped countries.
TEST_F(QellangLibrary, ListsOnlyCountriesWithATableAndKeepsTheFlagSlotsDense) {
    createCountries(program, dlm,
                    {{"Germany", true, "imgEurope"},
                     {"Italy", false, "imgLang"},
                     {"UK", true, "imgEurope"},
                     {"../UK", false, "imgLang"},
                     {"France", true, "imgLang"},
                     {"USA", true, "imgEurope"}});
    // 3 and 31 are the high arguments of the list array and the flag array.
    const ProbeResult r = program.run({"countries", "3", "31"});
    EXPECT_EQ(r.rc, QELLANG_OK);
    expectFilledLists(r, 4, 4);
    EXPECT_EQ(r.lists[0].entries, (std::vector<std::string>{"Germany", "UK", "France", "USA"}));
    EXPECT_EQ(r.lists[1].entries[2], "table France");
    EXPECT_EQ(r.lists[2].entries[3], "language USA");
    EXPECT_EQ(r.lists[3].entries[0], "Western");
    expectUntouchedFrom(r.lists, 4);
    // The probe reports 36 flag slots for these arguments, and only the first four may be filled.
    ASSERT_EQ(r.flags.size(), 32u + 4u);
    const char tags[] = {'G', 'U', 'F', 'U'};
    for (size_t j = 0; j < 4; ++j) {
        EXPECT_EQ(r.flags[j].state, Slot::Filled) << "flag " << j;
        EXPECT_EQ(r.flags[j].bytes, flagBytes(tags[j])) << "flag " << j;
    }
    expectUntouchedFrom(r.flags, 4);
}

// A flag high of 1 gives two flag slots, so only Germany and UK are listed and every list holds
// two entries. France is left out even though it has a table.
TEST_F(QellangLibrary, ListsNoMoreCountriesThanFlagSlots) {
    createCountries(program, dlm,
                    {{"Germany", true, "imgEurope"},
                     {"UK", true, "imgEurope"},
                     {"France", true, "imgLang"}});
    const ProbeResult r = program.run({"countries", "3", "1"});
    EXPECT_EQ(r.rc, QELLANG_OK);
    expectFilledLists(r, 4, 2);
    EXPECT_EQ(r.lists[0].entries, (std::vector<std::string>{"Germany", "UK"}));
    EXPECT_EQ(r.flags[1].bytes, flagBytes('U'));
    expectUntouchedFrom(r.flags, 2);
}

// Lists 1 to 3 follow the table's rows in insert order.
TEST_F(QellangLibrary, ReadsATranslationTableRowByRow) {
    createLanguageTable(dlm, "Qellang_Germany", program.europePassword(), kGermanRows);
    const ProbeResult r = program.run({"lang", "_Germany", "3"});
    EXPECT_EQ(r.rc, QELLANG_OK);
    expectFilledLists(r, 4, kGermanRows.size());
    // List 0 holds the same text for every row.
    EXPECT_EQ(r.lists[0].entries, std::vector<std::string>(kGermanRows.size(), "*A***"));
    EXPECT_EQ(r.lists[1].entries, column(kGermanRows, &TextRow::text));
    EXPECT_EQ(r.lists[2].entries, column(kGermanRows, &TextRow::key));
    EXPECT_EQ(r.lists[3].entries, column(kGermanRows, &TextRow::forminfo)); // NULL reads ""
    expectUntouchedFrom(r.lists, 4);
}

// Which picture's password opens which table.
struct PasswordCase {
    // name becomes the test's name suffix, and rc is the return code expected from the run.
    const char* name;
    const char* table;    // created with a single row
    const char* picture;  // whose password encrypts it
    std::vector<std::string> args;
    int rc;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.name; }

class PasswordRule : public QellangLibrary, public ::testing::WithParamInterface<PasswordCase> {};

// Tables not named Qellang_ get the fourteen text columns that the products and korvanter exports
// read. They get one row whose value in each column is the column name followed by "1".
TEST_P(PasswordRule, OpensEachTableWithItsPicture) {
    const PasswordCase& c = GetParam();
    const std::string password = program.passwordOf(c.picture);
    const std::string table = c.table;
    if (table.rfind("Qellang_", 0) == 0) {
        createLanguageTable(dlm, table, password, {{"c_OK", "OK", "", ""}});
    } else {
        std::vector<dbc::ColumnDef> columns;
        std::vector<dbc::FieldValue> row;
        for (const char* col : {"Artikel", "bez0", "bez1", "bez2", "bez3", "bez4", "bez5",
                                "Gewinde", "Hub", "Artikel_NA", "Gewinde_NA", "Hub_NA",
                                "catalog", "catalog_NA"}) {
            columns.push_back({col, "TEXT"});
            row.push_back(std::string(col) + "1");
        }
        dbc::createTable(dlm, table, password, columns, {row});
    }
    const ProbeResult r = program.run(c.args);
    EXPECT_EQ(r.rc, c.rc);
    // The number of lists expected is the high argument plus one: 3 gives 4, 13 gives 14 and 8
    // gives 9. On failure those lists must be filled but empty.
    const size_t lists = c.args[0] == "lang" ? 4 : c.args[0] == "products" ? 14 : 9;
    expectFilledLists(r, lists, c.rc == QELLANG_OK ? 1 : 0);
}

// Germany, UK and USA open with imgEurope and France only with imgLang. A lower-case suffix still
// finds Qellang_Germany. The product and korvanter tables open only with imgEurope.
INSTANTIATE_TEST_SUITE_P(
    Tables, PasswordRule,
    ::testing::Values(
        PasswordCase{"Germany", "Qellang_Germany", "imgEurope", {"lang", "_Germany", "3"}, 0},
        PasswordCase{"UK", "Qellang_UK", "imgEurope", {"lang", "_UK", "3"}, 0},
        PasswordCase{"USA", "Qellang_USA", "imgEurope", {"lang", "_USA", "3"}, 0},
        PasswordCase{"SuffixInOtherCase", "Qellang_Germany", "imgEurope", {"lang", "_germany", "3"}, 0},
        PasswordCase{"France", "Qellang_France", "imgLang", {"lang", "_France", "3"}, 0},
        PasswordCase{"FranceWithEuropePicture", "Qellang_France", "imgEurope", {"lang", "_France", "3"}, 1},
        PasswordCase{"GermanyWithLangPicture", "Qellang_Germany", "imgLang", {"lang", "_Germany", "3"}, 1},
        PasswordCase{"Products", "Products", "imgEurope", {"products", "13"}, 0},
        PasswordCase{"ProductsWithLangPicture", "Products", "imgLang", {"products", "13"}, 1},
        PasswordCase{"KorvanterInfo", "KorvanterInfo", "imgEurope", {"korvanter", "8"}, 0},
        PasswordCase{"KorvanterInfoWithLangPicture", "KorvanterInfo", "imgLang", {"korvanter", "8"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the tables are looked for.
struct AliasCase {
    // name is the test's name suffix.
    const char* name;
    const char* aliasLine; // below [Aliases]; "@" stands for an absolute folder outside
    const char* folder;    // below the program folder, or "@"
};

void PrintTo(const AliasCase& c, std::ostream* os) { *os << c.name; }

class AliasRule : public QellangLibrary, public ::testing::WithParamInterface<AliasCase> {};

TEST_P(AliasRule, ReadsTheFolderOfTheAlias) {
    const AliasCase& c = GetParam();
    // A second scratch folder supplies a folder outside the program folder. Its path replaces the
    // "@" in the alias line and in the table's folder.
    ScratchProgram elsewhere; // only its folder is used
    const std::string outside = elsewhere.folder("langs");
    std::string line = c.aliasLine;
    if (const auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, outside);
    program.setAliases(line);
    const std::string folder = std::string(c.folder) == "@" ? outside : program.folder(c.folder);
    createLanguageTable(folder, "Qellang_UK", program.europePassword(), {{"c_OK", "OK", "", ""}});
    // A decoy in DLM unless DLM is the folder meant.
    if (std::string(c.folder) != "DLM")
        createLanguageTable(dlm, "Qellang_UK", program.europePassword(),
                            {{"c_OK", "decoy", "", ""}});
    // Only the table in the alias folder holds the text "OK", so reading DLM's decoy instead would
    // fail the check below.
    const ProbeResult r = program.run({"lang", "_UK", "3"});
    EXPECT_EQ(r.rc, QELLANG_OK);
    ASSERT_GE(r.lists.size(), 2u);
    EXPECT_EQ(r.lists[1].entries, std::vector<std::string>{"OK"});
}

// Backslashes, a leading ".\" or a trailing "\" all lead to the same relative folder. An alias
// file without qellg makes the library use a folder named qellg below the program folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, AliasRule,
    ::testing::Values(AliasCase{"EmptyPathMeansDLM", "qellg=", "DLM"},
                      AliasCase{"RelativeWithDotBackslash", "qellg=.\\texts", "texts"},
                      AliasCase{"PlainRelativeName", "qellg=texts\\", "texts"},
                      AliasCase{"Absolute", "qellg=@", "@"},
                      AliasCase{"UndefinedAliasIsItsOwnName", "qeldbt=data_DBT", "qellg"}),
    [](const auto& info) { return std::string(info.param.name); });

// The row exists, but a lookup through the damaged VARIABLEFORMER index finds nothing until the
// library repairs it.
TEST_F(QellangLibrary, RepairsADamagedIndexAndReadsTheTable) {
    const std::string pw = program.europePassword();
    createLanguageTable(dlm, "Qellang_Germany", pw, kGermanRows);
    damageIndex(dlm, "Qellang_Germany", pw, "VARIABLEFORMER");
    // Each call opens a new query on the table file, outside the probe, so it sees the file as it
    // is stored on disk.
    const auto lookup = [&] {
        dbc::Query q;
        q.setFolder(dlm);
        q.setSql("select text from Qellang_Germany where variableformer = 'c_Beenden'");
        q.setPassword("Qellang_Germany", pw);
        q.open();
        return q.recordCount();
    };
    // If the damage did not take, the repair checks below would prove nothing.
    ASSERT_EQ(lookup(), 0) << "the index is not damaged";

    const ProbeResult r = program.run({"lang", "_Germany", "3"});
    EXPECT_EQ(r.rc, QELLANG_OK);
    expectFilledLists(r, 4, kGermanRows.size());
    EXPECT_EQ(r.lists[2].entries, column(kGermanRows, &TextRow::key));
    // The table was repaired on disk and is stored encrypted again.
    EXPECT_EQ(lookup(), 1);
    EXPECT_TRUE(dbc::isEncrypted(dlm, "Qellang_Germany"));
}

// Tables that cannot be opened: the export fails and leaves empty lists in its slots.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    void (*damage)(const ScratchProgram&, const std::string& dlm);
    size_t lists;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class TableFailure : public QellangLibrary, public ::testing::WithParamInterface<FailureCase> {};

// Even on failure the expected lists are filled with no entries, while every flag slot stays
// untouched.
TEST_P(TableFailure, ReportsTableAndLeavesEmptyLists) {
    const FailureCase& c = GetParam();
    c.damage(program, dlm);
    const ProbeResult r = program.run(c.args);
    EXPECT_EQ(r.rc, QELLANG_TABLE);
    expectFilledLists(r, c.lists, 0);
    expectUntouchedFrom(r.lists, c.lists);
    expectUntouchedFrom(r.flags, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableFailure,
    ::testing::Values(
        FailureCase{"MissingTranslationTable", {"lang", "_Germany", "3"},
                    [](const ScratchProgram&, const std::string&) {}, 4},
        FailureCase{"MissingFolder", {"lang", "_Germany", "3"},
                    [](const ScratchProgram& p, const std::string&) {
                        // The alias names a folder that does not exist.
                        p.setAliases("qellg=nowhere");
                    }, 4},
        FailureCase{"SuffixThatNamesNoTable", {"lang", "_Germany; drop", "3"},
                    [](const ScratchProgram& p, const std::string& dlm) {
                        // The table exists, but the suffix names no table.
                        createLanguageTable(dlm, "Qellang_Germany", p.europePassword(), {});
                    }, 4},
        FailureCase{"NotATableFile", {"lang", "_Germany", "3"},
                    [](const ScratchProgram&, const std::string& dlm) {
                        // Five bytes that do not form a table file.
                        writeFile(dlm + "/Qellang_Germany.qdt", {'n', 'o', 't', ' ', 'a'});
                    }, 4},
        FailureCase{"TamperedFile", {"lang", "_Germany", "3"},
                    [](const ScratchProgram& p, const std::string& dlm) {
                        createLanguageTable(dlm, "Qellang_Germany", p.europePassword(), kGermanRows);
                        auto bytes = readFile(dlm + "/Qellang_Germany.qdt");
                        // Flips one bit in the middle byte of the stored file.
                        bytes[bytes.size() / 2] ^= 0x40;
                        writeFile(dlm + "/Qellang_Germany.qdt", bytes);
                    }, 4},
        FailureCase{"MissingColumn", {"lang", "_Germany", "3"},
                    [](const ScratchProgram& p, const std::string& dlm) {
                        // The table has only two of the columns that the language export reads.
                        dbc::createTable(dlm, "Qellang_Germany", p.europePassword(),
                                         {{"variableformer", "TEXT"}, {"text", "TEXT"}},
                                         {{std::string("c_OK"), std::string("OK")}});
                    }, 4},
        FailureCase{"MissingCountriesTable", {"countries", "3", "31"},
                    [](const ScratchProgram&, const std::string&) {}, 4},
        FailureCase{"MissingProducts", {"products", "13"},
                    [](const ScratchProgram&, const std::string&) {}, 14},
        FailureCase{"MissingKorvanterInfo", {"korvanter", "8"},
                    [](const ScratchProgram&, const std::string&) {}, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// Arguments that leave every slot as it was.
struct ArgumentCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class BadArgument : public QellangLibrary, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(BadArgument, WritesNothing) {
    // A Germany table is present, so each case can fail on its arguments alone.
    createCountries(program, dlm, {{"Germany", true, "imgEurope"}});
    const ProbeResult r = program.run(GetParam().args);
    EXPECT_EQ(r.rc, QELLANG_ARGUMENT);
    expectUntouchedFrom(r.lists, 0);
    expectUntouchedFrom(r.flags, 0);
}

// Each high argument here is one below the one that successful runs pass, and "null" passes no
// array or no suffix.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArgument,
    ::testing::Values(ArgumentCase{"LangHighTooSmall", {"lang", "_Germany", "2"}},
                      ArgumentCase{"LangNegativeHigh", {"lang", "_Germany", "-1"}},
                      ArgumentCase{"LangNoSuffix", {"lang", "null", "3"}},
                      ArgumentCase{"LangNoArray", {"lang", "_Germany", "null"}},
                      ArgumentCase{"CountriesHighTooSmall", {"countries", "2", "31"}},
                      ArgumentCase{"CountriesNoArray", {"countries", "null", "31"}},
                      ArgumentCase{"CountriesNoFlagArray", {"countries", "3", "null"}},
                      ArgumentCase{"ProductsHighTooSmall", {"products", "12"}},
                      ArgumentCase{"ProductsNoArray", {"products", "null"}},
                      ArgumentCase{"KorvanterHighTooSmall", {"korvanter", "7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Products is created with its columns in reverse order, so the lists must follow the fixed column
// order, not the stored one.
TEST_F(QellangLibrary, ProductTextsFillTheirListsInColumnOrder) {
    const std::vector<std::string> columns = {"Artikel", "bez0", "bez1", "bez2", "bez3",
                                              "bez4", "bez5", "Gewinde", "Hub", "Artikel_NA",
                                              "Gewinde_NA", "Hub_NA", "catalog", "catalog_NA"};
    // Stored in another column order, with a NULL and a number.
    std::vector<dbc::ColumnDef> defs;
    std::vector<dbc::FieldValue> first, second;
    // The columns are walked in reverse. Hub is REAL and holds 25.0 in the first row, and bez5 is
    // NULL in the second row.
    for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
        const bool hub = *it == "Hub";
        defs.push_back({*it, hub ? "REAL" : "TEXT"});
        dbc::FieldValue a = *it + "-a", b = *it + "-b";
        if (hub) a = 25.0;
        if (*it == "bez5") b = std::monostate{};
        first.push_back(std::move(a));
        second.push_back(std::move(b));
    }
    dbc::createTable(dlm, "Products", program.europePassword(), defs, {first, second});
    const ProbeResult r = program.run({"products", "13"});
    EXPECT_EQ(r.rc, QELLANG_OK);
    expectFilledLists(r, 14, 2);
    // The two skipped cells are checked below: the number reads as "25" and the NULL as "".
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] != "Hub") {
            EXPECT_EQ(r.lists[i].entries[0], columns[i] + "-a");
        }
        if (columns[i] != "bez5") {
            EXPECT_EQ(r.lists[i].entries[1], columns[i] + "-b");
        }
    }
    EXPECT_EQ(r.lists[8].entries[0], "25");
    EXPECT_EQ(r.lists[6].entries[1], "");
    expectUntouchedFrom(r.lists, 14);
}

} // namespace
