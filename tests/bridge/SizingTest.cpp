// SPDX-License-Identifier: MIT
// The sizing guidance as the window and the prints word it: the recommended row's reason, total
// prices with what they include, the margins line of the recommended and the chosen row and the
// payload's deceleration in both unit systems.
#include "bridge/NoFit.hpp"
#include "bridge/SizingWords.hpp"
#include "bridge/Results.hpp"
#include "bridge/Units.hpp"
#include "core/Translations.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace bridge;

namespace {

class SizingWords : public ::testing::Test {
protected:
    // The unit tables must be built before any unit text or factor is read. Every test here
    // formats values in units.
    void SetUp() override {
        units::BuildUnitTables();
        QStringList keys, texts;
        const auto add = [&](const char* k, const char* t) {
            keys << QString::fromLatin1(k);
            texts << QString::fromUtf8(t);
        };
        add("c_EmpfohlenHinweis", "Recommended: %1");
        add("c_EmpfohlenRichtwert", "lowest total within %1 (%2)");
        add("c_EmpfohlenUeberRichtwert", "none within %1, least loaded (%2)");
        add("c_EmpfohlenBeratung", "all ask, least loaded (%1)");
        add("c_EmpfohlenOhneAuslastung", "lowest total, unrated");
        add("c_OfferOnRequest", "on request");
        add("c_GesamtpreisMit", "Total %1 with %2");
        add("c_ReserveEmpfohlen", "Margin of %1 (recommended): %2");
        add("c_ReserveGewaehlt", "Margin of %1 (chosen): %2");
        add("c_ReserveMasse", "mass %1");
        add("c_ReserveGeschw", "speed %1");
        add("c_ReserveFallhoehe", "drop height %1");
        add("c_ReserveHub", "strokes/h %1");
        add("c_ReserveKraft", "drive force %1");
        add("c_ReserveMoment", "drive torque %1");
        currentTranslations().assign(keys, texts);
    }
    void TearDown() override { currentTranslations().clear(); }

