// SPDX-License-Identifier: MIT
// Talix profile dampers (category 3): elastic dampers described by measured force-over-stroke
// curves. The calculation reduces the application case to a drive force, an effective mass and
// an impact speed, then walks each damper's curves until the absorbed energy balances the energy
// to be absorbed. A damper whose balance point lies in the usable part of its stroke and whose
// energies and forces stay within its limits becomes a candidate.
//
// Two routes: the current one evaluates the profile-damper records of the catalogue
// preselection (TalixPrepare, then evaluateTalixRecord for every record); the older one
// evaluates the model tables of an earlier data revision (TalixOldRoute), shipped as data files.
//
// Strokes of curves and records are in mm, forces in N, energies in J.
#pragma once

#include "RecordView.hpp"
#include "application.hpp"
#include "calcstate.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The usable part of a curve's stroke, as fractions of its last stroke point.
inline constexpr double WorkRangeLow = 0.5;
inline constexpr double WorkRangeHigh = 1.0;

// Upper bound of a curve's stroke (mm). Longer curves are refused as bad data: the balance
// search walks a curve in 0.1 mm steps.
inline constexpr double kTalixMaxCurveStroke = 10000;

// Bad curve data (a text that is not a number, an ordinate column shorter than its abscissa
// column, abscissas out of order). The calculation entry reports it as error code 3.
class TalixDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A curve of points in ascending stroke order: s[k] (mm) and v[k] (N or J).
struct TalixCurve {
    std::vector<double> s;
    std::vector<double> v;

    size_t size() const { return s.size(); }
    bool empty() const { return s.empty(); }
    // Last stroke point; 0 for an empty curve.
    double lastStroke() const { return s.empty() ? 0 : s.back(); }
};

// Reads one curve column: one number per line, "." as decimal separator whatever the locale.
// Blank lines at the end are ignored; any other line that is not a finite number throws
// TalixDataError naming `column`.
std::vector<double> parseCurveColumn(std::string_view text, std::string_view column);

// Builds a curve from its abscissa and ordinate values. The abscissas decide the number of
// points; the ordinates must be at least as many (extra ones are ignored). Throws
// TalixDataError when they are fewer, when the abscissas do not ascend strictly, are negative,
// or end beyond kTalixMaxCurveStroke.
TalixCurve makeCurve(const std::vector<double>& s, const std::vector<double>& v,
                     std::string_view name);

// The straight line through the points i - 1 and i of a curve (1 <= i < size), taken at y.
double curveLine(const TalixCurve& c, size_t i, double y);

// The value of a curve at stroke y: the straight line between the neighbouring points i - 1
// and i, i being the first index from 1 upwards with y <= s[i], or the last index when no point
// lies at or beyond y (the last segment is extended). A curve of one point is constant; an
// empty curve is 0.
double curveValue(const TalixCurve& c, double y);

// One damper as the balance search sees it: a catalogue record with its chosen curves, or a
// model of the older route.
struct TalixDamper {
    std::string article;    // designation
    double stroke = 0;      // catalogue or model stroke, mm
    double permissible = 0; // permissible energy per stroke Wp, J
    // The curves, held by whoever made the damper (the model tables or the curve cache) for
    // as long as the damper is rated; never null while it is.
    const TalixCurve* upper = nullptr;  // force while compressed
    const TalixCurve* lower = nullptr;  // force while springing back
    const TalixCurve* energy = nullptr; // absorbed energy over stroke
};

// What the balance search leaves for the store.
struct TalixBalance {
    bool accepted = false;
    double x = 0;  // balance point (or where the search ended), mm
    double Ea = 0; // absorbed energy, J
    double H = 0;  // last stroke point of the upper curve, mm
};

// Route differences between the catalogue records and the older model tables.
struct TalixRules {
    double energyFactor = 1;   // t: the energy limit is Ea <= Wp * t
    bool clampW4 = true;       // W4 becomes 0 when negative
};

