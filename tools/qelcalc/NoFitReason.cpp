// SPDX-License-Identifier: MIT
#include "NoFitReason.hpp"

#include <cstdio>

namespace qelcalc {
namespace {

// Formats one figure with a printf format into a 64-byte buffer; snprintf cuts a longer result and
// keeps it terminated.
std::string figure(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

} // namespace

NoFit askNoFit(const qelload::QellibApi& api) {
    NoFit n;
    int32_t reason = 0;
    // The reason is read into an int32_t to match the export's parameter, then widened into
    // NoFit's int.
    api.QelnoFitReason(&reason, &n.load, &n.low, &n.high);
    n.reason = reason;
    return n;
}

std::string noFitText(const NoFit& n) {
    // Reasons 1 to 4 quote the load against the group's bounds, with 1 and 2 naming only the upper
    // one; 3 uses two decimals and 4 six significant digits. Code 0 and any unknown code give an
    // empty text.
    switch (n.reason) {
    case 1:
        return "energy per stroke " + figure("%.0f", n.load) +
               " J above the largest product of the group (" + figure("%.0f", n.high) + " J)";
    case 2:
        return "energy per hour " + figure("%.0f", n.load) +
               " J/h above the largest product of the group (" + figure("%.0f", n.high) +
               " J/h)";
    case 3:
        return "impact speed " + figure("%.2f", n.load) +
               " m/s outside every speed range of the group (" + figure("%.2f", n.low) +
               " to " + figure("%.2f", n.high) + " m/s)";
    case 4:
        return "effective mass " + figure("%.6g", n.load) +
               " kg outside every mass range of the group (" + figure("%.6g", n.low) + " to " +
               figure("%.6g", n.high) + " kg)";
    case 5:
        return "no product of the group has the chosen stroke";
    case 6:
        return "no product of the group meets the chosen conditions of use";
    case 7:
        return "some product of the group meets each limit, but none meets all of them at once";
    default:
        return {};
    }
}

} // namespace qelcalc
