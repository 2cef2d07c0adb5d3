// SPDX-License-Identifier: MIT
// The table files themselves: the sealed envelope around a SQLite image, the process-wide cache
// of opened images and derived keys, atomic replacement, table locks and folder listings.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

struct sqlite3;

namespace dbc::detail {

// What identifies one version of a file on disk.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Whether `path` exists; fills `id` when it does.
bool statFile(const std::string& path, FileIdentity& id);
// Wall-clock time in nanoseconds, comparable with file times.
int64_t nowNs();
// Whether what was read from a file at `readAtNs` with identity `cached` still stands for the
// file that now has identity `current`. File times come from a coarse clock, so a file changed
// shortly before it was read is read again.
bool stillCurrent(const FileIdentity& cached, int64_t readAtNs, const FileIdentity& current);

using Key = std::array<uint8_t, 32>;

// A table image as read from its file: the SQLite database bytes, plain.
struct TableImage {
    std::string path;
    FileIdentity identity;
    bool encrypted = false;
    std::array<uint8_t, 16> salt{};
    uint32_t opsLimit = 0;
    uint32_t memLimitKiB = 0;
    Key key{}; // the key that opened it (encrypted files only)
    std::vector<uint8_t> bytes;
    ~TableImage();
};
using ImagePtr = std::shared_ptr<const TableImage>;

// The image of table file `path`, from the cache while the file is unchanged. An encrypted file
// needs its password; `tableName` names the table in messages. Throws DbError.
ImagePtr loadImage(const std::string& path, const std::string& tableName,
                   const std::string& password);

// Whether the file begins with the envelope of an encrypted table.
bool fileIsEncrypted(const std::string& path);

// Replaces table file `path` atomically with `bytes` (a SQLite image): sealed under `password`,
// or plain when it is empty. `previous` (may be null) is the image the bytes were derived from;
// its salt and key are reused when the password is the same. The new image enters the cache
// and is returned.
ImagePtr writeImage(const std::string& path, const std::string& tableName,
                std::vector<uint8_t> bytes, const std::string& password,
                const TableImage* previous);

// The table files of a folder: lower-case table name -> file name. Throws DbError when the
// folder does not exist. Cached while the folder is unchanged.
std::shared_ptr<const std::vector<std::pair<std::string, std::string>>>
listTables(const std::string& folder);
// The file name of table `name` in `folder` (matched without regard to case), or empty.
std::string findTableFile(const std::string& folder, const std::string& name);
// The same within a listing taken before.
std::string findTableFile(const std::vector<std::pair<std::string, std::string>>& tables,
                          const std::string& name);

// An advisory lock on one table, held while the object lives.
class TableLock {
public:
    TableLock() = default;
    // Takes the lock of table file `path`; waits up to `waitMs` for another holder to let go,
    // then throws DbError "... is locked".
    TableLock(const std::string& path, const std::string& tableName, int waitMs);
    TableLock(TableLock&& other) noexcept;
    TableLock& operator=(TableLock&& other) noexcept;
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    ~TableLock();
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Helpers over a SQLite connection.
struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;
SqlitePtr openMemoryDb();
// Loads `image` into schema `schema` of `db` (a private, writable copy).
void loadWritable(sqlite3* db, const char* schema, const std::vector<uint8_t>& image,
                  const std::string& tableName);
// The current image of schema `schema`.
std::vector<uint8_t> serializeSchema(sqlite3* db, const char* schema);
// Runs statements without results; throws DbError with `what` in front of SQLite's message.
void execSql(sqlite3* db, const std::string& sql, const std::string& what);

// Test hook: called after a temporary file is written and synced, before it replaces the table.
// An exception from the hook aborts the write; the old table stays.
void setBeforeReplaceHook(std::function<void(const std::string& tempPath)> hook);
// Forgets every cached image and key (tests).
void clearCaches();

} // namespace dbc::detail
