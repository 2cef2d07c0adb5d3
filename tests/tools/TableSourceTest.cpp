// SPDX-License-Identifier: MIT
// The readable table sources and the tool that turns them into table files.
#include "Manifest.hpp"
#include "TableCsv.hpp"

#include "PicturePassword.hpp"
#include "Query.hpp"
#include "TableFile.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using qeltables::parseTableCsv;

namespace {

TEST(TableCsv, ReadsTypesQuotesMemosAndNull) {
    // The input covers a UTF-8 byte-order mark, a comment line, a blank line, both CRLF and LF
    // endings, and types written in any case ("real" reads as REAL).
    const auto t = parseTableCsv("\xEF\xBB\xBF# comment\n\n"
                                 "a:TEXT,b:real,c:INTEGER,d:BOOLEAN,e:MEMO,f:BLOB\r\n"
                                 "\"x, \"\"y\"\"\",1.5,-3,True,\"l1\r\nl2\",0aFF\r\n"
                                 ",,,,\"\",\"\"\n"
                                 "\n"
                                 "plain text,2e3,+4,false,m,\n",
                                 "t.csv");
    ASSERT_EQ(t.columns.size(), 6u);
    EXPECT_EQ(t.columns[1].type, "REAL");
    // Three rows: the lone blank line is skipped, while the all-empty record counts.
    ASSERT_EQ(t.rows.size(), 3u);
    const auto& r0 = t.rows[0];
    EXPECT_EQ(std::get<std::string>(r0[0]), "x, \"y\"");
    EXPECT_EQ(std::get<double>(r0[1]), 1.5);
    EXPECT_EQ(std::get<int64_t>(r0[2]), -3);
    // BOOLEAN values are stored as int64_t, so True reads as 1 (and "false" reads as 0 in the last
    // row).
    EXPECT_EQ(std::get<int64_t>(r0[3]), 1);
    // A CRLF inside a quoted memo is read back as a single "\n".
    EXPECT_EQ(std::get<std::string>(r0[4]), "l1\nl2");
    // Hex digits in either case are accepted: "0aFF" gives the bytes 0x0A and 0xFF.
    EXPECT_EQ(std::get<std::vector<uint8_t>>(r0[5]), (std::vector<uint8_t>{0x0A, 0xFF}));
    const auto& r1 = t.rows[1];
    // Unquoted empty fields are null. A quoted empty memo is the empty text, and a quoted empty
    // BLOB is an empty byte vector.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::holds_alternative<std::monostate>(r1[size_t(i)]));
    EXPECT_EQ(std::get<std::string>(r1[4]), ""); // quoted empty: the empty text
    EXPECT_TRUE(std::get<std::vector<uint8_t>>(r1[5]).empty());
    // Exponents are accepted ("2e3" becomes 2000), and a leading "+" on an integer is too.
    EXPECT_EQ(std::get<double>(t.rows[2][1]), 2000.0);
    EXPECT_EQ(std::get<int64_t>(t.rows[2][3]), 0);
}

// One rejected input: name is used for the test name and for printing, text is the CSV, and
// message is a substring the error must contain.
struct BadCsv {
    const char* name;
    const char* text;
    const char* message;
};
// Makes gtest print only the case name instead of the raw bytes of the struct.
void PrintTo(const BadCsv& c, std::ostream* os) { *os << c.name; }

class TableCsvErrors : public ::testing::TestWithParam<BadCsv> {};

// The case passes only if parsing throws std::runtime_error with the expected substring. Any other
// exception type escapes the catch and fails the test.
TEST_P(TableCsvErrors, NameTheLineAndTheFault) {
    try {
        parseTableCsv(GetParam().text, "src.csv");
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// The two comma cases differ: unquoted, "12,5" is two fields and fails on the field count, while
// quoted it is one field that is not a number. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCsvErrors,
    ::testing::Values(BadCsv{"NoHeader", "# only a comment\n", "src.csv:2: no header"},
                      BadCsv{"UntypedColumn", "a,b:TEXT\n", "src.csv:1: column \"a\" has no type"},
                      BadCsv{"UnknownType", "a:DATE\n", "unknown type \"DATE\""},
                      BadCsv{"DuplicateColumn", "a:TEXT,A:REAL\n", "defined twice"},
                      BadCsv{"FieldCount", "a:TEXT,b:TEXT\nx,y\nz\n", "src.csv:3: the record has 1"},
                      BadCsv{"BadNumber", "a:REAL\n12,5\n", "the record has 2"},
                      BadCsv{"CommaDecimal", "a:REAL\n\"12,5\"\n", "not a number"},
                      BadCsv{"BadBoolean", "a:BOOLEAN\nyes\n", "True or False"},
                      BadCsv{"BadInteger", "a:INTEGER\n1.5\n", "not an integer"},
                      BadCsv{"BadHex", "a:BLOB\n0G\n", "hexadecimal"},
                      BadCsv{"OpenQuote", "a:TEXT\n\"abc\n", "src.csv:2: a quoted field is not closed"},
                      BadCsv{"StrayQuote", "a:TEXT\nab\"c\n", "quote inside an unquoted field"}),
    [](const auto& info) { return std::string(info.param.name); });

// Read, then write, must reproduce the text byte for byte, including the quoting, "True",
// upper-case hex and the difference between null and the quoted empty memo.
TEST(TableCsv, WritesWhatItReads) {
    const std::string text = "a:TEXT,b:REAL,c:BOOLEAN,d:BLOB,e:MEMO\n"
                             "\"x, y\",0.1,True,00FF,\"l1\nl2\"\n"
                             ",,,,\"\"\n";
    const auto t = parseTableCsv(text, "t");
    std::ostringstream out;
    qeltables::writeTableCsv(out, t);
    EXPECT_EQ(out.str(), text);
}

TEST(TableTsv, ReadsTabSeparatedRecordsWithEscapes) {
    // TSV needs no quoting: commas and quotes are literal, and only backslash escapes (\n, \t, \\)
    // are decoded.
    const auto t = qeltables::parseTableTsv("# translations\n"
                                            "key:TEXT\ttext:TEXT\tn:INTEGER\tcat:TEXT\r\n"
                                            "c_a\tline 1\\nline 2, \"quoted\"\t3\tonline\n"
                                            "\n"
                                            "c_b\ta\\tb \\\\ c\t\t\n",
                                            "t.tsv");
    ASSERT_EQ(t.columns.size(), 4u);
    EXPECT_EQ(t.columns[2].type, "INTEGER");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(std::get<std::string>(t.rows[0][1]), "line 1\nline 2, \"quoted\"");
    EXPECT_EQ(std::get<int64_t>(t.rows[0][2]), 3);
    EXPECT_EQ(std::get<std::string>(t.rows[1][1]), "a\tb \\ c");
    // An empty field between tabs and an empty last field are both null.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t.rows[1][2]));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t.rows[1][3]));
}

TEST(TableTsv, NamesTheLineOfAFault) {
    // Returns the full error text, or "accepted" if nothing was thrown, so the expectations
    // compare whole messages including the "file:line:" prefix.
    const auto message = [](const std::string& text) {
        try {
            qeltables::parseTableTsv(text, "src.tsv");
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(message("a:TEXT\tb:TEXT\nx\n"), "src.tsv:2: the record has 1 fields, the header 2");
    EXPECT_EQ(message("a:TEXT\nx\\q\n"), "src.tsv:2: unknown escape \"\\q\"");
    EXPECT_EQ(message("# nothing\n"), "src.tsv:1: no header line with the column definitions");
}

// A BLOBFILE column is read as BLOB holding the bytes of the named file, whose path is relative to
// the source's folder. An empty cell is null, and a file that does not exist makes the read throw.
TEST(TableSource, BlobFileColumnsReadTheFileBesideTheSource) {
    // The process id in the folder name keeps parallel test runs from sharing files.
    const fs::path dir = fs::temp_directory_path() / ("qeltables-blobfile-" + std::to_string(::getpid()));
    fs::create_directories(dir / "flags");
    {
        // The explicit length of 4 keeps the embedded NUL byte, which the length-less constructor
        // would cut off.
        std::ofstream(dir / "flags" / "de.bmp", std::ios::binary) << std::string("BM\0\x01", 4);
        std::ofstream(dir / "countries.tsv") << "country:TEXT\tflag:BLOBFILE\nGermany\tflags/de.bmp\nNone\t\n";
        std::ofstream(dir / "countries.csv") << "country:TEXT,flag:BLOBFILE\nUK,flags/missing.bmp\n";
    }
    // The inner block above has closed and flushed the three files before they are read here. The
    // same reader takes the .tsv source.
    const auto t = qeltables::readTableCsv((dir / "countries.tsv").string());
    EXPECT_EQ(t.columns[1].type, "BLOB");
    EXPECT_EQ(std::get<std::vector<uint8_t>>(t.rows[0][1]), (std::vector<uint8_t>{'B', 'M', 0, 1}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t.rows[1][1]));
    EXPECT_THROW(qeltables::readTableCsv((dir / "countries.csv").string()), std::runtime_error);
    fs::remove_all(dir);
}

TEST(Manifest, ReadsEntriesAndIndexes) {
    // The first non-comment line is the header and is skipped. Entries are tab-separated name,
    // source, folder, picture and an optional index list, where indexes are separated by ";" and
    // written as an optional "unique", a NAME and an (expression).
    const auto m = qeltables::parseManifest(
        "# tables\nname\tsource\tfolder\tpicture\tindexes\n"
        "Qellang_UK\tlang/uk.csv\tDLM\timgEurope\tunique VARIABLEFORMER(variableformer); IX_TEXT(text)\n"
        "\n"
        "Qellangs\tlang/countries.csv\tDLM\t-\n",
        "m.tsv");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].picture, "imgEurope");
    ASSERT_EQ(m[0].indexes.size(), 2u);
    EXPECT_TRUE(m[0].indexes[0].unique);
    EXPECT_EQ(m[0].indexes[0].name, "VARIABLEFORMER");
    EXPECT_EQ(m[0].indexes[1].expression, "text");
    EXPECT_FALSE(m[0].indexes[1].unique);
    // A picture of "-" is kept as given rather than being dropped.
    EXPECT_EQ(m[1].picture, "-");
    EXPECT_TRUE(m[1].indexes.empty());
    // Each bad text has a header line "h"; the note beside each one says what makes it fail.
    const char* bad[] = {
        "h\nA\ta.csv\tDLM\n",                      // three fields
        "h\nA\t../a.csv\tDLM\t-\n",                // source outside data/
        "h\nA\ta.csv\t/abs\t-\n",                  // absolute output folder
        "h\nA\ta.csv\tDLM\t-\nA\tb.csv\tDLM\t-\n", // listed twice
        "h\nA\ta.csv\tDLM\t-\tIX text\n",          // index without column list
    };
    for (const char* text : bad) EXPECT_THROW(qeltables::parseManifest(text, "m"), std::runtime_error) << text;
}

// Runs the tool; returns its exit code and what it printed.
// `withErrors` adds what it printed on its error channel.
int runTool(const std::string& args, std::string* output = nullptr, bool withErrors = true) {
    // Runs the tool through the shell with popen. stderr is either merged into the captured text
    // or discarded, the pipe is read in 4 KB blocks until end of file, and pclose's status is
    // decoded with WEXITSTATUS. It returns -1 only if popen itself fails.
    const std::string cmd =
        std::string(QEL_QELTABLES) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int status = pclose(p);
    if (output) *output = out;
    return WEXITSTATUS(status);
}

// Gives each test a fresh output folder and removes it afterwards. mkdtemp fills in the XXXXXX in
// place, which is why it is handed the string's writable buffer.
class QeltablesTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qeltables-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        out = tmpl;
    }
    void TearDown() override { fs::remove_all(out); }
    // Paths come from build definitions: the fixture sources, and the shipped pictures that
    // passwords are derived from.
    const std::string fixtures = std::string(QEL_TEST_DATA_DIR) + "/tables";
    const std::string pictures = std::string(QEL_SOURCE_DIR) + "/data/security";
    std::string out;
};

