// SPDX-License-Identifier: MIT
// Statements over a folder of table files: joins, unions, typed reads, failures, atomic writes.
#include "Query.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"
#include "TestFolder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace dbctest;

namespace {

// The product tables such as Recommend and the price table articleslist are sealed with different
// passwords.
const std::string kProductPw = "pr0duct-pw";
const std::string kPricePw = "pr1ce-pw";

// Each test gets a fresh folder holding the product and price tables. TearDown removes any replace
// hook so a throwing hook cannot reach a later test.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        createProducts(dir.path(), kProductPw);
        createPrices(dir.path(), kPricePw);
    }
    void TearDown() override { dbc::detail::setBeforeReplaceHook(nullptr); }

    // Opens `sql` with both passwords.
    void openQuery(dbc::Query& q, const std::string& sql) {
        // The passwords are set per table after the statement text. They are checked only when
        // `open` runs.
        q.setFolder(dir.path());
        q.setSql(sql);
        q.setPassword("Recommend", kProductPw);
        q.setPassword("articleslist", kPricePw);
        q.open();
    }

    // Collects the text of one column from every row, stepping with first, eof and next.
    std::vector<std::string> column(const std::string& sql, const std::string& name) {
        dbc::Query q;
        openQuery(q, sql);
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.text(name));
        return out;
    }

    TestFolder dir;
};

TEST_F(StoreTest, JoinOfTwoEncryptedTablesRunsAsWritten) {
    dbc::Query q;
    openQuery(q, "select t1.article, t1.w31, t2.price from Recommend t1 "
                 "join articleslist t2 on t2.article = t1.article "
                 "where (t1.category=0) and (t1.opt_dirt= True) order by t1.w31");
    // Only MC150 and MC600 satisfy the conditions. `order by t1.w31` puts MC150 first.
    ASSERT_EQ(q.recordCount(), 2);
    q.first();
    EXPECT_EQ(q.text("article"), "MC150");
    EXPECT_DOUBLE_EQ(q.number("price"), 101.5);
    q.next();
    EXPECT_EQ(q.text("ARTICLE"), "MC600"); // column names ignore case
    EXPECT_DOUBLE_EQ(q.number("Price"), 251.25);
    q.next();
    EXPECT_TRUE(q.eof());
}

// `RECOMMEND` finds the file `Recommend.qdt`.
TEST_F(StoreTest, TableNamesMatchFilesWithoutRegardToCase) {
    EXPECT_EQ(column("select article from RECOMMEND where article like 'SC%'", "article"),
              std::vector<std::string>{"SC190"});
}

TEST_F(StoreTest, UnionWithGroupByListsDistinctStrokes) {
    dbc::createTable(dir.path(), "Adjust", kProductPw, {{"stroke_nominal", "REAL"}},
                     {{25.0}, {50.0}, {50.0}});
    dbc::Query q;
    // The Adjust password set here stays when openQuery adds the other two, so passwords build up
    // per table.
    q.setPassword("Adjust", kProductPw);
    openQuery(q, "select stroke_nominal from Recommend group by stroke_nominal union select "
                 "stroke_nominal from Adjust group by stroke_nominal");
    std::vector<double> strokes;
    for (q.first(); !q.eof(); q.next()) strokes.push_back(q.number("stroke_nominal"));
    // Adjust holds 50 twice, but the union yields it only once.
    EXPECT_EQ(strokes, (std::vector<double>{12, 16, 25, 50}));
}

