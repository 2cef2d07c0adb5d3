// SPDX-License-Identifier: MIT
// Writing a whole data file safely: the new contents go to a temporary file beside the target,
// every step is checked (each write, the flush to disk, the close, the rename), and only a
// complete file replaces the old one. On any failure (a full disk, a size limit, a read-only
// folder) the old file stays whole and the message names the file and the cause.
// Plain C++, no Qt.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace qel::files {

struct WriteResult {
    bool ok = false;
    std::string message; // why not, naming the file ("\"/x/Settings.ini\": No space left ...")
};

// Replaces the file at `path` by `bytes`. An existing file keeps its access rights; a new one
// gets the rights the process's file-creation mask leaves of rw-rw-rw-. A symbolic link at
// `path` is replaced by a regular file only where the link's target cannot be resolved; else
// the target is written.
WriteResult writeFileAtomically(const std::string& path, std::string_view bytes);

// The exclusive lock of one file, held on a hidden ".<name>.lock" beside it, from before the
// file is read until after it is replaced, so that two writers that each read, change and
// write the file never lose each other's change. The lock goes with the process, also when it
// is killed. Waits at most `wait` for another holder.
class FileLock {
public:
    explicit FileLock(const std::string& path,
                      std::chrono::milliseconds wait = std::chrono::seconds(10));
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0; }
    // Why the lock could not be taken, naming the file; empty when it is held.
    const std::string& message() const { return m_message; }

private:
    int m_fd = -1;
    std::string m_message;
};

} // namespace qel::files
