// SPDX-License-Identifier: MIT
#include "StopCurves.hpp"

#include "Talix.hpp"
#include "fpguard.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace qel {
namespace {

// Steps of the time integration. The grid is dense towards the end of the stop, where the speed
// falls like the square root of the distance left, so the trapezoid rule of 1/v stays exact for
// a constant net force and close for every other.
constexpr int kTimeSteps = 4000;

bool finite(double x) { return std::isfinite(x); }

std::string number(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", x);
    return buf;
}

// The characteristic as straight segments from s = 0 with the area below each point.
struct Segments {
    std::vector<double> s, F, area;

    explicit Segments(const ForceCurve& c) {
        if (c.s.empty() || c.F.size() < c.s.size())
            throw StopModelError("the force characteristic has no points");
        for (size_t i = 0; i < c.s.size(); ++i) {
            if (!finite(c.s[i]) || !finite(c.F[i]))
                throw StopModelError("the force characteristic holds a value that is no number");
            if (i > 0 && !(c.s[i] > c.s[i - 1]))
                throw StopModelError("the force characteristic is not in ascending stroke");
        }
        if (c.s.front() < 0)
            throw StopModelError("the force characteristic starts before the contact");
        if (c.s.front() > 0) { // the first force holds from the contact on
            s.push_back(0);
            F.push_back(c.F.front());
        }
        s.insert(s.end(), c.s.begin(), c.s.end());
        F.insert(F.end(), c.F.begin(), c.F.begin() + static_cast<std::ptrdiff_t>(c.s.size()));
        if (s.size() == 1) { // a single point: that force over no stroke at all
            throw StopModelError("the force characteristic has no stroke");
        }
        area.assign(s.size(), 0);
        for (size_t i = 1; i < s.size(); ++i)
            area[i] = area[i - 1] + (F[i - 1] + F[i]) * (s[i] - s[i - 1]) / 2;
    }

    // Index i of the segment [s[i], s[i+1]] that holds x (the last one beyond the end).
    size_t segment(double x) const {
        const auto it = std::upper_bound(s.begin(), s.end(), x);
        const size_t i = it == s.begin() ? 0 : static_cast<size_t>(it - s.begin()) - 1;
        return std::min(i, s.size() - 2);
    }
    double force(double x) const {
        const size_t i = segment(x);
        return F[i] + (F[i + 1] - F[i]) * (x - s[i]) / (s[i + 1] - s[i]);
    }
    double absorbed(double x) const {
        const size_t i = segment(x);
        return area[i] + (F[i] + force(x)) * (x - s[i]) / 2;
    }
};

} // namespace

ForceCurve hydraulicCharacteristic(StopCharacteristic kind, double W3, const StopLoad& load,
                                   double stroke, double k) {
    if (!(stroke > 0) || !finite(stroke))
        throw StopModelError("the row has no stroke");
    if (!(W3 > 0) || !finite(W3))
        throw StopModelError("the row carries no energy to absorb");
    if (!(load.kineticEnergy > 0) || !finite(load.kineticEnergy))
        throw StopModelError("the load arrives without kinetic energy");
    if (!finite(load.driveForce) || !finite(k))
        throw StopModelError("the row's figures are no numbers");
    k = std::max(k, 1.0); // no peak below the mean force

    const double mean = W3 / stroke;
    // The force may fall no lower than the drive plus a share of the mean braking force.
    const double leastEnd = load.driveForce + kLeastEndBraking * load.kineticEnergy / stroke;
    ForceCurve c;
    if (kind == StopCharacteristic::SoftContact) {
        const double r = kSoftContactRise;
        double peak = k * mean;
        double end = (2 * mean - peak) / (1 - r);
        if (end < leastEnd) {
            end = leastEnd;
            peak = 2 * mean - (1 - r) * end;
        }
        c.s = {0, r * stroke, stroke};
        c.F = {0, peak, end};
    } else {
        double peak = k * mean;
        double end = 2 * mean - peak;
        if (end < leastEnd) {
            end = leastEnd;
            peak = 2 * mean - end;
        }
        c.s = {0, stroke};
        c.F = {peak, end};
    }
    return c;
}

