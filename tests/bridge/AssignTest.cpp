// SPDX-License-Identifier: MIT
// Input assignment, value checks and the key filters of the calculation window.
#include "bridge/Assign.hpp"
#include "bridge/ProductGroup.hpp"
#include "core/Translations.hpp"

#include <gtest/gtest.h>

using namespace bridge;

namespace {

// Each message key translates to a short text of its own, so that a CheckMessages text shows
// which checks complained and in which order.
class Messages : public ::testing::Test {
protected:
    // Each of the nine keys is paired by position with a text of one or two letters, so an
    // expected string such as "V\rX" reads as the order in which the checks complained.
    void SetUp() override {
        currentTranslations().assign(
            {QStringLiteral("warnungm"), QStringLiteral("warnungm2"), QStringLiteral("warnungv"),
             QStringLiteral("warnungh"), QStringLiteral("warnungx"), QStringLiteral("warnungn"),
             QStringLiteral("warnungr"), QStringLiteral("warnungl"), QStringLiteral("warnungb")},
            {QStringLiteral("M"), QStringLiteral("M2"), QStringLiteral("V"), QStringLiteral("H"),
             QStringLiteral("X"), QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("L"),
             QStringLiteral("B")});
    }
    // Clearing after every test keeps one test's translations, including the c_KeineZahl text
    // assigned inside TheComplaintNamesTheFieldInTheUsersLanguage, out of the next test.
    void TearDown() override { currentTranslations().clear(); }
};

// Rows 1 to 11 as texts; "" leaves a row empty.
AssignInput input(const char* caseId, std::initializer_list<const char*> rows, int group = 0,
                  bool jmOnMass = true) {
    // Texts are filled from index 0, so the first listed text is row 1 and texts[k] holds row k +
    // 1; rows past the end of the list keep their default empty text.
    AssignInput in;
    in.caseId = QString::fromLatin1(caseId);
    size_t k = 0;
    for (const char* r : rows)
        in.texts[k++] = QString::fromLatin1(r);
    in.groupCode = group;
    in.jmOnMass = jmOnMass;
    return in;
}

// The EXPECT_TRUE requires every table case to convert as numbers, so the strings compared
// afterwards come from the value checks alone and never from a conversion complaint.
QString check(const AssignInput& in) {
    InputAssignment a;
    EXPECT_TRUE(a.zuweisen(in));
    return a.checkMessages();
}

// The name becomes the test's name through the lambda at the end of the instantiation, so it must
// be unique and usable as a gtest identifier.
struct CheckCase {
    const char* name;
    AssignInput in;
    const char* expected; // "\r" stands for the carriage return between messages
};

// Deriving from Messages installs the key texts before each parameterised case runs.
class CheckTable : public Messages, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckTable, Messages) {
    const CheckCase& c = GetParam();
    EXPECT_EQ(check(c.in), QString::fromLatin1(c.expected));
}

