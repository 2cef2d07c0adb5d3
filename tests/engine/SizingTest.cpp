// SPDX-License-Identifier: MIT
// Sizing guidance with a fake catalogue: the payload deceleration against hand calculations,
// the choice of the recommended row, total prices with the accessories notes ask for, the
// near-limit note, "recommended first" and the limits from their setting texts.
#include "FakePreselector.hpp"
#include "application.hpp"
#include "calcstate.hpp"
#include "notes.hpp"
#include "sizing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

using qel::ApplicationInput;
using qel::CalcState;
using qel::RecommendReason;
using qeltest::FakePreselector;

// ---------------------------------------------------------------- payload deceleration

struct DecelCase {
    const char* name;
    double supportForce, absorbers, push, w1, vD;
    bool doubled;
    double expected; // m/s^2, by hand
};

TEST(PayloadDeceleration, HandCalculatedExamples) {
    const DecelCase cases[] = {
        // 25 kg at 1.5 m/s, 25 mm, 63 mm cylinder at 6 bar (1 870 N): W1 = 28.125 J,
        // W2 = 46.75 J, FR = 1.5 x 74.875 / 0.025 = 4 492.5 N, a = (4 492.5 - 1 870) / 25.
        {"driven", 4492.5, 1, 1870, 28.125, 1.5, false, 104.9},
        // No drive: a = FR / m = 0.75 v^2 / s, the shown deceleration (100 kg, 1 m/s, 50 mm).
        {"undriven", 3000, 1, 0, 50, 1, false, 30},
        // Two absorbers share 200 kg and 2 000 N: per absorber 100 kg, 1 000 N, FR = 2 x 4 000.
        {"shared", 8000, 2, 1000, 50, 1, false, 30},
        // 10 kg dropped 0.5 m onto 25 mm: vD^2 = 9.81, W1 = 49.05 J, weight 98.1 N,
        // W3 = 49.05 + 2.4525, FR = 1.5 x 51.5025 / 0.025 = 3 090.15 N, a = 299.2 m/s^2.
        {"falling", 3090.15, 1, 98.1, 49.05, std::sqrt(9.81), false, 299.205},
        // Case 19 doubles like the shown deceleration.
        {"case19", 3000, 1, 0, 50, 1, true, 60},
        // Lifting against gravity: the weight helps to stop (W2 < 0).
        {"upward", 1000, 1, -98.1, 50, 1, false, 10.981},
    };
    for (const DecelCase& c : cases)
        EXPECT_NEAR(c.expected,
                    qel::payloadDeceleration(c.supportForce, c.absorbers, c.push, c.w1, c.vD,
                                             c.doubled),
                    1e-3)
            << c.name;
    EXPECT_TRUE(std::isnan(qel::payloadDeceleration(0, 1, 0, 50, 1, false)));
    EXPECT_TRUE(std::isnan(qel::payloadDeceleration(3000, 1, 0, 0, 1, false)));
    EXPECT_TRUE(std::isnan(qel::payloadDeceleration(3000, 1, 0, 50, 0, false)));
}

// ---------------------------------------------------------------- notes

TEST(SizingNotes, AccessoryNeedsAndConsultation) {
    using N = qel::AccessoryNeed;
    EXPECT_EQ(std::vector<N>{N::OilTank}, qel::accessoryNeeds("note__02 note__20 note__30"));
    EXPECT_EQ((std::vector<N>{N::OilCircuit, N::Flange}),
              qel::accessoryNeeds("note__16 note__26 note__30"));
    EXPECT_EQ((std::vector<N>{N::SwitchHead, N::SwitchSleeve}), qel::accessoryNeeds("note__11"));
    EXPECT_EQ(std::vector<N>{N::SwitchSleeve}, qel::accessoryNeeds("note__12"));
    // A marker is a whole word: note__020 or a designation holding the text is none.
    EXPECT_TRUE(qel::accessoryNeeds("note__020 xnote__02").empty());

    EXPECT_TRUE(qel::asksForConsultation("note__35 note__30"));   // cold
    EXPECT_TRUE(qel::asksForConsultation("note__27 note__30"));   // speed range
    EXPECT_TRUE(qel::asksForConsultation("note__01"));            // high cycle rate
    EXPECT_FALSE(qel::asksForConsultation("note__02 note__19 note__30"));
    EXPECT_FALSE(qel::asksForConsultation("note__28  note__32")); // every profile damper
}

