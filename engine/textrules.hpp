// SPDX-License-Identifier: MIT
// Designation tests of the product rules: exact, case-sensitive comparisons of the beginning or
// the end of a designation with a series code.
#pragma once

#include <initializer_list>
#include <string_view>

namespace qel::text {

inline bool beginsWith(std::string_view text, std::string_view code) {
    return text.substr(0, code.size()) == code;
}

inline bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

inline bool beginsWithAny(std::string_view text, std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes)
        if (beginsWith(text, c))
            return true;
    return false;
}

inline bool equalsAny(std::string_view text, std::initializer_list<std::string_view> codes) {
    for (std::string_view c : codes)
        if (text == c)
            return true;
    return false;
}

} // namespace qel::text
