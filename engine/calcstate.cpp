// SPDX-License-Identifier: MIT
#include "calcstate.hpp"

#include <cstdio>
#include <stdexcept>

namespace qel {

// Valid slots are 1 to kCandidateSlots; index 0 of the array is never handed out.
Candidate& CalcState::slot(int k) {
    if (k < 1 || k > kCandidateSlots)
        throw std::out_of_range("candidate slot " + std::to_string(k) + " does not exist");
    return slots[static_cast<size_t>(k)];
}

// Shares the range check of the non-const overload, which only checks and indexes.
const Candidate& CalcState::slot(int k) const {
    return const_cast<CalcState*>(this)->slot(k);
}

Candidate* CalcState::slotOrNull(int k) {
    if (k < 1 || k > kCandidateSlots)
        return nullptr;
    return &slots[static_cast<size_t>(k)];
}

const Candidate* CalcState::slotOrNull(int k) const {
    return const_cast<CalcState*>(this)->slotOrNull(k);
}

// CandidateIndex is the next free slot, so the stored count is CandidateIndex - 1, kept within 0
// to 20. An index of 0 or 1 gives 0, and an index of 25 gives 20.
int CalcState::storedCount() const {
    const int n = CandidateIndex - 1;
    if (n < 0)
        return 0;
    return n > kCandidateSlots ? kCandidateSlots : n;
}

void CalcState::loadNoteKeys() {
    for (size_t i = 0; i < NoteKey.size(); ++i) {
        char buf[16];
        // Two-digit zero-padded numbering gives "note__00" to "note__35" for the 36 keys.
        std::snprintf(buf, sizeof buf, "note__%02u", static_cast<unsigned>(i));
        NoteKey[i] = buf;
    }
    NoteKey00a = "note__00a";
}

CalcState& calcState() {
    // A function-local static, built on the first call and shared by every later caller.
    static CalcState state;
    return state;
}

void resetCandidates(CalcState& s) {
    for (int k = 1; k <= kCandidateSlots; ++k) {
        Candidate& c = s.slots[static_cast<size_t>(k)];
        // Nothing of an earlier calculation survives in a slot: a route that does not write a
        // field (the profile dampers write no permissible energies) leaves it empty, so the
        // limits of its rows never depend on what was calculated before.
        c = Candidate{};
        c.CandArticle = "-";
        c.CandAccClass = "-";
        c.CandW1 = c.CandW2 = c.CandW3 = c.CandW4 = 0;
        c.CandImpactSpeed = c.CandEffectiveMass = c.CandSwingAngle = 0;
        c.CandSupportForce = c.CandDecelTime = c.CandDeceleration = 0;
        c.CandWeMin = c.CandWeMax = 0;
        c.CandPrice = c.CandPriceWeb = 0;
        c.CandPushForce = 0;
        c.CandMePercent = 0;
        c.CandEmergencyFactor = 1.0;
        c.CandTempMin = kNoLowestTemperature;
        c.CandCategory = -1;
        c.CandCategoryDup = -1;
        c.CandClass.clear();
        c.CandPicture.clear();
        c.CandForceCurve.reset();
    }
    s.CandidateIndex = 1;
    s.Survey = RecordSurvey{};
    s.CurArticle = "-";
    s.CurStatus = "-";
    s.CurAccClass = "-";
    s.CurPrice = 0;
    s.CurPriceWeb = 0;
}

void resetForCalculation(CalcState& s) {
    // A default state takes over the kept members and then replaces s whole. Every other field
    // returns to its initial value, including Category at -1.
    CalcState fresh;
    fresh.slots = std::move(s.slots);
    fresh.CandidateIndex = s.CandidateIndex;
    fresh.CandidateRows = s.CandidateRows;
    fresh.NoteKey = std::move(s.NoteKey);
    fresh.NoteKey00a = std::move(s.NoteKey00a);
    fresh.CandNotes = std::move(s.CandNotes);
    fresh.OldTypes = s.OldTypes;
    fresh.Survey = std::move(s.Survey);
    fresh.SurveyValid = s.SurveyValid;
    fresh.SurveyStrokeGiven = s.SurveyStrokeGiven;
    s = std::move(fresh);
}

} // namespace qel
