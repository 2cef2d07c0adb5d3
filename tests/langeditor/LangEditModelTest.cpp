// SPDX-License-Identifier: MIT
// The editor's table rules on scratch copies of the shipped tables: a new language table, the
// carrying of German rows, the update check, texts that hold quotes, and failures that leave
// every table as it was.
#include "EditorTables.hpp"
#include "LanguageTable.hpp"
#include "MasterSync.hpp"
#include "NewTable.hpp"
#include "ShippedTables.hpp"

#include "Query.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace qel::langedit;
using namespace edtest;

namespace {

// Reads the whole file as raw bytes. The tests take a snapshot before a refused or interrupted
// write and compare it afterwards, so that "left as it was" means byte for byte. A path that
// cannot be opened gives an empty vector.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own temporary folder holding fresh copies of the shipped tables, so no test
// writes to the shipped files or sees another test's changes.
class EditorTables : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so it needs the string's writable buffer; the
        // filled-in name then becomes root. ASSERT_NE stops the test if no folder could be made.
        std::string pattern = (fs::temp_directory_path() / "qellangdb-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        copyShippedTables(root + "/DLM");
        // The tests open the copies in root/DLM, never the shipped folder.
        access = shippedAccess(root + "/DLM");
    }
    void TearDown() override {
        // Clears any interrupt a failed test left armed, so it cannot fire in the next test. Owner
        // rights come back before remove_all, because a folder that makeReadOnly stripped could
        // not have its files deleted.
        dbc::detail::setBeforeReplaceHook(nullptr);
        fs::permissions(access.folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    // Makes the table folder read-only (skipped for a user that writes anyway).
    bool makeReadOnly() {
        // Removes the write bit for owner, group and others, then asks the system whether the
        // folder can still be written. A user who ignores permission bits still gets W_OK, the
        // method returns false, and the caller skips the test.
        fs::permissions(access.folder, fs::perms::owner_write | fs::perms::group_write |
                                           fs::perms::others_write,
                        fs::perm_options::remove);
        return ::access(access.folder.c_str(), W_OK) != 0;
    }
    // The temporary folder that TearDown deletes with all its contents.
    std::string root;
    // Folder and passwords of the scratch tables; every test reads and writes through it.
    TableAccess access;
};

// A new table must hold exactly the German keys, with forminfo and category copied. Only rows that
// isUnitOrSign accepts keep their German text; every other text starts empty for translation.
TEST_F(EditorTables, NewTableTakesEveryKeyAndOnlyUnitAndSignTexts) {
    createLanguageTable(access, kGermany, "Poland");
    const auto german = rowsByKey(access, kGermany);
    const auto polish = rowsByKey(access, "Poland");
    ASSERT_EQ(polish.size(), german.size());
    size_t units = 0;
    for (const auto& [key, g] : german) {
        const auto it = polish.find(key);
        ASSERT_NE(it, polish.end()) << key;
        const TextRow& p = it->second;
        EXPECT_EQ(p.forminfo, g.forminfo) << key;
        EXPECT_EQ(p.category, g.category) << key;
        if (isUnitOrSign(g)) {
            ++units;
            EXPECT_EQ(p.text, g.text) << key;
        } else {
            EXPECT_EQ(p.text, "") << key;
        }
    }
    // Makes sure the branch that copies texts actually ran on many rows, not on zero or a few.
    EXPECT_GT(units, 20u);

    // Sealed with the password of the other languages, not the masters'.
    EXPECT_TRUE(dbc::isEncrypted(access.folder, "Qellang_Poland"));
    // A copy of access that has the masters' password in the language slot must fail to open the
    // new table.
    TableAccess wrong = access;
    wrong.langPassword = access.europePassword;
    EXPECT_THROW(rowsByKey(wrong, "Poland"), dbc::DbError);

    // The unique key index holds: a second row with a taken key is refused.
    LanguageTable t(access, "Poland");
    t.load();
    // The first German key is surely already in the Polish table, because every key was copied, so
    // inserting it again must be refused.
    EXPECT_THROW(t.insertRow({german.begin()->first, "x", "", ""}), dbc::DbError);
    // Nothing of the building is left beside the tables.
    for (const auto& e : fs::directory_iterator(access.folder))
        EXPECT_EQ(e.path().filename().string().rfind(".qellang-new", 0), std::string::npos);
}

TEST_F(EditorTables, NewTableRefusesAnExistingTableAndBadNames) {
    // Snapshot of an existing table; a refused create must not touch it.
    const auto before = fileBytes(access.folder + "/Qellang_France.qdt");
    EXPECT_THROW(createLanguageTable(access, kGermany, "France"), dbc::DbError);
    EXPECT_EQ(fileBytes(access.folder + "/Qellang_France.qdt"), before);
    // Each of these names must be refused, including the empty one, one with a space, one with a
    // quote and one that points outside the folder. The name is streamed so a failure shows which
    // one got through.
    for (const char* bad : {"", "Po land", "x'; drop", "../up", "Pol\xc3\xa9"})
        EXPECT_THROW(createLanguageTable(access, kGermany, bad), dbc::DbError) << bad;
}

// In a folder that cannot be written, the create must fail and leave no half-built table behind.
TEST_F(EditorTables, NewTableInAReadOnlyFolderLeavesNothing) {
    if (!makeReadOnly()) GTEST_SKIP() << "this user writes into read-only folders";
    EXPECT_THROW(createLanguageTable(access, kGermany, "Poland"), dbc::DbError);
    EXPECT_FALSE(dbc::tableExists(access.folder, "Qellang_Poland"));
}

// A write that breaks off before the new file replaces the old one (a crash, a full disk).
void interruptReplacementNumber(int n) {
    // Arms the replace hook to throw on the nth call only. The shared counter lets every copy of
    // the lambda count the same calls. Example with n = 2: the first replacement passes, the
    // second throws, and later ones pass again because the count has gone past 2. The hook stays
    // armed until setBeforeReplaceHook(nullptr) is called.
    auto count = std::make_shared<int>(0);
    dbc::detail::setBeforeReplaceHook([count, n](const std::string&) {
        if (++*count == n) throw std::runtime_error("interrupted");
    });
}

TEST_F(EditorTables, InterruptedNewTableLeavesNoTable) {
    // Breaks off the create at its first, second, third and fourth replacement in turn; each time
    // no table may remain. The final create without an interrupt proves that no leftovers block a
    // later attempt.
    for (int n = 1; n <= 4; ++n) {
        interruptReplacementNumber(n);
        EXPECT_ANY_THROW(createLanguageTable(access, kGermany, "Poland")) << n;
        dbc::detail::setBeforeReplaceHook(nullptr);
        EXPECT_FALSE(dbc::tableExists(access.folder, "Qellang_Poland")) << n;
    }
    createLanguageTable(access, kGermany, "Poland");
    EXPECT_EQ(rowsByKey(access, "Poland").size(), rowsByKey(access, kGermany).size());
}

TEST_F(EditorTables, InterruptedUpdateCheckLeavesWholeTablesAndCanBeRunAgain) {
    // France lacks three normal keys and UK lacks two unit keys, so both tables need writes.
    removeKeys(access, "France", germanKeys(access, false, 3));
    removeKeys(access, "UK", germanKeys(access, true, 2));
    // Lets the first replacement through and breaks off the second. The test expects UK, listed
    // first, to be complete at that point and France untouched.
    interruptReplacementNumber(2);
    EXPECT_ANY_THROW(runUpdateCheck(access, {"UK", "France"}));
    dbc::detail::setBeforeReplaceHook(nullptr);
    // Every table still opens; the UK units are back, the rest follows on the next run.
    EXPECT_EQ(rowsByKey(access, "UK").size(), rowsByKey(access, kGermany).size());
    const auto counts = runUpdateCheck(access, {"UK", "France"});
    // The second run finds UK complete and France still missing all three variables, which shows
    // France's write was rolled back whole and not in part.
    EXPECT_EQ(counts.at(0).insertedUnits + counts.at(0).insertedVariables, 0);
    EXPECT_EQ(counts.at(1).insertedVariables, 3);
    EXPECT_EQ(rowsByKey(access, "France").size(), rowsByKey(access, kGermany).size());
}

// Posting German rows in intern mode: what reaches the other tables.
TEST_F(EditorTables, PostedGermanRowsReachTheOtherTables) {
    // Germany is among the target tables on purpose; the check further down shows that the German
    // table itself gains no row.
    const auto german = rowsByKey(access, kGermany);
    const std::string normal = germanKeys(access, false, 1).at(0);
    const std::string unit = germanKeys(access, true, 1).at(0);
    const auto frenchBefore = rowsByKey(access, "France");
    const std::vector<std::string> others = {"Germany", "UK", "USA", "France"};

    // A normal row whose text, forminfo and category all change at once.
    TextRow n = german.at(normal);
    n.text = "Neuer Text";
    n.forminfo = "report";
    n.category = "online";
    carryGermanRow(access, others, n);
    TextRow u = german.at(unit);
    u.text = "kg/h";
    carryGermanRow(access, others, u);
    // A new key with an empty category, and a new unit key that the test expects to be handled as
    // a unit row, since its text is copied.
    TextRow added{"c_NeuerSchluessel", "Neu", "hpform", ""};
    carryGermanRow(access, others, added);
    TextRow addedUnit{"c_NeueEinheit", "mm/s", "unit", "internal"};
    carryGermanRow(access, others, addedUnit);

    for (const char* country : {"UK", "USA", "France"}) {
        const auto rows = rowsByKey(access, country);
        SCOPED_TRACE(country);
        // A normal row: forminfo and category follow, the translation stays.
        EXPECT_EQ(rows.at(normal).forminfo, "report");
        EXPECT_EQ(rows.at(normal).category, "online");
        EXPECT_NE(rows.at(normal).text, "Neuer Text");
        // A unit row also takes the text.
        EXPECT_EQ(rows.at(unit).text, "kg/h");
        EXPECT_EQ(rows.at(unit).forminfo, german.at(unit).forminfo);
        // Missing keys are inserted; a normal one without its German text.
        EXPECT_EQ(rows.at("c_NeuerSchluessel").text, "");
        EXPECT_EQ(rows.at("c_NeuerSchluessel").forminfo, "hpform");
        EXPECT_EQ(rows.at("c_NeueEinheit").text, "mm/s");
        EXPECT_EQ(rows.at("c_NeueEinheit").category, "internal");
    }
    // A stronger check for France: its translation is exactly the one it had before.
    EXPECT_EQ(rowsByKey(access, "France").at(normal).text, frenchBefore.at(normal).text);
    // The German table itself is the caller's to post.
    EXPECT_EQ(rowsByKey(access, kGermany).count("c_NeuerSchluessel"), 0u);

    // A delete carried from German removes the key from every other table.
    carryGermanDelete(access, others, "c_NeuerSchluessel");
    for (const char* country : {"UK", "USA", "France"})
        EXPECT_EQ(rowsByKey(access, country).count("c_NeuerSchluessel"), 0u) << country;
}

// The shipped tables agree with German, so nothing is changed. Four tables are named but only
// three counts come back; the German table is not counted.
TEST_F(EditorTables, UpdateCheckOnTheShippedTablesFindsNothing) {
    const auto counts = runUpdateCheck(access, {"Germany", "UK", "USA", "France"});
    ASSERT_EQ(counts.size(), 3u);
    for (const UpdateCounts& n : counts) {
        SCOPED_TRACE(n.table);
        EXPECT_EQ(n.insertedUnits + n.insertedVariables + n.updatedInfo + n.updatedUnitTexts, 0);
    }
    // One paragraph per counted table in the order given, each followed by a blank line, with all
    // four counts spelled out even when they are zero.
    EXPECT_EQ(updateReport(counts),
              "Qellang_UK: 0 inserted units or signs; 0 inserted variables which have still to "
              "be translated; 0 updated internal information on existing variables; 0 updated "
              "descriptions for units or signs\n\n"
              "Qellang_USA: 0 inserted units or signs; 0 inserted variables which have still to "
              "be translated; 0 updated internal information on existing variables; 0 updated "
              "descriptions for units or signs\n\n"
              "Qellang_France: 0 inserted units or signs; 0 inserted variables which have still "
              "to be translated; 0 updated internal information on existing variables; 0 updated "
              "descriptions for units or signs\n\n");
}

TEST_F(EditorTables, UpdateCheckRepairsMissingAndDifferingRows) {
    // France loses five normal keys and one unit key. Its second unit key gets a wrong text, and
    // UK's first normal key gets a different category.
    const std::vector<std::string> normal = germanKeys(access, false, 5);
    const std::vector<std::string> units = germanKeys(access, true, 2);
    std::vector<std::string> removed = normal;
    removed.push_back(units[0]);
    removeKeys(access, "France", removed);
    // A unit text and a category that differ from the German row.
    runStatement(access, {"Qellang_France"},
                 "update Qellang_France set text = 'faux' where variableformer = :k",
                 {{"k", units[1]}});
    runStatement(access, {"Qellang_UK"},
                 "update Qellang_UK set category = 'online' where variableformer = :k",
                 {{"k", normal[0]}});

    // Counts follow the order of the names, with Germany left out. UK: one info update, for the
    // category. France: normal[0] was removed there, so it counts as an inserted variable, not as
    // an info update, which is why updatedInfo is 0.
    const auto counts = runUpdateCheck(access, {"Germany", "UK", "France"});
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].table, "Qellang_UK");
    EXPECT_EQ(counts[0].updatedInfo, 1);
    EXPECT_EQ(counts[1].table, "Qellang_France");
    EXPECT_EQ(counts[1].insertedUnits, 1);
    EXPECT_EQ(counts[1].insertedVariables, 5);
    EXPECT_EQ(counts[1].updatedInfo, 0);
    EXPECT_EQ(counts[1].updatedUnitTexts, 1);
    EXPECT_NE(updateReport(counts).find("Qellang_France: 1 inserted units or signs; 5 inserted "
                                        "variables which have still to be translated; 0 updated "
                                        "internal information on existing variables; 1 updated "
                                        "descriptions for units or signs\n\n"),
              std::string::npos);

