// SPDX-License-Identifier: MIT
// The conditions-of-use documents: their plain text and their formatted paragraphs.
#include "core/RtfText.hpp"

#include <QFile>

#include <iterator>

#include <gtest/gtest.h>

namespace {

TEST(RtfText, BodyTextWithoutTablesAndWithEscapes) {
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\generator Writer;}\\f0\\fs20{\\b Nutzungsbedingungen}\\par\n"
        "Sto\\'dfd\\'e4mpfer\\tab 50\\{mm\\}\\line\\uc1\\u8364?100 \\\\ Ende\\par}";
    EXPECT_EQ(rtfToPlainText(rtf), QString::fromUtf8("Nutzungsbedingungen\nStoßdämpfer\t50{mm}\n€100 \\ Ende\n"));
}

// Paragraphs, runs and lists as a word processor writes them.
TEST(RtfText, ParagraphsKeepTheirRunsAndFormats) {
    // Six paragraphs: the final "\pard\qj after" has no \par, so it stays open as the sixth
    // paragraph and lastParagraphOpen is set.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\f0\\fs20"
        "\\pard\\qc\\sa160{\\b\\fs28 Title}\\par\n"
        "\\pard\\sb120\\li360\\fi-180 Plain {\\b bold} {\\i italic\\i0  upright} "
        "\\ul under\\ulnone  end\\line next\\par\n"
        "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}\\fi-360\\li720 one\\par\n"
        "{\\pntext\\f1\\'b7\\tab}two\\par\n"
        "\\pard{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}\\li720 second\\par\n"
        "\\pard\\qj after}";
    const RtfDocument d = parseRtf(rtf);
    ASSERT_EQ(d.paragraphs.size(), 6);
    EXPECT_TRUE(d.lastParagraphOpen);

    const RtfParagraph& title = d.paragraphs[0];
    // \qc, \sa160 and \b\fs28 inside the title's group give a centred paragraph with 160 after and
    // one bold run at 28 half points.
    EXPECT_EQ(title.format.align, RtfAlign::Centre);
    EXPECT_EQ(title.format.spaceAfter, 160);
    ASSERT_EQ(title.runs.size(), 1);
    EXPECT_TRUE(title.runs[0].format.bold);
    EXPECT_EQ(title.runs[0].format.halfPoints, 28);
    EXPECT_EQ(title.list, RtfListKind::None);

    const RtfParagraph& body = d.paragraphs[1];
    EXPECT_EQ(body.format.align, RtfAlign::Left); // \pard resets the paragraph
    EXPECT_EQ(body.format.spaceBefore, 120);
    EXPECT_EQ(body.format.leftIndent, 360);
    EXPECT_EQ(body.format.firstIndent, -180);
    // text() joins the runs, and the run holding \line shows U+2028 there as "\n".
    EXPECT_EQ(body.text(), QStringLiteral("Plain bold italic upright under end\nnext"));
    struct Expected {
        const char* text;
        bool bold, italic, underline;
    };
    // A run ends at each format change, and neighbouring text of equal format joins across a group
    // end: after "\i0" the delimiter space is consumed, so " upright" and the space after the
    // closing brace form " upright "; every run keeps the \fs20 of the header.
    const Expected runs[] = {{"Plain ", false, false, false}, {"bold", true, false, false},
                             {" ", false, false, false},      {"italic", false, true, false},
                             {" upright ", false, false, false}, {"under", false, false, true},
                             {" end\u2028next", false, false, false}};
    ASSERT_EQ(body.runs.size(), std::size(runs));
    for (size_t i = 0; i < std::size(runs); ++i) {
        SCOPED_TRACE(runs[i].text);
        const RtfRun& r = body.runs[static_cast<qsizetype>(i)];
        EXPECT_EQ(r.text, QString::fromUtf8(runs[i].text));
        EXPECT_EQ(r.format.bold, runs[i].bold);
        EXPECT_EQ(r.format.italic, runs[i].italic);
        EXPECT_EQ(r.format.underline, runs[i].underline);
        EXPECT_EQ(r.format.halfPoints, 20);
    }

    // Bullets from the symbol font, a numbered item, then a plain paragraph again.
    for (int i : {2, 3}) {
        EXPECT_EQ(d.paragraphs[i].list, RtfListKind::Bullet);
        EXPECT_EQ(d.paragraphs[i].marker, QStringLiteral("\u2022"));
        EXPECT_EQ(d.paragraphs[i].format.leftIndent, 720);
    }
    EXPECT_EQ(d.paragraphs[2].text(), QStringLiteral("one"));
    EXPECT_EQ(d.paragraphs[3].text(), QStringLiteral("two"));
    // The \pntext "2.\tab" gives the marker "2." without its tab, and the \pard before "after"
    // ends the list.
    EXPECT_EQ(d.paragraphs[4].list, RtfListKind::Numbered);
    EXPECT_EQ(d.paragraphs[4].marker, QStringLiteral("2."));
    EXPECT_EQ(d.paragraphs[4].text(), QStringLiteral("second"));
    EXPECT_EQ(d.paragraphs[5].list, RtfListKind::None);
    EXPECT_EQ(d.paragraphs[5].format.align, RtfAlign::Justify);

    // List paragraphs come out as marker, tab and text, and the open last paragraph gets no
    // closing newline.
    EXPECT_EQ(rtfToPlainText(rtf),
              QString::fromUtf8("Title\nPlain bold italic upright under end\nnext\n\u2022\tone\n"
                                "\u2022\ttwo\n2.\tsecond\nafter"));
}

