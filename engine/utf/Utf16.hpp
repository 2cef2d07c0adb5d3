// SPDX-License-Identifier: MIT
// Conversions between the UTF-16 texts of the library boundary and the UTF-8 texts inside.
// Invalid sequences (lone surrogates, broken UTF-8) become U+FFFD; nothing throws but
// std::bad_alloc.
#pragma once

#include <string>
#include <string_view>

namespace qel::utf {

// One code point (at most U+10FFFF) appended as UTF-8.
inline void appendUtf8(std::string& out, char32_t c) {
    // The range tests pick one to four bytes: the lead byte carries the length marker (none, 0xC0,
    // 0xE0 or 0xF0) and each continuation byte carries six bits under 0x80. For example, U+00E9
    // gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline std::string toUtf8(std::u16string_view in) {
    std::string out;
    // Every UTF-16 unit yields at least one byte, so the input length is a lower bound for the
    // reservation.
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // A high surrogate combines only when a low surrogate follows it. For example, D83D DE00
        // gives 0x10000 + (0x3D<<10) + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            // The low surrogate was consumed with the high one, so the loop must skip it.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// A zero-terminated UTF-16 text; NULL gives "".
inline std::string toUtf8(const char16_t* in) {
    return in ? toUtf8(std::u16string_view(in)) : std::string();
}

inline std::u16string toUtf16(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        // A byte that cannot start a sequence (0x80–0xBF, 0xF8–0xFF) keeps this U+FFFD with length
        // 1.
        char32_t c = 0xFFFD;
        size_t len = 1;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the input fails before any byte past the end is
            // read.
            bool ok = i + len <= in.size();
            char32_t v = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
            for (size_t k = 1; ok && k < len; ++k) {
                const auto b = static_cast<unsigned char>(in[i + k]);
                if ((b & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (b & 0x3F);
            }
            // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and becomes
            // U+FFFD. Surrogate values and values above U+10FFFF are refused the same way.
            const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            if (ok && v >= minimum && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                c = v;
            } else {
                c = 0xFFFD;
                // Only the lead byte is dropped, so the bytes after it are examined again as
                // possible leads; a broken three-byte sequence can yield several U+FFFD.
                len = 1;
            }
        }
        // This reverses the pairing in toUtf8: U+1F600 minus 0x10000 is 0xF600, which splits into
        // D800+0x3D and DC00+0x200.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += len;
    }
    return out;
}

} // namespace qel::utf
