// SPDX-License-Identifier: MIT
#include "bridge/Units.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace units;

namespace {

// BuildUnitTables fills the tables that UnitText and UnitFactor read, so it runs before any
// lookup. Mass and Force share the imperial text "lbs", which is why DisplayFactor below needs the
// row description to tell them apart.
TEST(UnitTables, TextsAndFactorsOfBothSystems) {
    BuildUnitTables();
    EXPECT_EQ(UnitText(TextCategory::Mass, kImperial), QStringLiteral("lbs"));
    EXPECT_EQ(UnitText(TextCategory::Force, kImperial), QStringLiteral("lbs"));
    EXPECT_EQ(UnitText(TextCategory::Energy, kMetric), QStringLiteral("Nm"));
    EXPECT_EQ(UnitText(TextCategory::MomentOfInertia, kImperial), QString::fromUtf8("lb-ft-sec²"));
    EXPECT_EQ(UnitText(TextCategory::Temperature, kImperial), QString::fromUtf8("°F"));
    EXPECT_EQ(UnitText(TextCategory::EnergyPerHour, kImperial), QStringLiteral("in lbs/h"));
    EXPECT_EQ(UnitText(TextCategory::Pressure, kMetric), QStringLiteral("bar"));
    // Every metric factor is 1, so metric inputs pass through unchanged. The loop covers every
    // FactorCategory by casting 0 to kFactorCategories - 1.
    for (int c = 0; c < kFactorCategories; ++c)
        EXPECT_EQ(UnitFactor(static_cast<FactorCategory>(c), kMetric), 1.0) << c;
    // °F to °C needs an offset as well as a scale, so no single factor can express it and the
    // table holds 1.
    EXPECT_EQ(UnitFactor(FactorCategory::Temperature, kImperial), 1.0);
    EXPECT_EQ(UnitFactor(FactorCategory::Pressure, kImperial), 0.068947573);
    // For millimetre rows the imperial factor turns inches into mm; rows held in metres divide the
    // result by 1000 afterwards, as the next test shows.
    EXPECT_EQ(UnitFactor(FactorCategory::MillimetreLength, kImperial), 25.4);
}

TEST(UnitTables, ImperialInputsBecomeSiValues) {
    // 10 lbs of mass are handed over as 4.5359237 kg.
    EXPECT_DOUBLE_EQ(10 * UnitFactor(FactorCategory::Mass, kImperial), 4.5359237);
    // 2 inches in a millimetre row are 50.8 mm, 0.0508 m after the division by 1000.
    const double mm = 2 * UnitFactor(FactorCategory::MillimetreLength, kImperial);
    // 2 × 25.4 gives 50.8 mm, and 50.8 / 1000 gives 0.0508 m.
    EXPECT_DOUBLE_EQ(mm, 50.8);
    EXPECT_DOUBLE_EQ(mm / 1000, 0.0508);
}

// One ConvertUnits call with its expected result; the name becomes the gtest parameter name.
struct ConversionCase {
    const char* name;
    double value;
    UnitType from;
    UnitType to;
    double expected;
};
// Lets gtest print a failing conversion by its name.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }


class ConvertTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertTest, Converts) {
    const ConversionCase& c = GetParam();
    // The absolute tolerance of 1e-9 allows for rounding in chained factors, such as those in
    // lbin_to_nm.
    EXPECT_NEAR(ConvertUnits(c.value, c.from, c.to), c.expected, 1e-9);
}

// The temperature rows check the offset formula in both directions: (68 - 32) × 5/9 gives 20, (302
// - 32) × 5/9 gives 150, and (-58 - 32) × 5/9 gives -50.
INSTANTIATE_TEST_SUITE_P(
    Registry, ConvertTest,
    ::testing::Values(
        ConversionCase{"f68_to_c", 68, UnitType::Fahrenheit, UnitType::Celsius, 20},
        ConversionCase{"f_minus58_to_c", -58, UnitType::Fahrenheit, UnitType::Celsius, -50},
        ConversionCase{"f302_to_c", 302, UnitType::Fahrenheit, UnitType::Celsius, 150},
        ConversionCase{"c20_to_f", 20, UnitType::Celsius, UnitType::Fahrenheit, 68},
        ConversionCase{"psi_to_bar", 100, UnitType::Psi, UnitType::Bar, 6.8947573},
        ConversionCase{"hp_to_kw", 1, UnitType::Horsepower, UnitType::Kilowatt, 0.746},
        ConversionCase{"pound_to_kg", 10, UnitType::Pound, UnitType::Kilogram, 4.5359237},
        ConversionCase{"kg_to_pound", 4.5359237, UnitType::Kilogram, UnitType::Pound, 10},
        ConversionCase{"inch_to_mm", 2, UnitType::Inch, UnitType::Millimetre, 50.8},
        ConversionCase{"foot_to_metre", 1, UnitType::Foot, UnitType::Metre, 0.3048},
        ConversionCase{"metre_to_inch", 0.0254, UnitType::Metre, UnitType::Inch, 1},
        ConversionCase{"lbf_to_n", 1, UnitType::PoundForce, UnitType::Newton, 4.448221615},
        ConversionCase{"lbin_to_nm", 1, UnitType::PoundInch, UnitType::NewtonMetre,
                       0.112984829044558},
        ConversionCase{"deg_s_to_rad_s", 180, UnitType::DegreePerSecond,
                       UnitType::RadianPerSecond, 3.14159274},
        ConversionCase{"inertia", 1, UnitType::PoundFootSecondSquared,
                       UnitType::KilogramSquareMetre, 1.355817962}),
    [](const auto& info) { return std::string(info.param.name); });

