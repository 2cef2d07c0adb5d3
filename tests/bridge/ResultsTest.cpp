// SPDX-License-Identifier: MIT
// Result evaluation: formatting and rounding, note sentences, the result list, the panel
// labels by group and the display of the chosen row.
#include "bridge/ProductGroup.hpp"
#include "bridge/NoFit.hpp"
#include "bridge/Results.hpp"
#include "bridge/Units.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bridge;

namespace {

// One formatFixed case: the value, the decimals asked for, and the expected text with a comma
// separator.
struct FormatCase {
    const char* name;
    double value;
    int decimals;
    const char* expected;
};

class Fixed : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Fixed, Text) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatFixed(c.value, c.decimals, QLatin1Char(',')), QString::fromLatin1(c.expected));
}

// 100 / 0.45359237 = 220.46 gives "220,5". 0.125 is exact in binary, so "0,13" shows that true
// halves round up. -0.04 gives "0,0" with no minus sign, and 9.96 carries into a new digit.
// 1234567.891 keeps eight significant digits and pads the rest with zeros. 123456789 has nine
// integer digits and switches to exponent form.
INSTANTIATE_TEST_SUITE_P(
    Values, Fixed,
    ::testing::Values(FormatCase{"oneDecimal", 50.0, 1, "50,0"},
                      FormatCase{"effectiveMassInLbs", 100 / 0.45359237, 1, "220,5"},
                      FormatCase{"talixW1", 12.6, 0, "13"},
                      FormatCase{"talixDeceleration", 0.75, 0, "1"},
                      // Fixed-point text rounds halves away from zero.
                      FormatCase{"halfUp", 2.5, 0, "3"},
                      FormatCase{"exactHalfUp", 0.125, 2, "0,13"},
                      FormatCase{"negativeHalf", -2.5, 0, "-3"},
                      FormatCase{"carryIntoNewDigit", 9.96, 1, "10,0"},
                      FormatCase{"smallToZero", 0.04, 1, "0,0"},
                      FormatCase{"negativeToZero", -0.04, 1, "0,0"},
                      FormatCase{"threeDecimals", 0.0005, 3, "0,001"},
                      // At most eight significant digits.
                      FormatCase{"eightDigits", 1234567.891, 3, "1234567,900"},
                      FormatCase{"exponent", 123456789.0, 1, "1,2345679E+08"}),
    [](const auto& info) { return std::string(info.param.name); });

// formatWhole, unlike formatFixed, rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives
// 4. 1000 / 4.448221615 = 224.8 gives 225.
TEST(Whole, HalvesToEven) {
    EXPECT_EQ(formatWhole(2.5), QStringLiteral("2"));
    EXPECT_EQ(formatWhole(3.5), QStringLiteral("4"));
    EXPECT_EQ(formatWhole(1000 / 4.448221615), QStringLiteral("225"));
}

// The figures of a dead end: reason, load and the group's range.
NoFitFigures noFit(int reason, double load, double low, double high) {
    // Only the reason, the load and the group's range are filled in; every other field keeps its
    // default.
    NoFitFigures f;
    f.reason = reason;
    f.load = load;
    f.low = low;
    f.high = high;
    return f;
}

// A translation table where every key used below has a text of its own.
class Translated : public ::testing::Test {
protected:
    // Keys and texts are built as two parallel lists for assign. The blank and empty texts are
    // there to check that a blank sentence drops out.
    void SetUp() override {
        QStringList keys, texts;
        const auto add = [&](const char* k, const char* t) {
            keys << QString::fromLatin1(k);
            texts << QString::fromUtf8(t);
        };
        add("sondertype", "Special type");
        add("HoheTaktzahl", "High cycle rate.");
        add("oeltankVerwenden", "Use an oil tank.");
        add("TheoretischeWerte", "Theoretical values.");
        add("AuftreffwinkelZuHoch", "Impact angle too high.");
        add("AuslastungGrenzbereich", "Utilisation near its limit.");
        add("GemittelteStuetzkraft", "Averaged support force:");
        add("GemittelteStuetzkraftTALIX", "   ");
        add("c_lblTalix3", "Short stroke");
        add("TempInfluence", "");
        add("c_EffektiveMasse", "Effective mass");
        add("c_KinetischeEnergie", "Kinetic energy");
        add("c_Stuetzkraft", "Support force");
        add("c_StuetzkraftQ", "Support force Q");
        add("c_Verzoegerung", "Deceleration");
        add("c_Verzoegerunga", "Deceleration a");
        add("c_%", "%");
        add("p_rfgr", "Not for emergency stops of this size");
        add("h_Highlight", "highlight hint");
        add("h_EyeCatcher", "eye hint");
        add("p_Gewinde", "Thread");
        add("c_Hub", "Stroke");
        add("t_durchmesser", "Diameter");
        add("k_bez0", "Compact absorber");
        add("k_bez1", "Line one");
        add("k_bez2", "Line two");
        add("KeineLoesungEnergieHub", "Energy per stroke %1 above the largest product (%2).");
        add("KeineLoesungGeschwindigkeit", "Impact speed %1 outside %2 to %3.");
        add("KeineLoesungHub", "No product has the chosen stroke.");
        // currentTranslations is shared by every test, so TearDown clears it and later tests never
        // see these texts.
        currentTranslations().assign(keys, texts);
    }
    void TearDown() override { currentTranslations().clear(); }
};

