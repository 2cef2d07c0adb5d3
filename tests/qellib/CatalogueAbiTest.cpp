// SPDX-License-Identifier: MIT
// libQellib.so on the shipped catalogue, through its C functions: the engine state across calls
// (a failed calculation, limit calls before the accessories), the highest index at its edge and
// the caller's floating-point environment. The test program runs from a program folder of its
// own with the built tables, so that the library finds them beside it.
#include "AbiCall.hpp"
#include "QellibLoader.hpp"
#include "Utf16.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

namespace {

using namespace qeltest;

class CatalogueAbi : public testing::Test {
protected:
    static void SetUpTestSuite() {
        loader = new qelload::QellibLoader;
        ASSERT_TRUE(loader->load(qelload::QellibLoader::defaultPath())) << loader->error();
    }
    static void TearDownTestSuite() {
        delete loader;
        loader = nullptr;
    }
    static void run(const Inputs& in, Call& c, int32_t high) {
        runApplication(loader->api(), in, c, high, high);
    }

    static qelload::QellibLoader* loader;
};

qelload::QellibLoader* CatalogueAbi::loader = nullptr;

// Case 1 on the shipped catalogue: a full result of candidate rows.
Inputs fullResult() {
    Inputs in;
    in.caseId = u"1";
    in.category = 0;
    in.xtmp = 500;
    in.mass1 = 100;
    in.stroke = 0;
    in.values = {1, 0, 0, 0, 0};
    return in;
}

// Number of result rows Qelaccessories fills (a row with its article set).
int accessoryRows(const qelload::QellibApi& api) {
    constexpr int kRows = 20, kSlots = 25;
    std::vector<const char16_t*> articles(kRows, nullptr);
    std::vector<std::vector<const char16_t*>> m(8, std::vector<const char16_t*>(kRows * kSlots));
    api.Qelaccessories(1, 1, u"EUR", articles.data(), kRows - 1, m[0].data(), m[1].data(),
                       m[2].data(), m[3].data(), m[4].data(), m[5].data(), m[6].data(),
                       m[7].data(), kRows - 1, kSlots - 1);
    int n = 0;
    while (n < kRows && articles[size_t(n)])
        ++n;
    return n;
}

TEST_F(CatalogueAbi, LimitCallsDoNotChangeWhatTheAccessoriesSee) {
    const qelload::QellibApi& api = loader->api();
    Call c(20);
    run(fullResult(), c, 19);
    ASSERT_EQ(0, c.error);
    ASSERT_GE(c.count, 2);
    EXPECT_EQ(c.count, accessoryRows(api));
    double lower = 0, upper = 0;
    api.Qellimits(1, &lower, &upper);
    api.Qellimits2(c.count, &lower, &upper);
    EXPECT_EQ(c.count, accessoryRows(api));
    // The limits of a row still answer after the accessories.
    api.Qellimits(1, &lower, &upper);
    EXPECT_GT(upper, 0);
}

TEST_F(CatalogueAbi, AFailedCalculationLeavesNoRowsForLimitsOrAccessories) {
    const qelload::QellibApi& api = loader->api();
    Call c(20);
    run(fullResult(), c, 19);
    ASSERT_GE(c.count, 1);
    double lower = 0, upper = 0;
    api.Qellimits(1, &lower, &upper);
    ASSERT_GT(upper, 0);

    Inputs unknown = fullResult();
    unknown.caseId = u"6.3";
    Call failed(20);
    run(unknown, failed, 19);
    EXPECT_EQ(1, failed.error);
    EXPECT_EQ(0, failed.count); // an out-parameter: no rows
    EXPECT_EQ("unknown case identifier \"6.3\"", qel::utf::toUtf8(api.QelgetLastFailure()));
    lower = upper = kMark;
    api.Qellimits(1, &lower, &upper);
    EXPECT_EQ(0, lower);
    EXPECT_EQ(0, upper);
    EXPECT_EQ(0, accessoryRows(api));
}

// The five limit answers of every row of the last calculation.
std::vector<double> allLimits(const qelload::QellibApi& api, int rows) {
    std::vector<double> out;
    for (int row = 1; row <= rows; ++row) {
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0;
        api.Qellimits(row, &a, &b);
        api.Qellimits2(row, &c, &d);
        api.Qellimitsx(row, &e);
        api.QellimitsF(row, &f);
        api.QellimitsM(row, &g);
        out.insert(out.end(), {a, b, c, d, e, f, g});
    }
    return out;
}

TEST_F(CatalogueAbi, LimitsAnswerFromTheLastCaseAloneWhateverRanBefore) {
    // Cases that leave a drive force, a torque with its radii, a height or a motor power
    // behind, each followed by cases that take none of them.
    const auto make = [](const char16_t* id, std::vector<double> values, double mass = 100) {
        Inputs in = fullResult();
        in.caseId = id;
        in.values = std::move(values);
        in.mass1 = mass;
        return in;
    };
    const std::vector<Inputs> before = {
        make(u"2", {1, 800, 0, 0, 0}),
        make(u"5", {1, 150, 0.4, 0.6, 0}, 20),
        make(u"6", {0.3, 0, 0, 0, 0}),
        make(u"3", {1, 2.5, 1.5, 0, 0}),
    };
    const std::vector<Inputs> measured = {make(u"1", {1, 0, 0, 0, 0}),
                                          make(u"4", {1, 0.2, 0, 0, 0})};
    const qelload::QellibApi& api = loader->api();
    for (const Inputs& m : measured) {
        Call alone(20);
        run(m, alone, 19);
        ASSERT_EQ(0, alone.error);
        ASSERT_GE(alone.count, 1);
        const std::vector<double> expected = allLimits(api, alone.count);
        for (const Inputs& b : before) {
            Call first(20), again(20);
            run(b, first, 19);
            run(m, again, 19);
            ASSERT_EQ(alone.count, again.count);
            EXPECT_EQ(expected, allLimits(api, again.count))
                << "case " << qel::utf::toUtf8(m.caseId.c_str()) << " after case "
                << qel::utf::toUtf8(b.caseId.c_str());
        }
    }
}

TEST_F(CatalogueAbi, HighestIndexAtInt32MaxIsAnArrayOfThatSize) {
    // The caller promises 2^31 elements; the rows found fit and are all written.
    Call c(20);
    run(fullResult(), c, INT32_MAX);
    EXPECT_EQ(0, c.error);
    EXPECT_GE(c.count, 2);
    EXPECT_LE(c.count, 12);
    EXPECT_TRUE(c.untouchedFrom(size_t(c.count)));
    EXPECT_EQ("", qel::utf::toUtf8(loader->api().QelgetLastFailure()));
}

TEST_F(CatalogueAbi, TheCallersFloatingPointEnvironmentComesBackWhole) {
    const qelload::QellibApi& api = loader->api();
    struct Setting {
        int round;
        int flags;
    };
    for (const Setting st : {Setting{FE_DOWNWARD, FE_UNDERFLOW | FE_INEXACT},
                             Setting{FE_UPWARD, 0}, Setting{FE_TOWARDZERO, FE_ALL_EXCEPT}}) {
        std::fesetround(st.round);
        std::feclearexcept(FE_ALL_EXCEPT);
        if (st.flags)
            std::feraiseexcept(st.flags);
        Call c(20);
        run(fullResult(), c, 19);
        double x = 0;
        api.Qelvd(1, 0, 1, &x); // raises division by zero inside
        api.Qellimits(1, &x, &x);
        api.Qelvtoh(1e-200, &x); // underflow and inexact inside
        const int flags = std::fetestexcept(FE_ALL_EXCEPT);
        const int round = std::fegetround();
        std::fesetround(FE_TONEAREST);
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(st.flags, flags);
        EXPECT_EQ(st.round, round);
        EXPECT_EQ(0, c.error);
    }
}

// The warm-up exports, found by name as the program finds them.
struct WarmUpExports {
    int32_t (*tables)() = nullptr;
    int32_t (*calculations)(const char16_t*, int32_t) = nullptr;
};

WarmUpExports warmUpExports() {
    WarmUpExports w;
    void* handle =
        dlopen(qelload::QellibLoader::defaultPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return w;
    w.tables = reinterpret_cast<int32_t (*)()>(dlsym(handle, "Qelwarmup"));
    w.calculations = reinterpret_cast<int32_t (*)(const char16_t*, int32_t)>(
        dlsym(handle, "QelwarmupCalculations"));
    dlclose(handle);
    return w;
}

// One calculation of each family the warm-up runs, with conditions of the window.
std::vector<Inputs> familyInputs() {
    Inputs linear = fullResult();
    Inputs rotary = fullResult();
    rotary.caseId = u"5";
    rotary.xtmp = 100;
    rotary.mass1 = 0;
    rotary.values = {2, 150, 0.4, 0.8, 0};
    Inputs emergency = fullResult();
    emergency.xtmp = 0;
    emergency.mass1 = 5000;
    emergency.values = {2, 0, 0, 0, 0};
    Inputs soft = fullResult();
    soft.category = 1;
    soft.xtmp = 600;
    soft.mass1 = 20;
    soft.values = {0.8, 0, 0, 0, 0};
    Inputs profile = soft;
    profile.category = 3;
    profile.xtmp = 100;
    profile.mass1 = 50;
    profile.env = u"0300011";
    return {linear, rotary, emergency, soft, profile};
}

// The rows of a call as texts, for comparing two calls.
std::vector<std::string> rowTexts(const Call& c) {
    std::vector<std::string> rows;
    for (int i = 0; i < c.count && i < c.rows; ++i) {
        const auto k = size_t(i);
        std::string row = qel::utf::toUtf8(c.article[k]) + "|" + qel::utf::toUtf8(c.notes[k]);
        for (const auto* v : {&c.W1, &c.W2, &c.W3, &c.W4, &c.util, &c.utilHour, &c.vD, &c.me,
                              &c.stroke, &c.price})
            row += "|" + std::to_string((*v)[k]);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(CatalogueAbi, WarmUpCalculationsLeaveTheLastResultAsItWas) {
    const qelload::QellibApi& api = loader->api();
    const WarmUpExports warmUp = warmUpExports();
    ASSERT_TRUE(warmUp.tables && warmUp.calculations);
    Call c(20);
    run(fullResult(), c, 19);
    ASSERT_GE(c.count, 2);
    double lower = 0, upper = 0;
    api.Qellimits2(c.count, &lower, &upper);
    const int accessories = accessoryRows(api);

    int32_t found = 0;
    std::thread([&] {
        warmUp.tables();
        found = warmUp.calculations(u"EUR", 0);
    }).join();
    // Every family of the shipped catalogue finds candidates.
    EXPECT_EQ(6, found);

    double lowerAfter = 0, upperAfter = 0;
    api.Qellimits2(c.count, &lowerAfter, &upperAfter);
    EXPECT_EQ(lower, lowerAfter);
    EXPECT_EQ(upper, upperAfter);
    EXPECT_EQ(accessories, accessoryRows(api));
}

TEST_F(CatalogueAbi, CalculationsBesideARunningWarmUpGiveTheirOwnRows) {
    const qelload::QellibApi& api = loader->api();
    const WarmUpExports warmUp = warmUpExports();
    ASSERT_TRUE(warmUp.calculations);
    const std::vector<Inputs> families = familyInputs();
    std::vector<std::vector<std::string>> expected;
    for (const Inputs& in : families) {
        Call c(20);
        run(in, c, 19);
        ASSERT_EQ(0, c.error);
        ASSERT_GE(c.count, 1);
        expected.push_back(rowTexts(c));
    }

    // The program's warm-up runs on its worker while the user may already calculate.
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        for (int i = 0; !stop; ++i)
            warmUp.calculations(i % 2 ? u"USD" : u"EUR", i % 2);
    });
    for (int round = 0; round < 4; ++round)
        for (size_t f = 0; f < families.size(); ++f) {
            Call c(20);
            run(families[f], c, 19);
            EXPECT_EQ(0, c.error);
            EXPECT_EQ(expected[f], rowTexts(c)) << "family " << f << ", round " << round;
        }
    stop = true;
    worker.join();
    (void)api;
}

} // namespace
