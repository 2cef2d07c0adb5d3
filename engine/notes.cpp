// SPDX-License-Identifier: MIT
#include "notes.hpp"

#include "textrules.hpp"

#include <algorithm>
#include <string>

namespace qel {
namespace {

using text::beginsWith;
using text::beginsWithAny;
using text::endsWith;
using text::equalsAny;

// The note text under construction, with the joining rules of the markers.
class NoteText {
public:
    // Replaces the whole text.
    void set(const std::string& x) { m_text = x; }
    // text + " " + x, or x when the text is empty.
    void add(const std::string& x) { m_text = m_text.empty() ? x : m_text + " " + x; }
    // text + " " + x, even when the text is empty.
    void addBlank(const std::string& x) { m_text += " " + x; }
    // x + " " + text, or x when the text is empty.
    void prepend(const std::string& x) { m_text = m_text.empty() ? x : x + " " + m_text; }
    // text + " " + x without leading blanks.
    void trimAdd(const std::string& x) {
        // Appends with a blank and then strips the leading blanks, so on an empty text the result
        // is x alone; a text of blanks only is cleared by the erase.
        m_text += " " + x;
        m_text.erase(0, m_text.find_first_not_of(' '));
    }
    bool empty() const { return m_text.empty(); }
    const std::string& str() const { return m_text; }

private:
    std::string m_text;
};

// Matches the suffix only, so a stainless designation is told apart whatever its prefix.
bool isV4A(std::string_view a) { return endsWith(a, "V4A"); }

// The twelve soft-contact codes of the purge list.
bool isSoftContactPurge(std::string_view a) {
    return beginsWithAny(a, {"ZV190M-5", "ZV190EUM-5", "ZV190M-6", "ZV190EUM-6", "ZV190M-7",
                             "ZV190EUM-7", "ZV75M-5", "ZV75EUM-5", "ZV75M-6", "ZV75EUM-6",
                             "ZV75M-7", "ZV75EUM-7"});
}

bool inPurgeList(std::string_view a) {
    // Prefix matches, so longer designations that start with a listed code are in the list too.
    return beginsWithAny(a, {"KR150", "KV150", "KV225", "KV600"}) || isSoftContactPurge(a);
}

// Four characters at positions 3 to 6 or 4 to 7 (counted from 1) name a cap size.
bool inCapList(std::string_view a) {
    const auto isCap = [](std::string_view four) {
        return equalsAny(four, {"3325", "4525", "6425", "3350", "4550", "6450"});
    };
    // The size guards keep each four-character window inside the string; "KV4525" yields "4525" at
    // positions 3 to 6 and is in the list.
    return (a.size() >= 6 && isCap(a.substr(2, 4))) || (a.size() >= 7 && isCap(a.substr(3, 4)));
}

bool inAngleList(std::string_view a) {
    if (beginsWithAny(a, {"KV45", "KV64", "KR33", "KR45", "KR64", "KV9M", "KV10", "KV25", "KV30",
                          "KV75", "KV150", "KV225", "KV600", "KR30", "KR35", "KR50", "KR150",
                          "KR225", "KR600"}))
        return true;
    // Every designation that starts with ZV counts as well, except those starting with ZV925 or
    // ZVZ.
    return beginsWith(a, "ZV") && !beginsWith(a, "ZV925") && !beginsWith(a, "ZVZ");
}

bool inSwitchHeadList(std::string_view a) {
    return beginsWithAny(a, {"KV9M", "KV10", "KV25", "KV30", "KV75", "KV150", "KV225", "KV600",
                             "KR30", "KR35", "KR50", "ZV25", "ZV75", "KR150"}) ||
           equalsAny(a, {"ZV190M-5", "ZV190EUM-5", "ZV190M-6", "ZV190EUM-6", "ZV190M-7",
                         "ZV190EUM-7"});
}

// Whole-designation matches, unlike the prefix matches of the purge list.
bool isSmallSoftContact(std::string_view a) {
    return equalsAny(a, {"ZV190M-0", "ZV190M-1", "ZV190M-2", "ZV190M-3", "ZV190M-4",
                         "ZV190EUM-0", "ZV190EUM-1", "ZV190EUM-2", "ZV190EUM-3", "ZV190EUM-4"});
}

bool inSwitchSleeveList(std::string_view a) {
    return beginsWithAny(a, {"KV33", "KV45", "KR33", "KR45", "KR225", "KR600", "KR900", "ZV300",
                             "ZV650", "ZV925"}) ||
           isSmallSoftContact(a);
}

// Permissible support force of the mounting thread, kN, or 0 for a class without a rating.
double threadForceLimit(const std::string& accClass) {
    struct Limit {
        const char* cls;
        double kN;
    };
    static const Limit kLimits[] = {{"M33x1,5", 9.6}, {"M45x1,5", 23}, {"M64x2", 34},
                                    {"A11/2", 10},    {"M100x2", 15},  {"M130x2", 15},
                                    {"VR4", 60}};
    // Exact comparison of the accessory class; the first equal entry gives its force, and a class
    // not listed gives 0, which step 9 reads as no check.
    for (const Limit& l : kLimits)
        if (accClass == l.cls)
            return l.kN;
    return 0;
}

bool greyCategory(int c) {
    for (int g : {2, 32, 42, 46, 52, 59, 62, 72, 82, 92, 102, 152, 182})
        if (c == g)
            return true;
    return false;
}

} // namespace

// The first matching prefix decides; 0 means no side-load factor, and BuildNotes then keeps the
// record's own largest angle as the limit.
double sideLoadFactor(std::string_view a) {
    if (beginsWithAny(a, {"KR33", "KRR33", "KN33"}))
        return 0.6;
    if (beginsWithAny(a, {"KV33", "KVR33"}))
        return 0.75;
    if (beginsWithAny(a, {"KR45", "KRR45", "KN45"}))
        return 0.5;
    if (beginsWithAny(a, {"KV4525", "KVR4525"}))
        return 0.55;
    if (beginsWithAny(a, {"KV4550", "KVR4550"}))
        return 0.5;
    if (beginsWithAny(a, {"KV4575", "KVR4575"}))
        return 0.6;
    if (beginsWithAny(a, {"KR64", "KRR64", "KN64"}))
        return 0.35;
    if (beginsWithAny(a, {"KV64", "KVR64"}))
        return 0.4;
    return 0;
}

// Builds the note text of slot k from marker texts in NoteKey, writes it to CandNotes[k] and sets
// the slot's CandAlphaLimit; category picks the branch.
void BuildNotes(CalcState& s, int k, int spare, int category) {
    (void)spare;
    Candidate& c = s.slot(k);
    const std::string& a = c.CandArticle;
    // Returns a reference into NoteKey, so n must be a valid index of that array.
    const auto key = [&s](int n) -> const std::string& { return s.NoteKey[static_cast<size_t>(n)]; };
    const double alpha = c.CandSwingAngle;
    const double w3 = c.CandW3;
    const double w4 = c.CandW4;
    NoteText t;
    // The default limit; only the shock-absorber branch replaces it with the side-load angle.
    c.CandAlphaLimit = c.CandAlphaMax;

    // Stores the text; it runs on both exits, and only the early one skips every step below.
    const auto finish = [&]() { s.CandNotes[static_cast<size_t>(k)] = t.str(); };

    // Step 1: clamping and positioning groups.
    if (category >= 5 && category <= 8) {
        // Clamping and positioning groups get key 22 alone, without the closing marker of step 10.
        t.set(key(22));
        finish();
        return;
    }

    if (category == 3) {
        // Step 2: profile dampers.
        if (alpha > 1)
            t.set(key(8));
        if (s.EnvCoolant)
            t.addBlank(key(6));
        if (s.EnvFlag1 || s.Temperature < 10 || s.Temperature > 30)
            t.addBlank(key(34));
        if (s.EnvFlag1 || s.Temperature < -40 || s.Temperature > 90)
            t.addBlank(key(7));
        // Key 28 is put in front by plain joining, so the blank that addBlank set first stays;
        // with nothing gathered the text ends in a blank.
        t.set(key(28) + " " + t.str());
    } else if (category == 20) {
        // Step 3: damping plates.
        if (alpha >= c.CandAlphaMax)
            t.set(key(23) + " " + key(24));
        else
            t.set(key(24));
        if (s.EnvCoolant)
            t.addBlank(key(6));
        // Damping plates always carry key 25 after any coolant marker.
        t.addBlank(key(25));
    } else {
        // Step 4: shock absorbers; L is the permissible side-load angle.
        const double h = sideLoadFactor(a);
        const double L =
            h != 0 ? std::min(c.CandAlphaMax, (1 - c.CandUtil / 100) / (1 - h) * 5) : c.CandAlphaMax;
        c.CandAlphaLimit = L;
        const bool emergency = s.isEmergencyStop();

        // Above 3600 strokes per hour key 1 is set, and the steps that need an empty text then add
        // nothing more.
        if (s.CyclesPerHour > 3600)
            t.set(key(1));
        if (t.empty() && L >= alpha) {
            // Only within the side-load angle and outside emergency stop: above both W41 and W42
            // gives key 16, above W41 alone key 2.
            if (w4 > c.CandW42 && w4 > c.CandW41 && !emergency)
                t.set(key(16));
            else if (w4 > c.CandW41 && !emergency)
                t.set(key(2));
        }
        if (t.empty() && s.EnvCoolant && alpha <= L) {
            if (beginsWith(a, "KR150") ||
                (beginsWithAny(a, {"KV150", "KV225", "KV600"}) && isV4A(a)) ||
                isSoftContactPurge(a))
                t.set(key(3));
            else if (beginsWithAny(a, {"KR30", "KR35", "KR50", "KR225", "KR600"}))
                t.set(key(4));
            else if (!isV4A(a) && inCapList(a))
                t.set(key(5));
        }

        // Steps 5 and 6: side load and dirt.
        if (!(!t.empty() || (alpha <= L && !s.EnvDirt))) {
            if (alpha > L && !s.EnvSensing) {
                if (s.EnvCoolant && inPurgeList(a))
                    t.set(key(17));
                else if (alpha > c.CandAlphaBv)
                    t.set(key(8));
                else if (!isV4A(a))
                    t.set(key(4));
            }
            // Within L this is the dirt case, and a cap-size designation replaces whatever was set
            // above.
            if (alpha <= L && !isV4A(a) && inCapList(a))
                t.set(key(5));
            // Later set calls win, so for the angle list this block overrides the choices just
            // made.
            if (!beginsWith(a, "KV33") && inAngleList(a)) {
                if (alpha > L && !s.EnvSensing) {
                    if (!s.EnvCoolant && alpha <= c.CandAlphaBv) {
                        if (!isV4A(a))
                            t.set(key(4));
                    } else if (!s.EnvCoolant && alpha > c.CandAlphaBv) {
                        t.set(key(8));
                    } else if (s.EnvCoolant) {
                        t.set(inPurgeList(a) ? key(17) : key(8));
                    }
                }
                if (alpha <= L && !isV4A(a))
                    t.set(key(5));
            }
        }

        // Step 7: electrical sensing.
        if (t.empty() && L > alpha && s.EnvSensing) {
            if (!beginsWithAny(a, {"KV33", "KV45", "KV64", "KR33", "KR45", "KR64"}) &&
                inSwitchHeadList(a) && !isV4A(a))
                t.set(key(11));
            if (inSwitchSleeveList(a) && !isV4A(a))
                t.set(key(12));
        }

        // Step 8: support force of the safety series, N.
        const bool safety33 = beginsWithAny(a, {"ZVZ33-25", "ZVZ33-50"});
        const bool safety45 = beginsWithAny(a, {"ZVZ45-25", "ZVZ45-50", "ZVZ45-75"});
        const bool safety64 = beginsWithAny(a, {"ZVZ64-50", "ZVZ64-100", "ZVZ64-150"});
        if (safety33 || safety45 || safety64) {
            // CandStroke is in mm, so 10 of W3 over 25 mm gives 10 * 1.5 / 25 * 1000 = 600 N.
            const double fs = w3 * 1.5 / c.CandStroke * 1000;
            if ((safety33 && fs > 10590) || (safety45 && fs > 58240) ||
                (safety64 && fs > 62650))
                t.trimAdd(key(10));
        }
    }

    // Step 9: support force of the mounting thread, kN.
    if (category == 0 || category == 2) {
        const double limit = threadForceLimit(c.CandAccClass);
        // Same quotient without the factor 1000, in kN: 10 over 25 mm gives 0.6 kN; only groups 0
        // and 2 are checked.
        if (limit > 0 && w3 * 1.5 / c.CandStroke >= limit)
            t.trimAdd(key(26));
    }

    // Step 10: type and accessory limits.
    if ((beginsWithAny(a, {"KV150", "KR150"}) && w3 > 14) || (beginsWith(a, "KV225") && w3 > 33) ||
        (beginsWith(a, "KV600") && w3 > 68))
        t.add(key(13));
    // Above 17 of W3 key 20 is added for every designation but the small soft-contact ones.
    if (w3 > 17 && !beginsWithAny(a, {"ZV190M-0", "ZV190M-1", "ZV190M-2", "ZV190M-3", "ZV190M-4",
                                      "ZV190EUM-0", "ZV190EUM-1", "ZV190EUM-2", "ZV190EUM-3",
                                      "ZV190EUM-4"}))
        t.add(key(20));
    if ((endsWith(a, "Wxxxx") || endsWith(a, "WZFxxxx")) && s.MassSelect == 2)
        t.add(key(18));
    if (endsWith(a, "WZFxxxx"))
        t.add(key(29));
    // Below its lowest operating temperature the oil of a shock absorber thickens.
    if (category >= 0 && category <= 2 && s.Temperature < c.CandTempMin)
        t.add(key(35));
    if (category >= 0 && category <= 2 &&
        (c.CandImpactSpeed < c.CandVdMin || c.CandImpactSpeed > c.CandVdMax))
        t.prepend(key(27));
    if (s.AbsorberCount >= 2 && greyCategory(c.CandCategory))
        t.prepend(key(21));
    // Utilisation close to the rating (the near-limit setting): check the inputs or go larger.
    // Shock absorbers carry a utilisation in percent.
    if (category >= 0 && category <= 2 &&
        std::max(c.CandUtil, c.CandUtilHour) > s.Sizing.limits.nearLimit)
        t.add(key(19));
    // Each group ends with its own closing marker; categories other than 0 to 3 and 20 get none.
    if (category >= 0 && category <= 2)
        t.add(key(30));
    else if (category == 3)
        t.add(key(32));
    else if (category == 20)
        t.add(key(33));

    finish();
}

} // namespace qel