// Control words and destinations the reader does not know never reach the text.
TEST(RtfText, UnknownControlWordsAreSkipped) {
    struct Case {
        const char* name;
        const char* rtf;
        const char* text;
    };
    // Unknown words are dropped with their parameters, even a 14-digit one; a \* destination drops
    // its content including \b; \info, \stylesheet and the tables give no text; \| and \- vanish;
    // a trailing word without a closing brace still ends the reading.
    const Case cases[] = {
        {"unknown words with and without values",
         "{\\rtf1\\expndtw-3\\kerning1 \\noproof A\\zz99999999999999 B\\par}", "AB\n"},
        {"an ignorable destination", "{\\rtf1 A{\\*\\unknowndest secret \\b words}B\\par}", "AB\n"},
        {"tables of fonts, colours and styles",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s1 Heading;}}"
         "{\\info{\\title T}}A\\par}",
         "A\n"},
        {"a control symbol it does not know", "{\\rtf1 A\\|B\\-C\\par}", "ABC\n"},
        {"a word at the very end", "{\\rtf1 A\\par\\unknown", "A\n"},
        {"sizes out of range keep the size", "{\\rtf1\\fs-4 A\\fs99999 B\\par}", "AB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtfToPlainText(QByteArray(c.rtf)), QString::fromUtf8(c.text));
    }
    const RtfDocument sizes = parseRtf("{\\rtf1\\fs-4 A\\fs99999 B\\par}");
    ASSERT_EQ(sizes.paragraphs.size(), 1);
    // \fs-4 and \fs99999 are ignored, so the run keeps the starting size of 24 half points.
    EXPECT_EQ(sizes.paragraphs[0].runs[0].format.halfPoints, 24);
}

// The shipped documents: a title, numbered headings, bold words and a bullet list.
TEST(RtfText, ShippedConditionsHaveHeadingsBoldWordsAndAList) {
    // QEL_SOURCE_DIR is a compile definition pointing at the source tree; a heading counts as a
    // paragraph with a single bold run at 22 half points, and only bold runs inside paragraphs of
    // two or more runs count as bold words.
    for (const char* country : {"Germany", "UK", "USA", "France"}) {
        SCOPED_TRACE(country);
        QFile f(QStringLiteral(QEL_SOURCE_DIR "/data/program/licence%1.rtf").arg(QLatin1String(country)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const RtfDocument d = parseRtf(f.readAll());
        ASSERT_FALSE(d.paragraphs.isEmpty());
        const RtfRun& title = d.paragraphs[0].runs.front();
        EXPECT_TRUE(title.format.bold);
        EXPECT_EQ(title.format.halfPoints, 28);
        int headings = 0;
        int bullets = 0;
        int boldInText = 0;
        for (const RtfParagraph& p : d.paragraphs) {
            if (p.runs.size() == 1 && p.runs[0].format.bold && p.runs[0].format.halfPoints == 22)
                ++headings;
            if (p.list == RtfListKind::Bullet)
                ++bullets;
            if (p.runs.size() > 1)
                for (const RtfRun& r : p.runs)
                    boldInText += r.format.bold ? 1 : 0;
        }
        EXPECT_EQ(headings, 5);
        EXPECT_EQ(bullets, 4);
        EXPECT_GE(boldInText, 2);
    }
}

// Each shipped document must give over 500 characters with no backslash and no font name leaked
// from the font table; the German one must contain "Stoßdämpfern", so its escaped umlauts are
// decoded.
TEST(RtfText, ShippedConditionsReadAsText) {
    for (const char* country : {"Germany", "UK", "USA", "France"}) {
        QFile f(QStringLiteral(QEL_SOURCE_DIR "/data/program/licence%1.rtf").arg(QLatin1String(country)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << country;
        const QString text = rtfToPlainText(f.readAll());
        EXPECT_GT(text.size(), 500) << country;
        EXPECT_FALSE(text.contains(u'\\')) << country;
        EXPECT_FALSE(text.contains(QStringLiteral("Arial"))) << country;
        EXPECT_FALSE(text.contains(QStringLiteral("Symbol"))) << country;
    }
    QFile de(QStringLiteral(QEL_SOURCE_DIR "/data/program/licenceGermany.rtf"));
    ASSERT_TRUE(de.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtfToPlainText(de.readAll()).contains(QString::fromUtf8("Stoßdämpfern")));
}

} // namespace