TEST_F(StoreTest, TypedReadsAndNull) {
    // An empty password writes a plain table, which later reads need no password for.
    dbc::createTable(dir.path(), "Measures", "",
                     {{"txt", "TEXT"},
                      {"num", "REAL"},
                      {"cnt", "INTEGER"},
                      {"flag", "BOOLEAN"},
                      {"flagtext", "TEXT"},
                      {"curve", "MEMO"},
                      {"pic", "BLOB"}},
                     {{std::string("Stoßdämpfer 12,5"), 0.1 + 0.2, int64_t(7), int64_t(1),
                       std::string("False"), std::string("1.5\n2.5\n3"),
                       std::vector<uint8_t>{0, 1, 255}},
                      {dbc::FieldValue{}, dbc::FieldValue{}, dbc::FieldValue{}, int64_t(0),
                       std::string("True"), dbc::FieldValue{}, dbc::FieldValue{}}});
    dbc::Query q;
    q.setFolder(dir.path());
    q.setSql("select * from Measures order by cnt desc");
    q.open();
    q.first();
    EXPECT_EQ(q.text("txt"), "Stoßdämpfer 12,5");
    // unicodeText returns the same text as UTF-16.
    EXPECT_EQ(q.unicodeText("txt"), u"Stoßdämpfer 12,5");
    // 0.1 + 0.2 is 0.30000000000000004 as a double. At 15 significant digits it prints as "0.3".
    EXPECT_EQ(q.text("num"), "0.3"); // general form, 15 digits
    EXPECT_EQ(q.integer("cnt"), 7);
    EXPECT_DOUBLE_EQ(q.number("cnt"), 7.0);
    // An integer 1 reads as true and prints as "True". On the next row 0 prints as "False".
    EXPECT_TRUE(q.logical("flag"));
    EXPECT_EQ(q.text("flag"), "True");
    // Text columns are read as logical values by their words: "False" is false here and "True" is
    // true on the next row.
    EXPECT_FALSE(q.logical("flagtext"));
    EXPECT_EQ(q.memo("curve"), "1.5\n2.5\n3");
    EXPECT_EQ(q.bytes("pic"), (std::vector<uint8_t>{0, 1, 255}));
    EXPECT_FALSE(q.isNull("txt"));
    q.next();
    // On the second row every null reads as its type's empty value: "", 0, false or no bytes.
    EXPECT_TRUE(q.isNull("txt"));
    EXPECT_EQ(q.text("txt"), "");
    EXPECT_EQ(q.number("num"), 0.0);
    EXPECT_EQ(q.integer("cnt"), 0);
    EXPECT_FALSE(q.logical("flag"));
    EXPECT_EQ(q.text("flag"), "False");
    EXPECT_TRUE(q.logical("flagtext"));
    EXPECT_TRUE(q.bytes("pic").empty());
    EXPECT_FALSE(q.hasField("nope"));
    EXPECT_THROW(q.text("nope"), dbc::DbError);
    // A text column read as a number must parse. Text that does not parse throws rather than
    // yielding 0.
    EXPECT_THROW(q.number("flagtext"), dbc::DbError); // "True" is not a number
}

TEST_F(StoreTest, TextWithDecimalCommaReadsAsNumber) {
    dbc::createTable(dir.path(), "Quon", "", {{"thread", "TEXT"}}, {{std::string("12,5")}});
    dbc::Query q;
    q.setFolder(dir.path());
    q.setSql("select thread from Quon where thread = '12,5'");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    // The decimal comma is accepted when text is read as a number: "12,5" gives 12.5.
    EXPECT_DOUBLE_EQ(q.number("thread"), 12.5);
}

// `setup` adjusts the query before `open`; `message` must appear somewhere in the error text.
struct FailureCase {
    const char* name;
    std::function<void(dbc::Query&, const std::string& folder)> setup;
    const char* message; // part of the error text
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }


class StoreFailure : public StoreTest, public ::testing::WithParamInterface<FailureCase> {};

