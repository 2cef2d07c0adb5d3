// SPDX-License-Identifier: MIT
// Folder rules: aliases, relative and absolute paths, the online installation.
#include "Locations.hpp"
#include "PicturePassword.hpp"
#include "TestFolder.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace dbctest;

namespace {

struct PathCase {
    const char* name;
    const char* path;
    // expected may begin with the marker, which the test replaces with the program folder before
    // comparing.
    const char* expected; // "<P>" stands for the program folder
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }


class ResolveAliasPathCase : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResolveAliasPathCase, MakesFoldersAbsolute) {
    std::string expected = GetParam().expected;
    // rfind(..., 0) == 0 tests whether the string starts with the marker, and substr(3) drops its
    // three characters: "<P>/data" becomes "/opt/qel/data".
    if (expected.rfind("<P>", 0) == 0) expected = "/opt/qel" + expected.substr(3);
    EXPECT_EQ(dbc::ResolveAliasPath(GetParam().path, "/opt/qel"), expected);
}

// Relative forms such as "./", ".\" or a bare name resolve under the program folder, with
// backslashes turned into slashes; drive letters, network shares and absolute paths come back
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveAliasPathCase,
    ::testing::Values(PathCase{"DotBackslash", ".\\data", "<P>/data"},
                      PathCase{"DotSlash", "./data", "<P>/data"},
                      PathCase{"PlainName", "data", "<P>/data"},
                      PathCase{"NestedBackslashes", "tables\\DLM", "<P>/tables/DLM"},
                      PathCase{"DriveLetter", "C:\\x", "C:\\x"},
                      PathCase{"NetworkShare", "\\\\server\\share", "\\\\server\\share"},
                      PathCase{"Absolute", "/abs", "/abs"},
                      PathCase{"ProgramFolderItself", ".", "<P>"}),
    [](const auto& info) { return std::string(info.param.name); });

class LocationsTest : public ::testing::Test {
protected:
    // Each test uses its own scratch folder as the program folder; TearDown clears the override so
    // the real folder applies again afterwards.
    void SetUp() override { dbc::setProgramFolderOverride(dir.path()); }
    void TearDown() override { dbc::setProgramFolderOverride(""); }
    void writeAliases(const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the next lookup reads it.
        std::ofstream(dir.file("aliases.ini")) << text;
    }
    TestFolder dir;
};

TEST_F(LocationsTest, ProgramFolderComesFromTheExecutable) {
    dbc::setProgramFolderOverride("");
    const std::string real = dbc::programFolder();
    EXPECT_EQ(real.front(), '/');
    EXPECT_NE(real.back(), '/');
    EXPECT_NE(real, dir.path());
    // The trailing slash of the override is expected to be dropped, and ResolveAliasPath called
    // without a folder is expected to use programFolder().
    dbc::setProgramFolderOverride(dir.path() + "/");
    EXPECT_EQ(dbc::programFolder(), dir.path());
    EXPECT_EQ(dbc::ResolveAliasPath(".\\DLM"), dir.path() + "/DLM");
}

TEST_F(LocationsTest, AliasesComeFromTheAliasFile) {
    // Section and key names are matched without regard to case ("[ALIASES]", "QelDbt"), a trailing
    // backslash is dropped, an empty value stays empty, and keys in other sections are not
    // aliases.
    writeAliases("; aliases of the tables\n[ALIASES]\nQelDbt = .\\data_DBT\\\nqelacc=online-version\n"
                 "qellg=\nroot=\\\n[Other]\nqelx=/nowhere\n");
    EXPECT_EQ(dbc::aliasPath("qeldbt"), ".\\data_DBT");
    EXPECT_EQ(dbc::aliasPath("qellg"), "");
    EXPECT_EQ(dbc::aliasPath("root"), "\\"); // one character keeps its separator
    EXPECT_EQ(dbc::aliasPath("qelx"), "qelx"); // not in [Aliases]: its own name
    EXPECT_EQ(dbc::locationFolder("qeldbt", "data_DBT"), dir.path() + "/data_DBT");
    // "online-version" maps to the default folder name passed as the second argument, placed under
    // the program folder.
    EXPECT_EQ(dbc::locationFolder("qelacc", "data_ACC"), dir.path() + "/data_ACC");
    EXPECT_EQ(dbc::locationFolder("qelx", "data_DBT"), dir.path() + "/qelx");
}

TEST_F(LocationsTest, OnlineVersionUsesTheFixedFolder) {
    writeAliases("[Aliases]\nqeldbt=online-version\n");
    EXPECT_EQ(dbc::locationFolder("qeldbt", "data_DBT"), dir.path() + "/data_DBT");
    // A changed alias file is read again.
    writeAliases("[Aliases]\nqeldbt=/srv/tables/\n");
    // An absolute alias is used as it is, without its trailing slash.
    EXPECT_EQ(dbc::locationFolder("qeldbt", "data_DBT"), "/srv/tables");
}

TEST_F(LocationsTest, MissingAliasFileGivesTheAliasName) {
    EXPECT_EQ(dbc::aliasPath("qeldbt"), "qeldbt");
    EXPECT_EQ(dbc::locationFolder("qeldbt", "data_DBT"), dir.path() + "/qeldbt");
}

TEST_F(LocationsTest, PasswordPicturesDefaultToTheSecurityFolder) {
    // Without an entry, pictures are looked up as security/<name>.bmp under the program folder.
    EXPECT_EQ(dbc::passwordPicturePath("Bitmap_1"), dir.path() + "/security/Bitmap_1.bmp");
    writeAliases("[PasswordPictures]\nbitmap_1=.\\pics\\one.bmp\n");
    EXPECT_EQ(dbc::passwordPicturePath("Bitmap_1"), dir.path() + "/pics/one.bmp");
    EXPECT_EQ(dbc::passwordPicturePath("Bitmap_2"), dir.path() + "/security/Bitmap_2.bmp");
}

} // namespace