TEST_F(Translated, NoteMarkersBecomeSentences) {
    // The averaged support force: 900 N over two absorbers, shown in N and in lbs.
    const QString notes = QStringLiteral("note__01 note__02 note__30");
    // Marker 30 averages the support force over the absorbers: 900 N over 2 is 450 N. In imperial,
    // 1000 N is 224.8 lbs and reads 225.
    EXPECT_EQ(replaceNoteMarkers(notes, 900, units::kMetric, 2),
              QStringLiteral("High cycle rate. Use an oil tank. Averaged support force: 450 N"));
    EXPECT_EQ(replaceNoteMarkers(QStringLiteral("note__30"), 1000, units::kImperial, 1),
              QStringLiteral("Averaged support force: 225 lbs"));
    // A blank sentence leaves the marker out; "!" follows the short-stroke sentence.
    EXPECT_EQ(replaceNoteMarkers(QStringLiteral("note__28  note__32"), 500, 1, 1),
              QStringLiteral("Short stroke!  "));
    // note__00a is not taken for note__00 followed by an "a".
    EXPECT_EQ(replaceNoteMarkers(QStringLiteral("note__00a"), 0, 1, 1),
              QStringLiteral("Theoretical values."));
    // This marker is expected to give an empty string even though the table is filled.
    EXPECT_EQ(replaceNoteMarkers(QStringLiteral("note__34"), 0, 1, 1), QString());
    // Only note__00 is turned into the special type text, here "Special type".
    EXPECT_EQ(replaceSpecialTypeMarker(QStringLiteral("note__00")), QStringLiteral("Special type"));
    // A sentence missing from the table shows as "******" (the averaged force as nothing).
    currentTranslations().clear();
    // Once the table is cleared, marker 01 shows "******" and marker 30 shows nothing. The space
    // between them stays, which gives "****** ".
    EXPECT_EQ(replaceNoteMarkers(QStringLiteral("note__01 note__30"), 500, 1, 1),
              QStringLiteral("****** "));
}

// reshowNotes rebuilds the notes of each row from its noteMarkers, its supportForce and its
// absorberCount. After a unit switch the same 1000 N therefore reads 225 lbs with no new
// calculation.
TEST_F(Translated, NotesFollowAUnitSwitch) {
    ResultTable t;
    ResetResultTable(t);
    ResultRow& r = t.row(1);
    r.supportForce = 1000;
    r.absorberCount = 1;
    r.noteMarkers = QStringLiteral("note__01 note__30");
    reshowNotes(t, units::kMetric);
    EXPECT_EQ(r.notes, QStringLiteral("High cycle rate. Averaged support force: 1000 N"));
    reshowNotes(t, units::kImperial);
    EXPECT_EQ(r.notes, QStringLiteral("High cycle rate. Averaged support force: 225 lbs"));
    // Row 2 was left as reset, with no markers, so reshowNotes writes it no sentence.
    EXPECT_TRUE(t.row(2).notes.isEmpty()); // rows without notes stay empty
}

