// SPDX-License-Identifier: MIT
// The stop of one result row, asked from the bound libQellib (QelstopCurves) right after the
// calculation whose rows it models. Every front end asks through here.
#pragma once

#include "qellib.h"

#include <string>
#include <vector>

namespace qelload {
struct QellibApi;
}

namespace qelresults {

// Points the front ends ask for: enough for a smooth plot at print size.
inline constexpr int kStopPoints = 121;

struct StopAnswer {
    bool ok = false;
    std::string problem; // why there is no stop, when !ok
    std::vector<double> s, F, t, v, a; // m, N (one absorber), s, m/s, m/s^2
    QelStopFigures figures{};
};

// Row `row` is 1-based, as the library counts its result rows.
StopAnswer askStop(const qelload::QellibApi& api, int row, int points = kStopPoints);

// The curves as one JSON object {"s": [...], "F": [...], "t": [...], "v": [...], "a": [...]}
// (shortest round-trip numbers).
std::string stopCurvesJson(const StopAnswer& stop);
// The summary figures as one JSON object.
std::string stopFiguresJson(const StopAnswer& stop);

} // namespace qelresults