TEST(SizingNotes, NearLimitNoteAboveTheSetting) {
    CalcState s;
    s.loadNoteKeys();
    qel::resetCandidates(s);
    qel::Candidate& c = s.slot(1);
    c.CandArticle = "KV3325-2";
    c.CandAlphaMax = 4;
    c.CandStroke = 25;
    c.CandW41 = c.CandW42 = c.CandW43 = 1e9;
    const auto notes = [&](double util, double utilHour, int category = 0) {
        c.CandUtil = util;
        c.CandUtilHour = utilHour;
        qel::BuildNotes(s, 1, 0, category);
        return s.CandNotes[1];
    };
    EXPECT_EQ("note__30", notes(90, 90));
    EXPECT_EQ("note__19 note__30", notes(90.5, 10));
    EXPECT_EQ("note__19 note__30", notes(10, 99));
    EXPECT_EQ("note__22", notes(95, 95, 5)); // clamping: braking time, not a utilisation
    s.Sizing.limits.nearLimit = 95;
    EXPECT_EQ("note__30", notes(94, 94));
}

// ---------------------------------------------------------------- the recommended row

// Accessory prices by kind, and the calls the guidance made.
class FakePricer : public qel::AccessoryPricer {
public:
    std::map<qel::AccessoryNeed, qel::PricedAccessory> offers;
    int calls = 0;
    std::optional<qel::PricedAccessory> accessoryFor(CalcState&, int, qel::AccessoryNeed need,
                                                     const std::string&) override {
        ++calls;
        const auto it = offers.find(need);
        if (it == offers.end())
            return std::nullopt;
        return it->second;
    }
};

struct Row {
    const char* article;
    double util, utilHour, price;
    const char* notes;
};

class Guidance : public testing::Test {
protected:
    CalcState s;
    FakePricer pricer;

    // Fills the candidate table as a calculation would have left it.
    void rows(std::initializer_list<Row> list, int category = 0) {
        qel::resetCandidates(s);
        int k = 0;
        for (const Row& r : list) {
            ++k;
            qel::Candidate& c = s.slot(k);
            c.CandArticle = r.article;
            c.CandUtil = r.util;
            c.CandUtilHour = r.utilHour;
            c.CandPrice = r.price;
            s.CandNotes[static_cast<size_t>(k)] = r.notes;
        }
        s.CandidateRows = k;
        qel::computeSizing(s, category, "EUR", &pricer);
    }
    std::string recommended() const {
        const int r = s.Sizing.recommendedRow;
        return r > 0 ? s.slot(r).CandArticle : std::string("-");
    }
};

TEST_F(Guidance, CheapestWithinTheLimitNotTheFirstRow) {
    // 2 kg at 1 m/s: KV9M-2 at 100 % for 39 EUR before KV10-2 at 50 % for 42 EUR.
    rows({{"KV9M-2", 100, 12.5, 39, "note__19 note__30"},
          {"KV10-2", 50, 7.7, 42, "note__30"},
          {"KV25-2", 28.6, 5, 46, "note__30"}});
    EXPECT_EQ("KV10-2", recommended());
    EXPECT_EQ(RecommendReason::WithinGuidance, s.Sizing.reason);
    EXPECT_TRUE(s.Sizing.rows[0].nearLimit);
    EXPECT_FALSE(s.Sizing.rows[1].nearLimit);
}

