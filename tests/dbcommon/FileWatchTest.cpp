// SPDX-License-Identifier: MIT
// File checks between statement batches: a status kept while the kernel reports no change must
// never hide a change of the file or of anything on the way to it.
#include "FileWatch.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"
#include "TestFolder.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using dbctest::TestFolder;

void writeText(const std::string& path, const std::string& text) {
    dbctest::writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void mkdirOrFail(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }
void symlinkOrFail(const std::string& to, const std::string& at) {
    ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0) << at;
}

// The status a batch reports for `path`.
struct Seen {
    bool exists = false;
    struct stat st {};
};
Seen checkInBatch(const std::string& path) {
    const dbc::StatementBatch batch;
    Seen s;
    s.exists = dbc::detail::statPath(path, s.st);
    return s;
}

void expectSameAsKernel(const std::string& path, const Seen& seen) {
    struct stat now {};
    const bool exists = ::stat(path.c_str(), &now) == 0;
    ASSERT_EQ(seen.exists, exists) << path;
    if (!exists) return;
    EXPECT_EQ(seen.st.st_ino, now.st_ino);
    EXPECT_EQ(seen.st.st_size, now.st_size);
    EXPECT_EQ(seen.st.st_mode, now.st_mode);
    EXPECT_EQ(seen.st.st_mtim.tv_sec, now.st_mtim.tv_sec);
    EXPECT_EQ(seen.st.st_mtim.tv_nsec, now.st_mtim.tv_nsec);
    EXPECT_EQ(seen.st.st_ctim.tv_nsec, now.st_ctim.tv_nsec);
}

struct Way {
    TestFolder dir;
    std::string file; // the path a statement checks
};

struct ChangeCase {
    const char* name;
    std::function<void(Way&)> build;  // makes the way and sets `file`
    std::function<void(Way&)> change; // changes what stat(file) gives
};

class FileWatchChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FileWatchChange, TheNextBatchSeesIt) {
    Way way;
    GetParam().build(way);
    ASSERT_FALSE(way.file.empty());
    expectSameAsKernel(way.file, checkInBatch(way.file));
    expectSameAsKernel(way.file, checkInBatch(way.file));
    GetParam().change(way);
    expectSameAsKernel(way.file, checkInBatch(way.file));
}

// prog/data/t.qdt, all real folders.
void plainWay(Way& w) {
    mkdirOrFail(w.dir.file("prog"));
    mkdirOrFail(w.dir.file("prog/data"));
    writeText(w.dir.file("prog/data/t.qdt"), "first version");
    w.file = w.dir.file("prog/data/t.qdt");
}

// prog/link/t.qdt, where link -> data (relative).
void linkedWay(Way& w) {
    mkdirOrFail(w.dir.file("prog"));
    mkdirOrFail(w.dir.file("prog/data"));
    mkdirOrFail(w.dir.file("prog/data2"));
    writeText(w.dir.file("prog/data/t.qdt"), "first version");
    writeText(w.dir.file("prog/data2/t.qdt"), "the other folder's version");
    symlinkOrFail("data", w.dir.file("prog/link"));
    w.file = w.dir.file("prog/link/t.qdt");
}

// a/b/t.qdt, where b -> <absolute>/p/q and q -> ../r1: the link q lies in no folder on the
// written path nor on the final one.
void chainedWay(Way& w) {
    for (const char* d : {"a", "p", "r1", "r2"}) mkdirOrFail(w.dir.file(d));
    writeText(w.dir.file("r1/t.qdt"), "first version");
    writeText(w.dir.file("r2/t.qdt"), "the other folder's version");
    symlinkOrFail("../r1", w.dir.file("p/q"));
    symlinkOrFail(w.dir.file("p/q"), w.dir.file("a/b"));
    w.file = w.dir.file("a/b/t.qdt");
}

