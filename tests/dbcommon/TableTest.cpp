// SPDX-License-Identifier: MIT
// A table opened by name: navigation, append/edit/post, exclusive open.
#include "Query.hpp"
#include "Table.hpp"
#include "TableFile.hpp"
#include "TestFolder.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace dbctest;

namespace {

// Password given both when the fixture creates the table and on every open; OpenFailures passes a
// different one to check that a wrong password is refused.
const std::string kPw = "lang-pw";

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test starts from the same three rows. The first row's forminfo is an empty string,
        // but c_speed's is a default FieldValue, which the tests expect to read back as null.
        dbc::createTable(dir.path(), "Qellang_Germany", kPw,
                         {{"variableformer", "TEXT"}, {"text", "TEXT"}, {"forminfo", "TEXT"}},
                         {{std::string("c_mass"), std::string("Masse"), std::string("")},
                          {std::string("c_unit_kg"), std::string("kg"), std::string("unit")},
                          {std::string("c_speed"), std::string("Geschwindigkeit"),
                           dbc::FieldValue{}}});
    }
    // Opens a separate Table and reads the key column in record order, so it sees what is in the
    // file rather than another instance's in-memory state.
    std::vector<std::string> keys() {
        dbc::Table t;
        t.open(dir.path(), "Qellang_Germany", kPw);
        std::vector<std::string> out;
        // The loop ends once eof turns true, which the navigation test shows happens on the call
        // to next() after the last record.
        for (t.first(); !t.eof(); t.next()) out.push_back(t.text("variableformer"));
        return out;
    }
    // Created before SetUp runs and removed when the fixture is destroyed, so each test gets fresh
    // files.
    TestFolder dir;
};

TEST_F(TableTest, NavigatesLikeADataSet) {
    dbc::Table t;
    // Opened in lower case although created as "Qellang_Germany"; the test expects table names to
    // match regardless of letter case.
    t.open(dir.path(), "qellang_germany", kPw);
    EXPECT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.columns(), (std::vector<std::string>{"variableformer", "text", "forminfo"}));
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.text("text"), "Masse");
    t.next();
    t.next();
    EXPECT_EQ(t.text("variableformer"), "c_speed");
    EXPECT_TRUE(t.isNull("forminfo"));
    t.next();
    // Moving past the last record only raises eof; the cursor keeps pointing at c_speed, as the
    // next check shows.
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.text("variableformer"), "c_speed"); // stays on the last record
    t.prior();
    EXPECT_EQ(t.text("variableformer"), "c_unit_kg");
    t.prior();
    t.prior();
    // prior() from the first record sets bof and stays on c_mass instead of moving before it.
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.text("variableformer"), "c_mass");
    // last() sets eof at once, unlike reaching the last record by next(), which only sets it one
    // step later.
    t.last();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.text("variableformer"), "c_speed");
}

TEST_F(TableTest, AppendEditPostAndDeleteReachTheFile) {
    {
        dbc::Table t;
        t.open(dir.path(), "Qellang_Germany", kPw);
        // A new record reads back what setField stored so far; untouched fields read as null until
        // post writes them.
        t.append();
        t.setField("variableformer", std::string("c_new"));
        t.setField("text", std::string("Neu"));
        EXPECT_EQ(t.text("text"), "Neu");  // the value set so far
        EXPECT_TRUE(t.isNull("forminfo")); // not set on a new record
        t.post();
        EXPECT_EQ(t.recordCount(), 4);
        EXPECT_EQ(t.text("variableformer"), "c_new"); // stands on the new record

        t.first();
        t.edit();
        t.setField("text", std::string("Masse (Gewicht)"));
        t.post();

        t.next(); // c_unit_kg
        // Deleting c_unit_kg leaves the cursor on the following record, c_speed.
        t.deleteRecord();
        EXPECT_EQ(t.text("variableformer"), "c_speed");

        t.first();
        t.edit();
        t.setField("text", std::string("discarded"));
        t.cancel();
        EXPECT_EQ(t.text("text"), "Masse (Gewicht)");
        // After cancel the table is no longer in edit mode, so setField throws; an unknown column
        // name throws as well.
        EXPECT_THROW(t.setField("text", std::string("x")), dbc::DbError); // not editing
        EXPECT_THROW(t.setField("nope", std::string("x")), dbc::DbError);
    }
    // The appended record comes after the existing ones, and c_unit_kg is gone from the file once
    // this table is destroyed.
    EXPECT_EQ(keys(), (std::vector<std::string>{"c_mass", "c_speed", "c_new"}));
    // An independent Query reads the file, confirming the posted edit reached disk and not only
    // this Table's buffer.
    dbc::Query q;
    q.setFolder(dir.path());
    q.setPassword("Qellang_Germany", kPw);
    q.setSql("select text from Qellang_Germany where variableformer='c_mass'");
    q.open();
    EXPECT_EQ(q.text("text"), "Masse (Gewicht)");
}

