// SPDX-License-Identifier: MIT
// Property test over random calculations: random cases, categories, environment texts and
// inputs, with a fake preselection that feeds random fixture records to the rating (sometimes
// beyond the twelve slots the real one stops at). Whatever comes in, a calculation ends with an
// error code, never throws, never stores beyond the candidate table and returns only finite
// rows; the limit functions answer finite values or refuse the row.
#include "FakePreselector.hpp"
#include "MapRecordView.hpp"
#include "application.hpp"
#include "calcstate.hpp"
#include "fpguard.hpp"
#include "limits.hpp"
#include "rating.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using qeltest::MapRecordView;

// A thin wrapper over mt19937_64; the fixed seed below makes every run, and so every failure,
// repeat exactly.
class Random {
public:
    explicit Random(uint64_t seed) : m_rng(seed) {}

    template <typename T>
    const T& pick(const std::vector<T>& items) {
        // items must not be empty: on an empty vector size() - 1 wraps to the largest size_t.
        return items[std::uniform_int_distribution<size_t>(0, items.size() - 1)(m_rng)];
    }
    // Both ends are included, as in uniform_int_distribution.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

private:
    std::mt19937_64 m_rng;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The thirty identifiers of the case table plus ones without formulas: empty, "6.3", "99", one
// with a trailing space, and letters.
const std::vector<std::string> kCases = {
    "1", "2", "2.1", "2.2", "3", "4", "5", "6", "6.1", "6.1a", "6.1b", "6.2", "6.2a", "7", "8",
    "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "18.1", "19", "20", "21", "22",
    "", "6.3", "99", "1 ", "abcd"};
// 0 and 2 appear twice so that they are drawn more often; -1, 20 and 99 lie outside the other
// values.
const std::vector<int> kCategories = {0, 0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 20, -1, 99};
// A quarter of the calculations take hostile inputs; the others plausible ones, so that records
// get stored and the limits have rows to work on.
const std::vector<double> kMasses = {10, 80, 100, 250, 1000};
// Zero, negative, huge, NaN and infinite masses reach the formulas only in hostile runs.
const std::vector<double> kHostileMasses = {0, 0.5, -5, 1e300, kNaN, kInf};
const std::vector<double> kValues = {0.3, 0.5, 1, 2};
const std::vector<double> kHostileValues = {0, 10, 30, 90, -1, 1e308, kInf, kNaN, 0.01};
const std::vector<std::string> kArticles = {
    "KV45-50", "KV33-25", "KR33-25", "ZVZ45-50", "ZVZ33-25WZFxxxx", "KV45-50Wxxxx", "GV45-20",
    "JGV30", "FKV45-50", "VR4x16-50", "KV45-50-HT", "ZV190M-3", "KR150-12V4A", "VH20",
    "sondertype", "ZV25-10", "KV4525", ""};

// Seven records in ten get high permissible energies and a stroke of 25 or 50 mm, so that they
// tend to pass and get stored; the rest draw each field from small sets that include zeros, and
// sometimes lose a field or get a null web price.
MapRecordView randomRecord(Random& r) {
    MapRecordView rec = qeltest::absorberRecord(r.pick(kArticles));
    if (r.chance(0.7)) // a record that takes most loads
        return rec.set("w31", 1e5)
            .set("we_max", 1e6)
            .set("we_min", 0.0)
            .set("w41", 1e7)
            .set("w42", 1e7)
            .set("w43", 1e7)
            .set("stroke", r.pick(std::vector<double>{25, 50}))
            .set("category", r.pick(std::vector<double>{0, 1, 2, 1002}));
    rec.set("stroke", r.pick(std::vector<double>{0, 10, 25, 50, 100}));
    rec.set("w31", r.pick(std::vector<double>{0, 10, 500, 1e5}));
    rec.set("w41", r.pick(std::vector<double>{0, 1e3, 1e6}));
    rec.set("w42", r.pick(std::vector<double>{0, 1e3, 1e6, 2e6}));
    rec.set("w43", r.pick(std::vector<double>{0, 1e3, 1e6, 3e6}));
    rec.set("we_min", r.pick(std::vector<double>{0, 10, 100}));
    rec.set("we_max", r.pick(std::vector<double>{0, 100, 1000, 1e6}));
    rec.set("vd_min", r.pick(std::vector<double>{0, 0.5}));
    rec.set("vd_max", r.pick(std::vector<double>{0, 3}));
    rec.set("temp_max", r.pick(std::vector<double>{21, 66, 100}));
    rec.set("time_return", r.pick(std::vector<double>{0, 0.2}));
    rec.set("Q_max", r.pick(std::vector<double>{0, 1000}));
    rec.set("emergency_factor1", r.pick(std::vector<double>{0, 1, 1.5}));
    rec.set("category", r.pick(std::vector<double>{0, 1, 2, 5, 6, 20, 1002}));
    rec.set("class", r.pick(std::vector<std::string>{"A-1", "A1", "B"}));
    if (r.chance(0.2))
        rec.setNull("priceweb");
    if (r.chance(0.05))
        rec.erase(r.pick(std::vector<std::string>{"w31", "alpha_bv", "acc_class", "price",
                                                  "category", "temp_max"}));
    return rec;
}

// Covers every numeric field of a result row, so a NaN or infinity in any column fails.
void expectFinite(const qel::ResultRow& row) {
    for (double v : {row.W1, row.W2, row.W3, row.util, row.W4, row.utilHour, row.vD, row.me,
                     row.supportForce, row.decelTime, row.decel, row.angle, row.stroke,
                     row.weMin, row.weMax, row.price, row.priceWeb})
        EXPECT_TRUE(std::isfinite(v));
}

// Asks one limit; only a refused row or a fault inside the search may throw.
template <typename F>
void askLimit(F question) {
    // Only std::out_of_range and FloatingPointFault are caught; any other exception escapes and
    // fails the test.
    try {
        for (double v : question())
            EXPECT_TRUE(std::isfinite(v));
    } catch (const std::out_of_range&) {
    } catch (const qel::FloatingPointFault&) {
    }
}

TEST(Fuzz, RandomCalculationsEndWithAnErrorCode) {
    Random r(20240611);
    // One state for all iterations, so what a run leaves behind is the starting point of the next.
    qel::CalcState s;
    for (int iteration = 0; iteration < 300; ++iteration) {
        // In one run in ten the fake preselection ignores kMaxStoredCandidates and MaxResults and
        // keeps rating records past them.
        const bool misbehave = r.chance(0.1);
        const int records = r.between(0, 25);
        // The callback captures r and s by reference: it resets the candidates, draws the settings
        // and rates the records on the state runApplication works on, continuing the same random
        // sequence.
        qeltest::FakePreselector catalogue([&](const qel::PreselectArgs&) {
            qel::resetCandidates(s);
            s.Factor1 = r.pick(std::vector<double>{0, 0.5});
            s.Factor2 = r.pick(std::vector<double>{0, 3});
            s.MinCapacity = r.pick(std::vector<double>{0, 50});
            s.MinResults = r.between(0, 5);
            s.MaxResults = r.between(0, 40);
            s.CheckClass = r.chance(0.5);
            s.AdjustGroup = r.chance(0.5);
            for (int i = 0; i < records; ++i) {
                if (!misbehave && (s.CandidateIndex > qel::kMaxStoredCandidates ||
                                   s.CandidateIndex > s.MaxResults))
                    break;
                qel::evaluateRecord(s, randomRecord(r));
            }
        });

        qel::ApplicationInput in;
        const bool hostile = r.chance(0.25);
        in.caseId = r.pick(kCases);
        in.category = r.pick(kCategories);
        std::string env;
        // Between zero and nine characters from digits, a letter and a space.
        for (int i = r.between(0, 9); i > 0; --i)
            env += "01234a 9"[r.between(0, 7)];
        in.environment = env;
        in.xtmp = r.pick(std::vector<int>{0, 1, 10, 100, 5000, -3});
        in.number = hostile ? r.pick(std::vector<int>{0, -1, 3}) : r.between(1, 2);
        in.opttmp = r.between(0, 2);
        in.xtmp1 = r.between(0, 2);
        in.mass1 = r.pick(hostile ? kHostileMasses : kMasses);
        // Half the runs have no second mass at all.
        in.mass2 = r.chance(0.5) ? 0 : r.pick(hostile ? kHostileMasses : kMasses);
        in.stroke = hostile ? r.pick(std::vector<double>{-1, 1e-300, 1e300})
                            : r.pick(std::vector<double>{0, 25, 50});
        in.temperature = r.pick(std::vector<double>{20, -50, 80, 66, 21});
        in.values.clear();
        for (int i = hostile ? r.between(0, 6) : 5; i > 0; --i)
            in.values.push_back(r.pick(hostile ? kHostileValues : kValues));

        qel::ApplicationResult result;
        // The main property: whatever the inputs, runApplication answers instead of throwing.
        ASSERT_NO_THROW(result = qel::runApplication(s, in, catalogue));
        EXPECT_GE(result.error, 0);
        EXPECT_LE(result.error, 3);
        // At most kCandidateSlots rows come back, while CandidateIndex may stand one past the last
        // slot.
        EXPECT_LE(result.rows.size(), static_cast<size_t>(qel::kCandidateSlots));
        if (!result.rowsValid) {
            EXPECT_TRUE(result.rows.empty());
        }
        EXPECT_LE(s.CandidateIndex, qel::kCandidateSlots + 1);
        for (const qel::ResultRow& row : result.rows)
            expectFinite(row);

        const int count = static_cast<int>(result.rows.size());
        // Two rows per iteration: one around the returned count, including -1, 0 and one past, and
        // one anywhere up to one past the slot table, so refused rows are asked as well as stored
        // ones.
        for (int row : {r.between(-1, count + 1), r.between(1, qel::kCandidateSlots + 1)}) {
            askLimit([&] {
                const qel::LimitPair p = qel::limitsMass(s, row);
                return std::vector<double>{p.lower, p.upper};
            });
            askLimit([&] {
                const qel::LimitPair p = qel::limitsValue(s, row);
                return std::vector<double>{p.lower, p.upper};
            });
            askLimit([&] { return std::vector<double>{qel::limitsCycles(s, row)}; });
            askLimit([&] { return std::vector<double>{qel::limitsForce(s, row)}; });
            askLimit([&] { return std::vector<double>{qel::limitsTorque(s, row)}; });
        }
    }
}

} // namespace
