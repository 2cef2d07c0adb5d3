// SPDX-License-Identifier: MIT
#include "Sizing.hpp"

#include "QelAbiLists.hpp"
#include "QellibLoader.hpp"
#include "Utf16.hpp"

#include <cmath>
#include <cstdio>

namespace qelresults {
namespace {

// Rounds to whole percent, so 79.6 gives "80 %". "%%" prints the percent sign.
std::string percent(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f %%", v);
    return buf;
}

} // namespace

Guidance askGuidance(const qelload::QellibApi& api, int rows, bool margins) {
    Guidance g;
    // A library without the sizing exports gives no guidance.
    if (!api.QelsizingGuidance || !api.QelsizingRows || !api.QelsizingAccessories ||
        !api.QelsizingMargins)
        return g;
    int32_t row = 0, reason = 0, count = 0;
    // Reads the recommended row, the reason, both limits and the library's row count before
    // anything else.
    api.QelsizingGuidance(&row, &reason, &g.guidanceLimit, &g.nearLimit, &count);
    g.recommendedRow = row;
    g.reason = reason;
    // Takes the smaller of the caller's row count and the library's. With none, only
    // recommendation, reason and limits come back, and rows stays empty.
    const int n = rows < count ? rows : count;
    if (n <= 0)
        return g;
    std::vector<double> total(static_cast<size_t>(n)), decel(static_cast<size_t>(n)),
        load(static_cast<size_t>(n));
    std::vector<int32_t> flags(static_cast<size_t>(n));
    // Each array is passed with its highest index n - 1, not its size.
    api.QelsizingRows(total.data(), n - 1, decel.data(), n - 1, load.data(), n - 1, flags.data(),
                      n - 1);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        RowGuidance r;
        r.totalPrice = total[k];
        r.decelPayload = decel[k];
        r.load = load[k];
        r.flags = flags[k];
        QelStringList* list = qel::abi::newStringList();
        // Accessories and margins use library row numbers from 1, while the arrays here count from
        // 0.
        api.QelsizingAccessories(i + 1, list);
        for (int32_t a = 0; a < list->vtbl->count(list); ++a)
            r.accessories.push_back(qel::utf::toUtf8(list->vtbl->at(list, a)));
        list->vtbl->release(list);
        // Margins start as NaN, so they read as "none" when not asked for or not written.
        r.marginMass = r.marginSpeed = r.marginCycles = r.marginForce = std::nan("");
        if (margins)
            api.QelsizingMargins(i + 1, &r.marginMass, &r.marginSpeed, &r.marginCycles,
                                 &r.marginForce);
        g.rows.push_back(r);
    }
    return g;
}

// Returns empty when the recommended row is 0 or lies beyond either the designations or the
// guidance rows, so neither is indexed out of range.
std::string guidanceText(const Guidance& g, const std::vector<std::string>& articles) {
    const int r = g.recommendedRow;
    if (r < 1 || r > static_cast<int>(articles.size()) || r > static_cast<int>(g.rows.size()))
        return {};
    const std::string& a = articles[static_cast<size_t>(r - 1)];
    // The sentence names the recommended row's utilisation against the guidance limit. A limit of
    // 80 is written "80 %".
    const std::string load = percent(g.rows[static_cast<size_t>(r - 1)].load);
    const std::string limit = percent(g.guidanceLimit);
    // Reasons 1 to 3 describe the limit or consultation case, and 4 a group without a rating. Any
    // other code gives no sentence.
    switch (g.reason) {
    case 1:
        return a + ": the cheapest in total within " + limit + " of its rating (" + load +
               "), no note that asks for consultation";
    case 2:
        return a + ": no product stays within " + limit + " of its rating; this one is the " +
               "least loaded (" + load + ") without a note that asks for consultation";
    case 3:
        return a + ": every product asks for consultation; this one is the least loaded (" +
               load + ")";
    case 4:
        return a + ": the cheapest in total (no utilisation rating in this group)";
    default:
        return {};
    }
}

} // namespace qelresults