TEST_F(QeltablesTool, BuildsEncryptedTablesFromTheManifest) {
    std::string log;
    // The build takes the manifest, the source root, the picture folder and the output folder; a
    // failure prints the captured log.
    ASSERT_EQ(runTool("build " + fixtures + "/tables.tsv " + fixtures + " " + pictures + " " + out,
                      &log),
              0)
        << log;
    EXPECT_TRUE(dbc::isEncrypted(out + "/data_DBT", "Recommend"));
    EXPECT_TRUE(dbc::isEncrypted(out + "/data_DBT", "articleslist"));
    EXPECT_FALSE(dbc::isEncrypted(out + "/DLM", "Qellangs"));

    dbc::Query q;
    q.setFolder(out + "/data_DBT");
    // Each table has its own password, derived from its own picture, so the join only opens with
    // both set.
    q.setPassword("Recommend", dbc::PicturePassword(pictures + "/Bitmap_1.bmp"));
    q.setPassword("articleslist", dbc::PicturePassword(pictures + "/Bitmap_2.bmp"));
    // Only the dirt-option rows are selected, ordered by price, which the fixture data gives as
    // two records with MC150 first.
    q.setSql("select t1.article, t1.dyn_up_F, t1.opt_dirt, t2.price from Recommend t1 join "
             "articleslist t2 on t2.article = t1.article where (t1.opt_dirt= True) order by "
             "t2.price");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.text("article"), "MC150");
    // A memo keeps its line breaks from the source.
    EXPECT_EQ(q.memo("dyn_up_F"), "120\n240\n310");
    q.next();
    EXPECT_EQ(q.text("article"), "MC600 \"H\"");
    EXPECT_DOUBLE_EQ(q.number("price"), 251.25);

    // The table from one picture does not open with the other.
    dbc::Query wrong;
    wrong.setFolder(out + "/data_DBT");
    wrong.setPassword("Recommend", dbc::PicturePassword(pictures + "/Bitmap_2.bmp"));
    wrong.setSql("select * from Recommend");
    // Opening with the other table's picture must fail with DbError, not return garbage rows.
    EXPECT_THROW(wrong.open(), dbc::DbError);
}

