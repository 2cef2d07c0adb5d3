// SPDX-License-Identifier: MIT
// The whole-text check of a generated PDF: the text is extracted with pdftotext (poppler-utils)
// in the order it was drawn, and every source string must be found in it whole. Line breaks
// and blanks do not count (a wrapped text reads whole), a cut or elided text does.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pdftext {

// The text without any white space, in compatibility form (the typesetter's ligatures such as
// "ﬀ" read as their letters).
inline QString squeezed(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text.normalized(QString::NormalizationForm_KC))
        if (!c.isSpace() && c != QChar(0x00AD))
            out += c;
    return out;
}

// The text of a PDF file in drawing order; `ok` false when pdftotext cannot be run or fails.
inline QString extract(const QString& pdfFile, bool* ok = nullptr) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfFile,
             QStringLiteral("-")});
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
                      p.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// The strings of `sources` that the PDF's text does not hold whole (all of them when the text
// cannot be extracted).
inline QStringList missing(const QString& pdfFile, const QStringList& sources) {
    bool ok = false;
    const QString text = squeezed(extract(pdfFile, &ok));
    if (!ok)
        return sources;
    QStringList out;
    for (const QString& s : sources) {
        const QString want = squeezed(s);
        if (!want.isEmpty() && !text.contains(want))
            out << s;
    }
    return out;
}

} // namespace pdftext
