// SPDX-License-Identifier: MIT
#include "PicturePassword.hpp"

#include "DbError.hpp"
#include "IniReader.hpp"
#include "Locations.hpp"
#include "RegularFile.hpp"
#include "TableStore.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace dbc {

namespace {

// Little-endian reads of BMP fields; every caller has already checked that the file is long enough
// for the field it reads.
uint32_t u32(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 |
           uint32_t(d[at + 3]) << 24;
}
uint16_t u16(const std::vector<uint8_t>& d, size_t at) {
    return uint16_t(d[at] | d[at + 1] << 8);
}

// A password picture is a few kilobytes; no picture of any use comes near this.
constexpr size_t kMaxPictureBytes = 16u << 20;

// The pixels of an uncompressed BMP, as "is black" per pixel, rows from the top.
struct BlackMap {
    int width = 0, height = 0;
    std::vector<bool> black;
    // The map is row-major: pixel (x, y) sits at y * width + x, with y counted from the top.
    bool at(int x, int y) const { return black[size_t(y) * size_t(width) + size_t(x)]; }
};

// Validates the header, builds a black-or-not palette for 1, 4 and 8 bits, and marks a pixel black
// when its colour bits are all zero; any other layout throws DbError.
BlackMap readBmp(const std::string& path) {
    const std::string file = detail::readRegularFile(path, kMaxPictureBytes, "The password picture");
    const std::vector<uint8_t> d(file.begin(), file.end());
    const std::string bad = "The password picture \"" + path + "\" is not an uncompressed bitmap";
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') throw DbError(bad);
    const uint32_t dataOffset = u32(d, 10);
    const uint32_t headerSize = u32(d, 14);
    int64_t width = 0, height = 0;
    uint16_t bpp = 0;
    uint32_t compression = 0, paletteCount = 0;
    size_t paletteEntry = 4;
    // A 12-byte core header holds 16-bit sizes and three-byte palette entries. The longer headers
    // hold 32-bit sizes, the compression and the palette count at fixed offsets.
    if (headerSize == 12) { // core header
        width = u16(d, 18);
        height = int16_t(u16(d, 20));
        bpp = u16(d, 24);
        paletteEntry = 3;
    } else if (headerSize >= 40 && d.size() >= 14 + size_t(headerSize)) {
        width = int32_t(u32(d, 18));
        height = int32_t(u32(d, 22));
        bpp = u16(d, 28);
        compression = u32(d, 30);
        paletteCount = u32(d, 46);
    } else {
        throw DbError(bad);
    }
    // BI_RGB, or BI_BITFIELDS for 16/32 bit with the usual masks (any set bit is not black).
    if (!(compression == 0 || (compression == 3 && (bpp == 16 || bpp == 32))))
        throw DbError(bad);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) throw DbError(bad);
    // A negative height marks rows stored from the top; otherwise the file stores the bottom row
    // first.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) throw DbError(bad);

