// SPDX-License-Identifier: MIT
#include "Talix.hpp"

#include "cases.hpp"
#include "fpguard.hpp"
#include "rating.hpp"
#include "textrules.hpp"

#include <charconv>
#include <memory>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qel {
namespace {

// The balance search and the returned-energy integration walk the curves in steps of 0.1 mm.
// The stroke of step k is computed as k / 10, so that steps land exactly on whole millimetres
// however many were taken.
constexpr double kStepsPerMm = 10;
constexpr double kStepEnergy = 0.1 / 1000; // step length in m

std::string_view trimmed(std::string_view t) {
    const char* ws = " \t\r\f\v";
    const size_t b = t.find_first_not_of(ws);
    if (b == std::string_view::npos)
        return {};
    const size_t e = t.find_last_not_of(ws);
    return t.substr(b, e - b + 1);
}

bool swivelCase(const std::string& caseId) {
    return text::equalsAny(caseId, {"5", "6.2", "6.2a", "7", "8", "9"});
}

// Curves parsed before, by the record's article and the curve's two columns. The same records
// come back in every calculation, and parsing their texts costs more than the whole rating. A
// curve found is used only when both its texts are the ones it was parsed from, compared in
// place: a changed table, or two records of one article with different curves, parse afresh,
// and neither text is copied or hashed on the way. A text that fails to parse is not kept.
// One cache for the process, so that the curves the catalogue warm-up parsed on its worker
// serve the main thread's first calculation; a lookup holds its lock for a moment only.
constexpr size_t kMaxCachedCurves = 4096;

struct ParsedCurve {
    std::string sColumn, vColumn, sText, vText;
    TalixCurve curve;
    bool parsedFrom(std::string_view sCol, std::string_view vCol, std::string_view s,
                    std::string_view v) const {
        return sColumn == sCol && vColumn == vCol && sText == s && vText == v;
    }
};
using CurvePtr = std::shared_ptr<const ParsedCurve>;

struct ArticleHash {
    using is_transparent = void;
    size_t operator()(std::string_view article) const {
        return std::hash<std::string_view>{}(article);
    }
};
// Per article the curves of its records; a handful each.
using CurveCache =
    std::unordered_map<std::string, std::vector<CurvePtr>, ArticleHash, std::equal_to<>>;

struct SharedCurves {
    std::mutex mutex;
    CurveCache cache;
    size_t count = 0;
};

SharedCurves& sharedCurves() {
    static SharedCurves shared;
    return shared;
}

// The record's curve of two columns. The texts are read in place, only a curve met for the
// first time is parsed. The curve stays valid as long as the returned pointer is held.
std::shared_ptr<const TalixCurve> recordCurve(const RecordView& rec, const std::string& article,
                                              const std::string& sColumn,
                                              const std::string& vColumn) {
    std::string sScratch, vScratch;
    const std::string_view sText = rec.memoView(sColumn, sScratch);
    const std::string_view vText = rec.memoView(vColumn, vScratch);
    const auto curveOf = [](CurvePtr p) {
        return std::shared_ptr<const TalixCurve>(p, &p->curve);
    };
    SharedCurves& shared = sharedCurves();
    {
        std::lock_guard lock(shared.mutex);
        if (auto it = shared.cache.find(std::string_view(article)); it != shared.cache.end())
            for (const CurvePtr& known : it->second)
                if (known->parsedFrom(sColumn, vColumn, sText, vText))
                    return curveOf(known);
    }
    const std::vector<double> s = parseCurveColumn(sText, sColumn);
    const std::vector<double> v = parseCurveColumn(vText, vColumn);
    auto fresh = std::make_shared<const ParsedCurve>(
        ParsedCurve{sColumn, vColumn, std::string(sText), std::string(vText),
                    makeCurve(s, v, sColumn + "/" + vColumn)});
    {
        std::lock_guard lock(shared.mutex);
        if (shared.count >= kMaxCachedCurves) {
            shared.cache.clear();
            shared.count = 0;
        }
        std::vector<CurvePtr>& curves = shared.cache[article];
        // A record whose texts changed replaces the curve it had in these columns.
        shared.count -= std::erase_if(curves, [&](const CurvePtr& c) {
            return c->sColumn == sColumn && c->vColumn == vColumn;
        });
        curves.push_back(fresh);
        ++shared.count;
    }
    return curveOf(std::move(fresh));
}

// Number of stored candidates whose class is `cls`.
int storedWithClass(const CalcState& s, const std::string& cls) {
    int count = 0;
    for (int k = 1; k <= s.storedCount(); ++k)
        if (s.slot(k).CandClass == cls)
            ++count;
    return count;
}

// Steps 1 to 5 of the preparation shared by both routes. Returns false when the case offers no
// profile damper. `testLowSpeedFirst` is the current route's order (the impact-speed minimum
// tested with the maximum, before the reduction); the older route tests it after the reduction.
bool prepareState(CalcState& s, double stroke, bool testLowSpeedFirst) {
    resetCandidates(s);
    s.TalixStroke = stroke;
    s.Stroke = 1;
    s.MassPass = 2;
    s.CurArticle = "-";
    if (s.CaseId == "19" || s.CaseId == "21")
        return false;
    calculateCase(s);
    const double vD = s.ImpactSpeed;
    if ((testLowSpeedFirst && vD < 0.01) || vD > 5 || s.CyclesPerHour > 1800)
        return false;

    FpGuard guard;
    s.Mass = (s.W3 - s.W2) * 2 / (vD * vD);
    s.DriveForce = s.W2 / s.Stroke;
    if (vD < 0.01)
        return false; // the older route: no candidate, whatever the reduction gave
    FpGuard::check("the profile-damper preparation");
    requireFinite("the profile-damper preparation", {s.Mass, s.DriveForce});
    return true;
}

// The returned energy: the lower curve integrated from 0 to x in 0.1 mm steps with the
// trapezoid rule, the force before the first step counting as 0. Stops after the first step at
// or beyond x, or after the step that passes the last point of the lower curve.
double returnedEnergy(const TalixCurve& lower, double x) {
    const size_t m = lower.size();
    if (m == 0)
        return 0;
    double er = 0, previous = 0;
    size_t j = 1;
    for (long step = 1;; ++step) {
        const double y = static_cast<double>(step) / kStepsPerMm;
        if (j + 1 < m && lower.s[j] < y && y < x)
            ++j;
        const double g = m == 1 ? lower.v[0] : curveLine(lower, j, y);
        er += kStepEnergy * (g + previous) / 2;
        previous = g;
        if (y >= x || y > lower.s[m - 1])
            break;
    }
    return er;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Curves

std::vector<double> parseCurveColumn(std::string_view text, std::string_view column) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        lines.push_back(trimmed(text.substr(start, end - start)));
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();

    std::vector<double> values;
    values.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        double value = 0;
        const char* first = line.data();
        const char* last = line.data() + line.size();
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (line.empty() || ec != std::errc() || ptr != last || !std::isfinite(value))
            throw TalixDataError("curve column \"" + std::string(column) + "\", line " +
                                 std::to_string(i + 1) + ": \"" + std::string(line) +
                                 "\" is not a number");
        values.push_back(value);
    }
    return values;
}

