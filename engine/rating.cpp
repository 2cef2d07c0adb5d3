// SPDX-License-Identifier: MIT
#include "rating.hpp"

#include "cases.hpp"
#include "fpguard.hpp"
#include "textrules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace qel {
namespace {

// Cases in which the "VR4x16" series is never offered.
bool caseExcludesVr4x16(const std::string& caseId) {
    // Each entry is compared as a whole string, so a case such as "6.1a" is not excluded even
    // though "6.1" and "6.1b" are.
    for (std::string_view c : {"2.2", "6", "10", "6.1", "6.1b", "6.2a", "8", "11", "12", "13",
                               "14", "16"})
        if (caseId == c)
            return true;
    return false;
}

// The record's values as read, before any derating.
struct RecordValues {
    double w41 = 0, w42 = 0, w43 = 0;
    double qMax = 0;
};

// Copies the record's figures into the slot and sets the state's Stroke to the record's stroke
// divided by 1000. evaluateRecord calls this before calculateCase so the case formulas see this
// record's stroke. A missing "alpha_bv" falls back to 0 and a missing "acc_class" to empty text;
// any other unreadable field throws out of evaluateRecord.
void readTechnicalData(CalcState& s, const RecordView& rec, Candidate& c, RecordValues& r) {
    c.CandStroke = rec.number("stroke");
    s.Stroke = c.CandStroke / 1000;
    c.CandAlphaMax = rec.number("alpha_max");
    try {
        c.CandAlphaBv = rec.number("alpha_bv");
    } catch (...) {
        c.CandAlphaBv = 0;
    }
    c.CandW31 = rec.number("w31");
    // Emergency-stop use takes emergency_factor1, and HitMode 1 then overrides it with
    // emergency_factor2 whether or not the stop is an emergency stop; otherwise the factor is 1.
    c.CandEmergencyFactor = s.isEmergencyStop() ? rec.number("emergency_factor1") : 1.0;
    if (s.HitMode == 1)
        c.CandEmergencyFactor = rec.number("emergency_factor2");
    // The catalogue values are kept apart from the slot's copies so that derate, which runs once
    // per mass pass, always starts from them and two passes do not derate twice.
    r.w41 = rec.number("w41");
    r.w42 = rec.number("w42");
    r.w43 = rec.number("w43");
    c.CandW41 = r.w41;
    c.CandW42 = r.w42;
    c.CandW43 = r.w43;
    c.CandWeMax = rec.number("we_max");
    c.CandWeMin = rec.number("we_min");
    c.CandReturnTime = rec.number("time_return");
    r.qMax = rec.number("Q_max");
    c.CandPicture = rec.text("picname");
    c.CandVdMin = rec.number("vd_min");
    // A zero bound counts as unset and takes the same limits, 0.1 and 12, that massPass clamps the
    // record's range to.
    if (c.CandVdMin == 0)
        c.CandVdMin = 0.1;
    c.CandVdMax = rec.number("vd_max");
    if (c.CandVdMax == 0)
        c.CandVdMax = 12;
    try {
        s.CurAccClass = rec.text("acc_class");
    } catch (...) {
        s.CurAccClass.clear();
    }
    // Older catalogues name no lowest operating temperature: no cold note then.
    c.CandTempMin = rec.hasField("temp_min") && !rec.isNull("temp_min")
                        ? rec.number("temp_min")
                        : kNoLowestTemperature;
}

// Derates the permissible energies per hour of the slot for the ambient temperature.
void derate(CalcState& s, const RecordView& rec, const std::string& article, Candidate& c,
            const RecordValues& r) {
    // High-temperature designations derate only W41, over a fixed 21 to 66 span. The others scale
    // all three energies linearly from full value at 21 down to zero at temp_max. For example,
    // temp_max 66 and 43.5 ambient gives (66 - 43.5) / (66 - 21) = 0.5. Ambients below 21 count as
    // 21, so no energy rises above its catalogue value.
    const bool highTemperature = article.find("-HT") != std::string::npos;
    if (!highTemperature && s.isEmergencyStop())
        return;
    const double tMax = rec.number("temp_max");
    const double t = std::max(s.Temperature, 21.0);
    if (highTemperature) {
        c.CandW41 = r.w41 * (tMax - t) / (66 - 21);
    } else {
        c.CandW41 = r.w41 * (tMax - t) / (tMax - 21);
        c.CandW42 = r.w42 * (tMax - t) / (tMax - 21);
        c.CandW43 = r.w43 * (tMax - t) / (tMax - 21);
    }
}

// One mass pass after the case formulas. Returns false when the record is rejected outright;
// `passed` tells whether the pass itself succeeded.
bool massPass(CalcState& s, const RecordView& rec, const std::string& article,
              std::string& classText, Candidate& c, const RecordValues& r, bool& passed) {
    // Returning false ends evaluateRecord for this record. Returning true with `passed` false lets
    // the loop continue, but that pass's entry in the pass table stays "-", so step 7 drops the
    // record anyway.
    passed = false;
    const double vD = s.ImpactSpeed;
    if (text::beginsWith(article, "FKV") && s.SwingAngle > c.CandAlphaMax)
        return false;
    if (s.Factor2 > 0 && vD > s.Factor2)
        return false;
    if (s.Factor1 > 0 && vD < s.Factor1)
        return false;

    // For example, a stroke of 0.025 at vD 1.5 gives 0.0433 s. With a return time of 0.3, that is
    // 3600 / 0.3433 = 10486.4 strokes, rounded to 10486.
    s.DecelTime = s.Stroke * 2.6 / vD;
    s.CyclesPossible = roundHalfEven(3600 / (c.CandReturnTime + s.DecelTime));

    double vLowest = 0;
    // Without a W41 rating the lowest speed stays 0, so the speed test below never fails.
    if (r.w41 > 0)
        vLowest = std::sqrt(c.CandW31 * 0.1 / c.CandWeMax);
    FpGuard::check("the stroke rate and lowest speed of a record");

    const double lower = c.CandVdMin > 0.1 ? c.CandVdMin : 0.1;
    const double upper = c.CandVdMax < 12 ? c.CandVdMax : 12;
    if (vD < lower || vD > upper)
        return false;

    // Stripping hyphens is idempotent across passes; the stripped text becomes CandClass for the
    // duplicate test.
    classText.erase(std::remove(classText.begin(), classText.end(), '-'), classText.end());

    if (!(s.CyclesPossible > s.CyclesPerHour && vD >= vLowest))
        return true;
    derate(s, rec, article, c, r);
    FpGuard::check("the temperature derating");
    if (!(s.W3 <= c.CandW31 * c.CandEmergencyFactor))
        return true;
    // The hourly energy passes when it fits any of the three ratings. Emergency-stop use and
    // HitMode 1 skip this test.
    if (!(s.W4 <= c.CandW41 || s.W4 <= c.CandW42 || s.W4 <= c.CandW43 || s.isEmergencyStop() ||
          s.HitMode == 1))
        return true;
    if (s.W4 <= c.CandW41 && c.CandW42 > c.CandW41)
        return true;
    const double me = s.EffectiveMass;
    if (!(c.CandWeMin <= me && me <= c.CandWeMax)) {
        // Custom-length designations may lie outside the effective-mass range, but only on the
        // first pass of a two-mass selection.
        const bool custom = text::endsWith(article, "Wxxxx") || text::endsWith(article, "WZFxxxx");
        if (!(custom && s.MassPass == 1 && s.MassSelect == 2))
            return true;
    }
    // A Q_max of 0 means the record names no force limit.
    if (!(r.qMax == 0 || r.qMax >= s.Force11))
        return true;
    passed = true;
    return true;
}

} // namespace

