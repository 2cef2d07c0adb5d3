// SPDX-License-Identifier: MIT
// The accessory grids: preparation from the library's lists and the choice rules.
#include "bridge/Accessories.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <gtest/gtest.h>

using namespace bridge;

namespace {

// German texts let the tests tell which text the grid wrote into note and choice cells.
AccessoryTexts texts() {
    AccessoryTexts t;
    t.yes = QStringLiteral("ja");
    t.no = QStringLiteral("nein");
    t.recommended = QStringLiteral("Empfehlung");
    t.specialType = QStringLiteral("Sondertype");
    t.headers = {QStringLiteral("Artikel"), QStringLiteral("Bezeichnung"),
                 QStringLiteral("Hinweise"), QStringLiteral("Auswahl")};
    return t;
}

// The description "d_<article>" shows whether a description was expanded (the sample expander
// upper-cases it). The picture is the lower-cased article plus ".png".
AccessoryRecord record(const char* article, const char* code, const char* typeExt = "") {
    AccessoryRecord r;
    r.article = QString::fromUtf8(article);
    r.code = QString::fromLatin1(code);
    r.description = QStringLiteral("d_") + r.article;
    r.price = QStringLiteral("12.00");
    r.typeExt = QString::fromLatin1(typeExt);
    r.picture = r.article.toLower() + QStringLiteral(".png");
    return r;
}

// Two grouped options, a recommended, a possible, an unsuitable and an other-code accessory.
std::vector<AccessoryRecord> sample() {
    // Both "Ausführung" records carry a type extension, and the tests treat them as one option
    // group. FF33 (code 1) gets the recommendation note, RZ33 (2) and XX (9) the special-type
    // note, FF150 (0) none.
    return {record("Ausführung OK", "2", "-OK"), record("Ausführung NC", "2", "-NC"),
            record("FF33", "1"),  record("RZ33", "2"), record("FF150", "0"), record("XX", "9")};
}

AccessoryGrid sampleGrid() {
    // The expander upper-cases, so expanded descriptions read "D_<article>".
    return AccessoryGrid(QStringLiteral("sgAccessories0"), sample(), texts(),
                         [](const QString& d) { return d.toUpper(); });
}

TEST(AccessoryGrid, FillsHeaderAndColumnsFromTheRecords) {
    const AccessoryGrid g = sampleGrid();
    // Row 0 holds the headers, so six records give seven rows and record i sits at row i + 1.
    ASSERT_EQ(g.rowCount(), 7);
    EXPECT_EQ(g.cell(AccArticle, 0), u"Artikel");
    EXPECT_EQ(g.cell(AccChoice, 0), u"Auswahl");
    EXPECT_EQ(g.cell(AccArticle, 3), u"FF33");
    EXPECT_EQ(g.cell(AccDescription, 3), u"D_FF33"); // expanded
    EXPECT_EQ(g.cell(AccPrice, 3), u"12.00");
    EXPECT_EQ(g.cell(AccTypeExt, 1), u"-OK");
    // Row 5 is FF150 with its code "0".
    EXPECT_EQ(g.cell(AccCode, 5), u"0");
    EXPECT_EQ(g.cell(AccPicture, 3), u"ff33.png");
    // Note and choice follow the suitability code.
    struct Expect { int row; const char* note; const char* choice; };
    // Only the recommended FF33 starts chosen. The possible and other-code rows show "Sondertype"
    // and the unsuitable one no note, all three unchosen.
    for (const Expect e : {Expect{3, "Empfehlung", "ja"}, Expect{4, "Sondertype", "nein"},
                           Expect{5, "", "nein"}, Expect{6, "Sondertype", "nein"}}) {
        EXPECT_EQ(g.cell(AccNote, e.row), QString::fromLatin1(e.note)) << e.row;
        EXPECT_EQ(g.cell(AccChoice, e.row), QString::fromLatin1(e.choice)) << e.row;
    }
    // A row past the end gives a null QString, not a crash.
    EXPECT_EQ(g.cell(AccArticle, 7), QString()); // outside
}

TEST(AccessoryGrid, ChoosingAGroupedRowUnchoosesTheOthersOfTheGroup) {
    AccessoryGrid g = sampleGrid();
    const AccessoryTexts t = texts();
    // toggle reports whether the row took the change.
    EXPECT_TRUE(g.toggle(1, t));
    EXPECT_TRUE(g.chosen(1, t.yes));
    // Rows 1 and 2 are one group, so choosing row 2 unchooses row 1.
    EXPECT_TRUE(g.toggle(2, t));
    EXPECT_FALSE(g.chosen(1, t.yes));
    EXPECT_TRUE(g.chosen(2, t.yes));
    // FF33 started chosen as the recommended accessory and stays so.
    EXPECT_TRUE(g.chosen(3, t.yes)); // ungrouped rows are not touched
    // Choosing a chosen one unchooses it.
    EXPECT_TRUE(g.toggle(2, t));
    EXPECT_FALSE(g.chosen(2, t.yes));
    EXPECT_TRUE(g.toggle(3, t));
    EXPECT_FALSE(g.chosen(3, t.yes));
}

TEST(AccessoryGrid, UnsuitableRowsAndTheHeaderCannotBeChosen) {
    AccessoryGrid g = sampleGrid();
    const AccessoryTexts t = texts();
    // FF150 has code 0. The header row and row 99 refuse too, and their cells are left as they
    // were.
    EXPECT_FALSE(g.selectable(5));
    EXPECT_FALSE(g.toggle(5, t));
    EXPECT_EQ(g.cell(AccChoice, 5), u"nein");
    EXPECT_FALSE(g.toggle(0, t));
    EXPECT_EQ(g.cell(AccChoice, 0), u"Auswahl");
    EXPECT_FALSE(g.toggle(99, t));
    // Any other code can be chosen.
    EXPECT_TRUE(g.toggle(6, t));
    EXPECT_TRUE(g.chosen(6, t.yes));
}

TEST(AccessoryGrid, OnlyTheFirstRecommendedOptionOfAGroupStartsChosen) {
    // An empty expander leaves descriptions as given.
    const AccessoryGrid g(QStringLiteral("g"),
                          {record("A", "1", "-A"), record("B", "1", "-B"), record("C", "1")},
                          texts(), {});
    // A and B are both recommended in one group, but only A, the first, starts chosen. C has no
    // group and starts chosen as well.
    EXPECT_TRUE(g.chosen(1, QStringLiteral("ja")));
    EXPECT_FALSE(g.chosen(2, QStringLiteral("ja")));
    EXPECT_TRUE(g.chosen(3, QStringLiteral("ja")));
    EXPECT_EQ(g.cell(AccDescription, 1), u"d_A"); // no expander: as given
}

TEST(AccessoryGrid, AStoredChoiceComesBackExactly) {
    AccessoryGrid g = sampleGrid();
    const AccessoryTexts t = texts();
    // The proposed FF33 goes, the second option of the group and RZ33 come; FF150 cannot be
    // chosen and QQ is not offered: both are named.
    const QStringList missing = g.choose(
        {QStringLiteral("Ausführung NC"), QStringLiteral("RZ33"), QStringLiteral("FF150"),
         QStringLiteral("QQ")},
        t);
    EXPECT_EQ(missing, (QStringList{QStringLiteral("FF150"), QStringLiteral("QQ")}));
    QStringList chosen;
    for (const ChosenAccessory& a : g.chosenAccessories(t.yes))
        chosen << a.article;
    EXPECT_EQ(chosen, (QStringList{QStringLiteral("Ausführung NC"), QStringLiteral("RZ33")}));
    // Two of one group: the last one stands, as when clicked one after the other.
    g.choose({QStringLiteral("Ausführung OK"), QStringLiteral("Ausführung NC")}, t);
    EXPECT_FALSE(g.chosen(1, t.yes));
    EXPECT_TRUE(g.chosen(2, t.yes));
    // An empty choice leaves nothing chosen.
    EXPECT_TRUE(g.choose({}, t).isEmpty());
    EXPECT_TRUE(g.chosenAccessories(t.yes).empty());
}

TEST(AccessoryGrid, ChosenAccessoriesAreWhatThePrintReads) {
    AccessoryGrid g = sampleGrid();
    const AccessoryTexts t = texts();
    // No option of the group starts chosen here (code 2), so this toggle chooses "Ausführung NC".
    g.toggle(2, t);
    // Entries come in row order and carry the type extension and the expanded description.
    const auto chosen = g.chosenAccessories(t.yes);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].article, u"Ausführung NC");
    EXPECT_EQ(chosen[0].typeExt, u"-NC");
    EXPECT_EQ(chosen[1].article, u"FF33");
    EXPECT_EQ(chosen[1].description, u"D_FF33");
}