// True when a designation belongs to the families rated by their energy curve ("GV", "JGV").
bool isEnergyCurveFamily(std::string_view article);

// Steps 5 to 10.7 of the record evaluation: balance search, used stroke, emergency reserve,
// acceptance and, for an accepted damper, the figures of the state (CurArticle, Stroke, W2, W3,
// Deceleration, SwingAngle, DecelTime, SupportForce, EffectiveMass, W4). Throws
// FloatingPointFault on a floating-point fault.
TalixBalance talixBalance(CalcState& s, const TalixDamper& d, const TalixRules& rules);

// Current route, the check before the catalogue preselection: resets the candidate table, sets
// TalixStroke and reduces the case to Mass, DriveForce and ImpactSpeed. Answers false (no
// preselection) for the cases "19" and "21", for an impact speed outside 0.01 to 5 m/s and for
// more than 1800 cycles per hour.
bool TalixPrepare(CalcState& s, double stroke);

// Current route, one catalogue record of the preselection: stores it as a candidate when it
// balances in its usable stroke and stays within its energy and force limits. The candidate's
// stroke column is the record's "stroke", its CandW43 (and so the utilisation per hour) 0, its
// picture the record's "picname" when the statement returns one. Throws TalixDataError on bad
// curve data and the record's own error when a field cannot be read; candidates stored before
// stay.
void evaluateTalixRecord(CalcState& s, const RecordView& record);

// ---------------------------------------------------------------------------------------------
// Older route

// One model of the evaluation table: one data set for both uses, or one for normal use and
// one for emergency stops.
struct TalixModel {
    std::string designation;
    struct DataSet {
        double stroke = 0;      // mm
        double energy = 0;      // permissible energy per stroke, J
        double force = 0;       // permissible static force, N
        TalixCurve upper, lower, energyCurve;
    };
    DataSet normal;
    DataSet emergency; // equal to `normal` for models with a single data set
    bool singleSet = false;
};

// One row of the hold-test table.
struct TalixHoldRow {
    std::string designation;
    double stroke = 0, energy = 0, force = 0;
    TalixCurve statics; // static force curve: stroke sA (mm), force FH (N)
    TalixCurve rate;    // second curve: stroke sB (mm), static spring rate VB (N/mm)
};

// The built-in tables of the older route.
struct TalixModelTables {
    std::vector<TalixModel> models; // in evaluation order
    std::vector<TalixHoldRow> hold;

    const TalixHoldRow* holdRow(std::string_view designation) const;

    // Reads "models.csv" and "hold.csv" of `folder`: comment lines starting with '#', a header
    // line, then comma-separated fields, curve fields as numbers separated by blanks with "."
    // as decimal separator. Throws TalixDataError naming file and line on any fault.
    static TalixModelTables load(const std::string& folder);
    static TalixModelTables parse(std::string_view modelsCsv, std::string_view holdCsv,
                                  std::string_view origin = "talix");
};

// Older route: the same preparation as TalixPrepare, then every model of `tables` in order.
// At most two models are offered without a stroke request; a model is stored only when the
// hold test finds its static force curve strong enough for the drive force. A stored model
// carries its stroke, the hold stroke as CandW43 (the utilisation per hour), the static spring
// rate of the n dampers at the hold stroke as effective mass, price 0 and web price 99999 (the
// tables hold no prices).
void TalixOldRoute(CalcState& s, double stroke, const TalixModelTables& tables);

// The profile-damper calculation of the calculation entry. The model tables of the older route
// are read from `modelFolder` on first use and kept; a failure to read them is reported as
// error code 3 of that call and retried on the next.
class TalixRoute final : public ProfileDamperRoute {
public:
    explicit TalixRoute(std::string modelFolder);
    bool prepare(CalcState& s, double stroke) override;
    void oldRoute(CalcState& s, double stroke) override;

    const TalixModelTables& tables();

private:
    std::string m_folder;
    std::unique_ptr<TalixModelTables> m_tables;
};

} // namespace qel
