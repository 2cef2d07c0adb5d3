// SPDX-License-Identifier: MIT
// The calculation entry with a fake preselection: take-over, mass selection, rows, the
// given-stroke row and the error codes.
#include "FakePreselector.hpp"
#include "application.hpp"
#include "calcstate.hpp"
#include "limits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using qel::ApplicationInput;
using qel::CalcState;
using qeltest::FakePreselector;

// Baseline input for case 1 with one absorber (number), 100 for the first mass and five values;
// tests change single fields of it.
ApplicationInput case1Input() {
    ApplicationInput in;
    in.caseId = "1";
    in.category = 0;
    in.xtmp = 10;
    in.number = 1;
    in.mass1 = 100;
    in.values = {1, 0, 0, 0, 0};
    return in;
}

// Stores a candidate in the next slot as the rating would leave it.
void storeCandidate(CalcState& s, const std::string& article, double w3) {
    // Writes the slot at CandidateIndex and moves on; after resetCandidates the first store lands
    // in slot 1, as two stores leave the index at 3 with the second in slot 2.
    qel::Candidate& c = s.slot(s.CandidateIndex);
    c.CandArticle = article;
    c.CandW3 = w3;
    c.CandStroke = 50;
    c.CandCategory = 1;
    c.CandCategoryDup = 1;
    c.CandPrice = 120;
    c.CandPriceWeb = 99999;
    c.CandPicture = "pic.png";
    ++s.CandidateIndex;
}

// Each test gets a new state and a fake preselection that only resets the candidates, so runs
// produce no candidates unless a test brings its own fake; the fake records each call's arguments
// in calls.
class Application : public testing::Test {
protected:
    CalcState s;
    // Declared after s, which the callback reaches through this.
    FakePreselector catalogue{[this](const qel::PreselectArgs&) { qel::resetCandidates(s); }};
};

TEST_F(Application, EmergencyStopWhenNoStrokeRateIsGiven) {
    ApplicationInput in = case1Input();
    in.xtmp = 0;
    // A stroke rate of 0 is still no error: it runs as one cycle per hour with emergency stop
    // "ja"; a rate of 1 gives the same count with "nein".
    EXPECT_EQ(0, qel::runApplication(s, in, catalogue).error);
    EXPECT_EQ(1, s.CyclesPerHour);
    EXPECT_EQ("ja", s.EmergencyStop);
    in.xtmp = 1;
    qel::runApplication(s, in, catalogue);
    EXPECT_EQ(1, s.CyclesPerHour);
    EXPECT_EQ("nein", s.EmergencyStop);
}

TEST_F(Application, MassSelection) {
    ApplicationInput in = case1Input();
    in.mass1 = 50;
    in.mass2 = 80;
    // A larger second mass selects mass 2: 50 and 80 give MassSelect 2 and Mass2 80.
    qel::runApplication(s, in, catalogue);
    EXPECT_EQ(2, s.MassSelect);
    EXPECT_EQ(80, s.Mass2);

    in.category = 3;
    in.mass1 = 80;
    in.mass2 = 50;
    // In category 3, 80 and 50 give MassSelect 1 while Mass2 still reads 80.
    qel::runApplication(s, in, catalogue);
    EXPECT_EQ(1, s.MassSelect);
    EXPECT_EQ(80, s.Mass2);

    in.category = 0; // other groups keep the smaller second mass
    qel::runApplication(s, in, catalogue);
    EXPECT_EQ(50, s.Mass2);
}

TEST_F(Application, PreselectionGetsTheCallArguments) {
    ApplicationInput in = case1Input();
    in.environment = "1010104";
    in.currency = "USD";
    in.orderid = 3;
    in.stroke = 25;
    in.temperature = 40;
    in.xtmp1 = 2;
    // Each field of the input must arrive unchanged in the single preselection call.
    qel::runApplication(s, in, catalogue);
    ASSERT_EQ(1u, catalogue.calls.size());
    const qel::PreselectArgs& a = catalogue.calls[0];
    EXPECT_EQ("1010104", a.environment);
    EXPECT_EQ("USD", a.currency);
    EXPECT_EQ(3, a.orderid);
    EXPECT_EQ(25, a.stroke);
    EXPECT_EQ(40, a.temperature);
    EXPECT_EQ(2, a.xtmp1);
    EXPECT_EQ(10, a.xtmp);
    // The environment string also sets the environment flags of the state.
    EXPECT_TRUE(s.EnvCoolant);
    EXPECT_FALSE(s.EnvFlag1);
    EXPECT_TRUE(s.EnvDirt);
    EXPECT_FALSE(s.EnvSensing);
    EXPECT_TRUE(s.EnvPressureChamber);
}

