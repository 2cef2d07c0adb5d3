// SPDX-License-Identifier: MIT
#include "PasswordDigest.hpp"

#include "MessageDigest_5.hpp"

#include <algorithm>
#include <cctype>

namespace {

// Characters that Windows-1252 places at bytes 0x80..0x9F.
constexpr char16_t kCp1252High[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                    0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                    0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
// Bytes of 0x80..0x9F that Windows-1252 leaves unassigned; they pass through unchanged.
constexpr char16_t kCp1252Unassigned[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

// True for the code units Windows-1252 can hold: ASCII, 0xA0 to 0xFF, the five unassigned bytes
// kept as they are, and the 27 characters it places at 0x80 to 0x9F. Any other unit from 0x80 to
// 0x9F, U+0080 itself among them, is not representable.
bool representable(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return true;
    if (std::find(std::begin(kCp1252Unassigned), std::end(kCp1252Unassigned), c) !=
        std::end(kCp1252Unassigned))
        return true;
    return std::find(std::begin(kCp1252High), std::end(kCp1252High), c) != std::end(kCp1252High);
}

} // namespace

std::u16string throughAnsiCodePage(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is one character of the text and one '?' of the code page.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        // A high surrogate is never representable, so a pair becomes one '?'; a lone low surrogate
        // also becomes '?'.
        out += representable(c) ? c : u'?';
    }
    return out;
}

std::string PasswordDigest(std::u16string_view password) {
    TMD5 md5;
    // The mapped text is digested as UTF-8, so 'é' adds two bytes to the digest.
    md5.Update(std::u16string_view(throughAnsiCodePage(password)));
    std::string hex = md5.AsString();
    // AsString gives upper-case digits; the digest is returned in lower case.
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return hex;
}

bool PasswordMatches(std::u16string_view password, std::string_view storedDigest) {
    // Any length other than 32, the empty digest included, fails before any hashing.
    if (storedDigest.size() != 32)
        return false;
    std::string stored(storedDigest);
    std::transform(stored.begin(), stored.end(), stored.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return PasswordDigest(password) == stored;
}
