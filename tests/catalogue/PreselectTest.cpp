// SPDX-License-Identifier: MIT
// The preselection: which settings row a call chooses, how its statement is completed, and how
// the record loop hands records to the rating.
#include "CatalogueFixture.hpp"
#include "productdata.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace cattest;
using dbc::FieldValue;

namespace {

// One settings row; fields left out of a brace initialiser take these defaults, so {group,
// statement} gives an active version 0 row with max_results 12 and factor1 0.
struct SettingsRow {
    std::string group;
    std::string statement;
    int64_t maxResults = 12;
    bool active = true;
    int64_t version = 0;
    // For "order" rows this carries the order id: the order test picks the row whose factor1
    // equals the call's orderid.
    double factor1 = 0;
    std::string comment = "";
};

// Writes the rows under `name` in the tables folder; calc_settings is built with withCheckClass
// false, which drops that column.
void settingsTable(const ProgramFolder& pf, const std::string& name,
                   const std::vector<SettingsRow>& rows, bool withCheckClass = true) {
    std::vector<dbc::ColumnDef> columns = {
        {"sql_group", "TEXT"},    {"sql_statement", "MEMO"}, {"factor1", "REAL"},
        {"factor2", "REAL"},      {"factor3", "REAL"},       {"min_capacity", "REAL"},
        {"min_results", "INTEGER"}, {"max_results", "INTEGER"}};
    if (withCheckClass)
        columns.push_back({"check_class", "BOOLEAN"});
    columns.push_back({"active", "BOOLEAN"});
    columns.push_back({"version", "INTEGER"});
    columns.push_back({"comment", "TEXT"});
    std::vector<std::vector<FieldValue>> data;
    for (const SettingsRow& r : rows) {
        // Values follow the column order; factor2 2.5, factor3 0.5, min_capacity 20, min_results 3
        // and check_class 1 are the same in every row.
        std::vector<FieldValue> v = {r.group, r.statement, r.factor1,   2.5,
                                     0.5,     20.0,        int64_t(3),  r.maxResults,
                                     int64_t(1), int64_t(r.active ? 1 : 0), r.version,
                                     r.comment};
        // Index 8 holds the check_class value, removed together with its column so each row still
        // matches the column list.
        if (!withCheckClass)
            v.erase(v.begin() + 8);
        data.push_back(v);
    }
    pf.table(pf.tables(), name, columns, data);
}

// A product table of `count` records named P01, P02, ... with strokes 10, 20, ...
void productTable(const ProgramFolder& pf, const std::string& name, int count) {
    // Row i: article Pi, stroke and stroke_nominal 10i, stroke_inchnom i/2, both categories 0,
    // every option true, thread "12,5" for odd i and "8" for even i; for i = 3 that is P03, 30,
    // 30, 1.5, "12,5".
    std::vector<std::vector<FieldValue>> rows;
    for (int i = 1; i <= count; ++i) {
        char article[8];
        // Two digits keep the designations in text order up to P99, so P01 to P30 sort as
        // numbered.
        std::snprintf(article, sizeof article, "P%02d", i);
        rows.push_back({std::string(article), double(10 * i), double(10 * i), double(i) / 2,
                        int64_t(0), int64_t(0), int64_t(1), int64_t(1), int64_t(1), int64_t(1),
                        std::string(i % 2 ? "12,5" : "8")});
    }
    pf.table(pf.tables(), name,
             {{"article", "TEXT"}, {"stroke", "REAL"}, {"stroke_nominal", "REAL"},
              {"stroke_inchnom", "REAL"}, {"category", "INTEGER"}, {"category2", "INTEGER"},
              {"opt_lubricant", "BOOLEAN"}, {"opt_dirt", "BOOLEAN"}, {"opt_signal", "BOOLEAN"},
              {"opt_pressure", "BOOLEAN"}, {"thread", "TEXT"}},
             rows);
}

// Stores every record it is given as a candidate and remembers the designations.
struct Recorder {
    // Designations in the order the record loop delivered them.
    std::vector<std::string> articles;
    qelcat::TdmProducts::RecordEvaluation evaluation() {
        // Fills the slot at the current CandidateIndex and then advances it; the tests expect an
        // index of 1 when nothing was stored, so the first record goes to slot 1.
        return [this](qel::CalcState& s, const qel::RecordView& r) {
            articles.push_back(r.text("article"));
            s.slot(s.CandidateIndex).CandArticle = r.text("article");
            ++s.CandidateIndex;
        };
    }
};

struct Call {
    // Character 5 is the price region; the statement cases show a final '2' switching stroke
    // clauses to the inch columns.
    std::string env = "0000010";
    std::string currency = "EUR";
    int category = 0;
    int xtmp = 120;
    int hitMode = 0;
    int orderid = 1;
    double stroke = 0;
    double temperature = 20;
};

class PreselectTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the folder installs its override first, and state
    // must exist before dm, which is constructed from it.
    ProgramFolder pf;
    qel::CalcState state;
    qelcat::TdmProducts dm{state};
    Recorder recorder;

