// SPDX-License-Identifier: MIT
// The table files themselves: the sealed envelope around a SQLite image, the process-wide cache
// of opened images and derived keys, atomic replacement, table locks and folder listings.
#pragma once

#include "Envelope.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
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

// Whether `path` exists as a regular file; fills `id` when it does.
bool statFile(const std::string& path, FileIdentity& id);
// stat() of any path; inside a StatementBatch each path is asked once per batch.
bool statPath(const std::string& path, struct stat& st);
// Forgets what the running batch knows of `path` and its folder (after writing it).
void forgetChecked(const std::string& path);
// Wall-clock time in nanoseconds, comparable with file times.
int64_t nowNs();
// Whether what was read from a file at `readAtNs` with identity `cached` still stands for the
// file that now has identity `current`. File times come from a coarse clock, so a file changed
// shortly before it was read is read again.
bool stillCurrent(const FileIdentity& cached, int64_t readAtNs, const FileIdentity& current);

// A table image as read from its file: the SQLite database bytes, plain.
struct TableImage {
    std::string path;
    FileIdentity identity;
    bool encrypted = false;
    SealInfo seal;
    Key key{}; // the key that opened it (encrypted files only)
    std::vector<uint8_t> bytes;
    ~TableImage();
};
using ImagePtr = std::shared_ptr<const TableImage>;

// No table file reaches this size; a larger file is refused before anything of it is read.
inline constexpr off_t kMaxTableFileBytes = off_t(64) << 20;

// Whether a plain (unsealed) file is accepted when a password is given. Reads never accept one:
// the password says the table is sealed, and a plain file in its place is foreign. Only the
// maintenance that turns a plain table into a sealed one (and back) takes it.
enum class PlainFile { Refused, Accepted };

// The image of table file `path`, from the cache while the file is unchanged. An encrypted file
// needs its password; `tableName` names the table in messages. Only regular files of at most
// kMaxTableFileBytes are opened, and the header is checked before the body is read. A file that
// failed to open is not tried again with the same password while it is unchanged: the same
// error comes back at once. Throws DbError.
ImagePtr loadImage(const std::string& path, const std::string& tableName,
                   const std::string& password, PlainFile plain = PlainFile::Refused);

// Whether the file begins with the envelope of an encrypted table.
bool fileIsEncrypted(const std::string& path);

// Replaces table file `path` atomically with `bytes` (a SQLite image): sealed under `password`,
// or plain when it is empty. The new image enters the cache and is returned.
ImagePtr writeImage(const std::string& path, const std::string& tableName,
                    std::vector<uint8_t> bytes, const std::string& password);

// The table files of a folder: lower-case table name -> file name. Throws DbError when the
// folder does not exist. Cached while the folder is unchanged.
std::shared_ptr<const std::vector<std::pair<std::string, std::string>>>
listTables(const std::string& folder);
// The file name of table `name` in `folder` (matched without regard to case), or empty.
std::string findTableFile(const std::string& folder, const std::string& name);
// The same within a listing taken before.
std::string findTableFile(const std::vector<std::pair<std::string, std::string>>& tables,
                          const std::string& name);

// The whole of a small file that the store reads besides tables (alias file, password picture):
// a regular file of at most `maxBytes`, opened without blocking. `what` names the kind of file in
// the message of the DbError thrown otherwise ("The alias file \"...\" is not a regular file").
std::string readRegularFile(const std::string& path, size_t maxBytes, const std::string& what);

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

// Puts back the thread's last store error (after a failure that was only a question).
void setLastError(const std::string& text);

// Test hook: called after a temporary file is written and synced, before it replaces the table.
// An exception from the hook aborts the write; the old table stays.
void setBeforeReplaceHook(std::function<void(const std::string& tempPath)> hook);
// Forgets every cached image and key (tests).
void clearCaches();

} // namespace dbc::detail
