// SPDX-License-Identifier: MIT
#include "AtomicFile.hpp"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel::files {

namespace {

// The path is wrapped in plain double quotes with no escaping, so each message begins like
// "\"/x/Settings.ini\": ...".
std::string quoted(const std::string& path) { return "\"" + path + "\""; }

WriteResult failed(const std::string& path, const std::string& why) {
    return WriteResult{false, quoted(path) + ": " + why};
}

// The file a write goes to: the target of a symbolic link (so that a settings file linked
// from elsewhere stays linked), else the path itself.
std::string resolvedTarget(const std::string& path) {
    // lstat looks at the link itself rather than its target. A missing path, or one that is not a
    // link, is returned unchanged.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    // realpath with a null buffer allocates its result, hence the std::free below. For a dangling
    // link it fails and the link path itself is used, so the later rename replaces the link with a
    // regular file.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string out = real;
    std::free(real);
    return out;
}

// "a/b.ini" gives "a", "/b.ini" gives "/" and "b.ini" gives ".". The temporary file and the lock
// therefore lie in the target's own folder, which a rename that replaces the target requires.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

WriteResult writeFileAtomically(const std::string& requested, std::string_view bytes) {
    const std::string path = resolvedTarget(requested);
    const std::string folder = folderOf(path);
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // A directory, device or FIFO is refused before any temporary file is created.
    if (exists && !S_ISREG(old.st_mode))
        return failed(requested, "not a regular file");

    // A temporary name of this process and call; created exclusively, so that no other
    // writer's file is ever reused.
    static std::atomic<unsigned> serial{0};
    std::string temporary;
    int fd = -1;
    // At most 100 names are tried. Each attempt takes a new serial, so a leftover file with the
    // same pid is skipped on EEXIST, while any other error ends at once. O_NOFOLLOW keeps a link
    // placed at the temporary name from being followed.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/." + nameOf(path) + "." + std::to_string(::getpid()) + "." +
                    std::to_string(serial.fetch_add(1)) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                    0666);
        if (fd < 0 && errno != EEXIST)
            return failed(requested, std::string("cannot be written: ") + std::strerror(errno));
    }
    if (fd < 0)
        return failed(requested, "cannot be written: no temporary file could be created");

    // The target is left untouched; the error number is passed in because close and unlink may
    // change errno.
    const auto abandon = [&](int error, const char* step) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return failed(requested, std::string("cannot be written (") + step +
                                     "): " + std::strerror(error) +
                                     "; the file was left as it was");
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried. A write of 0 bytes with data still left is reported as
        // ENOSPC, so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon(n < 0 ? errno : ENOSPC, "write");
        done += static_cast<std::size_t>(n);
    }
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    // It is applied before the rename, so the new file never appears with other rights.
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        return abandon(errno, "access rights");
    // A file system may report a full disk only here.
    if (::fsync(fd) != 0)
        return abandon(errno, "flush");
    // Close can report write errors only now. The descriptor is gone either way, so only the
    // temporary file is removed.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed(requested, std::string("cannot be written (close): ") +
                                     std::strerror(error) + "; the file was left as it was");
    }
    // A rename within one folder replaces the target in one step: readers see either the old file
    // or the whole new one.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failed(requested, std::string("cannot be written (rename): ") +
                                     std::strerror(error) + "; the file was left as it was");
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If the folder cannot be opened or synced, this is not reported, because the replacement has
    // already taken place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return WriteResult{true, {}};
}

FileLock::FileLock(const std::string& requested, std::chrono::milliseconds wait) {
    const std::string path = resolvedTarget(requested);
    const std::string lockPath = folderOf(path) + "/." + nameOf(path) + ".lock";
    // An existing lock file is reused and is not removed afterwards. O_NOFOLLOW refuses a link at
    // the lock name.
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (m_fd < 0) {
        m_message = quoted(requested) + ": cannot be locked (" + quoted(lockPath) + ": " +
                    std::strerror(errno) + ")";
        return;
    }
    const auto until = std::chrono::steady_clock::now() + wait;
    // The lock is polled every 2 ms; with the default 10 s wait that is about 5000 tries. EINTR is
    // retried, and any other error gives up at once.
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() > until) {
            ::close(m_fd);
            m_fd = -1;
            m_message = quoted(requested) +
                        (error == EWOULDBLOCK ? std::string(": is being written by another program")
                                              : ": cannot be locked: " +
                                                    std::string(std::strerror(error)));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Closing this descriptor, the only one of its open file, releases the flock.
FileLock::~FileLock() {
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

} // namespace qel::files