TEST_F(Translated, DeadEndReasonInTheUnitsShown) {
    EXPECT_EQ(noFitText(noFit(1, 1250000, 0, 260000), units::kMetric, u'.'),
              QStringLiteral("Energy per stroke 1250000 Nm above the largest product (260000 Nm)."));
    // 1 Nm is 8.8507 in lbs.
    EXPECT_EQ(noFitText(noFit(1, 100, 0, 200), units::kImperial, u','),
              QStringLiteral("Energy per stroke 885 in lbs above the largest product (1770 in lbs)."));
    // Reason 3 shows the speed and both ends of the range with two decimals and the separator
    // given.
    EXPECT_EQ(noFitText(noFit(3, 11, 0.1, 8), units::kMetric, u','),
              QStringLiteral("Impact speed 11,00 m/s outside 0,10 m/s to 8,00 m/s."));
    EXPECT_EQ(noFitText(noFit(5, 0, 0, 0), units::kMetric, u'.'),
              QStringLiteral("No product has the chosen stroke."));
    // Reason 0 and an unknown reason such as 42 both give no text.
    EXPECT_EQ(noFitText(noFit(0, 5, 1, 2), units::kMetric, u'.'), QString());
    EXPECT_EQ(noFitText(noFit(42, 5, 1, 2), units::kMetric, u'.'), QString());
}

// ResetResultTable sets every row's designation to "-" and its category to -1, which
// fillResultList reads as an empty row.
TEST_F(Translated, ResultListAndItsSpecialType) {
    ResultTable t;
    ResetResultTable(t);
    for (const ResultRow& r : t.rows) {
        EXPECT_EQ(r.designation, QStringLiteral("-"));
        EXPECT_EQ(r.category, -1);
    }
    // No row: the special type alone, without the information picture.
    ResultListFill f = fillResultList(t, kEmpfehlung);
    // With no named row, the list holds only the special type, and fillResultList also writes it
    // into row 1's designation.
    EXPECT_EQ(f.entries, QStringList{QStringLiteral("Special type")});
    EXPECT_TRUE(f.specialType);
    EXPECT_FALSE(f.showInfoPicture);
    EXPECT_EQ(t.row(1).designation, QStringLiteral("Special type"));

    ResetResultTable(t);
    t.row(1).designation = QStringLiteral("KV33-25");
    t.row(1).category = 1;
    t.row(2).designation = QStringLiteral("KV45-50");
    t.row(2).category = 1042;
    // The named rows are listed in row order. The information picture is shown for kEmpfehlung but
    // not for kSoftContact, given the same rows.
    f = fillResultList(t, kEmpfehlung);
    EXPECT_EQ(f.entries, (QStringList{QStringLiteral("KV33-25"), QStringLiteral("KV45-50")}));
    EXPECT_TRUE(f.showInfoPicture);
    EXPECT_FALSE(fillResultList(t, kSoftContact).showInfoPicture);
}

// In these checks grey holds for 42 and 1042 but not for 43 or 1043. Framed holds for 999 and 1042
// but not for 998 or 42.
TEST(ResultList, GreyAndFramedCategories) {
    EXPECT_TRUE(isGreyCategory(42));
    EXPECT_TRUE(isGreyCategory(1042));
    EXPECT_FALSE(isGreyCategory(1043));
    EXPECT_FALSE(isGreyCategory(43));
    EXPECT_TRUE(isFramedCategory(1042));
    EXPECT_TRUE(isFramedCategory(999));
    EXPECT_FALSE(isFramedCategory(998));
    EXPECT_FALSE(isFramedCategory(42));
}