TalixCurve makeCurve(const std::vector<double>& s, const std::vector<double>& v,
                     std::string_view name) {
    if (v.size() < s.size())
        throw TalixDataError("curve " + std::string(name) + ": " + std::to_string(v.size()) +
                             " ordinates for " + std::to_string(s.size()) + " stroke points");
    for (size_t k = 0; k < s.size(); ++k) {
        if (!std::isfinite(s[k]) || !std::isfinite(v[k]))
            throw TalixDataError("curve " + std::string(name) + ": a value is not finite");
        if (k > 0 && !(s[k] > s[k - 1]))
            throw TalixDataError("curve " + std::string(name) +
                                 ": stroke points are not in ascending order");
    }
    if (!s.empty() && (s.back() > kTalixMaxCurveStroke || s.front() < -kTalixMaxCurveStroke))
        throw TalixDataError("curve " + std::string(name) + ": stroke beyond " +
                             std::to_string(static_cast<int>(kTalixMaxCurveStroke)) + " mm");
    TalixCurve c;
    c.s = s;
    c.v.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(s.size()));
    return c;
}

double curveLine(const TalixCurve& c, size_t i, double y) {
    return c.v[i - 1] + (y - c.s[i - 1]) * (c.v[i] - c.v[i - 1]) / (c.s[i] - c.s[i - 1]);
}

