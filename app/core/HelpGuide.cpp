// SPDX-License-Identifier: MIT
#include "HelpGuide.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Letter case and accents do not count when keywords are compared ("Fallhöhe" ~ "fallhohe").
QString foldForSearch(const QString& text) {
    // NFKD splits a letter such as "ö" into "o" plus a combining mark. Dropping the non-spacing
    // marks and folding case then reduces both "Fallhöhe" and "FALLHOHE" to "fallhohe".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c.toCaseFolded();
    return folded;
}

QString plainText(QString html) {
    // Removes every tag, decodes only the three entities below and collapses runs of whitespace
    // into single blanks.
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .simplified();
}

} // namespace

// Tries help/<country>/index.html, then the UK folder, then the Germany folder. An empty country
// is skipped. For example, country "France" with only help/UK present gives the UK path. If none
// exists, the result is an empty string.
QString HelpGuide::guidePath(const QString& programFolder, const QString& country) {
    const QDir help(QDir(programFolder).filePath(QStringLiteral("help")));
    for (const QString& c : {country, QStringLiteral("UK"), QStringLiteral("Germany")}) {
        const QString path = help.filePath(c + QStringLiteral("/index.html"));
        if (!c.isEmpty() && QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool HelpGuide::load(const QString& path) {
    QFile f(path);
    // A failed open clears the previous sections, so no stale index is left behind. A successful
    // read replaces them through parse.
    if (!f.open(QIODevice::ReadOnly)) {
        m_sections.clear();
        return false;
    }
    parse(QString::fromUtf8(f.readAll()));
    return true;
}

// A section is an empty named anchor, then directly an h2 heading, then an optional "keywords:"
// comment right after it. The lazy match ends the title at the first closing h2. Headings not in
// this form are not listed. Keywords are split at ';', and blank parts are dropped.
void HelpGuide::parse(const QString& html) {
    m_sections.clear();
    static const QRegularExpression section(QStringLiteral(
        R"re(<a\s+name="([^"]+)"\s*>\s*</a>\s*<h2[^>]*>(.*?)</h2>\s*(?:<!--\s*keywords:(.*?)-->)?)re"),
        QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::CaseInsensitiveOption);
    for (auto it = section.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        HelpSection s;
        s.anchor = m.captured(1);
        s.title = plainText(m.captured(2));
        for (const QString& k : m.captured(3).split(u';', Qt::SkipEmptyParts))
            if (!k.trimmed().isEmpty())
                s.keywords << k.simplified();
        m_sections << s;
    }
}

bool HelpGuide::hasSection(const QString& anchor) const {
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [&](const HelpSection& s) { return s.anchor == anchor; });
}

// Lists each section's title and each of its keywords once. A label at first equals its keyword.
// When the same folded keyword occurs in more than one section, the section title is appended
// after a dash, unless the keyword is that section's title. For example, "Fallhöhe" in sections
// titled "Cases" and "Limits" gives "Fallhöhe – Cases" and "Fallhöhe – Limits".
QList<HelpIndexEntry> HelpGuide::index() const {
    QList<HelpIndexEntry> entries;
    QHash<QString, int> sectionsOfKeyword;
    // A keyword is listed once per section, also when it repeats the section's title or is
    // written twice (letter case and accents do not count).
    QSet<QString> listed;
    for (const HelpSection& s : m_sections) {
        QStringList words{s.title};
        words += s.keywords;
        for (const QString& k : words) {
            const QString folded = foldForSearch(k);
            // The key is the folded keyword plus the anchor, so duplicates count only within one
            // section.
            if (folded.isEmpty() || listed.contains(folded + u'#' + s.anchor))
                continue;
            listed.insert(folded + u'#' + s.anchor);
            entries << HelpIndexEntry{k, s.anchor, k};
            ++sectionsOfKeyword[folded];
        }
    }
    for (HelpIndexEntry& e : entries)
        if (sectionsOfKeyword.value(foldForSearch(e.keyword)) > 1)
            for (const HelpSection& s : m_sections)
                if (s.anchor == e.anchor && foldForSearch(s.title) != foldForSearch(e.keyword))
                    e.label = e.keyword + QStringLiteral(" \u2013 ") + s.title;
    // Sorts by folded label. The sort is stable, so equal labels keep their section order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return foldForSearch(a.label) < foldForSearch(b.label);
    });
    return entries;
}

// An empty or all-blank query returns the whole index. Otherwise, entries whose folded keyword
// starts with the query come first, then those that contain it elsewhere, each part in index
// order. For example, "hohe" finds "Fallhöhe" through the second part.
QList<HelpIndexEntry> HelpGuide::search(const QString& text) const {
    const QString wanted = foldForSearch(text.simplified());
    const QList<HelpIndexEntry> all = index();
    if (wanted.isEmpty())
        return all;
    QList<HelpIndexEntry> starting, containing;
    for (const HelpIndexEntry& e : all) {
        const QString k = foldForSearch(e.keyword);
        if (k.startsWith(wanted))
            starting << e;
        else if (k.contains(wanted))
            containing << e;
    }
    return starting + containing;
}

// Maps a window's object name to a guide anchor, and several windows share one anchor. An unknown
// name gives an empty string.
QString helpSectionForWindow(const QString& objectName) {
    static const QHash<QString, QString> sections = {
        {QStringLiteral("hauptformular"), QStringLiteral("cases")},
        {QStringLiteral("SplashForm"), QStringLiteral("start")},
        {QStringLiteral("berechform"), QStringLiteral("calculation")},
        {QStringLiteral("OKBottomDlgNutzung"), QStringLiteral("calculation")},
        {QStringLiteral("grenzformular"), QStringLiteral("limits")},
        {QStringLiteral("frmNotStopp"), QStringLiteral("emergency")},
        {QStringLiteral("kraftform"), QStringLiteral("calculators")},
        {QStringLiteral("geschwform"), QStringLiteral("calculators")},
        {QStringLiteral("fallhoeheform"), QStringLiteral("calculators")},
        {QStringLiteral("frmReibwert"), QStringLiteral("calculators")},
        {QStringLiteral("projektform"), QStringLiteral("projects")},
        {QStringLiteral("briefkopfform"), QStringLiteral("printing")},
        {QStringLiteral("frmIntegrierLogo"), QStringLiteral("printing")},
        {QStringLiteral("frmAccessories"), QStringLiteral("results")},
        {QStringLiteral("typendefinieren"), QStringLiteral("results")},
    };
    return sections.value(objectName);
}
