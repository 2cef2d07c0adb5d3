// SPDX-License-Identifier: MIT
// Two ways to make file writes fail the way a full disk does, for the tests of the writers:
//
// - SmallTmpfs mounts a small tmpfs and fills it (needs the right to mount; a test skips with
//   the reason where the machine does not allow it);
// - FileSizeLimit lowers the process's file-size limit, so that every write beyond it fails
//   (EFBIG) part-way, as on a full disk. It runs everywhere.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qeltest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        // A write beyond the limit raises SIGXFSZ; ignored, the write fails with EFBIG.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_ok = false;
};

class SmallTmpfs {
public:
    // Mounts a tmpfs of `bytes` at the (existing, empty) folder `at`.
    SmallTmpfs(const std::string& at, unsigned bytes) : m_at(at) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            m_mounted = true;
        else
            m_why = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
    }
    ~SmallTmpfs() {
        if (m_mounted)
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool mounted() const { return m_mounted; }
    const std::string& why() const { return m_why; }

    // Fills what is left of the file system with one file; true when it is full.
    bool fill() const {
        const std::string path = m_at + "/filler";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        char block[4096] = {};
        bool full = false;
        while (true) {
            const ssize_t n = ::write(fd, block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                full = errno == ENOSPC;
                break;
            }
            if (n < static_cast<ssize_t>(sizeof block)) {
                // The last bytes that still fitted; the next write reports the full disk.
                continue;
            }
        }
        ::close(fd);
        return full;
    }

private:
    std::string m_at;
    bool m_mounted = false;
    std::string m_why;
};

} // namespace qeltest
