// SPDX-License-Identifier: MIT
// Candidate rating on small fixture records: storing, every rejection rule that matters, the two
// mass passes, temperature derating, the duplicate test and the utilisation gate.
#include "MapRecordView.hpp"
#include "calcstate.hpp"
#include "fpguard.hpp"
#include "rating.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <stdexcept>

namespace {

using qel::CalcState;
using qeltest::absorberRecord;
using qeltest::MapRecordView;

// Case 1, 100 kg at 1 m/s on one absorber, 10 strokes per hour, 20 degrees C: W3 = 50 J,
// vD = 1 m/s, me = 100 kg, W4 = 500 J/h.
class Rating : public testing::Test {
protected:
    CalcState s;

    // Case 1 in the SetUp gives W3 = 0.5 x 100 kg x (1 m/s)^2 = 50 J and W4 = 50 J x 10 = 500 J/h.
    // The expected values below are traced from these numbers.
    void SetUp() override {
        s.CaseId = "1";
        s.Mass1 = 100;
        s.Mass2 = 0;
        s.MassSelect = 1;
        s.Speed = 1;
        s.ReactionTime = 0;
        s.AbsorberCount = 1;
        s.CyclesPerHour = 10;
        s.EmergencyStop = "nein";
        s.Temperature = 20;
        // This resets the table so that CandidateIndex is 1, the first free slot.
        qel::resetCandidates(s);
    }

    // CandidateIndex always points at the next free slot, so the count of stored rows is one less.
    int stored() const { return s.CandidateIndex - 1; }
    // evaluateRecord reports a rejection only by leaving CandidateIndex where it was. A stored
    // record advances it by exactly one.
    bool rate(const MapRecordView& rec) {
        const int before = s.CandidateIndex;
        qel::evaluateRecord(s, rec);
        return s.CandidateIndex == before + 1;
    }
};

TEST_F(Rating, StoresAPassingRecord) {
    ASSERT_TRUE(rate(absorberRecord("KV45-50")));
    const qel::Candidate& c = s.slot(1);
    EXPECT_EQ("KV45-50", c.CandArticle);
    EXPECT_EQ("ok", s.CurStatus);
    EXPECT_EQ("M45x1,5", c.CandAccClass);
    EXPECT_EQ("kv45.png", c.CandPicture);
    EXPECT_DOUBLE_EQ(50, c.CandW1);
    EXPECT_DOUBLE_EQ(50, c.CandW3);
    EXPECT_DOUBLE_EQ(500, c.CandW4);
    EXPECT_DOUBLE_EQ(1, c.CandImpactSpeed);
    EXPECT_DOUBLE_EQ(100, c.CandEffectiveMass);
    EXPECT_DOUBLE_EQ(50, c.CandStroke);
    // Support force = W3 x 1.5 / stroke in metres = 50 x 1.5 / 0.05 = 1500 N.
    EXPECT_DOUBLE_EQ(50 * 1.5 / 0.05, c.CandSupportForce);
    EXPECT_DOUBLE_EQ(0.05 * 2.6, c.CandDecelTime);
    EXPECT_DOUBLE_EQ(10, c.CandUtil);          // 50 J of 500 J
    EXPECT_DOUBLE_EQ(0.5, c.CandUtilHour);     // 500 J/h of 100 000 J/h
    EXPECT_DOUBLE_EQ(0.1, c.CandVdMin);        // 0 in the record
    EXPECT_DOUBLE_EQ(12, c.CandVdMax);
    EXPECT_EQ(1, c.CandCategory);
    EXPECT_EQ(-1, c.CandCategoryDup);          // only the duplicate test stores it
    EXPECT_DOUBLE_EQ(250, c.CandPrice);
    EXPECT_DOUBLE_EQ(240, c.CandPriceWeb);
    // Possible strokes per hour = 3600 / (return time + deceleration time). Here that is 3600 /
    // 0.33, which rounds to 10 909.
    EXPECT_DOUBLE_EQ(std::nearbyint(3600 / (0.2 + 0.13)), s.CyclesPossible);
}

TEST_F(Rating, NullWebPriceBecomesTheMarkerPrice) {
    ASSERT_TRUE(rate(absorberRecord("KV45-50").setNull("priceweb")));
    EXPECT_DOUBLE_EQ(99999, s.slot(1).CandPriceWeb);
}

TEST_F(Rating, GuardedFieldsMayBeMissing) {
    ASSERT_TRUE(rate(absorberRecord("KV45-50").erase("alpha_bv").erase("acc_class")));
    EXPECT_EQ(0, s.slot(1).CandAlphaBv);
    EXPECT_EQ("", s.slot(1).CandAccClass);
}

TEST_F(Rating, OtherMissingFieldsEndThePreselection) {
    for (const char* field : {"w31", "stroke", "we_max", "category", "price", "article"}) {
        qel::resetCandidates(s);
        // Any field read without a guard throws std::out_of_range before anything is stored, so
        // the index stays at 1.
        EXPECT_THROW(rate(absorberRecord("KV45-50").erase(field)), std::out_of_range) << field;
        EXPECT_EQ(1, s.CandidateIndex) << field;
    }
}

// Once MinResults rows exist, a further record must exceed MinCapacity strictly. With w31 = 100,
// 50 J is exactly 50 % and is dropped; with w31 = 80 it is 62.5 % and is kept.
TEST_F(Rating, UtilisationGateAfterMinResults) {
    s.MinResults = 3;
    s.MinCapacity = 50;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rate(absorberRecord("KV45-50"))); // 10 % each
    EXPECT_FALSE(rate(absorberRecord("KV45-50")));     // fourth at 10 %: dropped
    EXPECT_FALSE(rate(absorberRecord("KV45-50").set("w31", 100.0))); // exactly 50 %: dropped
    EXPECT_TRUE(rate(absorberRecord("KV45-50").set("w31", 80.0)));   // 62.5 %
    EXPECT_EQ(4, stored());
}