// Some expected texts begin with "\r" and others do not. When the first check complains, its text
// stands alone, as in "V\rX". When it passes, each later message still brings its own leading
// carriage return, as in "\rX". In case1MaxBelowMin, row 2 at 50 lies below row 1 at 100, and the
// mass gate fails. An empty row 2, or one equal to row 1, passes. In case 20 the empty seventh
// text makes the second mass the only complaint.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTable,
    ::testing::Values(
        // The mass gate ends the checks: only warnungm, also with the speed missing.
        CheckCase{"case1NoMass", input("1", {"", "", "", "", ""}), "M"},
        CheckCase{"case1MaxBelowMin", input("1", {"100", "50", "1", "10", "1"}), "M"},
        CheckCase{"case1MaxEmptyPasses", input("1", {"100", "", "1", "10", "1"}), ""},
        CheckCase{"case1MaxEqualPasses", input("1", {"100", "100", "1", "10", "1"}), ""},
        // Positioning units need no mass and no speed, but the cycles still.
        CheckCase{"case1RailPositioning", input("1", {"", "", "", "", "1"}, kNVPositionieren), "\rX"},
        CheckCase{"case1RailBrakeNeedsMass", input("1", {"", "", "", "", "1"}, kNVBremsen), "M"},
        CheckCase{"case1FirstCheckSets", input("1", {"5", "", "", "", "1"}), "V\rX"},
        CheckCase{"case2AllGiven", input("2", {"100", "", "1", "500", "1", "500"}), ""},
        // Case 6 asks for the height, except for the clamping group.
        CheckCase{"case6NoHeight", input("6", {"10", "", "", "1", "1", "1"}), "H"},
        CheckCase{"case6ClampingNoHeight", input("6", {"10", "", "", "1", "1", "1"}, kFVBremsen), ""},
        CheckCase{"case62RadiusAndLength", input("6.2", {"10", "", "1", "1", "1", "", ""}), "\rR\rL"},
        CheckCase{"case62InertiaSkipsLength",
                  input("6.2", {"10", "", "1", "1", "1", "", ""}, 0, false), "\rR"},
        // Case 5 with the speed given: the text begins with a carriage return.
        CheckCase{"case5CountAndRadius", input("5", {"10", "", "1", "", "", "", "", "0.5"}),
                  "\rN\rR"},
        CheckCase{"case5NoCyclesCheck", input("5", {"10", "", "1", "", "1", "1", "0.5", "0.5"}), ""},
        CheckCase{"case9NoLengthOnInertia",
                  input("9", {"10", "", "1", "", "1", "1", "0.5", "0.5", ""}, 0, false), ""},
        CheckCase{"case9LengthOnMass", input("9", {"10", "", "1", "", "1", "1", "0.5", "0.5", ""}),
                  "\rB"},
        CheckCase{"case19", input("19", {"10", "", "", "", ""}), "V\rN"},
        // Case 20: only the second mass missing.
        CheckCase{"case20SecondMass", input("20", {"1000", "", "1", "", "1", "100", "", "1", "10"}),
                  "\rM2"},
        CheckCase{"case20SecondSpeed", input("20", {"1000", "", "1", "", "1", "100", "800", "", "10"}),
                  "\rV"},
        // No case identified: the mass gate only.
        CheckCase{"noCase", input("", {"10", "", "", "", ""}), ""},
        // Numbers no calculation takes (a project file or another program may hold them) get
        // the complaint of their input instead of becoming another calculation: strokes per
        // hour below one after rounding would be an emergency stop.
        CheckCase{"cyclesBelowOne", input("1", {"100", "", "1", "0.4", "1"}), "\rX"},
        CheckCase{"cyclesTiny", input("1", {"100", "", "1", "1e-300", "1"}), "\rX"},
        CheckCase{"cyclesNaN", input("1", {"100", "", "1", "nan", "1"}), "\rX"},
        CheckCase{"cyclesInfinite", input("1", {"100", "", "1", "inf", "1"}), "\rX"},
        CheckCase{"cyclesNegative", input("1", {"100", "", "1", "-3", "1"}), "\rX"},
        CheckCase{"absorbersBelowOne", input("1", {"100", "", "1", "10", "0.4"}), "\rN"},
        CheckCase{"massNaN", input("1", {"nan", "", "1", "10", "1"}), "M"},
        CheckCase{"massInfinite", input("1", {"inf", "", "1", "10", "1"}), "M"},
        CheckCase{"massNegative", input("1", {"-5", "", "1", "10", "1"}), "M"},
        CheckCase{"speedNaN", input("1", {"100", "", "nan", "10", "1"}), "V"},
        CheckCase{"speedNegative", input("1", {"100", "", "-1", "10", "1"}), "V"},
        CheckCase{"heightInfinite", input("6", {"10", "", "inf", "1", "1", "1"}), "H"},
        // A value the case does not check is refused with its text.
        CheckCase{"driveForceNaN", input("2", {"100", "", "1", "500", "1", "nan"}),
                  "'nan' is no value a calculation takes"},
        CheckCase{"driveForceNegative", input("2", {"100", "", "1", "500", "1", "-5"}),
                  "'-5' is no value a calculation takes"}),
    [](const auto& info) { return std::string(info.param.name); });

