// SPDX-License-Identifier: MIT
#include "NoFitCall.hpp"

#include "QelAbiLists.hpp"
#include "Utf16.hpp"

#include <cmath>
#include <cstdio>

namespace qelresults {
namespace {

// Writes one double with the given printf format into a 64-byte buffer, so longer output is cut
// short.
std::string figure(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The decimal count is given at run time through "%.*f"; fixed(3.14159, 2) gives "3.14".
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Bit i of the mask names the i-th entry of kNames, joined by ", ". Bits 0 and 2 give "energy per
// stroke, impact speed", and bits above 4 are ignored.
std::string limitNames(int bits) {
    static const char* const kNames[] = {"energy per stroke", "energy per hour", "impact speed",
                                         "effective mass", "strokes per hour"};
    std::string out;
    for (int i = 0; i < 5; ++i)
        if (bits & (1 << i))
            out += (out.empty() ? "" : ", ") + std::string(kNames[i]);
    return out;
}

} // namespace

// Tries decimal counts from `decimals` up to 6 and returns the first pair whose texts differ.
// Equal inputs return at the first try. With a=100.4, b=100.3 and decimals 0, both give "100", so
// it tries 1 and returns "100.4" and "100.3". If the texts still match at 6 decimals, or
// `decimals` is above 6, it falls back to 17 significant digits.
std::pair<std::string, std::string> distinctFigures(double a, double b, int decimals) {
    for (int d = decimals; d <= 6; ++d) {
        std::string x = fixed(a, d), y = fixed(b, d);
        if (x != y || a == b)
            return {x, y};
    }
    return {figure("%.17g", a), figure("%.17g", b)};
}

// A missing QelnoFitReason export gives an all-default NoFit. Without QelnoFitAdvice only the
// reason, load and range are filled. Other groups are asked last, and only for a nonzero reason.
NoFit askNoFit(const qelload::QellibApi& api) {
    NoFit n;
    if (!api.QelnoFitReason)
        return n;
    int32_t reason = 0;
    api.QelnoFitReason(&reason, &n.load, &n.low, &n.high);
    n.reason = reason;
    if (!api.QelnoFitAdvice)
        return n;
    int32_t given = 0, absorbers = 0;
    int32_t limits[8] = {};
    // The library fills this list with the designations of the closest products. It is released
    // once the text has been copied out.
    QelStringList* near = qel::abi::newStringList();
    // The limits array has eight slots, and 7 is its highest index. askStop and askGuidance also
    // pass n - 1 for their arrays.
    const int32_t count = api.QelnoFitAdvice(&given, &absorbers, &n.speed, &n.mass, &n.cycles,
                                             near, limits, 7);
    n.strokeGiven = given != 0;
    n.absorbers = absorbers;
    // Stops at the smallest of the returned count, the list's length and the eight slots of
    // limits. A count larger than what was filled therefore reads past neither.
    for (int32_t i = 0; i < count && i < near->vtbl->count(near) && i < 8; ++i)
        n.near.emplace_back(qel::utf::toUtf8(near->vtbl->at(near, i)), limits[i]);
    near->vtbl->release(near);
    // Other groups are asked only when something failed to fit (reason nonzero) and the export
    // exists.
    if (n.reason != 0 && api.QelnoFitOtherGroups) {
        int32_t groups[8] = {};
        const int32_t found = api.QelnoFitOtherGroups(groups, 7);
        // The reported count is capped at the eight slots of groups.
        for (int32_t i = 0; i < found && i < 8; ++i)
            n.otherGroups.push_back(groups[i]);
    }
    return n;
}

// Codes 0 to 3 have fixed English names. Any other code becomes "product group N", so the sentence
// never gets an empty name.
std::string groupName(int category) {
    switch (category) {
    case 0: return "regular shock absorbers";
    case 1: return "soft-contact shock absorbers";
    case 2: return "adjustable shock absorbers";
    case 3: return "profile dampers";
    default: return "product group " + std::to_string(category);
    }
}

namespace {

// "; the soft-contact shock absorbers or the profile dampers have products that fit"
std::string otherGroupsText(const NoFit& n) {
    // An empty result adds nothing to the sentence.
    if (n.otherGroups.empty())
        return {};
    std::string names;
    // Builds "the A", then "the A or the B", then "the A, the B or the C". For {1, 3} this gives
    // "the soft-contact shock absorbers or the profile dampers".
    for (size_t i = 0; i < n.otherGroups.size(); ++i)
        names += (i == 0 ? "the " : i + 1 == n.otherGroups.size() ? " or the " : ", the ") +
                 groupName(n.otherGroups[i]);
    return "; " + names + " have products that fit";
}

// Declared here so noFitText can call it before its definition further down.
std::string reasonText(const NoFit& n);

} // namespace

std::string noFitText(const NoFit& n) {
    // Other groups are appended only after a reason sentence. Reason 0 or an unknown code gives
    // empty text even when otherGroups has entries.
    std::string text = reasonText(n);
    if (!text.empty())
        text += otherGroupsText(n);
    return text;
}

namespace {

std::string reasonText(const NoFit& n) {
    // The suffix goes after the limit phrase in cases 1 to 4 and 7.
    const std::string stroke = n.strokeGiven ? " with this stroke" : "";
    std::string text;
    switch (n.reason) {
    case 1: {
        // Joules are written whole unless rounding would make load and maximum look equal. 1000.4
        // against 1000.2 becomes "1000.4" and "1000.2".
        const auto [load, high] = distinctFigures(n.load, n.high, 0);
        text = "energy per stroke " + load + " J above the largest product of the group" +
               stroke + " (" + high + " J)";
        break;
    }
    case 2: {
        const auto [load, high] = distinctFigures(n.load, n.high, 0);
        text = "energy per hour " + load + " J/h above the largest product of the group" +
               stroke + " (" + high + " J/h)";
        break;
    }
    case 3: {
        // The load is kept apart from the range edge it passes: the high edge when above,
        // otherwise the low one. Only the decimal count this picks for the load is used, not the
        // edge text. The two range ends are then kept apart from each other.
        const auto [load, edge] = distinctFigures(n.load, n.load > n.high ? n.high : n.low, 2);
        const auto [low, high] = distinctFigures(n.low, n.high, 2);
        (void)edge;
        text = "impact speed " + load + " m/s outside every speed range of the group" + stroke +
               " (" + low + " to " + high + " m/s)";
        break;
    }
    case 4: {
        const auto [load, edge] = distinctFigures(n.load, n.load > n.high ? n.high : n.low, 1);
        (void)edge;
        // Mass range ends are written with six significant digits and do not go through
        // distinctFigures.
        text = "effective mass " + load + " kg outside every mass range of the group" + stroke +
               " (" + figure("%.6g", n.low) + " to " + figure("%.6g", n.high) + " kg)";
        break;
    }
    // Cases 5, 6 and 7 return at once and so never get the "would fit" suggestions.
    case 5:
        return "no product of the group has the chosen stroke; with the stroke on automatic "
               "the group offers other strokes";
    case 6:
        return "no product of the group meets the chosen conditions of use";
    case 7: {
        text = "some product of the group meets each limit, but none meets all of them at once" +
               stroke;
        std::string near;
        // Each near product becomes "<designation> breaks <limits>", joined by "; ".
        for (const auto& [article, bits] : n.near)
            near += (near.empty() ? "" : "; ") + article + " breaks " + limitNames(bits);
        if (!near.empty())
            text += " (closest: " + near + ")";
        return text;
    }
    // Reason 0 and unknown codes give an empty text.
    default:
        return {};
    }
    std::string fits;
    // Collects the suggestions joined by ", or ", for example "2 absorbers in parallel, or a speed
    // of at most 1.2 m/s".
    const auto add = [&fits](const std::string& s) { fits += (fits.empty() ? "" : ", or ") + s; };
    // A count of 0 or 1 means no parallel mounting is suggested.
    if (n.absorbers > 1)
        add(std::to_string(n.absorbers) + " absorbers in parallel");
    // Zero or negative speed and mass mean no advice for that figure. Cycles need at least 1
    // because "%.0f" would print "0" for less.
    if (n.speed > 0)
        add("a speed of at most " + figure("%.3g", n.speed) + " m/s");
    if (n.mass > 0)
        add("a mass of at most " + figure("%.4g", n.mass) + " kg");
    if (n.cycles >= 1)
        add("at most " + figure("%.0f", n.cycles) + " strokes per hour");
    // A longer stroke is suggested only for the energy and mass limits, and only when a stroke was
    // given.
    if (n.strokeGiven && (n.reason == 1 || n.reason == 2 || n.reason == 4))
        add("a longer stroke");
    if (!fits.empty())
        text += "; would fit: " + fits;
    return text;
}

} // namespace

} // namespace qelresults