    void SetUp() override {
        // Both the shock absorber and the profile damper routes hand their records to recorder, so
        // each test sees the loop through it.
        dm.setShockAbsorberEvaluation(recorder.evaluation());
        dm.setProfileDamperEvaluation(recorder.evaluation());
    }

    void run(const Call& c) {
        // HitMode is set on the state as well as passed to the call.
        state.HitMode = c.hitMode;
        dm.preselect_data(c.env, c.currency, c.category, c.xtmp, 0, c.hitMode, c.orderid,
                          c.stroke, c.temperature);
    }
};

// Every group the settings can be asked for returns its own name as the designation.
const char* const kGroups[] = {
    "recommended",   "recommended_adj",   "recommended_opt",   "recommended_e",
    "recommended_e_adj", "recommended_e_opt", "emergency",     "emergency_opt",
    "emergency_e",   "emergency_e_opt",   "softcontact",       "softcontact_e",
    "adjustables",   "adjustables_e",     "talix",             "talix_e"};

void groupedSettings(const ProgramFolder& pf) {
    std::vector<SettingsRow> rows;
    // Rows that must never be chosen come first.
    rows.push_back({"recommended_adj", "select 'inactive' as article from Recommend t1", 12,
                    false, 0});
    // With the loop's own row, recommended_adj has three rows: inactive, version 1 and version 2;
    // the group cases expect the version 2 row.
    rows.push_back({"recommended_adj", "select 'version1' as article from Recommend t1", 12,
                    true, 1});
    // Each statement selects its group name as a literal article, so the recorded designation
    // shows which row ran, whatever the product table holds.
    for (const char* g : kGroups)
        rows.push_back({g, std::string("select '") + g + "' as article from Recommend t1", 12,
                        true, std::string(g) == "recommended_adj" ? 2 : 0});
    settingsTable(pf, "calc_settings1", rows);
}

struct GroupCase {
    const char* name;
    int category;
    int xtmp;
    int hitMode;
    char region;
    const char* group;
};

class SettingsGroup : public PreselectTest, public ::testing::WithParamInterface<GroupCase> {};

// One product record is enough: the statement's literal article is what the recorder sees.
TEST_P(SettingsGroup, ChoosesTheRowOfItsGroup) {
    const GroupCase& g = GetParam();
    groupedSettings(pf);
    productTable(pf, "Recommend", 1);
    Call c;
    c.category = g.category;
    c.xtmp = g.xtmp;
    c.hitMode = g.hitMode;
    c.env[5] = g.region;
    run(c);
    ASSERT_EQ(recorder.articles.size(), 1u) << dm.lastPreselect().failure;
    EXPECT_EQ(recorder.articles[0], g.group);
    EXPECT_EQ(dm.lastPreselect().settingsTable, "calc_settings1");
    // CheckClass comes from check_class, which is 1 in every row; AdjustGroup is expected only for
    // category 0 with a positive xtmp.
    EXPECT_TRUE(state.CheckClass);
    EXPECT_EQ(state.AdjustGroup, g.category == 0 && g.xtmp > 0);
}

