// SPDX-License-Identifier: MIT
// Project files: one worked application case stored as an INI text file, so that it can be
// opened again later or on another machine and gives the same case, inputs, options, product
// group and chosen type back.
//
// The file has the sections [Fall] (the case by its German group and case texts), [Eingabe]
// (the input texts as typed, the unit systems, the J/m choice and the temperature), [Vorgabe]
// (product group, emergency stop, stroke), [Auswahl] (the chosen type), [Projektdaten] (the
// customer block and the project and note lines), [Umgebung] (the environment options) and
// [Zubehoer] (the chosen accessories of the chosen type).
// Files are read as UTF-8 or Windows-1252 and written as UTF-8; saving over an existing file
// replaces the keys of a project and keeps every other key of that file.
//
// This module holds no widgets: the calculation window fills a `Project` to save it and takes a
// read one over (Tberechform::takeOverProject); the command line and the prints use the same
// reader.
#pragma once

#include "CaseCatalogue.hpp"
#include "ShellSettings.hpp"

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace projectfile {

// Number texts, the stroke and the type are cut to this many characters when read.
inline constexpr int kTextLimit = 20;
inline constexpr int kProjectLines = std::tuple_size_v<decltype(ProjectData::projectLines)>;
inline constexpr int kNoteLines = std::tuple_size_v<decltype(ProjectData::noteLines)>;
// A project file is a few kilobytes; anything above this is no project file.
inline constexpr qint64 kMaxFileSize = 1 << 20;

// Values of [Vorgabe] NotStop.
enum NotStopValue : int { kNotStopYes = 0, kNotStopNo = 1, kNotStopSingleHit = 2 };

// The environment options of [Umgebung]. `Temp60` and `TalixTemp` are never written; files from
// elsewhere may carry them and they override the temperature when read.
struct Environment {
    bool TalixMedium = false;     // aggressive media (Talix and Quon box)
    bool Kuehl = false;           // cooling lubricant
    bool VA = false;              // stainless steel (written as "2")
    bool Schmutz = false;         // dirt, dust
    bool Elektrisch = false;      // electrical sensing
    bool DruckraumEinbau = false; // installation in a pressure chamber (clamping: 6 bar)
    bool Temp60 = false;          // temperature 66 (clamping: operating mode "geölt")
    bool TalixTemp = false;       // temperature 100
};

// One project. A project read from a file is the `LoadedProject` the calculation window takes
// over; the window fills one of these to save it.
struct Project {
    QString Bewegung;        // group text of the case ("Horizontal")
    QString Masse;           // case text within the group ("mit Antriebskraft")
    int DataUnit = 1;        // 1 metric, 2 imperial ("Technische Daten")
    int StrokeUnit = 1;      // 1 millimetres, 2 inches ("Hub-Auswahl")
    // Texts of input rows 1 to 10 (keys mmin, mmax, vD, x, n, F, T1, T2, T3, T4), as typed.
    std::array<QString, kInputRows> inputs;
    int jm = 1;              // J/m choice: 0 moment of inertia, 1 mass
    QString Temperature = QStringLiteral("20");
    int Gruppe = 0;          // product group, see groupCodeOfGruppe
    int NotStop = kNotStopYes;
    QString Hub = QStringLiteral("Auto"); // stroke, or clamping force for the clamping group
    QString Type;            // the chosen result entry; empty when none
    // The chosen accessories of the chosen entry (article numbers), in keys of our own
    // ([Zubehoer] Anzahl, Artikel1 ...); nullopt for a file without them, which keeps the
    // accessories the program proposes.
    std::optional<QStringList> accessories;
    ProjectData projectData; // with the project and note lines
    Environment environment;
    // Clamping group only (Gruppe 5 to 8), in keys of our own: the reaction time as typed
    // ([Eingabe] tReaktion; empty when the file has none, and the field is then emptied) and
    // the operating mode ([Vorgabe] Betriebsart: 1 dry, 2 oiled; Temp60 also means oiled).
    QString reactionTime;
    int operatingMode = 1;
    // Writing only: the Talix environment box is shown, so [Umgebung] gets TalixMedium and the
    // other environment keys of an existing file stay as they are (and the other way round).
    bool talixBoxShown = false;
};

// ---- group and case texts ----
struct CaseText {
    QString caseId;
    CaseGroup group;
    QString bewegung;
    QString masse;
};
// Every case with its German group and case text, in catalogue order.
const std::vector<CaseText>& caseTexts();
const CaseText* caseTextOf(const QString& caseId);
// The group a Bewegung text names (exact comparison); nullopt when none.
std::optional<CaseGroup> groupOfBewegung(const QString& bewegung);
// The case of a group named by its Masse text (exact comparison); nullptr when none.
const CaseText* caseOfMasse(CaseGroup group, const QString& masse);

// ---- product groups ----
// The group code selected by a Gruppe value: 0 to 8 and 20 name their groups (0 Empfehlung,
// 1 soft contact, 2 einstellbar, 3 Talix, 4 Korvanter, 5 to 8 the clamping modes, 20 Quon);
// any other value selects Empfehlung.
int groupCodeOfGruppe(int gruppe);
// The Gruppe value written for a group code: the code itself.
int gruppeOfGroupCode(int groupCode);

// A number text as the reader takes it over: at most 20 characters, every "." and "," replaced
// by `separator`.
QString numberText(const QString& stored, QChar separator);

// ---- reading and writing ----
struct ReadResult {
    bool ok = false;   // false: the file could not be read at all
    QString error;     // why, when not ok
    Project project;   // with the reader's defaults and conversions applied
};
// Reads a project file. Missing keys take their defaults; number texts are cut and get the
// decimal `separator` of this machine; Gruppe 2 without NotStop 1 becomes Empfehlung with the
// stroke "Auto"; Temp60 and TalixTemp override the temperature. A file that is not a project
// file reads as the defaults (empty Bewegung); only a file that cannot be read, or that is far
// too large to be a project file, is not ok.
ReadResult readProject(const QString& path, QChar separator);
// The same reader over a project file's bytes (a file sent to a server: no path is involved).
ReadResult readProjectText(const QByteArray& bytes, QChar separator);

// Writes the project into `path` in one step: every key of the project replaced in the file's
// text (keys and sections created in order where missing, every other line kept), then written
// through a temporary file and a rename. Returns false, with the reason in `error`, when the
// file could not be written; the file on disk is then unchanged.
bool writeProject(const QString& path, const Project& project, QString* error = nullptr);
// The text a new file would receive from writeProject, as UTF-8.
QByteArray projectText(const Project& project);

// The case identifier a project names ("2.1"), or empty when table A knows its texts not.
QString caseIdOf(const Project& project);

} // namespace projectfile