    // Row 2 is recommended, under reason 1 with an 80 % limit. Row 1 is cheaper but fully loaded
    // and short on mass. A NaN margin marks a margin that does not apply to that row. Rows are
    // counted from 1, so row 1 is g.rows[0].
    static qelresults::Guidance twoRows() {
        qelresults::Guidance g;
        g.recommendedRow = 2;
        g.reason = 1;
        g.guidanceLimit = 80;
        qelresults::RowGuidance cheap;
        cheap.totalPrice = 39;
        cheap.load = 100;
        cheap.marginMass = -0.2;
        cheap.marginSpeed = 0;
        cheap.marginCycles = std::nan("");
        cheap.marginForce = std::nan("");
        qelresults::RowGuidance safe;
        safe.totalPrice = 61.5;
        safe.load = 50.04;
        safe.accessories = {"OK-20"};
        safe.marginMass = 99.6;
        safe.marginSpeed = 41.4;
        safe.marginCycles = 300;
        safe.marginForce = 25;
        g.rows = {cheap, safe};
        return g;
    }
};

// A non-breaking space keeps each number with its unit or percent sign.
const QString nbsp = QString(QChar(0x00a0));

TEST_F(SizingWords, ReasonOnlyOnTheRecommendedRow) {
    qelresults::Guidance g = twoRows();
    // A load of 50.04 reads "50" because its fraction is too small to keep. 83.25 keeps a decimal
    // and reads "83,3".
    EXPECT_EQ(recommendationReason(g, 2, u','),
              QStringLiteral("lowest total within 80") + nbsp + QStringLiteral("% (50") + nbsp +
                  QStringLiteral("%)"));
    EXPECT_TRUE(recommendationHint(g, 2, u',').startsWith(QStringLiteral("Recommended: lowest")));
    // Only the recommended row gets a reason. Row 1, and a row 3 that is not in g.rows, get none.
    EXPECT_TRUE(recommendationReason(g, 1, u',').isEmpty());
    EXPECT_TRUE(recommendationReason(g, 3, u',').isEmpty()); // no such row
    // Each reason has its own words; a fraction of a percent is kept where it is one.
    g.rows[1].load = 83.25;
    g.reason = 2;
    EXPECT_EQ(recommendationReason(g, 2, u','),
              QStringLiteral("none within 80") + nbsp + QStringLiteral("%, least loaded (83,3") +
                  nbsp + QStringLiteral("%)"));
    g.reason = 3;
    EXPECT_TRUE(recommendationReason(g, 2, u'.').startsWith(QStringLiteral("all ask")));
    g.reason = 4;
    EXPECT_EQ(recommendationReason(g, 2, u'.'), QStringLiteral("lowest total, unrated"));
    g.reason = 0;
    EXPECT_TRUE(recommendationReason(g, 2, u'.').isEmpty());
    g.reason = 1;
    // A recommendedRow of 0 means no row is recommended, so no hint is given for any row.
    g.recommendedRow = 0;
    EXPECT_TRUE(recommendationHint(g, 2, u'.').isEmpty());
}

TEST_F(SizingWords, TotalPriceAndWhatItIncludes) {
    qelresults::Guidance g = twoRows();
    // Prices have two decimals, the separator given, and a non-breaking space before the currency.
    EXPECT_EQ(totalPriceText(g, 1, QStringLiteral("EUR"), u','),
              QStringLiteral("39,00") + nbsp + QStringLiteral("EUR"));
    // Row 1 has no accessories, so it has no hint. Row 2's hint names its accessory.
    EXPECT_TRUE(totalPriceHint(g, 1, QStringLiteral("EUR"), u',').isEmpty());
    EXPECT_EQ(totalPriceHint(g, 2, QStringLiteral("EUR"), u'.'),
              QStringLiteral("Total 61.50") + nbsp + QStringLiteral("EUR with OK-20"));
    // kPriceOnRequest shows the on-request text instead of a number.
    g.rows[1].totalPrice = qelresults::kPriceOnRequest;
    EXPECT_EQ(totalPriceText(g, 2, QStringLiteral("EUR"), u'.'), QStringLiteral("on request"));
    EXPECT_TRUE(totalPriceText(g, 3, QStringLiteral("EUR"), u'.').isEmpty());
    // A row outside g.rows, or a guidance with no rows at all, gives no price text.
    EXPECT_TRUE(totalPriceText(qelresults::Guidance{}, 1, QStringLiteral("EUR"), u'.').isEmpty());
}

// Names are taken by row number minus one, so row 2 is "KV10-2".
TEST_F(SizingWords, MarginsOfTheRecommendedAndTheChosenRow) {
    const qelresults::Guidance g = twoRows();
    const QStringList names{QStringLiteral("KV9M-2"), QStringLiteral("KV10-2")};
    const QString pc = nbsp + u'%';
    // The recommended row chosen: one line, every margin with its sign.
    EXPECT_EQ(marginsLine(g, 2, names, QStringLiteral("1"), u'.'),
              QStringLiteral("Margin of KV10-2 (recommended): mass +100") + pc +
                  QStringLiteral(", speed +41") + pc + QStringLiteral(", strokes/h +300") + pc +
                  QStringLiteral(", drive force +25") + pc);
    // Another row chosen: its own line; margins that do not apply are left out, a row at its
    // limit reads -0 as +0.
    const QString two = marginsLine(g, 1, names, QStringLiteral("1"), u'.');
    // When the chosen row is not the recommended one, the line for the recommended row comes first
    // and the chosen row gets a second line. Row 1's -0.2 rounds to zero and reads "+0".
    ASSERT_EQ(two.split(u'\n').size(), 2);
    EXPECT_EQ(two.split(u'\n')[1], QStringLiteral("Margin of KV9M-2 (chosen): mass +0") + pc +
                                       QStringLiteral(", speed +0") + pc);
    // Drop height in the height cases, drive torque in the torque cases.
    EXPECT_TRUE(marginsLine(g, 2, names, QStringLiteral("6.1"), u'.').contains(u"drop height +41"));
    EXPECT_TRUE(marginsLine(g, 2, names, QStringLiteral("7"), u'.').contains(u"drive torque +25"));
    // No margin applies: no line.
    qelresults::Guidance none = g;
    for (qelresults::RowGuidance& r : none.rows)
        r.marginMass = r.marginSpeed = r.marginCycles = r.marginForce = std::nan("");
    EXPECT_TRUE(marginsLine(none, 1, names, QStringLiteral("1"), u'.').isEmpty());
}

TEST_F(SizingWords, PayloadDecelerationInBothUnitSystems) {
    // 104.9 m/s^2 is 10.7 g; in feet per second squared 344.2.
    EXPECT_EQ(payloadDecelerationText(104.9, units::kMetric, u','),
              QStringLiteral("104,9") + nbsp + units::UnitText(units::TextCategory::Acceleration,
                                                               units::kMetric) +
                  QStringLiteral(" (10,7") + nbsp + QStringLiteral("g)"));
    const QString imperial = payloadDecelerationText(104.9, units::kImperial, u'.');
    // The imperial figure comes from the same factor table, so the check follows whatever
    // UnitFactor holds.
    EXPECT_TRUE(imperial.startsWith(
        formatFixed(104.9 / units::UnitFactor(units::FactorCategory::Acceleration, units::kImperial),
                    1, u'.')))
        << imperial.toStdString();
    EXPECT_TRUE(imperial.endsWith(QStringLiteral("(10.7") + nbsp + QStringLiteral("g)")));
    // A NaN deceleration gives no text.
    EXPECT_TRUE(payloadDecelerationText(std::nan(""), units::kMetric, u'.').isEmpty());
}

// A dead end in the window's words: the figures kept apart, what would fit, and the groups that
// have products for the load.
TEST(NoFitWords, SaysWhatWouldFitAndWhere) {
    // This test has no fixture, so it builds the unit tables itself and clears its texts at the
    // end.
    units::BuildUnitTables();
    QStringList keys, texts;
    const auto add = [&](const char* k, const char* t) {
        keys << QString::fromLatin1(k);
        texts << QString::fromUtf8(t);
    };
    add("KeineLoesungEnergieHub", "Energy per stroke %1 above the largest product (%2).");
    add("KeineLoesungPassen", "Would fit: %1.");
    add("KeineLoesungOder", "or");
    add("KeineLoesungParallel", "%1 absorbers in parallel");
    add("KeineLoesungMaxGeschw", "a speed of at most %1");
    add("KeineLoesungMaxMasse", "a mass of at most %1");
    add("KeineLoesungMaxHub", "at most %1 strokes per hour");
    add("KeineLoesungLaengererHub", "a longer stroke");
    add("KeineLoesungMitHub", "The limits are those of the chosen stroke.");
    add("KeineLoesungAndereGruppe", "Products that fit are in the group: %1.");
    add("c_QelEmpfehlung", "Recommendation");
    add("c_Talix", "TALIX");
    currentTranslations().assign(keys, texts);
    const QString sp(QChar(0x00a0));
    NoFitFigures f;
    f.reason = 1;
    f.load = 200;
    f.high = 92;
    f.absorbers = 3;
    f.speed = 1.356;
    f.mass = 46;
    f.otherGroups = {0, 3};
    // The energy figures carry plain spaces before "Nm", while speed and mass carry non-breaking
    // ones. 1.356 m/s reads 1.36 and 46 kg reads 46.0. The two other groups are named in list
    // order, joined by ", ".
    EXPECT_EQ(noFitText(f, units::kMetric, u'.'),
              QStringLiteral("Energy per stroke 200 Nm above the largest product (92 Nm). Would "
                             "fit: 3 absorbers in parallel or a speed of at most 1.36") +
                  sp + QStringLiteral("m/s or a mass of at most 46.0") + sp +
                  QStringLiteral("kg. Products that fit are in the group: Recommendation, TALIX."));
    // Load and limit never read alike: 62 000.4 J against 62 000 J keeps a decimal.
    NoFitFigures close;
    close.reason = 1;
    // As whole numbers both would read 62000, so both keep one decimal.
    close.load = 62000.4;
    close.high = 62000;
    // strokeGiven adds the chosen-stroke sentence, and the only suggestion left is a longer
    // stroke.
    close.strokeGiven = true;
    const QString closeText = noFitText(close, units::kMetric, u',');
    EXPECT_TRUE(closeText.startsWith(
        QStringLiteral("Energy per stroke 62000,4 Nm above the largest product (62000,0 Nm). "
                       "The limits are those of the chosen stroke. Would fit: a longer stroke.")))
        << closeText.toStdString();
    // With no TearDown here, the texts are cleared by hand so later tests do not inherit them.
    currentTranslations().clear();
}

} // namespace
