// SPDX-License-Identifier: MIT
#include "RtfText.hpp"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace {

// Control words are made of ASCII letters only, so any other byte, including one of a Windows-1252
// character, ends the word.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Destinations whose text is not part of the document's body.
bool skippedDestination(const QByteArray& word) {
    // Compared exactly and case-sensitively. A match sets `skip` on the current group only, so the
    // skipped text ends at the brace that pops that group. Nested groups inherit the flag through
    // the copy made at '{'.
    static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict",
                                           "header", "footer", "headerl", "headerr", "footerl",
                                           "footerr", "listtable", "listoverridetable",
                                           "rsidtbl", "generator", "xmlnstbl", "themedata",
                                           "colorschememapping", "latentstyles", "datastore",
                                           "object", "fldinst", "pn", "pntxta", "pntxtb",
                                           "footnote", "annotation", "bkmkstart", "bkmkend"};
    for (const char* s : kSkipped)
        if (word == s)
            return true;
    return false;
}

// Characters a control word stands for.
QChar symbolOf(const QByteArray& word) {
    // Maps a control word to the character it stands for. `\line` becomes U+2028, which
    // RtfParagraph::text turns into '\n'. `\cell` becomes a tab, so the cells of a row ended by
    // `\row` stay apart.
    struct Symbol {
        const char* word;
        char16_t c;
    };
    static const Symbol kSymbols[] = {{"tab", u'\t'},        {"cell", u'\t'},
                                      {"line", u'\u2028'},   {"emdash", u'\u2014'},
                                      {"endash", u'\u2013'}, {"bullet", u'\u2022'},
                                      {"lquote", u'\u2018'}, {"rquote", u'\u2019'},
                                      {"ldblquote", u'\u201c'}, {"rdblquote", u'\u201d'},
                                      {"emspace", u'\u2003'}, {"enspace", u'\u2002'}};
    for (const Symbol& s : kSymbols)
        if (word == s.word)
            return QChar(s.c);
    // A null QChar means "no symbol"; controlWord tests for it.
    return {};
}

// The state a brace group carries. It is copied at each '{' and dropped at '}', so a format change
// made inside a group ends with it. `ucSkip` starts at 1.
struct Group {
    bool skip = false;   // inside a destination that is not body text
    bool marker = false; // inside the marker text of a list item (\pntext, \listtext)
    int ucSkip = 1;      // fallback characters after \uN
    RtfCharFormat chr;
    RtfParagraphFormat para;
};

// Collects the paragraphs of one document. Runs build up in `m_current` and list-marker text in
// `m_marker` until endParagraph moves both into `m_doc`.
class Reader {
public:
    RtfDocument read(const QByteArray& rtf);

private:
    void text(const Group& g, const QString& s);
    void endParagraph(const Group& g);
    void controlWord(Group& g, const QByteArray& word, bool hasParam, int param);

    RtfDocument m_doc;
    RtfParagraph m_current;
    QString m_marker;
    RtfParagraphFormat m_textFormat; // in force where the current paragraph's text was read
};

void Reader::text(const Group& g, const QString& s) {
    if (g.skip)
        return;
    if (g.marker) {
        m_marker += s;
        return;
    }
    m_textFormat = g.para;
    // Adjacent text with an equal character format joins one run: "ab" and then "c" in the same
    // bold format give the single run "abc".
    if (!m_current.runs.isEmpty() && m_current.runs.back().format == g.chr)
        m_current.runs.back().text += s;
    else
        m_current.runs.push_back({s, g.chr});
}

// The paragraph takes the format in force at its `\par`, not the one where its text was read.
void Reader::endParagraph(const Group& g) {
    m_current.format = g.para;
    // One to three letters or digits, then '.' or ')'. So "1.", "iv)" and "b." give a numbered
    // item, while "-" or "1.2." give a bullet that keeps its own text.
    static const QRegularExpression numbered(QStringLiteral("^[0-9A-Za-z]{1,3}[.)]$"));
    // Trimming drops the tab or blanks that usually follow the marker in the document.
    const QString marker = m_marker.trimmed();
    if (!marker.isEmpty()) {
        if (numbered.match(marker).hasMatch()) {
            m_current.list = RtfListKind::Numbered;
            m_current.marker = marker;
        } else {
            m_current.list = RtfListKind::Bullet;
            // The symbol fonts' bullet arrives as a middle dot or a small letter.
            m_current.marker = marker == u"\u00b7" || marker == u"o" || marker == u"\u00a7"
                                   ? QStringLiteral("\u2022")
                                   : marker;
        }
    }
    // Resetting after the move means neither runs nor marker text carry over into the next
    // paragraph.
    m_doc.paragraphs.push_back(std::move(m_current));
    m_current = {};
    m_marker.clear();
}

