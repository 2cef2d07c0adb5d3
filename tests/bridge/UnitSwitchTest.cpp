// SPDX-License-Identifier: MIT
#include "bridge/UnitSwitch.hpp"
#include "bridge/Units.hpp"

#include <gtest/gtest.h>

using namespace bridge;

namespace {

// Converts through UTF-8 because several unit and description texts below contain "°", "²" or "ö".
// A Latin-1 conversion would not produce the same QString, and the equality checks would fail.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// These are the row descriptions that SwitchUnits compares with the category to settle ambiguous
// unit texts. The case names below show each one's role: "Antriebskraft" is the drive force,
// "Antriebskraft gesamt" the total drive force, "Klemmkraft" the clamping force, "Fallhöhe" the
// drop height and "Antriebsmoment" the torque.
const UnitSwitchTexts kTexts{q("Antriebskraft"), q("Antriebskraft gesamt"), q("Klemmkraft"),
                             q("Fallhöhe"), q("Antriebsmoment")};

// Describes one switch: a category and the shown unit and value texts, with the texts expected
// afterwards. The name also becomes the gtest parameter name through the lambda passed to
// INSTANTIATE_TEST_SUITE_P.
struct SwitchCase {
    const char* name;
    const char* category;
    const char* unit;
    const char* value;
    const char* expectedUnit;
    const char* expectedValue;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchUnitsTest : public ::testing::TestWithParam<SwitchCase> {};

// Each case is checked as a round trip. The first call converts the value and relabels the unit.
// The second call, fed that output, must give back the original texts exactly, so formatting to
// significant digits must not lose what the reverse conversion needs.
TEST_P(SwitchUnitsTest, ConvertsAndRelabels) {
    const SwitchCase& c = GetParam();
    // The leading true asks for the value to be converted as well as relabelled, and '.' is the
    // decimal separator for reading and writing.
    const UnitSwitchResult r =
        SwitchUnits(true, q(c.category), q(c.unit), q(c.value), kTexts, QLatin1Char('.'));
    EXPECT_EQ(r.unit, q(c.expectedUnit));
    EXPECT_EQ(r.value, q(c.expectedValue));

    // Switching back gives the original texts.
    const UnitSwitchResult back = SwitchUnits(true, q(c.category), r.unit, r.value, kTexts, QLatin1Char('.'));
    EXPECT_EQ(back.unit, q(c.unit));
    // For the mass case, 220.4623 lbs × 0.45359237 is about 100.0000, which prints as "100" and so
    // matches the typed text again.
    EXPECT_EQ(back.value, q(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SwitchUnitsTest,
    ::testing::Values(
        SwitchCase{"mass", "Bewegte Masse", "kg", "100", "lbs", "220.4623"},
        SwitchCase{"drive_force_lbs", "Antriebskraft", "lbs", "100", "N", "444.8222"},
        SwitchCase{"total_drive_force", "Antriebskraft gesamt", "N", "4448.222", "lbs", "1000"},
        SwitchCase{"clamping_force", "Klemmkraft", "lbs", "10", "N", "44.48222"},
        SwitchCase{"torque_by_description", "Antriebsmoment", "Nm", "10", "lbs-in", "88.50746"},
        SwitchCase{"energy_by_description", "Energie", "Nm", "10", "in lbs", "88.50746"},
        SwitchCase{"energy_per_hour", "", "Nm/h", "1000", "in lbs/h", "8850.746"},
        SwitchCase{"drop_height", "Fallhöhe", "m", "1", "inches", "39.37008"},
        SwitchCase{"stroke_length", "Hub", "mm", "254", "inches", "10"},
        SwitchCase{"speed", "", "m/s", "1", "ft/sec", "3.28084"},
        SwitchCase{"angular_speed", "", "rad/s", "1", "°/sec", "57.29578"},
        SwitchCase{"inertia", "", "kgm²", "2", "lb-ft-sec²", "1.475124"},
        SwitchCase{"pressure", "", "bar", "6", "psi", "87.02264"},
        SwitchCase{"power", "", "kW", "0.746", "Hp", "1"},
        SwitchCase{"acceleration", "", "m/s²", "9.81", "ft/sec²", "32.18504"},
        SwitchCase{"temperature", "", "°C", "20", "°F", "68"},
        SwitchCase{"temperature_low", "", "°C", "-50", "°F", "-58"}),
    [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

// With false and no value, only the new unit label is worked out, which isolates the choice
// between the two meanings of "lbs" and of "inches".
TEST(SwitchUnits, AmbiguousTextsFollowTheDescription) {
    // "lbs" in any row but a force row is a mass; "inches" in any row but the drop height is a
    // short length.
    EXPECT_EQ(SwitchUnits(false, q("Bewegte Masse"), q("lbs"), {}, kTexts, u'.').unit, q("kg"));
    // The category equals the force text in kTexts, so "lbs" goes back to newtons here.
    EXPECT_EQ(SwitchUnits(false, q("Antriebskraft"), q("lbs"), {}, kTexts, u'.').unit, q("N"));
    EXPECT_EQ(SwitchUnits(false, q("Fallhöhe"), q("inches"), {}, kTexts, u'.').unit, q("m"));
    // "Radius" is none of kTexts' descriptions, so "inches" is read as a short length and maps to
    // mm.
    EXPECT_EQ(SwitchUnits(false, q("Radius"), q("inches"), {}, kTexts, u'.').unit, q("mm"));
}

// A temperature switch also returns the range the edit must hold in the new unit: -50..150 °C
// becomes -58..302 °F. The range is optional, so it is checked for presence before it is read.
TEST(SwitchUnits, TemperatureRangeFollowsTheUnit) {
    const UnitSwitchResult f = SwitchUnits(true, {}, q("°C"), q("20"), kTexts, u'.');
    ASSERT_TRUE(f.temperatureRange);
    EXPECT_EQ(f.temperatureRange->minimum, -58);
    EXPECT_EQ(f.temperatureRange->maximum, 302);
    // Going back, -58 °F gives exactly -50 °C, and the range minimum returns to -50.
    const UnitSwitchResult c = SwitchUnits(true, {}, q("°F"), q("-58"), kTexts, u'.');
    ASSERT_TRUE(c.temperatureRange);
    EXPECT_EQ(c.temperatureRange->minimum, -50);
    EXPECT_EQ(c.value, q("-50"));
    // Whole degrees: the edit takes no fraction.
    EXPECT_EQ(SwitchUnits(true, {}, q("°C"), q("21"), kTexts, u'.').value, q("70"));
    // A unit outside the temperature pair leaves the optional range empty.
    EXPECT_FALSE(SwitchUnits(true, {}, q("kg"), q("1"), kTexts, u'.').temperatureRange);
}

// Each case keeps the value text as given: the edit is empty, conversion is off, or the text is
// not a number. A unit with no counterpart in the other system, such as "-", "1/h" or "°", keeps
// both label and value.
TEST(SwitchUnits, OnlyTheLabelChangesWhenNothingIsConverted) {
    struct Case {
        const char* name;
        bool convert;
        const char* unit;
        const char* value;
        const char* expectedUnit;
        const char* expectedValue;
    };
    // "1x" does not parse as a number, so the label switches to lbs while the text stays
    // unconverted instead of being cleared.
    const Case cases[] = {
        {"empty edit keeps empty", true, "kg", "", "lbs", ""},
        {"no conversion asked", false, "kg", "100", "lbs", "100"},
        {"no number", true, "kg", "1x", "lbs", "1x"},
        {"no unit pair: dash", true, "-", "3", "-", "3"},
        {"no unit pair: per hour", true, "1/h", "500", "1/h", "500"},
        {"no unit pair: degrees", true, "°", "30", "°", "30"},
    };
    // SCOPED_TRACE adds the case name to every failure inside the loop, since the cases share one
    // test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UnitSwitchResult r = SwitchUnits(c.convert, {}, q(c.unit), q(c.value), kTexts, u'.');
        EXPECT_EQ(r.unit, q(c.expectedUnit));
        EXPECT_EQ(r.value, q(c.expectedValue));
    }
}

// The separator argument is used both when parsing and when formatting. "1,5" m/s is read as 1.5,
// times 3.28084 gives 4.92126, and this is written back with a comma.
TEST(SwitchUnits, UsesTheDecimalSeparatorOfTheMachine) {
    const UnitSwitchResult r = SwitchUnits(true, {}, q("m/s"), q("1,5"), kTexts, u',');
    EXPECT_EQ(r.value, q("4,92126"));
    // Seven significant digits are kept without switching to exponent form: 12345678.9 rounds to
    // 12345679. A fraction such as 0.5 keeps its leading zero.
    EXPECT_EQ(formatSignificant(12345678.9, u'.'), q("12345679"));
    EXPECT_EQ(formatSignificant(0.5, u','), q("0,5"));
}

} // namespace

// ---------------------------------------------------------------- kept values

namespace {

// Switches one input the way the window does: from `from` to the other unit system.
struct Row {
    // Holds the three texts the window would keep for one input, plus the KeptInput state that
    // SwitchKeptUnits carries from one switch to the next.
    QString category, unit, value;
    KeptInput kept;
    // from is the unit system shown before the switch (units::kMetric or units::kImperial). The
    // returned texts replace the row's texts, so the next call sees what the edit would now show.
    void switchFrom(int from) {
        // A comma is the separator here, so expected values such as "220,4623" use it.
        const UnitSwitchResult r =
            SwitchKeptUnits(kept, category, unit, value, kTexts, QLatin1Char(','), from);
        unit = r.unit;
        value = r.value;
    }
};

} // namespace

// Builds the unit tables before the first kept-value switch; the KeptValues tests below do not
// build them again.
TEST(KeptValues, AnUneditedValueKeepsItsExactMetricValue) {
    units::BuildUnitTables();
    Row mass{q("Masse"), q("kg"), q("100"), {}};
    // 100 kg typed in metric shows as 220,4623 lbs, while the exact 100 is kept aside.
    mass.switchFrom(units::kMetric);
    EXPECT_EQ(mass.unit, q("lbs"));
    EXPECT_EQ(mass.value, q("220,4623"));
    // The calculation takes 100 kg, not 220.4623 lbs converted back (100.0000172 kg).
    EXPECT_EQ(keptMetricValue(mass.kept, mass.value, units::kImperial), 100.0);
    // Back and forth many times: the text as typed comes back, and nothing drifts.
    for (int i = 0; i < 5; ++i) {
        // Switching back restores the text as typed, "100", rather than converting 220,4623 back,
        // so repeated switches cannot drift.
        mass.switchFrom(units::kImperial);
        EXPECT_EQ(mass.value, q("100"));
        // While metric is shown as typed, keptMetricValue gives no value, and the caller is
        // expected to read the edit text itself.
        EXPECT_FALSE(keptMetricValue(mass.kept, mass.value, units::kMetric)); // read as typed
        mass.switchFrom(units::kMetric);
        EXPECT_EQ(mass.value, q("220,4623"));
        // The kept 100.0 is offered only while the imperial text is still the one the switch
        // wrote.
        EXPECT_EQ(keptMetricValue(mass.kept, mass.value, units::kImperial), 100.0);
    }
}

// Here the value was typed in imperial. The first switch converts it once, giving 220.4623 ×
// 0.45359237 ≈ 99.99999 kg, which displays as "100". The kept metric value is that unrounded
// product, not 100.
TEST(KeptValues, ATypedImperialValueIsConvertedOnceAsTyped) {
    Row mass{q("Masse"), q("lbs"), q("220,4623"), {}};
    mass.switchFrom(units::kImperial);
    EXPECT_EQ(mass.unit, q("kg"));
    EXPECT_EQ(mass.value, q("100")); // seven significant digits, trailing zeros dropped
    EXPECT_EQ(keptMetricValue(mass.kept, mass.value, units::kMetric), 220.4623 * 0.45359237);
    // Switching back gives the originally typed pound text, not a fresh conversion of the shown
    // "100".
    mass.switchFrom(units::kMetric);
    EXPECT_EQ(mass.value, q("220,4623"));
}

// Any edit of the converted text drops the kept value, and the next switch converts the new text
// as typed.
TEST(KeptValues, AnEditedValueStartsAnew) {
    Row speed{q("Geschwindigkeit"), q("m/s"), q("1,5"), {}};
    speed.switchFrom(units::kMetric);
    EXPECT_EQ(speed.value, q("4,92126"));
    speed.value = q("5"); // typed in ft/sec
    EXPECT_FALSE(keptMetricValue(speed.kept, speed.value, units::kImperial));
    // 5 ft/sec × 0.3048 gives 1.524 m/s, which becomes the new kept metric value.
    speed.switchFrom(units::kImperial);
    EXPECT_EQ(speed.value, q("1,524"));
    EXPECT_DOUBLE_EQ(*keptMetricValue(speed.kept, speed.value, units::kMetric), 1.524);
    speed.switchFrom(units::kMetric);
    // Back in imperial, the typed "5" returns instead of 1.524 / 0.3048 being recomputed.
    EXPECT_EQ(speed.value, q("5"));
    // An emptied edit keeps nothing.
    speed.value.clear();
    // Switching an emptied edit keeps it empty, and typedUnit returns to 0, meaning nothing is
    // kept.
    speed.switchFrom(units::kImperial);
    EXPECT_TRUE(speed.value.isEmpty());
    EXPECT_EQ(speed.kept.typedUnit, 0);
}

// The whole-degree rounding would lose precision on the way back: 70 °F is 21.11 °C. The kept 21
// °C is therefore handed to the calculation and shown again instead.
TEST(KeptValues, TemperatureInWholeDegreesKeepsItsCelsius) {
    Row t{QString(), q("°C"), q("21"), {}};
    t.switchFrom(units::kMetric);
    EXPECT_EQ(t.unit, q("°F"));
    EXPECT_EQ(t.value, q("70")); // 69.8 °F shown whole
    EXPECT_EQ(keptMetricValue(t.kept, t.value, units::kImperial), 21.0);
    t.switchFrom(units::kImperial);
    EXPECT_EQ(t.value, q("21"));
}