double roundHalfEven(double x) {
    const double f = std::floor(x);
    const double d = x - f;
    if (d < 0.5)
        return f;
    if (d > 0.5)
        return f + 1;
    return std::fmod(f, 2) == 0 ? f : f + 1;
}

void computeUtilisation(CalcState& s) {
    Candidate& c = s.slot(s.CandidateIndex);
    if (text::beginsWith(s.CurArticle, "G") || text::beginsWith(s.CurArticle, "JG") ||
        c.CandCategory == 20) {
        c.CandUtil = 0;
        c.CandUtilHour = c.CandW43;
        return;
    }
    // The smallest hourly rating that W4 fits becomes the limit. With W41 1000, W42 2000 and W4
    // 1500, the limit is W42 and the hourly utilisation is 75 %.
    if (s.W4 > c.CandW41 && s.W4 > c.CandW42)
        s.W4Limit = c.CandW43;
    if (s.W4 > c.CandW41 && s.W4 <= c.CandW42)
        s.W4Limit = c.CandW42;
    if (s.W4 <= c.CandW41)
        s.W4Limit = c.CandW41;
    if (s.isEmergencyStop() || s.HitMode == 1)
        s.W4Limit = c.CandEmergencyFactor * c.CandW31;
    // For example, W3 300 against W31 500 with a factor of 1 gives 60 %.
    c.CandUtil = s.W3 / (c.CandW31 * c.CandEmergencyFactor) * 100;
    c.CandUtilHour = s.W4 / s.W4Limit * 100;
}

