// SPDX-License-Identifier: MIT
#include "Values.hpp"

#include "SqlText.hpp"

#include <sqlite3.h>

#include <charconv>
#include <cmath>

namespace dbc::detail {

namespace {

// Removes spaces, tabs, CR and LF from both ends; text made only of these gives an empty string.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Parses a decimal number written with "." or ","; false when the text is not one.
bool parseNumber(const std::string& text, double& out) {
    std::string t = trimmed(text);
    // Blank text counts as the number 0 and succeeds, so an empty field reads as 0 rather than as
    // an error.
    if (t.empty()) {
        out = 0;
        return true;
    }
    // A comma becomes the decimal point only when there is no '.' and exactly one comma: "2,5"
    // gives 2.5, while "1,000,5" is left as is and then fails.
    if (t.find('.') == std::string::npos) {
        const auto comma = t.find(',');
        if (comma != std::string::npos && t.find(',', comma + 1) == std::string::npos)
            t[comma] = '.';
    }
    const char* b = t.data();
    const char* e = b + t.size();
    // std::from_chars does not accept a leading '+', so it is skipped here: "+4" gives 4.
    if (*b == '+') ++b;
    const auto r = std::from_chars(b, e, out);
    // The whole text must be consumed: "3x" fails even though "3" parses.
    return r.ec == std::errc() && r.ptr == e;
}

std::string notA(const char* what, const std::string& text, std::string_view column) {
    return "The value \"" + text + "\" of field \"" + std::string(column) + "\" is not " + what;
}

} // namespace

// Maps the storage type of the column in the current row to a FieldValue alternative; NULL and any
// other type give std::monostate.
FieldValue columnValue(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return int64_t(sqlite3_column_int64(stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, index);
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        // The length comes from sqlite3_column_bytes, so embedded NUL characters survive. It is
        // read after the text pointer so that the count matches the text returned.
        return std::string(p ? p : "", size_t(sqlite3_column_bytes(stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, index));
        const int n = sqlite3_column_bytes(stmt, index);
        // A zero-length blob can come back as a null pointer; it becomes an empty vector.
        return p ? std::vector<uint8_t>(p, p + n) : std::vector<uint8_t>{};
    }
    default:
        return std::monostate{};
    }
}

void bindValue(sqlite3_stmt* stmt, int index, const FieldValue& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value)) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (auto i = std::get_if<int64_t>(&value)) {
        rc = sqlite3_bind_int64(stmt, index, *i);
    } else if (auto d = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(stmt, index, *d);
    } else if (auto s = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so `value` may be destroyed right after
        // the call.
        rc = sqlite3_bind_text64(stmt, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (auto b = std::get_if<std::vector<uint8_t>>(&value)) {
        // An empty vector passes "" rather than its data pointer, so a zero-length blob is bound
        // instead of NULL.
        rc = sqlite3_bind_blob64(stmt, index, b->empty() ? "" : static_cast<const void*>(b->data()),
                                 b->size(), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) throw DbError("A value cannot be bound to the statement");
}

bool isLogicalType(const char* declaredType) {
    // SQLite gives no declared type for expression columns; these are never logical.
    if (!declaredType) return false;
    const std::string t = lowerAscii(declaredType);
    return t == "boolean" || t == "logical" || t == "bool";
}

std::string valueText(const FieldValue& v, bool logical) {
    if (std::holds_alternative<std::monostate>(v)) return {};
    if (auto i = std::get_if<int64_t>(&v)) {
        if (logical) return *i ? "True" : "False";
        return std::to_string(*i);
    }
    if (auto d = std::get_if<double>(&v)) {
        if (logical) return *d != 0 ? "True" : "False";
        char buf[64];
        // Shortest general form with at most 15 significant digits, always with '.'.
        const auto r = std::to_chars(buf, buf + sizeof buf, *d, std::chars_format::general, 15);
        return std::string(buf, r.ptr);
    }
    if (auto s = std::get_if<std::string>(&v)) return *s;
    const auto& b = std::get<std::vector<uint8_t>>(v);
    // Bytes are copied into the string unchanged, with no encoding check.
    return std::string(b.begin(), b.end());
}

double valueNumber(const FieldValue& v, std::string_view column) {
    if (std::holds_alternative<std::monostate>(v)) return 0;
    if (auto i = std::get_if<int64_t>(&v)) return double(*i);
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto s = std::get_if<std::string>(&v)) {
        double out = 0;
        // Text goes through parseNumber, so " 2,5 " gives 2.5 and blank text gives 0.
        if (parseNumber(*s, out)) return out;
        throw DbError(notA("a number", *s, column));
    }
    throw DbError("The field \"" + std::string(column) + "\" holds bytes, not a number");
}

int64_t valueInteger(const FieldValue& v, std::string_view column) {
    if (auto i = std::get_if<int64_t>(&v)) return *i;
    // Anything that is not an integer goes through valueNumber and is then rounded half away from
    // zero: 2.5 gives 3 and -2.5 gives -3.
    const double d = valueNumber(v, column);
    // 9.2e18 stays below the int64 limit (about 9.22e18), so std::llround cannot overflow.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw DbError("The field \"" + std::string(column) +
                      "\" holds a number out of the integer range");
    return std::llround(d);
}

bool valueLogical(const FieldValue& v, std::string_view column) {
    if (std::holds_alternative<std::monostate>(v)) return false;
    if (auto i = std::get_if<int64_t>(&v)) return *i != 0;
    if (auto d = std::get_if<double>(&v)) return *d != 0;
    if (auto s = std::get_if<std::string>(&v)) {
        // Matching ignores surrounding whitespace and letter case, so " YES " is true.
        const std::string t = lowerAscii(trimmed(*s));
        if (t == "true" || t == "t" || t == "1" || t == "yes" || t == "y") return true;
        if (t == "false" || t == "f" || t == "0" || t == "no" || t == "n" || t.empty())
            return false;
        throw DbError(notA("a logical value", *s, column));
    }
    throw DbError("The field \"" + std::string(column) + "\" holds bytes, not a logical value");
}

std::vector<uint8_t> valueBytes(const FieldValue& v) {
    if (auto b = std::get_if<std::vector<uint8_t>>(&v)) return *b;
    // Non-byte values become bytes of their plain text form, never "True"/"False": integer 1 gives
    // "1".
    const std::string s = valueText(v, false);
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        // A byte that cannot start a sequence yields U+FFFD and consumes only that byte.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= n;
            // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
            // for four.
            char32_t v = c & (0xFF >> (len + 1));
            for (size_t k = 1; ok && k < len; ++k) {
                if ((p[i + k] & 0xC0) != 0x80) ok = false;
                else v = (v << 6) | (p[i + k] & 0x3F);
            }
            // Refuses overlong three- and four-byte forms, surrogate code points and values above
            // U+10FFFF.
            if (ok && ((len == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) ||
                       (len == 4 && (v < 0x10000 || v > 0x10FFFF))))
                ok = false;
            if (ok) cp = v;
            else len = 1;
        }
        i += len;
        // Code points above the BMP become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
        // which gives 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

} // namespace dbc::detail
