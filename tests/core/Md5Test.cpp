// SPDX-License-Identifier: MIT
#include "core/MessageDigest_5.hpp"
#include "core/PasswordDigest.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// AsString gives upper case, so the tests pass each digest through upper.
struct Rfc1321Case {
    const char* name;
    std::string message;
    const char* digest; // lower case, as RFC 1321 appendix A.5 prints it
};
void PrintTo(const Rfc1321Case& c, std::ostream* os) { *os << c.name; }


// Going through unsigned char keeps std::toupper defined for bytes above 127.
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class Rfc1321Test : public ::testing::TestWithParam<Rfc1321Case> {};

TEST_P(Rfc1321Test, WholeMessage) {
    TMD5 md5;
    md5.Update(GetParam().message.data(), GetParam().message.size());
    EXPECT_EQ(md5.AsString(), upper(GetParam().digest));
}

// Piece sizes 1, 3, 63, 64 and 65 put the cuts before, on and after the 64-byte block boundary.
// std::min shortens the last piece, and an empty message makes no Update call at all.
TEST_P(Rfc1321Test, MessageInPiecesOfEveryLengthGivesTheSameDigest) {
    const std::string& m = GetParam().message;
    for (size_t piece : {1u, 3u, 63u, 64u, 65u}) {
        TMD5 md5;
        for (size_t at = 0; at < m.size(); at += piece)
            md5.Update(m.data() + at, std::min(piece, m.size() - at));
        EXPECT_EQ(md5.AsString(), upper(GetParam().digest)) << "piece " << piece;
    }
}

// 55 bytes is the longest message that fits one padded block: 55 + 1 padding byte + 8 length bytes
// = 64. With 56 bytes a second block is needed.
INSTANTIATE_TEST_SUITE_P(
    Suite, Rfc1321Test,
    ::testing::Values(
        Rfc1321Case{"empty", "", "d47674ac2c7e54972b55dccb0338e717"},
        Rfc1321Case{"a", "a", "0cc175b9c0f1b6a831c399e269772661"},
        Rfc1321Case{"abc", "abc", "9098b617171e5464c43a69093fed6963"},
        Rfc1321Case{"message_digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        Rfc1321Case{"alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        Rfc1321Case{"alphanumeric",
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                    "d174ab98d277d9f5a5611c2c9f419d9f"},
        Rfc1321Case{"digits",
                    "1234567890123456789012345678901234567890"
                    "1234567890123456789012345678901234567890",
                    "57edf4a22be3c955ac49da2e2107b67a"},
        // Lengths around the padding boundary (55, 56, 64 bytes).
        Rfc1321Case{"fifty_five", std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        Rfc1321Case{"fifty_six", std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        Rfc1321Case{"sixty_four", std::string(64, 'a'), "014842d480b571495a4a0363793f7367"}),
    [](const auto& info) { return std::string(info.param.name); });

// After Final, Init starts afresh, so the result is the digest of "a" alone, not of "abca".
TEST(Md5, InitStartsANewDigestAfterFinal) {
    TMD5 md5;
    md5.Update("abc", 3);
    (void)md5.Final();
    md5.Init();
    md5.Update("a", 1);
    EXPECT_EQ(md5.AsString(), "0CC175B9C0F1B6A831C399E269772661");
}

// The digest bytes in stored order, upper case, in braces with hyphens:
// 900150983CD24FB0D6963F7D28E17F72 becomes 90015098-3CD2-4FB0-D696-3F7D28E17F72.
TEST(Md5, GuidFormPlacesTheSeparatorsBeforeBytesFourSixEightAndTen) {
    TMD5 md5;
    md5.Update("abc", 3);
    EXPECT_EQ(md5.AsGUID(), "{90015098-3CD2-4FB0-D696-3F7D28E17F72}");
}

// Update of UTF-16 text hashes its UTF-8 encoding, so both objects end with the same digest.
TEST(Md5, TextIsDigestedAsUtf8) {
    TMD5 a;
    a.Update(std::u16string_view(u"Stoßdämpfer €"));
    TMD5 b;
    const std::string utf8 = "Sto\xC3\x9F\x64\xC3\xA4mpfer \xE2\x82\xAC";
    b.Update(utf8.data(), utf8.size());
    EXPECT_EQ(a.AsString(), b.AsString());
}

// Unlike AsString, PasswordDigest gives lower-case hex.
TEST(PasswordDigest, IsLowerCaseHexOfTheUtf8Text) {
    EXPECT_EQ(PasswordDigest(u"abc"), "9098b617171e5464c43a69093fed6963");
    EXPECT_EQ(PasswordDigest(u""), "d47674ac2c7e54972b55dccb0338e717");
}

// Characters the code page cannot hold become '?', while € and ß stay. A character outside the
// basic plane, which takes two UTF-16 units, also becomes a single '?'.
TEST(PasswordDigest, CharactersOutsideTheAnsiCodePageBecomeItsReplacementCharacter) {
    EXPECT_EQ(throughAnsiCodePage(u"a\u0416b€ß"), u"a?b€ß");
    EXPECT_EQ(PasswordDigest(u"\u0416"), PasswordDigest(u"?"));
    EXPECT_EQ(PasswordDigest(u"\U0001F600"), PasswordDigest(u"?"));
}

// The stored digest is compared without regard to case. A shortened digest fails, and an empty
// stored digest matches not even the empty password.
TEST(PasswordDigest, EmptyPasswordOpensOnlyAgainstTheDigestOfTheEmptyText) {
    EXPECT_FALSE(PasswordMatches(u"", "9098b617171e5464c43a69093fed6963"));
    EXPECT_TRUE(PasswordMatches(u"", "D495655882F9D46F63A4F23FEACB0C09"));
    EXPECT_FALSE(PasswordMatches(u"", ""));
    EXPECT_FALSE(PasswordMatches(u"abc", "90ed2ecb2eff2718"));
}

} // namespace