// The cases trace the choice: category 0 gives recommended when xtmp > 0 and emergency when xtmp
// is 0; categories 1, 2 and 3 give softcontact, adjustables and talix; regions '4' and '5' add _e;
// hit mode 2 adds _opt only for recommended and emergency, so normal_single_hit_export gives
// recommended_e_opt.
INSTANTIATE_TEST_SUITE_P(
    Groups, SettingsGroup,
    ::testing::Values(GroupCase{"normal_adjust", 0, 120, 0, '0', "recommended_adj"},
                      GroupCase{"normal_adjust_export", 0, 120, 0, '4', "recommended_e_adj"},
                      GroupCase{"normal_single_hit", 0, 120, 2, '1', "recommended_opt"},
                      GroupCase{"normal_single_hit_export", 0, 120, 2, '5', "recommended_e_opt"},
                      GroupCase{"emergency", 0, 0, 0, '1', "emergency"},
                      GroupCase{"emergency_single_hit", 0, 0, 2, '0', "emergency_opt"},
                      GroupCase{"emergency_export", 0, 0, 1, '5', "emergency_e"},
                      GroupCase{"emergency_single_hit_export", 0, 0, 2, '4', "emergency_e_opt"},
                      GroupCase{"softcontact_export", 1, 120, 0, '5', "softcontact_e"},
                      GroupCase{"softcontact", 1, 120, 2, '3', "softcontact"},
                      GroupCase{"adjustables", 2, 120, 0, '1', "adjustables"},
                      GroupCase{"adjustables_export", 2, 0, 0, '4', "adjustables_e"},
                      GroupCase{"talix_export", 3, 120, 0, '4', "talix_e"}),
    [](const auto& info) { return std::string(info.param.name); });

// With OldTypes set, the settings and the product table are both read under their _obs names; the
// fixture still gives them the first password because it strips _obs.
TEST_F(PreselectTest, OlderTypesReadTheObsSettingsAndTheAliasFolderDirectly) {
    settingsTable(pf, "calc_settings1_obs",
                  {{"recommended_adj", "select 'old' as article from Recommend_obs t1"}});
    productTable(pf, "Recommend_obs", 1);
    state.OldTypes = true;
    run(Call{});
    ASSERT_EQ(recorder.articles.size(), 1u) << dm.lastPreselect().failure;
    EXPECT_EQ(recorder.articles[0], "old");
    EXPECT_EQ(dm.lastPreselect().settingsTable, "calc_settings1_obs");
}

TEST_F(PreselectTest, OnlineVersionReadsDataDbtOfTheProgramFolder) {
    groupedSettings(pf);
    productTable(pf, "Recommend", 1);
    // With only a qeldbt line naming the online version, the expected folder is the program
    // folder's own data_DBT.
    pf.setAliases({"qeldbt=online-version"});
    run(Call{});
    EXPECT_EQ(dm.lastPreselect().folder, pf.path() + "/data_DBT");
    EXPECT_EQ(recorder.articles.size(), 1u);
}

// The region placeholders of price region `region`, read back from the completed statement.
const char* const kRegionStatement =
    "select article from Recommend t1 where t1.category in (_def_EU0, _def2_EU0, _def3_EU0, "
    "_def_EU1, _def2_EU1, _def3_EU1, _def_EU2, _def2_EU2, _def3_EU2)";

struct RegionCase {
    const char* name;
    char region;
    const char* numbers;
};

class RegionTable : public PreselectTest, public ::testing::WithParamInterface<RegionCase> {};

// Only the completed candidate statement is compared; the nine placeholders are filled from the
// region, and regions '4' and '5' leave the _def3_ ones in place.
TEST_P(RegionTable, FillsTheNinePlaceholders) {
    settingsTable(pf, "calc_settings1", {{"softcontact", kRegionStatement},
                                         {"softcontact_e", kRegionStatement}});
    productTable(pf, "Softcontact", 1);
    Call c;
    c.category = 1;
    c.env[5] = GetParam().region;
    run(c);
    EXPECT_EQ(dm.lastPreselect().candidateStatement,
              std::string("select article from Recommend t1 where t1.category in (") +
                  GetParam().numbers + ")");
}

