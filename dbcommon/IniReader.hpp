// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace dbc {

// Reads one value of an INI file: section and key are matched without regard to case, the value
// is trimmed. Returns `fallback` when the file, the section or the key is missing. Lines starting
// with ';' or '#' are comments. Files are cached while unchanged.
std::string readIniValue(const std::string& path, const std::string& section,
                         const std::string& key, const std::string& fallback = {});

} // namespace dbc
