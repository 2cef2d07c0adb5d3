// SPDX-License-Identifier: MIT
// Accessories of the result rows: the suitability code of each accessory, the order of the
// list, and the matrices of the exported call.
#include "CatalogueFixture.hpp"
#include "Utf16.hpp"
#include "productdata.hpp"
#include "qellib.h"

#include "TableFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace cattest;
using dbc::FieldValue;

namespace {

// --- Suitability codes ---------------------------------------------------------------------

struct CodeCase {
    // Used by the instantiation's name lambda as the test's name suffix.
    const char* name;
    // With the defaults no environment option is set and no rule applies, so the record's standard
    // code "S" comes out, as in the first case.
    std::string accessory = "ACC";
    std::string product = "KV3325-1";
    // Copied into the candidate's CandW3, CandW4, CandW41 and CandW42; the energy cases compare W4
    // with W41 = 1000 and W42 = 2000.
    double W3 = 10, W4 = 100, W41 = 1000, W42 = 2000;
    // Swing angle against the candidate's alpha limits and its pin-guide angle; alphaBv 0 is the
    // case without a pin guide.
    double angle = 0, alphaMax = 4, alphaLimit = 4, alphaBv = 0;
    double temperature = 20;
    bool coolant = false, dirt = false, sensing = false, pressure = false;
    // The record's lubricant and dirt codes; side-load, w42 and w43 default to blank, which the
    // "blank_keeps" cases show leaves the code unchanged.
    std::string recCool = "C", recDirt = "D", sideload = "", w42 = "", w43 = "";
    std::string expected;
};

class SuitabilityCode : public ::testing::TestWithParam<CodeCase> {};

// One candidate is placed in slot 1 with the case's values, the environment flags are set, and a
// record is given distinct codes S, P, E, C and D, so the returned letter shows which rule picked
// its column.
TEST_P(SuitabilityCode, FollowsTheRules) {
    const CodeCase& c = GetParam();
    qel::CalcState s;
    qel::resetCandidates(s);
    qel::Candidate& slot = s.slot(1);
    slot.CandArticle = c.product;
    slot.CandW3 = c.W3;
    slot.CandW4 = c.W4;
    slot.CandW41 = c.W41;
    slot.CandW42 = c.W42;
    slot.CandSwingAngle = c.angle;
    slot.CandAlphaMax = c.alphaMax;
    slot.CandAlphaLimit = c.alphaLimit;
    slot.CandAlphaBv = c.alphaBv;
    // One past the filled slot, as addRow leaves the index after filling a slot.
    s.CandidateIndex = 2;
    s.Temperature = c.temperature;
    s.EnvCoolant = c.coolant;
    s.EnvDirt = c.dirt;
    s.EnvSensing = c.sensing;
    s.EnvPressureChamber = c.pressure;
    qelcat::AccessoryRecord r;
    r.article = c.accessory;
    r.standard = "S";
    r.pressure = "P";
    r.electrical = "E";
    r.cool = c.recCool;
    r.dirt = c.recDirt;
    r.sideload = c.sideload;
    r.w42 = c.w42;
    r.w43 = c.w43;
    // Asks for the code of the record for candidate row 1.
    EXPECT_EQ(qelcat::suitabilityCode(s, 1, r), c.expected);
}

// The cases fix the rules. Sensing wins over pressure. Lubricant with dirt takes the lubricant
// column. An angle beyond the limit takes the side-load code, or "0" when a pin guide allows less
// than the angle. W4 between W41 and W42 takes w42, and above W42 takes w43. Temperature, W3 and
// rebound-body rules give a final "0" that overrides the other options, as in rule_zero_is_final.
INSTANTIATE_TEST_SUITE_P(
    Rules, SuitabilityCode,
    ::testing::Values(
        CodeCase{.name = "no_options_standard", .expected = "S"},
        CodeCase{.name = "signal", .sensing = true, .expected = "E"},
        CodeCase{.name = "signal_before_pressure", .sensing = true, .pressure = true,
                 .expected = "E"},
        CodeCase{.name = "pressure", .pressure = true, .expected = "P"},
        CodeCase{.name = "lubricant", .coolant = true, .expected = "C"},
        CodeCase{.name = "dirt", .dirt = true, .expected = "D"},
        CodeCase{.name = "lubricant_and_dirt_record_takes_dirt", .coolant = true, .dirt = true,
                 .expected = "C"},
        CodeCase{.name = "lubricant_and_dirt_record_no_dirt", .coolant = true, .dirt = true,
                 .recDirt = "0", .expected = "0"},
        CodeCase{.name = "dirt_record_no_cool_without_lubricant", .dirt = true, .recCool = "0",
                 .expected = "D"},
        CodeCase{.name = "side_load_code", .angle = 5, .sideload = "2", .expected = "2"},
        CodeCase{.name = "side_load_blank_keeps", .angle = 5, .expected = "S"},
        CodeCase{.name = "side_load_beyond_pin_guide", .angle = 5, .alphaBv = 3,
                 .sideload = "1", .expected = "0"},
        CodeCase{.name = "side_load_within_pin_guide", .angle = 5, .alphaBv = 6,
                 .sideload = "1", .expected = "1"},
        CodeCase{.name = "side_load_without_pin_guide", .angle = 5, .sideload = "1",
                 .expected = "1"},
        CodeCase{.name = "side_load_beyond_limit_only", .angle = 3, .alphaMax = 10,
                 .alphaLimit = 2, .sideload = "2", .expected = "2"},
        CodeCase{.name = "energy_per_hour_tank", .W4 = 1500, .w42 = "1", .w43 = "0",
                 .expected = "1"},
        CodeCase{.name = "energy_per_hour_circuit", .W4 = 2500, .w42 = "1", .w43 = "0",
                 .expected = "0"},
        CodeCase{.name = "energy_per_hour_blank_keeps", .W4 = 2500, .w42 = "1",
                 .expected = "S"},
        CodeCase{.name = "cap_too_hot", .accessory = "FF33", .temperature = 81, .expected = "0"},
        CodeCase{.name = "cap_at_80", .accessory = "FF64", .temperature = 80, .expected = "S"},
        CodeCase{.name = "collar_too_cold", .accessory = "RZ45", .temperature = -21,
                 .expected = "0"},
        CodeCase{.name = "collar_at_70", .accessory = "RZ33", .temperature = 70,
                 .expected = "S"},
        CodeCase{.name = "ff150_above_14", .accessory = "FF150", .W3 = 15, .expected = "0"},
        CodeCase{.name = "ff150_number_above_14", .accessory = "1002115", .W3 = 14.5,
                 .expected = "0"},
        CodeCase{.name = "ff600_at_68", .accessory = "FF600", .W3 = 68, .expected = "S"},
        CodeCase{.name = "ff600_number_above_68", .accessory = "1002117", .W3 = 68.1,
                 .expected = "0"},
        CodeCase{.name = "rod_end_head_above_17", .accessory = "HF (150-190)", .W3 = 17.5,
                 .expected = "0"},
        CodeCase{.name = "rule_zero_is_final", .accessory = "FF225", .W3 = 40, .sensing = true,
                 .sideload = "2", .expected = "0"},
        CodeCase{.name = "rebound_at_42000", .accessory = "R (ZWX38)",
                 .product = "ZWX38-700-ab", .W3 = 42000, .expected = "S"},
        CodeCase{.name = "rebound_above_42000", .accessory = "R (ZWX38)",
                 .product = "ZWX38-700-ab", .W3 = 42000.5, .expected = "0"},
        CodeCase{.name = "rebound_other_body", .accessory = "R (ZWX38)",
                 .product = "ZWX38-800", .W3 = 40000, .expected = "0"},
        CodeCase{.name = "rebound_ten_character_prefix", .accessory = "R (ZWX50)",
                 .product = "ZWX50-1000-2", .W3 = 73601, .expected = "0"},
        CodeCase{.name = "rebound_prefix_compared_whole", .accessory = "R (ZWX50)",
                 .product = "ZWX50-100", .W3 = 80000, .expected = "S"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Lists from the accessory tables --------------------------------------------------------

const char* const kAccessoryStatement =
    "select t1.article as article, t1.bez, l.price, l.priceweb, l.leadtime, c.typeext, "
    "t1.picname, t1.standard, t1.pressure, t1.electrical, t1.cool, t1.dirt, t1.sideload, t1.w42, "
    "t1.w43\nfrom accclasses c\njoin accs t1 on (t1.acc_id = c.acc_id)\n"
    "left join accslist l on ((l.acc_id = t1.acc_id) and (l.currency = '_def_Currency'))\n"
    "where ((c.acc_class = '_classaccs') or (c.type_article = '_typeshock'))\n"
    "order by c.sort_order";

// One accessory written into the three tables: class and type article decide whether the
// statement's where clause selects it, sort gives its place in the list, and priceweb may be null.
struct Acc {
    int64_t id;
    std::string article;
    std::string standard;
    std::string acc_class;
    std::string typeArticle;
    std::string typeext;
    int64_t sort;
    FieldValue priceweb;
};

// Empty texts are stored as NULL, so an accessory with no class matches only through its type
// article, and one with no type extension has no extension.
FieldValue textOrNull(const std::string& text) {
    if (text.empty())
        return FieldValue{};
    return FieldValue{text};
}

class AccessoryTables : public ::testing::Test {
protected:
    // Holds the table files built in SetUp; dm reads them and the candidates in `state`.
    ProgramFolder pf;
    qel::CalcState state;
    // Bound to `state`, so the candidate rows added in SetUp are the rows its lists are made for.
    qelcat::TdmProducts dm{state};

    void SetUp() override {
        // The "accessories" row carries the statement, with `_def_Currency`, `_classaccs` and
        // `_typeshock` filled in by the code under test, as the checks on the built statement
        // show.
        pf.table(pf.tables(), "calc_settings1",
                 {{"sql_group", "TEXT"}, {"sql_statement", "MEMO"}, {"factor1", "REAL"},
                  {"factor2", "REAL"}, {"factor3", "REAL"}, {"min_capacity", "REAL"},
                  {"min_results", "INTEGER"}, {"max_results", "INTEGER"},
                  {"check_class", "BOOLEAN"}, {"active", "BOOLEAN"}, {"version", "INTEGER"},
                  {"comment", "TEXT"}},
                 {{std::string("accessories"), std::string(kAccessoryStatement), 0.0, 0.0, 0.0,
                   0.0, int64_t(0), int64_t(25), int64_t(0), int64_t(1), int64_t(0),
                   std::string("accessories")}});
        // Nine accessories of class M33x1,5 sorted 10 to 90, the eighth with an empty article,
        // which ends the list so AFTER never appears. R (ZWX38) belongs to the ZWX38 rows, and
        // QUOTED is found only through the type article KV'33-1.
        const std::vector<Acc> accs = {
            {1, "EXT1", "0", "M33x1,5", "", "-OK", 10, 30.0},
            {2, "A0", "0", "M33x1,5", "", "", 20, 30.0},
            {3, "A1", "1", "M33x1,5", "", "", 30, 30.0},
            {4, "A2", "2", "M33x1,5", "", "", 40, FieldValue{}},
            {5, "AX", "x", "M33x1,5", "", "", 50, 30.0},
            {6, "A1b", "1", "M33x1,5", "", "", 60, 30.0},
            {7, "FF150", "1", "M33x1,5", "", "", 70, 30.0},
            {8, "", "1", "M33x1,5", "", "", 80, 30.0},
            {9, "AFTER", "1", "M33x1,5", "", "", 90, 30.0},
            {10, "R (ZWX38)", "1", "ZWX38", "", "", 10, 30.0},
            {11, "QUOTED", "2", "", "KV'33-1", "", 10, 30.0},
        };
        std::vector<std::vector<FieldValue>> a, c, l;
        for (const Acc& x : accs) {
            // The NA article is "NA-" plus the article and the description is "about " plus it.
            // The grade goes into the standard column, the other code columns get single letters,
            // and side-load, w42 and w43 stay null so no side-load or energy rule applies.
            a.push_back({x.id, x.article, "NA-" + x.article, "about " + x.article,
                         x.article + ".png", x.standard, std::string("p"), std::string("e"),
                         std::string("c"), std::string("d"), FieldValue{}, FieldValue{},
                         FieldValue{}});
            c.push_back({textOrNull(x.acc_class), textOrNull(x.typeArticle), x.id,
                         textOrNull(x.typeext), x.sort});
            // Two prices for each accessory; the statement's join on currency keeps one, 1234.5
            // for EUR or 9.999 for USD.
            l.push_back({x.id, std::string("EUR"), 1234.5, x.priceweb, std::string("ab Lager")});
            l.push_back({x.id, std::string("USD"), 9.999, x.priceweb, std::string("1 week")});
        }
        pf.table(pf.accessories(), "accs",
                 {{"acc_id", "INTEGER"}, {"article", "TEXT"}, {"article_NA", "TEXT"},
                  {"bez", "TEXT"}, {"picname", "TEXT"}, {"standard", "TEXT"},
                  {"pressure", "TEXT"}, {"electrical", "TEXT"}, {"cool", "TEXT"},
                  {"dirt", "TEXT"}, {"sideload", "TEXT"}, {"w42", "TEXT"}, {"w43", "TEXT"}},
                 a);
        pf.table(pf.accessories(), "accclasses",
                 {{"acc_class", "TEXT"}, {"type_article", "TEXT"}, {"acc_id", "INTEGER"},
                  {"typeext", "TEXT"}, {"sort_order", "INTEGER"}},
                 c);
        pf.table(pf.accessories(), "accslist",
                 {{"acc_id", "INTEGER"}, {"currency", "TEXT"}, {"price", "REAL"},
                  {"priceweb", "REAL"}, {"leadtime", "TEXT"}},
                 l);

        // Four candidate rows in call order: KV3325-1 with W3 = 15 (over the FF150 limit), ZWX38
        // at exactly 42000, ZWX38 at 42000.5, and KV'33-1 under a class that no accessory has.
        qel::resetCandidates(state);
        addRow("KV3325-1", "M33x1,5", 15);
        addRow("ZWX38-700-ab", "ZWX38", 42000);
        addRow("ZWX38-700-ab", "ZWX38", 42000.5);
        addRow("KV'33-1", "none", 1);
    }

    // Fills the slot at CandidateIndex and moves the index on; CandidateRows stays one below it,
    // so it counts the filled rows.
    void addRow(const std::string& article, const std::string& accClass, double W3) {
        qel::Candidate& c = state.slot(state.CandidateIndex);
        c.CandArticle = article;
        c.CandAccClass = accClass;
        c.CandW3 = W3;
        // Both angle limits are 5 and the swing angle is left as reset, so no side-load rule
        // changes these codes.
        c.CandAlphaMax = c.CandAlphaLimit = 5;
        ++state.CandidateIndex;
        state.CandidateRows = state.CandidateIndex - 1; // as a calculation leaves them
    }

    static std::vector<std::string> articles(const qelcat::AccessoryList& list) {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.article);
        return out;
    }
};

// With comma separators 1234.5 becomes "1234,50" and 30 becomes "30,00". The list keeps sort order
// and stops at the empty article, and FF150 turns to "0" because W3 = 15.
TEST_F(AccessoryTables, RecordOrderStopsAtAnEmptyArticle) {
    std::string sql;
    dm.preselect_accessories(1, "EUR", sql);
    // Asserting here stops the list checks from running without a statement.
    ASSERT_NE(sql.find("l.currency = 'EUR'"), std::string::npos);
    const qelcat::AccessoryList list = dm.accessoryList(1, ",");
    EXPECT_EQ(articles(list),
              (std::vector<std::string>{"EXT1", "A0", "A1", "A2", "AX", "A1b", "FF150"}));
    EXPECT_EQ(list[1].code, "0");
    EXPECT_EQ(list[2].code, "1");
    EXPECT_EQ(list[4].code, "x");
    EXPECT_EQ(list[6].code, "0") << "FF150 with W3 = 15";
    EXPECT_EQ(list[2].price, "1234,50");
    EXPECT_EQ(list[2].priceWeb, "30,00");
    // A null web price is written as "99999".
    EXPECT_EQ(list[3].priceWeb, "99999") << "no web price";
    EXPECT_EQ(list[2].leadTime, "ab Lager");
    EXPECT_EQ(list[2].description, "about A1");
    EXPECT_EQ(list[2].picture, "A1.png");
    EXPECT_EQ(list[0].typeExt, "-OK");
}

TEST_F(AccessoryTables, FourPassesPutTypeExtensionsThenGradesOneTwoZero) {
    // One list per candidate row, four in all, in the USD price rows with a point separator.
    const std::vector<qelcat::AccessoryList> rows = dm.accessoriesOfRows(1, "USD", ".");
    ASSERT_EQ(rows.size(), 4u);
    // Row 1 puts the type extension first, then grades 1, 2 and 0, with FF150 among the zeros
    // after its rule. AX, graded "x", is left out, and 9.999 rounds to "10.00".
    EXPECT_EQ(articles(rows[0]),
              (std::vector<std::string>{"EXT1", "A1", "A1b", "A2", "A0", "FF150"}));
    EXPECT_EQ(rows[0][1].price, "10.00") << "9.999 USD";
    ASSERT_EQ(rows[1].size(), 1u);
    // Row 3, at 42000.5 J, gets "0" in the next check, so the limit is inclusive.
    EXPECT_EQ(rows[1][0].code, "1") << "R (ZWX38) at exactly 42000 J stays suitable";
    ASSERT_EQ(rows[2].size(), 1u);
    EXPECT_EQ(rows[2][0].code, "0");
    // The designation with a quote is one text value of the statement and finds its row.
    EXPECT_EQ(articles(rows[3]), (std::vector<std::string>{"QUOTED"}));
}

TEST_F(AccessoryTables, EditionThreeReadsTheNorthAmericanArticles) {
    std::string sql;
    // Edition 3 reads the NA article column under the name `article`, so row 2 lists "NA-R
    // (ZWX38)".
    dm.preselect_accessories(3, "EUR", sql);
    EXPECT_NE(sql.find("t1.article_NA as article"), std::string::npos);
    EXPECT_EQ(articles(dm.accessoryList(2, ".")), (std::vector<std::string>{"NA-R (ZWX38)"}));
}

TEST_F(AccessoryTables, NoStatementNoTablesOrABadCurrencyGiveEmptyLists) {
    std::string sql;
    // A currency containing a quote gives no statement and therefore an empty list.
    dm.preselect_accessories(1, "EUR'--", sql);
    EXPECT_EQ(sql, "");
    EXPECT_TRUE(dm.accessoryList(1, ".").empty());

    // With the price table file gone, the statement is still built but the list comes back empty.
    std::filesystem::remove(dbc::tableFilePath(pf.accessories(), "accslist"));
    dm.preselect_accessories(1, "EUR", sql);
    EXPECT_NE(sql, "");
    EXPECT_TRUE(dm.accessoryList(1, ".").empty());

    // OldTypes makes the lists read old-type tables, which this folder does not have, so row 1's
    // list is empty.
    state.OldTypes = true; // no _obs tables here
    EXPECT_TRUE(dm.accessoriesOfRows(1, "EUR", ".")[0].empty());
}

// The exported call on the library's own state: row-major matrices, bounds honoured.
TEST_F(AccessoryTables, ExportFillsTheCallersMatricesWithinTheirBounds) {
    // Qelaccessories works on the library's own state, so the fixture's candidates are copied into
    // it and cleared again at the end, keeping them from later tests.
    qel::CalcState& lib = qel::calcState();
    lib = state;
    // Each matrix holds 3 × 4 = 12 cells and gets a 13th as a sentinel. A cell is at row × 4 +
    // slot, so row 2 starts at index 4 and row 3 at index 8.
    constexpr int kRowsGiven = 3, kSlotsGiven = 4;
    constexpr int kCells = kRowsGiven * kSlotsGiven;
    const char16_t* marker = u"untouched";
    std::vector<const char16_t*> m[8];
    for (auto& v : m)
        v.assign(kCells + 1, marker); // one cell beyond the bounds
    std::vector<const char16_t*> rowArticles(3, marker);
    const std::u16string currency = u"EUR";
    // The bounds are passed as highest indices, 2 and 3, and the article bound 1 fills only two
    // row articles. The checks read matrix 0 as articles, 1 as codes, 3 as prices and 7 as
    // pictures.
    Qelaccessories(1, 1, currency.c_str(), rowArticles.data(), 1, m[0].data(), m[1].data(),
                   m[2].data(), m[3].data(), m[4].data(), m[5].data(), m[6].data(),
                   m[7].data(), kRowsGiven - 1, kSlotsGiven - 1);
    // A null cell prints as "NULL", so a failure shows which cells were left empty.
    const auto text = [](const char16_t* t) { return t ? qel::utf::toUtf8(t) : std::string("NULL"); };
    EXPECT_EQ(text(rowArticles[0]), "KV3325-1");
    EXPECT_EQ(text(rowArticles[1]), "ZWX38-700-ab");
    EXPECT_EQ(rowArticles[2], marker) << "articles_high is 1";
    // Row 1: the first four of six accessories.
    EXPECT_EQ(text(m[0][0]), "EXT1");
    EXPECT_EQ(text(m[0][1]), "A1");
    // Slot 3 holds A2, the fourth of row 1's six accessories after EXT1, A1 and A1b, with its
    // grade "2"; the price is A1's EUR price written with a point.
    EXPECT_EQ(text(m[0][3]), "A2");
    EXPECT_EQ(text(m[1][3]), "2");
    EXPECT_EQ(text(m[3][1]), "1234.50");
    EXPECT_EQ(text(m[7][1]), "A1.png");
    // Row 2: one accessory, the rest NULL.
    EXPECT_EQ(text(m[0][kSlotsGiven]), "R (ZWX38)");
    // Row 2 has only R (ZWX38), so its later slots are null.
    EXPECT_EQ(m[0][kSlotsGiven + 1], nullptr);
    EXPECT_EQ(text(m[0][2 * kSlotsGiven]), "R (ZWX38)");
    // Row 3 repeats R (ZWX38) with code "0", from W3 = 42000.5.
    EXPECT_EQ(text(m[1][2 * kSlotsGiven]), "0");
    for (auto& v : m)
        EXPECT_EQ(v[kCells], marker) << "written past the last cell";
    qel::resetCandidates(lib);
}

} // namespace
