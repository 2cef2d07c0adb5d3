// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The text as the Windows-1252 code page can hold it: every character it cannot represent
// becomes its replacement character '?'.
std::u16string throughAnsiCodePage(std::u16string_view text);

// Digest of a password as the access gate compares it: the text passed through the ANSI code
// page, its UTF-8 encoding digested with MD5, written as 32 lower-case hexadecimal digits.
std::string PasswordDigest(std::u16string_view password);

// Whether `password` matches the stored digest (compared without regard to letter case).
// An empty stored digest matches nothing.
bool PasswordMatches(std::u16string_view password, std::string_view storedDigest);
