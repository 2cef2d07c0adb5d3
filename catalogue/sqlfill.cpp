// SPDX-License-Identifier: MIT
#include "sqlfill.hpp"

#include <charconv>
#include <clocale>
#include <cmath>
#include <stdexcept>

namespace qelcat {

namespace {

// Letters, digits and '_' are word characters, so a column name counts as ending only where the
// next character is none of these.
bool isWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Copies `value` and writes each `quote` character twice. For example, O'Neil with ' gives
// O''Neil, which SQL reads back as one quote inside a literal.
std::string doubled(std::string_view value, char quote) {
    std::string out;
    out.reserve(value.size() + 2);
    for (char c : value) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out;
}

// Only the first '.' is replaced. The texts passed here come from sqlNumber or to_chars and hold
// at most one decimal point.
void replaceSeparator(std::string& text, std::string_view separator) {
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
        text.replace(dot, 1, separator);
}

} // namespace

void replaceAll(std::string& text, std::string_view token, std::string_view value) {
    if (token.empty())
        return;
    size_t pos = 0;
    while ((pos = text.find(token, pos)) != std::string::npos) {
        text.replace(pos, token.size(), value);
        // The search resumes after the inserted text, so a value that contains the token cannot
        // loop. For example, "a" → "aa" in "ab" gives "aab" and stops.
        pos += value.size();
    }
}

void replaceColumn(std::string& text, std::string_view column, std::string_view replacement) {
    if (column.empty())
        return;
    size_t pos = 0;
    while ((pos = text.find(column, pos)) != std::string::npos) {
        const size_t end = pos + column.size();
        const bool startsWord = pos == 0 || !isWordChar(text[pos - 1]);
        // A match is skipped when a word character stands just before or just after it. For
        // example, "t1.article" inside "xt1.article" or "t1.article_NA" is left alone.
        if (!startsWord || (end < text.size() && isWordChar(text[end]))) {
            pos = end;
            continue;
        }
        text.replace(pos, column.size(), replacement);
        pos += replacement.size();
    }
}

std::string sqlNumber(double value) {
    if (!std::isfinite(value))
        throw std::invalid_argument("a number in a statement must be finite");
    char buf[64];
    // General format with 15 significant digits gives the shortest exact-looking text. For
    // example, 0.1 gives "0.1", not "0.10000000000000001". to_chars never reads the locale.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (res.ec != std::errc())
        throw std::invalid_argument("a number cannot be written");
    return std::string(buf, res.ptr);
}

void replaceWithLiteral(std::string& sql, std::string_view token, std::string_view value) {
    if (token.empty())
        return;
    // Control characters are refused before any output is built, so a failure leaves `sql`
    // unchanged.
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f)
            throw std::invalid_argument("a value for a statement holds a control character");
    std::string out;
    out.reserve(sql.size() + value.size());
    // The scanner tracks only the quote character it is inside, so the same token is quoted
    // differently depending on where it stands. Outside quotes, O'Neil becomes 'O''Neil'. Inside
    // "..." names, only '"' is doubled.
    char quote = 0; // the quote character of the literal or name we are in, 0 outside
    size_t i = 0;
    while (i < sql.size()) {
        if (sql.compare(i, token.size(), token) == 0) {
            if (quote == 0)
                out += "'" + doubled(value, '\'') + "'";
            else
                out += doubled(value, quote);
            i += token.size();
            continue;
        }
        const char c = sql[i];
        if (quote == 0 && (sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0)) {
            // A comment is copied as it stands: a quote inside it opens no literal, and a value
            // never goes into it.
            const bool line = sql[i + 1] == '-';
            size_t end = line ? sql.find('\n', i) : sql.find("*/", i + 2);
            end = end == std::string::npos ? sql.size() : end + (line ? 0 : 2);
            out.append(sql, i, end - i);
            i = end;
            continue;
        }
        if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
        } else if (quote != 0 && c == quote) {
            // A doubled quote stays inside; a single one ends the literal.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                out += c;
                ++i;
            } else {
                quote = 0;
            }
        }
        out += c;
        ++i;
    }
    sql = std::move(out);
}

bool isCurrencyCode(std::string_view code) {
    if (code.size() > 8)
        return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::string localeDecimalSeparator() {
    const std::lconv* lc = std::localeconv();
    if (lc == nullptr || lc->decimal_point == nullptr || lc->decimal_point[0] == '\0')
        return ".";
    return lc->decimal_point;
}

std::string displayNumber(double value, std::string_view separator) {
    std::string text = sqlNumber(value);
    replaceSeparator(text, separator);
    return text;
}

std::string displayPrice(double value, std::string_view separator) {
    if (!std::isfinite(value))
        throw std::invalid_argument("a price must be finite");
    // Eight significant digits first (to_chars ignores the locale), then two decimals.
    char buf[64];
    // Scientific notation with 7 decimals keeps 8 significant digits. For example, 1234567.899
    // gives 1.2345679e+06, which is read back as 1234567.9 and written with two decimals as
    // "1234567.90".
    auto res = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::scientific, 7);
    // From 1e8 upward, two decimals would need more than 8 significant digits. The scientific text
    // is kept instead, with an upper-case 'E'.
    if (std::fabs(value) >= 1e8) {
        *res.ptr = '\0';
        for (char* p = buf; *p; ++p)
            if (*p == 'e')
                *p = 'E';
    } else {
        double rounded = 0;
        std::from_chars(buf, res.ptr, rounded);
        res = std::to_chars(buf, buf + sizeof buf - 1, rounded, std::chars_format::fixed, 2);
        *res.ptr = '\0';
    }
    std::string text = buf;
    replaceSeparator(text, separator);
    return text;
}

double roundHalfEven(double x) {
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    // Only an exact .5 reaches this line. It picks the even one of lower and lower+1. For example,
    // 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, which is odd) gives -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

} // namespace qelcat