void Reader::controlWord(Group& g, const QByteArray& word, bool hasParam, int param) {
    // `\b` and `\b1` switch a flag on; `\b0` switches it off.
    const bool on = !hasParam || param != 0;
    if (skippedDestination(word)) {
        g.skip = true;
    } else if (word == "pntext" || word == "listtext") {
        g.marker = true;
    } else if (word == "par" || word == "row" || word == "page" || word == "sect") {
        // A `\par` inside a skipped destination or a marker group never ends a body paragraph.
        if (!g.skip && !g.marker)
            endParagraph(g);
    } else if (word == "pard") {
        // `\pard` and `\plain` reset to the defaults of RtfParagraphFormat and RtfCharFormat.
        g.para = {};
    } else if (word == "plain") {
        g.chr = {};
    } else if (word == "b") {
        g.chr.bold = on;
    } else if (word == "i") {
        g.chr.italic = on;
    } else if (word == "ul") {
        g.chr.underline = on;
    } else if (word == "ulnone") {
        g.chr.underline = false;
    } else if (word == "fs") {
        // A size outside 1 to 3276 half points, or `\fs` without a number, leaves the size
        // unchanged.
        if (hasParam && param > 0 && param <= 3276)
            g.chr.halfPoints = param;
    } else if (word == "ql") {
        g.para.align = RtfAlign::Left;
    } else if (word == "qc") {
        g.para.align = RtfAlign::Centre;
    } else if (word == "qr") {
        g.para.align = RtfAlign::Right;
    } else if (word == "qj") {
        g.para.align = RtfAlign::Justify;
    } else if (word == "li") {
        // Without a number, `param` is 0, so `\li` alone sets the indent to 0.
        g.para.leftIndent = param;
    } else if (word == "ri") {
        g.para.rightIndent = param;
    } else if (word == "fi") {
        g.para.firstIndent = param;
    } else if (word == "sb") {
        g.para.spaceBefore = param;
    } else if (word == "sa") {
        g.para.spaceAfter = param;
    } else if (const QChar c = symbolOf(word); !c.isNull()) {
        text(g, QString(c));
    }
    // Any other control word changes nothing the reader shows.
}

RtfDocument Reader::read(const QByteArray& rtf) {
    QStringDecoder cp1252("windows-1252");
    // The stack starts with one default group and never shrinks below it, so an unmatched '}' is
    // ignored.
    std::vector<Group> stack{{}};
    int pendingSkip = 0;
    const qsizetype n = rtf.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = rtf[i];
        Group& g = stack.back();
        if (c == '{') {
            stack.push_back(g);
            continue;
        }
        if (c == '}') {
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        // Line breaks in the source are not text; only `\line` and `\par` break lines.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            // Windows-1252 maps each byte to one character, so decoding byte by byte is exact.
            text(g, cp1252.decode(QByteArray(1, c)));
            continue;
        }
        // A control word or symbol.
        if (i + 1 >= n)
            break;
        const char next = rtf[i + 1];
        if (next == '\'') {
            if (i + 3 < n) {
                const QByteArray hex = rtf.mid(i + 2, 2);
                // For "\'e4x" with `i` on the backslash, `i` moves to '4', and the loop's
                // increment continues at 'x'.
                i += 3;
                if (pendingSkip > 0) {
                    --pendingSkip;
                    continue;
                }
                bool ok = false;
                // "e4" gives 228, which Windows-1252 decodes as 'ä'.
                const int code = hex.toInt(&ok, 16);
                if (ok)
                    text(g, cp1252.decode(QByteArray(1, static_cast<char>(code))));
            }
            continue;
        }
        // A control symbol. `\*` skips the whole group, `\\`, `\{` and `\}` give the literal
        // character, `\~` a no-break space and `\_` a no-break hyphen. Any other symbol is
        // dropped.
        if (!isLetter(next)) {
            ++i;
            if (next == '*')
                g.skip = true; // an ignorable destination
            else if (next == '\\' || next == '{' || next == '}')
                text(g, QString(QLatin1Char(next)));
            else if (next == '~')
                text(g, QString(QChar(0xa0)));
            else if (next == '_')
                text(g, QString(QChar(0x2011)));
            continue;
        }
        // For "\fs28 Hello", `word` is "fs", `param` is 28, the blank is consumed and `i` ends
        // just before 'H'.
        qsizetype j = i + 1;
        while (j < n && isLetter(rtf[j]))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && (rtf[k] == '-' || isDigit(rtf[k]))) {
            ++k;
            while (k < n && isDigit(rtf[k]))
                ++k;
        }
        const bool hasParam = k > j;
        // Digits beyond what an int holds count as no sensible value.
        const QByteArray digits = rtf.mid(j, k - j);
        // toInt also yields 0 when the text does not convert.
        const int param = hasParam && digits.size() <= 10 ? digits.toInt() : 0;
        if (k < n && rtf[k] == ' ')
            ++k; // the delimiting blank belongs to the control word
        i = k - 1;
        if (word == "uc" && hasParam) {
            g.ucSkip = std::max(param, 0);
        } else if (word == "u" && hasParam) {
            text(g, QString(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param))));
            pendingSkip = g.ucSkip;
        } else {
            controlWord(g, word, hasParam, param);
        }
    }
    if (!m_current.runs.isEmpty() || !m_marker.isEmpty()) {
        // Text after the last \par keeps the format it was written in, even where the
        // document closes its groups first.
        Group last = stack.back();
        last.para = m_textFormat;
        endParagraph(last);
        // rtfToPlainText then adds no newline after this paragraph.
        m_doc.lastParagraphOpen = true;
    }
    return std::move(m_doc);
}

} // namespace

QString RtfParagraph::text() const {
    QString out;
    for (const RtfRun& r : runs)
        out += r.text;
    // Turns the U+2028 that `\line` produced back into '\n'.
    out.replace(QChar(0x2028), QLatin1Char('\n'));
    return out;
}

// A fresh Reader per call, so no state passes from one document to the next.
RtfDocument parseRtf(const QByteArray& rtf) { return Reader().read(rtf); }

QString rtfToPlainText(const QByteArray& rtf) {
    const RtfDocument doc = parseRtf(rtf);
    QString out;
    for (qsizetype p = 0; p < doc.paragraphs.size(); ++p) {
        const RtfParagraph& para = doc.paragraphs[p];
        if (!para.marker.isEmpty())
            out += para.marker + QLatin1Char('\t');
        out += para.text();
        // Paragraphs "a" (ended by `\par`) and "b" (open) give "a\nb"; a marker "1." gives "1.\t"
        // before the text.
        if (p + 1 < doc.paragraphs.size() || !doc.lastParagraphOpen)
            out += QLatin1Char('\n');
    }
    return out;
}