// Both passwords are set first, so each case changes only what it tests.
TEST_P(StoreFailure, FailsCleanlyWithDbError) {
    dbc::Query q;
    q.setFolder(dir.path());
    q.setPassword("Recommend", kProductPw);
    q.setPassword("articleslist", kPricePw);
    GetParam().setup(q, dir.path());
    try {
        q.open();
        // Reached only when `open` did not throw.
        FAIL() << "no error";
    } catch (const dbc::DbError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // A failed open leaves the query closed with no rows.
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(q.recordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreFailure,
    ::testing::Values(
        FailureCase{"WrongPassword",
                    [](dbc::Query& q, const std::string&) {
                        // A second setPassword for the same table replaces the first.
                        q.setPassword("Recommend", "guess");
                        q.setSql("select * from Recommend");
                    },
                    "\"Recommend\" cannot be opened"},
        FailureCase{"NoPassword",
                    [](dbc::Query& q, const std::string&) {
                        // With no password at all, the error says so instead of reporting a failed
                        // decryption.
                        q.clearPasswords();
                        q.setSql("select * from Recommend");
                    },
                    "\"Recommend\" cannot be opened: no password"},
        FailureCase{"TamperedFile",
                    [](dbc::Query& q, const std::string& folder) {
                        auto data = readFile(folder + "/Recommend.qdt");
                        // One flipped bit in the sealed contents is enough for the open to fail.
                        data[data.size() / 2] ^= 0x01;
                        writeFile(folder + "/Recommend.qdt", data);
                        q.setSql("select * from Recommend");
                    },
                    "\"Recommend\" cannot be opened"},
        FailureCase{"TamperedHeader",
                    [](dbc::Query& q, const std::string& folder) {
                        auto data = readFile(folder + "/Recommend.qdt");
                        data[30] ^= 0x01; // inside the salt
                        writeFile(folder + "/Recommend.qdt", data);
                        q.setSql("select * from Recommend");
                    },
                    "\"Recommend\" cannot be opened"},
        FailureCase{"MissingTable",
                    [](dbc::Query& q, const std::string&) { q.setSql("select * from Emergency"); },
                    "no such table: Emergency"},
        FailureCase{"MissingFolder",
                    [](dbc::Query& q, const std::string& folder) {
                        // The folder is checked before any table in it is opened.
                        q.setFolder(folder + "/data_DBT");
                        q.setSql("select * from Recommend");
                    },
                    "data_DBT\" does not exist"},
        FailureCase{"UnknownColumn",
                    [](dbc::Query& q, const std::string&) {
                        q.setSql("select t1.weight from Recommend t1");
                    },
                    "no such column: t1.weight"},
        FailureCase{"LeftoverPlaceholder",
                    [](dbc::Query& q, const std::string&) {
                        q.setSql("select * from Recommend t1 where (t1.category=0) _opt_dirt");
                    },
                    "placeholder \"_opt_dirt\""},
        FailureCase{"LeftoverQuotedPlaceholder",
                    [](dbc::Query& q, const std::string&) {
                        // A placeholder is found even inside a quoted value.
                        q.setSql("select * from Recommend t1 where t1.article='_typeshock'");
                    },
                    "placeholder \"_typeshock\""},
        FailureCase{"TwoStatements",
                    [](dbc::Query& q, const std::string&) {
                        // The whole text is refused, so the delete never runs.
                        q.setSql("select * from Recommend; delete from Recommend");
                    },
                    "more than one statement"},
        FailureCase{"UnboundParameter",
                    [](dbc::Query& q, const std::string&) {
                        // A named parameter that was never given a value is an error, not a null.
                        q.setSql("select * from Recommend where article = :key");
                    },
                    "\":key\" has no value"},
        FailureCase{"SchemaChange",
                    [](dbc::Query& q, const std::string&) { q.setSql("drop table Recommend"); },
                    "Only select, insert, update and delete"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, PlainSqliteCannotReadAnEncryptedFile) {
    const auto data = readFile(dir.file("Recommend.qdt"));
    ASSERT_GT(data.size(), 64u);
    // An SQLite database begins with the 15 characters `SQLite format 3`, so the sealed file
    // cannot be mistaken for one.
    EXPECT_NE(std::memcmp(data.data(), "SQLite format 3", 15), 0);
    // The article names must not be visible in the file either.
    const std::string raw(data.begin(), data.end());
    EXPECT_EQ(raw.find("MC150"), std::string::npos);
}

TEST_F(StoreTest, WritesReplaceTheTableAndAreSeenAtOnce) {
    dbc::Query q;
    q.setFolder(dir.path());
    q.setPassword("articleslist", kPricePw);
    // Repeated changes of the same size within one clock tick must never be served stale.
    for (int i = 1; i <= 5; ++i) {
        q.setSql("update articleslist set price = price + 1 where article = 'MC150'");
        EXPECT_EQ(q.execute(), 1);
        // The price starts at 101.5 and rises by one per pass: pass 1 expects "102.5" and pass 5
        // expects "106.5".
        EXPECT_EQ(column("select price from articleslist where article='MC150'", "price"),
                  std::vector<std::string>{std::to_string(101 + i) + ".5"});
    }
    // No temporary file or anything else is left beside the tables but their lock files.
    for (const std::string& e : dir.entries())
        EXPECT_TRUE(e.ends_with(".qdt") || e.ends_with(".lock")) << e;
}

TEST_F(StoreTest, ParametersCarryQuotesUnchanged) {
    dbc::Query q;
    q.setFolder(dir.path());
    q.setPassword("articleslist", kPricePw);
    q.setSql("insert into articleslist (article, price, currency) values (:a, :p, 'EUR')");
    // The value holds a quote, double quotes and a semicolon. Bound as a parameter, it is stored
    // as written.
    q.setParam("a", std::string("O'Brien \"x\"; drop table articleslist"));
    // The parameter name is accepted with or without its leading colon.
    q.setParam(":p", 1.25);
    EXPECT_EQ(q.execute(), 1);
    // Drops the earlier values so the next statement binds only `a`.
    q.clearParams();
    q.setSql("select price from articleslist where article = :a");
    q.setParam("a", std::string("O'Brien \"x\"; drop table articleslist"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_DOUBLE_EQ(q.number("price"), 1.25);
}

TEST_F(StoreTest, InterruptedWriteLeavesTheOldTable) {
    dbc::detail::setBeforeReplaceHook(
        [](const std::string&) { throw std::runtime_error("power cut"); });
    dbc::Query q;
    q.setFolder(dir.path());
    q.setPassword("articleslist", kPricePw);
    q.setSql("delete from articleslist");
    // The hook's own exception reaches the caller unchanged, not wrapped in DbError.
    EXPECT_THROW(q.execute(), std::runtime_error);
    dbc::detail::setBeforeReplaceHook(nullptr);
    dbc::detail::clearCaches(); // read from disk, not from memory
    // The delete never replaced the file, so all three price rows remain.
    EXPECT_EQ(column("select article from articleslist", "article").size(), 3u);
    for (const std::string& e : dir.entries()) EXPECT_FALSE(e.ends_with(".tmp")) << e;
}

TEST_F(StoreTest, ProcessKilledDuringWriteLeavesTheOldTable) {
    // Runs the write in a child process so that it can die midway without ending the test run.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child dies after writing the new contents but before they replace the table.
        dbc::detail::setBeforeReplaceHook([](const std::string&) { _exit(7); });
        // Any error is swallowed so the child always reaches an `_exit`. Only the hook exits with
        // 7.
        try {
            dbc::Query q;
            q.setFolder(dir.path());
            q.setPassword("articleslist", kPricePw);
            q.setSql("delete from articleslist");
            q.execute();
        } catch (...) {
        }
        // `_exit` ends the child at once: it runs no further test code and no destructors, so the
        // fixture's folder is not removed by the child.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 7 proves the child died inside the hook, after writing and before replacing.
    ASSERT_EQ(WEXITSTATUS(status), 7);
    dbc::detail::clearCaches();
    // The caches are cleared so the rows come from the file on disk.
    EXPECT_EQ(column("select article from articleslist", "article").size(), 3u);
    // The half-done temporary file is hidden and never taken for a table.
    EXPECT_FALSE(dbc::tableExists(dir.path(), ".articleslist"));
}

TEST_F(StoreTest, EveryStatementChecksItsPasswords) {
    // A table read once stays open for speed; that must never let a later statement read it
    // without its password or with a wrong one.
    EXPECT_EQ(column("select article from Recommend", "article").size(), 4u);
    dbc::Query q;
    q.setFolder(dir.path());
    q.setSql("select article from Recommend");
    // Opening without a password fails even though the table was just read with one.
    EXPECT_THROW(q.open(), dbc::DbError);
    q.setPassword("Recommend", "guess");
    EXPECT_THROW(q.open(), dbc::DbError);
    q.setPassword("Recommend", kProductPw);
    q.open();
    EXPECT_EQ(q.recordCount(), 4);
    // A table file that is gone is gone for the next statement too.
    std::remove(dir.file("Recommend.qdt").c_str());
    EXPECT_THROW(q.open(), dbc::DbError);
}

TEST_F(StoreTest, AKeptResultFollowsChangesAndPasswordsOfItsTable) {
    // A query that keeps its rows must answer like one that runs its statement every time.
    const std::string sql = "select price from articleslist where article='MC150'";
    // Each call builds a new query that keeps its result. A second call with the same statement
    // may be answered from kept rows.
    const auto keptPrice = [&](const std::string& password) {
        dbc::Query q;
        q.setKeepResult(true);
        q.setFolder(dir.path());
        q.setSql(sql);
        q.setPassword("articleslist", password);
        q.open();
        return q.text("price");
    };
    EXPECT_EQ("101.5", keptPrice(kPricePw));
    EXPECT_EQ("101.5", keptPrice(kPricePw)); // the kept rows
    dbc::Query write;
    write.setFolder(dir.path());
    write.setPassword("articleslist", kPricePw);
    write.setSql("update articleslist set price = 7 where article = 'MC150'");
    ASSERT_EQ(write.execute(), 1);
    // After the update the kept rows are not reused. A whole-number REAL prints as "7".
    EXPECT_EQ("7", keptPrice(kPricePw));
    // Kept rows are never given out for a wrong or empty password.
    EXPECT_THROW(keptPrice("guess"), dbc::DbError);
    EXPECT_THROW(keptPrice(""), dbc::DbError);
    std::remove(dir.file("articleslist.qdt").c_str());
    // Nor are they given out once the table file is gone.
    EXPECT_THROW(keptPrice(kPricePw), dbc::DbError);
}

TEST_F(StoreTest, ColumnNamedLikeAnEncryptedTableNeedsNoPassword) {
    // Settings is a plain table whose only column bears the sealed table's name. The statement
    // must not demand the price password for that column.
    dbc::createTable(dir.path(), "Settings", "", {{"articleslist", "TEXT"}},
                     {{std::string("x")}});
    dbc::Query q;
    q.setFolder(dir.path());
    q.setSql("select articleslist from Settings");
    q.open();
    q.first();
    EXPECT_EQ(q.text("articleslist"), "x");
}

} // namespace

TEST_F(StoreTest, AStreamedQueryReadsTheRowsOfAWholeOneAsItSteps) {
    dbc::createTable(dir.path(), "Curves", "",
                     {{"n", "INTEGER"}, {"curve", "MEMO"}, {"pic", "BLOB"}, {"w", "REAL"}},
                     {{int64_t(1), std::string("1.5\n2.5"), std::vector<uint8_t>{0, 9}, 0.5},
                      {int64_t(2), dbc::FieldValue{}, dbc::FieldValue{}, dbc::FieldValue{}},
                      {int64_t(3), std::string("7\n8\n9"), std::vector<uint8_t>{}, 2.25}});
    // Rows come in the order 3, 2, 1. Only row 1 meets the join condition, so it alone gets a
    // price.
    const std::string sql = "select c.*, p.price from Curves c left join articleslist p "
                            "on p.article = 'MC150' and c.n = 1 order by n desc";
    // Runs the statement streamed or whole and stops after `upTo` rows. Each row is flattened to
    // `n|curve|bytes of pic|w|price`.
    const auto rows = [&](bool streaming, int upTo) {
        dbc::Query q;
        q.setStreaming(streaming);
        q.setFolder(dir.path());
        q.setPassword("articleslist", kPricePw);
        q.setSql(sql);
        q.open();
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) {
            std::string scratch;
            // The view may point into `scratch`, so `scratch` is declared inside the loop and
            // lives as long as the view is used.
            const std::string_view curve = q.textView("curve", scratch);
            const std::vector<uint8_t> pic = q.bytes("pic");
            out.push_back(q.text("n") + "|" + std::string(curve) + "|" +
                          std::to_string(pic.size()) + "|" + q.text("w") + "|" +
                          (q.isNull("price") ? "null" : q.text("price")));
            if (int(out.size()) == upTo) break;
        }
        // A streamed query counts only the rows stepped so far, while a whole one counts all 3 at
        // once.
        EXPECT_EQ(q.recordCount(), streaming ? std::min(upTo, 3) : 3);
        return out;
    };
    const std::vector<std::string> whole = rows(false, 3);
    ASSERT_EQ(whole.size(), 3u);
    // Row 3 has an empty picture (0 bytes) and no joined price, so price prints as "null".
    EXPECT_EQ(whole[0], "3|7\n8\n9|0|2.25|null");
    EXPECT_EQ(whole[2], "1|1.5\n2.5|2|0.5|101.5");
    EXPECT_EQ(rows(true, 3), whole);
    // Stopping early gives the statement and its connection back: the next run starts afresh.
    EXPECT_EQ(rows(true, 1), std::vector<std::string>{whole[0]});
    EXPECT_EQ(rows(true, 3), whole);
}

TEST_F(StoreTest, AStreamedQueryCannotGoBackAndSeesChangesAtItsNextRun) {
    dbc::Query q;
    q.setStreaming(true);
    openQuery(q, "select article, price from articleslist order by article");
    const std::string first = q.text("article");
    // Going back is allowed only while the query is still on its first row.
    q.first(); // still on the first row
    EXPECT_EQ(q.text("article"), first);
    q.next();
    // Once the query has stepped forward, going back throws.
    EXPECT_THROW(q.first(), dbc::DbError);
    // A second streamed statement on the same folder while the first is open.
    dbc::Query other;
    other.setStreaming(true);
    // A second streamed query on the same table can run to completion while the first is still
    // open.
    openQuery(other, "select count(*) as n from articleslist");
    const int64_t count = other.integer("n");
    other.close();
    while (!q.eof()) q.next();
    // Stepped to the end, the streamed count equals the table's row count.
    EXPECT_EQ(q.recordCount(), count);
    EXPECT_THROW(q.text("article"), dbc::DbError); // no current record after the last

    dbc::Query write;
    write.setFolder(dir.path());
    write.setPassword("articleslist", kPricePw);
    write.setSql("update articleslist set price = 7 where article = 'MC150'");
    ASSERT_EQ(write.execute(), 1);
    // The write above is seen only after closing and reopening the query.
    q.close();
    q.setSql("select price from articleslist where article = 'MC150'");
    q.open();
    EXPECT_EQ(q.text("price"), "7");
}

TEST_F(StoreTest, AStreamedRowIsReadAsItsColumnsAreAskedForInAnyOrder) {
    // Long texts live in overflow pages; a view of one must stay valid while the row's other
    // columns are read after it, and a column asked for twice gives the same value.
    const std::string longText(9000, 'x');
    // The 9000-character text in `up` is longer than a page, so it is stored in overflow pages.
    dbc::createTable(dir.path(), "Curves", "",
                     {{"n", "INTEGER"}, {"up", "MEMO"}, {"lo", "MEMO"}, {"w", "REAL"}},
                     {{int64_t(1), longText, std::string("1\n2"), 0.5},
                      {int64_t(2), std::string("3"), dbc::FieldValue{}, dbc::FieldValue{}}});
    dbc::Query q;
    q.setStreaming(true);
    q.setFolder(dir.path());
    q.setSql("select * from Curves order by n");
    q.open();
    std::string scratchUp, scratchLo;
    const std::string_view up = q.textView("up", scratchUp);
    // Other columns are read after the view of `up` is taken, and before that view is checked.
    EXPECT_DOUBLE_EQ(q.number("w"), 0.5);
    const std::string_view lo = q.textView("lo", scratchLo);
    EXPECT_EQ(q.integer("n"), 1);
    EXPECT_EQ(up, longText);
    EXPECT_EQ(lo, "1\n2");
    // Column positions follow `select *`: 0 is n, 1 is up, 2 is lo and 3 is w.
    EXPECT_EQ(q.textAt(1), longText);
    q.next();
    EXPECT_TRUE(q.isNull("lo"));
    EXPECT_TRUE(q.isNullAt(3));
    EXPECT_EQ(q.text("up"), "3");
    EXPECT_EQ(q.integer("n"), 2);
    EXPECT_THROW(q.text("none"), dbc::DbError);
    q.next();
    EXPECT_TRUE(q.eof());
    // Past the last row no column can be read.
    EXPECT_THROW(q.text("up"), dbc::DbError);
}

// SQLite's sorter spills a sort larger than its memory budget into temporary files; for a
// sealed table those would hold decrypted rows on the disk. A streamed statement keeps its
// sorter open until its last row, so any such file is still open after the first row.
TEST_F(StoreTest, ALargeSortOfASealedTableWritesNoTemporaryFile) {
    // There are 20000 rows of about 404 bytes each, which is several megabytes for the sorter.
    std::vector<std::vector<dbc::FieldValue>> rows;
    const std::string filler(400, 'p');
    for (int i = 0; i < 20000; ++i)
        rows.push_back({int64_t((i * 7919) % 20000), filler + std::to_string(i)});
    dbc::createTable(dir.path(), "Big", kProductPw, {{"n", "INTEGER"}, {"t", "MEMO"}}, rows);
    // Counts the open file descriptors 0 to 1023 whose target name contains SQLite's temporary
    // file prefix.
    const auto temporaryFilesOpen = [] {
        int count = 0;
        for (int fd = 0; fd < 1024; ++fd) {
            char link[64], target[512];
            std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
            const ssize_t n = readlink(link, target, sizeof target - 1);
            // A descriptor that is not open, or whose link cannot be read, is skipped.
            if (n <= 0)
                continue;
            // `readlink` does not add a terminating zero, so the code adds one itself.
            target[n] = '\0';
            if (std::strstr(target, "etilqs_"))
                ++count; // SQLite's temporary file names
        }
        return count;
    };
    dbc::Query q;
    q.setStreaming(true);
    q.setFolder(dir.path());
    q.setPassword("Big", kProductPw);
    q.setSql("select n, t from Big order by t desc");
    q.open();
    // In descending text order "9999" beats every other suffix: no suffix starts with a larger
    // digit, and no longer one starts with 9999.
    EXPECT_EQ(q.text("t"), filler + "9999");
    // The sorter is still open after the first row, so any file it had spilled would be counted
    // here.
    EXPECT_EQ(temporaryFilesOpen(), 0);
    int read = 1;
    // The comma steps to the next row first and then tests eof. Together with the first row, this
    // counts all 20000.
    while (q.next(), !q.eof())
        ++read;
    EXPECT_EQ(read, 20000);
}
