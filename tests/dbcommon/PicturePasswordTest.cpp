// SPDX-License-Identifier: MIT
// Passwords from pictures: the first black pixel of each of the columns 0 to 11.
#include "DbError.hpp"
#include "Locations.hpp"
#include "PicturePassword.hpp"
#include "TestFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace dbctest;

namespace {

// Writes `v` little-endian, low byte first, as BMP headers require: 0x1234 becomes the bytes 0x34,
// 0x12.
void put16(std::vector<uint8_t>& d, uint16_t v) {
    d.push_back(uint8_t(v));
    d.push_back(uint8_t(v >> 8));
}
// Writes `v` as four little-endian bytes, shifting by 0, 8, 16 and 24 bits in turn.
void put32(std::vector<uint8_t>& d, uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(uint8_t(v >> (8 * i)));
}

// A BMP of `w` x `h` pixels, black where `black(x, y)` holds (y from the top), otherwise white.
std::vector<uint8_t> makeBmp(int w, int h, int bpp, bool topDown,
                             const std::function<bool(int, int)>& black) {
    // Each pixel row is padded to a multiple of four bytes. For w = 16 at 24 bpp: (384 + 31) / 32
    // * 4 = 48 bytes. For w = 12 at 24 bpp: (288 + 31) / 32 * 4 = 36 bytes.
    const size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    // Only the 8-bit form carries a colour table: 256 entries of four bytes each.
    const uint32_t paletteSize = bpp == 8 ? 256 * 4 : 0;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and any palette.
    const uint32_t offset = 14 + 40 + paletteSize;
    std::vector<uint8_t> d;
    d.push_back('B');
    d.push_back('M');
    // The total file size is the header bytes plus `stride` bytes for each of the `h` rows.
    put32(d, uint32_t(offset + stride * h));
    put32(d, 0);
    put32(d, offset);
    put32(d, 40);
    put32(d, uint32_t(w));
    // A negative height marks rows stored top row first. Casting -h to uint32_t keeps its
    // two's-complement bits.
    put32(d, uint32_t(topDown ? -h : h));
    put16(d, 1);
    put16(d, uint16_t(bpp));
    // No compression. This is followed by the pixel data size, the two resolution fields and the
    // number of palette colours used.
    put32(d, 0);
    put32(d, uint32_t(stride * h));
    put32(d, 2835);
    put32(d, 2835);
    put32(d, bpp == 8 ? 256 : 0);
    put32(d, 0);
    if (bpp == 8) {
        // Entry 0 is white, entry 7 is black, the rest grey.
        for (int i = 0; i < 256; ++i) {
            // Palette entries are blue, green, red and a zero reserved byte, so every entry is a
            // grey level.
            const uint8_t v = i == 7 ? 0 : (i == 0 ? 255 : 128);
            d.insert(d.end(), {v, v, v, 0});
        }
    }
    for (int row = 0; row < h; ++row) {
        // In a bottom-up file the first stored row is the picture's last one, so `y` runs from h -
        // 1 down to 0 in that case.
        const int y = topDown ? row : h - 1 - row;
        // The line starts zero-filled, so the padding bytes past `w` pixels stay zero.
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < w; ++x) {
            const bool b = black(x, y);
            if (bpp == 8) {
                // An 8-bit pixel is a palette index: 7 for black, 0 for white.
                line[size_t(x)] = b ? 7 : 0;
            } else {
                const int bytes = bpp / 8;
                // Every colour byte of a pixel is 0 for black and 255 for white.
                for (int k = 0; k < bytes; ++k) line[size_t(x * bytes + k)] = b ? 0 : 255;
                if (bpp == 32 && b) line[size_t(x * 4 + 3)] = 255; // alpha does not count
            }
        }
        d.insert(d.end(), line.begin(), line.end());
    }
    return d;
}

// Column x has black pixels from row 30 + 5 * x on, and again lower down; column 5 has none.
bool pattern(int x, int y) {
    // Column 5 has no black pixel, so it adds no character to the password.
    if (x == 5) return false;
    if (x >= 12) return y == 0; // beyond the twelve columns: ignored
    // Row 100 is always below the first black pixel: even column 11 starts at 30 + 55 = 85. So the
    // lower pixel tests that only the first one counts.
    return y == 30 + 5 * x || y == 100;
}