TEST(AccessoryLists, OneGridPerEntryNoneForTheSpecialType) {
    AccessoryAnswer answer;
    answer.articles = {QStringLiteral("KV3325-3"), QStringLiteral("KV3350-2")};
    // Two answer entries, one list of records each.
    answer.rows = {sample(), {record("AH33", "1")}};
    AccessoryLists lists;
    EXPECT_FALSE(lists.prepared());
    // Three designations but two answer entries: the third gets a grid of headers only. Grids are
    // named "sgAccessories<index>".
    lists.prepare(answer, {QStringLiteral("KV3325-3"), QStringLiteral("KV3350-2"),
                           QStringLiteral("KV600-2")}, texts(), {});
    EXPECT_TRUE(lists.prepared());
    ASSERT_EQ(lists.count(), 3);
    EXPECT_EQ(lists.grid(0)->name(), u"sgAccessories0");
    EXPECT_EQ(lists.grid(1)->rowCount(), 2);
    EXPECT_EQ(lists.grid(2)->rowCount(), 1); // the library listed nothing: headers only
    // An index past the grids gives nullptr, and its chosen accessories are empty.
    EXPECT_EQ(lists.grid(3), nullptr);
    EXPECT_TRUE(lists.chosenAccessories(7).empty());

    // invalidate drops the prepared state so that prepare runs afresh.
    lists.invalidate();
    EXPECT_FALSE(lists.prepared());
    // A designation of "Sondertype" gets no grid, so the lists end empty.
    lists.prepare(answer, {QStringLiteral("Sondertype")}, texts(), {});
    EXPECT_TRUE(lists.prepared());
    EXPECT_EQ(lists.count(), 0);
}

