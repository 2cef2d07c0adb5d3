// SPDX-License-Identifier: MIT
#include "TableStore.hpp"

#include "DbError.hpp"
#include "FileWatch.hpp"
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
#include <optional>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbc::detail {

namespace {

// A cached entry is trusted only when the file was last changed this long before it was read:
// file times are taken from a coarse clock, so a file replaced within the same tick could
// otherwise look unchanged.
constexpr int64_t kRacyWindowNs = 30'000'000;
// The byte budget for cached images is 96 MiB (100,663,296 bytes), counted over plain image bytes
// only; storeImage evicts entries to stay under it.
constexpr size_t kCacheLimitBytes = 96u << 20;

// Every field of the identity changes when the file is replaced or rewritten, so any difference
// makes FileIdentity::operator== false. File times are flattened to nanoseconds: tv_sec 2 and
// tv_nsec 5 give 2,000,000,005.
FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    id.ctimeNs = int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
    return id;
}

// "a/b/t.x" gives "a/b", "t.x" gives ".", and "/t.x" gives "/". The root case keeps the folder
// non-empty.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
// Pairs with folderOf: the part after the last slash, or the whole path when there is none.
std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Process-wide state, reached only through caches(). Every member is read and changed only while
// `mutex` is held.
struct Caches {
    std::mutex mutex;
    struct ImageEntry {
        ImagePtr image;
        int64_t loadedAtNs = 0;
        // Digest of the password that opened the image; the same password opens it again
        // without deriving its key once more.
        std::optional<Key> openedWith;
    };
    // Cached images by file path; at most one entry per path.
    std::map<std::string, ImageEntry> images;
    // The sum of bytes.size() over all images. dropImage and storeImage are the only code that
    // keeps it in step with `images`.
    size_t imageBytes = 0;
    struct Listing {
        FileIdentity identity;
        int64_t listedAtNs = 0;
        // Shared with callers, so a listing they hold stays valid after the cache entry is
        // replaced or erased.
        std::shared_ptr<const std::vector<std::pair<std::string, std::string>>> tables;
    };
    std::map<std::string, Listing> listings;
    // Opens that failed, so that a damaged or foreign file costs its reading once per process.
    struct FailedOpen {
        FileIdentity identity;
        int64_t failedAtNs = 0;
        Key passwordDigest{};
        std::string message;
    };
    // Keyed by path; each path keeps one entry per password digest tried against the same file
    // version.
    std::map<std::string, std::vector<FailedOpen>> failures;
    std::function<void(const std::string&)> beforeReplace;
};
// This counts paths, not entries. When it is reached, rememberFailure clears the whole map.
constexpr size_t kMaxRememberedFailures = 256;

// A function-local static is built once, on first use, and its construction is thread-safe, so the
// first caller needs no lock.
Caches& caches() {
    static Caches c;
    return c;
}

// An unkeyed libsodium generic hash, sized to Key, lets passwords be compared and remembered as
// digests. An empty password also gets a digest, and it is what a failed plain open is remembered
// under.
Key passwordDigest(const std::string& password) {
    Key d{};
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const uint8_t*>(password.data()),
                       password.size(), nullptr, 0);
    return d;
}

// Subtracts the entry's size before erasing it, so imageBytes stays the sum of the cached sizes. A
// path that is not cached is ignored.
void dropImage(Caches& c, const std::string& path) {
    auto it = c.images.find(path);
    if (it == c.images.end()) return;
    c.imageBytes -= it->second.image->bytes.size();
    c.images.erase(it);
}

// An earlier entry for the same path is dropped first so its bytes are not counted twice. Eviction
// then scans for the smallest loadedAtNs each round. Example: 90 MiB cached and a new 10 MiB image
// gives 100 > 96, so the oldest entry goes. An image larger than the budget empties the cache and
// is stored anyway.
void storeImage(Caches& c, ImagePtr image, int64_t loadedAt,
                std::optional<Key> openedWith = std::nullopt) {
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
    // The path is copied before `image` is moved into the entry, because the key must not be read
    // from a moved-from pointer.
    c.images[path] = Caches::ImageEntry{std::move(image), loadedAt, openedWith};
}

