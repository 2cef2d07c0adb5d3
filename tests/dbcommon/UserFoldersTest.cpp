// SPDX-License-Identifier: MIT
// Where written files live: the program folder of a build, the user's folders of an installation.
#include "Locations.hpp"
#include "TestFolder.hpp"
#include "UserFolders.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/stat.h>

using namespace dbctest;
namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        // The old value is copied into an owned string before setenv, which may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Restores the previous value, or unsets the variable if it had none before the scope began.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; all callers here pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct XdgCase {
    const char* name;
    std::optional<std::string> value; // of XDG_CONFIG_HOME and XDG_DATA_HOME
    const char* config;               // expected below HOME ("~") or absolute
    const char* data;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const XdgCase& c, std::ostream* os) { *os << c.name; }

class XdgFolders : public ::testing::TestWithParam<XdgCase> {};

TEST_P(XdgFolders, FollowTheBaseDirectoryRules) {
    const ScopedEnv home("HOME", "/home/anna");
    // Both XDG variables get the same value in each case, so one table row covers config and data
    // folders.
    const ScopedEnv config("XDG_CONFIG_HOME", GetParam().value);
    const ScopedEnv data("XDG_DATA_HOME", GetParam().value);
    EXPECT_EQ(dbc::userConfigFolder(), GetParam().config);
    EXPECT_EQ(dbc::userDataFolder(), GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XdgFolders,
    ::testing::Values(
        XdgCase{"Unset", std::nullopt, "/home/anna/.config/qel", "/home/anna/.local/share/qel"},
        XdgCase{"Empty", std::string(), "/home/anna/.config/qel", "/home/anna/.local/share/qel"},
        // A relative value is invalid and ignored.
        XdgCase{"Relative", std::string("cfg"), "/home/anna/.config/qel",
                "/home/anna/.local/share/qel"},
        XdgCase{"Absolute", std::string("/srv/u/"), "/srv/u/qel", "/srv/u/qel"}),
    [](const auto& info) { return std::string(info.param.name); });

class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program folder holds a settings ini and a statistics file, standing in for the
        // defaults a program ships.
        fs::create_directories(program.path() + "/data_stats");
        std::ofstream(program.file("Qelberec.ini")) << "[Briefkopfstandard]\nName=Qel\n";
        std::ofstream(program.file("data_stats/statsosa.xml")) << "<statsOSA/>";
    }
    // Writing the marker file is what makes the folder count as an installation in the tests
    // below.
    void install() { std::ofstream(program.file(dbc::kInstallationMarker)) << "[Installation]\n"; }

    TestFolder program;
    TestFolder home;
    // Members are built in declaration order, so home exists before these use home.path();
    // destruction runs in reverse, restoring the environment before the folders are removed.
    ScopedEnv config{"XDG_CONFIG_HOME", home.path() + "/config"};
    ScopedEnv data{"XDG_DATA_HOME", home.path() + "/data"};
};

TEST_F(UserFoldersTest, ABuildFolderKeepsEverythingBesideTheProgram) {
    EXPECT_FALSE(dbc::isInstalledProgramFolder(program.path()));
    EXPECT_EQ(dbc::settingsFolder(program.path()), program.path());
    EXPECT_EQ(dbc::writableDataFolder(program.path()), program.path());
    // Seeding in a build folder reports success yet creates neither user folder.
    EXPECT_TRUE(dbc::seedUserFolders(program.path()));
    EXPECT_FALSE(fs::exists(home.path() + "/config"));
    EXPECT_FALSE(fs::exists(home.path() + "/data"));
}

TEST_F(UserFoldersTest, AnInstalledFolderSendsWritesToTheUsersFolders) {
    install();
    EXPECT_TRUE(dbc::isInstalledProgramFolder(program.path()));
    EXPECT_EQ(dbc::settingsFolder(program.path()), home.path() + "/config/qel");
    EXPECT_EQ(dbc::writableDataFolder(program.path()), home.path() + "/data/qel");

    // The statistics of the library follow the same rule.
    dbc::setProgramFolderOverride(program.path());
    EXPECT_EQ(dbc::writableDataFolder(), home.path() + "/data/qel");
    dbc::setProgramFolderOverride("");
}

TEST_F(UserFoldersTest, FirstStartCopiesTheShippedDefaultsPrivately) {
    install();
    std::string error;
    ASSERT_TRUE(dbc::seedUserFolders(program.path(), &error)) << error;
    const std::string config = home.path() + "/config/qel";
    EXPECT_EQ(readText(config + "/Qelberec.ini"), "[Briefkopfstandard]\nName=Qel\n");
    EXPECT_EQ(readText(home.path() + "/data/qel/data_stats/statsosa.xml"), "<statsOSA/>");
    EXPECT_FALSE(fs::exists(config + "/Settings.ini")); // nothing shipped, nothing copied
    struct stat st {};
    ASSERT_EQ(::stat(config.c_str(), &st), 0);
    // The created config folder is expected to be owner-only, mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(UserFoldersTest, LaterStartsKeepWhatTheUserWrote) {
    install();
    fs::create_directories(home.path() + "/config/qel");
    // Another letter case of the same name is the same file.
    std::ofstream(home.path() + "/config/qel/QELBEREC.INI") << "[Briefkopf]\nName=Mine\n";
    ASSERT_TRUE(dbc::seedUserFolders(program.path()));
    EXPECT_EQ(readText(home.path() + "/config/qel/QELBEREC.INI"), "[Briefkopf]\nName=Mine\n");
    EXPECT_FALSE(fs::exists(home.path() + "/config/qel/Qelberec.ini"));
}

TEST_F(UserFoldersTest, ReadOnlyDefaultsBecomeWritableCopies) {
    install();
    // The shipped default is made read-only; the copy is still expected to get owner write
    // permission.
    fs::permissions(program.file("Qelberec.ini"), fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(dbc::seedUserFolders(program.path()));
    const auto perms = fs::status(home.path() + "/config/qel/Qelberec.ini").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST_F(UserFoldersTest, AnUncreatableFolderIsReportedByName) {
    install();
    // A plain file where the config folder should be makes creating config/qel fail, and the error
    // must name that path.
    std::ofstream(home.path() + "/config") << "a file, not a folder";
    std::string error;
    EXPECT_FALSE(dbc::seedUserFolders(program.path(), &error));
    EXPECT_NE(error.find(home.path() + "/config/qel"), std::string::npos) << error;
}

} // namespace