// The arguments are the group, the case id, the unit system and the emergency-stop flag. The
// indexes are fixed panel rows: 0 is kinetic energy, 6 effective mass, 7 support force, 9
// deceleration.
TEST_F(Translated, PanelLabelsByGroup) {
    PanelLayout p = panelLayout(kEmpfehlung, QStringLiteral("1"), units::kMetric, false);
    EXPECT_EQ(p.rows[0].description, QStringLiteral("Kinetic energy"));
    EXPECT_EQ(p.rows[0].unit, QStringLiteral("Nm"));
    EXPECT_EQ(p.rows[6].description, QStringLiteral("Effective mass"));
    EXPECT_EQ(p.rows[6].unit, QStringLiteral("kg"));
    EXPECT_EQ(p.rows[7].description, QStringLiteral("Support force"));
    EXPECT_TRUE(p.rows[5].visible);
    // Emergency stop: the utilisation per hour and the energy per hour are hidden.
    p = panelLayout(kEmpfehlung, QStringLiteral("1"), units::kMetric, true);
    EXPECT_FALSE(p.rows[4].visible);
    EXPECT_FALSE(p.rows[5].visible);
    // Case 21 names its support force and deceleration differently.
    p = panelLayout(kEmpfehlung, QStringLiteral("21"), units::kImperial, false);
    EXPECT_EQ(p.rows[7].description, QStringLiteral("Support force Q"));
    EXPECT_EQ(p.rows[9].description, QStringLiteral("Deceleration a"));
    EXPECT_EQ(p.rows[7].unit, QStringLiteral("lbs"));
    // Talix: no utilisation rows, no effective mass, no deceleration time; the energy per hour
    // row stays for an emergency stop.
    p = panelLayout(kTalix, QStringLiteral("1"), units::kMetric, true);
    EXPECT_FALSE(p.rows[3].visible);
    EXPECT_FALSE(p.rows[5].visible);
    EXPECT_FALSE(p.rows[6].visible);
    EXPECT_FALSE(p.rows[8].visible);
    EXPECT_TRUE(p.rows[4].visible);
    EXPECT_EQ(p.rows[9].unit, QStringLiteral("mm"));
    // Quon keeps row 8 visible, while Talix hides it.
    EXPECT_TRUE(panelLayout(kQuon, QStringLiteral("1"), units::kMetric, false).rows[8].visible);
    // Rail positioning: only the total clamping force.
    p = panelLayout(kNVPositionieren, QStringLiteral("1"), units::kMetric, false);
    EXPECT_TRUE(p.rows[0].description.isEmpty());
    EXPECT_TRUE(p.rows[0].symbol.isEmpty());
    EXPECT_FALSE(p.rows[3].visible);
    EXPECT_EQ(p.rows[8].unit, QStringLiteral("N"));
    // Rod brakes: the reaction speed in the first row.
    p = panelLayout(kFVBremsen, QStringLiteral("1"), units::kImperial, false);
    EXPECT_EQ(p.rows[0].unit, QStringLiteral("ft/sec"));
    EXPECT_EQ(p.rows[1].unit, QStringLiteral("inches"));
}

// in points at the fixture's own table and layout. show() therefore rebuilds layout before each
// call, because showChosenRow reads the panel rows through in.layout.
class ChosenRow : public Translated {
protected:
    ResultTable table;
    PanelLayout layout;
    ChosenRowInput in;

    void SetUp() override {
        Translated::SetUp();
        ResetResultTable(table);
        ResultRow& r = table.row(1);
        r.designation = QStringLiteral("KV33-25");
        r.W1 = 50;
        r.W2 = 12.5;
        r.W3 = 62.5;
        r.util = 45.25;
        r.W4 = 31250;
        r.utilHour = 12.3;
        r.impactSpeed = 1;
        r.effectiveMass = 100;
        r.supportForce = 1000;
        r.decelTime = 0.05;
        r.deceleration = 0.75;
        r.angle = 2.3;
        in.table = &table;
        in.chosenRow = 1;
        in.chosenEntry = r.designation;
        in.caseId = QStringLiteral("1");
        in.layout = &layout;
    }
    ChosenRowDisplay show(int group, int dataUnit) {
        in.groupCode = group;
        in.dataUnit = dataUnit;
        layout = panelLayout(group, in.caseId, dataUnit, false);
        return showChosenRow(table, in);
    }
    // An unset optional reads "<unwritten>". This tells a slot the display never touched apart
    // from one written as an empty string.
    static QString value(const ChosenRowDisplay& d, int i) {
        return d.values[static_cast<size_t>(i)].value_or(QStringLiteral("<unwritten>"));
    }
};

