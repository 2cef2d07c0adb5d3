// SPDX-License-Identifier: MIT
// The engine's arguments as the calculation window builds them: environment text, case values
// in SI units, temperature, cycles.
#include "bridge/CalcArguments.hpp"
#include "bridge/ProductGroup.hpp"
#include "bridge/Units.hpp"

#include <gtest/gtest.h>

using namespace bridge;

namespace {

struct EnvCase {
    const char* name;
    EnvironmentOptions options;
    const char* expected;
};

EnvironmentOptions env(int group) {
    EnvironmentOptions o;
    o.groupCode = group;
    return o;
}

EnvironmentOptions with(EnvironmentOptions o, void (*f)(EnvironmentOptions&)) {
    f(o);
    return o;
}

class Environment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(Environment, Text) {
    EXPECT_EQ(buildEnvironmentText(GetParam().options), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Options, Environment,
    ::testing::Values(
        EnvCase{"empfehlungNothing", env(kEmpfehlung), "0000011"},
        EnvCase{"everyAbsorberOption",
                with(env(kSoftContact),
                     [](EnvironmentOptions& o) {
                         o.cooling = o.stainless = o.dirt = o.sensing = o.pressureChamber = true;
                     }),
                "1211111"},
        // The aggressive-media box counts only for Talix and Quon, cooling only for the others.
        EnvCase{"talixMedia", with(env(kTalix), [](EnvironmentOptions& o) { o.aggressiveMedia = true; }),
                "1300011"},
        EnvCase{"talixIgnoresCooling",
                with(env(kTalix), [](EnvironmentOptions& o) { o.cooling = o.stainless = true; }),
                "0300011"},
        EnvCase{"quonMedia", with(env(kQuon), [](EnvironmentOptions& o) { o.aggressiveMedia = true; }),
                "1000011"},
        EnvCase{"clampingOiledSixBar",
                with(env(kFVPositionieren), [](EnvironmentOptions& o) { o.oiled = true; }), "0100111"},
        EnvCase{"clampingDryFourBarIgnoresOptions",
                with(env(kNVBremsen),
                     [](EnvironmentOptions& o) {
                         o.sixBar = false;
                         o.cooling = o.dirt = o.pressureChamber = true;
                     }),
                "0000011"},
        EnvCase{"inchStrokes", with(env(kEmpfehlung), [](EnvironmentOptions& o) { o.strokeUnit = 2; }),
                "0000012"}),
    [](const auto& info) { return std::string(info.param.name); });

InputAssignment values(std::initializer_list<double> rows) {
    InputAssignment a;
    int k = 1;
    for (double v : rows)
        a.setValue(k++, v);
    return a;
}

TEST(CaseArguments, MetricSlotsOfTheCaseTable) {
    // Case 2: speed, drive force, reaction time (clamping only).
    InputAssignment a = values({100, 0, 1, 500, 1, 500, 0, 0, 0, 0, 0.2});
    CaseArguments c = buildCaseArguments(QStringLiteral("2"), a, units::kMetric, false, kEmpfehlung);
    EXPECT_EQ(c.caseId, QStringLiteral("2"));
    EXPECT_EQ(c.values, (std::array<double, 5>{1, 500, 0, 0, 0}));
    EXPECT_EQ(c.mass1, 100);
    c = buildCaseArguments(QStringLiteral("2"), a, units::kMetric, false, kNVBremsen);
    EXPECT_EQ(c.values[2], 0.2);

    // Case 6.1: row 7 speed first, row 3 height second.
    a = values({10, 0, 0.5, 1, 1, 30, 2});
    c = buildCaseArguments(QStringLiteral("6.1"), a, units::kMetric, false, kEmpfehlung);
    EXPECT_EQ(c.values, (std::array<double, 5>{2, 0.5, 30, 0, 0}));

    // Case 6.2: millimetre rows reach the engine in metres.
    a = values({10, 0, 0.3, 1, 1, 400, 250});
    c = buildCaseArguments(QStringLiteral("6.2"), a, units::kMetric, false, kEmpfehlung);
    EXPECT_DOUBLE_EQ(c.values[1], 0.4);
    EXPECT_DOUBLE_EQ(c.values[2], 0.25);

    // Cases 20 and 21: the second mass is row 7, the second speed row 8.
    a = values({1000, 0, 1, 0, 1, 2000, 800, 0.5, 50});
    c = buildCaseArguments(QStringLiteral("20"), a, units::kMetric, false, kEmpfehlung);
    EXPECT_EQ(c.mass2, 800);
    EXPECT_EQ(c.values, (std::array<double, 5>{1, 2000, 0.5, 50, 0}));

    // A caption that names no case sends no identifier.
    EXPECT_TRUE(buildCaseArguments(QString(), a, units::kMetric, false, 0).caseId.isEmpty());
    EXPECT_TRUE(buildCaseArguments(QStringLiteral("6.3"), a, units::kMetric, false, 0).caseId.isEmpty());
}

TEST(CaseArguments, ImperialInputsBecomeSi) {
    // Case 9 in imperial units: lbs, ft/sec, force lbs, three inch rows.
    InputAssignment a = values({10, 20, 1, 0, 1, 100, 2, 4, 1});
    CaseArguments c = buildCaseArguments(QStringLiteral("9"), a, units::kImperial, false, kEmpfehlung);
    EXPECT_DOUBLE_EQ(c.mass1, 4.5359237);
    EXPECT_DOUBLE_EQ(c.mass2, 9.0718474);
    EXPECT_DOUBLE_EQ(c.values[0], 0.3048);
    EXPECT_DOUBLE_EQ(c.values[1], 444.8221615);
    EXPECT_DOUBLE_EQ(c.values[2], 0.0508);
    EXPECT_DOUBLE_EQ(c.values[3], 0.1016);
    EXPECT_DOUBLE_EQ(c.values[4], 0.0254);

    // Case 7 with the moment of inertia: lb-ft-sec² and °/sec, torque in lbs-in.
    a = values({2, 0, 90, 0, 1, 10, 100, 200});
    c = buildCaseArguments(QStringLiteral("7"), a, units::kImperial, true, kEmpfehlung);
    EXPECT_DOUBLE_EQ(c.mass1, 2 * 1.355817962);
    EXPECT_DOUBLE_EQ(c.values[0], 90 * 0.017453293);
    EXPECT_DOUBLE_EQ(c.values[1], 10 * 0.112984829044558);

    // Case 6: the drop height in inches.
    a = values({10, 0, 10, 1, 1, 3});
    c = buildCaseArguments(QStringLiteral("6"), a, units::kImperial, false, kEmpfehlung);
    EXPECT_DOUBLE_EQ(c.values[0], 0.254);
    EXPECT_DOUBLE_EQ(c.values[1], 3 * 0.3048);
}

TEST(CalcArguments, TemperatureCyclesAndRounding) {
    EXPECT_DOUBLE_EQ(temperatureCelsius(68, true), 20);
    EXPECT_DOUBLE_EQ(temperatureCelsius(-58, true), -50);
    EXPECT_DOUBLE_EQ(temperatureCelsius(68, false), 68);
    // The emergency stop passes 0 whatever row 4 holds.
    EXPECT_EQ(cyclesArgument(500, true), 0);
    EXPECT_EQ(cyclesArgument(500, false), 500);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(1e12), INT_MAX);
}

} // namespace

