// SPDX-License-Identifier: MIT
#include "ElfCheck.hpp"

#include <cerrno>
#include <cstring>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel::platform {

namespace {

#if defined(__x86_64__)
// This is the processor of the build. EM_NONE, used on any other processor, switches off the
// e_machine check below.
constexpr Elf64_Half kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kMachine = EM_AARCH64;
#else
constexpr Elf64_Half kMachine = EM_NONE; // not checked
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The file's EI_DATA must match the build's byte order, or the multi-byte header fields below
// would be misread.
constexpr unsigned char kByteOrder = ELFDATA2LSB;
#else
constexpr unsigned char kByteOrder = ELFDATA2MSB;
#endif

// Closes the file on every return path of elfLoadProblem.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// pread reads at an absolute offset, so no file position is shared. Short reads are continued, and
// end of file or an error gives false.
bool readAt(int fd, void* buffer, size_t size, off_t offset) {
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// [offset, offset + size) within [0, fileSize), without overflow.
bool inside(uint64_t offset, uint64_t size, uint64_t fileSize) {
    // Example: offset 100, size 50, fileSize 120: 100 <= 120 but 50 > 20, so false. Subtracting
    // instead of adding avoids the wrap-around of offset + size.
    return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

// Returns the empty string when every check passes, else a short reason.
std::string elfLoadProblem(const std::string& path) {
    // O_NONBLOCK keeps open from waiting on a FIFO, which the S_ISREG check then rejects.
    Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0)
        return errno == ENOENT ? "no such file" : std::strerror(errno);
    struct stat st {};
    if (::fstat(d.fd, &st) != 0)
        return std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    const auto fileSize = static_cast<uint64_t>(st.st_size);

    Elf64_Ehdr h{};
    if (fileSize < sizeof h || !readAt(d.fd, &h, sizeof h, 0))
        return "not an ELF file (too short)";
    if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0)
        return "not an ELF file";
    // Only 64-bit ELF files in the build's byte order are accepted.
    if (h.e_ident[EI_CLASS] != ELFCLASS64 || h.e_ident[EI_DATA] != kByteOrder)
        return "an ELF file for another kind of machine";
    if (kMachine != EM_NONE && h.e_machine != kMachine)
        return "an ELF file for another processor";
    if (h.e_type != ET_DYN && h.e_type != ET_EXEC)
        return "not a shared library";
    // The entry size must equal Elf64_Phdr so that the table can be read directly into the vector.
    if (h.e_phnum == 0 || h.e_phentsize != sizeof(Elf64_Phdr))
        return "a damaged ELF file (no program headers)";
    // At most 65535 entries of 56 bytes, so the product cannot overflow.
    const uint64_t tableSize = uint64_t(h.e_phnum) * sizeof(Elf64_Phdr);
    if (!inside(h.e_phoff, tableSize, fileSize))
        return "the file is truncated (its program headers lie beyond its end)";

    std::vector<Elf64_Phdr> headers(h.e_phnum);
    if (!readAt(d.fd, headers.data(), tableSize, off_t(h.e_phoff)))
        return "the file cannot be read";
    for (const Elf64_Phdr& p : headers) {
        // Every part of the file the loader maps or reads must exist.
        if (p.p_type == PT_NULL || p.p_filesz == 0)
            continue;
        if (!inside(p.p_offset, p.p_filesz, fileSize))
            return "the file is truncated (a segment lies beyond its end)";
    }
    return {};
}

} // namespace qel::platform
