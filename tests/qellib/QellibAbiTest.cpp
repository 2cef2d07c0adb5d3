// SPDX-License-Identifier: MIT
// libQellib.so bound by file name through the loader the programs use, and called through its C
// functions: results, array bounds, error codes and hostile inputs.
#include "AbiCall.hpp"
#include "QellibLoader.hpp"
#include "Utf16.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace qeltest;

// QEL_PROGRAM_DIR comes from the build; the library is bound by this full path.
const std::string kLibrary = std::string(QEL_PROGRAM_DIR) + "/libQellib.so";

// The test program's folder holds no catalogue: a calculation that reaches the preselection
// reports that the catalogue cannot be read (error code 3) and still returns the given-stroke
// row.
constexpr int32_t kNoCatalogue = 3;

// The library is loaded once for the suite, and every test calls the same loaded instance.
class QellibAbi : public testing::Test {
protected:
    static void SetUpTestSuite() {
        loader = new qelload::QellibLoader;
        // A failed load fails the setup, and the message carries the loader's reason.
        ASSERT_TRUE(loader->load(kLibrary)) << loader->error();
    }
    static void TearDownTestSuite() {
        delete loader;
        loader = nullptr;
    }

    // The same highest index for W1 as for every other array.
    static void run(const Inputs& in, Call& c, int32_t high) {
        run(in, c, high, high);
    }
    // `high` for every result array, `w1High` for resW1 alone.
    static void run(const Inputs& in, Call& c, int32_t high, int32_t w1High) {
        qeltest::runApplication(loader->api(), in, c, high, w1High);
    }

    static qelload::QellibLoader* loader;
};

qelload::QellibLoader* QellibAbi::loader = nullptr;

// Default Inputs give a mass of 10, a stroke of 50 and a first value of 0.5. The expectations
// match W1 = 10 × 9.81 × 0.5 = 49.05, W2 = 10 × 9.81 × 0.05 = 4.905, W3 as their sum and vD = √(2
// × 9.81 × 0.5) = √9.81.
TEST_F(QellibAbi, GivenStrokeRowThroughTheCInterface) {
    // Twelve rows with highest index 11, plus four guard cells beyond them.
    Call c(12);
    run(Inputs{}, c, 11);
    EXPECT_EQ(kNoCatalogue, c.error);
    EXPECT_NE("", qel::utf::toUtf8(loader->api().QelgetLastFailure()));
    ASSERT_EQ(1, c.count);
    EXPECT_EQ("note__00", qel::utf::toUtf8(c.article[0]));
    EXPECT_EQ("note__00a", qel::utf::toUtf8(c.notes[0]));
    EXPECT_EQ("", qel::utf::toUtf8(c.picture[0]));
    EXPECT_DOUBLE_EQ(49.05, c.W1[0]);
    EXPECT_DOUBLE_EQ(4.905, c.W2[0]);
    EXPECT_DOUBLE_EQ(53.955, c.W3[0]);
    EXPECT_DOUBLE_EQ(std::sqrt(9.81), c.vD[0]);
    EXPECT_EQ(50, c.stroke[0]);
    // Price, web price and category are not part of the given-stroke row.
    EXPECT_EQ(kMark, c.price[0]);
    EXPECT_EQ(kMark, c.priceWeb[0]);
    EXPECT_EQ(kIntMark, c.category[0]);
    EXPECT_EQ(kTextMark, c.spare[0]);
    // Only row 0 is written; from row 1 on, the guards included, every cell keeps its mark.
    EXPECT_TRUE(c.untouchedFrom(1));
}

TEST_F(QellibAbi, UnknownCaseWritesCountZeroAndLeavesTheArrays) {
    Inputs in;
    in.caseId = u"6.3";
    Call c(12);
    run(in, c, 11);
    EXPECT_EQ(1, c.error);
    EXPECT_EQ(0, c.count); // an out-parameter is written: no rows
    // An unknown case writes no array cell at all.
    EXPECT_TRUE(c.untouchedFrom(0));
}

TEST_F(QellibAbi, ShorterArraysAreHonoured) {
    // No room at all: nothing is written, the count says so.
    Call none(0);
    // A highest index of -1 means no room.
    run(Inputs{}, none, -1);
    EXPECT_EQ(kNoCatalogue, none.error);
    EXPECT_EQ(0, none.count);
    EXPECT_TRUE(none.untouchedFrom(0));

    // One array shorter than the others decides.
    Call oneShort(12);
    // Only W1 gets -1, yet the count is 0: the shortest array limits the rows.
    run(Inputs{}, oneShort, 11, -1);
    EXPECT_EQ(0, oneShort.count);
    EXPECT_TRUE(oneShort.untouchedFrom(0));

    Call exact(1);
    // Highest index 0 is one element, and the single row fits.
    run(Inputs{}, exact, 0);
    EXPECT_EQ(1, exact.count);
    EXPECT_DOUBLE_EQ(49.05, exact.W1[0]);
    EXPECT_TRUE(exact.untouchedFrom(1));
}