TEST_F(QeltablesTool, DumpGivesTheSourceBack) {
    // The dump must equal the writer's rendering of the source table exactly, so dump and
    // writeTableCsv have to share one format.
    ASSERT_EQ(runTool("build " + fixtures + "/tables.tsv " + fixtures + " " + pictures + " " + out), 0);
    std::string dumped;
    ASSERT_EQ(runTool("dump " + out + "/data_DBT Recommend " + pictures + "/Bitmap_1.bmp", &dumped), 0)
        << dumped;
    const auto source = qeltables::readTableCsv(fixtures + "/catalogue/Recommend.csv");
    std::ostringstream expected;
    qeltables::writeTableCsv(expected, source);
    EXPECT_EQ(dumped, expected.str());

    std::string result;
    // Passwords for sql are given as table:picture. stderr is dropped here so only the result
    // table is compared.
    ASSERT_EQ(runTool("sql " + out + "/data_DBT \"select count(*) as n from articleslist\" "
                      "articleslist:" + pictures + "/Bitmap_2.bmp",
                      &result, false),
              0);
    EXPECT_EQ(result, "n\n3\n");
}

// Exit code 1 means a fault in a known command (unreadable manifest, dump of an empty folder
// without a picture), and 2 means an unknown command.
TEST_F(QeltablesTool, FaultsStopTheBuild) {
    std::string log;
    EXPECT_EQ(runTool("build " + fixtures + "/missing.tsv " + fixtures + " " + pictures + " " + out,
                      &log),
              1);
    EXPECT_NE(log.find("missing.tsv: cannot be read"), std::string::npos) << log;
    EXPECT_EQ(runTool("dump " + out + " Recommend"), 1);
    EXPECT_EQ(runTool("nonsense"), 2);
}

// Each of the five shipped pictures must give a 12-character password, and each one is compared
// against all the earlier ones, so every pair must differ.
TEST(PasswordPictures, ShippedPicturesGiveTwelveCharacterPasswords) {
    std::vector<std::string> seen;
    for (const char* name : {"Bitmap_1", "Bitmap_2", "imgEurope", "imgLang", "imgEditor"}) {
        const std::string pw =
            dbc::PicturePassword(std::string(QEL_SOURCE_DIR) + "/data/security/" + name + ".bmp");
        EXPECT_EQ(pw.size(), 12u) << name;
        for (const auto& other : seen) EXPECT_NE(pw, other) << name;
        seen.push_back(pw);
    }
}

} // namespace
