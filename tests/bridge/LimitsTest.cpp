// SPDX-License-Identifier: MIT
// The limit values as the limits window shows them.
#include "bridge/Limits.hpp"

#include <gtest/gtest.h>

using namespace bridge;

namespace {

// One formatting case: the limit kind, the value in metric base units, the unit text to show it
// in, and the text expected.
struct LimitCase {
    const char* name;
    LimitKind kind;
    double value;
    const char* unit;
    const char* expected;
};

class LimitText : public ::testing::TestWithParam<LimitCase> {};

// With no separator argument, formatLimit writes a decimal point.
TEST_P(LimitText, ConvertedAndWrittenWithAPoint) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(formatLimit(c.kind, c.value, QString::fromUtf8(c.unit)), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, LimitText,
    ::testing::Values(LimitCase{"massMetric", LimitKind::Mass, 45.359237, "kg", "45.4"},
                      LimitCase{"massInLbs", LimitKind::Mass, 45.359237, "lbs", "100.0"},
                      LimitCase{"inertiaImperial", LimitKind::Mass, 1.355817962, "lb-ft-sec²", "1.0"},
                      LimitCase{"speedMetric", LimitKind::SpeedOrHeight, 1.234, "m/s", "1.23"},
                      LimitCase{"speedImperial", LimitKind::SpeedOrHeight, 1.234, "ft/sec", "4.05"},
                      LimitCase{"angularImperial", LimitKind::SpeedOrHeight, 0.017453293, "°/sec", "1.00"},
                      // A drop height in metres stays in metres.
                      LimitCase{"height", LimitKind::SpeedOrHeight, 0.5, "m", "0.50"},
                      LimitCase{"heightImperial", LimitKind::SpeedOrHeight, 0.254, "inches", "10.00"},
                      LimitCase{"cycles", LimitKind::Cycles, 1234.4, "1/h", "1234"},
                      LimitCase{"forceMetric", LimitKind::DriveForce, 1500.4, "N", "1500"},
                      LimitCase{"forceImperial", LimitKind::DriveForce, 444.8221615, "lbs", "100"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same values as the metric cases above, written with a comma instead of a point.
TEST(LimitText, WrittenLikeTheCalculationWindowAndForTheTorque) {
    // A German window writes a decimal comma, as its inputs and results do.
    EXPECT_EQ(formatLimit(LimitKind::Mass, 45.359237, QStringLiteral("kg"), QLatin1Char(',')),
              QStringLiteral("45,4"));
    EXPECT_EQ(formatLimit(LimitKind::SpeedOrHeight, 1.234, QStringLiteral("m/s"), QLatin1Char(',')),
              QStringLiteral("1,23"));
    // The drive torque of case 7, in Nm or lbs-in.
    EXPECT_EQ(formatLimit(LimitKind::DriveTorque, 12.34, QStringLiteral("Nm")), QStringLiteral("12.3"));
    // One lbs-in is 0.112984829044558 Nm, so 11.2984829044558 Nm reads 100. The torque keeps one
    // decimal in both unit systems.
    EXPECT_EQ(formatLimit(LimitKind::DriveTorque, 11.2984829044558, QString::fromUtf8("lbs-in")),
              QStringLiteral("100.0"));
}

} // namespace
