// SPDX-License-Identifier: MIT
// A UTF-8 text as a JSON string literal, quotes included: the one escaping that qelcalc's JSON
// output and qelweb's error bodies share. Bytes of 0x80 and above pass unchanged (the text is
// UTF-8 already); control characters become their short escape or \u00XX.
#pragma once

#include <string>

namespace qelresults {

std::string jsonString(const std::string& utf8);

} // namespace qelresults
