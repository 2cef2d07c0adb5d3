// SPDX-License-Identifier: MIT
// The user guide: one HTML file per country in help/<Country>/index.html of the program folder,
// made of sections that start with an anchor, a heading and a comment listing their keywords:
//
//     <a name="limits"></a><h2>Limit values</h2>
//     <!-- keywords: limit values; mass range; ... -->
//
// `HelpGuide` reads the sections and answers the keyword search; which section belongs to which
// window is `helpSectionForWindow`. The help window (HelpWindow.hpp) shows both.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct HelpSection {
    QString anchor;        // "limits"
    QString title;         // the heading's text
    QStringList keywords;  // as written in the guide
};

// One entry of the keyword index: a keyword (or a section title) and the section it opens.
struct HelpIndexEntry {
    QString keyword;
    QString anchor;
    // What the index shows: the keyword, followed by the title of its section when the same
    // keyword leads to more than one section.
    QString label;
};

class HelpGuide {
public:
    // The guide of `country` below `programFolder`; the UK guide, then the German one, when the
    // country has none. Empty when there is no guide at all.
    static QString guidePath(const QString& programFolder, const QString& country);

    // Reads the sections of a guide file; false when it cannot be read.
    bool load(const QString& path);
    // Reads the sections of guide text (tests).
    void parse(const QString& html);

    const QList<HelpSection>& sections() const { return m_sections; }
    bool hasSection(const QString& anchor) const;
    // Every keyword and every section title, sorted without regard to letter case and accents.
    QList<HelpIndexEntry> index() const;
    // Index entries that contain `text` (letter case and accents ignored), those that start
    // with it first; the whole index for an empty text.
    QList<HelpIndexEntry> search(const QString& text) const;

private:
    QList<HelpSection> m_sections;
};

// The guide's section for a window, by the window's object name ("berechform" -> "calculation");
// empty for a window the guide has no section for.
QString helpSectionForWindow(const QString& objectName);