TEST_F(TableTest, MovingPostsAPendingEdit) {
    {
        dbc::Table t;
        t.open(dir.path(), "Qellang_Germany", kPw);
        t.edit();
        t.setField("text", std::string("Masse!"));
        // Moving while an edit is pending posts it, so the freshly opened table below sees
        // "Masse!".
        t.next();
    }
    dbc::Table t;
    t.open(dir.path(), "Qellang_Germany", kPw);
    EXPECT_EQ(t.text("text"), "Masse!");
}

TEST_F(TableTest, PostKeepsChangesWrittenMeanwhileByOthers) {
    dbc::Table t;
    t.open(dir.path(), "Qellang_Germany", kPw);
    dbc::Query q;
    q.setFolder(dir.path());
    q.setPassword("Qellang_Germany", kPw);
    q.setSql("insert into Qellang_Germany (variableformer, text) values ('c_other', 'Andere')");
    // A Query inserts a row while t is open. The following post must merge with the file, or
    // c_other would be lost.
    q.execute();
    t.append();
    t.setField("variableformer", std::string("c_mine"));
    t.post();
    EXPECT_EQ(keys(), (std::vector<std::string>{"c_mass", "c_unit_kg", "c_speed", "c_other",
                                                "c_mine"}));
    // Editing a record that another writer deleted fails and leaves the file as it was.
    t.first();
    q.setSql("delete from Qellang_Germany where variableformer='c_mass'");
    q.execute();
    t.edit();
    t.setField("text", std::string("lost"));
    // c_mass was deleted by the Query after t moved onto it, so posting the edit fails.
    EXPECT_THROW(t.post(), dbc::DbError);
    t.cancel();
    // Five records minus the deleted c_mass leaves 4, showing the failed post wrote nothing.
    EXPECT_EQ(keys().size(), 4u);
}

TEST_F(TableTest, SecondExclusiveOpenFailsAsLocked) {
    dbc::Table a;
    // The fourth argument requests an exclusive open; a holds the lock until close().
    a.open(dir.path(), "Qellang_Germany", kPw, true);
    dbc::Table b;
    try {
        b.open(dir.path(), "Qellang_Germany", kPw, true);
        FAIL() << "second exclusive open succeeded";
    } catch (const dbc::DbError& e) {
        // The error text is expected to contain "locked", so the refusal is told apart from other
        // open failures.
        EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(b.isOpen());
    // Another process is refused as well.
    const pid_t child = fork();
    // The child process tries its own exclusive open. Its exit code reports the outcome: 0 if the
    // open succeeded, 3 if it threw DbError.
    if (child == 0) {
        try {
            dbc::Table c;
            c.open(dir.path(), "Qellang_Germany", kPw, true);
            // _exit ends the child without unwinding, so the child never runs the fixture's
            // TestFolder destructor and never deletes the parent's folder.
            _exit(0);
        } catch (const dbc::DbError&) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Status 3 means the other process was refused too, so the lock holds across processes, not
    // only within one.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // The holder itself can still write; the lock follows the table across its replacement.
    a.edit();
    a.setField("text", std::string("x"));
    // The lock holder can still post. The next line checks that the lock still applies to the
    // table after the post.
    a.post();
    EXPECT_THROW(b.open(dir.path(), "Qellang_Germany", kPw, true), dbc::DbError);
    // Closing releases the lock, after which b's exclusive open succeeds.
    a.close();
    b.open(dir.path(), "Qellang_Germany", kPw, true);
    EXPECT_TRUE(b.isOpen());
}

TEST_F(TableTest, OpenFailures) {
    dbc::Table t;
    EXPECT_THROW(t.open(dir.path(), "Qellang_Germany", "wrong"), dbc::DbError);
    EXPECT_THROW(t.open(dir.path(), "Qellang_Poland", kPw), dbc::DbError);
    // The table is looked up in a subfolder that was never created, so the open fails.
    EXPECT_THROW(t.open(dir.path() + "/DLM", "Qellang_Germany", kPw), dbc::DbError);
    EXPECT_FALSE(t.isOpen());
    // After failed opens the table stays closed and reports eof, so loops like the one in keys()
    // would not run.
    EXPECT_TRUE(t.eof());
}

} // namespace
