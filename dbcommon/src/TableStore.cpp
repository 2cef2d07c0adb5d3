// SPDX-License-Identifier: MIT
#include "TableStore.hpp"

#include "DbError.hpp"
#include "SqlText.hpp"
#include "TableFile.hpp"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbc::detail {

namespace {

// Envelope of an encrypted table file; all numbers little-endian.
//   0  magic "QELTABLE"          8 bytes
//   8  format version (1)        4
//   12 key derivation (2 = Argon2id v1.3)  4
//   16 operations limit          4
//   20 memory limit in KiB       4
//   24 salt                      16
//   40 nonce                     24
//   64 XChaCha20-Poly1305 ciphertext of the SQLite image, tag included
// The 64 header bytes are the associated data: changing any of them fails authentication.
constexpr char kMagic[8] = {'Q', 'E', 'L', 'T', 'A', 'B', 'L', 'E'};
constexpr uint32_t kFormatVersion = 1;
constexpr uint32_t kKdfArgon2id = 2;
constexpr size_t kHeaderSize = 64;
constexpr size_t kSaltOffset = 24;
constexpr size_t kNonceOffset = 40;
// One key derivation costs about a millisecond; the table data is not a secret worth more, and
// the cache below pays it once per process and file.
constexpr uint32_t kOpsLimit = 1;
constexpr uint32_t kMemLimitKiB = 2048;
// Bounds accepted when reading, so that a crafted header cannot ask for gigabytes.
constexpr uint32_t kMaxOpsLimit = 16;
constexpr uint32_t kMaxMemLimitKiB = 256 * 1024;
constexpr char kSqliteMagic[16] = "SQLite format 3";

// A cached entry is trusted only when the file was last changed this long before it was read:
// file times are taken from a coarse clock, so a file replaced within the same tick could
// otherwise look unchanged.
constexpr int64_t kRacyWindowNs = 30'000'000;
constexpr size_t kCacheLimitBytes = 96u << 20;

FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.ctimeNs = int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}

void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Caches {
    std::mutex mutex;
    // Derived keys by a hash of (password, salt, parameters).
    std::map<std::array<uint8_t, 32>, Key> keys;
    struct ImageEntry {
        ImagePtr image;
        int64_t loadedAtNs = 0;
    };
    std::map<std::string, ImageEntry> images;
    size_t imageBytes = 0;
    struct Listing {
        FileIdentity identity;
        int64_t listedAtNs = 0;
        std::shared_ptr<const std::vector<std::pair<std::string, std::string>>> tables;
    };
    std::map<std::string, Listing> listings;
    std::function<void(const std::string&)> beforeReplace;
};

Caches& caches() {
    static Caches c;
    return c;
}

void ensureSodium() {
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw DbError("The encryption library could not be initialised");
}

// Caller holds the cache mutex.
Key deriveKey(Caches& c, const std::string& password, const uint8_t* salt, uint32_t ops,
              uint32_t memKiB) {
    std::array<uint8_t, 32> id{};
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, id.size());
    uint8_t params[8];
    putU32(params, ops);
    putU32(params + 4, memKiB);
    crypto_generichash_update(&st, params, sizeof params);
    crypto_generichash_update(&st, salt, 16);
    crypto_generichash_update(&st, reinterpret_cast<const uint8_t*>(password.data()),
                              password.size());
    crypto_generichash_final(&st, id.data(), id.size());
    if (auto it = c.keys.find(id); it != c.keys.end()) return it->second;
    Key key{};
    if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt, ops,
                      size_t(memKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw DbError("Out of memory while deriving a table key");
    c.keys.emplace(id, key);
    return key;
}

void dropImage(Caches& c, const std::string& path) {
    auto it = c.images.find(path);
    if (it == c.images.end()) return;
    c.imageBytes -= it->second.image->bytes.size();
    c.images.erase(it);
}

void storeImage(Caches& c, ImagePtr image, int64_t loadedAt) {
    dropImage(c, image->path);
    // Keep the cache bounded: drop the oldest entries first.
    while (c.imageBytes + image->bytes.size() > kCacheLimitBytes && !c.images.empty()) {
        auto oldest = std::min_element(c.images.begin(), c.images.end(), [](auto& a, auto& b) {
            return a.second.loadedAtNs < b.second.loadedAtNs;
        });
        dropImage(c, oldest->first);
    }
    c.imageBytes += image->bytes.size();
    const std::string path = image->path;
    c.images[path] = Caches::ImageEntry{std::move(image), loadedAt};
}