TEST_F(Rating, DefaultImpactSpeedWindowIsInclusive) {
    // A record of wide ratings, so that only the speed window decides.
    const auto wide = [] {
        return absorberRecord("KV45-50")
            .set("w31", 1e6)
            .set("we_max", 1e8)
            .set("w41", 1e9)
            .set("w42", 1e9)
            .set("w43", 1e9);
    };
    // The bounds 0.1 and 12 m/s themselves pass, so the window is inclusive.
    for (double v : {0.1, 12.0}) {
        s.Speed = v;
        EXPECT_TRUE(rate(wide())) << v;
    }
    for (double v : {0.099, 12.01}) {
        s.Speed = v;
        EXPECT_FALSE(rate(wide())) << v;
    }
    s.Speed = 5;
    // The record's own vd_max and vd_min narrow the window, and each rules out 5 m/s.
    EXPECT_FALSE(rate(wide().set("vd_max", 4.0)));
    EXPECT_FALSE(rate(wide().set("vd_min", 6.0)));
}

TEST_F(Rating, StrokeRateTestIsStrict) {
    // 3600 / (0.23 + 0.13) rounds to 10 000 strokes per hour.
    const auto rec = [] {
        return absorberRecord("KV45-50")
            .set("time_return", 0.23)
            .set("w41", 1e6)
            .set("w42", 1e6)
            .set("w43", 1e6);
    };
    s.CyclesPerHour = 10000;
    // Equal to the possible rate is rejected, so the test is strict. CyclesPossible is stored even
    // though the record is refused.
    EXPECT_FALSE(rate(rec()));
    EXPECT_DOUBLE_EQ(10000, s.CyclesPossible);
    s.CyclesPerHour = 9999;
    EXPECT_TRUE(rate(rec()));
}

TEST_F(Rating, TwoMassPassesStoreTheLargerMass) {
    s.Mass1 = 80;
    s.Mass2 = 100;
    s.MassSelect = 2;
    // Takes 80 kg but not 100 kg.
    EXPECT_FALSE(rate(absorberRecord("KV45-50").set("we_max", 90.0)));
    // Takes both.
    ASSERT_TRUE(rate(absorberRecord("KV45-50")));
    // Both passes must succeed. The stored values are those of 100 kg: W3 = 0.5 x 100 x 1^2 = 50
    // J, not the 40 J that 80 kg would give.
    EXPECT_DOUBLE_EQ(100, s.slot(1).CandEffectiveMass);
    EXPECT_DOUBLE_EQ(50, s.slot(1).CandW3);
}

