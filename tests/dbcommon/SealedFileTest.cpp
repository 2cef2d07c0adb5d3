// SPDX-License-Identifier: MIT
// The sealed table files: no slow key derivation for files written now, files of the older
// schemes (Argon2id per file, Argon2id per password) that still open and are rewritten, and
// hostile files (tampered headers, raised derivation settings, huge or foreign files, a plain
// table in place of a sealed one) that must fail fast, with a message, and cost nothing twice.
#include "Envelope.hpp"
#include "Query.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"
#include "TestFolder.hpp"

#include <gtest/gtest.h>

#include <sodium.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace dbctest;

namespace {

const std::string kPw = "pr0duct-pw";

void putU32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// File times come from a coarse clock: a file read within a few milliseconds of its change is
// read again whatever the caches say. Waiting a little lets the caches do their work.
void letTheFileAge() { std::this_thread::sleep_for(std::chrono::milliseconds(60)); }

class SealedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbc::detail::clearCaches();
        createProducts(dir.path(), kPw);
        dbc::clearLastError();
    }
    void TearDown() override { dbc::detail::clearCaches(); }

    std::string recommend() const { return dir.file("Recommend.qdt"); }

    // Rows of Recommend read with the product password; throws DbError.
    int readRows(const std::string& password = kPw) {
        dbc::Query q;
        q.setFolder(dir.path());
        q.setPassword("Recommend", password);
        q.setSql("select * from Recommend");
        q.open();
        return q.recordCount();
    }

    // The message of a failed read, "" when it succeeded.
    std::string failure(const std::string& password = kPw) {
        try {
            readRows(password);
        } catch (const dbc::DbError& e) {
            return e.what();
        }
        return {};
    }

    // The plain SQLite image of Recommend.
    std::vector<uint8_t> plainImage() {
        return dbc::detail::loadImage(recommend(), "Recommend", kPw)->bytes;
    }

    TestFolder dir;
};

TEST_F(SealedFileTest, NewFilesCarryVersionThreeAndDeriveNoSlowKey) {
    for (const char* name : {"Adjust", "Emergency", "Softcontact"})
        dbc::createTable(dir.path(), name, kPw, {{"article", "TEXT"}},
                         {{std::string(name)}});
    const auto head = readFile(recommend());
    ASSERT_GE(head.size(), 80u);
    EXPECT_EQ(head[8], 3); // version mark
    EXPECT_EQ(head[12], 4); // keyed BLAKE2b of the password
    EXPECT_EQ(std::vector<uint8_t>(head.begin() + 16, head.begin() + 24),
              std::vector<uint8_t>(8, 0)); // no Argon2id settings
    dbc::detail::clearCaches();
    letTheFileAge();

    const uint64_t before = dbc::detail::slowDerivationCount();
    dbc::Query q;
    q.setFolder(dir.path());
    for (const char* name : {"Recommend", "Adjust", "Emergency", "Softcontact"})
        q.setPassword(name, kPw);
    q.setSql("select a.article from Adjust a, Emergency e, Softcontact s, Recommend r "
             "where r.article = 'MC150'");
    q.open();
    EXPECT_EQ(q.text("article"), "Adjust");
    // Four files, one password: not one slow derivation.
    EXPECT_EQ(dbc::detail::slowDerivationCount(), before);
}