// value() is indexed by row from 1, so texts[10] is row 11. With ',' as the separator, "1,5" reads
// as 1.5 and "0,1" as 0.1. An empty row 2 gives two-mass mode 1, and row 2 set to 120 gives mode
// 2. Repeating zuweisen on the same object shows that every call reads all rows afresh.
TEST_F(Messages, AssignmentReadsEveryEditAndTheTwoMassMode) {
    InputAssignment a;
    AssignInput in = input("1", {"100", "", "1,5", "10", "2"});
    in.separator = QLatin1Char(',');
    in.texts[10] = QStringLiteral("0,1");
    ASSERT_TRUE(a.zuweisen(in));
    EXPECT_EQ(a.value(1), 100.0);
    EXPECT_EQ(a.value(3), 1.5);
    EXPECT_EQ(a.value(11), 0.1);
    EXPECT_EQ(a.twoMassMode(), 1);
    in.texts[1] = QStringLiteral("120");
    ASSERT_TRUE(a.zuweisen(in));
    EXPECT_EQ(a.twoMassMode(), 2);
    // An edit emptied since the last assignment counts as 0 again.
    in.texts[2].clear();
    ASSERT_TRUE(a.zuweisen(in));
    EXPECT_EQ(a.value(3), 0.0);
}

// "1.5." holds two separators. zuweisen returns false, conversionFailed is set and the check text
// quotes the offending input, so checkMessages stays non-empty and blocks any calculation.
TEST_F(Messages, TextThatIsNoNumberStopsTheAssignment) {
    InputAssignment a;
    AssignInput in = input("1", {"100", "", "1.5.", "10", "1"});
    EXPECT_FALSE(a.zuweisen(in));
    EXPECT_TRUE(a.conversionFailed());
    // Nothing may be calculated: the complaint text is not empty.
    EXPECT_FALSE(a.checkMessages().isEmpty());
    EXPECT_TRUE(a.checkMessages().contains(QStringLiteral("1.5.")));
}

// names[2] is the caption of row 3, and the complaint uses it with the raw text.
TEST_F(Messages, TheComplaintNamesTheFieldInTheUsersLanguage) {
    InputAssignment a;
    AssignInput in = input("1", {"100", "", "2abc.5", "10", "1"});
    in.names[2] = QStringLiteral("Aufprallgeschwindigkeit");
    EXPECT_FALSE(a.zuweisen(in));
    EXPECT_EQ(a.checkMessages(), QStringLiteral("Aufprallgeschwindigkeit: \"2abc.5\" is not a number."));
    // The second zuweisen picks up the new c_KeineZahl text. The complaint format is therefore
    // looked up on each assignment rather than kept from the first one.
    currentTranslations().assign({QStringLiteral("c_KeineZahl")},
                                 {QStringLiteral("%1: »%2« ist keine Zahl.")});
    EXPECT_FALSE(a.zuweisen(in));
    EXPECT_EQ(a.checkMessages(), QStringLiteral("Aufprallgeschwindigkeit: »2abc.5« ist keine Zahl."));
}

// The exponent is read even when the mantissa uses ',' as its separator, so "2,5e-1" gives 0.25.
// Letters other than the exponent make the result empty.
TEST(ParseDecimal, AnExponentIsReadAsSuch) {
    EXPECT_EQ(parseDecimal(QStringLiteral("1e3"), QLatin1Char('.')), 1000.0);
    EXPECT_EQ(parseDecimal(QStringLiteral("2,5e-1"), QLatin1Char(',')), 0.25);
    EXPECT_FALSE(parseDecimal(QStringLiteral("2abc.5"), QLatin1Char('.')));
}

struct EditTextCase {
    const char* name;
    const char* text;
    const char* expected; // nullptr: refused
};

