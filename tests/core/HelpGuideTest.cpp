// SPDX-License-Identifier: MIT
// The user guide: its sections and keyword index, the section of each window, and the guides the
// build writes into the program folder for every country.
#include "core/HelpGuide.hpp"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace {

// A small guide with four sections, each an anchor followed by an h2 heading. The first heading
// holds markup, the second section's keyword list has an entry of only spaces, the third has no
// keywords, and "mass range" belongs to both the second and the fourth section.
const QString kGuide = QStringLiteral(R"(<html><body><h1>Guide</h1>
<a name="start"></a><h2>Getting <b>started</b></h2>
<!-- keywords: main window; exit -->
<p>Text</p>
<a name="limits"></a><h2>Limit values</h2>
<!-- keywords: Fallhöhe; mass range;  ; Höchste Taktzahl -->
<a name="plain"></a><h2>No keywords</h2>
<a name="more"></a><h2>More limits</h2>
<!-- keywords: mass range -->
</body></html>)");

// Reduces index or search results to their keyword strings in order, so one QStringList comparison
// checks both which entries were hit and how they are sorted.
QStringList keywordsOf(const QList<HelpIndexEntry>& entries) {
    QStringList k;
    for (const HelpIndexEntry& e : entries)
        k << e.keyword;
    return k;
}

// Four sections are expected, one per anchor. Titles lose their markup, so "Getting
// <b>started</b>" becomes "Getting started". Keywords are split on semicolons and kept in file
// order.
TEST(HelpGuide, ReadsSectionsTitlesAndKeywords) {
    HelpGuide g;
    g.parse(kGuide);
    ASSERT_EQ(g.sections().size(), 4);
    EXPECT_EQ(g.sections()[0].anchor, QStringLiteral("start"));
    EXPECT_EQ(g.sections()[0].title, QStringLiteral("Getting started"));
    EXPECT_EQ(g.sections()[0].keywords, (QStringList{QStringLiteral("main window"), QStringLiteral("exit")}));
    EXPECT_EQ(g.sections()[1].keywords.size(), 3); // the blank entry is dropped
    EXPECT_TRUE(g.sections()[2].keywords.isEmpty());
    EXPECT_TRUE(g.hasSection(QStringLiteral("limits")));
    EXPECT_FALSE(g.hasSection(QStringLiteral("units")));
}

// "mass range" is a keyword of two sections, so each hit's label adds its section title after an
// en dash, in section order. "exit" belongs only to "start" and is labelled by the bare keyword.
TEST(HelpGuide, AKeywordOfSeveralSectionsNamesItsSection) {
    HelpGuide g;
    g.parse(kGuide);
    QStringList labels;
    for (const HelpIndexEntry& e : g.search(QStringLiteral("mass range")))
        labels << e.label;
    EXPECT_EQ(labels, (QStringList{QString::fromUtf8("mass range \u2013 Limit values"),
                                   QString::fromUtf8("mass range \u2013 More limits")}));
    // A keyword of one section is shown as it is.
    EXPECT_EQ(g.search(QStringLiteral("exit")).front().label, QStringLiteral("exit"));
}