TEST_F(ChosenRow, AbsorberValuesInBothUnitSystems) {
    ChosenRowDisplay d = show(kEmpfehlung, units::kMetric);
    EXPECT_EQ(value(d, 0), QStringLiteral("50.0"));
    // 45.25 gives "45.3" here, while formatWhole would round a half to the even neighbour.
    EXPECT_EQ(value(d, 3), QStringLiteral("45.3")); // 45.25 rounds half up
    EXPECT_EQ(value(d, 6), QStringLiteral("100.0"));
    EXPECT_EQ(value(d, 7), QStringLiteral("1000"));
    EXPECT_EQ(value(d, 10), QStringLiteral("1.00"));
    // Case 1 has no impact angle.
    ASSERT_TRUE(d.angleRowVisible);
    EXPECT_FALSE(*d.angleRowVisible);

    d = show(kEmpfehlung, units::kImperial);
    // 100 kg / 0.45359237 = 220.46 reads "220.5". 1000 N reads 225 lbs, and 1 m/s / 0.3048 = 3.28
    // ft/sec.
    EXPECT_EQ(value(d, 6), QStringLiteral("220.5"));
    EXPECT_EQ(value(d, 7), QStringLiteral("225"));
    // The expected torque text is computed with the same factor instead of written out, so the
    // check does not depend on a hand-rounded figure.
    EXPECT_EQ(value(d, 0), QString::number(50 / 0.112984829044558, 'f', 1));
    EXPECT_EQ(value(d, 10), QStringLiteral("3.28"));

    // In case 5 the angle row is visible and shows the row's angle of 2.3 with one decimal.
    in.caseId = QStringLiteral("5");
    d = show(kEmpfehlung, units::kMetric);
    EXPECT_TRUE(*d.angleRowVisible);
    EXPECT_EQ(value(d, 11), QStringLiteral("2.3"));
}

TEST_F(ChosenRow, TalixAndClampingDecimals) {
    table.row(1).W1 = 12.6;
    ChosenRowDisplay d = show(kTalix, units::kMetric);
    // Talix shows its energy and deceleration with no decimals: 12.6 reads 13 and 0.75 reads 1.
    // Rows 5 and 6 are not written at all.
    EXPECT_EQ(value(d, 0), QStringLiteral("13"));
    EXPECT_EQ(value(d, 9), QStringLiteral("1"));
    EXPECT_EQ(value(d, 5), QStringLiteral("<unwritten>"));
    EXPECT_EQ(value(d, 6), QStringLiteral("<unwritten>"));
    d = show(kTalix, units::kImperial);
    // 0.75 mm / 25.4 = 0.0295 inches, which reads "0.0" at one decimal.
    EXPECT_EQ(value(d, 9), QStringLiteral("0.0")); // 0.75 mm shown in inches with 1 decimal

    // Rail positioning writes the empty rows as empty strings instead of leaving them unwritten.
    d = show(kNVPositionieren, units::kMetric);
    EXPECT_EQ(value(d, 0), QString());
    EXPECT_EQ(value(d, 10), QString());
    EXPECT_EQ(value(d, 8), QStringLiteral("0"));
    d = show(kFVBremsen, units::kMetric);
    // Rod brakes show three decimals: 12.5 reads "12.500" and 1000 reads "1000.000".
    EXPECT_EQ(value(d, 1), QStringLiteral("12.500"));
    EXPECT_EQ(value(d, 7), QStringLiteral("1000.000"));
    EXPECT_EQ(value(d, 5), QString());
}

TEST_F(ChosenRow, SpecialTypeWithAGivenStroke) {
    table.row(1).designation = QStringLiteral("Special type");
    in.chosenEntry = QStringLiteral("Special type");
    in.fixedStroke = true;
    const ChosenRowDisplay d = show(kEmpfehlung, units::kMetric);
    // With a given stroke, the special type's utilisation is zeroed in the table itself, not only
    // on screen, and the other values show as usual.
    EXPECT_TRUE(d.utilisationCleared);
    EXPECT_EQ(table.row(1).util, 0);
    EXPECT_EQ(value(d, 3), QStringLiteral("0.0"));
    EXPECT_EQ(value(d, 0), QStringLiteral("50.0"));
    EXPECT_EQ(value(d, 11), QStringLiteral("2.3"));
    // The theoretical values leave the impact-angle row and the "m max" heading as they were.
    EXPECT_FALSE(d.angleRowVisible);
    EXPECT_FALSE(d.mmaxVisible);

    // With "Auto" the row is shown like any other.
    in.fixedStroke = false;
    const ChosenRowDisplay autoStroke = show(kEmpfehlung, units::kMetric);
    // This checks only that the optional is set; case 1 still keeps the angle row hidden.
    EXPECT_TRUE(autoStroke.angleRowVisible);
}

