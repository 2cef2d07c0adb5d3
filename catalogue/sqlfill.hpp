// SPDX-License-Identifier: MIT
// Texts that the catalogue puts into its statements and lists: numbers in a form that does not
// depend on the locale, placeholder replacement, safe literals, and the decimal separator of the
// locale for the texts shown to the user.
#pragma once

#include <string>
#include <string_view>

namespace qelcat {

// Replaces every occurrence of `token` (case-sensitive) by `value`, left to right; the
// replacement text itself is never searched again.
void replaceAll(std::string& text, std::string_view token, std::string_view value);

// Replaces "alias.column" where the column name ends there (not followed by a letter, digit or
// '_'), so that "t1.article" does not match the start of "t1.article_NA".
void replaceColumn(std::string& text, std::string_view column, std::string_view replacement);

// A number in the shortest general form with up to 15 significant digits and "." as decimal
// separator ("12.5", "0.1", "4000", "1e-05"), whatever the locale. Throws std::invalid_argument
// for a value that is not finite.
std::string sqlNumber(double value);

// Replaces every `token` by `value` so that the value is always one SQL text value: inside a
// quoted literal ('...') its quotes are doubled, outside of one it becomes a quoted literal of
// its own; a token inside a comment stays as it is. Throws std::invalid_argument for a value
// with control characters.
void replaceWithLiteral(std::string& sql, std::string_view token, std::string_view value);

// A currency code that may go into a statement: 0 to 8 letters A-Z or a-z.
bool isCurrencyCode(std::string_view code);

// The decimal separator of the C library's current LC_NUMERIC locale ("." when it has none).
std::string localeDecimalSeparator();

// The shortest general form of sqlNumber with `separator` in place of ".".
std::string displayNumber(double value, std::string_view separator);

// A price in fixed-point form with two decimals and at most 8 significant digits, with
// `separator` as decimal separator ("12.50", "1234567.90"); larger values in exponent form.
std::string displayPrice(double value, std::string_view separator);

// Rounds to the nearest whole number, halves to the even neighbour, whatever the rounding mode.
double roundHalfEven(double x);

} // namespace qelcat