// Inside one section, "units" and "Units" differ only in case and give one entry, written "Units",
// and the doubled "inches" gives one entry. The expected order, inches, Units, Zoll, is sorted
// without regard to case.
TEST(HelpGuide, EveryKeywordIsListedOncePerSection) {
    HelpGuide g;
    g.parse(QStringLiteral(R"(<a name="units"></a><h2>Units</h2>
<!-- keywords: units; Units; inches; inches; Zoll -->)"));
    EXPECT_EQ(keywordsOf(g.index()),
              (QStringList{QStringLiteral("inches"), QStringLiteral("Units"), QStringLiteral("Zoll")}));
    for (const HelpIndexEntry& e : g.index())
        EXPECT_EQ(e.label, e.keyword); // one section: no section names added
}

// 4 + 6 counts the four section titles plus six keyword entries: main window, exit, Fallhöhe,
// Höchste Taktzahl and "mass range" once for each of its two sections. "exit" comes first in the
// case-insensitive order.
TEST(HelpGuide, KeywordSearchIgnoresCaseAndAccentsAndPutsPrefixesFirst) {
    HelpGuide g;
    g.parse(kGuide);
    // The index holds every keyword and every title, sorted.
    EXPECT_EQ(keywordsOf(g.index()).size(), 4 + 6);
    EXPECT_EQ(g.index().front().keyword, QStringLiteral("exit"));

    // "FALLHOHE" finds "Fallhöhe", so the match folds both letter case and the umlaut.
    const QList<HelpIndexEntry> drop = g.search(QStringLiteral("FALLHOHE"));
    ASSERT_EQ(drop.size(), 1);
    EXPECT_EQ(drop[0].anchor, QStringLiteral("limits"));
    // "ma" starts "main window" and both "mass range" entries. The hits keep index order.
    EXPECT_EQ(keywordsOf(g.search(QStringLiteral("ma"))),
              (QStringList{QStringLiteral("main window"), QStringLiteral("mass range"),
                           QStringLiteral("mass range")}));
    // A part inside a word is found after the words that start with it.
    EXPECT_EQ(keywordsOf(g.search(QStringLiteral("zahl"))),
              (QStringList{QStringLiteral("Höchste Taktzahl")}));
    // A query that matches nothing gives an empty list rather than the whole index.
    EXPECT_TRUE(g.search(QStringLiteral("zzz")).isEmpty());
    // A query of only blanks returns every index entry.
    EXPECT_EQ(g.search(QStringLiteral("  ")).size(), g.index().size());
}

// Maps a window's object name to the anchor of its guide section. An unknown name, such as Qt's
// own viewport widget, gives an empty string.
TEST(HelpGuide, WindowsFindTheirSections) {
    EXPECT_EQ(helpSectionForWindow(QStringLiteral("berechform")), QStringLiteral("calculation"));
    EXPECT_EQ(helpSectionForWindow(QStringLiteral("hauptformular")), QStringLiteral("cases"));
    EXPECT_EQ(helpSectionForWindow(QStringLiteral("grenzformular")), QStringLiteral("limits"));
    EXPECT_TRUE(helpSectionForWindow(QStringLiteral("qt_scrollarea_viewport")).isEmpty());
}

// A country with no guide of its own ("Italy") falls back to help/UK/index.html. When not even
// that file exists, the path is empty.
TEST(HelpGuide, MissingCountryFallsBackToTheUKGuide) {
    const QString program = QStringLiteral(QEL_PROGRAM_DIR);
    EXPECT_TRUE(HelpGuide::guidePath(program, QStringLiteral("Italy")).endsWith(u"help/UK/index.html"));
    EXPECT_TRUE(HelpGuide::guidePath(QStringLiteral("/nonexistent"), QStringLiteral("UK")).isEmpty());
}

// The guides the build wrote: the same sections in every language, every window's section
// present, every picture found, no placeholder left.
class ShippedGuide : public ::testing::TestWithParam<const char*> {};

// Reads the guide the build wrote for one country. A leftover "{{" would be a template field that
// was never filled in.
TEST_P(ShippedGuide, IsCompleteAndFindsItsPictures) {
    const QString path = QStringLiteral(QEL_PROGRAM_DIR "/help/%1/index.html").arg(QLatin1String(GetParam()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(html.contains(QStringLiteral("{{")));
    EXPECT_FALSE(html.contains(QStringLiteral("******"))); // a key without text

    HelpGuide g;
    g.parse(html);
    QStringList anchors;
    for (const HelpSection& s : g.sections()) {
        anchors << s.anchor;
        EXPECT_FALSE(s.title.isEmpty());
        // Every section needs at least three keywords in every language. The stream output names
        // the failing section.
        EXPECT_GE(s.keywords.size(), 3) << s.anchor.toStdString();
    }
    // The twelve anchors, in this order, must be the same in every country's guide, while the
    // titles are translated.
    EXPECT_EQ(anchors, (QStringList{QStringLiteral("start"), QStringLiteral("cases"),
                                    QStringLiteral("calculation"), QStringLiteral("results"),
                                    QStringLiteral("limits"), QStringLiteral("emergency"),
                                    QStringLiteral("talix"), QStringLiteral("calculators"),
                                    QStringLiteral("projects"), QStringLiteral("printing"),
                                    QStringLiteral("units"), QStringLiteral("languages")}));
    // Every window listed here must map to an anchor that exists in this guide.
    for (const char* window : {"hauptformular", "berechform", "grenzformular", "frmNotStopp",
                               "kraftform", "projektform", "briefkopfform", "frmAccessories"})
        EXPECT_TRUE(g.hasSection(helpSectionForWindow(QString::fromLatin1(window)))) << window;

    // Each image source is resolved against the folder of the guide file itself, not the working
    // directory.
    static const QRegularExpression image(QStringLiteral(R"re(<img src="([^"]+)")re"));
    int pictures = 0;
    // The counter steps in the loop header, so each matched picture counts once even when its file
    // check fails.
    for (auto it = image.globalMatch(html); it.hasNext(); ++pictures) {
        const QString src = it.next().captured(1);
        EXPECT_TRUE(QFileInfo::exists(QFileInfo(path).dir().filePath(src))) << src.toStdString();
    }
    EXPECT_EQ(pictures, 21); // every case of the catalogue
}

// The units section says what the program does: both choices kept for the next start, and the
// units it starts in before any choice, imperial in the USA only.
TEST_P(ShippedGuide, UnitsSectionSaysTheChoiceIsKeptAndWhereItStartsImperial) {
    // Each entry pairs a country with phrases its units section must contain. Only the entry that
    // equals the test parameter is checked.
    struct Wording {
        const char* country;
        std::vector<const char*> phrases;
    };
    const Wording wordings[] = {
        {"Germany", {"merkt sich beide Einstellungen", "beim nächsten Start",
                     "startet es in zölligen Einheiten, wenn das Land USA", "metrischen Einheiten für jedes andere Land"}},
        {"UK", {"remembers both choices", "starts with them next time",
                "starts in imperial units when the country is the USA", "metric units for every other country"}},
        {"USA", {"remembers both choices", "starts with them next time",
                 "starts in imperial units when the country is the USA", "metric units for every other country"}},
        {"France", {"retient les deux choix", "au prochain démarrage",
                    "démarre en unités impériales lorsque le pays est les", "unités métriques pour tout autre pays"}},
    };
    const QString path = QStringLiteral(QEL_PROGRAM_DIR "/help/%1/index.html").arg(QLatin1String(GetParam()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QString html = QString::fromUtf8(f.readAll());
    // The units section runs from its anchor to the next anchor. Searching from from + 1 skips the
    // units anchor itself.
    const qsizetype from = html.indexOf(QStringLiteral("<a name=\"units\">"));
    const qsizetype to = html.indexOf(QStringLiteral("<a name="), from + 1);
    ASSERT_GE(from, 0);
    // The section's text with its lines joined.
    const QString section =
        html.mid(from, to - from).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const Wording& w : wordings) {
        if (QLatin1String(w.country) != QLatin1String(GetParam()))
            continue;
        for (const char* phrase : w.phrases)
            EXPECT_TRUE(section.contains(QString::fromUtf8(phrase))) << phrase;
    }
    HelpGuide g;
    g.parse(html);
    // Searching "USA" must lead first to the units section in each language's guide.
    const QList<HelpIndexEntry> usa = g.search(QStringLiteral("USA"));
    ASSERT_FALSE(usa.isEmpty());
    EXPECT_EQ(usa.front().anchor, QStringLiteral("units"));
}

// The printing section tells what the prints do: the offer table with prices is a setting that
// is off until the user switches it on, under the menu text the window shows.
TEST_P(ShippedGuide, PrintingNamesTheOfferTableSetting) {
    const QString path = QStringLiteral(QEL_PROGRAM_DIR "/help/%1/index.html").arg(QLatin1String(GetParam()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString html = QString::fromUtf8(f.readAll());
    // UK and USA share the English menu text.
    const QString country = QLatin1String(GetParam());
    const QString setting = country == u"Germany"  ? QStringLiteral("Angebotstabelle drucken")
                            : country == u"France" ? QStringLiteral("Imprimer le tableau d'offre")
                                                   : QStringLiteral("Print the offer table");
    // The printing section is the text between its anchor and the units anchor, which follows it
    // in the anchor order above.
    const qsizetype printing = html.indexOf(QStringLiteral("name=\"printing\""));
    const qsizetype units = html.indexOf(QStringLiteral("name=\"units\""));
    ASSERT_GT(printing, 0);
    const QString section = html.mid(printing, units - printing);
    EXPECT_TRUE(section.contains(setting)) << section.toStdString();
    // This wording must not appear anywhere in the guide, not only outside the printing section.
    EXPECT_FALSE(html.contains(QStringLiteral("offer of the chosen product with its price")));
}

// Each ShippedGuide test runs once for each of the four country folders.
INSTANTIATE_TEST_SUITE_P(Countries, ShippedGuide,
                         ::testing::Values("Germany", "UK", "USA", "France"));

} // namespace