std::vector<uint8_t> readWhole(int fd, size_t size, const std::string& path) {
    std::vector<uint8_t> data(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw DbError("The table file \"" + path + "\" cannot be read");
        done += size_t(n);
    }
    return data;
}

std::string cannotOpen(const std::string& tableName, const std::string& why) {
    return "The table \"" + tableName + "\" cannot be opened: " + why;
}

void writeAll(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw DbError(std::string("Writing failed: ") + std::strerror(errno));
        done += size_t(n);
    }
}

} // namespace

TableImage::~TableImage() {
    if (encrypted && !bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
    sodium_memzero(key.data(), key.size());
}

int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

bool stillCurrent(const FileIdentity& cached, int64_t readAtNs, const FileIdentity& current) {
    return cached == current && current.mtimeNs < readAtNs - kRacyWindowNs;
}

bool statFile(const std::string& path, FileIdentity& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    id = identityOf(st);
    return true;
}

ImagePtr loadImage(const std::string& path, const std::string& tableName,
                   const std::string& password) {
    ensureSodium();
    Caches& c = caches();
    FileIdentity id;
    if (!statFile(path, id))
        throw DbError("The table \"" + tableName + "\" does not exist (" + path + ")");

    std::lock_guard lock(c.mutex);
    if (auto it = c.images.find(path); it != c.images.end()) {
        const auto& entry = it->second;
        if (stillCurrent(entry.image->identity, entry.loadedAtNs, id)) {
            const TableImage& img = *entry.image;
            if (!img.encrypted) return entry.image;
            if (password.empty()) throw DbError(cannotOpen(tableName, "no password given"));
            const Key key = deriveKey(c, password, img.salt.data(), img.opsLimit, img.memLimitKiB);
            if (sodium_memcmp(key.data(), img.key.data(), key.size()) == 0) return entry.image;
            throw DbError(cannotOpen(tableName, "wrong password or damaged file"));
        }
    }

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DbError("The table \"" + tableName + "\" cannot be opened: " + std::strerror(errno) +
                      " (" + path + ")");
    std::vector<uint8_t> data;
    const int64_t loadedAt = nowNs();
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0) throw DbError("The table file \"" + path + "\" cannot be read");
        id = identityOf(st);
        data = readWhole(fd, size_t(st.st_size), path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);

    auto image = std::make_shared<TableImage>();
    image->path = path;
    image->identity = id;
    if (data.size() >= 16 && std::memcmp(data.data(), kSqliteMagic, 16) == 0) {
        image->bytes = std::move(data);
    } else if (data.size() >= kHeaderSize + crypto_aead_xchacha20poly1305_ietf_ABYTES &&
               std::memcmp(data.data(), kMagic, sizeof kMagic) == 0) {
        const uint8_t* h = data.data();
        if (getU32(h + 8) != kFormatVersion || getU32(h + 12) != kKdfArgon2id)
            throw DbError(cannotOpen(tableName, "unknown file format version"));
        image->encrypted = true;
        image->opsLimit = getU32(h + 16);
        image->memLimitKiB = getU32(h + 20);
        if (image->opsLimit < crypto_pwhash_argon2id_OPSLIMIT_MIN ||
            image->opsLimit > kMaxOpsLimit || image->memLimitKiB < 8 ||
            image->memLimitKiB > kMaxMemLimitKiB)
            throw DbError(cannotOpen(tableName, "damaged file"));
        std::memcpy(image->salt.data(), h + kSaltOffset, image->salt.size());
        if (password.empty()) throw DbError(cannotOpen(tableName, "no password given"));
        image->key = deriveKey(c, password, image->salt.data(), image->opsLimit,
                               image->memLimitKiB);
        const size_t cipherLen = data.size() - kHeaderSize;
        image->bytes.resize(cipherLen - crypto_aead_xchacha20poly1305_ietf_ABYTES);
        unsigned long long plainLen = 0;
        if (crypto_aead_xchacha20poly1305_ietf_decrypt(
                image->bytes.data(), &plainLen, nullptr, h + kHeaderSize, cipherLen, h,
                kHeaderSize, h + kNonceOffset, image->key.data()) != 0)
            throw DbError(cannotOpen(tableName, "wrong password or damaged file"));
        if (plainLen < 16 || std::memcmp(image->bytes.data(), kSqliteMagic, 16) != 0)
            throw DbError(cannotOpen(tableName, "damaged file"));
    } else {
        throw DbError(cannotOpen(tableName, "not a table file (" + path + ")"));
    }
    ImagePtr result = image;
    storeImage(c, result, loadedAt);
    return result;
}