TEST_F(QellibAbi, MissingPointersDoNotCrash) {
    // Every pointer is null, the case id and count included; the test passes if the call returns.
    loader->api().Qelapplication(
        nullptr, nullptr, nullptr, 4, 1, 1, 0, 0, 0, 0, 10, 0, 50, 20, nullptr, 4, nullptr,
        nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11,
        nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11,
        nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11,
        nullptr, 11, nullptr);
    int32_t error = kIntMark;
    int32_t count = kIntMark;
    const double values[] = {0.5, 0, 0, 0, 0};
    // With a case id and the two out-parameters but no arrays, env or currency, the call still
    // reports the missing catalogue and a count of 0.
    loader->api().Qelapplication(
        u"6", nullptr, nullptr, 4, 1, 1, 0, 0, 0, 0, 10, 0, 50, 20, values, 4, &count, nullptr,
        11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr,
        11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr,
        11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr, 11, nullptr,
        11, &error);
    EXPECT_EQ(kNoCatalogue, error);
    EXPECT_EQ(0, count);
}

TEST_F(QellibAbi, OnlyTheFiveCaseInputsAreRead) {
    // A High far beyond the caller's array: the library reads slots 0 to 4 only.
    const double values[5] = {0.5, 0, 0, 0, 0};
    Call c(12);
    Inputs in;
    loader->api().Qelapplication(
        in.caseId.c_str(), in.env.c_str(), in.currency.c_str(), 4, 1, 1, 0, 0, 0, 0, 10, 0, 50,
        20, values, 1000000, &c.count, c.article.data(), 11, c.W1.data(), 11, c.W2.data(), 11,
        c.W3.data(), 11, c.util.data(), 11, c.W4.data(), 11, c.utilHour.data(), 11, c.vD.data(),
        11, c.me.data(), 11, c.support.data(), 11, c.decelTime.data(), 11, c.decel.data(), 11,
        c.angle.data(), 11, c.stroke.data(), 11, c.weMin.data(), 11, c.weMax.data(), 11,
        c.price.data(), 11, c.priceWeb.data(), 11, c.notes.data(), 11, c.picture.data(), 11,
        c.spare.data(), 11, c.category.data(), 11, &c.error);
    EXPECT_EQ(kNoCatalogue, c.error);
    // The same row as the default run, so the oversized High changed nothing that was read.
    EXPECT_EQ(1, c.count);
    EXPECT_DOUBLE_EQ(49.05, c.W1[0]);
}

TEST_F(QellibAbi, TextsStayValidUntilTheNextCalculation) {
    Call first(12);
    run(Inputs{}, first, 11);
    ASSERT_EQ(1, first.count);
    // Keeps the raw text pointer from the first call's result.
    const char16_t* article = first.article[0];
    double h = 0;
    loader->api().Qelvtoh(2, &h);
    // Calls that do not calculate leave the texts in place.
    loader->api().Qeloldnew(0);
    EXPECT_EQ("note__00", qel::utf::toUtf8(article));

    // A call that stops before the rows keeps the texts of the last rows alive.
    Inputs unknown;
    unknown.caseId = u"99";
    Call second(12);
    run(unknown, second, 11);
    EXPECT_EQ(1, second.error);
    EXPECT_EQ("note__00", qel::utf::toUtf8(article));
}

