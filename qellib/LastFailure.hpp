// SPDX-License-Identifier: MIT
// The text of the last failure of a call into the library that was not "nothing fits", for
// QelgetLastFailure. Every export starts it afresh.
#pragma once

#include <string>

namespace qellib {

void clearLastFailure();
// Keeps the first text of a call; later ones of the same call are left out.
void setLastFailure(const std::string& utf8);

} // namespace qellib