void storeCandidate(CalcState& s) {
    FpGuard guard;
    Candidate& c = s.slot(s.CandidateIndex);
    c.CandArticle = s.CurArticle;
    s.CurStatus = "ok";
    c.CandAccClass = s.CurAccClass;
    c.CandPrice = s.CurPrice;
    c.CandPriceWeb = s.CurPriceWeb;
    const std::string& a = s.CurArticle;
    // This reads CandCategory, so evaluateRecord must set it before calling here. When the support
    // force is skipped, the state's SupportForce keeps its earlier value and is stored as it
    // stands.
    if (s.Stroke != 0 && !text::beginsWith(a, "G") && !text::beginsWith(a, "JG") &&
        c.CandCategory != 5 && c.CandCategory != 20)
        calculateSupportForce(s);
    c.CandW1 = s.W1;
    c.CandW2 = s.W2;
    c.CandW3 = s.W3;
    c.CandW4 = s.W4;
    c.CandImpactSpeed = s.ImpactSpeed;
    c.CandEffectiveMass = s.EffectiveMass;
    c.CandSwingAngle = s.SwingAngle;
    c.CandSupportForce = s.SupportForce;
    c.CandDecelTime = s.DecelTime;
    c.CandDeceleration = s.Deceleration;
    c.CandPushForce = s.Stroke != 0 ? s.W2 / s.Stroke : 0;
    // For these rows, CandUtil and CandUtilHour keep whatever the slot already held.
    if (c.CandArticle != "sondertype" && c.CandCategory != 5)
        computeUtilisation(s);
    FpGuard::check("storing a candidate");
    requireFinite("a stored candidate",
                  {c.CandW1, c.CandW2, c.CandW3, c.CandW4, c.CandImpactSpeed, c.CandEffectiveMass,
                   c.CandSwingAngle, c.CandSupportForce, c.CandDecelTime, c.CandDeceleration,
                   c.CandUtil, c.CandUtilHour, c.CandPrice, c.CandPriceWeb});
    // The index is advanced only after every check, so a throw above leaves the slot for the next
    // record to overwrite.
    ++s.CandidateIndex;
}

void evaluateRecord(CalcState& s, const RecordView& rec) {
    FpGuard guard;
    const int i = s.CandidateIndex;
    Candidate& c = s.slot(i);

    // Steps 1 to 3: designation rules.
    const std::string article = rec.text("article");
    std::string classText = rec.text("class");
    // Environment-sensing calculations drop these four series outside -20 to 70.
    if (s.EnvSensing &&
        (text::beginsWith(article, "KV33") || text::beginsWith(article, "KV45") ||
         text::beginsWith(article, "KR33") || text::beginsWith(article, "KR45")) &&
        (s.Temperature > 70 || s.Temperature < -20))
        return;
    if ((text::beginsWith(article, "VR4x16") || text::beginsWith(article, "JVR4x16")) &&
        caseExcludesVr4x16(s.CaseId))
        return;

    // Step 4.
    RecordValues values;
    readTechnicalData(s, rec, c, values);

    // Steps 5 and 6: one pass per mass.
    std::array<std::string, 2> passTable{"-", "-"};
    const int passes = std::clamp(s.MassSelect, 1, 2);
    // MassPass lives in the state so that the case formulas and massPass's custom-length test can
    // see which pass is running.
    s.MassPass = 0;
    do {
        ++s.MassPass;
        s.CurArticle = "-";
        calculateCase(s);
        // The survey runs once, on the last pass, with the largest of the three hourly ratings.
        if (s.MassPass == passes)
            surveyRecord(s, c, std::max({values.w41, values.w42, values.w43}), article);
        bool passed = false;
        if (!massPass(s, rec, article, classText, c, values, passed))
            return;
        if (passed)
            passTable[static_cast<size_t>(s.MassPass - 1)] = article;
    } while (s.MassPass < passes);
    FpGuard::check("the rating of a record");

    // Step 7.
    if (passes == 1)
        s.CurArticle = passTable[0];
    else
        s.CurArticle = passTable[0] == passTable[1] && passTable[0] != "-" ? passTable[0] : "-";
    if (s.CurArticle == "-")
        return;

    // Step 8: duplicate test.
    if (s.CheckClass) {
        c.CandClass = classText;
        c.CandMePercent = (s.EffectiveMass - c.CandWeMin) * 100 / (c.CandWeMax - c.CandWeMin);
        FpGuard::check("the effective-mass position");
        if (s.AdjustGroup)
            c.CandCategoryDup = static_cast<int>(rec.integer("category"));
        for (int k = 1; k < i; ++k) {
            const Candidate& other = s.slot(k);
            if (other.CandStroke == c.CandStroke && other.CandClass == c.CandClass &&
                (other.CandCategoryDup == c.CandCategoryDup ||
                 other.CandCategoryDup == c.CandCategoryDup + 1000))
                return;
        }
    }

    // Step 9: utilisation gate.
    const double u = s.W3 / (c.CandW31 * c.CandEmergencyFactor) * 100;
    FpGuard::check("the utilisation gate");
    // The first MinResults slots are filled whatever their utilisation. After that, only records
    // above MinCapacity are stored. For example, with MinResults 3 and MinCapacity 30, slot 4 at
    // 25 % is dropped.
    if (!(u > s.MinCapacity) && !(i <= s.MinResults))
        return;

    // Steps 10 and 11.
    c.CandCategory = static_cast<int>(rec.integer("category"));
    s.CurPrice = rec.number("price");
    // 99999 is the price-on-request marker that computeSizing also recognises.
    s.CurPriceWeb = rec.isNull("priceweb") ? 99999 : rec.number("priceweb");
    storeCandidate(s);
}

} // namespace qel
