// SPDX-License-Identifier: MIT
#include "core/CaseCatalogue.hpp"
#include "core/TranslationKeys.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

// Builds a TranslationTable by converting each key and text to a UTF-8 QString and handing both
// lists to assign in the same order, so the key of row i pairs with the text of row i.
TranslationTable table(std::initializer_list<std::pair<const char*, const char*>> rows) {
    QStringList keys;
    QStringList texts;
    for (const auto& [k, t] : rows) {
        keys << QString::fromUtf8(k);
        texts << QString::fromUtf8(t);
    }
    TranslationTable tt;
    tt.assign(keys, texts);
    return tt;
}

TEST(TranslateKey, IgnoresLetterCaseAndTakesTheFirstEntry) {
    // The first two keys differ only in letter case, so lookups are expected to ignore case and
    // keep the text of the earlier row: "c_datei" gives "File", not "second".
    const TranslationTable t = table({{"c_Datei", "File"}, {"C_DATEI", "second"}, {"ch1.Caption", "Mass"}});
    EXPECT_EQ(t.translate(u"c_datei"), QStringLiteral("File"));
    EXPECT_EQ(t.translate(u"CH1.CAPTION"), QStringLiteral("Mass"));
    EXPECT_TRUE(t.contains(u"C_Datei"));
}

TEST(TranslateKey, MissingKeyShowsStars) {
    const TranslationTable t = table({{"c_Datei", "File"}});
    // A key the table lacks, or any key in a default-constructed empty table, is expected to give
    // the six-star placeholder and not an empty string.
    EXPECT_EQ(t.translate(u"c_Fall"), QStringLiteral("******"));
    EXPECT_EQ(TranslationTable().translate(u"c_Datei"), QStringLiteral("******"));
}

// A message that carries a reason keeps it with a table that predates its key.
TEST(TranslateKey, MessagesWithAReasonFallBackWhereTheTableLacksTheKey) {
    // currentTranslations() is shared by all tests, so this table is cleared again at the end; the
    // checks in between are EXPECTs, which do not return early, so the clear always runs.
    currentTranslations() = table({{"k_BerechnungFehler", "Die Berechnung ist fehlgeschlagen: %1"}});
    EXPECT_EQ(TranslateKeyOr(u"k_BerechnungFehler", QStringLiteral("failed: %1")).arg(u"x"),
              QStringLiteral("Die Berechnung ist fehlgeschlagen: x"));
    // The installed table has no row for this key, so the fallback text supplied by the caller is
    // used and its %1 is filled with "y".
    EXPECT_EQ(TranslateKeyOr(u"k_BriefkopfBildFehlt", QStringLiteral("left out: %1")).arg(u"y"),
              QStringLiteral("left out: y"));
    currentTranslations().clear();
}

TEST(TranslateKey, EmptySupportForceWarningIsComposedOfTwoTexts) {
    // An empty text for this key is expected to be assembled from the texts of two other keys
    // joined by " - ".
    const TranslationTable empty = table({{"StuetzkraftZuHochSF", ""},
                                          {"Clevis Mounting", "Clevis mounting"},
                                          {"ProgrammAktualisieren3", "check the type"}});
    EXPECT_EQ(empty.translate(u"StuetzkraftZuHochSF"), QStringLiteral("Clevis mounting - check the type"));
    const TranslationTable blank = table({{"StuetzkraftZuHochSF", "   "}, {"Clevis Mounting", "A"}});
    // Text made only of spaces counts as empty as well; the table has no "ProgrammAktualisieren3"
    // row, so the second half becomes the stars, giving "A - ******".
    EXPECT_EQ(blank.translate(u"StuetzkraftZuHochSF"), QStringLiteral("A - ******"));
    const TranslationTable filled = table({{"StuetzkraftZuHochSF", "Support force too high"}});
    EXPECT_EQ(filled.translate(u"StuetzkraftZuHochSF"), QStringLiteral("Support force too high"));
}

TEST(TranslateKey, ListsOfDifferentLengthAreCut) {
    TranslationTable t;
    // Two keys but one text: the table keeps only as many rows as the shorter list, so "b" ends up
    // without a text.
    t.assign({QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("A")});
    EXPECT_EQ(t.size(), 1);
    EXPECT_EQ(t.translate(u"b"), QStringLiteral("******"));
}

TEST(TranslationKeys, EveryKeyOfTheCaseTablesIsListed) {
    const QStringList& listed = computedTranslationKeys();
    // Empty keys are skipped, and a key that is missing is named in the failure message.
    const auto check = [&](const QString& key) {
        if (!key.isEmpty()) {
            EXPECT_TRUE(listed.contains(key)) << key.toStdString();
        }
    };
    // Collects the caption and hint key of each group and, for each case, its caption key and the
    // description, unit and symbol keys of all its rows.
    for (const GroupInfo& g : caseGroups()) {
        check(g.captionKey);
        check(g.hintKey);
    }
    for (const CaseInfo& c : catalogueCases()) {
        check(captionKey(c.label));
        for (const RowSpec& r : caseRows(c.id)) {
            check(r.descriptionKey);
            check(r.unitKey);
            for (const QString& k : r.symbolKeys)
                check(k);
        }
    }
}