TEST(AccessoryDescription, KeysAreExpandedOtherTextsShownAsTheyStand) {
    // The translation table is shared state; it is filled here and cleared at the end so other
    // tests do not see it.
    currentTranslations().assign({QStringLiteral("p_Gewinde"), QStringLiteral("acc_cap")},
                                 {QStringLiteral("Thread"), QStringLiteral("Cap")});
    ProductInfoLists lists;
    // The thread entry is appended after the translated key "p_Gewinde".
    lists.lists[ProductInfoLists::lbProductsGewinde] = QStringList{QStringLiteral("M33x1,5")};
    EXPECT_EQ(accessoryDescription(QStringLiteral("acc_cap"), lists, 0, false), u"Cap");
    // CountryCode is global and is put back after the check made with "Germany".
    const QString country = shellSettings().CountryCode;
    shellSettings().CountryCode = QStringLiteral("Germany");
    EXPECT_EQ(accessoryDescription(QStringLiteral("p_Gewinde"), lists, 0, false), u"Thread M33x1,5");
    shellSettings().CountryCode = country;
    // Text in double quotes is shown without them and is not looked up.
    EXPECT_EQ(accessoryDescription(QStringLiteral("\"Literal\""), lists, 0, false), u"Literal");
    const QString plain = QString::fromUtf8("Flansch für Gewinde M33x1,5");
    // Text that is not a key stays exactly as it stands.
    EXPECT_EQ(accessoryDescription(plain, lists, 0, false), plain);
    currentTranslations().clear();
}

// The catalogue writes accessory descriptions in German; the grid shows the translation of
// "acc_<article>" in the program's language, for the window and every print alike.
TEST(AccessoryGrid, DescriptionsSpeakTheLanguageOfTheProgram) {
    // A translation of "acc_<article>" replaces the expanded catalogue text.
    currentTranslations().assign({QStringLiteral("acc_FF33")},
                                 {QStringLiteral("PU damping cap for thread M33x1.5")});
    const AccessoryGrid g = sampleGrid();
    EXPECT_EQ(g.cell(AccDescription, 3), u"PU damping cap for thread M33x1.5");
    // RZ33 has no translation, so the expander's result stays.
    EXPECT_EQ(g.cell(AccDescription, 4), u"D_RZ33"); // no translation: the catalogue's text
    currentTranslations().clear();
}

} // namespace

