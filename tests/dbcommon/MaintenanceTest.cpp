// SPDX-License-Identifier: MIT
// Maintenance of table files and the language editor's statements.
#include "Query.hpp"
#include "Table.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"
#include "TestFolder.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

using namespace dbctest;

namespace {

// SetUp seals the German table with kEurope; kLang seals the Polish copies and is used to reseal
// the German table in one test.
const std::string kEurope = "europe-pw";
const std::string kLang = "lang-pw";

// Names of the indexes inside a plain table file, read with SQLite itself.
std::vector<std::string> plainIndexes(const std::string& path) {
    // The file is opened read-only with SQLite directly, so this works only on plain, unencrypted
    // table files; if the open fails, the result is an empty list.
    sqlite3* db = nullptr;
    std::vector<std::string> out;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "select name from sqlite_master where type='index' order by name",
                           -1, &s, nullptr);
        // prepare can leave s null, so the loop checks it; finalize and close accept null, and
        // open_v2 can return a handle even when it fails, so both are called on every path.
        while (s && sqlite3_step(s) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

bool startsAsSqlite(const std::string& path) {
    const auto data = readFile(path);
    // A plain SQLite file starts with the 16-byte header "SQLite format 3" including its
    // terminating NUL; a sealed table does not.
    return data.size() > 16 && std::memcmp(data.data(), "SQLite format 3", 16) == 0;
}

class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four rows are created: c_mass has null forminfo and category (empty FieldValue), u_kg is
        // a unit with an empty category, s_eq is a sign, and c_speed belongs to a form.
        dbc::createTable(dir.path(), "Qellang_Germany", kEurope,
                         {{"variableformer", "TEXT"},
                          {"text", "TEXT"},
                          {"forminfo", "TEXT"},
                          {"category", "TEXT"}},
                         {{std::string("c_mass"), std::string("Masse"), dbc::FieldValue{},
                           dbc::FieldValue{}},
                          {std::string("u_kg"), std::string("kg"), std::string("unit"),
                           std::string("")},
                          {std::string("s_eq"), std::string("="), std::string("sign"),
                           std::string("internal")},
                          {std::string("c_speed"), std::string("Geschwindigkeit"),
                           std::string("form1"), std::string("online")}});
    }
    // The passwords of the tables that are sealed now: a password given for a plain table
    // makes the store refuse it.
    void givePasswords(dbc::Query& q) {
        // Only tables that exist and are sealed at this moment get their password, because the
        // store refuses a plain table that was given one.
        for (const auto& [table, password] :
             {std::pair{"Qellang_Germany", kEurope}, std::pair{"Qellang_Poland", kLang}})
            if (dbc::tableExists(dir.path(), table) && dbc::isEncrypted(dir.path(), table))
                q.setPassword(table, password);
    }
    int run(const std::string& sql) {
        dbc::Query q;
        q.setFolder(dir.path());
        givePasswords(q);
        q.setSql(sql);
        // The tests treat execute's result as the number of rows the statement changed.
        return q.execute();
    }
    std::vector<std::string> rows(const std::string& sql) {
        dbc::Query q;
        q.setFolder(dir.path());
        givePasswords(q);
        q.setSql(sql);
        q.open();
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) {
            std::string line;
            for (const char* c : {"variableformer", "text", "forminfo", "category"})
                if (q.hasField(c)) line += (line.empty() ? "" : "|") + q.text(c);
            out.push_back(line);
        }
        return out;
    }
    TestFolder dir;
};

TEST_F(MaintenanceTest, EncryptAndDecryptRoundTrip) {
    // Decrypting with the right password leaves an ordinary SQLite file.
    dbc::decryptTable(dir.path(), "Qellang_Germany", kEurope);
    EXPECT_FALSE(dbc::isEncrypted(dir.path(), "Qellang_Germany"));
    EXPECT_TRUE(startsAsSqlite(dir.file("Qellang_Germany.qdt")));
    // A plain table is an ordinary SQLite file and reads without password; with its password
    // it is refused, since a table with a password is sealed.
    EXPECT_EQ(rows("select variableformer from Qellang_Germany").size(), 4u);
    {
        dbc::Query q;
        q.setFolder(dir.path());
        q.setPassword("Qellang_Germany", kEurope);
        q.setSql("select * from Qellang_Germany");
        EXPECT_THROW(q.open(), dbc::DbError);
    }

    // Resealing with a new password: the old one fails afterwards, and decrypting with a wrong
    // password throws and leaves the table sealed.
    dbc::encryptTable(dir.path(), "Qellang_Germany", kLang);
    EXPECT_TRUE(dbc::isEncrypted(dir.path(), "Qellang_Germany"));
    EXPECT_FALSE(startsAsSqlite(dir.file("Qellang_Germany.qdt")));
    EXPECT_THROW(rows("select * from Qellang_Germany"), dbc::DbError); // the old password
    dbc::Query q;
    q.setFolder(dir.path());
    q.setPassword("Qellang_Germany", kLang);
    q.setSql("select * from Qellang_Germany where variableformer='u_kg'");
    q.open();
    EXPECT_EQ(q.text("text"), "kg");
    EXPECT_THROW(dbc::decryptTable(dir.path(), "Qellang_Germany", kEurope), dbc::DbError);
    EXPECT_TRUE(dbc::isEncrypted(dir.path(), "Qellang_Germany"));
}