// A file as the store wrote it before: version 1 (a key per file by Argon2id, a 64-byte
// header) or version 2 (Argon2id per password, the file's key by keyed BLAKE2b of it).
std::vector<uint8_t> sealOlder(int version, const std::vector<uint8_t>& plain) {
    const size_t header = version == 1 ? 64 : 80;
    std::vector<uint8_t> file(header + plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    std::memcpy(file.data(), "QELTABLE", 8);
    putU32(file, 8, uint32_t(version));
    putU32(file, 12, version == 1 ? 2 : 3);
    putU32(file, 16, 1);
    putU32(file, 20, 2048);
    randombytes_buf(file.data() + 24, header - 24);
    uint8_t key[32];
    EXPECT_EQ(crypto_pwhash(key, sizeof key, kPw.data(), kPw.size(), file.data() + 24, 1,
                            2048 * 1024, crypto_pwhash_ALG_ARGON2ID13),
              0);
    if (version == 2) {
        uint8_t fileKey[32];
        static const char context[] = "QELTABLE file key";
        crypto_generichash_state st;
        crypto_generichash_init(&st, key, sizeof key, sizeof fileKey);
        crypto_generichash_update(&st, reinterpret_cast<const uint8_t*>(context),
                                  sizeof context - 1);
        crypto_generichash_update(&st, file.data() + 40, 16);
        crypto_generichash_final(&st, fileKey, sizeof fileKey);
        std::memcpy(key, fileKey, sizeof key);
    }
    crypto_aead_xchacha20poly1305_ietf_encrypt(file.data() + header, nullptr, plain.data(),
                                               plain.size(), file.data(), header, nullptr,
                                               file.data() + header - 24, key);
    return file;
}

TEST_F(SealedFileTest, FilesOfTheOlderSchemesOpenAndAreRewrittenInTheNewOne) {
    for (const int version : {1, 2}) {
        SCOPED_TRACE(version);
        createProducts(dir.path(), kPw);
        writeFile(recommend(), sealOlder(version, plainImage()));
        dbc::detail::clearCaches();

        const uint64_t before = dbc::detail::slowDerivationCount();
        EXPECT_EQ(readRows(), 4);
        EXPECT_EQ(dbc::detail::slowDerivationCount() - before, 1u);
        EXPECT_NE(failure("guess"), "");

        dbc::Query q;
        q.setFolder(dir.path());
        q.setPassword("Recommend", kPw);
        q.setSql("update Recommend set w31 = 21 where article = 'MC150'");
        EXPECT_EQ(q.execute(), 1);
        EXPECT_EQ(readFile(recommend())[8], 3);
        dbc::detail::clearCaches();
        EXPECT_EQ(readRows(), 4);
    }
}

struct HostileCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
    const char* message;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileFile : public SealedFileTest, public ::testing::WithParamInterface<HostileCase> {};

// Each hostile file fails with a message naming the table, derives no key it should not, and
// leaves the thread's last store error saying the same.
TEST_P(HostileFile, FailsBeforeAnyCostWithAMessage) {
    GetParam().damage(recommend());
    dbc::detail::clearCaches();
    const uint64_t before = dbc::detail::slowDerivationCount();
    const std::string message = failure();
    EXPECT_NE(message.find("\"Recommend\" cannot be opened"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    EXPECT_EQ(dbc::lastError(), message);
    if (std::string(GetParam().name).rfind("Downgraded", 0) != 0) {
        EXPECT_EQ(dbc::detail::slowDerivationCount(), before);
    }
}

void patchU32(const std::string& path, size_t at, uint32_t value) {
    auto data = readFile(path);
    putU32(data, at, value);
    writeFile(path, data);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFile,
    ::testing::Values(
        // A header of the Argon2id scheme asking for more work than the store ever wrote.
        HostileCase{"RaisedPasses",
                    [](const std::string& p) {
                        patchU32(p, 8, 2);
                        patchU32(p, 12, 3);
                        patchU32(p, 16, 16);
                        patchU32(p, 20, 2048);
                    },
                    "key-derivation settings"},
        HostileCase{"RaisedMemory",
                    [](const std::string& p) {
                        patchU32(p, 8, 2);
                        patchU32(p, 12, 3);
                        patchU32(p, 16, 1);
                        patchU32(p, 20, 256 * 1024);
                    },
                    "key-derivation settings"},
        HostileCase{"UnknownVersion", [](const std::string& p) { patchU32(p, 8, 9); },
                    "unknown file format version"},
        // The version mark is part of what the key authenticates: a file made to look like one
        // of an older scheme (with that scheme's settings) fails authentication.
        HostileCase{"DowngradedToVersionOne",
                    [](const std::string& p) {
                        patchU32(p, 8, 1);
                        patchU32(p, 12, 2);
                        patchU32(p, 16, 1);
                        patchU32(p, 20, 2048);
                    },
                    "wrong password or damaged file"},
        HostileCase{"DowngradedToVersionTwo",
                    [](const std::string& p) {
                        patchU32(p, 8, 2);
                        patchU32(p, 12, 3);
                        patchU32(p, 16, 1);
                        patchU32(p, 20, 2048);
                    },
                    "wrong password or damaged file"},
        // Argon2id settings in a file of the keyed scheme are refused.
        HostileCase{"SettingsInVersionThree",
                    [](const std::string& p) { patchU32(p, 16, 1); },
                    "key-derivation settings"},
        HostileCase{"HeaderOnly",
                    [](const std::string& p) {
                        auto d = readFile(p);
                        d.resize(70);
                        writeFile(p, d);
                    },
                    "damaged file"},
        HostileCase{"SparseGigabyte",
                    [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 1l << 30), 0); },
                    "larger than any table"},
        HostileCase{"Fifo",
                    [](const std::string& p) {
                        ::unlink(p.c_str());
                        ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
                    },
                    "not a regular file"},
        HostileCase{"PlainInPlaceOfSealed",
                    [](const std::string& p) {
                        const auto folder = p.substr(0, p.rfind('/'));
                        dbc::decryptTable(folder, "Recommend", kPw);
                    },
                    "not encrypted"},
        HostileCase{"Garbage",
                    [](const std::string& p) {
                        writeFile(p, std::vector<uint8_t>(4096, 0x5a));
                    },
                    "not a table file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SealedFileTest, FailedOpenIsRememberedWhileTheFileIsUnchanged) {
    auto data = readFile(recommend());
    data[data.size() / 2] ^= 1;
    writeFile(recommend(), data);
    letTheFileAge();
    const std::string first = failure();
    ASSERT_NE(first, "");
    // Even with the keys forgotten, the same file fails again without a derivation.
    dbc::detail::forgetKeys();
    const uint64_t before = dbc::detail::slowDerivationCount();
    EXPECT_EQ(failure(), first);
    EXPECT_EQ(dbc::detail::slowDerivationCount(), before);
    // A repaired file opens.
    createProducts(dir.path(), kPw);
    EXPECT_EQ(readRows(), 4);
}

TEST_F(SealedFileTest, PlainTableStillOpensWithoutPasswordAndEncryptsOnRequest) {
    dbc::decryptTable(dir.path(), "Recommend", kPw);
    EXPECT_EQ(readRows(""), 4);
    dbc::encryptTable(dir.path(), "Recommend", kPw);
    EXPECT_EQ(readRows(), 4);
}

TEST_F(SealedFileTest, LastErrorNamesTheFailureAndQuestionsLeaveNone) {
    EXPECT_EQ(dbc::lastError(), "");
    EXPECT_FALSE(dbc::tableExists(dir.file("nowhere"), "Recommend"));
    EXPECT_EQ(dbc::lastError(), "");
    const std::string message = failure("guess");
    EXPECT_NE(message.find("wrong password"), std::string::npos);
    EXPECT_EQ(dbc::lastError(), message);
    dbc::clearLastError();
    EXPECT_EQ(dbc::lastError(), "");
}

} // namespace