TEST(CaseCatalogue, GroupsSlotsAndMenu) {
    std::set<std::pair<int, int>> taken;
    for (const CaseInfo& c : catalogueCases()) {
        // set::insert reports false for a (group, slot) pair that is already taken, so two cases
        // sharing a slot fail here.
        EXPECT_TRUE(taken.insert({static_cast<int>(c.group), c.slot}).second) << c.id.toStdString();
        // caseAt must return the same entry that findCase finds by id.
        EXPECT_EQ(caseAt(c.group, c.slot), findCase(c.id));
        EXPECT_LE(c.id.size(), 4);
        EXPECT_TRUE(c.menuPrefix.endsWith(QStringLiteral(":  "))) << c.id.toStdString();
    }
    EXPECT_EQ(casesOfGroup(CaseGroup::Rotation).size(), 6u);
    // Together the two menu columns hold as many entries as there are cases.
    EXPECT_EQ(caseMenuOrder().size() + caseMenuSecondColumn().size(), catalogueCases().size());
    // Menu prefixes are padded so their colons line up: "6.2a" is shown as "6.2 a" and "10" is
    // followed by six spaces.
    EXPECT_EQ(findCase(QStringLiteral("6.2a"))->menuPrefix, QStringLiteral("6.2 a  :  "));
    EXPECT_EQ(findCase(QStringLiteral("10"))->menuPrefix, QStringLiteral("10      :  "));
    EXPECT_EQ(findCase(QStringLiteral("11")), nullptr);
}

TEST(CaseCatalogue, RowTablesOfTheCrossingTrolleys) {
    const CaseRows r = caseRows(QStringLiteral("21"));
    // In case 21, rows 1 and 9 are hidden, and row 8 uses a description key that also belongs to
    // case 3.
    EXPECT_FALSE(r[1].visible);
    EXPECT_EQ(r[0].symbolKeys, QStringList{QStringLiteral("fall20stf1")});
    EXPECT_EQ(r[8].descriptionKey, QStringLiteral("fall3st8"));
    EXPECT_FALSE(r[9].visible);
    const CaseRows six = caseRows(QStringLiteral("6.2a"));
    EXPECT_EQ(six[2].descriptionKey, QStringLiteral("c_Fallhoehe"));
    EXPECT_EQ(six[6].unitKey, QStringLiteral("fall5std7"));
    EXPECT_FALSE(six[7].visible);
}

struct TalixCase {
    const char* name;
    const char* base;
    const char* variant;
};
// gtest prints a parameter through this PrintTo, so failures name the case rather than dumping
// bytes.
void PrintTo(const TalixCase& c, std::ostream* os) { *os << c.name; }

class TalixVariantTest : public ::testing::TestWithParam<TalixCase> {};

TEST_P(TalixVariantTest, Names) {
    // The parameter list covers these cases: a base ending in '0' gains a "T", any other last
    // character is replaced by "T", a base already ending in "T" stays as it is, and the listed
    // bases beginning with 5, 6_2_a and 9 are returned unchanged.
    EXPECT_EQ(TalixVariant(QString::fromLatin1(GetParam().base)), QString::fromLatin1(GetParam().variant));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TalixVariantTest,
    ::testing::Values(TalixCase{"ends_in_zero_gains_T", "1_600", "1_600T"},
                      TalixCase{"other_last_character_replaced", "6_1A_60x", "6_1A_60T"},
                      TalixCase{"already_talix", "2_600T", "2_600T"},
                      TalixCase{"rotary_5", "5_600", "5_600"},
                      TalixCase{"rotary_6_2a", "6_2_a_600", "6_2_a_600"},
                      TalixCase{"rotary_by_replacement", "9_600x", "9_600x"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A server writes each request's catalogue numbers in the request's country's format, on its
// own thread, while the program's country and every other thread keep theirs.
TEST(ScopedCountryTest, CatalogueNumbersFollowTheThreadsCountry) {
    // The program-wide country is saved and restored at the end, because shellSettings() is shared
    // with other tests.
    const QString before = shellSettings().CountryCode;
    shellSettings().CountryCode = QStringLiteral("UK");
    const QString thread = QStringLiteral("M27x1,5");
    // With the program set to "UK", the decimal comma of the thread size is written as a point.
    EXPECT_EQ(inLanguageNumbers(thread), QStringLiteral("M27x1.5"));
    {
        // The scope makes "Germany" the current country until it ends, and numbers keep their
        // comma.
        const ScopedCountry german(QStringLiteral("Germany"));
        EXPECT_EQ(currentCountryCode(), QStringLiteral("Germany"));
        EXPECT_EQ(inLanguageNumbers(thread), thread);
        QString other;
        // A newly started thread does not see the scope and falls back to the program's "UK", so
        // it gets the point.
        std::thread([&] { other = inLanguageNumbers(thread); }).join();
        EXPECT_EQ(other, QStringLiteral("M27x1.5"));
        {
            // An inner scope overrides the outer one; when it ends, "Germany" applies again, as
            // the check right after it shows by leaving every comma in place.
            const ScopedCountry us(QStringLiteral("USA"));
            EXPECT_EQ(inLanguageNumbers(thread), QStringLiteral("M27x1.5"));
        }
        EXPECT_EQ(inLanguageNumbers(QStringLiteral("M12x1,0 and 2,5")), QStringLiteral("M12x1,0 and 2,5"));
    }
    // Once the outer scope ends, the current country is taken from the settings again.
    EXPECT_EQ(currentCountryCode(), QStringLiteral("UK"));
    EXPECT_EQ(inLanguageNumbers(thread), QStringLiteral("M27x1.5"));
    shellSettings().CountryCode = before;
}