bool fileIsEncrypted(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char head[sizeof kMagic] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n == ssize_t(sizeof head) && std::memcmp(head, kMagic, sizeof kMagic) == 0;
}

ImagePtr writeImage(const std::string& path, const std::string& tableName,
                std::vector<uint8_t> bytes, const std::string& password,
                const TableImage* previous) {
    ensureSodium();
    Caches& c = caches();
    auto image = std::make_shared<TableImage>();
    image->path = path;
    std::vector<uint8_t> fileData;
    if (password.empty()) {
        fileData = bytes;
    } else {
        std::lock_guard lock(c.mutex);
        image->encrypted = true;
        bool reuse = false;
        if (previous && previous->encrypted) {
            const Key key = deriveKey(c, password, previous->salt.data(), previous->opsLimit,
                                      previous->memLimitKiB);
            if (sodium_memcmp(key.data(), previous->key.data(), key.size()) == 0) {
                image->salt = previous->salt;
                image->opsLimit = previous->opsLimit;
                image->memLimitKiB = previous->memLimitKiB;
                image->key = key;
                reuse = true;
            }
        }
        if (!reuse) {
            randombytes_buf(image->salt.data(), image->salt.size());
            image->opsLimit = kOpsLimit;
            image->memLimitKiB = kMemLimitKiB;
            image->key = deriveKey(c, password, image->salt.data(), kOpsLimit, kMemLimitKiB);
        }
        fileData.resize(kHeaderSize + bytes.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
        uint8_t* h = fileData.data();
        std::memcpy(h, kMagic, sizeof kMagic);
        putU32(h + 8, kFormatVersion);
        putU32(h + 12, kKdfArgon2id);
        putU32(h + 16, image->opsLimit);
        putU32(h + 20, image->memLimitKiB);
        std::memcpy(h + kSaltOffset, image->salt.data(), image->salt.size());
        randombytes_buf(h + kNonceOffset, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
        unsigned long long cipherLen = 0;
        crypto_aead_xchacha20poly1305_ietf_encrypt(h + kHeaderSize, &cipherLen, bytes.data(),
                                                   bytes.size(), h, kHeaderSize, nullptr,
                                                   h + kNonceOffset, image->key.data());
    }

    // Temporary file beside the table, synced, then renamed over it; the folder is synced so
    // that the rename itself survives a crash.
    const std::string folder = folderOf(path);
    uint8_t rnd[6];
    randombytes_buf(rnd, sizeof rnd);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%d.%02x%02x%02x%02x%02x%02x.tmp", int(::getpid()),
                  rnd[0], rnd[1], rnd[2], rnd[3], rnd[4], rnd[5]);
    const std::string temp = folder + "/." + baseOf(path) + suffix;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw DbError("The table \"" + tableName + "\" cannot be written: " +
                      std::strerror(errno) + " (" + folder + ")");
    try {
        try {
            writeAll(fd, fileData.data(), fileData.size());
        } catch (const DbError& e) {
            throw DbError("The table \"" + tableName + "\" cannot be written: " + e.what());
        }
        if (::fsync(fd) != 0)
            throw DbError("The table \"" + tableName + "\" cannot be written: " +
                          std::strerror(errno));
        ::close(fd);
        fd = -1;
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard lock(c.mutex);
            hook = c.beforeReplace;
        }
        if (hook) hook(temp);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw DbError("The table \"" + tableName + "\" cannot be replaced: " +
                          std::strerror(errno) + " (" + path + ")");
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        {
            std::lock_guard lock(c.mutex);
            dropImage(c, path);
        }
        throw;
    }
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }

    FileIdentity id;
    statFile(path, id);
    image->identity = id;
    image->bytes = std::move(bytes);
    std::lock_guard lock(c.mutex);
    c.listings.erase(folder);
    storeImage(c, image, nowNs());
    return image;
}

