// SPDX-License-Identifier: MIT
#include "MessageDigest_5.hpp"

#include "Utf16.hpp"

#include <cstring>

namespace {

constexpr uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
constexpr uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
constexpr uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
constexpr uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }
// Rotates left by n bits; every shift Transform passes lies between 4 and 23, so neither shift
// here reaches 32.
constexpr uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// One MD5 step adds the round function of the other three words, one message word and a constant
// to `a`, rotates the sum and adds `b`. Only `a` changes, so Transform rotates the roles of a, b,
// c and d by passing them in a shifted order at each step.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
void step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t ac) {
    a += Fn(b, c, d) + x + ac;
    a = rotl(a, s) + b;
}

// Upper-case digits indexed by a nibble, shared by AsString and AsGUID.
constexpr char kHex[] = "0123456789ABCDEF";

} // namespace

void TMD5::Init() {
    m_count = {0, 0};
    // The fixed MD5 starting values of the four chaining words.
    m_state = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    m_buffer.fill(0);
}

void TMD5::Update(const void* bytes, size_t length) {
    const auto* input = static_cast<const uint8_t*>(bytes);
    // Bytes already waiting in the buffer: the byte count (bits / 8) modulo 64. With 80 bits
    // counted, index is 10.
    size_t index = (m_count[0] >> 3) & 0x3F;
    // The new length in bits, computed in 64 bits so that the top bits of a large `length` are not
    // lost.
    const uint64_t bits = static_cast<uint64_t>(length) << 3;
    const uint32_t low = m_count[0];
    m_count[0] += static_cast<uint32_t>(bits);
    // The low word wrapped around, so the carry goes into the high word; together the two words
    // hold a 64-bit bit total.
    if (m_count[0] < low)
        ++m_count[1];
    m_count[1] += static_cast<uint32_t>(bits >> 32);

    // Bytes the buffer still needs for a full 64-byte block. With index 10 and length 100, partLen
    // is 54: the buffer is completed and transformed, the loop does not run (54 + 63 is not below
    // 100), and the remaining 46 bytes go to the start of the buffer.
    const size_t partLen = 64 - index;
    size_t i = 0;
    if (length >= partLen) {
        std::memcpy(&m_buffer[index], input, partLen);
        Transform(m_buffer.data());
        // Whole 64-byte blocks are transformed straight from the input without copying.
        for (i = partLen; i + 63 < length; i += 64)
            Transform(&input[i]);
        index = 0;
    }
    // A tail shorter than a block waits in the buffer for the next Update or Final; with length 0
    // nothing is copied.
    if (length > i)
        std::memcpy(&m_buffer[index], &input[i], length - i);
}

void TMD5::Update(std::u16string_view text) {
    // The text is digested as its UTF-8 bytes, so it gives the same digest as those bytes passed
    // to the other Update.
    const std::string utf8 = utf16ToUtf8(text);
    Update(utf8.data(), utf8.size());
}

TMD5::Digest TMD5::Final() {
    uint8_t bits[8];
    // The length is encoded before padding, because the padding's own Update calls advance the
    // count.
    Encode(bits, m_count.data(), 8);
    // 0x80 followed by zeros: the single 1 bit that starts the MD5 padding.
    static const uint8_t padding[64] = {0x80};
    const size_t index = (m_count[0] >> 3) & 0x3F;
    // Pads until 56 bytes of a block are used, leaving 8 for the length. Index 10 pads 46 bytes;
    // index 60 pads 60 (120 in all, that is 56 into the next block); index 56 pads a full 64,
    // since at least one byte is always added.
    const size_t padLen = index < 56 ? 56 - index : 120 - index;
    Update(padding, padLen);
    // These 8 bytes complete the block, so the buffer is empty after this Update and the state
    // holds the result.
    Update(bits, 8);
    Digest d{};
    // The digest is the four state words, each low byte first: 16 bytes. The object is not reset,
    // so Final, AsString and AsGUID give the digest only when called once after Init.
    Encode(d.data(), m_state.data(), 16);
    return d;
}