// One hostile input set: a name for the test, the fields that override the defaults and the
// expected error code.
struct HostileRow {
    const char* name;
    int32_t number;
    double mass1, stroke, temperature, v0;
    int expectedError;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Code 2 is expected for every NaN or infinite input and 3 for the rest; the literal 3 and
// kNoCatalogue have the same value.
const HostileRow kHostileRows[] = {
    {"zeroAbsorbers", 0, 10, 50, 20, 0.5, 3},
    {"negativeAbsorbers", -3, 10, 50, 20, 0.5, kNoCatalogue},
    {"negativeDropHeight", 1, 10, 50, 20, -100, 3},
    {"hugeMass", 1, 1e308, 50, 20, 0.5, 3},
    {"hugeStroke", 1, 10, 1e308, 20, 0.5, kNoCatalogue},
    {"tinyStroke", 1, 10, 1e-320, 20, 0.5, 3},
    {"negativeStroke", 1, 10, -50, 20, 0.5, kNoCatalogue},
    {"nanMass", 1, kNaN, 50, 20, 0.5, 2},
    {"infMass", 1, kInf, 50, 20, 0.5, 2},
    {"nanStroke", 1, 10, kNaN, 20, 0.5, 2},
    {"infTemperature", 1, 10, 50, -kInf, 0.5, 2},
    {"nanHeight", 1, 10, 50, 20, kNaN, 2},
    {"zeroMass", 1, 0, 50, 20, 0.5, kNoCatalogue},
};

// gtest prints parameters through PrintTo, so failures show the row name instead of raw bytes.
void PrintTo(const HostileRow& row, std::ostream* os) { *os << row.name; }

class HostileInputs : public QellibAbi, public testing::WithParamInterface<HostileRow> {};

TEST_P(HostileInputs, ComeBackAsErrorCodesWithFiniteRows) {
    const HostileRow& row = GetParam();
    Inputs in;
    in.number = row.number;
    in.mass1 = row.mass1;
    in.stroke = row.stroke;
    in.temperature = row.temperature;
    in.values[0] = row.v0;
    Call c(12);
    // Flags are cleared first, so any flag found afterwards was raised by the call.
    std::feclearexcept(FE_ALL_EXCEPT);
    run(in, c, 11);
    EXPECT_EQ(0, std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW))
        << "the library left floating-point flags behind";
    EXPECT_EQ(row.expectedError, c.error);
    // Code 2 gives no rows; other codes give at most the given-stroke row.
    if (row.expectedError == 2) {
        EXPECT_EQ(0, c.count);
    } else {
        ASSERT_GE(c.count, 0);
        ASSERT_LE(c.count, 1);
    }
    // std::max keeps a negative count from entering the loop.
    for (int i = 0; i < std::max(c.count, 0); ++i)
        for (double v : {c.W1[i], c.W2[i], c.W3[i], c.W4[i], c.vD[i], c.me[i], c.support[i],
                         c.decelTime[i], c.decel[i], c.angle[i], c.stroke[i]})
            EXPECT_TRUE(std::isfinite(v));
}

// Names each instance after its row, e.g.
// Values/HostileInputs.ComeBackAsErrorCodesWithFiniteRows/nanMass.
INSTANTIATE_TEST_SUITE_P(Values, HostileInputs, testing::ValuesIn(kHostileRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QellibAbi, LimitsOfRowsThatDoNotExistAnswerZero) {
    const qelload::QellibApi& api = loader->api();
    Call c(12);
    run(Inputs{}, c, 11); // only the given-stroke row, which has no candidate behind it
    ASSERT_EQ(1, c.count);
    // Zero, negatives, rows beyond the arrays and both int32 extremes.
    for (int32_t row : {1, 0, -1, 2, 12, 20, 21, INT32_MAX, INT32_MIN}) {
        // Preset to the mark, so a zero shows that the call wrote it.
        double a = kMark, b = kMark, x = kMark, f = kMark, m = kMark, v1 = kMark, v2 = kMark;
        api.Qellimits(row, &a, &b);
        api.Qellimits2(row, &v1, &v2);
        api.Qellimitsx(row, &x);
        api.QellimitsF(row, &f);
        api.QellimitsM(row, &m);
        for (double v : {a, b, v1, v2, x, f, m})
            EXPECT_EQ(0, v) << "row " << row;
    }
    api.Qellimits(1, nullptr, nullptr); // no place for the answers: nothing happens
    api.Qellimitsx(1, nullptr);
}

TEST_F(QellibAbi, SmallConversions) {
    const qelload::QellibApi& api = loader->api();
    double out = 0;
    // 1.981² / 19.62, that is v² / (2 × 9.81).
    api.Qelvtoh(1.981, &out);
    EXPECT_DOUBLE_EQ(1.981 * 1.981 / 19.62, out);
    api.Qelhtov(0.5, &out);
    EXPECT_DOUBLE_EQ(std::sqrt(9.81), out);
    // A negative height gives NaN.
    api.Qelhtov(-1, &out);
    EXPECT_TRUE(std::isnan(out));
    api.Qelforce(50, 20, 6, &out);
    // For the arguments 50 and 20, the expectation uses their squares scaled to 0.05² and 0.02².
    EXPECT_DOUBLE_EQ((0.0025 - 0.0004) * 6 * 314159 / 4, out);
    api.Qelvd(300, 2, 10, &out);
    EXPECT_DOUBLE_EQ(1.5, out);
    api.Qelvtoh(2, nullptr); // no place for the answer: nothing happens
}

TEST(QellibLoaderTest, MissingLibraryIsNamedInTheMessage) {
    qelload::QellibLoader loader;
    // The message quotes the path that failed.
    EXPECT_FALSE(loader.load("/nonexistent/libQellib.so"));
    EXPECT_FALSE(loader.isLoaded());
    EXPECT_NE(std::string::npos, loader.error().find("\"/nonexistent/libQellib.so\""));
}

TEST(QellibLoaderTest, LibraryWithoutTheExportsIsRefused) {
    qelload::QellibLoader loader;
    // libm loads as a library but is refused, and the message names Qelapplication.
    EXPECT_FALSE(loader.load("libm.so.6"));
    EXPECT_NE(std::string::npos, loader.error().find("Qelapplication"));
}

} // namespace