TEST_F(Rating, CustomDesignationMayMissTheEffectiveMassOfTheFirstPass) {
    s.Mass1 = 80;
    s.Mass2 = 100;
    s.MassSelect = 2;
    // Wxxxx and WZFxxxx designations pass with we_min 90 above the first mass of 80 kg; the plain
    // designation does not.
    EXPECT_TRUE(rate(absorberRecord("KV45-50Wxxxx").set("we_min", 90.0)));
    EXPECT_TRUE(rate(absorberRecord("KV45-50WZFxxxx").set("we_min", 90.0)));
    EXPECT_FALSE(rate(absorberRecord("KV45-50").set("we_min", 90.0)));
    // ... but not that of the second pass.
    EXPECT_FALSE(rate(absorberRecord("KV45-50Wxxxx").set("we_max", 90.0)));
}

TEST_F(Rating, DuplicateTestWithAdjustedGroup) {
    s.CheckClass = true;
    s.AdjustGroup = true;
    ASSERT_TRUE(rate(absorberRecord("KV45-50").set("category", 1002.0)));
    EXPECT_EQ(1002, s.slot(1).CandCategoryDup);
    // Same stroke and class (hyphens removed), category 2: a duplicate of 1002.
    EXPECT_FALSE(rate(absorberRecord("KV45-50B").set("class", std::string("KV45")).set("category", 2.0)));

    qel::resetCandidates(s);
    ASSERT_TRUE(rate(absorberRecord("KV45-50").set("category", 2.0)));
    // The reverse order is accepted, so the duplicate test depends on which category was stored
    // first.
    EXPECT_TRUE(rate(absorberRecord("KV45-50B").set("category", 1002.0)));
    // A different stroke is never a duplicate.
    EXPECT_TRUE(rate(absorberRecord("KV45-50C").set("category", 2.0).set("stroke", 51.0)));
    EXPECT_EQ(3, stored());
    EXPECT_EQ("KV45", s.slot(1).CandClass);
    // The effective mass lies at (100 - 10) / (1000 - 10) = 9.09 % of the record's effective-mass
    // range.
    EXPECT_DOUBLE_EQ((100.0 - 10) * 100 / (1000 - 10), s.slot(1).CandMePercent);
}

TEST_F(Rating, DuplicateTestWithoutAdjustedGroupIgnoresCategories) {
    s.CheckClass = true;
    ASSERT_TRUE(rate(absorberRecord("KV45-50").set("category", 1.0)));
    // Without AdjustGroup, equal stroke and class are enough for a duplicate, whatever the
    // categories.
    EXPECT_FALSE(rate(absorberRecord("KV45-50B").set("category", 2.0)));
    s.CheckClass = false;
    EXPECT_TRUE(rate(absorberRecord("KV45-50B").set("category", 2.0)));
}

TEST_F(Rating, EmergencyStopIgnoresEnergyPerHourAndDerating) {
    const auto weak = [] {
        return absorberRecord("KV45-50").set("w41", 1.0).set("w42", 1.0).set("w43", 1.0);
    };
    EXPECT_FALSE(rate(weak()));
    s.EmergencyStop = "ja";
    s.CyclesPerHour = 1;
    s.Temperature = 60;
    ASSERT_TRUE(rate(weak()));
    const qel::Candidate& c = s.slot(1);
    EXPECT_DOUBLE_EQ(1, c.CandW41); // not derated
    EXPECT_DOUBLE_EQ(1.5, c.CandEmergencyFactor);
    // The stroke limit becomes 500 J x 1.5 = 750 J, so the 50 J load is 6.67 %.
    EXPECT_DOUBLE_EQ(50 / (500 * 1.5) * 100, c.CandUtil);
    EXPECT_DOUBLE_EQ(50 / (1.5 * 500) * 100, c.CandUtilHour); // W4 limit = EF * W31
}