StopCurves simulateStop(const StopLoad& load, const ForceCurve& curve, int points,
                        StopCharacteristic kind) {
    FpGuard guard;
    const double vD = load.impactSpeed;
    const double E = load.kineticEnergy;
    const double Fd = load.driveForce;
    if (!(vD > 0) || !finite(vD))
        throw StopModelError("the load arrives without speed");
    if (!(E > 0) || !finite(E))
        throw StopModelError("the load arrives without kinetic energy");
    if (!finite(Fd))
        throw StopModelError("the drive force is no number");
    points = std::max(points, 2);
    const Segments seg(curve);
    const double mass = 2 * E / (vD * vD);

    // Kinetic energy left at x: what came in and what the drive added, less what was absorbed.
    const auto left = [&](double x) { return E + Fd * x - seg.absorbed(x); };

    // Where the load rests: the first root of the energy left, segment by segment (a quadratic
    // in each, solved in the form that stays exact when the force is constant).
    const double scale = E + std::fabs(Fd) * seg.s.back() + seg.area.back();
    double stop = seg.s.back();
    bool rests = false;
    for (size_t i = 0; i + 1 < seg.s.size(); ++i) {
        const double a = seg.s[i], L = seg.s[i + 1] - a;
        const double g = left(a);
        if (g <= 0) { // resting at the start of the segment already
            stop = a;
            rests = true;
            break;
        }
        const double q = (seg.F[i + 1] - seg.F[i]) / L;
        const double B = seg.F[i] - Fd;
        const double D = B * B + 2 * q * g;
        if (D >= 0 && B + std::sqrt(D) > 0) {
            const double x = 2 * g / (B + std::sqrt(D));
            if (x <= L * (1 + 1e-12)) {
                stop = a + std::min(x, L);
                rests = true;
                break;
            }
        }
    }
    double endSpeed = 0;
    if (!rests) {
        const double g = left(stop);
        // A characteristic built to end the stop at its last point ends it there, whatever the
        // rounding left over.
        if (g > 1e-9 * scale)
            endSpeed = std::sqrt(2 * g / mass);
    }
    const auto speed = [&](double x) {
        const double g = left(x);
        return g > 0 ? std::sqrt(2 * g / mass) : 0.0;
    };

    // Time along a grid dense towards the end.
    std::vector<double> gs(kTimeSteps + 1), gt(kTimeSteps + 1), gv(kTimeSteps + 1);
    for (int j = 0; j <= kTimeSteps; ++j) {
        const double u = 1 - static_cast<double>(j) / kTimeSteps;
        gs[static_cast<size_t>(j)] = j == kTimeSteps ? stop : stop * (1 - u * u);
        gv[static_cast<size_t>(j)] = j == 0 ? vD : speed(gs[static_cast<size_t>(j)]);
    }
    if (endSpeed == 0)
        gv.back() = 0;
    else
        gv.back() = endSpeed;
    gt[0] = 0;
    for (size_t j = 1; j < gs.size(); ++j) {
        const double vv = gv[j - 1] + gv[j];
        if (!(vv > 0))
            throw StopModelError("the load comes to rest before the stop begins");
        gt[j] = gt[j - 1] + 2 * (gs[j] - gs[j - 1]) / vv;
    }
    const double stopTime = gt.back();

    // The sample positions: evenly spread over stroke and time together, plus the corners of
    // the characteristic inside the stop (so that no peak falls between two samples).
    std::vector<double> corners;
    for (size_t i = 1; i + 1 < seg.s.size(); ++i)
        if (seg.s[i] > 0 && seg.s[i] < stop)
            corners.push_back(seg.s[i]);
    const size_t cornerRoom = static_cast<size_t>(points) / 2;
    if (corners.size() > cornerRoom)
        corners.resize(cornerRoom);
    const int even = points - static_cast<int>(corners.size());
    std::vector<double> progress(gs.size());
    for (size_t j = 0; j < gs.size(); ++j)
        progress[j] = ((stop > 0 ? gs[j] / stop : 0) + (stopTime > 0 ? gt[j] / stopTime : 0)) / 2;
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(points));
    size_t j = 0;
    for (int p = 0; p < even; ++p) {
        const double target = static_cast<double>(p) / (even - 1);
        while (j + 1 < progress.size() - 1 && progress[j + 1] < target)
            ++j;
        const double span = progress[j + 1] - progress[j];
        const double w = span > 0 ? std::clamp((target - progress[j]) / span, 0.0, 1.0) : 0.0;
        samples.push_back(p == 0 ? 0 : p == even - 1 ? stop : gs[j] + w * (gs[j + 1] - gs[j]));
    }
    samples.insert(samples.end(), corners.begin(), corners.end());
    std::sort(samples.begin(), samples.end());

    const auto timeAt = [&](double x) {
        if (x >= stop)
            return stopTime;
        const auto it = std::upper_bound(gs.begin(), gs.end(), x);
        const size_t k = std::min(static_cast<size_t>(it - gs.begin()), gs.size() - 1);
        const size_t i = k - 1;
        const double span = gs[k] - gs[i];
        return span > 0 ? gt[i] + (gt[k] - gt[i]) * (x - gs[i]) / span : gt[i];
    };

    StopCurves out;
    out.characteristic = kind;
    out.mass = mass;
    out.driveForce = Fd;
    out.stopDistance = stop;
    out.stopTime = stopTime;
    out.endSpeed = endSpeed;
    out.energy = seg.absorbed(stop);
    for (size_t p = 0; p < samples.size(); ++p) {
        const double x = samples[p];
        const double f = seg.force(x);
        out.s.push_back(x);
        out.F.push_back(f);
        out.t.push_back(p == 0 ? 0 : timeAt(x));
        out.v.push_back(p == 0 ? vD : p + 1 == samples.size() ? endSpeed : speed(x));
        out.a.push_back((f - Fd) / mass);
    }
    // The largest force lies on a corner of the characteristic or at the stop.
    double peak = seg.force(stop);
    for (size_t i = 0; i < seg.s.size() && seg.s[i] <= stop; ++i)
        peak = std::max(peak, seg.F[i]);
    out.peakForce = peak;
    out.peakDeceleration = (peak - Fd) / mass;
    FpGuard::check("the stop model");
    for (const std::vector<double>* column : {&out.s, &out.F, &out.t, &out.v, &out.a})
        for (double x : *column)
            if (!finite(x))
                throw StopModelError("the stop model gives a value that is no number");
    return out;
}

