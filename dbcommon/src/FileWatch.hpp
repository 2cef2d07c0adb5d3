// SPDX-License-Identifier: MIT
// The status of the files a statement batch checks, kept between batches while the kernel
// reports no change. Every file check is a system call, and the files of a calculation are
// checked at every calculation; with the kernel's change notes (inotify) a batch whose files
// are unchanged costs one read of those notes instead of a stat() per file.
//
// A kept status is given out only while nothing that could change it has happened: the file
// itself (contents, times, permissions, links), and every folder on the way to it, symbolic
// links followed (entries added, removed or renamed, permissions). Paths on file systems whose
// changes the kernel may not see (network and user-space file systems) and paths that cannot
// be watched are stat()ed every time, as are paths that do not exist. The kernel does not
// report a file system mounted over a folder on the way; the program folder is not expected
// to change that way while the program runs.
#pragma once

#include <cstdint>
#include <string>

#include <sys/stat.h>

namespace dbc::detail {

// Applies the change notes that arrived since the last call: every kept status they concern
// is dropped. A batch calls this once, before its first check.
void catchUpFileChanges();

// The status of `path` (absolute), from what is kept when nothing changed since it was taken,
// else from stat() (and kept when it can be watched). Returns whether `path` exists.
bool watchedStat(const std::string& path, struct stat& st);

// Drops what is kept of `path` (after this process wrote it).
void forgetWatched(const std::string& path);

// How many times watchedStat() asked the kernel for a status (for tests).
uint64_t watchedStatCalls();

} // namespace dbc::detail
