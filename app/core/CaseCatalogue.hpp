// SPDX-License-Identifier: MIT
// The case catalogue of the main window: the five case groups, the cases with their picture
// slots, picture files and caption labels, the case menu, and the input rows each case uses on
// the calculation window.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

enum class CaseGroup { Horizontal = 0, Vertikal, SchiefeEbene, Rotation, Krananwendungen };
inline constexpr int kCaseGroups = 5;
// Picture slots of the picture area: 1 top left .. 9 bottom right.
inline constexpr int kPictureSlots = 9;
inline constexpr int kInputRows = 10;

struct GroupInfo {
    CaseGroup group;
    QString name;       // German name ("Schiefe Ebene")
    QString captionKey; // tool-bar text key (c_...)
    QString hintKey;    // tool-bar hint key (h_...)
    QString icon;       // tool-bar picture file in the picture folder
};

struct CaseInfo {
    QString id;            // CaseId ("6.1a")
    CaseGroup group;
    int slot;              // 1..9 in the group's picture area
    QString picture;       // picture file in the picture folder
    QString label;         // caption label ("ch1"); its text comes from label + ".Caption"
    QString germanCaption; // built-in text of the caption label
    QString menuPrefix;    // fixed-width number in front of the case menu entry
    bool upright;          // picture shown upright (portrait) rather than landscape
};

const std::vector<GroupInfo>& caseGroups();
const GroupInfo& groupInfo(CaseGroup g);
// Every case offered in the main window, in group and slot order.
const std::vector<CaseInfo>& catalogueCases();
// The cases of one group in picture order.
std::vector<CaseInfo> casesOfGroup(CaseGroup g);
// The case with this identifier, or nullptr.
const CaseInfo* findCase(const QString& caseId);
const CaseInfo* caseAt(CaseGroup g, int slot);
// Case menu order: the entries before the column break, then the ones after it.
const QStringList& caseMenuOrder();
const QStringList& caseMenuSecondColumn();
// Translation key of a caption label's text ("ch1" -> "ch1.Caption").
QString captionKey(const QString& label);

// One input row of the calculation window as a case uses it: the keys of its description, its
// symbol (parts joined by a blank) and its unit. An empty description key means the row has
// no description of its own (row 2, the "m max" row).
struct RowSpec {
    bool visible = false;
    QString descriptionKey;
    QStringList symbolKeys;
    QString unitKey;
};
using CaseRows = std::array<RowSpec, kInputRows>;

// The ten rows of a case. An unknown case gives rows 1 to 5 as every case has them.
CaseRows caseRows(const QString& caseId);

// Whether the case shows the choice between moment of inertia and mass (cases 5, 7, 8, 9).
bool caseHasInertiaChoice(const QString& caseId);

// Base name of the Talix picture of a case picture base name ("1_600" -> "1_600T"); the base
// name itself when there is no variant (rotary cases, names already ending in "T").
QString TalixVariant(const QString& baseName);
// Picture base names the catalogue needs: every case picture and every Talix variant.
QStringList allCasePictureBaseNames();
