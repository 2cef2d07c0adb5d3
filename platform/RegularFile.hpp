// SPDX-License-Identifier: MIT
// Reading a whole data file safely: only a regular file is read (a FIFO, a device or a folder
// would block the reader or never end), and never more than a limit that no real file of its
// kind reaches. Plain C++, no Qt: the libraries, the tools and the program all read through it.
#pragma once

#include <cstddef>
#include <string>

namespace qel::files {

enum class ReadStatus {
    Ok,
    Missing,    // no such file (or a path through a missing folder)
    NotRegular, // a FIFO, a device, a socket or a folder
    TooLarge,   // more bytes than the limit
    Unreadable, // no read right, or an input/output error
};

struct FileContents {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;   // the whole file when status is Ok, else empty
    std::string message; // why not, naming the file ("\"/x/Settings.ini\": not a regular file")
    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the file at `path` (a symbolic link is followed) when it is a regular file of at most
// `maxBytes` bytes. Opening never blocks, also not on a FIFO.
FileContents readRegularFile(const std::string& path, std::size_t maxBytes);

// "1 MiB", "512 kB": a limit as a message shows it.
std::string sizeText(std::size_t bytes);

} // namespace qel::files