TEST_F(Guidance, TotalPriceDecidesAndNeverFallsBelowThePrice) {
    // The oil circuit makes the cheaper body the dearer choice.
    pricer.offers[qel::AccessoryNeed::OilCircuit] = {"OK33", 210};
    pricer.offers[qel::AccessoryNeed::OilTank] = {"OT33", 145};
    rows({{"KV3350-2", 20, 70, 189, "note__16 note__20 note__30"},
          {"KV3325-3-HT", 40, 75, 231, "note__20 note__30"},
          {"KR3325-2", 40, 60, 195, "note__02 note__30"}});
    EXPECT_EQ(399, s.Sizing.rows[0].totalPrice);
    EXPECT_EQ(std::vector<std::string>{"OK33"}, s.Sizing.rows[0].accessories);
    EXPECT_EQ(231, s.Sizing.rows[1].totalPrice);
    EXPECT_EQ(340, s.Sizing.rows[2].totalPrice);
    EXPECT_EQ("KV3325-3-HT", recommended());
    for (const qel::RowSizing& r : s.Sizing.rows)
        EXPECT_GE(r.totalPrice, r.price);
}

TEST_F(Guidance, PricesOnRequestComeLast) {
    // A required accessory the catalogue does not list, and a product without a price.
    rows({{"A", 50, 50, 100, "note__05 note__30"},
          {"B", 50, 50, 99999, "note__30"},
          {"C", 60, 60, 400, "note__30"}});
    EXPECT_EQ(qel::kPriceOnRequest, s.Sizing.rows[0].totalPrice);
    EXPECT_EQ(qel::kPriceOnRequest, s.Sizing.rows[1].totalPrice);
    EXPECT_EQ("C", recommended());
}

TEST_F(Guidance, ConsultationNotesAndColdAreNeverRecommended) {
    // At -15 C: KV600-2 with the cold note stays ahead of KR600-2 for 7 EUR less.
    rows({{"KV600-2", 32, 5, 92, "note__20 note__35 note__30"},
          {"KR600-2", 33, 5, 99, "note__20 note__30"}});
    EXPECT_EQ("KR600-2", recommended());
    // Nothing within the limit: the least-loaded row without such a note, even above a colder
    // or faster one that is less loaded.
    rows({{"A", 40, 40, 50, "note__27 note__30"},
          {"B", 95, 95, 60, "note__19 note__30"},
          {"C", 85, 99, 70, "note__19 note__30"},
          {"D", 91, 30, 80, "note__19 note__30"}});
    EXPECT_EQ("D", recommended());
    EXPECT_EQ(RecommendReason::AboveGuidance, s.Sizing.reason);
    // Every row asks for consultation: the least loaded.
    rows({{"A", 60, 70, 50, "note__01"}, {"B", 30, 65, 90, "note__01"}});
    EXPECT_EQ("B", recommended());
    EXPECT_EQ(RecommendReason::AllConsult, s.Sizing.reason);
}

TEST_F(Guidance, GroupsWithoutRatingsTakeTheCheapest) {
    rows({{"GZ50-25", 0, 0, 58.25, "note__28  note__32"},
          {"GV32-16", 0, 0, 31.48, "note__28  note__32"}},
         3);
    EXPECT_EQ("GV32-16", recommended());
    EXPECT_EQ(RecommendReason::Unrated, s.Sizing.reason);
    EXPECT_FALSE(s.Sizing.rows[0].nearLimit);
}

TEST_F(Guidance, SettingOfTheGuidanceLimit) {
    s.Sizing.limits.guidance = 60;
    rows({{"A", 70, 10, 40, "note__30"}, {"B", 55, 10, 50, "note__30"}});
    EXPECT_EQ("B", recommended());
    s.Sizing.limits.guidance = 80;
    rows({{"A", 70, 10, 40, "note__30"}, {"B", 55, 10, 50, "note__30"}});
    EXPECT_EQ("A", recommended());
}

