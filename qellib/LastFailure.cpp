// SPDX-License-Identifier: MIT
#include "LastFailure.hpp"

#include "qellib.h"

#include "Utf16.hpp"

namespace qellib {
namespace {

// A single function-local text, created on first use, is shared by every export and every caller
// of the library.
std::u16string& lastFailure() {
    static std::u16string text;
    return text;
}

} // namespace

void clearLastFailure() { lastFailure().clear(); }

// Writes only into an empty slot, so the first failure of a call wins. An empty text leaves the
// slot open for a later one.
void setLastFailure(const std::string& utf8) {
    if (lastFailure().empty())
        lastFailure() = qel::utf::toUtf16(utf8);
}

} // namespace qellib

// The pointer stays valid until the next export clears or sets the text.
extern "C" QEL_EXPORT const char16_t* QelgetLastFailure(void) {
    return qellib::lastFailure().c_str();
}