// Each counted column gives the character 128 minus its first black row. Column 0 gives 128 - 30 =
// 98 and column 11 gives 128 - 85 = 43, for eleven characters in all.
const std::string kExpected = [] {
    std::string s;
    for (int x = 0; x < 12; ++x)
        if (x != 5) s += char(128 - (30 + 5 * x));
    return s;
}();

struct BmpCase {
    const char* name;
    int bpp;
    bool topDown;
};
// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }


class PicturePasswordFormats : public ::testing::TestWithParam<BmpCase> {};

TEST_P(PicturePasswordFormats, ReadsTheFirstBlackPixelPerColumn) {
    TestFolder dir;
    // The picture is 16 columns wide, so columns 12 to 15 have a black pixel on row 0. Counted,
    // that pixel would add code 128. The expected value shows these columns are skipped.
    writeFile(dir.file("pic.bmp"), makeBmp(16, 128, GetParam().bpp, GetParam().topDown, pattern));
    EXPECT_EQ(dbc::PicturePassword(dir.file("pic.bmp")), kExpected);
}

// The last argument names each instance after its case, for example
// `Formats/PicturePasswordFormats.ReadsTheFirstBlackPixelPerColumn/Rgb24TopDown`.
INSTANTIATE_TEST_SUITE_P(Formats, PicturePasswordFormats,
                         ::testing::Values(BmpCase{"Rgb24", 24, false},
                                           BmpCase{"Rgb24TopDown", 24, true},
                                           BmpCase{"Rgba32", 32, false},
                                           BmpCase{"Paletted8", 8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PicturePassword, TopRowGivesCode128AndBlankPictureGivesNothing) {
    TestFolder dir;
    // A black pixel on row 0 gives 128 - 0 = 128, the largest code a column can give.
    writeFile(dir.file("top.bmp"), makeBmp(12, 128, 24, false, [](int x, int y) {
                  return x == 0 && y == 0;
              }));
    EXPECT_EQ(dbc::PicturePassword(dir.file("top.bmp")), "\xC2\x80"); // U+0080 in UTF-8
    writeFile(dir.file("blank.bmp"), makeBmp(12, 128, 24, false, [](int, int) { return false; }));
    // A picture without black pixels yields an empty password rather than an error.
    EXPECT_EQ(dbc::PicturePassword(dir.file("blank.bmp")), "");
}

TEST(PicturePassword, UnreadablePicturesFail) {
    TestFolder dir;
    EXPECT_THROW(dbc::PicturePassword(dir.file("missing.bmp")), dbc::DbError);
    writeFile(dir.file("short.bmp"), {'B', 'M', 1, 2, 3});
    EXPECT_THROW(dbc::PicturePassword(dir.file("short.bmp")), dbc::DbError);
    auto data = makeBmp(12, 128, 24, false, pattern);
    // With stride 36 and 128 rows the pixel data is 4608 bytes. Dropping 100 bytes leaves the
    // header intact but the rows incomplete.
    data.resize(data.size() - 100); // pixel rows cut off
    writeFile(dir.file("cut.bmp"), data);
    EXPECT_THROW(dbc::PicturePassword(dir.file("cut.bmp")), dbc::DbError);
}

TEST(PicturePassword, ByNameReadsTheShippedPicture) {
    TestFolder dir;
    std::filesystem::create_directory(dir.file("security"));
    // The picture is looked up by name as `security/<name>.bmp` under the program folder, which
    // the next line points at the test folder.
    writeFile(dir.file("security/Bitmap_9.bmp"), makeBmp(12, 128, 24, false, pattern));
    dbc::setProgramFolderOverride(dir.path());
    EXPECT_EQ(dbc::picturePasswordByName("Bitmap_9"), kExpected);
    // No `Bitmap_8.bmp` was written, so the lookup fails with DbError.
    EXPECT_THROW(dbc::picturePasswordByName("Bitmap_8"), dbc::DbError);
    // Clears the override so later tests see the normal program folder again.
    dbc::setProgramFolderOverride("");
}

} // namespace