// Reads `size` bytes from `fd` at its current position.
void readExactly(int fd, uint8_t* into, size_t size, const std::string& path) {
    // Retries on EINTR and carries on after short reads. End of file before `size` bytes (n == 0)
    // throws, so a file that shrinks while it is read fails instead of being padded.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, into + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw DbError("The table file \"" + path + "\" cannot be read");
        done += size_t(n);
    }
}

std::string cannotOpen(const std::string& tableName, const std::string& why) {
    return "The table \"" + tableName + "\" cannot be opened: " + why;
}

// Carries on after partial writes and retries on EINTR; any other failure throws with the errno
// text.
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

// Wipes the decrypted contents of sealed images and always wipes the key, which stays all zero for
// plain files.
TableImage::~TableImage() {
    if (encrypted && !bytes.empty()) sodium_memzero(bytes.data(), bytes.size());
    sodium_memzero(key.data(), key.size());
}

// The realtime clock is used because file mtimes come from it; a monotonic clock could not be
// compared with them.
int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Example: mtime 1,000,000,000 read at 1,020,000,000 needs 1,000,000,000 < 990,000,000, which is
// false, so the file is read again. Read at 1,040,000,000, the limit is 1,010,000,000 and the
// cached copy stands.
bool stillCurrent(const FileIdentity& cached, int64_t readAtNs, const FileIdentity& current) {
    return cached == current && current.mtimeNs < readAtNs - kRacyWindowNs;
}

namespace {

// The file checks of the statement batch running on this thread, if one runs.
struct BatchChecks {
    // The nesting count of live StatementBatch objects on this thread. Only the outermost one
    // resets the checks.
    int depth = 0;
    // catchUpFileChanges runs at most once per batch, on the first path not seen yet.
    bool caughtUp = false; // the kernel's change notes are applied for this batch
    // Missing paths are remembered too (exists false), so repeated lookups of an absent table stat
    // nothing.
    std::map<std::string, std::pair<bool, struct stat>> seen; // path -> (exists, status)
};
// Per thread, so batches on different threads never share or clear each other's checks.
thread_local BatchChecks t_batch;

} // namespace

// Outside a batch this is a plain stat(). Inside one, each path is looked up through the watcher
// once and the answer is reused for the rest of the batch. A file changed on disk mid-batch
// therefore still shows its first status until forgetChecked.
bool statPath(const std::string& path, struct stat& st) {
    if (t_batch.depth == 0) return ::stat(path.c_str(), &st) == 0;
    auto it = t_batch.seen.find(path);
    if (it == t_batch.seen.end()) {
        if (!t_batch.caughtUp) {
            catchUpFileChanges();
            t_batch.caughtUp = true;
        }
        struct stat fresh {};
        const bool exists = watchedStat(path, fresh);
        it = t_batch.seen.emplace(path, std::make_pair(exists, fresh)).first;
    }
    st = it->second.second;
    return it->second.first;
}

// Both the file and its folder are forgotten, because replacing a file by rename changes the
// folder too. The watcher forgets them even outside a batch.
void forgetChecked(const std::string& path) {
    forgetWatched(path);
    forgetWatched(folderOf(path));
    if (t_batch.depth == 0) return;
    t_batch.seen.erase(path);
    t_batch.seen.erase(folderOf(path));
}

// Directories, devices and missing paths all return false, and `id` is then left untouched.
bool statFile(const std::string& path, FileIdentity& id) {
    struct stat st {};
    if (!statPath(path, st) || !S_ISREG(st.st_mode)) return false;
    id = identityOf(st);
    return true;
}

