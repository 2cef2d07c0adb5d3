// SPDX-License-Identifier: MIT
#include "application.hpp"

#include "cases.hpp"
#include "fpguard.hpp"
#include "notes.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace qel {
namespace {

// True only when pos lies inside the text and holds c. A short environment text simply answers
// false for positions past its end.
bool charIs(const std::string& text, size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

// Continues the search after each inserted text, so a replacement that contains the searched text
// is not replaced again and the loop ends.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// A non-finite input becomes std::invalid_argument, which takeOver turns into error code 2.
void requireFiniteInput(const char* name, double value) {
    if (!std::isfinite(value))
        throw std::invalid_argument(std::string("input ") + name + " is not a finite number");
}

// Step 2: take the inputs over. Returns the error code of the step (0, 1 or 2).
int takeOver(CalcState& s, const ApplicationInput& in, std::string& message) {
    // Nothing of the previous calculation survives into this one.
    resetForCalculation(s);
    // Every fault in this block, including the finite checks and takeOverCaseInputs, is caught
    // below and reported as code 2 with its text. The state has already been reset by then.
    try {
        requireFiniteInput("mass1", in.mass1);
        requireFiniteInput("mass2", in.mass2);
        requireFiniteInput("stroke", in.stroke);
        requireFiniteInput("temperature", in.temperature);

        s.CaseId = in.caseId;
        s.Mass1 = in.mass1;
        s.Mass2 = in.mass2;
        s.CyclesPerHour = in.xtmp;
        // Fewer than one stroke per hour (xtmp 0, for example) means emergency-stop use: the rate
        // becomes 1 and EmergencyStop becomes "ja".
        if (s.CyclesPerHour < 1) {
            s.CyclesPerHour = 1;
            s.EmergencyStop = "ja";
        } else {
            s.EmergencyStop = "nein";
        }
        s.HitMode = in.xtmp1;
        s.AbsorberCount = in.number;
        s.Temperature = in.temperature;
        s.ExtraEnergy = 0;

        // The case identifier is checked after the scalar inputs are stored, so on code 1 those
        // fields already hold this call's values.
        const CaseKind kind = caseKind(s.CaseId);
        if (kind == CaseKind::Unknown) {
            message = "unknown case identifier \"" + in.caseId + "\"";
            return kErrorUnknownCase;
        }
        // Only the slots the case uses are checked, and no more than the caller gave. With 5
        // values and a case needing 3, values 3 and 4 are not checked.
        const int count = static_cast<int>(in.values.size());
        const int needed = caseInputSlots(kind);
        for (int i = 0; i < needed && i < count; ++i)
            requireFiniteInput("value", in.values[static_cast<size_t>(i)]);
        takeOverCaseInputs(s, in.values.data(), count, in.opttmp);
        return kErrorNone;
    } catch (const std::exception& e) {
        message = e.what();
        return kErrorTakeOver;
    } catch (...) {
        message = "unknown fault while the inputs were taken over";
        return kErrorTakeOver;
    }
}

// Step 5: preselection and rating.
void preselectAndRate(CalcState& s, const ApplicationInput& in, Preselector& catalogue,
                      ProfileDamperRoute* profileDampers) {
    const std::string& env = in.environment;
    // Environment positions 0 to 4 become flags, each true only for '1'.
    s.EnvCoolant = charIs(env, 0, '1');
    s.EnvFlag1 = charIs(env, 1, '1');
    s.EnvDirt = charIs(env, 2, '1');
    s.EnvSensing = charIs(env, 3, '1');
    s.EnvPressureChamber = charIs(env, 4, '1');

    PreselectArgs args;
    args.environment = in.environment;
    args.currency = in.currency;
    args.category = in.category;
    args.xtmp = in.xtmp;
    args.opttmp = in.opttmp;
    args.xtmp1 = in.xtmp1;
    args.orderid = in.orderid;
    args.stroke = in.stroke;
    args.temperature = in.temperature;

    // Category 3 never reaches the catalogue directly. Without a route it only clears the
    // candidate table. Environment position 1 "3" selects the current route, which runs the
    // catalogue preselection only when prepare returns true. Any other character runs the older
    // route.
    if (in.category == 3) {
        if (!profileDampers) {
            // No profile-damper calculation in this build: no candidates.
            resetCandidates(s);
            return;
        }
        if (charIs(env, 1, '3')) {
            if (profileDampers->prepare(s, in.stroke))
                catalogue.preselect(args);
        } else {
            profileDampers->oldRoute(s, in.stroke);
        }
        return;
    }
    catalogue.preselect(args);
}

// Step 6: one row per stored candidate.
void writeCandidateRows(CalcState& s, const ApplicationInput& in, ApplicationResult& result) {
    const int count = s.storedCount();
    // Only rows actually returned count as candidates of this calculation.
    s.CandidateRows = 0;
    // Row k comes from slot k. CandidateRows is raised only after each push, so if row k throws,
    // it equals the rows already in result, k - 1.
    for (int k = 1; k <= count; ++k) {
        Candidate& c = s.slot(k);
        ResultRow row;
        row.W1 = c.CandW1;
        row.W2 = c.CandW2;
        row.W3 = c.CandW3;
        row.util = c.CandUtil;
        row.W4 = c.CandW4;
        row.utilHour = c.CandUtilHour;
        row.vD = c.CandImpactSpeed;
        row.me = c.CandEffectiveMass;
        row.supportForce = c.CandSupportForce;
        row.decelTime = c.CandDecelTime;
        row.decel = c.CandDeceleration;
        row.angle = c.CandSwingAngle;
        row.stroke = c.CandStroke;
        // BuildNotes fills CandNotes[k], which the row copies next.
        BuildNotes(s, k, in.sparetmp, in.category);
        row.notes = s.CandNotes[static_cast<size_t>(k)];
        row.picture = c.CandPicture;
        row.weMin = c.CandWeMin;
        row.weMax = c.CandWeMax;
        // The substituted article is written back into the slot as well as into the row.
        c.CandArticle = substituteCustomEnding(c.CandArticle);
        row.article = c.CandArticle;
        row.category = c.CandCategoryDup;
        row.price = c.CandPrice;
        row.priceWeb = c.CandPriceWeb;
        // Checked after the fields are copied and before the push, so a row with a non-finite
        // value is never returned.
        requireFinite("a result row",
                      {row.W1, row.W2, row.W3, row.util, row.W4, row.utilHour, row.vD, row.me,
                       row.supportForce, row.decelTime, row.decel, row.angle, row.stroke,
                       row.weMin, row.weMax, row.price, row.priceWeb});
        result.rows.push_back(std::move(row));
        s.CandidateRows = k;
    }
}

// Step 7: the given-stroke row when nothing fits the stroke the user chose.
void givenStrokeRow(CalcState& s, const ApplicationInput& in, ApplicationResult& result) {
    // Only categories 0, 1, 2 and 4 get this row. It is written only when a stroke was given and
    // nothing was stored (CandidateIndex at most 1).
    const bool categoryHasRow =
        in.category == 0 || in.category == 1 || in.category == 2 || in.category == 4;
    if (!(in.stroke > 0) || s.CandidateIndex > 1 || !categoryHasRow)
        return;
    // The input stroke is in mm, or in inch when environment position 6 is '2'. Dividing by 1000
    // gives m, then the inch factor applies: 2 inch becomes 0.002 * 25.4 = 0.0508 m.
    s.Stroke = in.stroke / 1000;
    if (charIs(in.environment, 6, '2'))
        s.Stroke *= 25.4;
    // The case is recalculated at the user's stroke with the mass that MassSelect picked.
    s.MassPass = s.MassSelect;
    calculateCase(s);
    calculateSupportForce(s);

    ResultRow row;
    row.article = s.NoteKey[0];
    row.notes = s.NoteKey00a;
    row.picture.clear();
    row.weMin = row.weMax = 0;
    row.util = row.utilHour = 0;
    row.W1 = s.W1;
    row.W2 = s.W2;
    row.W3 = s.W3;
    row.W4 = s.W4;
    row.vD = s.ImpactSpeed;
    row.me = s.EffectiveMass;
    row.supportForce = s.SupportForce;
    row.decelTime = s.DecelTime;
    row.decel = s.Deceleration;
    row.angle = s.SwingAngle;
    row.stroke = in.stroke;
    row.hasPriceAndCategory = false;
    // The result then holds this one row only.
    result.rows.clear();
    result.rows.push_back(std::move(row));
}

} // namespace

std::string substituteCustomEnding(std::string article) {
    replaceAll(article, "Wxxxx", "-1xxxx");
    replaceAll(article, "WZFxxxx", "-1xxxx");
    return article;
}

ApplicationResult runApplication(CalcState& s, const ApplicationInput& in, Preselector& catalogue,
                                 ProfileDamperRoute* profileDampers,
                                 AccessoryPricer* accessories) {
    ApplicationResult result;

    // Step 1.
    for (auto& note : s.CandNotes)
        note.clear();
    // Notes, note keys, the sizing guidance and the recommended-first switch are set before the
    // take-over. They therefore hold for this call even when it ends with code 1 or 2.
    s.loadNoteKeys();
    s.Sizing = SizingGuidance{};
    s.Sizing.limits = in.limits;
    s.RecommendedFirst = false;

    s.SurveyValid = false;
    s.SurveyStrokeGiven = in.stroke > 0;

    // Steps 2 and 3.
    result.error = takeOver(s, in, result.message);
    if (result.error != kErrorNone) {
        // The rows of an earlier calculation no longer belong to the inputs now in the state:
        // the limit and accessory functions must not answer from them.
        s.CandidateRows = 0;
        return result;
    }
    result.rowsValid = true;
    // Stored only after a successful take-over, because resetForCalculation puts Category back to
    // -1.
    s.Category = in.category;

    // Step 4.
    s.MassSelect = s.Mass1 < s.Mass2 ? 2 : 1;
    if ((in.category == 3 || in.category == 5 || in.category == 20) && s.Mass1 > s.Mass2)
        s.Mass2 = s.Mass1;

    // Step 5: a fault ends the preselection; the candidates stored until then are returned.
    try {
        preselectAndRate(s, in, catalogue, profileDampers);
        // Turns true only when the preselection finished without a fault and the category is 0 to
        // 2.
        s.SurveyValid = in.category >= 0 && in.category <= 2;
    } catch (const std::exception& e) {
        result.error = kErrorRating;
        result.message = e.what();
    } catch (...) {
        result.error = kErrorRating;
        result.message = "unknown fault during preselection and rating";
    }

    // Steps 6 and 7. A fault here keeps the rows completed before it and reports code 3.
    try {
        // Runs even after a preselection fault, so the candidates stored until then still become
        // rows. The first message is kept.
        writeCandidateRows(s, in, result);
        givenStrokeRow(s, in, result);
    } catch (const std::exception& e) {
        result.error = kErrorRating;
        if (result.message.empty())
            result.message = e.what();
    } catch (...) {
        result.error = kErrorRating;
        if (result.message.empty())
            result.message = "unknown fault while the result rows were written";
    }

    // The sizing guidance of the rows written. A fault here (an accessory price that cannot be
    // read) leaves the rows as they are and the guidance without a recommendation.
    try {
        // Guidance is computed only when every stored candidate became a row. A partial row set or
        // the given-stroke path (CandidateRows 0) skips it.
        if (s.CandidateRows > 0 && static_cast<int>(result.rows.size()) == s.CandidateRows) {
            computeSizing(s, in.category, in.currency, accessories);
            if (s.RecommendedFirst && s.Sizing.recommendedRow > 1) {
                // std::rotate moves row r to the front and keeps the others in order: with r = 3,
                // rows a b c d become c a b d. moveRecommendedFirst does the same in the candidate
                // table.
                const int r = s.Sizing.recommendedRow;
                std::rotate(result.rows.begin(), result.rows.begin() + (r - 1),
                            result.rows.begin() + r);
                moveRecommendedFirst(s);
            }
        }
    } catch (...) {
        // A fault resets the guidance but keeps the caller's limits; the error code stays as it
        // was.
        s.Sizing = SizingGuidance{};
        s.Sizing.limits = in.limits;
    }
    return result;
}

} // namespace qel
