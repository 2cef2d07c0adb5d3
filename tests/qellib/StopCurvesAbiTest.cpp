// SPDX-License-Identifier: MIT
// QelstopCurves on the shipped catalogue through the C interface: the highest index honoured,
// nothing written on a refusal, null arrays skipped, the reason of a refusal in the last
// failure, and the rows of the last calculation only.
#include "AbiCall.hpp"
#include "QellibLoader.hpp"
#include "Utf16.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace qeltest;

class StopCurvesAbi : public testing::Test {
protected:
    // One loader serves the whole suite; if it fails to load, the assertion aborts the setup.
    static void SetUpTestSuite() {
        loader = new qelload::QellibLoader;
        ASSERT_TRUE(loader->load(qelload::QellibLoader::defaultPath())) << loader->error();
    }
    static void TearDownTestSuite() {
        delete loader;
        loader = nullptr;
    }
    static const qelload::QellibApi& api() { return loader->api(); }
    // Runs a calculation of case 1 with arrays for 12 rows (highest index 11) and returns the row
    // count. Category 3 gets its own environment text.
    static int calculate(int32_t category) {
        Inputs in;
        in.caseId = u"1";
        in.category = category;
        in.env = category == 3 ? u"0300011" : u"0000011";
        in.xtmp = 100;
        in.mass1 = 100;
        in.stroke = 0;
        in.values = {1, 0, 0, 0, 0};
        Call c(12);
        runApplication(api(), in, c, 11, 11);
        return c.count;
    }
    // The last failure text as UTF-8, which is expected to be empty after a successful call.
    static std::string failure() { return qel::utf::toUtf8(api().QelgetLastFailure()); }
    static qelload::QellibLoader* loader;
};

qelload::QellibLoader* StopCurvesAbi::loader = nullptr;

// Five output columns, each with kGuard sentinel cells past the requested points.
struct Arrays {
    static constexpr int kGuard = 4;
    std::vector<double> s, F, t, v, a;
    explicit Arrays(int points) {
        for (auto* x : {&s, &F, &t, &v, &a})
            x->assign(static_cast<size_t>(points + kGuard), kMark);
    }
    bool untouchedFrom(size_t from) const {
        for (const auto* x : {&s, &F, &t, &v, &a})
            for (size_t i = from; i < x->size(); ++i)
                if ((*x)[i] != kMark)
                    return false;
        return true;
    }
};

// Row 2 needs at least two rows. For highest indices 1, 19 and 120, the figures must report 2, 20
// and 121 points. The curves must start at position 0 and end at speed 0, and nothing may reach
// the guard cells.
TEST_F(StopCurvesAbi, WritesExactlyHighPlusOnePoints) {
    ASSERT_GT(calculate(0), 1);
    for (int32_t high : {1, 19, 120}) {
        Arrays x(high + 1);
        QelStopFigures f{};
        ASSERT_EQ(0, api().QelstopCurves(2, x.s.data(), x.F.data(), x.t.data(), x.v.data(),
                                         x.a.data(), high, &f))
            << failure();
        EXPECT_EQ(high + 1, f.points);
        EXPECT_TRUE(x.untouchedFrom(static_cast<size_t>(high) + 1)) << high;
        EXPECT_EQ(0, x.s[0]);
        EXPECT_EQ(0, x.v[static_cast<size_t>(high)]);
        EXPECT_EQ(1, f.characteristic);
        EXPECT_GT(f.stopTime, 0);
        EXPECT_TRUE(failure().empty());
    }
}

TEST_F(StopCurvesAbi, RefusalsWriteNothingAndSayWhy) {
    ASSERT_GT(calculate(0), 0);
    struct Case {
        const char* name;
        int32_t row, high;
        int32_t code;
        const char* says;
    };
    // Rows outside 1..count give code 1. Highest indices 0, -1 and 10000 (1, 0 and 10001 points)
    // give code 2, so 2..10000 points are accepted.
    const Case cases[] = {
        {"row 0", 0, 20, 1, "not a product"},
        {"row beyond", 13, 20, 1, "not a product"},
        {"negative row", -5, 20, 1, "not a product"},
        {"one point", 1, 0, 2, "2 to 10000"},
        {"negative high", 1, -1, 2, "2 to 10000"},
        {"too many", 1, 10000, 2, "2 to 10000"},
    };
    for (const Case& k : cases) {
        Arrays x(25);
        QelStopFigures f{};
        // -9 shows whether a refusal touched the figures.
        f.points = -9;
        EXPECT_EQ(k.code, api().QelstopCurves(k.row, x.s.data(), x.F.data(), x.t.data(),
                                              x.v.data(), x.a.data(), k.high, &f))
            << k.name;
        EXPECT_TRUE(x.untouchedFrom(0)) << k.name;
        EXPECT_EQ(-9, f.points) << k.name;
        EXPECT_NE(std::string::npos, failure().find(k.says)) << k.name << ": " << failure();
    }
}

// Category 3 must report characteristic 3. Only F is passed, so only its last cell is checked, and
// the final call shows that null figures are accepted too.
TEST_F(StopCurvesAbi, NullArraysAreSkipped) {
    ASSERT_GT(calculate(3), 0);
    std::vector<double> F(30, kMark);
    QelStopFigures f{};
    ASSERT_EQ(0, api().QelstopCurves(1, nullptr, F.data(), nullptr, nullptr, nullptr, 29, &f))
        << failure();
    EXPECT_EQ(3, f.characteristic);
    EXPECT_NE(kMark, F[29]);
    EXPECT_EQ(0, api().QelstopCurves(1, nullptr, nullptr, nullptr, nullptr, nullptr, 29, nullptr));
}

// After case 99 is run with no other inputs set, the rows of the earlier successful calculation
// are gone: row 1 is refused and s stays marked.
TEST_F(StopCurvesAbi, AFailedCalculationLeavesNoRowsToModel) {
    ASSERT_GT(calculate(0), 0);
    Inputs bad;
    bad.caseId = u"99";
    Call c(12);
    runApplication(api(), bad, c, 11, 11);
    std::vector<double> s(30, kMark);
    EXPECT_EQ(1, api().QelstopCurves(1, s.data(), nullptr, nullptr, nullptr, nullptr, 29, nullptr));
    EXPECT_EQ(kMark, s[0]);
}

} // namespace