namespace {

// Opens `path` for reading without ever blocking (a FIFO in place of a table would), and only
// as a regular file of at most kMaxTableFileBytes. Returns the descriptor; fills `id`.
int openTableFile(const std::string& path, const std::string& tableName, FileIdentity& id) {
    // O_NONBLOCK keeps open() from waiting for a writer if a FIFO sits at the path. The checks
    // below use fstat on the descriptor, so they describe the file actually opened even if the
    // path is replaced in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw DbError("The table \"" + tableName + "\" cannot be opened: " + std::strerror(errno) +
                      " (" + path + ")");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw DbError(cannotOpen(tableName, "not a regular file (" + path + ")"));
    }
    // Refused before any byte is read, so an oversized file never costs a 64 MiB-plus allocation.
    if (st.st_size > kMaxTableFileBytes) {
        ::close(fd);
        throw DbError(cannotOpen(tableName, "the file is larger than any table (" +
                                                std::to_string(st.st_size) + " bytes, " + path +
                                                ")"));
    }
    // Overwrites the caller's identity, which came from a stat of the path, with that of the
    // opened file. loadImage uses it for the remembered failure.
    id = identityOf(st);
    return fd;
}

// Reads the table file behind `fd` (identity `id`): the header first, the body only when the
// header is sound. Caller holds no lock.
std::shared_ptr<TableImage> readTableFile(int fd, const FileIdentity& id, const std::string& path,
                                          const std::string& tableName,
                                          const std::string& password, PlainFile plain) {
    auto image = std::make_shared<TableImage>();
    image->path = path;
    image->identity = id;
    // The size comes from the fstat identity. If the file grows afterwards only that many bytes
    // are read; if it shrinks, readExactly throws.
    const size_t size = size_t(id.size);
    uint8_t head[kSealHeaderMax] = {};
    // A file shorter than the largest header is read whole into `head`, and headSize is then the
    // file size.
    const size_t headSize = std::min(size, sizeof head);
    readExactly(fd, head, headSize, path);

    switch (fileKindOf(head, headSize)) {
    // A plain file is refused only when a password was given and the caller did not accept plain
    // files. With no password it is always taken.
    case FileKind::Plain:
        if (!password.empty() && plain == PlainFile::Refused)
            throw DbError(cannotOpen(tableName, "the file is not encrypted, but the table must "
                                                "be (" + path + ")"));
        image->bytes.resize(size);
        // The bytes already read into `head` start the image and the rest follows, so no byte is
        // read twice.
        std::memcpy(image->bytes.data(), head, headSize);
        readExactly(fd, image->bytes.data() + headSize, size - headSize, path);
        return image;
    case FileKind::Sealed: {
        // An empty string means the header is sound; any other text becomes the error.
        const std::string bad = readSealHeader(head, headSize, uint64_t(size), image->seal);
        if (!bad.empty()) throw DbError(cannotOpen(tableName, bad));
        // Checked after the header, so a damaged sealed file reports its damage even when no
        // password was given.
        if (password.empty()) throw DbError(cannotOpen(tableName, "no password given"));
        image->encrypted = true;
        image->key = fileKey(image->seal, password);
        // The body is read into the image's own block and decrypted there: one block of the
        // file's size, never copied.
        const size_t h = image->seal.headerSize;
        // Only the body, without the header, is kept. For example, with size 1000, h 64 and
        // headSize 128, the 64 body bytes in `head` are copied, then 872 more are read after them:
        // 936 = 1000 - 64.
        image->bytes.resize(size - h);
        std::memcpy(image->bytes.data(), head + h, headSize - h);
        readExactly(fd, image->bytes.data() + (headSize - h), size - headSize, path);
        if (!openSealedInPlace(image->seal, image->key, head, image->bytes))
            throw DbError(cannotOpen(tableName, "wrong password or damaged file"));
        // Reached only after a successful decryption.
        notePasswordSalt(image->seal, password);
        return image;
    }
    case FileKind::Unknown:
        break;
    }
    // FileKind::Unknown, and any kind the switch does not return for, ends here.
    throw DbError(cannotOpen(tableName, "not a table file (" + path + ")"));
}

// The remembered failure of opening `path` with identity `id` and this password, if any.
const Caches::FailedOpen* rememberedFailure(Caches& c, const std::string& path,
                                            const FileIdentity& id, const Key& digest) {
    // A failure applies only while the file is the same, unchanged version (stillCurrent) and the
    // password digest matches. sodium_memcmp compares in constant time.
    auto it = c.failures.find(path);
    if (it == c.failures.end()) return nullptr;
    for (const Caches::FailedOpen& f : it->second)
        if (stillCurrent(f.identity, f.failedAtNs, id) &&
            sodium_memcmp(f.passwordDigest.data(), digest.data(), digest.size()) == 0)
            return &f;
    return nullptr;
}