void replaceLink(const std::string& link, const std::string& to) {
    const std::string fresh = link + ".new";
    ASSERT_EQ(::symlink(to.c_str(), fresh.c_str()), 0);
    ASSERT_EQ(::rename(fresh.c_str(), link.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileWatchChange,
    ::testing::Values(
        ChangeCase{"RewrittenInPlace", plainWay,
                   [](Way& w) {
                       const int fd = ::open(w.file.c_str(), O_WRONLY | O_TRUNC);
                       ASSERT_GE(fd, 0);
                       ASSERT_EQ(::write(fd, "x", 1), 1);
                       ::close(fd);
                   }},
        ChangeCase{"ReplacedByRename", plainWay,
                   [](Way& w) {
                       writeText(w.file + ".tmp", "second version");
                       ASSERT_EQ(::rename((w.file + ".tmp").c_str(), w.file.c_str()), 0);
                   }},
        ChangeCase{"Removed", plainWay,
                   [](Way& w) { ASSERT_EQ(::unlink(w.file.c_str()), 0); }},
        ChangeCase{"TimesSet", plainWay,
                   [](Way& w) {
                       const timespec times[2] = {{1000, 0}, {1000, 0}};
                       ASSERT_EQ(::utimensat(AT_FDCWD, w.file.c_str(), times, 0), 0);
                   }},
        ChangeCase{"PermissionsChanged", plainWay,
                   [](Way& w) { ASSERT_EQ(::chmod(w.file.c_str(), 0600), 0); }},
        ChangeCase{"FolderOnTheWayReplaced", plainWay,
                   [](Way& w) {
                       const std::string data = w.dir.file("prog/data");
                       ASSERT_EQ(::rename(data.c_str(), w.dir.file("prog/old").c_str()), 0);
                       mkdirOrFail(data);
                       writeText(data + "/t.qdt", "a new folder's version");
                   }},
        ChangeCase{"UpperFolderRenamedAway", plainWay,
                   [](Way& w) {
                       ASSERT_EQ(::rename(w.dir.file("prog").c_str(),
                                          w.dir.file("gone").c_str()),
                                 0);
                   }},
        ChangeCase{"LinkOnTheWayRepointed", linkedWay,
                   [](Way& w) { replaceLink(w.dir.file("prog/link"), "data2"); }},
        ChangeCase{"LinkInsideALinkTargetRepointed", chainedWay,
                   [](Way& w) { replaceLink(w.dir.file("p/q"), "../r2"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Other programs changing a folder on the way (the scratch folders of other tests are made
// beside this one) only make a batch ask again; some pair of batches shows the kept status.
bool someBatchTakesTheKeptStatus(const std::string& path) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        checkInBatch(path);
        const uint64_t asked = dbc::detail::watchedStatCalls();
        checkInBatch(path);
        if (dbc::detail::watchedStatCalls() == asked) return true;
    }
    return false;
}

TEST(FileWatch, AnUnchangedFileIsNotAskedForAgain) {
    for (auto build : {plainWay, linkedWay, chainedWay}) {
        Way way;
        build(way);
        EXPECT_TRUE(someBatchTakesTheKeptStatus(way.file)) << way.file;
    }
}

TEST(FileWatch, AForkedChildLeavesTheParentItsChangeNotes) {
    Way way;
    plainWay(way);
    expectSameAsKernel(way.file, checkInBatch(way.file));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Changes the file, then checks it itself: a child reading the parent's notes would
        // take the note of that change away from the parent.
        writeText(way.file, "written by the child, longer than before");
        const Seen seen = checkInBatch(way.file);
        ::_exit(seen.exists ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    expectSameAsKernel(way.file, checkInBatch(way.file));
}

TEST(FileWatch, MissingAndRelativePathsAreAskedEveryTime) {
    TestFolder dir;
    const std::string missing = dir.file("missing.qdt");
    for (const std::string& path : {missing, std::string("relative.qdt")}) {
        checkInBatch(path);
        const uint64_t asked = dbc::detail::watchedStatCalls();
        checkInBatch(path);
        EXPECT_EQ(dbc::detail::watchedStatCalls(), asked + 1) << path;
    }
    // Created after it was found missing: seen at once.
    writeText(missing, "now here");
    expectSameAsKernel(missing, checkInBatch(missing));
}

} // namespace
