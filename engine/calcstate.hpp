// SPDX-License-Identifier: MIT
// The calculation state of the engine: one set of scalar fields plus a candidate table of twenty
// slots (indexed 1 to 20). A calculation call fills it; the limit functions read what the last
// calculation left. Field names follow the engine's own vocabulary; units are SI (kg, m, m/s, N,
// Nm, J, s) and degrees, texts are UTF-8.
#pragma once

#include "nofit.hpp"
#include "sizing.hpp"

#include <array>
#include <memory>
#include <string>

namespace qel {

// Number of candidate slots; slots are numbered 1 to kCandidateSlots.
inline constexpr int kCandidateSlots = 20;
// Number of note texts cleared at the start of every calculation.
inline constexpr int kNoteTexts = 128;
// The rating stores at most this many candidates (the result arrays of a caller hold twelve).
inline constexpr int kMaxStoredCandidates = 12;

// One rated catalogue product. A new state starts with every field zero or empty; the
// candidate reset empties every field and then sets the values it names (see resetCandidates).
// A record without a lowest operating temperature may run in any cold.
constexpr double kNoLowestTemperature = -1e9;

// A measured force-over-stroke curve of a profile damper (Talix.hpp).
struct TalixCurve;

struct Candidate {
    std::string CandArticle;  // product designation
    std::string CandAccClass; // accessory class
    std::string CandClass;          // product class text (hyphens removed)
    std::string CandPicture;        // picture file name
    int CandCategory = 0;           // product category of the catalogue record
    int CandCategoryDup = 0;        // category kept for the duplicate test
    double CandStroke = 0;          // catalogue stroke, mm (braking force for brakes)

    // The ten result columns at the time the candidate was stored.
    double CandW1 = 0, CandW2 = 0, CandW3 = 0, CandW4 = 0;
    double CandImpactSpeed = 0, CandEffectiveMass = 0, CandSwingAngle = 0;
    double CandSupportForce = 0, CandDecelTime = 0, CandDeceleration = 0;

    double CandUtil = 0;     // utilisation of W3, % (brakes: braking time, s)
    double CandUtilHour = 0; // utilisation of W4, %
    double CandWeMin = 0, CandWeMax = 0;             // permissible effective mass, kg
    double CandW31 = 0;                              // permissible energy per stroke, J
    double CandW41 = 0, CandW42 = 0, CandW43 = 0;    // permissible energies per hour, J/h
    double CandAlphaMax = 0, CandAlphaBv = 0, CandAlphaLimit = 0; // angle limits, degrees
    double CandReturnTime = 0;                       // return time, s
    double CandVdMin = 0, CandVdMax = 0;             // permissible impact speed, m/s
    double CandTempMin = kNoLowestTemperature;       // lowest operating temperature, degrees C
    double CandMePercent = 0;      // position of me within [we_min, we_max], %
    double CandEmergencyFactor = 0; // factor applied to CandW31
    double CandPrice = 0, CandPriceWeb = 0;
    // What keeps pushing the payload while the absorber strokes (drive force, weight along the
    // path, drive torque at the absorber), per absorber, N: W2 over the stroke the case formulas
    // used.
    double CandPushForce = 0;
    // Profile dampers: the force curve (mm, N of one damper) the rating balanced on, for the
    // stop model; empty for every other product.
    std::shared_ptr<const TalixCurve> CandForceCurve;
};

struct CalcState {
    // --- inputs taken over by the calculation entry ---
    int Category = -1;         // product group of the last calculation; -1 before the first
    std::string CaseId;        // "1" ... "22"
    double Mass1 = 0, Mass2 = 0;
    int MassSelect = 0;        // 2 when Mass1 < Mass2, else 1
    int MassPass = 0;          // which mass the case formulas use
    double Mass = 0;           // mass of the current pass, kg (kg m^2 with AngularInput)
    double SecondMass = 0;     // second body of the two-body cases, kg
    double CyclesPerHour = 0;  // strokes per hour, at least 1
    std::string EmergencyStop; // "ja" in emergency-stop use, else "nein"
    int HitMode = 0;           // 0 normal, 1 emergency variant, 2 single hit
    double AbsorberCount = 0;  // number of absorbers n
    int AngularInput = 0;      // 1: Speed is an angular speed and Mass a moment of inertia
    double Temperature = 0;    // ambient temperature, degrees C
    bool EnvCoolant = false, EnvFlag1 = false, EnvDirt = false, EnvSensing = false,
         EnvPressureChamber = false;
    double Stroke = 0;         // stroke s, m