// A conversion between unit types of different families throws std::invalid_argument instead of
// returning a number. familyOf and typeName give the texts under which a type is registered.
TEST(ConvertUnits, TypesOfDifferentFamiliesAreRefused) {
    EXPECT_THROW(ConvertUnits(1, UnitType::Pound, UnitType::Newton), std::invalid_argument);
    EXPECT_THROW(ConvertUnits(1, UnitType::Celsius, UnitType::Metre), std::invalid_argument);
    EXPECT_EQ(familyOf(UnitType::Horsepower), QStringLiteral("Power"));
    EXPECT_EQ(typeName(UnitType::Horsepower), QStringLiteral("HP"));
}

// dataUnit is 1 for metric and 2 for imperial in these cases. millimetres selects whether an
// "inches" row is held in mm or in m.
struct DisplayCase {
    const char* name;
    const char* description;
    const char* unit;
    int dataUnit;
    bool millimetres;
    double expected;
};
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }


class DisplayFactorTest : public ::testing::TestWithParam<DisplayCase> {};

// The fourth argument is the description that marks the mass row. "lbs" counts as a mass only when
// the row's description equals it exactly; otherwise it is a force.
TEST_P(DisplayFactorTest, PicksTheFactorFromTheUnitText) {
    const DisplayCase& c = GetParam();
    EXPECT_EQ(DisplayFactor(QString::fromUtf8(c.description), QString::fromUtf8(c.unit), c.dataUnit,
                            QStringLiteral("Effective mass"), c.millimetres),
              c.expected);
}

// Texts are compared exactly: "effective mass" in lower case falls back to the force factor. An
// unknown or differently cased unit, such as "LBS" or "sec", gets the neutral factor 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, DisplayFactorTest,
    ::testing::Values(
        DisplayCase{"metric_is_always_one", "Effective mass", "lbs", 1, false, 1.0},
        DisplayCase{"metric_inches_one", "Stroke", "inches", 1, true, 1.0},
        DisplayCase{"effective_mass_row_is_a_mass", "Effective mass", "lbs", 2, false, 0.45359237},
        DisplayCase{"other_lbs_rows_are_forces", "Support force", "lbs", 2, false, 4.448221615},
        DisplayCase{"description_compared_exactly", "effective mass", "lbs", 2, false, 4.448221615},
        DisplayCase{"energy", "W3", "in lbs", 2, false, 0.112984829044558},
        DisplayCase{"torque", "M", "lbs-in", 2, false, 0.112984829044558},
        DisplayCase{"energy_per_hour", "W4", "in lbs/h", 2, false, 0.112984829044558},
        DisplayCase{"acceleration", "a", "ft/sec²", 2, false, 0.3048},
        DisplayCase{"speed", "v", "ft/sec", 2, false, 0.3048},
        DisplayCase{"inches_from_mm", "Stroke", "inches", 2, true, 25.4},
        DisplayCase{"inches_from_m", "Length", "inches", 2, false, 0.0254},
        DisplayCase{"unit_text_is_case_sensitive", "F", "LBS", 2, false, 1.0},
        DisplayCase{"unknown_unit", "t", "sec", 2, false, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Dividing the row's basis by the factor gives 1 inch in both cases, 25.4 mm / 25.4 and 0.0254 m /
// 0.0254, which confirms the factor follows the mm or m basis.
TEST(DisplayFactor, ShownInchesGiveOne) {
    EXPECT_DOUBLE_EQ(25.4 / DisplayFactor({}, QStringLiteral("inches"), 2, {}, true), 1.0);
    EXPECT_DOUBLE_EQ(0.0254 / DisplayFactor({}, QStringLiteral("inches"), 2, {}, false), 1.0);
}

} // namespace
