// SPDX-License-Identifier: MIT
// The rewrites that let the statement texts of the catalogue and the editor run on SQLite.
#include "DbError.hpp"
#include "SqlText.hpp"

#include <gtest/gtest.h>

#include <ostream>

using dbc::detail::prepareSqlText;
using dbc::detail::StatementKind;

namespace {

// One rewrite case: `expected` is compared after runs of blanks are squeezed, `kind` is the
// statement's kind, and `target` is the table written to, which is "" for reads.
struct RewriteCase {
    const char* name;
    const char* input;
    const char* expected;
    StatementKind kind;
    const char* target;
};

// Lets gtest print a case by its name.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << c.name; }

// Runs of blanks count as one.
std::string squeezed(const std::string& text) {
    // Only spaces are squeezed; tabs and newlines pass through unchanged. "a   b" becomes "a b".
    std::string out;
    for (char ch : text)
        if (!(ch == ' ' && !out.empty() && out.back() == ' ')) out += ch;
    return out;
}

class SqlRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SqlRewrite, GivesSqliteText) {
    const auto& c = GetParam();
    const auto p = prepareSqlText(c.input);
    // Comparing the squeezed text lets a rewrite leave extra spaces where it cut or inserted
    // words.
    EXPECT_EQ(squeezed(p.sql), c.expected);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.target, c.target);
}

// The cases cover these rewrites: an aliased UPDATE becomes `UPDATE table AS alias` with its other
// tables moved to FROM, and the `alias.` prefixes are dropped from assigned columns. ISNULL
// becomes IFNULL. Comparisons with NULL become IS NULL and IS NOT NULL, while an assigned NULL and
// text inside quotes stay as written. A trailing semicolon is removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlRewrite,
    ::testing::Values(
        RewriteCase{"SelectUnchanged",
                    "select t1.article from Recommend t1 where (active=True) and t1.x='a=NULL'",
                    "select t1.article from Recommend t1 where (active=True) and t1.x='a=NULL'",
                    StatementKind::Read, ""},
        RewriteCase{"UpdateJoiningASecondTable",
                    "UPDATE t1 SET t1.text= t2.text from Qellang_Poland t1, Qellang_Germany t2 "
                    "where (t2.variableformer= t1.variableformer)",
                    "UPDATE Qellang_Poland AS t1 SET text= t2.text FROM Qellang_Germany t2 "
                    "where (t2.variableformer= t1.variableformer)",
                    StatementKind::Update, "Qellang_Poland"},
        RewriteCase{"UpdateSeveralAssignments",
                    "UPDATE t1 SET t1.forminfo= t2.forminfo, t1.category= (t2.category) from C t1, "
                    "G t2 where t1.a = t2.a",
                    "UPDATE C AS t1 SET forminfo= t2.forminfo, category= (t2.category) FROM G t2 "
                    "where t1.a = t2.a",
                    StatementKind::Update, "C"},
        RewriteCase{"PlainUpdateKeepsAssignedNull",
                    "UPDATE Qellang_UK SET forminfo= NULL where variableformer='k' and text = NULL",
                    "UPDATE Qellang_UK SET forminfo= NULL where variableformer='k' and text IS NULL",
                    StatementKind::Update, "Qellang_UK"},
        RewriteCase{"IsNullFunction",
                    "select * from G where ISNULL(forminfo,'')<> isnull(category, '')",
                    "select * from G where IFNULL(forminfo,'')<> IFNULL(category, '')",
                    StatementKind::Read, ""},
        RewriteCase{"NullComparisons",
                    "select * from G where (category=NULL and forminfo<> NULL) or x != null",
                    "select * from G where (category IS NULL and forminfo IS NOT NULL) or x IS NOT null",
                    StatementKind::Read, ""},
        RewriteCase{"InsertTarget", "INSERT INTO Qellang_UK (a) select a from G;",
                    "INSERT INTO Qellang_UK (a) select a from G", StatementKind::Insert,
                    "Qellang_UK"},
        RewriteCase{"DeleteTarget", "DELETE FROM Qellang_UK where variableformer= 'x'",
                    "DELETE FROM Qellang_UK where variableformer= 'x'", StatementKind::Delete,
                    "Qellang_UK"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlText, NamesOutsideTextsOnly) {
    // The quoted "Recommend" and the bracketed [articleslist] appear unquoted in the list. The
    // string 'Emergency' and the comment word are left out.
    const auto p = prepareSqlText(
        "select t1.article from \"Recommend\" t1 join [articleslist] a on a.x=t1.x "
        "where t1.bez = 'Emergency' -- Talix\n");
    // Each name appears once, in the order it first occurs: `t1` and `x` occur several times but
    // are listed once.
    EXPECT_EQ(p.names, (std::vector<std::string>{"select", "t1", "article", "from", "Recommend",
                                                  "join", "articleslist", "a", "on", "x",
                                                  "where", "bez"}));
}

TEST(SqlText, RejectsBrokenTexts) {
    // An unclosed quote, a text of blanks only and an unclosed block comment are each refused.
    EXPECT_THROW(prepareSqlText("select 'open"), dbc::DbError);
    EXPECT_THROW(prepareSqlText("   "), dbc::DbError);
    EXPECT_THROW(prepareSqlText("select 1 /* open"), dbc::DbError);
    // A bare `_stroke` is refused as a placeholder, while the column name `_strokes` in the next
    // line is accepted.
    EXPECT_THROW(prepareSqlText("select 1 from Recommend where _stroke"), dbc::DbError);
    EXPECT_NO_THROW(prepareSqlText("select stroke_nominal, _strokes from Recommend"));
}

} // namespace
