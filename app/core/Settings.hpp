// SPDX-License-Identifier: MIT
// The two settings files of the program folder and every section and key they hold.
//
// "QELBEREC.INI" keeps the preferences, the letterhead, the own type designations and the
// remembered project data; "Settings.ini" keeps the chosen country. Nobody keeps either file
// open: each reader opens it (an IniFile), reads with the default of the key and lets it go, so
// a value written by one window is seen by the next read anywhere else.
#pragma once

#include "IniFile.hpp"

#include <QString>
#include <QStringList>

#include <array>

namespace settings {

// ---- file names ----
// Path of the settings file in `folder`: an existing file whose name is "qelberec.ini" in any
// letter case, else "<folder>/QELBEREC.INI".
QString qelberecPath(const QString& folder);
// "<folder>/Settings.ini" (an existing file of that name in any letter case is taken).
QString settingsIniPath(const QString& folder);
IniFile openQelberec(const QString& folder);
IniFile openSettingsIni(const QString& folder);
// The program's own two files, in settingsFolder() (the program folder, or the user's
// configuration folder when the program is installed). Every window opens them through these.
QString qelberecPath();
IniFile openQelberec();
IniFile openSettingsIni();

// ---- sections and keys of QELBEREC.INI ----
inline const QString kEinstellungen = QStringLiteral("Einstellungen");
inline const QString kFesterKatalog = QStringLiteral("FesterKatalog");
inline const QString kInfoDruck = QStringLiteral("InfoDruck");
inline const QString kAngebotstabelle = QStringLiteral("Angebotstabelle");
inline const QString kWaehrung = QStringLiteral("Waehrung");
inline const QString kUpdateURL = QStringLiteral("updateURL");
inline const QString kUpdateFile = QStringLiteral("updateFile");
inline const QString kBilder = QStringLiteral("Bilder");
inline const QString kKatalog = QStringLiteral("Katalog");
inline const QString kPfad = QStringLiteral("Pfad");
inline const QString kEigeneTypen = QStringLiteral("EigeneTypen");
inline const QString kHolen = QStringLiteral("Holen");
inline const QString kBriefkopf = QStringLiteral("Briefkopf");
inline const QString kBriefkopfstandard = QStringLiteral("Briefkopfstandard");
inline const QString kBriefkopfBild = QStringLiteral("BriefkopfBild");
inline const QString kProjektdaten = QStringLiteral("Projektdaten");
// Section of the access gate: the MD5 digest (32 lower-case hexadecimal digits) of the
// password that opens the gated functions.
inline const QString kZugang = QStringLiteral("Zugang");
inline const QString kPasswortMD5 = QStringLiteral("PasswortMD5");
// ---- Settings.ini ----
inline const QString kSettings = QStringLiteral("Settings");
inline const QString kLanguage = QStringLiteral("Language");
inline const QString kDataUnit = QStringLiteral("DataUnit");
inline const QString kStrokeUnit = QStringLiteral("StrokeUnit");
inline const QString kLastFolder = QStringLiteral("LastFolder");

// Defaults that are not plain empty texts.
inline const QString kDefaultCurrency = QStringLiteral("EUR");
inline const QString kDefaultCountry = QStringLiteral("UK");
inline const QString kDefaultUpdateURL =
    QStringLiteral("https://update.qel-daempfer.example/qelprog/updatelist.xml");
inline const QString kDefaultUpdateFile = QStringLiteral("updateProg");
// Marker file whose presence (beside the update program) means the updater is installed.
inline const QString kUpdateMarkerFile = QStringLiteral("updateProg.ini");

// A yes/no switch that counts as on unless its value is exactly "no" (an absent key is on).
bool onUnlessNo(const IniFile& ini, const QString& section, const QString& key);
// A yes/no switch that counts as on only when its value is exactly "yes".
bool onOnlyIfYes(const IniFile& ini, const QString& section, const QString& key,
                 const QString& defaultValue);
// Writes "yes" or "no".
bool writeYesNo(IniFile& ini, const QString& section, const QString& key, bool on);

// ---- [Einstellungen] ----
struct Preferences {
    QString fixedCatalog;                 // FesterKatalog, default empty
    bool infoPrint = true;                // InfoDruck, default true
    bool offerTable = false;              // Angebotstabelle "yes": the offer table prints
    QString currency = kDefaultCurrency;  // Waehrung, default "EUR"
    QString updateURL = kDefaultUpdateURL;
    QString updateFile = kDefaultUpdateFile;
};
Preferences readPreferences(const IniFile& ini);
// Writes InfoDruck.
bool writeInfoPrint(IniFile& ini, bool on);
// Writes Angebotstabelle ("yes" or "no").
bool writeOfferTable(IniFile& ini, bool on);

// ---- letterheads: [Briefkopf] (the user's) and [Briefkopfstandard] (the maker's) ----
struct Letterhead {
    QString Name, Name1, Namea, Abteilung, Strasse, PLZ, Ort, Telefon, Telefax, Email, Internet;
};
// The keys of a letterhead section, in the order of the struct.
const QStringList& letterheadKeys();
Letterhead readLetterhead(const IniFile& ini, const QString& section);
// Writes every field into `section`; false when a write failed (the remaining keys are skipped).
bool writeLetterhead(IniFile& ini, const QString& section, const Letterhead& l);

// Positions of the sender block on the two prints ([Briefkopf] RandObenA/RandLinksA and
// RandObenT/RandLinksT). The defaults differ between the letterhead window and the prints,
// so the reader passes them.
struct SenderPosition {
    int top = 0;
    int left = 0;
};
SenderPosition readOfferPosition(const IniFile& ini, int defaultTop, int defaultLeft);
SenderPosition readTechnicalPosition(const IniFile& ini, int defaultTop, int defaultLeft);
bool writeOfferPosition(IniFile& ini, const SenderPosition& p);
bool writeTechnicalPosition(IniFile& ini, const SenderPosition& p);

// ---- [BriefkopfBild]: the letterhead logo ----
struct LetterheadPicture {
    QString file;            // Datei as written (relative to the program folder unless absolute)
    QString left, top, width, height; // Links, Oben, Breite, Hoehe as texts (pixels)
};
LetterheadPicture readLetterheadPicture(const IniFile& ini);
bool writeLetterheadPicture(IniFile& ini, const LetterheadPicture& p);
// Integer value of one of the position texts; 0 when it is empty or no number.
int pictureInt(const QString& text);

// ---- [Projektdaten] of QELBEREC.INI: the remembered customer and project ----
struct RememberedProject {
    Letterhead address;                 // Name .. Internet
    QString Bezug;                      // reference
    std::array<QString, 6> projekt;     // Projekt1 .. Projekt6
    std::array<QString, 6> hinweis;     // Hinweis1 .. Hinweis6
};
// Whether the remembered project is loaded when the project-data window first opens:
// [Projektdaten] Holen is "yes" (default "ERROR", which counts as not "yes").
bool readRememberProject(const IniFile& ini);
bool writeRememberProject(IniFile& ini, bool on);
RememberedProject readRememberedProject(const IniFile& ini);
bool writeRememberedProject(IniFile& ini, const RememberedProject& p);

// ---- own type designations: one section per catalogue type ----
struct OwnType {
    QString type;                        // Type: own designation, empty when none
    std::array<QString, 3> notes;        // Hinweis1 .. Hinweis3, at most 40 characters each
};
inline constexpr int kOwnTypeNoteLength = 40;
OwnType readOwnType(const IniFile& ini, const QString& catalogueType);
// Notes longer than 40 characters are cut.
bool writeOwnType(IniFile& ini, const QString& catalogueType, const OwnType& t);

// ---- [Zugang] PasswortMD5: the stored digest of the access gate (empty: nothing opens) ----
QString readPasswordDigest(const IniFile& ini);

// ---- Settings.ini [Settings] Language ----
// The user's country; on the very first start (no key yet) the country of the desktop's
// language (countryOfLanguage of the system's first user-interface language).
QString readCountryCode(const IniFile& settingsIni);
// The country of a language tag ("de-DE", "fr", "en-US", "en_GB"): Germany, France, USA, and
// UK for every other one.
QString countryOfLanguage(const QString& languageTag);
bool writeCountryCode(IniFile& settingsIni, const QString& code);

// ---- Settings.ini [Settings] DataUnit, StrokeUnit: the user's unit systems ----
struct UnitSystems {
    int dataUnit = 1;   // 1 metric, 2 imperial
    int strokeUnit = 1; // 1 millimetres, 2 inches
};
// The user's last choice. Without one, the usual system of the country: imperial units and
// inch strokes in the USA, metric units and millimetres elsewhere.
UnitSystems readUnitSystems(const IniFile& settingsIni, const QString& countryCode);
// The usual unit systems of a country (imperial and inches in the USA).
UnitSystems usualUnitSystems(const QString& countryCode);
bool writeUnitSystems(IniFile& settingsIni, int dataUnit, int strokeUnit);

// ---- Settings.ini [Settings] LastFolder: where the file dialogs start ----
// The folder of the last project or PDF the user saved or opened, while it exists; else the
// user's documents folder, else the home folder. Never the program folder.
QString fileDialogFolder(const IniFile& settingsIni);
bool rememberFileDialogFolder(IniFile& settingsIni, const QString& file);

} // namespace settings