    const auto german = rowsByKey(access, kGermany);
    const auto french = rowsByKey(access, "France");
    EXPECT_EQ(french.size(), german.size());
    EXPECT_EQ(french.at(units[0]).text, german.at(units[0]).text);
    EXPECT_EQ(french.at(units[1]).text, german.at(units[1]).text);
    // A reinserted normal row gets an empty text but the German forminfo.
    EXPECT_EQ(french.at(normal[0]).text, "");
    EXPECT_EQ(french.at(normal[0]).forminfo, german.at(normal[0]).forminfo);

    // A second run finds nothing left to do.
    for (const UpdateCounts& n : runUpdateCheck(access, {"UK", "France"}))
        EXPECT_EQ(n.insertedUnits + n.insertedVariables + n.updatedInfo + n.updatedUnitTexts, 0);
}

TEST_F(EditorTables, UpdateCheckCarriesKeysWithoutForminfo) {
    // A German row that gives only key and text; the check must still carry it as a variable to
    // translate.
    runStatement(access, {"Qellang_Germany"},
                 "insert into Qellang_Germany (variableformer, text) values ('c_Ohne', 'Ohne')");
    const auto counts = runUpdateCheck(access, {"France"});
    EXPECT_EQ(counts.at(0).insertedVariables, 1);
    EXPECT_EQ(rowsByKey(access, "France").at("c_Ohne").text, "");
}