TEST_F(MaintenanceTest, NewLanguageTableFromTheGermanOne) {
    // The last argument makes the index on variableformer unique; the check near the end of this
    // test relies on that.
    dbc::createIndex(dir.path(), "Qellang_Germany", kEurope, "VARIABLEFORMER", "variableformer",
                     true);
    dbc::createIndex(dir.path(), "Qellang_Germany", kEurope, "IX_TEXT", "text");

    // The steps of a new target table: structure, keys, unit and sign texts, indexes.
    dbc::copyStructure(dir.path(), "Qellang_Germany", kEurope, "Qellang_Poland", "");
    EXPECT_EQ(plainIndexes(dir.file("Qellang_Poland.qdt")),
              (std::vector<std::string>{"IX_TEXT", "VARIABLEFORMER"}));
    EXPECT_TRUE(rows("select * from Qellang_Poland").empty());
    EXPECT_THROW(dbc::copyStructure(dir.path(), "Qellang_Germany", kEurope, "Qellang_Poland", ""),
                 dbc::DbError);

    // Copies all four keys without their texts; the UPDATE ... FROM with aliases then fills the
    // text only where the German row is a unit or a sign, which is 2 rows.
    EXPECT_EQ(run("INSERT INTO Qellang_Poland (variableformer,forminfo,category) select "
                  "variableformer,forminfo,category from Qellang_Germany"),
              4);
    EXPECT_EQ(run("UPDATE t1 SET t1.text= t2.text from Qellang_Poland t1, Qellang_Germany t2 "
                  "where ((t2.variableformer= t1.variableformer) and (t2.forminfo= 'sign'or "
                  "t2.forminfo='unit'))"),
              2);
    // The forminfo index is added while the copy is still plain, then the copy is sealed with
    // kLang, which givePasswords supplies from then on.
    dbc::createIndex(dir.path(), "Qellang_Poland", "", "forminfo", "forminfo");
    dbc::encryptTable(dir.path(), "Qellang_Poland", kLang);

    EXPECT_EQ(rows("select variableformer, text from Qellang_Poland order by variableformer"),
              (std::vector<std::string>{"c_mass|", "c_speed|", "s_eq|=", "u_kg|kg"}));
    // The unique index holds in the copy.
    EXPECT_THROW(run("insert into Qellang_Poland (variableformer) values ('u_kg')"),
                 dbc::DbError);
}

