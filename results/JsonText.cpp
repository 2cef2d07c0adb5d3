// SPDX-License-Identifier: MIT
#include "JsonText.hpp"

#include <cstdio>

namespace qelresults {

std::string jsonString(const std::string& utf8) {
    std::string out;
    // Reserves room for the text and both quotes; each escape still grows the string past this.
    out.reserve(utf8.size() + 2);
    out += '"';
    // Reading each byte as unsigned char makes bytes of 0x80 and above compare above 0x20 even
    // where char is signed, so they go to the copy branch.
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

} // namespace qelresults