TEST_F(EditorTables, UpdateCheckInAReadOnlyFolderChangesNoFile) {
    // Keys are removed before the folder is locked so the check has something to insert; the
    // snapshot is taken after that removal.
    removeKeys(access, "France", germanKeys(access, false, 2));
    const auto before = fileBytes(access.folder + "/Qellang_France.qdt");
    if (!makeReadOnly()) GTEST_SKIP() << "this user writes into read-only folders";
    EXPECT_THROW(runUpdateCheck(access, {"France"}), dbc::DbError);
    EXPECT_EQ(fileBytes(access.folder + "/Qellang_France.qdt"), before);
}

// Texts and keys are values, never statement text.
TEST_F(EditorTables, QuotesInTextsAndKeysAreStoredAsTyped) {
    // Row 3's key is the target of every text below; the row count is kept to show that no text
    // adds or drops rows.
    LanguageTable fr(access, "France");
    fr.load();
    const std::string key = fr.rows().at(3).key;
    const size_t rows = fr.rows().size();
    const std::vector<std::string> texts = {
        "l'amortisseur", "don't", "''", "x' where 1=1; --", "\"Zitat\" \\ 100 %", "ligne 1\nligne 2"};
    for (const std::string& text : texts) {
        // Each text is written, then read back through a new table object, so the test compares
        // what is on disk.
        fr.saveText(key, text);
        EXPECT_EQ(rowsByKey(access, "France").at(key).text, text);
    }
    EXPECT_EQ(fr.rows().size(), rows);
    // Every other row kept its text.
    EXPECT_NE(rowsByKey(access, "France").at(fr.rows().at(4).key).text, texts.back());

    // A key that contains a quote must survive insert, renaming through saveRow(old key, new row)
    // and delete, ending at the original row count.
    const TextRow quoted{"c_l'essai", "d'accord", "hpform", ""};
    fr.insertRow(quoted);
    EXPECT_EQ(rowsByKey(access, "France").at("c_l'essai"), quoted);
    TextRow renamed = quoted;
    renamed.key = "c_l'essai2";
    fr.saveRow(quoted.key, renamed);
    EXPECT_EQ(rowsByKey(access, "France").count("c_l'essai"), 0u);
    fr.deleteRow("c_l'essai2");
    EXPECT_EQ(rowsByKey(access, "France").size(), rows);
}

