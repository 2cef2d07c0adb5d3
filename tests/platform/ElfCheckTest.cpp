// SPDX-License-Identifier: MIT
// A library file is looked at before the dynamic loader maps it: a truncated or foreign file
// is refused with a message instead of a bus error inside dlopen.
#include "ElfCheck.hpp"
#include "QellibLoader.hpp"

#include "ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// QEL_PROGRAM_DIR must be defined by the build; every broken case starts from a copy of the
// library built there.
const std::string kLibrary = std::string(QEL_PROGRAM_DIR) + "/libQellib.so";

using Scratch = qeltest::ScratchFolder;

// The built library cut to `bytes` bytes.
std::string truncatedCopy(const Scratch& s, std::uintmax_t bytes) {
    // The copy keeps the library's file name inside the scratch folder, so only its length differs
    // from the built one.
    const std::string path = s.path("libQellib.so");
    fs::copy_file(kLibrary, path, fs::copy_options::overwrite_existing);
    fs::resize_file(path, bytes);
    return path;
}

// One parameter of BrokenLibraries: name becomes the test name, make lays the file out and returns
// its path, and reason must appear in the problem text.
struct BrokenLibrary {
    const char* name;
    std::string (*make)(const Scratch&);
    const char* reason;
};

// Lets GoogleTest print a parameter by its name instead of its raw bytes.
void PrintTo(const BrokenLibrary& b, std::ostream* os) { *os << b.name; }

// Cuts to 100 kB, 1 kB and 64 bytes must be reported as truncated, while cuts to 10 and 0 bytes
// count as too short.
const BrokenLibrary kBroken[] = {
    {"truncated_to_100kB", [](const Scratch& s) { return truncatedCopy(s, 100 * 1024); },
     "truncated"},
    {"truncated_to_1kB", [](const Scratch& s) { return truncatedCopy(s, 1024); }, "truncated"},
    {"only_the_header", [](const Scratch& s) { return truncatedCopy(s, 64); }, "truncated"},
    {"too_short", [](const Scratch& s) { return truncatedCopy(s, 10); }, "too short"},
    {"empty", [](const Scratch& s) { return truncatedCopy(s, 0); }, "too short"},
    {"text_file",
     [](const Scratch& s) {
         // At 200 bytes the file is longer than the cuts reported as too short, yet it holds no
         // ELF header, so the text must say it is not an ELF file.
         std::ofstream(s.path("libQellib.so")) << std::string(200, '#');
         return s.path("libQellib.so");
     },
     "not an ELF file"},
    {"fifo",
     [](const Scratch& s) {
         ::mkfifo(s.path("libQellib.so").c_str(), 0600);
         return s.path("libQellib.so");
     },
     "not a regular file"},
    {"missing", [](const Scratch& s) { return s.path("libQellib.so"); }, "no such file"},
};

class BrokenLibraries : public testing::TestWithParam<BrokenLibrary> {};

TEST_P(BrokenLibraries, AreRefusedBeforeTheDynamicLoaderSeesThem) {
    Scratch s;
    const std::string path = GetParam().make(s);
    EXPECT_NE(std::string::npos, qel::platform::elfLoadProblem(path).find(GetParam().reason))
        << qel::platform::elfLoadProblem(path);

    qelload::QellibLoader loader;
    EXPECT_FALSE(loader.load(path));
    EXPECT_FALSE(loader.isLoaded());
    // The loader's error quotes the path, so a reader of the message can tell which file was
    // refused.
    EXPECT_NE(std::string::npos,
              loader.error().find("\"" + path + "\": the library cannot be loaded"))
        << loader.error();
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenLibraries, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElfCheck, TheBuiltLibraryPassesAndBinds) {
    // An empty problem text means the file passed the check.
    EXPECT_EQ("", qel::platform::elfLoadProblem(kLibrary));
    qelload::QellibLoader loader;
    EXPECT_TRUE(loader.load(kLibrary)) << loader.error();
    EXPECT_NE(nullptr, loader.api().QelgetLastFailure);
}

} // namespace