std::string stopModelProblem(const CalcState& s, int row) {
    if (row < 1 || row > s.CandidateRows || row > kCandidateSlots)
        return "row " + std::to_string(row) + " is not a product of the last calculation";
    const Candidate& c = s.slot(row);
    switch (s.Category) {
    case 0: case 1: case 2:
        if (!(c.CandStroke > 0))
            return "the product has no stroke";
        if (!(c.CandSupportForce > 0))
            return "the product has no support force";
        break;
    case 3:
        if (!c.CandForceCurve)
            return "the profile damper has no force curve";
        break;
    case 4:
        return "compensating elements are springs, not rated for stopping a load";
    case 5: case 6: case 7: case 8:
        return "brakes and positioning units are rated by their holding force, not by a stroke";
    case 20:
        return "damping plates have no force characteristic in the catalogue";
    default:
        return "the product group has no stop model";
    }
    if (!(c.CandW3 > 0))
        return "the row carries no energy to absorb (W3 " + number(c.CandW3) + " J)";
    if (!(c.CandImpactSpeed > 0))
        return "the load arrives without speed";
    if (!(c.CandW3 - c.CandW2 > 0))
        return "the load arrives without kinetic energy (W3 - W2 " +
               number(c.CandW3 - c.CandW2) + " J)";
    if (!(s.AbsorberCount > 0))
        return "the number of absorbers is not above 0";
    return {};
}

StopCurves candidateStop(const CalcState& s, int row, int points) {
    if (const std::string problem = stopModelProblem(s, row); !problem.empty())
        throw StopModelError(problem);
    const Candidate& c = s.slot(row);
    StopLoad load;
    load.kineticEnergy = c.CandW3 - c.CandW2;
    load.impactSpeed = c.CandImpactSpeed;

    if (s.Category == 3) {
        // The used stroke (mm) is what the drive pushed over.
        const double used = c.CandDeceleration / 1000;
        load.driveForce = used > 0 ? c.CandW2 / used : 0;
        const TalixCurve& up = *c.CandForceCurve;
        ForceCurve curve;
        for (size_t i = 0; i < up.size(); ++i) {
            curve.s.push_back(up.s[i] / 1000);
            curve.F.push_back(up.v[i]);
        }
        return simulateStop(load, curve, points, StopCharacteristic::MeasuredCurve);
    }

    const double stroke = c.CandStroke / 1000;
    load.driveForce = c.CandW2 / stroke;
    // The row's own support force decides the peak: k = FR s / (W3 n).
    const double k = c.CandSupportForce / s.AbsorberCount * stroke / c.CandW3;
    const StopCharacteristic kind = s.Category == 1 ? StopCharacteristic::SoftContact
                                                    : StopCharacteristic::LinearDeceleration;
    const ForceCurve curve = hydraulicCharacteristic(kind, c.CandW3, load, stroke, k);
    return simulateStop(load, curve, points, kind);
}

} // namespace qel
