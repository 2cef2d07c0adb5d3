// SPDX-License-Identifier: MIT
// The texts the catalogue puts into statements and lists.
#include "sqlfill.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

struct LiteralCase {
    const char* name;
    const char* sql;
    const char* value;
    const char* expected;
};

class Literal : public ::testing::TestWithParam<LiteralCase> {};

// Each case copies `sql`, replaces every "_typeshock" in it with `value` as one quoted text, and
// compares the whole statement. The cases show the rules: quotes in the value are doubled, a
// placeholder already inside quotes stays inside them, and a bare placeholder gets quotes added. A
// quote inside a block comment does not open a literal, and a placeholder after -- is left as it
// stands.
TEST_P(Literal, AValueIsAlwaysOneTextValue) {
    std::string sql = GetParam().sql;
    qelcat::replaceWithLiteral(sql, "_typeshock", GetParam().value);
    EXPECT_EQ(sql, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Literal,
    ::testing::Values(
        LiteralCase{"inside_a_literal", "a = '_typeshock'", "KV3325-1", "a = 'KV3325-1'"},
        LiteralCase{"quote_doubled", "a = '_typeshock'", "x' or '1'='1",
                    "a = 'x'' or ''1''=''1'"},
        LiteralCase{"part_of_a_pattern", "a like '%_typeshock%'", "K'V", "a like '%K''V%'"},
        LiteralCase{"outside_a_literal", "a = _typeshock", "K'V", "a = 'K''V'"},
        LiteralCase{"after_a_doubled_quote", "a = 'it''s' and b = '_typeshock'", "x'",
                    "a = 'it''s' and b = 'x'''"},
        LiteralCase{"comment_with_quote", "/* don't */ a = '_typeshock' -- '_typeshock'\nb",
                    "x'", "/* don't */ a = 'x''' -- '_typeshock'\nb"},
        LiteralCase{"every_occurrence", "'_typeshock' or '_typeshock'", "A", "'A' or 'A'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A newline in the value is not embedded; replaceWithLiteral throws std::invalid_argument instead.
TEST(Literal, ControlCharactersAreRefused) {
    std::string sql = "a = '_typeshock'";
    EXPECT_THROW(qelcat::replaceWithLiteral(sql, "_typeshock", "a\nb"), std::invalid_argument);
}

// The results fix the format: at most 15 significant digits (1/3 gives 0.333333333333333), whole
// numbers without a point (4000), and exponent form for small values (0.00001 gives 1e-05). NaN
// has no SQL form and throws.
TEST(SqlNumber, ShortestGeneralFormWithPoint) {
    EXPECT_EQ(qelcat::sqlNumber(12.5), "12.5");
    EXPECT_EQ(qelcat::sqlNumber(0.1), "0.1");
    EXPECT_EQ(qelcat::sqlNumber(4000), "4000");
    EXPECT_EQ(qelcat::sqlNumber(-7.25), "-7.25");
    EXPECT_EQ(qelcat::sqlNumber(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(qelcat::sqlNumber(0.00001), "1e-05");
    EXPECT_THROW(qelcat::sqlNumber(std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
}

TEST(DisplayPrice, TwoDecimalsAtMostEightDigits) {
    EXPECT_EQ(qelcat::displayPrice(12.5, ","), "12,50");
    EXPECT_EQ(qelcat::displayPrice(9.999, "."), "10.00");
    EXPECT_EQ(qelcat::displayPrice(1234567.891, "."), "1234567.90");
    EXPECT_EQ(qelcat::displayPrice(0, "."), "0.00");
    EXPECT_EQ(qelcat::displayPrice(123456789, "."), "1.2345679E+08");
}

// Letters of either case pass, and so does the empty string. A quote, a space or nine letters are
// refused.
TEST(Currency, LettersOnly) {
    EXPECT_TRUE(qelcat::isCurrencyCode("EUR"));
    EXPECT_TRUE(qelcat::isCurrencyCode("usd"));
    EXPECT_TRUE(qelcat::isCurrencyCode(""));
    EXPECT_FALSE(qelcat::isCurrencyCode("EUR'"));
    EXPECT_FALSE(qelcat::isCurrencyCode("E U"));
    EXPECT_FALSE(qelcat::isCurrencyCode("ABCDEFGHI"));
}

// Exact halves go to the even neighbour (12.5 to 12, 13.5 to 14, -0.5 to 0); other fractions go to
// the nearest integer.
TEST(RoundHalfEven, Halves) {
    EXPECT_EQ(qelcat::roundHalfEven(12.5), 12);
    EXPECT_EQ(qelcat::roundHalfEven(13.5), 14);
    EXPECT_EQ(qelcat::roundHalfEven(12.7), 13);
    EXPECT_EQ(qelcat::roundHalfEven(-0.5), 0);
}

} // namespace