TEST(CaseArguments, KeptMetricValuesReachTheEngineUnrounded) {
    // Case 1 shown in imperial units after a switch: 220.4623 lbs stand for exactly 100 kg.
    AssignInput in;
    in.caseId = QStringLiteral("1");
    in.texts = {QStringLiteral("220.4623"), {}, QStringLiteral("3.28084"), QStringLiteral("500"),
                QStringLiteral("1")};
    in.metric[0] = 100.0;
    in.metric[2] = 1.0;
    InputAssignment a;
    ASSERT_TRUE(a.zuweisen(in));
    CaseArguments c = buildCaseArguments(QStringLiteral("1"), a, units::kImperial, false, kEmpfehlung);
    EXPECT_EQ(c.mass1, 100.0);
    EXPECT_EQ(c.values[0], 1.0);
    // Without them the texts are converted as typed.
    in.metric = {};
    ASSERT_TRUE(a.zuweisen(in));
    c = buildCaseArguments(QStringLiteral("1"), a, units::kImperial, false, kEmpfehlung);
    EXPECT_DOUBLE_EQ(c.mass1, 220.4623 * 0.45359237);
    EXPECT_NE(c.mass1, 100.0);

    // Millimetre rows keep their millimetres and reach the engine in metres (case 6.2).
    in.caseId = QStringLiteral("6.2");
    in.texts = {QStringLiteral("22.04623"), {}, QStringLiteral("11.81102"), QStringLiteral("1"),
                QStringLiteral("1"), QStringLiteral("15.74803"), QStringLiteral("9.84252")};
    in.metric = {};
    in.metric[5] = 400.0;
    in.metric[6] = 250.0;
    ASSERT_TRUE(a.zuweisen(in));
    c = buildCaseArguments(QStringLiteral("6.2"), a, units::kImperial, false, kEmpfehlung);
    EXPECT_EQ(c.values[1], 0.4);
    EXPECT_EQ(c.values[2], 0.25);
}