double curveValue(const TalixCurve& c, double y) {
    const size_t n = c.size();
    if (n == 0)
        return 0;
    if (n == 1)
        return c.v[0];
    size_t i = 1;
    while (i < n - 1 && !(y <= c.s[i]))
        ++i;
    return curveLine(c, i, y);
}

// ---------------------------------------------------------------------------------------------
// Balance search and figures

bool isEnergyCurveFamily(std::string_view article) {
    return text::beginsWith(article, "GV") || text::beginsWith(article, "JGV");
}

TalixBalance talixBalance(CalcState& s, const TalixDamper& d, const TalixRules& rules) {
    FpGuard guard;
    TalixBalance out;
    s.CurArticle.clear();

    const double S0 = 0.5 * s.Mass * s.ImpactSpeed * s.ImpactSpeed;
    const double F = s.DriveForce;
    const auto need = [&](double x) { return F * x / 1000 + S0; };
    const TalixCurve& up = *d.upper;
    const double H = up.lastStroke();
    const double K = WorkRangeLow * H;
    const double J = WorkRangeHigh * H;
    const bool energyFamily = isEnergyCurveFamily(d.article);
    const bool emergency = s.isEmergencyStop();
    const double wp = d.permissible * rules.energyFactor;

    // Step 6: balance point x and absorbed energy Ea.
    double x = 0, Ea = 0, lastForce = up.empty() ? 0 : up.v[0];
    if (energyFamily) {
        x = d.stroke;
        const TalixCurve& e = *d.energy;
        for (size_t k = 0; k + 1 < e.size(); ++k) {
            if (e.v[k + 1] > need(e.s[k + 1])) {
                const double q = (e.v[k + 1] - e.v[k]) / (e.s[k + 1] - e.s[k]);
                x = (S0 - e.v[k] + e.s[k] * q) / (q - F / 1000);
                Ea = need(x);
                break;
            }
        }
    } else if (!up.empty()) {
        const size_t n = up.size();
        size_t i = 1;
        double previous = up.v[0];
        for (long step = 1;; ++step) {
            x = static_cast<double>(step) / kStepsPerMm;
            if (x > H)
                break; // no balance; this step is not integrated
            if (i + 1 < n && up.s[i] < x)
                ++i;
            const double f = n == 1 ? up.v[0] : curveLine(up, i, x);
            Ea += kStepEnergy * (f + previous) / 2;
            previous = f;
            lastForce = f;
            // The required energy without its division differs from need(x) by a few units in
            // the last place: far below it, the exact test cannot pass and is skipped.
            const double estimate = F * x * 0.001 + S0;
            if (Ea < estimate - 1e-9 * (std::fabs(F * x * 0.001) + std::fabs(S0)))
                continue;
            const double required = need(x);
            if (Ea >= required && required > 0)
                break;
        }
    }
    FpGuard::check("the balance search of a profile damper");

    // Step 7: the used stroke.
    const bool balanced = Ea >= need(x) && need(x) > 0;
    double M = 0;
    if (balanced)
        M = emergency && x > J ? J : x;

    // Step 8: emergency reserve.
    bool usedToEnd = false;
    if (emergency && x >= H && (M != x || M > J) && need(x) < wp) {
        M = J;
        usedToEnd = true;
    }

    // Step 9: acceptance.
    bool rangeOk = false;
    if (!energyFamily)
        rangeOk = (K <= M && M <= J) || (s.TalixStroke > 0 && M == x);
    else
        rangeOk = M >= 0.9 * J;
    out.x = x;
    out.Ea = Ea;
    out.H = H;
    out.accepted = Ea <= wp && x <= H && rangeOk;
    if (!out.accepted)
        return out;

    // Step 10: the figures of an accepted damper.
    const double n = s.AbsorberCount;
    s.CurArticle = d.article;
    s.Stroke = H / 1000;
    s.W2 = F * x / 1000;
    s.W3 = s.W1 + s.W2 + s.ExtraEnergy / n;

    s.Deceleration = x;
    if (usedToEnd)
        s.Deceleration = x <= H ? x : d.stroke;
    if (s.Deceleration > d.stroke)
        s.Deceleration = d.stroke;
    if (swivelCase(s.CaseId))
        s.SwingAngle = std::atan(s.Deceleration / 1000 / s.MountRadius) * 180 / kPi;

    // DecelTime carries the spring-back force of the n dampers at x.
    s.DecelTime = curveValue(*d.lower, x) * n;
    const double support = energyFamily ? curveValue(up, x) : lastForce;
    s.SupportForce = support * n;

    // EffectiveMass carries the returned energy.
    const double Er = returnedEnergy(*d.lower, x);
    s.EffectiveMass = Er;
    s.W4 = Ea - Er;
    if (s.W4 <= 0) {
        s.W4 = s.W3 - Er;
        if (rules.clampW4 && s.W4 < 0)
            s.W4 = 0;
    }
    FpGuard::check("the figures of a profile damper");
    return out;
}

