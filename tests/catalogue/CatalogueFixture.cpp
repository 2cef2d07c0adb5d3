// SPDX-License-Identifier: MIT
#include "CatalogueFixture.hpp"

#include "Locations.hpp"
#include "PicturePassword.hpp"
#include "TableFile.hpp"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace cattest {

namespace {

// Appends the low byte first, so each value lands little-endian as the BMP header fields expect.
void put16(std::string& d, uint16_t v) {
    d.push_back(char(v & 0xff));
    d.push_back(char(v >> 8));
}
// Same little-endian order for four bytes: bits 0 to 7 first, bits 24 to 31 last.
void put32(std::string& d, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        d.push_back(char((v >> (8 * i)) & 0xff));
}

} // namespace

// Each of the twelve columns holds one password character: in column x only the pixel in row 128
// minus the character's code is black, so 'a' (97) blackens row 31 of its column; columns past the
// password's end stay white.
void writePasswordPicture(const std::string& path, const std::string& password) {
    if (password.size() > 12)
        throw std::invalid_argument("a picture holds at most twelve characters");
    const int w = 12, h = 128;
    const uint32_t stride = 36; // 12 pixels x 3 bytes, a multiple of 4
    std::string d = "BM";
    // File size: the 54 header bytes (14 for the file header plus 40 for the info header) and 128
    // rows of 36 bytes, 4662 in all.
    put32(d, 54 + stride * h);
    put32(d, 0);
    // Offset of the pixel data, directly after both headers.
    put32(d, 54);
    put32(d, 40);
    put32(d, uint32_t(w));
    put32(d, uint32_t(-h)); // top-down rows
    // One plane at 24 bits per pixel, uncompressed; the field after the compression value is the
    // pixel data size.
    put16(d, 1);
    put16(d, 24);
    put32(d, 0);
    put32(d, stride * h);
    put32(d, 2835);
    put32(d, 2835);
    put32(d, 0);
    put32(d, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool black = false;
            if (size_t(x) < password.size())
                black = y == 128 - static_cast<unsigned char>(password[size_t(x)]);
            // Three equal bytes per pixel, so black is 0,0,0 and white 255,255,255; rows need no
            // padding bytes.
            d.append(3, black ? char(0) : char(0xff));
        }
    }
    writeText(path, d);
}

// Reads the whole file in binary mode, so no line-end translation happens; a file that cannot be
// opened yields an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text) {
    // Truncates earlier content, so setAliases can rewrite aliases.ini in place.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Checked after the write, so both a failed open and a failed write throw.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

ProgramFolder::ProgramFolder() {
    // mkdtemp replaces the trailing XXXXXX inside this buffer, which is why it gets the string's
    // writable data.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qelcat-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
    std::filesystem::create_directories(m_path + "/security");
    std::filesystem::create_directories(tables());
    std::filesystem::create_directories(accessories());
    writePasswordPicture(m_path + "/security/Bitmap_1.bmp", kPassword1);
    writePasswordPicture(m_path + "/security/Bitmap_2.bmp", kPassword2);
    // The override is installed after the folders and pictures are written.
    dbc::setProgramFolderOverride(m_path);
    // The default aliases use one backslash path and one slash path, both relative to the folder.
    setAliases({"qeldbt=.\\data_DBT", "qelacc=./data_ACC"});
}

ProgramFolder::~ProgramFolder() {
    // The override is cleared before the folder goes; the error_code overload keeps remove_all
    // from throwing out of the destructor.
    dbc::setProgramFolderOverride("");
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void ProgramFolder::setAliases(const std::vector<std::string>& lines) const {
    std::string text = "[Aliases]\n";
    for (const std::string& line : lines)
        text += line + "\n";
    writeText(m_path + "/aliases.ini", text);
}

void ProgramFolder::table(const std::string& folder, const std::string& name,
                          const std::vector<dbc::ColumnDef>& columns,
                          const std::vector<std::vector<dbc::FieldValue>>& rows) const {
    // Everything from the first "_obs" on is dropped before the name is compared, so
    // articleslist_obs gets the same password as articleslist.
    std::string base = name;
    const auto obs = base.find("_obs");
    if (obs != std::string::npos)
        base.erase(obs);
    const bool second = base == "articleslist" || base == "articlesintlist" || base == "accslist";
    dbc::createTable(folder, name, second ? kPassword2 : kPassword1, columns, rows);
}

NumericLocale::NumericLocale(const char* name) {
    // The string setlocale returns may be overwritten by the next call, so it is copied before
    // switching; a null answer falls back to "C".
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    m_previous = current ? current : "C";
    // On failure setlocale returns null and leaves the locale as it was; the destructor then
    // restores that same value.
    m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
}

NumericLocale::~NumericLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }

} // namespace cattest