// Each case pairs a raw text with the text a ',' edit keeps, or with nullptr where the whole text
// is refused.
class DecimalEditText : public ::testing::TestWithParam<EditTextCase> {};

// What a German decimal edit keeps of a pasted or typed text.
TEST_P(DecimalEditText, PastedAsTyped) {
    // The point is turned into the locale comma, blanks are trimmed and 'E' is lowered to 'e'.
    // Unfinished forms such as "," or "1e-" are kept. A minus at the start, a second separator,
    // letters, a bare exponent and non-ASCII digits are refused.
    const EditTextCase& c = GetParam();
    const std::optional<QString> t = decimalEditText(QString::fromUtf8(c.text), QLatin1Char(','));
    if (!c.expected)
        EXPECT_FALSE(t) << t->toStdString();
    else
        EXPECT_EQ(t, QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalEditText,
    ::testing::Values(EditTextCase{"empty", "", ""}, EditTextCase{"digits", "125", "125"},
                      EditTextCase{"pointBecomesComma", "2.5", "2,5"},
                      EditTextCase{"blanksDropped", " 2,5 ", "2,5"},
                      EditTextCase{"onTheWay", ",", ","}, EditTextCase{"leadingSeparator", ",5", ",5"},
                      EditTextCase{"exponent", "1e3", "1e3"}, EditTextCase{"capitalExponent", "1E3", "1e3"},
                      EditTextCase{"exponentOnTheWay", "1e-", "1e-"},
                      EditTextCase{"lettersInside", "2abc.5", nullptr},
                      EditTextCase{"thousands", "1,000.5", nullptr},
                      EditTextCase{"twoSeparators", "1.5.", nullptr},
                      EditTextCase{"exponentAlone", "e3", nullptr},
                      EditTextCase{"minus", "-5", nullptr},
                      EditTextCase{"otherDigits", "١٢", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// digitEditText trims blanks but refuses anything else that is not a digit, including an exponent.
// signedEditText accepts a lone "-" while the number is still being typed, but not a minus after a
// digit.
TEST(EditTexts, WholeAndSignedNumbers) {
    EXPECT_EQ(digitEditText(QStringLiteral(" 500 ")), QStringLiteral("500"));
    EXPECT_FALSE(digitEditText(QStringLiteral("5x0")));
    EXPECT_FALSE(digitEditText(QStringLiteral("1e3")));
    EXPECT_EQ(signedEditText(QStringLiteral("-20")), QStringLiteral("-20"));
    EXPECT_EQ(signedEditText(QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_FALSE(signedEditText(QStringLiteral("2-0")));
}

// Only the separator passed in is accepted. "2.5" fails under ',' and a thousands grouping like
// "1,000.5" fails under '.'. A trailing separator still reads, so "2." gives 2. An empty text or a
// lone separator has no value.
TEST(ParseDecimal, OnlyTheLocaleSeparatorCounts) {
    EXPECT_EQ(parseDecimal(QStringLiteral("2,5"), QLatin1Char(',')), 2.5);
    EXPECT_EQ(parseDecimal(QStringLiteral(" 2.5 "), QLatin1Char('.')), 2.5);
    EXPECT_EQ(parseDecimal(QStringLiteral("2."), QLatin1Char('.')), 2.0);
    EXPECT_FALSE(parseDecimal(QStringLiteral("2.5"), QLatin1Char(',')));
    EXPECT_FALSE(parseDecimal(QStringLiteral("1,000.5"), QLatin1Char('.')));
    EXPECT_FALSE(parseDecimal(QString(), QLatin1Char('.')));
    EXPECT_FALSE(parseDecimal(QStringLiteral(","), QLatin1Char(',')));
}

// ---------------------------------------------------------------- key filters

struct KeyCase {
    const char* name;
    char16_t key;
    const char* text;
    // selStart and selLength mark the selected span that the typed key will replace.
    int selStart;
    int selLength;
    // The filter returns the key to insert, which may differ from the one typed, or a null QChar
    // when the key is dropped.
    char16_t expected; // 0: dropped
};

class DecimalFilter : public ::testing::TestWithParam<KeyCase> {};

// The key is judged against the current text and selection, since whether a separator or sign may
// be added depends on what the text already holds outside the selection.
TEST_P(DecimalFilter, UnderAGermanSeparator) {
    const KeyCase& c = GetParam();
    const QChar out = DecimalKeyFilter(QChar(c.key), QString::fromLatin1(c.text), c.selStart,
                                       c.selLength, QLatin1Char(','));
    EXPECT_EQ(out.unicode(), c.expected);
}

// Either '.' or ',' already in the text blocks a second separator unless the selection covers it.
// In "1,25" with start 2 and length 2, the comma at index 1 stays, so the point is dropped.
// Backspace (8) passes and Enter (13) is dropped. A minus passes only straight after the exponent
// letter.
INSTANTIATE_TEST_SUITE_P(
    Keys, DecimalFilter,
    ::testing::Values(KeyCase{"digit", u'7', "12", 2, 0, u'7'},
                      KeyCase{"pointBecomesComma", u'.', "12", 2, 0, u','},
                      KeyCase{"commaStays", u',', "12", 2, 0, u','},
                      KeyCase{"secondSeparator", u'.', "1,2", 3, 0, 0},
                      // A point typed in an earlier locale counts as a separator as well.
                      KeyCase{"pointInTextCounts", u',', "1.2", 3, 0, 0},
                      KeyCase{"separatorSelected", u'.', "1,2", 1, 1, u','},
                      KeyCase{"separatorOutsideSelection", u'.', "1,25", 2, 2, 0},
                      KeyCase{"enterRefused", 13, "12", 2, 0, 0},
                      KeyCase{"backspace", 8, "12", 2, 0, 8},
                      KeyCase{"letter", u'a', "12", 2, 0, 0},
                      KeyCase{"minus", u'-', "12", 0, 0, 0},
                      // "1e3" is typed as an exponent, never read as 13.
                      KeyCase{"exponent", u'e', "1", 1, 0, u'e'},
                      KeyCase{"capitalExponent", u'E', "1", 1, 0, u'e'},
                      KeyCase{"secondExponent", u'e', "1e3", 3, 0, 0},
                      KeyCase{"signAfterExponent", u'-', "1e", 2, 0, u'-'},
                      KeyCase{"plusElsewhere", u'+', "12", 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Digits and backspace pass. Both separators, the minus, letters and the control characters 13 and
// 3 come back null.
TEST(KeyFilters, DigitsOnlyForCyclesAndCount) {
    EXPECT_EQ(DigitKeyFilter(QLatin1Char('5')), QLatin1Char('5'));
    EXPECT_EQ(DigitKeyFilter(QChar(8)), QChar(8));
    for (char16_t c : {u',', u'.', u'-', u'x', char16_t(13), char16_t(3)})
        EXPECT_TRUE(DigitKeyFilter(QChar(c)).isNull()) << int(c);
}

// A second minus is refused while one remains. Replacing the selected minus at position 0 is
// allowed. Enter and the separator are dropped and backspace passes.
TEST(KeyFilters, TemperatureTakesOneMinus) {
    EXPECT_EQ(SignedKeyFilter(QLatin1Char('-'), QString(), 0, 0), QLatin1Char('-'));
    EXPECT_TRUE(SignedKeyFilter(QLatin1Char('-'), QStringLiteral("-5"), 2, 0).isNull());
    // The minus is selected and will be replaced.
    EXPECT_EQ(SignedKeyFilter(QLatin1Char('-'), QStringLiteral("-5"), 0, 1), QLatin1Char('-'));
    EXPECT_TRUE(SignedKeyFilter(QChar(13), QStringLiteral("5"), 1, 0).isNull());
    EXPECT_TRUE(SignedKeyFilter(QLatin1Char('.'), QStringLiteral("5"), 1, 0).isNull());
    EXPECT_EQ(SignedKeyFilter(QChar(8), QStringLiteral("5"), 1, 0), QChar(8));
}

// The typed separator is replaced by the given one with no check on how many the text already
// holds. Enter and 'e' are dropped, so this filter takes no exponent.
TEST(KeyFilters, PlainDecimalAllowsAnySeparatorCount) {
    EXPECT_EQ(PlainDecimalKeyFilter(QLatin1Char('.'), QLatin1Char(',')), QLatin1Char(','));
    EXPECT_EQ(PlainDecimalKeyFilter(QLatin1Char(','), QLatin1Char('.')), QLatin1Char('.'));
    EXPECT_TRUE(PlainDecimalKeyFilter(QChar(13), QLatin1Char('.')).isNull());
    EXPECT_TRUE(PlainDecimalKeyFilter(QLatin1Char('e'), QLatin1Char('.')).isNull());
}

// ---------------------------------------------------------------- clamping and strokes

struct ClampCase {
    const char* name;
    const char* text;
    int minimum, maximum, defaultValue;
    const char* expected;
    bool beep;
};

class Clamp : public ::testing::TestWithParam<ClampCase> {};

// The result carries both the text to show and whether to beep, so each case checks the corrected
// text and the signal together.
TEST_P(Clamp, TemperatureEdit) {
    const ClampCase& c = GetParam();
    const ClampResult r =
        ClampIntegerEdit(QString::fromLatin1(c.text), c.minimum, c.maximum, c.defaultValue);
    EXPECT_EQ(r.text, QString::fromLatin1(c.expected));
    EXPECT_EQ(r.beep, c.beep);
}

// Text that is not a number, or empty text, falls back to the default and beeps. With a default of
// 0 the field is left empty instead. A value out of range snaps to the nearer bound, as 170 does
// to 150, but passes the Fahrenheit range of -58 to 302 unchanged. A lone "-" stays while 0 lies
// inside the range.
INSTANTIATE_TEST_SUITE_P(
    Texts, Clamp,
    ::testing::Values(ClampCase{"inRange", "25", -50, 150, 20, "25", false},
                      ClampCase{"letters", "2x", -50, 150, 20, "20", true},
                      ClampCase{"lettersFahrenheit", "ab", -58, 302, 68, "68", true},
                      ClampCase{"empty", "", -50, 150, 20, "20", true},
                      ClampCase{"emptyDefaultZero", "", -50, 150, 0, "", true},
                      ClampCase{"aboveMaximum", "170", -50, 150, 20, "150", true},
                      ClampCase{"fahrenheitKeeps170", "170", -58, 302, 68, "170", false},
                      ClampCase{"belowMinimum", "-60", -50, 150, 20, "-50", true},
                      ClampCase{"minusAlone", "-", -50, 150, 20, "-", false},
                      // "-" counts as 0, which lies outside a range that starts above it.
                      ClampCase{"minusAloneOutside", "-", 5, 150, 20, "5", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Under kSoftContact a stroke missing from the new list falls back to its first entry, "Auto".
// kEmpfehlung keeps any text, and kTalix keeps "Auto" even with an empty list.
TEST(KeepStroke, OnlyEntriesOfTheNewListStay) {
    const QStringList soft = {QStringLiteral("Auto"), QStringLiteral("10"), QStringLiteral("40")};
    EXPECT_EQ(KeepStrokeInList(kSoftContact, QStringLiteral("40"), soft), QStringLiteral("40"));
    EXPECT_EQ(KeepStrokeInList(kSoftContact, QStringLiteral("50"), soft), QStringLiteral("Auto"));
    // Empfehlung keeps the text even when its list lacks it.
    EXPECT_EQ(KeepStrokeInList(kEmpfehlung, QStringLiteral("50"), soft), QStringLiteral("50"));
    EXPECT_EQ(KeepStrokeInList(kTalix, QStringLiteral("Auto"), {}), QStringLiteral("Auto"));
}

} // namespace