TEST_F(Application, NothingOfAnotherCaseReachesTheNextCalculation) {
    // Case 2 leaves a drive force, case 5 a torque and radii, case 3 a motor power; case 1
    // takes none of them, and its state (which the limit functions search from) equals that of
    // a new state after the same calculation.
    CalcState fresh;
    // A second state, run once through case 1 with its own fake, serves as the reference.
    FakePreselector freshCatalogue{[&fresh](const qel::PreselectArgs&) { qel::resetCandidates(fresh); }};
    qel::runApplication(fresh, case1Input(), freshCatalogue);
    // For each other case and its values, runs that case and then case 1 on the shared state, then
    // compares ten fields through member pointers with the reference, naming field and case on
    // failure.
    for (const auto& [id, values] : std::vector<std::pair<std::string, std::vector<double>>>{
             {"2", {1, 800, 0, 0, 0}}, {"5", {1, 150, 0.4, 0.6, 0}}, {"3", {1, 2.5, 1.5, 40, 0}}}) {
        ApplicationInput other = case1Input();
        other.caseId = id;
        other.values = values;
        qel::runApplication(s, other, catalogue);
        qel::runApplication(s, case1Input(), catalogue);
        for (const auto& [name, field] : std::vector<std::pair<const char*, double CalcState::*>>{
                 {"DriveForce", &CalcState::DriveForce}, {"DriveTorque", &CalcState::DriveTorque},
                 {"MountRadius", &CalcState::MountRadius}, {"SpeedRadius", &CalcState::SpeedRadius},
                 {"MotorPower", &CalcState::MotorPower}, {"StallFactor", &CalcState::StallFactor},
                 {"ExtraEnergy", &CalcState::ExtraEnergy}, {"W2", &CalcState::W2},
                 {"W3", &CalcState::W3}, {"Height", &CalcState::Height}})
            EXPECT_EQ(fresh.*field, s.*field) << name << " after case " << id;
    }
}

TEST_F(Application, UnknownCaseLeavesThePreviousCandidates) {
    // Fills slots 1 and 2, leaving CandidateIndex at 3.
    FakePreselector twoRows([this](const qel::PreselectArgs&) {
        qel::resetCandidates(s);
        storeCandidate(s, "KV33-25", 10);
        storeCandidate(s, "KV45-50", 20);
    });
    qel::runApplication(s, case1Input(), twoRows);
    ApplicationInput in = case1Input();
    in.caseId = "6.3";
    // Case "6.3" is unknown: an error code, no valid rows and no call to the preselection.
    const qel::ApplicationResult r = qel::runApplication(s, in, twoRows);
    EXPECT_EQ(qel::kErrorUnknownCase, r.error);
    EXPECT_FALSE(r.rowsValid);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(1u, twoRows.calls.size()); // no preselection
    EXPECT_EQ(3, s.CandidateIndex);
    EXPECT_EQ("KV45-50", s.slot(2).CandArticle);
    // ... but they are no rows of this calculation: the limits refuse them.
    EXPECT_EQ(0, s.CandidateRows);
    EXPECT_THROW(qel::limitsMass(s, 1), std::out_of_range);
}

TEST_F(Application, RowsComeFromTheSlotsWithCustomEndingsReplaced) {
    FakePreselector rows([this](const qel::PreselectArgs&) {
        qel::resetCandidates(s);
        // Both endings are replaced: Wxxxx and WZFxxxx each become -1xxxx, so "KV33-Wxxxx" turns
        // into "KV33--1xxxx" and "ZVZ33WZFxxxx" into "ZVZ33-1xxxx".
        storeCandidate(s, "ZVZ45-50Wxxxx", 10);
        storeCandidate(s, "KV33-Wxxxx", 20);
        storeCandidate(s, "ZVZ33WZFxxxx", 30);
    });
    const qel::ApplicationResult r = qel::runApplication(s, case1Input(), rows);
    ASSERT_EQ(0, r.error);
    ASSERT_EQ(3u, r.rows.size());
    EXPECT_EQ("ZVZ45-50-1xxxx", r.rows[0].article);
    EXPECT_EQ("KV33--1xxxx", r.rows[1].article);
    EXPECT_EQ("ZVZ33-1xxxx", r.rows[2].article);
    EXPECT_EQ("KV33--1xxxx", s.slot(2).CandArticle); // the slot keeps the new form
    // The other row fields come straight from the slot as storeCandidate filled it.
    EXPECT_EQ(20, r.rows[1].W3);
    EXPECT_EQ(50, r.rows[1].stroke);
    EXPECT_EQ(120, r.rows[1].price);
    EXPECT_EQ(99999, r.rows[1].priceWeb);
    EXPECT_EQ("pic.png", r.rows[1].picture);
    EXPECT_TRUE(r.rows[1].hasPriceAndCategory);
    // The notes are built before the ending is replaced.
    EXPECT_EQ("note__30", r.rows[0].notes);
    EXPECT_EQ("note__20 note__29 note__30", r.rows[2].notes); // W3 = 30 J
    // CandNotes is indexed by slot number, so the third row's notes sit at index 3.
    EXPECT_EQ(r.rows[2].notes, s.CandNotes[3]);
}