    std::vector<bool> paletteBlack;
    if (bpp <= 8) {
        // A palette count of zero means the full 2^bpp entries, for example 16 for 4 bits. An
        // entry is black when its first three bytes are zero.
        const size_t count = paletteCount ? paletteCount : (size_t(1) << bpp);
        const size_t at = 14 + headerSize;
        if (count > 256 || at + count * paletteEntry > d.size()) throw DbError(bad);
        for (size_t i = 0; i < count; ++i) {
            const size_t p = at + i * paletteEntry;
            paletteBlack.push_back(d[p] == 0 && d[p + 1] == 0 && d[p + 2] == 0);
        }
    }
    // The default masks are 5-5-5 for 16 bits and the low three bytes for 32 bits. With bitfields
    // compression, the three masks after the 40-byte header replace them. Bits outside the masks,
    // such as alpha, do not count.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (compression == 3) {
        const size_t at = 14 + 40; // after the 40-byte header, or inside a longer one
        if (at + 12 > d.size()) throw DbError(bad);
        masks[0] = u32(d, at), masks[1] = u32(d, at + 4), masks[2] = u32(d, at + 8);
    }
    const uint32_t colourMask = masks[0] | masks[1] | masks[2];

    // Each row is padded to a multiple of four bytes: 10 pixels at 24 bits take 30 bytes and are
    // stored as 32. All rows must fit inside the file.
    const size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
    if (size_t(dataOffset) + stride * size_t(height) > d.size()) throw DbError(bad);
    BlackMap map;
    map.width = int(width);
    map.height = int(height);
    map.black.resize(size_t(width) * size_t(height));
    for (int64_t y = 0; y < height; ++y) {
        // Row 0 of the map is the file's last row unless the picture is top-down.
        const size_t fileRow = topDown ? size_t(y) : size_t(height - 1 - y);
        const uint8_t* row = d.data() + dataOffset + fileRow * stride;
        for (int64_t x = 0; x < width; ++x) {
            bool black = false;
            switch (bpp) {
            case 1:
            case 4:
            case 8: {
                const size_t bit = size_t(x) * bpp;
                // Pixels are packed from the high bits. At 4 bits, x = 3 gives bit 12, which is
                // the low nibble of byte 1. An index past the palette throws.
                const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                if (index >= paletteBlack.size()) throw DbError(bad);
                black = paletteBlack[index];
                break;
            }
            case 16:
                black = ((row[x * 2] | row[x * 2 + 1] << 8) & colourMask) == 0;
                break;
            case 24:
                black = row[x * 3] == 0 && row[x * 3 + 1] == 0 && row[x * 3 + 2] == 0;
                break;
            case 32: {
                const uint32_t v = uint32_t(row[x * 4]) | uint32_t(row[x * 4 + 1]) << 8 |
                                   uint32_t(row[x * 4 + 2]) << 16 | uint32_t(row[x * 4 + 3]) << 24;
                black = (v & colourMask) == 0;
                break;
            }
            }
            map.black[size_t(y) * size_t(width) + size_t(x)] = black;
        }
    }
    return map;
}

// Writes codes below 0x80 as one byte and others as two, which covers the codes 1 to 128 that the
// password uses; 128 becomes two bytes.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += char(code);
    } else {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

// For each of the first 12 columns, the topmost black pixel among the first 128 rows gives one
// character, 128 minus its row: a black pixel at row 63 gives 'A'. A column with no black adds
// nothing, so an all-white picture gives an empty password.
std::string PicturePassword(const std::string& picturePath) {
    const BlackMap map = readBmp(picturePath);
    std::string password;
    const int columns = std::min(map.width, 12);
    const int rows = std::min(map.height, 128);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            if (map.at(x, y)) {
                appendUtf8(password, unsigned(128 - y)); // codes 1..128, as UTF-8
                break;
            }
    return password;
}

// Uses a file named in the PasswordPictures section of aliases.ini, resolved like an alias path;
// otherwise security/<name>.bmp under the program folder.
std::string passwordPicturePath(const std::string& pictureName) {
    const std::string set =
        readIniValue(programFolder() + "/aliases.ini", "PasswordPictures", pictureName);
    if (!set.empty()) return ResolveAliasPath(set);
    return programFolder() + "/security/" + pictureName + ".bmp";
}

// Passwords are cached per resolved path under one mutex, and a picture is decoded again when
// stillCurrent rejects the kept identity.
std::string picturePasswordByName(const std::string& pictureName) {
    static std::mutex mutex;
    struct Entry {
        detail::FileIdentity identity;
        int64_t readAtNs = 0;
        std::string password;
    };
    static std::map<std::string, Entry> cache;
    const std::string path = passwordPicturePath(pictureName);
    detail::FileIdentity id;
    // Reading the path through qel::files::readRegularFile supplies the message used in the error.
    if (!detail::statFile(path, id)) {
        // Say why: missing, or something that is no file (a FIFO, a device).
        const qel::files::FileContents file = qel::files::readRegularFile(path, kMaxPictureBytes);
        throw DbError("The password picture cannot be read: " +
                      (file.ok() ? "\"" + path + "\"" : file.message));
    }
    std::lock_guard lock(mutex);
    auto it = cache.find(path);
    if (it != cache.end() && detail::stillCurrent(it->second.identity, it->second.readAtNs, id))
        return it->second.password;
    // The time is taken before decoding, so it is never later than the read.
    const int64_t readAt = detail::nowNs();
    std::string password = PicturePassword(path);
    cache[path] = Entry{id, readAt, password};
    return password;
}

} // namespace dbc