// An unknown region ('9') leaves the statement exactly as stored; the comparison is on text, so
// separators must match too.
INSTANTIATE_TEST_SUITE_P(
    Regions, RegionTable,
    ::testing::Values(
        RegionCase{"r0", '0', "40, 70, 44, 41, 71, 45, 42, 72, 46"},
        RegionCase{"r1", '1', "30, 60, 30, 31, 61, 31, 32, 62, 32"},
        RegionCase{"r2", '2', "50, 50, 57, 51, 51, 58, 52, 52, 59"},
        RegionCase{"r3", '3', "40, 80, 44, 41, 81, 45, 42, 82, 46"},
        RegionCase{"r4", '4', "150, 150, _def3_EU0, 151, 151, _def3_EU1, 152, 152, _def3_EU2"},
        RegionCase{"r5", '5', "140, 180, _def3_EU0, 141, 181, _def3_EU1, 142, 182, _def3_EU2"},
        RegionCase{"r6", '6', "40, 90, 57, 41, 91, 58, 42, 92, 59"},
        RegionCase{"other", '9',
                   "_def_EU0, _def2_EU0, _def3_EU0, _def_EU1, _def2_EU1, _def3_EU1, _def_EU2, "
                   "_def2_EU2, _def3_EU2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Region '4' leaves the _def3_ placeholders in the statement, so it cannot run: nothing is rated,
// a failure is recorded and CandidateIndex stays at its starting 1.
TEST_F(PreselectTest, ALeftOverPlaceholderGivesNoCandidates) {
    settingsTable(pf, "calc_settings1", {{"softcontact_e", kRegionStatement}});
    productTable(pf, "Softcontact", 3);
    Call c;
    c.category = 1;
    c.env[5] = '4';
    run(c);
    EXPECT_TRUE(recorder.articles.empty());
    EXPECT_FALSE(dm.lastPreselect().failure.empty());
    EXPECT_EQ(state.CandidateIndex, 1);
}

// Placeholders for category2, each option, the stroke clause and the temperature; options that are
// off become nothing, which leaves the runs of spaces seen in the expected statements.
const char* const kOptionStatement =
    "select article from Recommend t1 where (_def_category2) _opt_lubricant _opt_dirt "
    "_opt_signal _opt_pressure _stroke and (t1.stroke_nominal > _temperature)";

struct StatementCase {
    const char* name;
    int category;
    std::string env;
    double stroke;
    double temperature;
    const char* expected; // the completed statement
};

class CompletedStatement : public PreselectTest,
                           public ::testing::WithParamInterface<StatementCase> {};

// Numbers in statements carry "." whatever the locale: run under a German LC_NUMERIC.
TEST_P(CompletedStatement, UnderAGermanLocale) {
    // Under de_DE, C formatting would print 12.5 as 12,5; the expected statements require a point.
    // The previous LC_NUMERIC returns when german goes out of scope.
    NumericLocale german("de_DE.UTF-8");
    if (!german.ok())
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/install-deps.sh)";
    const StatementCase& sc = GetParam();
    settingsTable(pf, "calc_settings1", {{"recommended_adj", kOptionStatement}});
    // calc_settings has no check_class column; its korvanter row serves category 4 and its
    // clamping7 row category 7.
    settingsTable(pf, "calc_settings",
                  {{"korvanter", kOptionStatement},
                   {"clamping7",
                    "select article from Recommend t1 where (t1.stroke_nominal < _airpressure) "
                    "_stroke"}},
                  false);
    productTable(pf, "Recommend", 2);
    Call c;
    c.category = sc.category;
    c.env = sc.env;
    c.stroke = sc.stroke;
    c.temperature = sc.temperature;
    run(c);
    EXPECT_EQ(dm.lastPreselect().candidateStatement, sc.expected);
    EXPECT_TRUE(dm.lastPreselect().failure.empty()) << dm.lastPreselect().failure;
}

// From the cases: stroke 0 adds no stroke clause, 12.5 gives (t1.stroke_nominal= 12.5), an env
// ending in 2 uses stroke_inchnom, env 1211110 gives category2=4 with all four options true,
// category 4 compares t1.stroke, and clamping gives _airpressure 6000 for env 0000110 and 4000 for
// 0000012 with a >= stroke clause.
INSTANTIATE_TEST_SUITE_P(
    Statements, CompletedStatement,
    ::testing::Values(
        StatementCase{"no_options_automatic_stroke", 0, "0000010", 0, 20,
                      "select article from Recommend t1 where (t1.category2=0)      and "
                      "(t1.stroke_nominal > 20)"},
        StatementCase{"decimal_stroke", 0, "0000010", 12.5, -7.25,
                      "select article from Recommend t1 where (t1.category2=0)     "
                      " and (t1.stroke_nominal= 12.5) and (t1.stroke_nominal > -7.25)"},
        StatementCase{"inch_stroke", 0, "0000012", 2, 20,
                      "select article from Recommend t1 where (t1.category2=0)     "
                      " and (t1.stroke_inchnom= 2) and (t1.stroke_nominal > 20)"},
        StatementCase{"every_option", 0, "1211110", 0.1, 20,
                      "select article from Recommend t1 where (t1.category2=4)  and "
                      "(t1.opt_lubricant= True)  and (t1.opt_dirt= True)  and "
                      "(t1.opt_signal= True)  and (t1.opt_pressure= True)  and "
                      "(t1.stroke_nominal= 0.1) and (t1.stroke_nominal > 20)"},
        StatementCase{"korvanter_stroke_column", 4, "0000010", 15, 20,
                      "select article from Recommend t1 where (t1.category2=0)     "
                      " and (t1.stroke= 15) and (t1.stroke_nominal > 20)"},
        StatementCase{"clamping_at_six_bar", 7, "0000110", 1500.5, 20,
                      "select article from Recommend t1 where (t1.stroke_nominal < 6000)  and "
                      "(t1.stroke>= 1500.5)"},
        StatementCase{"clamping_at_four_bar_inch", 7, "0000012", 300, 20,
                      "select article from Recommend t1 where (t1.stroke_nominal < 4000)  and "
                      "(t1.stroke_inchnom>= 300)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Category 20 reads the quon20 row of calc_settings; a metric stroke of 12.5 becomes the text
// '12,5' in the thread clause, which matches P01 and P03 of four records.
TEST_F(PreselectTest, ThicknessOfDampingPlatesWithDecimalCommaAndNoOrderClause) {
    settingsTable(pf, "calc_settings",
                  {{"quon20", "select article from Quon t1 where (t1.category2=0) _thread"},
                   {"order", "order by t1.article desc", 12, true, 0, 1}},
                  false);
    productTable(pf, "Quon", 4);
    Call c;
    c.category = 20;
    c.stroke = 12.5;
    run(c);
    const qelcat::PreselectTrace& t = dm.lastPreselect();
    EXPECT_EQ(t.candidateStatement,
              "select article from Quon t1 where (t1.category2=0)  and (t1.thread= '12,5')");
    // An order row with id 1 exists, yet this route adds no order clause; the final statement is
    // the candidate statement plus one space.
    EXPECT_EQ(t.orderStatement, "");
    EXPECT_EQ(t.finalStatement, t.candidateStatement + " ");
    EXPECT_EQ(t.recordCount, 2); // P01 and P03 are 12,5 thick
    EXPECT_TRUE(recorder.articles.empty()) << "damping plates are not rated";
    // Nothing is rated, so the candidate index stays at its start.
    EXPECT_EQ(state.CandidateIndex, 1);

    // With an inch env the thread clause gives way to a stroke_inchnom clause.
    c.env = "0000012";
    c.stroke = 0.5;
    run(c);
    EXPECT_EQ(dm.lastPreselect().candidateStatement,
              "select article from Quon t1 where (t1.category2=0)  and (t1.stroke_inchnom= 0.5)");
}

TEST_F(PreselectTest, OrderClauseDecidesTheOrderOfTheRecords) {
    // The order rows carry ids 1, 2 and 3 in factor1; the call's orderid picks the row, and row 3
    // is inactive.
    settingsTable(pf, "calc_settings1",
                  {{"recommended_adj", "select article from Recommend t1"},
                   {"order", "order by t1.stroke_nominal", 12, true, 0, 1},
                   {"order", "order by t1.stroke_nominal desc", 12, true, 0, 2},
                   {"order", "order by t1.article", 12, false, 0, 3}});
    productTable(pf, "Recommend", 3);
    Call c;
    c.orderid = 2;
    run(c);
    // Strokes are 10, 20 and 30, so descending stroke_nominal reverses the table.
    EXPECT_EQ(recorder.articles, (std::vector<std::string>{"P03", "P02", "P01"}));
    recorder.articles.clear();
    c.orderid = 3; // inactive: no order clause, the table's order
    run(c);
    EXPECT_EQ(dm.lastPreselect().orderStatement, "");
    EXPECT_EQ(recorder.articles.size(), 3u);
}

TEST_F(PreselectTest, MaxResultsAndTheTwelveSlotsCapTheLoop) {
    // 30 records against max_results 5 and 40: the loop stops at 5 in the first pass and at the
    // twelve candidate slots in the second, while MaxResults still reports 40.
    for (int64_t maxResults : {int64_t(5), int64_t(40)}) {
        settingsTable(pf, "calc_settings1",
                      {{"recommended_adj", "select article from Recommend t1", maxResults}});
        productTable(pf, "Recommend", 30);
        recorder.articles.clear();
        run(Call{});
        const size_t expected = maxResults == 5 ? 5 : 12;
        EXPECT_EQ(recorder.articles.size(), expected) << "max_results " << maxResults;
        // CandidateIndex starts at 1, so storing n candidates leaves it at n + 1.
        EXPECT_EQ(state.CandidateIndex, int(expected) + 1);
        EXPECT_EQ(state.MaxResults, maxResults);
    }
}

TEST_F(PreselectTest, MissingTablesAndUnknownCategoriesGiveNoCandidates) {
    // No settings table at all.
    run(Call{});
    // With no settings table the call records a failure and stores nothing.
    EXPECT_EQ(state.CandidateIndex, 1);
    EXPECT_FALSE(dm.lastPreselect().failure.empty());

    // A settings row whose product table is missing.
    settingsTable(pf, "calc_settings1", {{"recommended_adj", "select article from Recommend t1"}});
    // A stale slot shows that the call resets slot 1 to "-" even when the product table is
    // missing.
    state.slot(1).CandArticle = "stale";
    run(Call{});
    EXPECT_EQ(state.CandidateIndex, 1);
    EXPECT_EQ(state.slot(1).CandArticle, "-");
    EXPECT_EQ(state.MaxResults, 12) << "the settings row was read";

    // Category 12 has no settings group; the rating settings stay at zero.
    Call c;
    // Category 12 matches no group, so no settings row is read and MaxResults drops from the
    // previous 12 to 0.
    c.category = 12;
    run(c);
    EXPECT_EQ(state.CandidateIndex, 1);
    EXPECT_EQ(state.MaxResults, 0);
    EXPECT_FALSE(state.CheckClass);
}

TEST_F(PreselectTest, AMissingSettingsRowLeavesNoStatementAndZeroSettings) {
    // Only an adjustables row exists while the default call asks for recommended_adj: that is no
    // failure, just no statement, and the rating settings stay zero.
    settingsTable(pf, "calc_settings1", {{"adjustables", "select article from Adjust t1"}});
    productTable(pf, "Recommend", 3);
    run(Call{});
    EXPECT_TRUE(recorder.articles.empty());
    EXPECT_TRUE(dm.lastPreselect().failure.empty());
    EXPECT_EQ(state.MaxResults, 0);
    EXPECT_EQ(state.Factor2, 0);
}

TEST_F(PreselectTest, CurrencyIsACodeOfLettersOrNothingRuns) {
    // The currency replaces _def_Currency inside the quotes of the statement.
    settingsTable(pf, "calc_settings1",
                  {{"recommended_adj",
                    "select article from Recommend t1 where ('_def_Currency' <> 'x')"}});
    productTable(pf, "Recommend", 2);
    Call c;
    c.currency = "GBP";
    run(c);
    EXPECT_EQ(recorder.articles.size(), 2u);
    EXPECT_NE(dm.lastPreselect().finalStatement.find("('GBP' <> 'x')"), std::string::npos);

    recorder.articles.clear();
    // A value holding quotes and non-letters is refused before any statement is built:
    // finalStatement stays empty and the failure names the currency.
    c.currency = "x') or ('1'='1";
    run(c);
    EXPECT_TRUE(recorder.articles.empty());
    EXPECT_EQ(dm.lastPreselect().finalStatement, "");
    EXPECT_NE(dm.lastPreselect().failure.find("currency"), std::string::npos);
}

TEST_F(PreselectTest, AFailingEvaluationReachesTheCallerWithTheCandidatesStoredSoFar) {
    settingsTable(pf, "calc_settings1", {{"recommended_adj", "select article from Recommend t1"}});
    productTable(pf, "Recommend", 5);
    // Throws on the third record after counting the first two, so CandidateIndex goes 1, 2, 3
    // before the exception.
    dm.setShockAbsorberEvaluation([&](qel::CalcState& s, const qel::RecordView& r) {
        if (r.text("article") == "P03")
            throw std::runtime_error("a field cannot be read");
        ++s.CandidateIndex;
    });
    // preselect_data lets the exception through; the candidates stored so far remain.
    EXPECT_THROW(run(Call{}), std::runtime_error);
    EXPECT_EQ(state.CandidateIndex, 3);
    // The next call starts afresh.
    dm.setShockAbsorberEvaluation(recorder.evaluation());
    // A later call with a working evaluation sees all five records, so nothing left by the failed
    // loop blocks it.
    run(Call{});
    EXPECT_EQ(recorder.articles.size(), 5u);
}

// Inch env with stroke 0.5: 0.5 × 25.4 = 12.7 mm, which TalixStroke holds rounded to 13; a metric
// env leaves TalixStroke as the test set it.
TEST_F(PreselectTest, ProfileDampersKeepAnInchStrokeInWholeMillimetres) {
    settingsTable(pf, "calc_settings1", {{"talix", "select article from Talix t1"}});
    productTable(pf, "Talix", 2);
    Call c;
    c.category = 3;
    c.env = "0300012";
    c.stroke = 0.5; // 12.7 mm
    state.TalixStroke = 0.5;
    run(c);
    EXPECT_EQ(state.TalixStroke, 13);
    EXPECT_EQ(recorder.articles.size(), 2u);

    c.env = "0300010"; // metric: the route's own value stays
    state.TalixStroke = 7;
    run(c);
    EXPECT_EQ(state.TalixStroke, 7);
}

} // namespace

namespace {

struct VariantCase {
    const char* name;
    const char* table;
    const char* oldName;
    const char* picture;
};

class TableNames : public ::testing::TestWithParam<VariantCase> {};

// tableVariant returns the name unchanged when older types are off and the older name when on;
// passwordPictureOf names the picture for that older name.
TEST_P(TableNames, OlderTypesVariantAndPasswordPicture) {
    const VariantCase& v = GetParam();
    EXPECT_EQ(qelcat::tableVariant(v.table, false), v.table);
    EXPECT_EQ(qelcat::tableVariant(v.table, true), v.oldName);
    EXPECT_EQ(qelcat::passwordPictureOf(v.oldName), v.picture);
}

// calc_settings, Quon, Talix and articlesintlist keep their names for older types; only the price
// lists use Bitmap_2, which matches the fixture giving kPassword2 to articleslist, articlesintlist
// and accslist.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableNames,
    ::testing::Values(VariantCase{"settings1", "calc_settings1", "calc_settings1_obs", "Bitmap_1"},
                      VariantCase{"settings", "calc_settings", "calc_settings", "Bitmap_1"},
                      VariantCase{"recommend", "Recommend", "Recommend_obs", "Bitmap_1"},
                      VariantCase{"emergency", "Emergency", "Emergency_obs", "Bitmap_1"},
                      VariantCase{"quon", "Quon", "Quon", "Bitmap_1"},
                      VariantCase{"talix", "Talix", "Talix", "Bitmap_1"},
                      VariantCase{"prices", "articleslist", "articleslist_obs", "Bitmap_2"},
                      VariantCase{"export_prices", "articlesintlist", "articlesintlist",
                                  "Bitmap_2"},
                      VariantCase{"accs", "accs", "accs_obs", "Bitmap_1"},
                      VariantCase{"accslist", "accslist", "accslist_obs", "Bitmap_2"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