TEST(CustomEnding, EveryOccurrence) {
    // Every occurrence is replaced, not only the first.
    EXPECT_EQ("A-1xxxxB-1xxxx", qel::substituteCustomEnding("AWxxxxBWxxxx"));
    EXPECT_EQ("wxxxx", qel::substituteCustomEnding("wxxxx")); // case-sensitive
    // WZFxxxx is replaced as a whole, leaving no ZF behind.
    EXPECT_EQ("X-1xxxx", qel::substituteCustomEnding("XWZFxxxx"));
}

// --- the given-stroke row ---

ApplicationInput case6Input() {
    // Baseline for the given-stroke row: case 6, category 4, mass 10, stroke 50 and a first value
    // of 0.5.
    ApplicationInput in;
    in.caseId = "6";
    in.category = 4;
    in.xtmp = 1;
    in.number = 1;
    in.mass1 = 10;
    in.stroke = 50;
    in.values = {0.5, 0, 0, 0, 0};
    return in;
}

TEST_F(Application, GivenStrokeRowMetric) {
    const qel::ApplicationResult r = qel::runApplication(s, case6Input(), catalogue);
    ASSERT_EQ(0, r.error);
    ASSERT_EQ(1u, r.rows.size());
    const qel::ResultRow& row = r.rows[0];
    // Without candidates, one row is made from note keys, without picture, price or category.
    EXPECT_EQ("note__00", row.article);
    EXPECT_EQ("note__00a", row.notes);
    EXPECT_EQ("", row.picture);
    EXPECT_FALSE(row.hasPriceAndCategory);
    // The energies follow from mass 10, g 9.81, first value 0.5 and stroke 0.05 m: W1 =
    // 10·9.81·0.5 = 49.05, W2 = 10·9.81·0.05 = 4.905, W3 their sum 53.955, vD = √(2·9.81·0.5) =
    // √9.81.
    EXPECT_DOUBLE_EQ(49.05, row.W1);
    EXPECT_DOUBLE_EQ(4.905, row.W2);
    EXPECT_DOUBLE_EQ(53.955, row.W3);
    EXPECT_DOUBLE_EQ(std::sqrt(9.81), row.vD);
    EXPECT_EQ(50, row.stroke);
    // The utilisation figures and weMin are zero in this row.
    EXPECT_EQ(0, row.util);
    EXPECT_EQ(0, row.utilHour);
    EXPECT_EQ(0, row.weMin);
    // Support force with k = 1.5 (no designation) over 0.05 m.
    EXPECT_DOUBLE_EQ(53.955 * 1.5 / 0.05, row.supportForce);
    // The state keeps the stroke in metres, 50 becoming 0.05.
    EXPECT_DOUBLE_EQ(0.05, s.Stroke);
}

TEST_F(Application, GivenStrokeRowInch) {
    ApplicationInput in = case6Input();
    in.category = 0;
    // With this environment string the stroke counts in inches: 1 becomes 0.0254 m in the state,
    // the row still shows 1, and W2 = 10·9.81·0.0254.
    in.environment = "0000012";
    in.stroke = 1;
    const qel::ApplicationResult r = qel::runApplication(s, in, catalogue);
    ASSERT_EQ(1u, r.rows.size());
    EXPECT_DOUBLE_EQ(0.0254, s.Stroke);
    EXPECT_EQ(1, r.rows[0].stroke);
    EXPECT_DOUBLE_EQ(10 * 9.81 * 0.0254, r.rows[0].W2);
}

TEST_F(Application, NoGivenStrokeRowWithoutStroke) {
    ApplicationInput in = case6Input();
    // Stroke 0 gives no row, yet the rows are valid and there is no error.
    in.stroke = 0;
    const qel::ApplicationResult r = qel::runApplication(s, in, catalogue);
    EXPECT_EQ(0, r.error);
    EXPECT_TRUE(r.rowsValid);
    EXPECT_TRUE(r.rows.empty());
}