TEST_F(ChosenRow, ShortDecelerationTimeShowsInMilliseconds) {
    table.row(1).decelTime = 0.031;
    ChosenRowDisplay d = show(kEmpfehlung, units::kMetric);
    // 0.031 s is shown as 31 ms in both unit systems, and the unit label changes with it.
    EXPECT_EQ(value(d, 8), QStringLiteral("31"));
    EXPECT_EQ(d.decelTimeUnit, QStringLiteral("ms"));
    d = show(kEmpfehlung, units::kImperial);
    EXPECT_EQ(value(d, 8), QStringLiteral("31"));
    EXPECT_EQ(d.decelTimeUnit, QStringLiteral("ms"));
    // A time that reads in seconds keeps them.
    table.row(1).decelTime = 0.25;
    d = show(kEmpfehlung, units::kMetric);
    // 0.25 s stays in seconds and reads "0.3", with the unit that the layout gives row 8.
    EXPECT_EQ(value(d, 8), QStringLiteral("0.3"));
    EXPECT_EQ(d.decelTimeUnit, layout.rows[8].unit);
}

TEST_F(ChosenRow, NotesColourTheAngleRowAndWarn) {
    table.row(1).notes = QStringLiteral("Impact angle too high. Utilisation near its limit.");
    const ChosenRowDisplay d = show(kEmpfehlung, units::kMetric);
    // The angle row turns yellow because the notes contain the angle sentence. The utilisation
    // sentence becomes a warning prefixed with the quoted designation.
    EXPECT_TRUE(d.angleRowYellow);
    EXPECT_EQ(d.utilisationWarning,
              QStringLiteral("\"KV33-25\": Utilisation near its limit."));
    EXPECT_EQ(d.eyeCatcherText, table.row(1).notes);
    // The eye-catcher hint is the notes, a "|", and then the h_EyeCatcher text.
    EXPECT_EQ(d.eyeCatcherHint, table.row(1).notes + QStringLiteral("|eye hint"));
}

// The product lists run parallel by article index. "KV33-25" stands at index 1, so every text is
// taken from entry 1 of each list.
TEST_F(ChosenRow, ProductTextsFromTheArticleLists) {
    ProductInfoLists lists;
    lists.lists[ProductInfoLists::lbProductsArtikel] = {QStringLiteral("KV150-12"),
                                                        QStringLiteral("KV33-25")};
    lists.lists[ProductInfoLists::lbProductsbez0] = {QString(), QStringLiteral("k_bez0")};
    lists.lists[ProductInfoLists::lbProductsbez0 + 1] = {QString(), QStringLiteral("k_bez1")};
    lists.lists[ProductInfoLists::lbProductsbez0 + 2] = {QString(), QStringLiteral("k_bez2")};
    // A quoted entry is used as literal text without its quotes, unlike the translated k_bez keys.
    lists.lists[ProductInfoLists::lbProductsbez0 + 3] = {QString(), QStringLiteral("\"M33x1,5\"")};
    lists.lists[ProductInfoLists::lbProductsGewinde] = {QStringLiteral("M12x1"), QStringLiteral("M33x1,5")};
    in.products = &lists;
    ChosenRowDisplay d = show(kEmpfehlung, units::kMetric);
    EXPECT_EQ(d.chosenArticleIndex, 1);
    EXPECT_EQ(d.highlightText, QStringLiteral("Compact absorber"));
    EXPECT_EQ(d.highlightHint, QStringLiteral("Compact absorber|highlight hint"));
    const QString hint = QStringLiteral("Line one\rLine two. M33x1,5. ");
    // The list hint is the first description, a carriage return, then the hint twice on either
    // side of a "|". The hint joins the second and third lines with a carriage return and adds the
    // thread, each part ending in ". ".
    EXPECT_EQ(d.listHint, QStringLiteral("Compact absorber\r") + hint + u'|' + hint);

    // The large compact types show the emergency-stop sentence instead.
    in.chosenEntry = QStringLiteral("KV150-12");
    in.emergencyStop = true;
    d = show(kEmpfehlung, units::kMetric);
    // The emergency-stop flag makes "KV150-12" show the p_rfgr sentence instead of its
    // description.
    EXPECT_EQ(d.highlightText, QStringLiteral("Not for emergency stops of this size"));

    // Not in the list: no texts.
    in.chosenEntry = QStringLiteral("KV99");
    d = show(kEmpfehlung, units::kMetric);
    EXPECT_EQ(d.chosenArticleIndex, -1);
    EXPECT_TRUE(d.highlightText.isEmpty());
    EXPECT_TRUE(d.listHint.isEmpty());

    // Threads in the number format of the language: a point in English, a comma in German.
    const QString country = shellSettings().CountryCode;
    shellSettings().CountryCode = QStringLiteral("UK");
    // The stored "M33x1,5" is rewritten to the decimal mark of the country: a point for UK, a
    // comma for Germany.
    EXPECT_EQ(TechnicalText(QStringLiteral("p_Gewinde"), lists, 1, false),
              QStringLiteral("Thread M33x1.5"));
    shellSettings().CountryCode = QStringLiteral("Germany");
    EXPECT_EQ(TechnicalText(QStringLiteral("p_Gewinde"), lists, 1, false),
              QStringLiteral("Thread M33x1,5"));
    // The stroke in inches is converted from its millimetres, not the rounded nominal size.
    lists.lists[ProductInfoLists::lbProductsHub] = {QStringLiteral("12"), QStringLiteral("25")};
    lists.lists[ProductInfoLists::lbProductsHub_NA] = {QStringLiteral("0.5"), QStringLiteral("1")};
    shellSettings().CountryCode = QStringLiteral("USA");
    // With the last argument true the stroke reads in inches. It is converted from 25 mm, which
    // gives 25 / 25.4 = 0.98, and not taken from the list's rounded "1".
    EXPECT_EQ(TechnicalText(QStringLiteral("c_Hub"), lists, 1, true), QStringLiteral("Stroke 0.98 inches"));
    EXPECT_EQ(TechnicalText(QStringLiteral("c_Hub"), lists, 1, false), QStringLiteral("Stroke 25 mm"));
    shellSettings().CountryCode = country;
    // A quoted key gives its literal text, and a blank key gives an empty string.
    EXPECT_EQ(TechnicalText(QStringLiteral("\"literal text\""), lists, 1, false),
              QStringLiteral("literal text"));
    EXPECT_EQ(TechnicalText(QStringLiteral("  "), lists, 1, false), QString());
}

