// SPDX-License-Identifier: MIT
// Writing whole data files: a failed write (a full disk, a size limit) keeps the old file whole
// and says why, naming it; the lock of a file lets one writer at a time read, change and write.
#include "AtomicFile.hpp"

#include "FullDisk.hpp"
#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

using qel::files::FileLock;
using qel::files::writeFileAtomically;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(".tmp") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

TEST(AtomicFile, ReplacesTheFileAndKeepsItsRightsAndItsLink) {
    qeltest::ScratchFolder dir;
    const std::string path = dir.path("Settings.ini");
    ASSERT_TRUE(writeFileAtomically(path, "[A]\nk=1\n").ok);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(path, "[A]\nk=2\n").ok);
    EXPECT_EQ(readAll(path), "[A]\nk=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A settings file linked from elsewhere stays a link; its target gets the text.
    const std::string link = dir.path("linked.ini");
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(writeFileAtomically(link, "[A]\nk=3\n").ok);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readAll(path), "[A]\nk=3\n");
    EXPECT_TRUE(leftovers(dir.path("")).empty());
}

TEST(AtomicFile, AWriteThatFailsPartWayKeepsTheOldFileAndNamesIt) {
    qeltest::ScratchFolder dir;
    const std::string path = dir.path("online.txt");
    const std::string old(700, 'o');
    ASSERT_TRUE(writeFileAtomically(path, old).ok);
    qel::files::WriteResult r;
    {
        qeltest::FileSizeLimit limit(512); // as a disk that fills up during the write
        ASSERT_TRUE(limit.active());
        r = writeFileAtomically(path, std::string(4096, 'n'));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("online.txt"), std::string::npos) << r.message;
    EXPECT_EQ(readAll(path), old);
    EXPECT_TRUE(leftovers(dir.path("")).empty());
}

TEST(AtomicFile, AFullFileSystemKeepsTheOldFile) {
    qeltest::ScratchFolder dir;
    std::filesystem::create_directory(dir.path("small"));
    qeltest::SmallTmpfs disk(dir.path("small"), 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why() << " (the size-limit test injects the same failure)";
    const std::string path = dir.path("small/QELBEREC.INI");
    const std::string old(728, 's');
    ASSERT_TRUE(writeFileAtomically(path, old).ok);
    ASSERT_TRUE(disk.fill());
    const qel::files::WriteResult r = writeFileAtomically(path, std::string(2048, 'n'));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("QELBEREC.INI"), std::string::npos) << r.message;
    EXPECT_EQ(readAll(path), old);
}

TEST(AtomicFile, OneHolderOfAFileLockAtATime) {
    qeltest::ScratchFolder dir;
    const std::string path = dir.path("QELBEREC.INI");
    {
        FileLock first(path);
        ASSERT_TRUE(first.locked()) << first.message();
        FileLock second(path, std::chrono::milliseconds(50));
        EXPECT_FALSE(second.locked());
        EXPECT_NE(second.message().find("QELBEREC.INI"), std::string::npos) << second.message();
    }
    FileLock after(path, std::chrono::milliseconds(50));
    EXPECT_TRUE(after.locked()) << after.message();
    // A folder where no lock can be made: said, naming the file.
    FileLock nowhere(dir.path("no/such/folder/x.ini"), std::chrono::milliseconds(10));
    EXPECT_FALSE(nowhere.locked());
    EXPECT_NE(nowhere.message().find("x.ini"), std::string::npos);
}

} // namespace