TEST_F(EditorTables, ARefusedOrInterruptedWriteLeavesTheTableAsItWas) {
    LanguageTable fr(access, "France");
    fr.load();
    const std::string path = access.folder + "/Qellang_France.qdt";
    const auto before = fileBytes(path);
    // A key that is already taken.
    EXPECT_THROW(fr.saveRow(fr.rows().at(1).key, {fr.rows().at(0).key, "x", "", ""}), dbc::DbError);
    EXPECT_EQ(fileBytes(path), before);
    // A write broken off before the new file replaces the old one.
    interruptReplacementNumber(1);
    EXPECT_ANY_THROW(fr.saveText(fr.rows().at(0).key, "neu"));
    dbc::detail::setBeforeReplaceHook(nullptr);
    EXPECT_EQ(fileBytes(path), before);
    // The text on disk still matches the text held in memory, so the interrupted save changed
    // neither.
    EXPECT_EQ(rowsByKey(access, "France").at(fr.rows().at(0).key).text, fr.rows().at(0).text);
}

TEST_F(EditorTables, TextsAndTablesBeyondWhatTheReaderOpensAreRefused) {
    LanguageTable fr(access, "France");
    fr.load();
    const std::string path = access.folder + "/Qellang_France.qdt";
    const auto before = fileBytes(path);
    // One text of 70 MiB: refused before anything is written.
    try {
        // size_t{70} << 20 is 73,400,320 bytes. The save must throw with "MiB" in its message, and
        // the file must stay as it was.
        fr.saveText(fr.rows().at(0).key, std::string(size_t{70} << 20, 'x'));
        ADD_FAILURE() << "a text of 70 MiB was accepted";
    } catch (const dbc::DbError& e) {
        EXPECT_NE(std::string(e.what()).find("MiB"), std::string::npos) << e.what();
    }
    EXPECT_EQ(fileBytes(path), before);

    // Texts each short enough, together more than a table may hold: the write that would
    // grow the table beyond it is refused, and the table still opens.
    bool refused = false;
    for (size_t row = 0; row < 8 && !refused; ++row) {
        try {
            // Fills up to eight rows with kMaxTextBytes each, using a different letter per row.
            // The loop stops at the first refusal, whose message must name 64 MiB.
            fr.saveText(fr.rows().at(row).key, std::string(kMaxTextBytes, char('a' + row)));
        } catch (const dbc::DbError& e) {
            refused = true;
            EXPECT_NE(std::string(e.what()).find("64 MiB"), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(refused);
    // 64 << 20 is 67,108,864 bytes; the refused write left the file within that size, and a new
    // object can still load it.
    EXPECT_LE(fs::file_size(path), std::uintmax_t{64} << 20);
    LanguageTable again(access, "France");
    EXPECT_NO_THROW(again.load());
}

TEST_F(EditorTables, AWriteInAReadOnlyFolderIsRefused) {
    LanguageTable fr(access, "France");
    // The table is loaded while the folder can still be read normally; only the save happens after
    // it is locked.
    fr.load();
    const std::string path = access.folder + "/Qellang_France.qdt";
    const auto before = fileBytes(path);
    if (!makeReadOnly()) GTEST_SKIP() << "this user writes into read-only folders";
    EXPECT_THROW(fr.saveText(fr.rows().at(0).key, "neu"), dbc::DbError);
    EXPECT_EQ(fileBytes(path), before);
}

TEST_F(EditorTables, CountriesAndTheirLanguageRow) {
    // Poland gets a row but no table, so the test expects it last and without a table, while
    // Germany comes first with a table and a flag.
    addCountry(access, "Poland", "Polski");
    std::vector<Country> countries = readCountries(access);
    ASSERT_GE(countries.size(), 6u);
    EXPECT_EQ(countries[0].code, "Germany");
    EXPECT_TRUE(countries[0].hasTable);
    EXPECT_FALSE(countries.back().hasTable);
    EXPECT_FALSE(countries[0].flag.empty());
    // Changes the language and charset of that row; a fresh read must show both.
    saveCountryLanguage(access, "Poland", "Polski (PL)", "Central Europe");
    countries = readCountries(access);
    EXPECT_EQ(countries.back().language, "Polski (PL)");
    EXPECT_EQ(countries.back().charset, "Central Europe");
}

// One case of the edit-or-new choice. standard selects standard mode over intern mode, exists says
// whether the target's table is present, and offer is what offerFor must return.
struct OfferCase {
    const char* name;
    bool standard;
    const char* target;
    bool exists;
    Offer offer;
};

class EditOrNew : public ::testing::TestWithParam<OfferCase> {};

TEST_P(EditOrNew, Offer) {
    const OfferCase& c = GetParam();
    EXPECT_EQ(offerFor(c.standard, c.target, c.exists), c.offer);
}

// In standard mode, UK and Germany are read-only, a missing USA offers nothing, France can be
// edited and a missing Italy offers a new table. In intern mode, Germany can be edited and a
// missing UK offers a new table. The lambda uses each case's name as the test's name suffix.
INSTANTIATE_TEST_SUITE_P(
    Targets, EditOrNew,
    ::testing::Values(OfferCase{"StandardUK", true, "UK", true, Offer::ReadOnly},
                      OfferCase{"StandardGermany", true, "Germany", true, Offer::ReadOnly},
                      OfferCase{"StandardUSAMissing", true, "USA", false, Offer::Nothing},
                      OfferCase{"StandardFrance", true, "France", true, Offer::Edit},
                      OfferCase{"StandardItalyMissing", true, "Italy", false, Offer::New},
                      OfferCase{"InternGermany", false, "Germany", true, Offer::Edit},
                      OfferCase{"InternUKMissing", false, "UK", false, Offer::New}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Charsets, FontCharsetOfEveryName) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"Western", 0},   {"Central Europe", 238},     {"Turkish", 162},
        {"Greek", 161},   {"Baltic", 186},             {"Cyrillic", 204},
        {"Japanese", 128}, {"Simplified Chinese", 134}, {"Traditional Chinese", 136},
        {"Korean", 129},  {"Klingon", 1},              {"", 1}};
    // An unknown name and the empty name both give 1; the ten known names are those listed in
    // charsetNames.
    for (const auto& [name, value] : cases) EXPECT_EQ(fontCharset(name), value) << name;
    EXPECT_EQ(charsetNames().size(), 10u);
}

TEST(OnlineTexts, OnlineRowsAsTwoLinesEachWithByteOrderMark) {
    const std::vector<TextRow> rows = {{"a", "Eins", "hpform", "online"},
                                       {"b", "Zwei", "hpform", ""},
                                       {"c", "Drei", "", "online"}};
    // Only rows in category online are written: "c" counts even with an empty forminfo, and "b" is
    // left out. The byte order mark comes first, then for each row a key line followed by a text
    // line.
    EXPECT_EQ(onlineTextFile(onlineRows(rows)), "\xEF\xBB\xBF" "a\nEins\nc\nDrei\n");
    EXPECT_EQ(onlineTextFileName(2), "Qellang2");
}

} // namespace
