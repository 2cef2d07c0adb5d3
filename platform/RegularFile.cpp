// SPDX-License-Identifier: MIT
#include "RegularFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel::files {

namespace {

// Builds a result with empty bytes and the file named in quotes. For path /x/a and why "no such
// file" the message is "\"/x/a\": no such file".
FileContents failure(ReadStatus status, const std::string& path, const std::string& why) {
    FileContents r;
    r.status = status;
    r.message = "\"" + path + "\": " + why;
    return r;
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    // Runs on every return path of readRegularFile. A failed open leaves fd negative, and that is
    // not closed.
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// Whole MiB are tried first, then whole kB, else plain bytes. For example 1048576 gives "1 MiB",
// 524288 gives "512 kB" and 1536 gives "1536 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes >> 10) + " kB";
    return std::to_string(bytes) + " bytes";
}

FileContents readRegularFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0) {
        // errno is saved at once, before any later call can overwrite it.
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return failure(ReadStatus::Missing, path, "no such file");
        // ENXIO is the error Linux gives, for instance, when opening a socket, so it is reported
        // as not a regular file.
        if (e == ENXIO)
            return failure(ReadStatus::NotRegular, path, "not a regular file");
        return failure(ReadStatus::Unreadable, path, std::strerror(e));
    }
    struct stat st {};
    if (::fstat(d.fd, &st) != 0)
        return failure(ReadStatus::Unreadable, path, std::strerror(errno));
    // fstat on the open descriptor tests the very file that was opened, which also covers a
    // symbolic link already followed.
    if (!S_ISREG(st.st_mode))
        return failure(ReadStatus::NotRegular, path, "not a regular file");
    const std::string tooLarge = "larger than " + sizeText(maxBytes) + ", not a file of its kind";
    // The reported size is refused before anything is allocated, so an oversized file never
    // reserves memory.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return failure(ReadStatus::TooLarge, path, tooLarge);

    FileContents r;
    r.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // Read one byte beyond the limit at most: a file that grows meanwhile is caught too.
    while (true) {
        // A full buffer grows by at most 64 KiB, and never beyond maxBytes + 1. With maxBytes 100
        // and a 100-byte file, the buffer grows to 101 and read returns 0, which gives Ok. If the
        // file has grown, one more byte arrives, done becomes 101, and the next pass reports
        // TooLarge.
        if (done == r.bytes.size()) {
            if (done > maxBytes)
                return failure(ReadStatus::TooLarge, path, tooLarge);
            r.bytes.resize(done + std::min<std::size_t>(65536, maxBytes + 1 - done));
        }
        const ssize_t n = ::read(d.fd, r.bytes.data() + done, r.bytes.size() - done);
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failure(ReadStatus::Unreadable, path, std::strerror(errno));
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (done > maxBytes)
        return failure(ReadStatus::TooLarge, path, tooLarge);
    // The buffer is trimmed to the bytes actually read, since the file may have shrunk after
    // fstat.
    r.bytes.resize(done);
    r.status = ReadStatus::Ok;
    return r;
}

} // namespace qel::files