TEST_F(Rating, HighTemperatureSeriesIsDeratedEvenInEmergencyStop) {
    s.EmergencyStop = "ja";
    s.Temperature = 60;
    ASSERT_TRUE(rate(absorberRecord("KV45-50-HT")
                         .set("temp_max", 96.0)
                         .set("w42", 50000.0)
                         .set("w43", 50000.0)));
    // The factor of 0.8 applies to the record's W41 of 100 000 J/h. W42 keeps the 50 000 J/h it
    // was given.
    EXPECT_DOUBLE_EQ(80000, s.slot(1).CandW41); // (96 - 60) / (66 - 21)
    EXPECT_DOUBLE_EQ(50000, s.slot(1).CandW42);
}

TEST_F(Rating, TemperatureDerating) {
    s.Temperature = 10; // at or below 21 degrees nothing changes
    ASSERT_TRUE(rate(absorberRecord("KV45-50").set("w41", 1000.0).set("w42", 1000.0).set("w43", 2000.0)));
    EXPECT_DOUBLE_EQ(1000, s.slot(1).CandW41);
    EXPECT_DOUBLE_EQ(2000, s.slot(1).CandW43);

    s.Temperature = 43.5; // half way to 66
    ASSERT_TRUE(rate(absorberRecord("KV45-50").set("w41", 1000.0).set("w42", 1000.0).set("w43", 2000.0)));
    // Between 21 and 66 degrees the ratings fall linearly. At 43.5 degrees the factor is 0.5, so
    // 1000 becomes 500 and 2000 becomes 1000.
    EXPECT_DOUBLE_EQ(500, s.slot(2).CandW41);
    EXPECT_DOUBLE_EQ(1000, s.slot(2).CandW43);

    s.Temperature = 66; // at temp_max all three become 0: only hit mode 1 passes
    EXPECT_FALSE(rate(absorberRecord("KV45-50")));
    // The derated values are written into slot 3 even though the record is rejected and the index
    // is not advanced.
    EXPECT_EQ(0, s.slot(3).CandW41);
    s.HitMode = 1;
    ASSERT_TRUE(rate(absorberRecord("KV45-50")));
    EXPECT_DOUBLE_EQ(2.0, s.slot(3).CandEmergencyFactor); // emergency_factor2
}

TEST_F(Rating, DeratingWithTempMaxOf21IsAFault) {
    // With temp_max = 21, the derating divides by 66 - 21's counterpart temp_max - 21 = 0, so
    // evaluateRecord raises FloatingPointFault and stores nothing.
    EXPECT_THROW(rate(absorberRecord("KV45-50").set("temp_max", 21.0)), qel::FloatingPointFault);
    EXPECT_EQ(1, s.CandidateIndex);
}

TEST_F(Rating, EqualEffectiveMassRangeIsAFaultOfTheDuplicateTest) {
    s.CheckClass = true;
    // Equal we_min and we_max make the effective-mass range zero. Dividing by it raises the fault,
    // but only when CheckClass runs the duplicate test.
    EXPECT_THROW(rate(absorberRecord("KV45-50").set("we_min", 100.0).set("we_max", 100.0)),
                 qel::FloatingPointFault);
}

TEST_F(Rating, HigherTankRatingNeedsTheEnergyPerHour) {
    // A record whose second rating exceeds the first takes only loads beyond the first.
    EXPECT_FALSE(rate(absorberRecord("KV45-50").set("w42", 200000.0)));
    s.CyclesPerHour = 3000; // W4 = 150 000 J/h
    // At 3000 strokes, 50 J x 3000 = 150 000 J/h lies above w41 and below w42. Utilisation is then
    // measured against w42: 75 %.
    EXPECT_TRUE(rate(absorberRecord("KV45-50").set("w42", 200000.0).set("w43", 300000.0)));
    EXPECT_DOUBLE_EQ(150000.0 / 200000 * 100, s.slot(1).CandUtilHour);
}