std::string TMD5::AsString() {
    const Digest d = Final();
    std::string out;
    for (uint8_t b : d) {
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

std::string TMD5::AsGUID() {
    const Digest d = Final();
    std::string out = "{";
    for (size_t i = 0; i < d.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits in digest
        // order, 38 characters with the braces.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kHex[d[i] >> 4];
        out += kHex[d[i] & 0xF];
    }
    out += '}';
    return out;
}

// Writes each word low byte first; `length` counts output bytes and is a multiple of 4 at every
// call (8 and 16).
void TMD5::Encode(uint8_t* out, const uint32_t* in, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        out[j] = static_cast<uint8_t>(in[i] & 0xFF);
        out[j + 1] = static_cast<uint8_t>((in[i] >> 8) & 0xFF);
        out[j + 2] = static_cast<uint8_t>((in[i] >> 16) & 0xFF);
        out[j + 3] = static_cast<uint8_t>((in[i] >> 24) & 0xFF);
    }
}

// The inverse of Encode: four bytes, low byte first, make one word; Transform reads its 64-byte
// block as 16 words.
void TMD5::Decode(uint32_t* out, const uint8_t* in, size_t length) {
    for (size_t i = 0, j = 0; j < length; ++i, j += 4)
        out[i] = static_cast<uint32_t>(in[j]) | (static_cast<uint32_t>(in[j + 1]) << 8) |
                 (static_cast<uint32_t>(in[j + 2]) << 16) | (static_cast<uint32_t>(in[j + 3]) << 24);
}

// Mixes one 64-byte block into the state: four rounds of 16 steps, each round with its own
// function, word order, shifts and constants.
void TMD5::Transform(const uint8_t block[64]) {
    // Works on copies so that the state from before the block is still there for the final
    // additions.
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    uint32_t x[16];
    Decode(x, block, 64);

    // Round 1
    step<F>(a, b, c, d, x[0], 7, 0xd76aa478); step<F>(d, a, b, c, x[1], 12, 0xe8c7b756);
    step<F>(c, d, a, b, x[2], 17, 0x242070db); step<F>(b, c, d, a, x[3], 22, 0xc1bdceee);
    step<F>(a, b, c, d, x[4], 7, 0xf57c0faf); step<F>(d, a, b, c, x[5], 12, 0x4787c62a);
    step<F>(c, d, a, b, x[6], 17, 0xa8304613); step<F>(b, c, d, a, x[7], 22, 0xfd469501);
    step<F>(a, b, c, d, x[8], 7, 0x698098d8); step<F>(d, a, b, c, x[9], 12, 0x8b44f7af);
    step<F>(c, d, a, b, x[10], 17, 0xffff5bb1); step<F>(b, c, d, a, x[11], 22, 0x895cd7be);
    step<F>(a, b, c, d, x[12], 7, 0x6b901122); step<F>(d, a, b, c, x[13], 12, 0xfd987193);
    step<F>(c, d, a, b, x[14], 17, 0xa679438e); step<F>(b, c, d, a, x[15], 22, 0x49b40821);
    // Round 2
    step<G>(a, b, c, d, x[1], 5, 0xf61e2562); step<G>(d, a, b, c, x[6], 9, 0xc040b340);
    step<G>(c, d, a, b, x[11], 14, 0x265e5a51); step<G>(b, c, d, a, x[0], 20, 0xe9b6c7aa);
    step<G>(a, b, c, d, x[5], 5, 0xd62f105d); step<G>(d, a, b, c, x[10], 9, 0x02441453);
    step<G>(c, d, a, b, x[15], 14, 0xd8a1e681); step<G>(b, c, d, a, x[4], 20, 0xe7d3fbc8);
    step<G>(a, b, c, d, x[9], 5, 0x21e1cde6); step<G>(d, a, b, c, x[14], 9, 0xc33707d6);
    step<G>(c, d, a, b, x[3], 14, 0xf4d50d87); step<G>(b, c, d, a, x[8], 20, 0x455a14ed);
    step<G>(a, b, c, d, x[13], 5, 0xa9e3e905); step<G>(d, a, b, c, x[2], 9, 0xfcefa3f8);
    step<G>(c, d, a, b, x[7], 14, 0x676f02d9); step<G>(b, c, d, a, x[12], 20, 0x8d2a4c8a);
    // Round 3
    step<H>(a, b, c, d, x[5], 4, 0xfffa3942); step<H>(d, a, b, c, x[8], 11, 0x8771f681);
    step<H>(c, d, a, b, x[11], 16, 0x6d9d6122); step<H>(b, c, d, a, x[14], 23, 0xfde5380c);
    step<H>(a, b, c, d, x[1], 4, 0xa4beea44); step<H>(d, a, b, c, x[4], 11, 0x4bdecfa9);
    step<H>(c, d, a, b, x[7], 16, 0xf6bb4b60); step<H>(b, c, d, a, x[10], 23, 0xbebfbc70);
    step<H>(a, b, c, d, x[13], 4, 0x289b7ec6); step<H>(d, a, b, c, x[0], 11, 0xeaa127fa);
    step<H>(c, d, a, b, x[3], 16, 0xd4ef3085); step<H>(b, c, d, a, x[6], 23, 0x04881d05);
    step<H>(a, b, c, d, x[9], 4, 0xd9d4d039); step<H>(d, a, b, c, x[12], 11, 0xe6db99e5);
    step<H>(c, d, a, b, x[15], 16, 0x1fa27cf8); step<H>(b, c, d, a, x[2], 23, 0xc4ac5665);
    // Round 4
    step<I>(a, b, c, d, x[0], 6, 0xf4292244); step<I>(d, a, b, c, x[7], 10, 0x432aff97);
    step<I>(c, d, a, b, x[14], 15, 0xab9423a7); step<I>(b, c, d, a, x[5], 21, 0xfc93a039);
    step<I>(a, b, c, d, x[12], 6, 0x655b59c3); step<I>(d, a, b, c, x[3], 10, 0x8f0ccc92);
    step<I>(c, d, a, b, x[10], 15, 0xffeff47d); step<I>(b, c, d, a, x[1], 21, 0x85845dd1);
    step<I>(a, b, c, d, x[8], 6, 0x6fa87e4f); step<I>(d, a, b, c, x[15], 10, 0xfe2ce6e0);
    step<I>(c, d, a, b, x[6], 15, 0xa3014314); step<I>(b, c, d, a, x[13], 21, 0x4e0811a1);
    step<I>(a, b, c, d, x[4], 6, 0xf7537e82); step<I>(d, a, b, c, x[11], 10, 0xbd3af235);
    step<I>(c, d, a, b, x[2], 15, 0x2ad7d2bb); step<I>(b, c, d, a, x[9], 21, 0xeb86d391);

    // The block's result is added to the previous state rather than replacing it, so each block's
    // outcome depends on all earlier blocks.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

std::string utf16ToUtf8(std::u16string_view text) { return qel::utf::toUtf8(text); }