void rememberFailure(Caches& c, const std::string& path, Caches::FailedOpen failure) {
    // A crude bound: reaching the cap forgets every path's failures, not only the oldest.
    if (c.failures.size() >= kMaxRememberedFailures) c.failures.clear();
    auto& list = c.failures[path];
    // Entries of older versions of the file no longer matter.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Caches::FailedOpen& f) {
                                  return !(f.identity == failure.identity);
                              }),
               list.end());
    list.push_back(std::move(failure));
}

} // namespace

// Order of work: stat the path, look up the cache and remembered failures under the lock, then
// open and read the file without the lock, and take the lock again only to remember a failure or
// store the image. sodium_init may be called repeatedly.
ImagePtr loadImage(const std::string& path, const std::string& tableName,
                   const std::string& password, PlainFile plain) {
    if (sodium_init() < 0) throw DbError("The encryption library could not be initialised");
    Caches& c = caches();
    FileIdentity id;
    // A path that exists but is not a regular file gets a different message from a missing one.
    if (!statFile(path, id)) {
        struct stat st {};
        if (statPath(path, st))
            throw DbError(cannotOpen(tableName, "not a regular file (" + path + ")"));
        throw DbError("The table \"" + tableName + "\" does not exist (" + path + ")");
    }
    // Computed outside the lock; both the failure lookup and the stored entry use it.
    const Key digest = passwordDigest(password);
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.images.find(path); it != c.images.end()) {
            const auto& entry = it->second;
            // An entry is used only if the file is unchanged and was last modified safely before
            // it was loaded; otherwise the file is read again.
            if (stillCurrent(entry.image->identity, entry.loadedAtNs, id)) {
                const TableImage& img = *entry.image;
                // A cached plain image follows the same acceptance rule as readTableFile.
                if (!img.encrypted) {
                    if (password.empty() || plain == PlainFile::Accepted) return entry.image;
                    throw DbError(cannotOpen(tableName, "the file is not encrypted, but the "
                                                        "table must be (" + path + ")"));
                }
                if (password.empty()) throw DbError(cannotOpen(tableName, "no password given"));
                // Same password digest as the one that opened it: no key derivation.
                if (entry.openedWith &&
                    sodium_memcmp(entry.openedWith->data(), digest.data(), digest.size()) == 0)
                    return entry.image;
                // Another password is checked by deriving its key from the cached seal and
                // comparing it with the key that opened the image, so no decryption is needed. The
                // entry keeps its old digest, so this derivation repeats on each such call.
                const Key key = fileKey(img.seal, password);
                if (sodium_memcmp(key.data(), img.key.data(), key.size()) == 0)
                    return entry.image;
                throw DbError(cannotOpen(tableName, "wrong password or damaged file"));
            }
        }
        // Checked after the image cache, so a good cached image always wins over an older
        // remembered failure.
        if (const Caches::FailedOpen* f = rememberedFailure(c, path, id, digest))
            throw DbError(f->message);
    }

    // Taken before the file is opened, so stillCurrent's comparison against this time errs towards
    // reading again.
    const int64_t loadedAt = nowNs();
    // `id` now holds the opened file's identity, not the one from statFile.
    const int fd = openTableFile(path, tableName, id);
    std::shared_ptr<TableImage> image;
    try {
        image = readTableFile(fd, id, path, tableName, password, plain);
    } catch (const DbError& e) {
        ::close(fd);
        // A missing password is detected by its message text, so the wording in readTableFile and
        // this test must stay alike.
        const std::string message = e.what();
        // A missing password is the caller's, not the file's: nothing to remember.
        if (message.find("no password given") == std::string::npos) {
            std::lock_guard lock(c.mutex);
            rememberFailure(c, path, Caches::FailedOpen{id, loadedAt, digest, message});
        }
        // Rethrows the original DbError; the descriptor is already closed.
        throw;
    }
    ::close(fd);
    ImagePtr result = image;
    std::lock_guard lock(c.mutex);
    // The digest is stored only for sealed images; plain ones have no password to match.
    storeImage(c, result, loadedAt, result->encrypted ? std::optional<Key>(digest) : std::nullopt);
    return result;
}