TEST_F(Rating, ImpactSpeedSettings) {
    // Factor2 below 1 and Factor1 above 1 each reject the standard record.
    s.Factor2 = 0.9;
    EXPECT_FALSE(rate(absorberRecord("KV45-50")));
    s.Factor2 = 1;
    s.Factor1 = 1.1;
    EXPECT_FALSE(rate(absorberRecord("KV45-50")));
    s.Factor1 = 1;
    EXPECT_TRUE(rate(absorberRecord("KV45-50")));
}

TEST_F(Rating, ForceLimit) {
    // Force11 = 50 * 1.1 / 0.05 = 1100 N.
    EXPECT_FALSE(rate(absorberRecord("KV45-50").set("Q_max", 1099.0)));
    // Q_max must be above the 1100 N force. 1099 N rejects the record and 1101 N passes.
    EXPECT_TRUE(rate(absorberRecord("KV45-50").set("Q_max", 1101.0)));
}

TEST_F(Rating, SwivelAngleOnlyForTheFkvSeries) {
    s.CaseId = "5";
    s.DriveTorque = 0;
    s.MountRadius = 0.5;
    s.AngularInput = 1;
    // 50 mm of stroke at a 0.5 m radius is 0.1 rad, which is 5.73 degrees. That is too much for
    // the record's alpha_max but within 6 degrees. Series other than FKV skip the check.
    s.Speed = 2; // vD = 1 m/s; angle over 50 mm = 5.7 degrees
    EXPECT_FALSE(rate(absorberRecord("FKV45-50")));
    EXPECT_TRUE(rate(absorberRecord("FKV45-50").set("alpha_max", 6.0)));
    EXPECT_TRUE(rate(absorberRecord("KV45-50")));
}

TEST_F(Rating, DesignationRules) {
    s.EnvSensing = true;
    s.Temperature = 71;
    // At 71 degrees with sensing, KR33-25 is refused, while KV64-50 rated to 100 degrees passes.
    // VR and JVR are refused only in case 10.
    EXPECT_FALSE(rate(absorberRecord("KR33-25")));
    EXPECT_TRUE(rate(absorberRecord("KV64-50").set("temp_max", 100.0)));
    s.Temperature = 20;
    s.CaseId = "10";
    EXPECT_FALSE(rate(absorberRecord("VR4x16-50")));
    EXPECT_FALSE(rate(absorberRecord("JVR4x16-50")));
    s.CaseId = "1";
    EXPECT_TRUE(rate(absorberRecord("VR4x16-50")));
}

TEST_F(Rating, ProfileDamperFamiliesSkipTheSupportForce) {
    s.SupportForce = 77;
    ASSERT_TRUE(rate(absorberRecord("GV45-50")));
    // The GV family keeps the support force already in the state, leaves CandUtil at 0, and
    // reports W43 as CandUtilHour.
    EXPECT_EQ(77, s.slot(1).CandSupportForce);
    EXPECT_EQ(0, s.slot(1).CandUtil);
    EXPECT_DOUBLE_EQ(100000, s.slot(1).CandUtilHour); // W43
}

TEST_F(Rating, CandidateIndexBeyondTheTableIsRefused) {
    s.CandidateIndex = qel::kCandidateSlots + 1;
    EXPECT_THROW(rate(absorberRecord("KV45-50")), std::out_of_range);
}

TEST_F(Rating, LowestOperatingTemperatureOfTheRecord) {
    ASSERT_TRUE(rate(absorberRecord("KV45-50").set("temp_min", -10.0)));
    EXPECT_DOUBLE_EQ(-10, s.slot(1).CandTempMin);
    // Older catalogues have no column, or leave it empty: no limit.
    ASSERT_TRUE(rate(absorberRecord("KV45-50")));
    EXPECT_EQ(qel::kNoLowestTemperature, s.slot(2).CandTempMin);
    ASSERT_TRUE(rate(absorberRecord("KV45-50").setNull("temp_min")));
    EXPECT_EQ(qel::kNoLowestTemperature, s.slot(3).CandTempMin);
    // The cold does not reject a record; the note warns.
    s.Temperature = -40;
    EXPECT_TRUE(rate(absorberRecord("KV45-50").set("temp_min", -10.0)));
}

