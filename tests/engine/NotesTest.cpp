// SPDX-License-Identifier: MIT
// The note builder: marker texts of a result row and the permissible side-load angle.
#include "calcstate.hpp"
#include "notes.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using qel::CalcState;

// Each test starts from one candidate in slot 1 whose category-0 notes are just note__30 (see
// PlainAbsorber). Tests then change one field or setting and compare the whole marker string.
class Notes : public testing::Test {
protected:
    CalcState s;

    void SetUp() override {
        s.loadNoteKeys();
        qel::resetCandidates(s);
        // OilTankAndOilCircuit shows that "ja" here drops the tank and circuit markers, so the
        // fixture starts without an emergency stop.
        s.EmergencyStop = "nein";
        // Kept low because 4000 strokes per hour brings in note__01 and suppresses the tank notes.
        s.CyclesPerHour = 10;
        s.Temperature = 20;
        s.AbsorberCount = 1;
        s.MassSelect = 1;
        qel::Candidate& c = s.slot(1);
        c.CandArticle = "KV45-50";
        c.CandCategory = 1;
        c.CandW3 = 10;
        c.CandW4 = 100;
        // W4 is checked against W41 and W42: 1500 J/h lies between them and gives note__02, while
        // 2500 J/h exceeds W42 and gives note__16.
        c.CandW41 = 1000;
        c.CandW42 = 2000;
        c.CandStroke = 50;
        c.CandAlphaMax = 4;
        c.CandAlphaBv = 2;
        c.CandImpactSpeed = 1;
        c.CandVdMin = 0.1;
        // The impact speed of 1 m/s lies inside 0.1 to 12 m/s.
        // SpeedRangeAndParallelAbsorbersComeFirst raises it to 13 m/s to go beyond this.
        c.CandVdMax = 12;
        c.CandUtil = 50;
    }

    // Each call rebuilds the notes of row 1 from scratch, so a test can build several times in a
    // row without markers piling up. The default category 0 is the plain absorber case.
    qel::Candidate& cand() { return s.slot(1); }
    std::string build(int category = 0) {
        qel::BuildNotes(s, 1, 0, category);
        return s.CandNotes[1];
    }
};

TEST_F(Notes, PlainAbsorber) { EXPECT_EQ("note__30", build()); }

// The note appears only when the temperature is strictly below CandTempMin. It comes ahead of
// note__30 in categories 0 and 2, and categories 3 and 20 never get it.
TEST_F(Notes, BelowTheLowestOperatingTemperature) {
    cand().CandTempMin = -10;
    s.Temperature = -10; // at the limit: no note
    EXPECT_EQ("note__30", build());
    s.Temperature = -10.5;
    EXPECT_EQ("note__35 note__30", build());
    EXPECT_EQ("note__35 note__30", build(2));
    // Profile dampers and plates have their own temperature rules.
    cand().CandSwingAngle = 0;
    EXPECT_EQ(std::string::npos, build(3).find("note__35"));
    EXPECT_EQ(std::string::npos, build(20).find("note__35"));
}

// Categories 5 to 8 replace every other marker with note__22, even one raised by a large W3.
TEST_F(Notes, ClampingGroupGetsOnlyItsMarker) {
    cand().CandW3 = 500; // would add note__20 elsewhere
    for (int category : {5, 6, 7, 8})
        EXPECT_EQ("note__22", build(category)) << category;
}

TEST_F(Notes, ProfileDamperKeepsTheBlanksOfItsJoins) {
    cand().CandSwingAngle = 0;
    cand().CandW3 = 17;
    // With nothing between the two parts, both join blanks stay, so there are two spaces.
    EXPECT_EQ("note__28  note__32", build(3));
    s.EnvCoolant = true;
    s.Temperature = 35;
    cand().CandSwingAngle = 2;
    // Coolant, together with a swing angle of 2 degrees, inserts three markers between the two
    // fixed ones of the profile damper.
    EXPECT_EQ("note__28 note__08 note__06 note__34 note__32", build(3));
}

