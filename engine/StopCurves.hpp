// SPDX-License-Identifier: MIT
// The stop of a result row as curves over its stroke: the force of one absorber F(s), the speed
// of the load v(s) and v(t), its deceleration a(t) and the time t(s).
//
// The load is reduced as the rating sees it, per absorber: a moving mass that arrives at the
// absorber with the impact speed vD and carries the kinetic energy W3 - W2, and a constant force
// that keeps pushing it over the stroke (drive, weight, friction; W2 over the stroke, negative
// when it helps the stop). The absorber's force characteristic decides everything else:
// - shock absorbers (linear deceleration): the force is highest at impact, at the support force
//   the row shows (k W3 / stroke, k the characteristic factor of the designation, 1/k the
//   efficiency), and falls along a straight line so that its area over the stroke is W3;
// - soft-contact absorbers: the force builds from 0 over the first quarter of the stroke to the
//   support force, then falls along a straight line; again W3 over the stroke;
// - profile dampers: their measured force curve (the one the rating integrated), up to the
//   point where it has taken the energy.
// A strongly driven load (drive energy well above the kinetic one) cannot both start at the
// support force and keep slowing until the end of the stroke: there the force at the end stays a
// quarter of the mean braking force above the drive, and the peak comes out below the support
// force, which then is the rating's safe upper bound.
//
// Units: m, N, s, m/s, m/s^2, J, kg. Plain C++.
#pragma once

#include "calcstate.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace qel {

// How an absorber's force builds over its stroke.
enum class StopCharacteristic : int {
    LinearDeceleration = 1, // hydraulic shock absorbers, adjustable and safety types
    SoftContact = 2,        // hydraulic soft-contact types
    MeasuredCurve = 3,      // profile dampers: the catalogue's force curve
};

// A row that has no stop to draw, or figures that make none. The message says why in words an
// engineer understands.
class StopModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The load one absorber stops.
struct StopLoad {
    double kineticEnergy = 0; // J at impact (W3 - W2 of the row)
    double driveForce = 0;    // N, constant over the stroke; negative when it helps the stop
    double impactSpeed = 0;   // m/s
};

// A force characteristic: points in ascending stroke (m) with the force (N) of one absorber,
// straight lines between them.
struct ForceCurve {
    std::vector<double> s;
    std::vector<double> F;
};

// The stop, sampled: equal-length arrays, first point at impact (s 0, t 0, v vD), last where the
// load comes to rest (v 0) or, when it does not, at the end of the characteristic.
struct StopCurves {
    StopCharacteristic characteristic = StopCharacteristic::LinearDeceleration;
    std::vector<double> s, F, t, v, a;
    double mass = 0;             // kg, moving mass per absorber (2 (W3 - W2) / vD^2)
    double driveForce = 0;       // N per absorber
    double energy = 0;           // J, area under F(s) up to the stop
    double peakForce = 0;        // N, one absorber
    double peakDeceleration = 0; // m/s^2, largest (F - drive) / mass
    double stopTime = 0;         // s
    double stopDistance = 0;     // m
    double endSpeed = 0;         // m/s left at the end of the characteristic; 0 for a full stop
};

// Net braking force at the end of a hydraulic stroke, as a share of the mean net braking force,
// below which the characteristic gives up its peak (see above).
inline constexpr double kLeastEndBraking = 0.25;
// Share of the stroke over which a soft-contact absorber builds its force.
inline constexpr double kSoftContactRise = 0.25;

// The characteristic of a hydraulic absorber over `stroke` (m) that takes `W3` (J) from `load`,
// peaking at k W3 / stroke where the load allows. Throws StopModelError for figures that give no
// stop (stroke, W3, speed or kinetic energy not above 0, k below 1).
ForceCurve hydraulicCharacteristic(StopCharacteristic kind, double W3, const StopLoad& load,
                                   double stroke, double k);

// Moves the load along the characteristic until it rests and samples the stop at `points`
// points (at least 2), spread evenly over stroke and time together. Throws StopModelError for a
// load without speed or mass or a characteristic that is empty, out of order or not finite.
StopCurves simulateStop(const StopLoad& load, const ForceCurve& curve, int points,
                        StopCharacteristic kind);

// Why result row `row` (1-based) of the last calculation has no stop model; empty when it has.
std::string stopModelProblem(const CalcState& s, int row);

// The stop of result row `row` (1-based) of the last calculation in `s`, with `points` points.
// Throws StopModelError (the reason of stopModelProblem) when the row has none.
StopCurves candidateStop(const CalcState& s, int row, int points);

} // namespace qel