TEST(ArticleLookup, DesignationRules) {
    // The examples drop "EU" and, in the first, the trailing "-KF". The "-1" becomes "WZF" only
    // when the flag is true.
    EXPECT_EQ(articleLookupName(QStringLiteral("ZN-64EUW-KF"), false), QStringLiteral("ZN-64W"));
    EXPECT_EQ(articleLookupName(QStringLiteral("KV33EU-25"), false), QStringLiteral("KV33-25"));
    EXPECT_EQ(articleLookupName(QStringLiteral("ZVZ45-50-1xxxx"), true),
              QStringLiteral("ZVZ45-50WZFxxxx"));
    EXPECT_EQ(articleLookupName(QStringLiteral("ZVZ45-50-1xxxx"), false),
              QStringLiteral("ZVZ45-50-1xxxx"));
}

TEST_F(ChosenRow, OwnTypeFromTheSettingsFile) {
    QTemporaryDir dir;
    // QTemporaryDir removes the directory, with the INI inside it, when the test ends.
    const QString ini = dir.filePath(QStringLiteral("QELBEREC.INI"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[KV33-25]\nType=Store 4711\nHinweis1=shelf 3\nHinweis3=order early\n");
    f.close();
    in.settingsFile = ini;
    in.ownTypesShown = true;
    ChosenRowDisplay d = show(kEmpfehlung, units::kMetric);
    EXPECT_TRUE(d.ownTypeVisible);
    EXPECT_EQ(d.ownTypeText, QStringLiteral("Store 4711"));
    EXPECT_EQ(d.ownTypeHint, QStringLiteral("shelf 3\rorder early\r"));
    // A type without a section: visible, but empty.
    in.chosenEntry = QStringLiteral("KV45-50");
    d = show(kEmpfehlung, units::kMetric);
    EXPECT_TRUE(d.ownTypeVisible);
    EXPECT_TRUE(d.ownTypeText.isEmpty());
    in.ownTypesShown = false;
    EXPECT_FALSE(show(kEmpfehlung, units::kMetric).ownTypeVisible);
}

} // namespace