TEST_F(Notes, DampingPlate) {
    cand().CandSwingAngle = 4; // at the permissible angle
    // At exactly CandAlphaMax, note__23 leads. At 1 degree it is gone, and coolant adds note__06
    // after note__24.
    EXPECT_EQ("note__23 note__24 note__25 note__33", build(20));
    cand().CandSwingAngle = 1;
    s.EnvCoolant = true;
    EXPECT_EQ("note__24 note__06 note__25 note__33", build(20));
}

// BuildNotes also stores the permissible angle in CandAlphaLimit. For KV33-25 it is 4 degrees at
// 80 % utilisation and 2 degrees at 90 %.
TEST_F(Notes, SideLoadAngleOfTheSeries) {
    cand().CandArticle = "KV33-25";
    cand().CandUtil = 80;
    build();
    EXPECT_DOUBLE_EQ(4, cand().CandAlphaLimit);
    cand().CandUtil = 90;
    build();
    EXPECT_DOUBLE_EQ(2, cand().CandAlphaLimit);
    cand().CandArticle = "ZV75-25"; // no side-load rating
    build();
    EXPECT_DOUBLE_EQ(4, cand().CandAlphaLimit);
}

// Traced against the fixture's W41 = 1000 and W42 = 2000.
TEST_F(Notes, OilTankAndOilCircuit) {
    cand().CandW4 = 1500;
    EXPECT_EQ("note__02 note__30", build());
    cand().CandW4 = 2500;
    EXPECT_EQ("note__16 note__30", build());
    s.EmergencyStop = "ja";
    EXPECT_EQ("note__30", build());
}

TEST_F(Notes, HighStrokeRateComesFirstAndSuppressesTheTankNotes) {
    s.CyclesPerHour = 4000;
    cand().CandW4 = 1500;
    EXPECT_EQ("note__01 note__30", build());
}

TEST_F(Notes, CoolantAccessories) {
    s.EnvCoolant = true;
    cand().CandArticle = "KR150-12";
    EXPECT_EQ("note__03 note__30", build());
    cand().CandArticle = "KR30-10";
    EXPECT_EQ("note__04 note__30", build());
    cand().CandArticle = "KV4525";
    EXPECT_EQ("note__05 note__30", build());
    cand().CandArticle = "KV4525V4A";
    EXPECT_EQ("note__30", build());
}

// A swing of 3 degrees exceeds the 2-degree limit. CandAlphaBv 5 then yields note__04 and
// CandAlphaBv 2 yields note__08.
TEST_F(Notes, SideLoadBeyondTheLimit) {
    cand().CandArticle = "KV33-25";
    cand().CandSwingAngle = 3;
    cand().CandUtil = 90; // limit 2 degrees
    cand().CandAlphaBv = 5;
    EXPECT_EQ("note__04 note__30", build());
    cand().CandAlphaBv = 2;
    EXPECT_EQ("note__08 note__30", build());
    s.EnvSensing = true; // with electrical sensing no side-load note
    EXPECT_EQ("note__30", build());
}

TEST_F(Notes, AngleListUnderDirt) {
    s.EnvDirt = true;
    cand().CandArticle = "ZV25-10";
    EXPECT_EQ("note__05 note__30", build());
}

struct V4ARow {
    const char* name;
    bool coolant, dirt, sensing;
    double angle;
};

// Lets googletest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const V4ARow& row, std::ostream* os) { *os << row.name; }

// The coolant rule within the permissible angle names the pin guide for some stainless types
// too; it is not one of the angle, dirt and sensing rules tested here.
const V4ARow kV4ARows[] = {
    {"plain", false, false, false, 0},      {"dirt", false, true, false, 0},
    {"sensing", false, false, true, 0},     {"sideLoad", false, false, false, 4.5},
    {"dirtSideLoad", false, true, false, 4.5}, {"coolantSideLoad", true, false, false, 4.5},
    {"sensingSideLoad", false, false, true, 4.5},
};

class V4A : public testing::TestWithParam<V4ARow> {};

