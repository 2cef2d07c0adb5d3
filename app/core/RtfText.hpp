// SPDX-License-Identifier: MIT
// A reader for the rich-text (RTF) documents the program ships (the conditions of use): the
// body as paragraphs of formatted runs - bold, italic, underlined, font size, alignment,
// indents and spacing, list items with their marker, line breaks and tabs, escaped characters
// (\'hh in Windows-1252, \uN with its fallback skipped). Font, colour and style tables,
// pictures, ignorable destinations and every control word the reader does not know are
// skipped; their names never reach the text.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>

// Largest conditions-of-use document read; the shipped ones hold a few kilobytes.
inline constexpr std::size_t kMaxRtfBytes = std::size_t{8} << 20;

struct RtfCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24; // \fsN: the font size in half points (RTF's default is 12 pt)

    bool operator==(const RtfCharFormat&) const = default;
};

struct RtfRun {
    QString text; // a line break inside a paragraph is QChar::LineSeparator
    RtfCharFormat format;
};

enum class RtfAlign { Left, Centre, Right, Justify };

// Lengths in twips (1/20 point), as the document writes them.
struct RtfParagraphFormat {
    int leftIndent = 0;  // \liN
    int rightIndent = 0; // \riN
    int firstIndent = 0; // \fiN, relative to the left indent (negative for a hanging marker)
    int spaceBefore = 0; // \sbN
    int spaceAfter = 0;  // \saN
    RtfAlign align = RtfAlign::Left;

    bool operator==(const RtfParagraphFormat&) const = default;
};

enum class RtfListKind { None, Bullet, Numbered };

struct RtfParagraph {
    RtfParagraphFormat format;
    QList<RtfRun> runs;
    RtfListKind list = RtfListKind::None;
    QString marker; // the marker text of a list item ("•", "1."), empty otherwise

    // The runs' text, line breaks as '\n'.
    QString text() const;
};

struct RtfDocument {
    QList<RtfParagraph> paragraphs; // in order; a paragraph ended by \par, then any trailing text
    bool lastParagraphOpen = false; // the last paragraph was not ended by \par
};

RtfDocument parseRtf(const QByteArray& rtf);

// The document as plain text: each ended paragraph followed by '\n', list items led by their
// marker and a tab.
QString rtfToPlainText(const QByteArray& rtf);