class GivenStrokeCategory : public testing::TestWithParam<std::pair<int, bool>> {};

// Only categories 0, 1, 2 and 4 give the given-stroke row; each run uses its own state and fake.
TEST_P(GivenStrokeCategory, OnlyForShockAbsorberGroups) {
    CalcState s;
    FakePreselector catalogue([&s](const qel::PreselectArgs&) { qel::resetCandidates(s); });
    ApplicationInput in = case6Input();
    in.category = GetParam().first;
    const qel::ApplicationResult r = qel::runApplication(s, in, catalogue);
    EXPECT_EQ(GetParam().second ? 1u : 0u, r.rows.size());
}

INSTANTIATE_TEST_SUITE_P(Categories, GivenStrokeCategory,
                         testing::Values(std::pair{0, true}, std::pair{1, true},
                                         std::pair{2, true}, std::pair{4, true},
                                         std::pair{3, false}, std::pair{5, false},
                                         std::pair{6, false}, std::pair{7, false},
                                         std::pair{8, false}, std::pair{20, false}));

TEST_F(Application, NoGivenStrokeRowWhenACandidateWasStored) {
    FakePreselector one([this](const qel::PreselectArgs&) {
        qel::resetCandidates(s);
        storeCandidate(s, "KV33-25", 10);
    });
    // A stored candidate takes the place of the given-stroke row.
    const qel::ApplicationResult r = qel::runApplication(s, case6Input(), one);
    ASSERT_EQ(1u, r.rows.size());
    EXPECT_EQ("KV33-25", r.rows[0].article);
}

// --- error codes ---

TEST_F(Application, FaultInThePreselectionKeepsTheStoredCandidates) {
    // A fault thrown after one candidate was stored: the rating error is set and that candidate
    // still comes back as a row.
    FakePreselector failing([this](const qel::PreselectArgs&) {
        qel::resetCandidates(s);
        storeCandidate(s, "KV33-25", 10);
        throw std::runtime_error("record field \"w31\" cannot be read");
    });
    const qel::ApplicationResult r = qel::runApplication(s, case6Input(), failing);
    EXPECT_EQ(qel::kErrorRating, r.error);
    ASSERT_EQ(1u, r.rows.size());
    EXPECT_EQ("KV33-25", r.rows[0].article);
}

TEST_F(Application, FaultInThePreselectionStillGivesTheStrokeRow) {
    FakePreselector failing([this](const qel::PreselectArgs&) {
        qel::resetCandidates(s);
        throw 42; // not even a std::exception
    });
    // Any thrown type is caught; with no candidate stored, the given-stroke row is still made.
    const qel::ApplicationResult r = qel::runApplication(s, case6Input(), failing);
    EXPECT_EQ(qel::kErrorRating, r.error);
    ASSERT_EQ(1u, r.rows.size());
    EXPECT_EQ("note__00", r.rows[0].article);
}

TEST_F(Application, FaultInTheGivenStrokeRowIsCaught) {
    ApplicationInput in = case6Input();
    in.number = 0; // division by the absorber count
    qel::ApplicationResult r;
    // No exception leaves runApplication; the error is the rating code and the rows are valid but
    // empty.
    EXPECT_NO_THROW(r = qel::runApplication(s, in, catalogue));
    EXPECT_EQ(qel::kErrorRating, r.error);
    EXPECT_TRUE(r.rowsValid);
    EXPECT_TRUE(r.rows.empty());
}

TEST_F(Application, NonFiniteCandidateStopsTheRows) {
    FakePreselector rows([this](const qel::PreselectArgs&) {
        qel::resetCandidates(s);
        storeCandidate(s, "KV33-25", 10);
        // A NaN W3 in slot 2 ends the rows there: only slot 1 comes back, slot 3 is not reached,
        // and the rating error is set.
        storeCandidate(s, "KV45-25", std::numeric_limits<double>::quiet_NaN());
        storeCandidate(s, "KV64-25", 30);
    });
    const qel::ApplicationResult r = qel::runApplication(s, case1Input(), rows);
    EXPECT_EQ(qel::kErrorRating, r.error);
    ASSERT_EQ(1u, r.rows.size());
    EXPECT_EQ("KV33-25", r.rows[0].article);
}

TEST_F(Application, RunawayCandidateIndexIsBoundedByTheTable) {
    FakePreselector runaway([this](const qel::PreselectArgs&) {
        qel::resetCandidates(s);
        // An index far past the table is cut down to kCandidateSlots rows.
        s.CandidateIndex = 500;
    });
    const qel::ApplicationResult r = qel::runApplication(s, case1Input(), runaway);
    EXPECT_EQ(static_cast<size_t>(qel::kCandidateSlots), r.rows.size());
}

