// SPDX-License-Identifier: MIT
// Typed reading of field values, shared by Query and Table.
#pragma once

#include "Table.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace dbc::detail {

// The value of result column `index` of the current row.
FieldValue columnValue(sqlite3_stmt* stmt, int index);
// Binds `value` to parameter `index` (1-based).
void bindValue(sqlite3_stmt* stmt, int index, const FieldValue& value);
// Whether a declared column type marks a logical column.
bool isLogicalType(const char* declaredType);

// Conversions; `column` names the field in messages. `logical` marks a logical column, whose
// text is "True" or "False".
std::string valueText(const FieldValue& v, bool logical);
double valueNumber(const FieldValue& v, std::string_view column);
int64_t valueInteger(const FieldValue& v, std::string_view column);
bool valueLogical(const FieldValue& v, std::string_view column);
std::vector<uint8_t> valueBytes(const FieldValue& v);

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);

} // namespace dbc::detail