// A fresh CalcState for each article keeps one article's notes out of the next. The setup repeats
// the fixture's sequence.
TEST_P(V4A, StainlessTypesGetNoCapPinOrSwitchNotes) {
    for (const char* article : {"KV4525V4A", "KR30-10V4A", "ZV25-10V4A", "KV45-50V4A"}) {
        CalcState s;
        s.loadNoteKeys();
        qel::resetCandidates(s);
        s.EmergencyStop = "nein";
        s.CyclesPerHour = 10;
        s.Temperature = 20;
        s.AbsorberCount = 1;
        s.EnvCoolant = GetParam().coolant;
        s.EnvDirt = GetParam().dirt;
        s.EnvSensing = GetParam().sensing;
        qel::Candidate& c = s.slot(1);
        c.CandArticle = article;
        c.CandSwingAngle = GetParam().angle;
        c.CandAlphaMax = 4;
        // CandAlphaBv 5 and CandUtil 90 are the values that give note__04 beyond the limit in
        // SideLoadBeyondTheLimit.
        c.CandAlphaBv = 5;
        c.CandUtil = 90;
        c.CandStroke = 25;
        c.CandW41 = c.CandW42 = 1000;
        c.CandVdMax = 12;
        qel::BuildNotes(s, 1, 0, 0);
        for (const char* marker : {"note__04", "note__05", "note__11", "note__12"})
            EXPECT_EQ(std::string::npos, s.CandNotes[1].find(marker))
                << article << ": " << s.CandNotes[1];
    }
}

// The row names become the test names, so googletest requires each to consist only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Environments, V4A, testing::ValuesIn(kV4ARows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Notes, ElectricalSensing) {
    s.EnvSensing = true;
    cand().CandArticle = "KV25-10";
    EXPECT_EQ("note__11 note__30", build());
    cand().CandArticle = "KR225-10";
    EXPECT_EQ("note__12 note__30", build());
}

TEST_F(Notes, SupportForceOfTheSafetySeries) {
    cand().CandArticle = "ZVZ33-25";
    cand().CandStroke = 25;
    // 177.5 J over 25 mm gives 177.5 x 1.5 / 0.025 = 10 650 N, above the 10 590 N that triggers
    // note__10.
    cand().CandW3 = 10590.0 * 25 / 1500 + 1; // just above 10 590 N
    EXPECT_EQ("note__10 note__20 note__30", build());
}

TEST_F(Notes, SupportForceOfTheMountingThread) {
    cand().CandAccClass = "M45x1,5";
    cand().CandStroke = 10;
    // 153.33 J x 1.5 / 0.010 m = 23 000 N. Reaching the limit exactly is enough for note__26.
    cand().CandW3 = 23.0 * 10 / 1.5; // exactly 23 kN
    EXPECT_EQ("note__26 note__20 note__30", build(2));
    EXPECT_EQ("note__20 note__30", build(1)); // only for categories 0 and 2
}

TEST_F(Notes, TypeLimitsAndCustomTypes) {
    cand().CandArticle = "KV150-12";
    cand().CandW3 = 15;
    EXPECT_EQ("note__13 note__30", build());
    cand().CandArticle = "ZV190M-3";
    cand().CandW3 = 18;
    EXPECT_EQ("note__30", build());
    cand().CandArticle = "ZVZ25WZFxxxx";
    cand().CandW3 = 10;
    s.MassSelect = 2;
    // A WZF custom designation with two masses adds note__18 and note__29.
    EXPECT_EQ("note__18 note__29 note__30", build());
}

TEST_F(Notes, SpeedRangeAndParallelAbsorbersComeFirst) {
    cand().CandImpactSpeed = 13;
    cand().CandCategory = 52;
    s.AbsorberCount = 2;
    EXPECT_EQ("note__21 note__27 note__30", build());
    // Category 4 keeps only note__21, dropping note__27 and note__30.
    EXPECT_EQ("note__21", build(4)); // speed note only for the categories 0 to 2
}

} // namespace