    // --- case inputs ---
    double Speed = 0;        // v, m/s (1/s with AngularInput)
    double Speed2 = 0;       // u, speed of the second wagon, m/s
    double DriveForce = 0;   // F, N
    double SecondForce = 0;  // Fs, N (case 18)
    double MotorPower = 0;   // P, kW (case 3)
    double StallFactor = 0;  // ST (case 3)
    double Friction = 0;     // mu
    double DriveTorque = 0;  // M, Nm
    double MountRadius = 0;  // R, m
    double SpeedRadius = 0;  // L, m
    double ForceRadius = 0;  // rF, m
    double OuterRadius = 0;  // y, m
    double Height = 0;       // h, m
    double Angle = 0;        // alpha, degrees
    double ReactionTime = 0; // t, s (brakes)
    double ExtraEnergy = 0;  // Wz, J

    // --- case results ---
    double W1 = 0, W2 = 0, W3 = 0, W4 = 0;
    double ImpactSpeed = 0;   // vD, m/s
    double EffectiveMass = 0; // me, kg
    double SwingAngle = 0;    // theta, degrees
    double Force11 = 0, Force15 = 0;
    double SupportForce = 0;  // N, all n absorbers
    double DecelTime = 0;     // s
    double Deceleration = 0;  // m/s^2

    // --- rating ---
    int CandidateIndex = 0;   // next free slot; stored candidates = CandidateIndex - 1
    // Candidate rows the last calculation returned (slots 1 to CandidateRows); the limit
    // functions accept these rows only. CandidateIndex itself moves with every limit call.
    int CandidateRows = 0;
    std::string CurArticle;   // designation of the record being rated
    std::string CurStatus;    // "ok" after a store, "-" after a reset
    std::string CurAccClass;
    double CurPrice = 0, CurPriceWeb = 0;
    double CyclesPossible = 0; // strokes per hour the candidate can make
    double W4Limit = 0;        // permissible energy per hour chosen for the candidate
    int TalixStoredCount = 0;  // models stored by the older profile-damper route in this call

    // Rating settings, loaded by the preselection from its settings row.
    double Factor1 = 0;     // lowest accepted impact speed, m/s; 0 = no test
    double Factor2 = 0;     // highest accepted impact speed, m/s; 0 = no test
    double Factor3 = 0;     // loaded, read by nothing
    double MinCapacity = 0; // utilisation (%) a candidate must exceed after MinResults stores
    int MinResults = 0;     // slots filled without the utilisation gate
    int MaxResults = 0;     // the record loop stops when CandidateIndex exceeds it
    bool CheckClass = false;  // run the duplicate test
    bool AdjustGroup = false; // duplicate test also compares categories

    // --- limit results ---
    double LimMassMin = 0, LimMassMax = 0;
    double LimValueMin = 0, LimValueMax = 0;
    double LimCycles = 0;
    double LimW3 = 0;

    // --- notes ---
    std::array<std::string, 36> NoteKey; // "note__00" ... "note__35"
    std::string NoteKey00a;              // "note__00a"
    std::array<std::string, kNoteTexts> CandNotes; // CandNotes[k]: note text of result row k

    // The chosen sort order puts the recommended row first (set by the preselection from the
    // order's settings row).
    bool RecommendedFirst = false;

    // The catalogue's switch for its older types.
    bool OldTypes = false;

    // What the rated records offered, for the reason of a dead end (nofit.hpp). Valid after a
    // calculation of the groups 0 to 2 that ran its preselection without a fault.
    RecordSurvey Survey;
    bool SurveyValid = false;
    bool SurveyStrokeGiven = false;

    // Stroke asked for on the profile-damper route, mm; 0 or less means none ("Auto"). The
    // preselection converts an inch stroke to whole millimetres here.
    double TalixStroke = 0;

    // Sizing guidance of the last calculation's rows; its limits are set before the
    // calculation (the near-limit note needs them while the notes are written).
    SizingGuidance Sizing;

    // Candidate slots; index 0 is never used.
    std::array<Candidate, kCandidateSlots + 1> slots{};

    // Slot k (1 to 20); throws std::out_of_range for any other k.
    Candidate& slot(int k);
    const Candidate& slot(int k) const;
    // Slot k or nullptr when k is not a slot number.
    Candidate* slotOrNull(int k);
    const Candidate* slotOrNull(int k) const;

    bool isEmergencyStop() const { return EmergencyStop == "ja"; }
    // Number of stored candidates, 0 to 20 (CandidateIndex - 1, bounded by the table).
    int storedCount() const;
    // Fills NoteKey and NoteKey00a with their marker texts.
    void loadNoteKeys();
};

// The one calculation state of the library.
CalcState& calcState();

// Start of a calculation: every input, case, rating, limit and result field back to the value of
// a new state, so that nothing of an earlier calculation (another case's drive force, torque,
// height or radius) reaches this one or the limit functions after it. Kept: the candidate
// table and its row counts (the rating resets them itself), the notes, the reason survey and
// the catalogue's older-types switch.
void resetForCalculation(CalcState& s);

// Candidate reset: every slot back to its empty values, CandidateIndex = 1, the current-record
// fields to "-" and 0.
void resetCandidates(CalcState& s);

} // namespace qel