// One faulty input per row: mass, stroke, temperature or first value not finite, or fewer than
// five values.
struct TakeOverRow {
    const char* name;
    double mass1, stroke, temperature, value0;
    size_t valueCount;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const TakeOverRow kTakeOverRows[] = {
    {"nanMass", kNaN, 0, 20, 1, 5},
    {"infMass", kInf, 0, 20, 1, 5},
    {"nanStroke", 10, kNaN, 20, 1, 5},
    {"infTemperature", 10, 0, -kInf, 1, 5},
    {"nanSpeed", 10, 0, 20, kNaN, 5},
    {"missingValues", 10, 0, 20, 1, 1},
};

// Lets gtest print a row by its name.
void PrintTo(const TakeOverRow& row, std::ostream* os) { *os << row.name; }

class TakeOverFault : public testing::TestWithParam<TakeOverRow> {};

TEST_P(TakeOverFault, GivesErrorCodeTwoAndNoRows) {
    const TakeOverRow& row = GetParam();
    CalcState s;
    FakePreselector catalogue([&s](const qel::PreselectArgs&) { qel::resetCandidates(s); });
    ApplicationInput in = case6Input();
    in.caseId = "2";
    in.mass1 = row.mass1;
    in.stroke = row.stroke;
    in.temperature = row.temperature;
    in.values = {row.value0, 100, 0, 0, 0};
    // valueCount 1 leaves only the first value for missingValues; the other rows keep all five.
    in.values.resize(row.valueCount);
    const qel::ApplicationResult r = qel::runApplication(s, in, catalogue);
    // Every faulty input gives the take-over error, no valid rows and no preselection call.
    EXPECT_EQ(qel::kErrorTakeOver, r.error);
    EXPECT_FALSE(r.rowsValid);
    EXPECT_TRUE(catalogue.calls.empty());
}

// Test names come from each row's name.
INSTANTIATE_TEST_SUITE_P(Inputs, TakeOverFault, testing::ValuesIn(kTakeOverRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Application, CategoryThreeWithoutProfileDampersYieldsNothing) {
    ApplicationInput in = case6Input();
    in.category = 3;
    // Called without a route argument, category 3 makes no preselection and stores nothing:
    // CandidateIndex stays at 1.
    const qel::ApplicationResult r = qel::runApplication(s, in, catalogue);
    EXPECT_EQ(0, r.error);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_TRUE(catalogue.calls.empty());
    EXPECT_EQ(1, s.CandidateIndex);
}

// Counts the calls of both route methods; each resets the candidates, and prepare returns answer.
class RecordingRoute : public qel::ProfileDamperRoute {
public:
    bool answer = true;
    int prepared = 0, old = 0;
    bool prepare(CalcState& s, double) override {
        ++prepared;
        qel::resetCandidates(s);
        return answer;
    }
    void oldRoute(CalcState& s, double) override {
        ++old;
        qel::resetCandidates(s);
    }
};

TEST_F(Application, CategoryThreeRoutes) {
    RecordingRoute route;
    ApplicationInput in = case6Input();
    in.category = 3;
    in.environment = "0300011";
    // With this environment string prepare is called, and its true answer lets the preselection
    // run.
    qel::runApplication(s, in, catalogue, &route);
    EXPECT_EQ(1, route.prepared);
    EXPECT_EQ(1u, catalogue.calls.size());

    route.answer = false;
    // A false answer calls prepare again but skips the preselection.
    qel::runApplication(s, in, catalogue, &route);
    EXPECT_EQ(2, route.prepared);
    EXPECT_EQ(1u, catalogue.calls.size());

    in.environment = "0000011";
    // The other environment string takes oldRoute instead, again without a preselection.
    qel::runApplication(s, in, catalogue, &route);
    EXPECT_EQ(1, route.old);
    EXPECT_EQ(1u, catalogue.calls.size());
}

TEST_F(Application, NotesAreClearedAndKeysLoaded) {
    // A note left over from before must be cleared by the run.
    s.CandNotes[5] = "old";
    qel::runApplication(s, case1Input(), catalogue);
    EXPECT_EQ("", s.CandNotes[5]);
    // The note keys are loaded for indexes 0 to 34, plus the 00a key.
    EXPECT_EQ("note__00", s.NoteKey[0]);
    EXPECT_EQ("note__34", s.NoteKey[34]);
    EXPECT_EQ("note__00a", s.NoteKey00a);
}

} // namespace