TEST_F(Guidance, NoRowsNoRecommendation) {
    rows({});
    EXPECT_EQ(0, s.Sizing.recommendedRow);
    EXPECT_EQ(RecommendReason::None, s.Sizing.reason);
    EXPECT_FALSE(s.Sizing.valid);
}

TEST_F(Guidance, RecommendedFirstKeepsTheOthersInOrder) {
    rows({{"A", 100, 10, 39, "note__19 note__30"},
          {"B", 95, 10, 40, "note__19 note__30"},
          {"C", 50, 10, 42, "note__30"},
          {"D", 30, 10, 46, "note__30"}});
    ASSERT_EQ(3, s.Sizing.recommendedRow);
    qel::moveRecommendedFirst(s);
    EXPECT_EQ(1, s.Sizing.recommendedRow);
    const char* order[] = {"C", "A", "B", "D"};
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(order[k - 1], s.slot(k).CandArticle) << k;
    EXPECT_EQ("note__30", s.CandNotes[1]);
    EXPECT_EQ("note__19 note__30", s.CandNotes[2]);
    EXPECT_EQ(50, s.Sizing.rows[0].load);
}

TEST(SizingEntry, RecommendedFirstReordersRowsAndSlots) {
    CalcState s;
    FakePreselector catalogue([&s](const qel::PreselectArgs&) {
        qel::resetCandidates(s);
        s.RecommendedFirst = true;
        for (const char* a : {"KV9M-2", "KV10-2"}) {
            qel::Candidate& c = s.slot(s.CandidateIndex);
            c.CandArticle = a;
            c.CandStroke = a[3] == 'M' ? 4 : 5;
            c.CandW31 = a[3] == 'M' ? 1 : 2;
            c.CandW41 = c.CandW42 = c.CandW43 = 1e6;
            c.CandEmergencyFactor = 1;
            c.CandUtil = 100 / c.CandW31;
            c.CandUtilHour = 10;
            c.CandPrice = a[3] == 'M' ? 39 : 42;
            c.CandSupportForce = 1.5 / (c.CandStroke / 1000);
            c.CandW1 = 1;
            c.CandImpactSpeed = 1;
            ++s.CandidateIndex;
        }
    });
    ApplicationInput in;
    in.caseId = "1";
    in.xtmp = 500;
    in.number = 1;
    in.mass1 = 2;
    in.values = {1, 0, 0, 0, 0};
    const qel::ApplicationResult r = qel::runApplication(s, in, catalogue);
    ASSERT_EQ(2u, r.rows.size());
    EXPECT_EQ("KV10-2", r.rows[0].article);
    EXPECT_EQ("KV9M-2", r.rows[1].article);
    EXPECT_EQ("KV10-2", s.slot(1).CandArticle); // the limits and accessories follow the rows
    EXPECT_EQ(1, s.Sizing.recommendedRow);
    EXPECT_NE(std::string::npos, r.rows[1].notes.find("note__19"));
    EXPECT_NEAR(150, s.Sizing.rows[0].decelPayload, 1e-9); // 300 N on 2 kg
}

TEST(SizingLimits, FromTheirSettingTexts) {
    struct Case {
        const char* guidance;
        const char* nearLimit;
        double g, n;
    };
    const Case cases[] = {
        {"", "", 80, 90},        {"60", "85", 60, 85},   {" 70,5 ", "95 %", 70.5, 95},
        {"abc", "0", 80, 90},    {"-5", "120", 80, 90},  {"100", "100", 100, 100},
        {"1e400", "nan", 80, 90}, {"75x", "%", 80, 90},
    };
    for (const Case& c : cases) {
        const qel::SizingLimits l = qel::sizingLimitsFrom(c.guidance, c.nearLimit);
        EXPECT_EQ(c.g, l.guidance) << c.guidance;
        EXPECT_EQ(c.n, l.nearLimit) << c.nearLimit;
    }
}

} // namespace