TEST_F(MaintenanceTest, UpdateCheckStatementsCountTheirRows) {
    // The copy is sealed from the start, and it already holds c_mass with forminfo 'old' before
    // the checks run.
    dbc::copyStructure(dir.path(), "Qellang_Germany", kEurope, "Qellang_Poland", kLang);
    run("INSERT INTO Qellang_Poland (variableformer,forminfo,category,text) values "
        "('c_mass', 'old', NULL, 'Masa')");
    const std::string c = "Qellang_Poland";
    // Adds the unit and sign rows not yet in the copy, u_kg and s_eq, giving 2.
    EXPECT_EQ(run("INSERT INTO " + c + " (variableformer,forminfo,category,text) " +
                  "select variableformer,forminfo,category,text from Qellang_Germany where " +
                  "((Qellang_Germany.variableformer not in (select " + c + ".variableformer from " +
                  c + ")) and " + "((Qellang_Germany.forminfo='unit') or " +
                  "(Qellang_Germany.forminfo='sign')))"),
              2);
    EXPECT_EQ(run("INSERT INTO " + c + " (variableformer,forminfo,category) " +
                  "select variableformer,forminfo,category from Qellang_Germany where " +
                  "((Qellang_Germany.variableformer not in (select " + c + ".variableformer from " +
                  c + ")) and " + "((Qellang_Germany.forminfo<>'unit') and " +
                  "(Qellang_Germany.forminfo<>'sign')))"),
              1); // c_speed; c_mass exists, and a NULL forminfo compares as unknown
    // Two-argument ISNULL turns NULL into '' before comparing, so the German NULL and the copy's
    // 'old' differ and c_mass is updated.
    EXPECT_EQ(run("UPDATE t1 SET t1.forminfo= t2.forminfo, t1.category= t2.category from " + c +
                  " t1, Qellang_Germany t2 where ((t2.variableformer= t1.variableformer) and "
                  "((ISNULL(t2.forminfo,'')<> ISNULL(t1.forminfo,'')) or "
                  "(ISNULL(t2.category,'')<> ISNULL(t1.category,''))))"),
              1); // c_mass: forminfo 'old' -> NULL
    // "= NULL" is expected to match the rows whose forminfo is null, and "<> NULL" the others,
    // which a plain SQL comparison with NULL never does.
    EXPECT_EQ(rows("select variableformer, forminfo from Qellang_Poland where forminfo = NULL"),
              std::vector<std::string>{"c_mass|"});
    EXPECT_EQ(rows("select variableformer from Qellang_Poland where forminfo <> NULL "
                   "order by variableformer"),
              (std::vector<std::string>{"c_speed", "s_eq", "u_kg"}));
    // A repeated delete finds nothing and reports 0; 4 rows minus c_speed leaves 3.
    EXPECT_EQ(run("DELETE FROM Qellang_Poland where variableformer= 'c_speed'"), 1);
    EXPECT_EQ(run("DELETE FROM Qellang_Poland where variableformer= 'c_speed'"), 0);
    EXPECT_EQ(rows("select variableformer from Qellang_Poland").size(), 3u);
}

TEST_F(MaintenanceTest, RepairRebuildsIndexesAndKeepsRows) {
    dbc::createIndex(dir.path(), "Qellang_Germany", kEurope, "FORMINFO", "forminfo");
    // Rebuilding the indexes keeps every row, and the forminfo index still finds u_kg.
    dbc::repairIndexes(dir.path(), "Qellang_Germany", kEurope);
    EXPECT_EQ(rows("select variableformer from Qellang_Germany where forminfo='unit'"),
              std::vector<std::string>{"u_kg"});
    EXPECT_THROW(dbc::repairIndexes(dir.path(), "Qellang_Germany", "wrong"), dbc::DbError);
    // Column text that is not a plain column name, including a name of a column the table lacks,
    // is refused with DbError.
    EXPECT_THROW(dbc::createIndex(dir.path(), "Qellang_Germany", kEurope, "X", "text); drop"),
                 dbc::DbError);
    EXPECT_THROW(dbc::createIndex(dir.path(), "Qellang_Germany", kEurope, "X", "weight"),
                 dbc::DbError);
}

TEST_F(MaintenanceTest, TableFilePathMatchesCaseAndTellsMissingTables) {
    // An existing file is found regardless of letter case and returned in its own spelling; for a
    // missing table the path is built from the given name plus ".qdt".
    EXPECT_EQ(dbc::tableFilePath(dir.path(), "QELLANG_germany"),
              dir.path() + "/Qellang_Germany.qdt");
    EXPECT_EQ(dbc::tableFilePath(dir.path(), "Qellang_UK"), dir.path() + "/Qellang_UK.qdt");
    EXPECT_TRUE(dbc::tableExists(dir.path(), "qellang_germany"));
    EXPECT_FALSE(dbc::tableExists(dir.path(), "Qellang_UK"));
    EXPECT_FALSE(dbc::tableExists(dir.path() + "/missing", "Qellang_Germany"));
    // isEncrypted on a missing table throws rather than reporting false.
    EXPECT_THROW(dbc::isEncrypted(dir.path(), "Qellang_UK"), dbc::DbError);
    EXPECT_THROW(dbc::createTable(dir.path() + "/missing", "T", "", {{"a", "TEXT"}}, {}),
                 dbc::DbError);
    // A row with more values than columns is refused.
    EXPECT_THROW(dbc::createTable(dir.path(), "T", "", {{"a", "TEXT"}}, {{int64_t(1), int64_t(2)}}),
                 dbc::DbError);
}

} // namespace
