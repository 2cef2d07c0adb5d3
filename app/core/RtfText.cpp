// SPDX-License-Identifier: MIT
#include "RtfText.hpp"

#include <QStringDecoder>

#include <vector>

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Destinations whose text is not part of the document's body.
bool skippedDestination(const QByteArray& word) {
    static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict",
                                           "header", "footer", "headerl", "headerr", "footerl",
                                           "footerr", "listtable", "listoverridetable",
                                           "rsidtbl", "generator", "xmlnstbl", "themedata",
                                           "colorschememapping", "latentstyles", "datastore",
                                           "object", "fldinst"};
    for (const char* s : kSkipped)
        if (word == s)
            return true;
    return false;
}

} // namespace

QString rtfToPlainText(const QByteArray& rtf) {
    QString out;
    QStringDecoder cp1252("windows-1252");
    struct Group {
        bool skip = false;
        int ucSkip = 1; // fallback characters after \uN
    };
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
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (pendingSkip > 0) {
                --pendingSkip;
                continue;
            }
            if (!g.skip)
                out += cp1252.decode(QByteArray(1, c));
            continue;
        }
        // A control word or symbol.
        if (i + 1 >= n)
            break;
        const char next = rtf[i + 1];
        if (next == '\'') {
            if (i + 3 < n) {
                const QByteArray hex = rtf.mid(i + 2, 2);
                i += 3;
                if (pendingSkip > 0) {
                    --pendingSkip;
                    continue;
                }
                bool ok = false;
                const int code = hex.toInt(&ok, 16);
                if (ok && !g.skip)
                    out += cp1252.decode(QByteArray(1, static_cast<char>(code)));
            }
            continue;
        }
        if (!isLetter(next)) {
            ++i;
            if (next == '*')
                g.skip = true; // an ignorable destination
            else if (!g.skip && (next == '\\' || next == '{' || next == '}'))
                out += QLatin1Char(next);
            else if (!g.skip && next == '~')
                out += QChar(0xa0);
            continue;
        }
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
        const int param = hasParam ? rtf.mid(j, k - j).toInt() : 0;
        if (k < n && rtf[k] == ' ')
            ++k; // the delimiting blank belongs to the control word
        i = k - 1;
        if (skippedDestination(word)) {
            g.skip = true;
        } else if (word == "uc" && hasParam) {
            g.ucSkip = param;
        } else if (word == "u" && hasParam) {
            if (!g.skip)
                out += QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param));
            pendingSkip = g.ucSkip;
        } else if (!g.skip) {
            if (word == "par" || word == "line")
                out += QLatin1Char('\n');
            else if (word == "tab")
                out += QLatin1Char('\t');
            else if (word == "emdash")
                out += QChar(0x2014);
            else if (word == "endash")
                out += QChar(0x2013);
            else if (word == "bullet")
                out += QChar(0x2022);
        }
    }
    return out;
}