// Looks at the first 16 bytes or fewer. An unopenable, non-regular or empty file counts as not
// encrypted, and neither the cache nor the batch checks are consulted.
bool fileIsEncrypted(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    uint8_t head[16] = {};
    ssize_t n = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n > 0 && fileKindOf(head, size_t(n)) == FileKind::Sealed;
}

// Steps: build the file data, check its size, write a temporary file and sync it, run the hook,
// rename over the table, sync the folder, then cache the new image.
ImagePtr writeImage(const std::string& path, const std::string& tableName,
                    std::vector<uint8_t> bytes, const std::string& password) {
    Caches& c = caches();
    auto image = std::make_shared<TableImage>();
    image->path = path;
    std::vector<uint8_t> fileData;
    if (password.empty()) {
        // Copied rather than moved, because `bytes` becomes the cached image at the end.
        fileData = bytes;
    } else {
        image->encrypted = true;
        // seal() also fills the image's seal info and key, so the cached entry can later check
        // passwords through fileKey.
        fileData = seal(bytes, password, image->seal, image->key);
    }
    // A table no reader would open again is not written: the file stays as it was.
    if (fileData.size() > static_cast<size_t>(kMaxTableFileBytes))
        throw DbError("The table \"" + tableName + "\" cannot be written: it would hold " +
                      std::to_string((fileData.size() + (size_t{1} << 20) - 1) >> 20) +
                      " MiB, more than the " + std::to_string(kMaxTableFileBytes >> 20) +
                      " MiB a table may hold to be opened again; it was left as it was");

    // Temporary file beside the table, synced, then renamed over it; the folder is synced so
    // that the rename itself survives a crash.
    const std::string folder = folderOf(path);
    // The pid plus six random bytes give a unique name. The leading dot makes listTables skip the
    // file.
    uint8_t rnd[6];
    randombytes_buf(rnd, sizeof rnd);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%d.%02x%02x%02x%02x%02x%02x.tmp", int(::getpid()),
                  rnd[0], rnd[1], rnd[2], rnd[3], rnd[4], rnd[5]);
    const std::string temp = folder + "/." + baseOf(path) + suffix;
    // O_EXCL makes creation fail rather than reuse an existing file of the same name. The mode
    // 0644 is reduced by the umask.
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
        // The data must be on disk before the rename points the table's name at it.
        if (::fsync(fd) != 0)
            throw DbError("The table \"" + tableName + "\" cannot be written: " +
                          std::strerror(errno));
        ::close(fd);
        // Marks the descriptor closed so the catch block below does not close it twice.
        fd = -1;
        // The hook is copied under the lock but called without it. The mutex is not recursive, so
        // a hook that used the store, for example setBeforeReplaceHook, would otherwise deadlock.
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard lock(c.mutex);
            hook = c.beforeReplace;
        }
        if (hook) hook(temp);
        // The temporary file lives in the table's folder, so the rename stays on one file system
        // and replaces the old file in one step.
        if (::rename(temp.c_str(), path.c_str()) != 0)
            throw DbError("The table \"" + tableName + "\" cannot be replaced: " +
                          std::strerror(errno) + " (" + path + ")");
    } catch (...) {
        // The temporary file is removed and the path's cached image dropped, so the next load
        // reads the file from disk.
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        {
            std::lock_guard lock(c.mutex);
            dropImage(c, path);
        }
        throw;
    }
    // Failure to sync the folder is ignored; the table has already been replaced by then.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }

    // Makes this thread's batch, if any, stat the new file and folder instead of reusing their old
    // status.
    forgetChecked(path);
    FileIdentity id;
    // The result is ignored. If the stat fails, `id` keeps size -1, which matches no real file, so
    // the entry is simply reloaded.
    statFile(path, id);
    image->identity = id;
    image->bytes = std::move(bytes);
    std::lock_guard lock(c.mutex);
    // The folder's listing is dropped because the write may have created a file that was not
    // listed.
    c.listings.erase(folder);
    // The entry has no stored digest, and it is stamped after the file's mtime. Within
    // kRacyWindowNs of the write, stillCurrent rejects it and loadImage reads the file again.
    storeImage(c, image, nowNs());
    return image;
}