// ---------------------------------------------------------------------------------------------
// Current route

bool TalixPrepare(CalcState& s, double stroke) { return prepareState(s, stroke, true); }

void evaluateTalixRecord(CalcState& s, const RecordView& rec) {
    // Step 1: at most two candidates of one class without a stroke request.
    const std::string cls = rec.text("class");
    if (s.TalixStroke <= 0 && storedWithClass(s, cls) >= 2)
        return;

    // Step 2: the record's fields and the curves of its use.
    TalixDamper d;
    d.article = rec.text("article");
    d.stroke = rec.number("stroke");
    const double maxStatic = rec.number("max_static_F");
    const double qMax = rec.number("Q_max");
    s.CurPrice = rec.number("price");
    s.CurPriceWeb = rec.isNull("priceweb") ? 99999 : rec.number("priceweb");
    const bool emergency = s.isEmergencyStop();
    const std::string use = emergency ? "emr_" : "dyn_";
    const auto upper = recordCurve(rec, d.article, use + "up_s", use + "up_F");
    const auto lower = recordCurve(rec, d.article, use + "lo_s", use + "lo_F");
    const auto energy = recordCurve(rec, d.article, "energy_s", "energy_E");
    d.upper = upper.get();
    d.lower = lower.get();
    d.energy = energy.get();
    d.permissible = rec.number(emergency ? "w42" : "w41");
    requireFinite("a profile-damper record", {d.stroke, maxStatic, qMax, d.permissible});

    // Steps 3 and 4.
    if (s.CandidateIndex > kMaxStoredCandidates || d.upper->empty())
        return;
    if (s.TalixStroke > 0 && d.stroke != s.TalixStroke)
        return;

    // Steps 5 to 10.7.
    const TalixBalance balance = talixBalance(s, d, TalixRules{});
    if (!balance.accepted)
        return;

    // Step 10.8: the static force must carry the drive force.
    if (!(maxStatic >= s.DriveForce)) {
        s.CurArticle.clear();
        return;
    }
    const double n = s.AbsorberCount;
    if (qMax != 0 && s.SupportForce > qMax * n)
        s.SupportForce = qMax * n;
    if (s.DecelTime > s.SupportForce)
        s.DecelTime = s.SupportForce;
    Candidate& c = s.slot(s.CandidateIndex);
    c.CandClass = cls;
    c.CandStroke = d.stroke;
    c.CandW43 = 0;
    c.CandPicture = rec.hasField("picname") ? rec.text("picname") : std::string();
    c.CandForceCurve = upper;
    storeCandidate(s);
    // W2 runs over the used stroke, not the record's: the preparation's force per absorber.
    s.slot(s.CandidateIndex - 1).CandPushForce = s.DriveForce;
}

