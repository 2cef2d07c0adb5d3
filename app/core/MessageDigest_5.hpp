// SPDX-License-Identifier: MIT
// MD5 message digest (RFC 1321).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class TMD5 {
public:
    using Digest = std::array<uint8_t, 16>;

    TMD5() { Init(); }

    // Starts a new digest.
    void Init();
    // Adds `length` bytes.
    void Update(const void* bytes, size_t length);
    // Adds the UTF-8 encoding of a text.
    void Update(std::u16string_view text);
    // Pads, appends the bit length and returns the digest; the object must be re-initialised
    // before it digests again.
    Digest Final();
    // Final() as 32 upper-case hexadecimal digits.
    std::string AsString();
    // Final() as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case digits, separators before
    // bytes 4, 6, 8 and 10).
    std::string AsGUID();

private:
    void Transform(const uint8_t block[64]);
    static void Encode(uint8_t* out, const uint32_t* in, size_t length);
    static void Decode(uint32_t* out, const uint8_t* in, size_t length);

    std::array<uint32_t, 4> m_state{};
    std::array<uint32_t, 2> m_count{}; // bit count, low word first
    std::array<uint8_t, 64> m_buffer{};
};

// UTF-8 encoding of a UTF-16 text (unpaired surrogates become U+FFFD).
std::string utf16ToUtf8(std::u16string_view text);