// Opening with O_NONBLOCK and checking with fstat mirror openTableFile. The size comes from fstat
// and the whole file is read in one go.
std::string readRegularFile(const std::string& path, size_t maxBytes, const std::string& what) {
    const std::string named = what + " \"" + path + "\"";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw DbError(named + " cannot be read: " + std::strerror(errno));
    std::string data;
    try {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
            throw DbError(named + " is not a regular file");
        // Compared as unsigned 64-bit, so the off_t size and the size_t limit meet without a sign
        // mismatch.
        if (uint64_t(st.st_size) > maxBytes)
            throw DbError(named + " is too large (" + std::to_string(st.st_size) + " bytes)");
        data.resize(size_t(st.st_size));
        readExactly(fd, reinterpret_cast<uint8_t*>(data.data()), data.size(), path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return data;
}

// Returns sorted pairs (lower-cased name, file name) and caches them per folder while the folder's
// identity stays current.
std::shared_ptr<const std::vector<std::pair<std::string, std::string>>>
listTables(const std::string& folder) {
    struct stat st {};
    // Goes through statPath, so inside a batch the folder is stat'ed once. An empty folder name is
    // refused outright.
    if (folder.empty() || !statPath(folder, st) || !S_ISDIR(st.st_mode))
        throw DbError("The folder \"" + folder + "\" does not exist");
    // Adding, removing or renaming a file changes the folder's mtime, which invalidates the cached
    // listing.
    const FileIdentity id = identityOf(st);
    Caches& c = caches();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.listings.find(folder);
            it != c.listings.end() && stillCurrent(it->second.identity, it->second.listedAtNs, id))
            return it->second.tables;
    }
    // Taken before reading the folder, so a change made during the scan keeps the new listing from
    // being trusted too early.
    const int64_t listedAt = nowNs();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) throw DbError("The folder \"" + folder + "\" cannot be read");
    auto tables = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
    const std::string ext = lowerAscii(kTableExtension);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Dot files (temporary files, lock files) are skipped, as is any name not longer than the
        // extension alone.
        if (name.empty() || name[0] == '.' || name.size() <= ext.size()) continue;
        // If the extension were ".tbl", "Stock.TBL" would give the stem "Stock" and the pair
        // ("stock", "Stock.TBL"). The extension is matched without regard to case.
        const std::string stem = name.substr(0, name.size() - ext.size());
        if (lowerAscii(name.substr(stem.size())) != ext) continue;
        tables->emplace_back(lowerAscii(stem), name);
    }
    ::closedir(dir);
    // Sorting lets findTableFile binary-search. Names equal apart from case sit together, ordered
    // by file name.
    std::sort(tables->begin(), tables->end());
    std::lock_guard lock(c.mutex);
    // Replaces any older listing for the folder.
    c.listings[folder] = Caches::Listing{id, listedAt, tables};
    return tables;
}

std::string findTableFile(const std::string& folder, const std::string& name) {
    return findTableFile(*listTables(folder), name);
}