// ---------------------------------------------------------------------------------------------
// Older route

void TalixOldRoute(CalcState& s, double stroke, const TalixModelTables& tables) {
    if (!prepareState(s, stroke, false))
        return;
    s.TalixStoredCount = 0;
    const bool emergency = s.isEmergencyStop();
    const TalixRules rules{emergency ? 1.0 : 1.4, false};

    for (const TalixModel& model : tables.models) {
        // At most two models without a stroke request.
        if (s.TalixStoredCount > 1 && s.TalixStroke <= 0)
            continue;
        const TalixModel::DataSet& set = emergency ? model.emergency : model.normal;
        TalixDamper d;
        d.article = model.designation;
        d.stroke = set.stroke;
        d.permissible = set.energy;
        d.upper = &set.upper;
        d.lower = &set.lower;
        d.energy = &set.energyCurve;
        s.CurPrice = 0;
        s.CurPriceWeb = 99999;
        if (s.CandidateIndex > kMaxStoredCandidates || d.upper->empty())
            continue;
        if (s.TalixStroke > 0 && d.stroke != s.TalixStroke)
            continue;

        const TalixBalance balance = talixBalance(s, d, rules);
        if (!balance.accepted)
            continue;

        // Hold test: the static force curve must carry the drive force.
        const TalixHoldRow* hold = tables.holdRow(model.designation);
        if (!hold || hold->statics.empty() || hold->statics.v.back() < s.DriveForce) {
            s.CurArticle.clear();
            continue;
        }
        FpGuard guard;
        const TalixCurve& st = hold->statics;
        double E = 2 * st.lastStroke();
        for (size_t j = 1; j < st.size(); ++j) {
            if (st.v[j] > s.DriveForce) {
                E = st.s[j - 1] + (s.DriveForce - st.v[j - 1]) * (st.s[j] - st.s[j - 1]) /
                                      (st.v[j] - st.v[j - 1]);
                break;
            }
        }
        Candidate& c = s.slot(s.CandidateIndex);
        c.CandW43 = E; // the hold stroke, shown as the utilisation per hour
        s.EffectiveMass = curveValue(hold->rate, E) * s.AbsorberCount;
        FpGuard::check("the hold test of a profile-damper model");
        if (s.DecelTime > s.SupportForce)
            s.DecelTime = s.SupportForce;
        c.CandStroke = d.stroke;
        c.CandClass.clear();
        c.CandPicture.clear();
        c.CandForceCurve = std::make_shared<const TalixCurve>(set.upper);
        storeCandidate(s);
        s.slot(s.CandidateIndex - 1).CandPushForce = s.DriveForce;
        ++s.TalixStoredCount;
    }
}

// ---------------------------------------------------------------------------------------------
// The route object of the calculation entry

TalixRoute::TalixRoute(std::string modelFolder) : m_folder(std::move(modelFolder)) {}

bool TalixRoute::prepare(CalcState& s, double stroke) { return TalixPrepare(s, stroke); }

void TalixRoute::oldRoute(CalcState& s, double stroke) {
    // No candidate of an earlier call may survive a failure to read the tables.
    resetCandidates(s);
    TalixOldRoute(s, stroke, tables());
}

const TalixModelTables& TalixRoute::tables() {
    if (!m_tables)
        m_tables = std::make_unique<TalixModelTables>(TalixModelTables::load(m_folder));
    return *m_tables;
}

} // namespace qel