std::shared_ptr<const std::vector<std::pair<std::string, std::string>>>
listTables(const std::string& folder) {
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw DbError("The folder \"" + folder + "\" does not exist");
    const FileIdentity id = identityOf(st);
    Caches& c = caches();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.listings.find(folder);
            it != c.listings.end() && stillCurrent(it->second.identity, it->second.listedAtNs, id))
            return it->second.tables;
    }
    const int64_t listedAt = nowNs();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) throw DbError("The folder \"" + folder + "\" cannot be read");
    auto tables = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    const std::string ext = lowerAscii(kTableExtension);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.' || name.size() <= ext.size()) continue;
        const std::string stem = name.substr(0, name.size() - ext.size());
        if (lowerAscii(name.substr(stem.size())) != ext) continue;
        tables->emplace_back(lowerAscii(stem), name);
    }
    ::closedir(dir);
    std::sort(tables->begin(), tables->end());
    std::lock_guard lock(c.mutex);
    c.listings[folder] = Caches::Listing{id, listedAt, tables};
    return tables;
}

std::string findTableFile(const std::string& folder, const std::string& name) {
    return findTableFile(*listTables(folder), name);
}

std::string findTableFile(const std::vector<std::pair<std::string, std::string>>& tables,
                          const std::string& name) {
    const std::string low = lowerAscii(name);
    auto it = std::lower_bound(tables.begin(), tables.end(), std::make_pair(low, std::string()));
    std::string found;
    for (; it != tables.end() && it->first == low; ++it) {
        // An exact spelling wins over another one that differs in case only.
        if (it->second.compare(0, name.size(), name) == 0) return it->second;
        if (found.empty()) found = it->second;
    }
    return found;
}

TableLock::TableLock(const std::string& path, const std::string& tableName, int waitMs) {
    const std::string lockPath = folderOf(path) + "/." + baseOf(path) + ".lock";
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0)
        throw DbError("The table \"" + tableName + "\" cannot be locked: " +
                      std::strerror(errno));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int err = errno;
            ::close(m_fd);
            m_fd = -1;
            throw DbError("The table \"" + tableName + "\" cannot be locked: " +
                          std::strerror(err));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(m_fd);
            m_fd = -1;
            throw DbError("The table \"" + tableName + "\" is locked by another user");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TableLock::TableLock(TableLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

TableLock& TableLock::operator=(TableLock&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

TableLock::~TableLock() {
    if (m_fd >= 0) ::close(m_fd); // closing the descriptor releases the lock
}

void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

SqlitePtr openMemoryDb() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        throw DbError("An in-memory database cannot be created");
    }
    sqlite3_extended_result_codes(db, 1);
    return SqlitePtr(db);
}

void loadWritable(sqlite3* db, const char* schema, const std::vector<uint8_t>& image,
                  const std::string& tableName) {
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!buf) throw DbError("Out of memory while opening the table \"" + tableName + "\"");
    std::memcpy(buf, image.data(), image.size());
    if (sqlite3_deserialize(db, schema, buf, sqlite3_int64(image.size()),
                            sqlite3_int64(image.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
        SQLITE_OK)
        throw DbError(cannotOpen(tableName, sqlite3_errmsg(db)));
}

std::vector<uint8_t> serializeSchema(sqlite3* db, const char* schema) {
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db, schema, &size, 0);
    if (!data) throw DbError("A table image cannot be taken: out of memory");
    std::vector<uint8_t> out(data, data + size);
    sqlite3_free(data);
    return out;
}

void execSql(sqlite3* db, const std::string& sql, const std::string& what) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw DbError(what + ": " + msg);
    }
}

void setBeforeReplaceHook(std::function<void(const std::string&)> hook) {
    std::lock_guard lock(caches().mutex);
    caches().beforeReplace = std::move(hook);
}

void clearCaches() {
    Caches& c = caches();
    std::lock_guard lock(c.mutex);
    c.images.clear();
    c.imageBytes = 0;
    c.keys.clear();
    c.listings.clear();
}

} // namespace dbc::detail