std::string findTableFile(const std::vector<std::pair<std::string, std::string>>& tables,
                          const std::string& name) {
    // Pairing with an empty file name places lower_bound on the first entry with this lower-cased
    // name.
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
        // EINTR is treated like a busy lock and tried again.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // errno is saved first because close() may change it.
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

// The moved-from object gets -1, so its destructor releases nothing.
TableLock::TableLock(TableLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

TableLock& TableLock::operator=(TableLock&& other) noexcept {
    if (this != &other) {
        // Closing the current descriptor releases the lock this object held before taking over the
        // other's.
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

TableLock::~TableLock() {
    if (m_fd >= 0) ::close(m_fd); // closing the descriptor releases the lock
}

// sqlite3_close_v2 accepts a null handle, and it defers the close while statements remain
// unfinalised.
void SqliteCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

// SQLite fills a block of twenty pages ahead for every page cache it creates, and a sorting or
// grouping statement creates one for its temporary table at every run: 87 kB allocated and
// written each time, and fresh memory for a thread's first statement. Pages are allocated one
// by one as needed instead. This can only be set before SQLite is first used in the process;
// when something else used it first, it stays as it is.
void configureSqliteOnce() {
    static std::once_flag once;
    // Runs once per process. The result is ignored: when SQLite is already initialised the call
    // fails and the default stays.
    std::call_once(once, [] { (void)sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0); });
}

} // namespace

SqlitePtr openMemoryDb() {
    configureSqliteOnce();
    sqlite3* db = nullptr;
    // Every connection is used by one thread only (read connections are per thread, write
    // connections per statement), so SQLite need not lock around each call.
    if (sqlite3_open_v2(":memory:", &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even when it fails, so it is closed before
        // throwing.
        sqlite3_close_v2(db);
        throw DbError("An in-memory database cannot be created");
    }
    // Errors then carry extended result codes instead of only the primary ones.
    sqlite3_extended_result_codes(db, 1);
    // A large sort (a catalogue many times the shipped one, ordered by price) spills into
    // temporary files; they stay in memory: the tables are in memory already, and writing the
    // candidate rows to the disk and reading them back cost more than the sort itself.
    sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    return SqlitePtr(db);
}

void loadWritable(sqlite3* db, const char* schema, const std::vector<uint8_t>& image,
                  const std::string& tableName) {
    // SQLite must own the buffer, because FREEONCLOSE frees it with sqlite3_free and RESIZEABLE
    // lets it grow. The caller's vector is therefore copied.
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!buf) throw DbError("Out of memory while opening the table \"" + tableName + "\"");
    std::memcpy(buf, image.data(), image.size());
    // With FREEONCLOSE set, SQLite frees the buffer even when deserialisation fails, so nothing
    // leaks on this throw.
    if (sqlite3_deserialize(db, schema, buf, sqlite3_int64(image.size()),
                            sqlite3_int64(image.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
        SQLITE_OK)
        throw DbError(cannotOpen(tableName, sqlite3_errmsg(db)));
}

std::vector<uint8_t> serializeSchema(sqlite3* db, const char* schema) {
    sqlite3_int64 size = 0;
    // Flags 0 ask SQLite for its own copy, which is freed with sqlite3_free once copied into the
    // vector. Null is reported as out of memory.
    unsigned char* data = sqlite3_serialize(db, schema, &size, 0);
    if (!data) throw DbError("A table image cannot be taken: out of memory");
    std::vector<uint8_t> out(data, data + size);
    sqlite3_free(data);
    return out;
}

void execSql(sqlite3* db, const std::string& sql, const std::string& what) {
    char* err = nullptr;
    // sqlite3_exec runs every statement in `sql` in turn. Its error text is preferred, with
    // sqlite3_errmsg used when it gives none; sqlite3_free accepts null.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw DbError(what + ": " + msg);
    }
}

void setBeforeReplaceHook(std::function<void(const std::string&)> hook) {
    // Set under the same lock writeImage takes to copy the hook, so a write sees either the old
    // function or the new one whole.
    std::lock_guard lock(caches().mutex);
    caches().beforeReplace = std::move(hook);
}

void clearCaches() {
    Caches& c = caches();
    std::lock_guard lock(c.mutex);
    c.images.clear();
    c.imageBytes = 0;
    c.listings.clear();
    c.failures.clear();
    // Derived keys are forgotten too, while the cache mutex is still held.
    forgetKeys();
}

} // namespace dbc::detail

namespace dbc {

// Nested batches on one thread share one set of checks; only the depth grows.
StatementBatch::StatementBatch() { ++detail::t_batch.depth; }

StatementBatch::~StatementBatch() {
    // Only the outermost batch's end clears the remembered statuses and lets the next batch catch
    // up with file changes again.
    if (--detail::t_batch.depth == 0) {
        detail::t_batch.seen.clear();
        detail::t_batch.caughtUp = false;
    }
}

} // namespace dbc
