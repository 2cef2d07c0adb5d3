// SPDX-License-Identifier: MIT
// JSON string literals: every character JSON forbids raw is escaped, UTF-8 passes whole, and the
// result parses back (checked against Python's reader in the qelcalc end-to-end tests).
#include "JsonText.hpp"

#include <gtest/gtest.h>

TEST(JsonText, EscapesWhatJsonForbidsAndKeepsUtf8) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", "\"\""},
        {"KV3325-2", "\"KV3325-2\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir", "\"C:\\\\dir\""},
        {"a\nb\r\tc", "\"a\\nb\\r\\tc\""},
        {std::string("nul\0bell\a", 9), "\"nul\\u0000bell\\u0007\""},
        {"\x1f", "\"\\u001f\""},
        {"Großstadt 25 °C", "\"Großstadt 25 °C\""},
        {"/", "\"/\""}, // no needless escapes
    };
    for (const auto& c : cases)
        EXPECT_EQ(qelresults::jsonString(c.in), c.out) << c.in;
}
