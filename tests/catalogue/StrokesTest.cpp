// SPDX-License-Identifier: MIT
// Stroke lists of the product groups and the sort-order lists.
#include "CatalogueFixture.hpp"
#include "QelAbiLists.hpp"
#include "Utf16.hpp"
#include "productdata.hpp"
#include "qellib.h"
#include "sqlfill.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace cattest;
using dbc::FieldValue;
using Strings = std::vector<std::string>;

namespace {

// Rows are named T0, T1 and so on. stroke_nominal and stroke hold the stroke, and stroke_inchnom
// holds stroke/25, so 12.5 gives 0.5. category2 is NULL wherever the list is shorter than the
// strokes.
void strokeTable(const ProgramFolder& pf, const std::string& name,
                 const std::vector<double>& strokes, const std::vector<int64_t>& category2 = {}) {
    std::vector<std::vector<FieldValue>> rows;
    for (size_t i = 0; i < strokes.size(); ++i)
        rows.push_back({std::string("T") + std::to_string(i), strokes[i], strokes[i] / 25,
                        strokes[i], i < category2.size() ? FieldValue{category2[i]} : FieldValue{}});
    pf.table(pf.tables(), name,
             {{"article", "TEXT"}, {"stroke_nominal", "REAL"}, {"stroke_inchnom", "REAL"},
              {"stroke", "REAL"}, {"category2", "INTEGER"}},
             rows);
}

// Thread holds thicknesses as text with a decimal comma, and 12,5 appears twice to test merging.
void quonTable(const ProgramFolder& pf) {
    pf.table(pf.tables(), "Quon", {{"article", "TEXT"}, {"thread", "TEXT"}, {"stroke", "REAL"}},
             {{std::string("Q1"), std::string("12,5"), 12.5},
              {std::string("Q2"), std::string("8"), 8.0},
              {std::string("Q3"), std::string("12,5"), 12.5}});
}

class Strokes : public ::testing::Test {
protected:
    ProgramFolder pf;
    qel::CalcState state;
    qelcat::TdmProducts dm{state};
};

// Group 0 merges Recommend and Adjust, drops the duplicate 25 and sorts numerically after a
// leading "Auto". Group 11 also adds Emergency's 100, and "," replaces the point in 12.5. In
// inches 12.5, 25, 50 and 75 give 0.5, 1, 2 and 3.
TEST_F(Strokes, StandardGroupsListTheirTablesTogether) {
    strokeTable(pf, "Recommend", {25, 12.5, 25, 50});
    strokeTable(pf, "Adjust", {25, 75});
    strokeTable(pf, "Emergency", {100});
    EXPECT_EQ(dm.getStrokes(0, "stroke_nominal", "."),
              (Strings{"Auto", "12.5", "25", "50", "75"}));
    EXPECT_EQ(dm.getStrokes(11, "stroke_nominal", ","),
              (Strings{"Auto", "12,5", "25", "50", "75", "100"}));
    EXPECT_EQ(dm.getStrokes(0, "stroke_inchnom", "."),
              (Strings{"Auto", "0.5", "1", "2", "3"}));
}

// The row with category2 2 (stroke 7) is left out; the rows with 0 and 4 stay.
TEST_F(Strokes, SoftContactLeavesOutReferenceRows) {
    strokeTable(pf, "Softcontact", {6, 7, 10}, {0, 2, 4});
    EXPECT_EQ(dm.getStrokes(1, "stroke_nominal", "."), (Strings{"Auto", "6", "10"}));
}

// Groups 4 and 5 ignore the column argument, so even a text with SQL in it changes nothing.
// Korvanter's 5, 8, 5 gives 5 and 8.
TEST_F(Strokes, KorvanterAndClampingAlwaysReadTheStrokeColumn) {
    strokeTable(pf, "Korvanter", {5, 8, 5});
    strokeTable(pf, "Clamping", {1200});
    EXPECT_EQ(dm.getStrokes(4, "anything; drop table x", "."), (Strings{"Auto", "5", "8"}));
    EXPECT_EQ(dm.getStrokes(5, "stroke_nominal", "."), (Strings{"Auto", "1200"}));
}

// The comma in the "12,5" text is replaced by the separator passed in, so "." gives 12.5, and the
// two equal texts collapse into one.
TEST_F(Strokes, ThicknessTextsTakeTheSeparatorForTheirComma) {
    quonTable(pf);
    EXPECT_EQ(dm.getStrokes(20, "thread", ","), (Strings{"Auto", "12,5", "8"}));
    EXPECT_EQ(dm.getStrokes(20, "thread", "."), (Strings{"Auto", "12.5", "8"}));
}

// OldTypes switches to the _obs tables, and the empty Adjust_obs adds nothing.
TEST_F(Strokes, OlderTypesReadTheObsTables) {
    strokeTable(pf, "Recommend_obs", {40});
    strokeTable(pf, "Adjust_obs", {});
    state.OldTypes = true;
    EXPECT_EQ(dm.getStrokes(0, "stroke_nominal", "."), (Strings{"Auto", "40"}));
}

// Each failure gives the list with "Auto" alone and no exception: a group whose table is empty, a
// column that holds no strokes, a column text that is not one column name, and group 3 without its
// table.
TEST_F(Strokes, FailuresGiveAutoAlone) {
    strokeTable(pf, "Recommend", {25});
    strokeTable(pf, "Adjust", {});
    EXPECT_EQ(dm.getStrokes(0, "stroke_nominal", "."), (Strings{"Auto", "25"}));
    EXPECT_EQ(dm.getStrokes(2, "stroke_nominal", "."), (Strings{"Auto"})) << "empty table";
    EXPECT_EQ(dm.getStrokes(0, "article", "."), (Strings{"Auto"})) << "not a stroke column";
    EXPECT_EQ(dm.getStrokes(0, "stroke_nominal from Recommend union select article",
                            "."),
              (Strings{"Auto"}));
    EXPECT_EQ(dm.getStrokes(3, "stroke_nominal", "."), (Strings{"Auto"})) << "no Talix table";
}

// The exported call reads the separator of the C library's LC_NUMERIC locale.
struct LocaleCase {
    const char* name;
    const char* locale;
    const char* expected;
};

class StrokesUnderLocale : public Strokes, public ::testing::WithParamInterface<LocaleCase> {};

// NumericLocale sets LC_NUMERIC for the test and skips when the locale is missing. The list is
// prefilled with "stale", yet the result has exactly Auto, 12.5 and 8, so QelgetStrokes replaces
// the list instead of appending.
TEST_P(StrokesUnderLocale, ThicknessListOfTheExport) {
    NumericLocale numeric(GetParam().locale);
    if (!numeric.ok())
        GTEST_SKIP() << GetParam().locale << " is not installed (scripts/install-deps.sh)";
    quonTable(pf);
    QelStringList* list = qel::abi::newStringList();
    qel::abi::addText(list, u"stale");
    QelgetStrokes(20, u"thread", list);
    const std::vector<std::u16string> texts = qel::abi::texts(list);
    // The list is released before ASSERT_EQ, which would return from the test early and leak it.
    list->vtbl->release(list);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(qel::utf::toUtf8(texts[1]), GetParam().expected);
    // In German, 0.25 shows as "0,25", taking ',' from "12,5"[2].
    EXPECT_EQ(qelcat::displayNumber(0.25, qelcat::localeDecimalSeparator()),
              std::string("0") + GetParam().expected[2] + "25");
}

INSTANTIATE_TEST_SUITE_P(Locales, StrokesUnderLocale,
                         ::testing::Values(LocaleCase{"german", "de_DE.UTF-8", "12,5"},
                                           LocaleCase{"english", "en_US.UTF-8", "12.5"}),
                         [](const auto& info) { return std::string(info.param.name); });

// getOrderBy returns the comments of the active rows of one sql_group in ascending factor1.
// c_sortPrice (1) comes before c_sortUtil (2), and the inactive row is left out. QelgetOrderBy2
// returns 0 and lists the ordertalix group.
TEST_F(Strokes, SortOrdersInAscendingNumberFromTheCurrentSettings) {
    const std::vector<dbc::ColumnDef> columns = {{"sql_group", "TEXT"}, {"sql_statement", "MEMO"},
                                                 {"factor1", "REAL"},   {"active", "BOOLEAN"},
                                                 {"comment", "TEXT"}};
    pf.table(pf.tables(), "calc_settings1", columns,
             {{std::string("order"), std::string("order by x"), 2.0, int64_t(1),
               std::string("c_sortUtil")},
              {std::string("order"), std::string("order by y"), 1.0, int64_t(1),
               std::string("c_sortPrice")},
              {std::string("order"), std::string("order by z"), 3.0, int64_t(0),
               std::string("c_inactive")},
              {std::string("ordertalix"), std::string("order by z"), 1.0, int64_t(1),
               std::string("c_sortEnergy")}});
    state.OldTypes = true; // the sort orders always come from calc_settings1
    EXPECT_EQ(dm.getOrderBy("order"), (Strings{"c_sortPrice", "c_sortUtil"}));
    EXPECT_EQ(dm.getOrderBy("ordertalix"), (Strings{"c_sortEnergy"}));

    QelStringList* list = qel::abi::newStringList();
    EXPECT_EQ(QelgetOrderBy2(list), 0);
    EXPECT_EQ(qel::abi::texts(list), (std::vector<std::u16string>{u"c_sortEnergy"}));
    list->vtbl->release(list);
}

// Without calc_settings1 the query throws dbc::DbError. The exported call turns it into a nonzero
// result and leaves the list's "kept" entry in place.
TEST_F(Strokes, ASortOrderFailureReachesTheCallerAndLeavesTheList) {
    EXPECT_THROW(dm.getOrderBy("order"), dbc::DbError);
    QelStringList* list = qel::abi::newStringList();
    qel::abi::addText(list, u"kept");
    EXPECT_NE(QelgetOrderBy(list), 0);
    EXPECT_EQ(qel::abi::texts(list), (std::vector<std::u16string>{u"kept"}));
    list->vtbl->release(list);
}

} // namespace
