// SPDX-License-Identifier: MIT
// Whole-file reads: only regular files, only up to the limit, and never a blocking open.
#include "RegularFile.hpp"

#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qel::files::ReadStatus;

using Scratch = qeltest::ScratchFolder;

// One parameter of HostileFiles: the status and message part that readRegularFile must report for
// the laid-out file, with name used as the test name.
struct Hostile {
    const char* name;
    // Lays the file out in the scratch folder; returns its path.
    std::string (*make)(const Scratch&);
    ReadStatus expected;
    const char* messagePart;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

// Writes bytes in binary mode under name in the scratch folder and returns the full path.
std::string write(const Scratch& s, const std::string& name, const std::string& bytes) {
    std::ofstream(s.path(name), std::ios::binary) << bytes;
    return s.path(name);
}

const Hostile kCases[] = {
    {"fifo",
     [](const Scratch& s) {
         ::mkfifo(s.path("Settings.ini").c_str(), 0600);
         return s.path("Settings.ini");
     },
     ReadStatus::NotRegular, "not a regular file"},
    {"link_to_dev_zero",
     [](const Scratch& s) {
         // The link resolves to a device whose reads never end, so following it must still be
         // refused as not a regular file.
         fs::create_symlink("/dev/zero", s.path("QELBEREC.INI"));
         return s.path("QELBEREC.INI");
     },
     ReadStatus::NotRegular, "not a regular file"},
    {"folder",
     [](const Scratch& s) {
         fs::create_directory(s.path("dir.ini"));
         return s.path("dir.ini");
     },
     ReadStatus::NotRegular, "not a regular file"},
    {"one_byte_over",
     [](const Scratch& s) { return write(s, "big.ini", std::string(1025, 'x')); },
     ReadStatus::TooLarge, "larger than 1 kB"},
    {"sparse_giant",
     [](const Scratch& s) {
         // An empty file stretched to 1 << 30 bytes (1 GiB) is sparse and takes almost no disk,
         // yet it must be refused for its size.
         write(s, "sparse.xml", "");
         fs::resize_file(s.path("sparse.xml"), std::uintmax_t{1} << 30);
         return s.path("sparse.xml");
     },
     ReadStatus::TooLarge, "larger than 1 kB"},
    {"missing", [](const Scratch& s) { return s.path("none.ini"); }, ReadStatus::Missing,
     "no such file"},
    {"missing_folder", [](const Scratch& s) { return s.path("no/such/x.ini"); },
     ReadStatus::Missing, "no such file"},
};

class HostileFiles : public testing::TestWithParam<Hostile> {};

TEST_P(HostileFiles, AreRefusedWithAMessageNamingTheFile) {
    Scratch s;
    const std::string path = GetParam().make(s);
    // With a limit of 1024, the 1025-byte file is one byte over, and the message shows that limit
    // as 1 kB.
    const qel::files::FileContents r = qel::files::readRegularFile(path, 1024);
    EXPECT_EQ(GetParam().expected, r.status);
    // No refusal hands back any bytes.
    EXPECT_TRUE(r.bytes.empty());
    EXPECT_NE(std::string::npos, r.message.find("\"" + path + "\"")) << r.message;
    EXPECT_NE(std::string::npos, r.message.find(GetParam().messagePart)) << r.message;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFiles, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 1024 bytes under a limit of 1024 passes, so a file exactly at the limit is allowed.
TEST(RegularFile, ReadsAFileUpToTheLimitWholeAndThroughALink) {
    Scratch s;
    const std::string bytes = std::string(1024, 'a');
    write(s, "exact.ini", bytes);
    const qel::files::FileContents r = qel::files::readRegularFile(s.path("exact.ini"), 1024);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(bytes, r.bytes);

    // A link to a regular file is followed and read like the file itself.
    fs::create_symlink(s.path("exact.ini"), s.path("link.ini"));
    EXPECT_EQ(bytes, qel::files::readRegularFile(s.path("link.ini"), 1024).bytes);

    write(s, "empty.ini", "");
    // A limit of 0 still accepts an empty file.
    const qel::files::FileContents empty = qel::files::readRegularFile(s.path("empty.ini"), 0);
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.bytes.empty());
}

TEST(RegularFile, SizeTextsOfLimits) {
    // Whole multiples of 1 MiB are shown in MiB and whole multiples of 1024 bytes in kB; 1000 is
    // neither, so it stays in bytes.
    EXPECT_EQ("1 MiB", qel::files::sizeText(std::size_t{1} << 20));
    EXPECT_EQ("32 MiB", qel::files::sizeText(std::size_t{32} << 20));
    EXPECT_EQ("512 kB", qel::files::sizeText(512 * 1024));
    EXPECT_EQ("1000 bytes", qel::files::sizeText(1000));
}

} // namespace