// The dead-end survey over two records (w31 500 J at 50 mm and 2000 J at 100 mm, speeds up to
// 3 and 1 to 5 m/s, effective mass 10 to 1000 and 200 to 4000 kg), and the reason it names.
TEST_F(Rating, DeadEndNamesTheLimitOfTheGroup) {
    // One load of the survey: its inputs, then the expected reason and the load and limits it
    // reports.
    struct Load {
        const char* what;
        double mass, speed, cycles;
        bool emergency;
        qel::NoFitReason reason;
        double load, low, high;
    };
    using R = qel::NoFitReason;
    // The loads traced: 10 000 kg at 1 m/s is 5000 J against the largest w31 of 2000 J, or 3000 J
    // once the emergency factor of 1.5 applies. 50 J x 2500 strokes is 125 000 J/h against 100 000
    // J/h. 6 m/s is above 5 m/s, and 1 kg is below 10 kg. 1500 kg at 0.7 m/s is too heavy for the
    // first record and too slow for the second.
    const Load loads[] = {
        {"too much energy", 10000, 1, 10, false, R::EnergyPerStroke, 5000, 0, 2000},
        {"too much energy, emergency factor", 10000, 1, 0, true, R::EnergyPerStroke, 5000, 0,
         3000},
        {"too many strokes", 100, 1, 2500, false, R::EnergyPerHour, 125000, 0, 100000},
        {"too fast", 10, 6, 10, false, R::ImpactSpeed, 6, 0.1, 5},
        {"too light", 1, 1, 10, false, R::EffectiveMass, 1, 10, 4000},
        {"each limit by some, all by none", 1500, 0.7, 10, false, R::Combination, 0, 0, 0},
        {"a product fits", 100, 1, 10, false, R::None, 0, 0, 0},
    };
    for (const Load& l : loads) {
        SCOPED_TRACE(l.what);
        qel::resetCandidates(s);
        s.Mass1 = l.mass;
        s.Speed = l.speed;
        s.CyclesPerHour = l.emergency ? 1 : l.cycles;
        s.EmergencyStop = l.emergency ? "ja" : "nein";
        rate(absorberRecord("KV45-50").set("vd_max", 3.0));
        rate(absorberRecord("KV64-100")
                 .set("stroke", 100.0)
                 .set("w31", 2000.0)
                 .set("we_min", 200.0)
                 .set("we_max", 4000.0)
                 .set("vd_min", 1.0)
                 .set("vd_max", 5.0));
        // explainNoFit answers None unless SurveyValid is set (see DeadEndWithoutRecords).
        s.SurveyValid = true;
        const qel::NoFitAnswer a = qel::explainNoFit(s);
        EXPECT_EQ(l.reason, a.reason);
        EXPECT_DOUBLE_EQ(l.load, a.load);
        EXPECT_DOUBLE_EQ(l.low, a.low);
        EXPECT_DOUBLE_EQ(l.high, a.high);
    }
}

TEST_F(Rating, DeadEndWithoutRecords) {
    s.SurveyValid = true;
    // With no record stored, the reason is Options, or Stroke once a stroke was given.
    EXPECT_EQ(qel::NoFitReason::Options, qel::explainNoFit(s).reason);
    s.SurveyStrokeGiven = true;
    EXPECT_EQ(qel::NoFitReason::Stroke, qel::explainNoFit(s).reason);
    s.SurveyValid = false; // a fault, or a group without a survey
    EXPECT_EQ(qel::NoFitReason::None, qel::explainNoFit(s).reason);
}

// 2.5 becomes 2 and 3.5 becomes 4, unlike rounding half away from zero.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(2, qel::roundHalfEven(2.5));
    EXPECT_EQ(4, qel::roundHalfEven(3.5));
    EXPECT_EQ(-2, qel::roundHalfEven(-2.5));
    EXPECT_EQ(3, qel::roundHalfEven(2.51));
    EXPECT_EQ(2, qel::roundHalfEven(2.49));
    // The rounding mode is saved and restored so that FE_UPWARD does not leak into later tests.
    // The result under FE_UPWARD shows that roundHalfEven does not depend on the mode.
    const int mode = std::fegetround();
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(2, qel::roundHalfEven(2.5));
    std::fesetround(mode);
}

} // namespace
