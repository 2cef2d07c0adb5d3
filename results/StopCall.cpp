// SPDX-License-Identifier: MIT
#include "StopCall.hpp"

#include "QellibLoader.hpp"
#include "Utf16.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qelresults {
namespace {

// JSON has no NaN or infinity, so such values become null. Others get their shortest round-trip
// text with ".".
std::string jsonNumber(double v) {
    if (!std::isfinite(v))
        return "null";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// {1, 0.5, NaN} gives "[1, 0.5, null]".
std::string jsonArray(const std::vector<double>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ", ";
        out += jsonNumber(values[i]);
    }
    return out + "]";
}

} // namespace

// When the export is missing or the call fails, ok stays false, `problem` holds the reason and the
// curves stay empty.
StopAnswer askStop(const qelload::QellibApi& api, int row, int points) {
    StopAnswer out;
    if (!api.QelstopCurves) {
        out.problem = "the calculation library has no stop model";
        return out;
    }
    // At least two points are asked for, so a curve always has a start and an end.
    if (points < 2)
        points = 2;
    std::vector<double> s(static_cast<size_t>(points)), F(s.size()), t(s.size()), v(s.size()),
        a(s.size());
    QelStopFigures figures{};
    // The last index points - 1 is passed. figures.points then tells how many the library filled.
    const int32_t rc = api.QelstopCurves(row, s.data(), F.data(), t.data(), v.data(), a.data(),
                                         points - 1, &figures);
    if (rc != 0) {
        // Uses the library's last failure text when it has a nonempty one, otherwise a general
        // message.
        const char16_t* why = api.QelgetLastFailure ? api.QelgetLastFailure() : nullptr;
        out.problem = why && *why ? qel::utf::toUtf8(why) : "the stop model failed";
        return out;
    }
    // The reported count is held to 0..points, so the columns never grow past what was asked. A
    // count of 200 against 121 points keeps 121.
    const auto n = static_cast<size_t>(std::clamp(figures.points, 0, points));
    for (auto* column : {&s, &F, &t, &v, &a})
        column->resize(n);
    out.ok = true;
    // Columns are moved, not copied, into the answer.
    out.s = std::move(s);
    out.F = std::move(F);
    out.t = std::move(t);
    out.v = std::move(v);
    out.a = std::move(a);
    out.figures = figures;
    return out;
}

// Keys come in the fixed order s, F, t, v, a, and non-finite values appear as null.
std::string stopCurvesJson(const StopAnswer& stop) {
    return "{\"s\": " + jsonArray(stop.s) + ", \"F\": " + jsonArray(stop.F) +
           ", \"t\": " + jsonArray(stop.t) + ", \"v\": " + jsonArray(stop.v) +
           ", \"a\": " + jsonArray(stop.a) + "}";
}

std::string stopFiguresJson(const StopAnswer& stop) {
    const QelStopFigures& f = stop.figures;
    // Characteristic 1 and 2 have names; every other value is reported as "measured force curve".
    const char* kind = f.characteristic == 1   ? "linear deceleration"
                       : f.characteristic == 2 ? "soft contact"
                                               : "measured force curve";
    return std::string("{\"characteristic\": \"") + kind +
           "\", \"mass\": " + jsonNumber(f.mass) + ", \"drive_force\": " +
           jsonNumber(f.driveForce) + ", \"energy\": " + jsonNumber(f.energy) +
           ", \"peak_force\": " + jsonNumber(f.peakForce) + ", \"peak_deceleration\": " +
           jsonNumber(f.peakDeceleration) + ", \"stop_time\": " + jsonNumber(f.stopTime) +
           ", \"stop_distance\": " + jsonNumber(f.stopDistance) +
           ", \"end_speed\": " + jsonNumber(f.endSpeed) + "}";
}

} // namespace qelresults
