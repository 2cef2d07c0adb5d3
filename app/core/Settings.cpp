// SPDX-License-Identifier: MIT
#include "Settings.hpp"

#include "ProgramFolder.hpp"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace settings {

namespace {

// Returns the exact name when it exists, or else the first case-insensitive match among the
// folder's files, hidden ones included. With neither, it returns the exact name, so a later write
// creates the file under the spelling given here.
QString findCaseless(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return dir.filePath(name);
}

// ("Projekt", 1) gives "Projekt1".
QString indexed(const QString& stem, int i) { return stem + QString::number(i); }

} // namespace

QString qelberecPath(const QString& folder) {
    return findCaseless(folder, QStringLiteral("QELBEREC.INI"));
}

QString settingsIniPath(const QString& folder) {
    return findCaseless(folder, QStringLiteral("Settings.ini"));
}

IniFile openQelberec(const QString& folder) { return IniFile(qelberecPath(folder)); }
IniFile openSettingsIni(const QString& folder) { return IniFile(settingsIniPath(folder)); }
// The overloads without a folder resolve in settingsFolder().
QString qelberecPath() { return qelberecPath(settingsFolder()); }
IniFile openQelberec() { return openQelberec(settingsFolder()); }
IniFile openSettingsIni() { return openSettingsIni(settingsFolder()); }

// A missing key reads as empty and so counts as on. Only the exact lower-case "no" switches off;
// "No" stays on.
bool onUnlessNo(const IniFile& ini, const QString& section, const QString& key) {
    return ini.readString(section, key, QString()) != QStringLiteral("no");
}

// Only the exact lower-case "yes" is on; `defaultValue` decides the case of a missing key.
bool onOnlyIfYes(const IniFile& ini, const QString& section, const QString& key,
                 const QString& defaultValue) {
    return ini.readString(section, key, defaultValue) == QStringLiteral("yes");
}

// Returns whether the ini write succeeded.
bool writeYesNo(IniFile& ini, const QString& section, const QString& key, bool on) {
    return ini.writeString(section, key, on ? QStringLiteral("yes") : QStringLiteral("no"));
}

Preferences readPreferences(const IniFile& ini) {
    Preferences p;
    p.fixedCatalog = ini.readString(kEinstellungen, kFesterKatalog, QString());
    p.infoPrint = ini.readBool(kEinstellungen, kInfoDruck, true);
    // Off unless the file says "yes": a missing key reads the default "no".
    p.offerTable = onOnlyIfYes(ini, kEinstellungen, kAngebotstabelle, QStringLiteral("no"));
    p.currency = ini.readString(kEinstellungen, kWaehrung, kDefaultCurrency);
    p.updateURL = ini.readString(kEinstellungen, kUpdateURL, kDefaultUpdateURL);
    p.updateFile = ini.readString(kEinstellungen, kUpdateFile, kDefaultUpdateFile);
    return p;
}

bool writeInfoPrint(IniFile& ini, bool on) { return ini.writeBool(kEinstellungen, kInfoDruck, on); }

bool writeOfferTable(IniFile& ini, bool on) {
    return writeYesNo(ini, kEinstellungen, kAngebotstabelle, on);
}

// The 11 keys of a letterhead block. The order must match fields(), which pairs each key with its
// member by index.
const QStringList& letterheadKeys() {
    static const QStringList keys = {
        QStringLiteral("Name"),    QStringLiteral("Name1"),   QStringLiteral("Namea"),
        QStringLiteral("Abteilung"), QStringLiteral("Strasse"), QStringLiteral("PLZ"),
        QStringLiteral("Ort"),     QStringLiteral("Telefon"), QStringLiteral("Telefax"),
        QStringLiteral("Email"),   QStringLiteral("Internet")};
    return keys;
}

namespace {
// Pointers into `l`, in the order of letterheadKeys(); they are valid only while `l` lives.
std::array<QString*, 11> fields(Letterhead& l) {
    return {&l.Name,  &l.Name1,   &l.Namea,   &l.Abteilung, &l.Strasse, &l.PLZ,
            &l.Ort,   &l.Telefon, &l.Telefax, &l.Email,     &l.Internet};
}
} // namespace

Letterhead readLetterhead(const IniFile& ini, const QString& section) {
    Letterhead l;
    const auto f = fields(l);
    for (size_t i = 0; i < f.size(); ++i)
        *f[i] = ini.readString(section, letterheadKeys()[static_cast<int>(i)], QString());
    return l;
}

bool writeLetterhead(IniFile& ini, const QString& section, const Letterhead& l) {
    // fields() needs a non-const Letterhead, hence the copy.
    Letterhead copy = l;
    const auto f = fields(copy);
    // Stops at the first failed write; keys written before it stay written.
    for (size_t i = 0; i < f.size(); ++i)
        if (!ini.writeString(section, letterheadKeys()[static_cast<int>(i)], *f[i]))
            return false;
    return true;
}

// Offer positions use the keys ending in A, technical ones those ending in T; the caller supplies
// the defaults for missing keys.
SenderPosition readOfferPosition(const IniFile& ini, int defaultTop, int defaultLeft) {
    return {ini.readInteger(kBriefkopf, QStringLiteral("RandObenA"), defaultTop),
            ini.readInteger(kBriefkopf, QStringLiteral("RandLinksA"), defaultLeft)};
}

SenderPosition readTechnicalPosition(const IniFile& ini, int defaultTop, int defaultLeft) {
    return {ini.readInteger(kBriefkopf, QStringLiteral("RandObenT"), defaultTop),
            ini.readInteger(kBriefkopf, QStringLiteral("RandLinksT"), defaultLeft)};
}

bool writeOfferPosition(IniFile& ini, const SenderPosition& p) {
    // `&&` stops at a failed top write, so the left value is then not written.
    return ini.writeInteger(kBriefkopf, QStringLiteral("RandObenA"), p.top) &&
           ini.writeInteger(kBriefkopf, QStringLiteral("RandLinksA"), p.left);
}

bool writeTechnicalPosition(IniFile& ini, const SenderPosition& p) {
    return ini.writeInteger(kBriefkopf, QStringLiteral("RandObenT"), p.top) &&
           ini.writeInteger(kBriefkopf, QStringLiteral("RandLinksT"), p.left);
}

// The values are kept as text; pictureInt converts them where numbers are needed.
LetterheadPicture readLetterheadPicture(const IniFile& ini) {
    LetterheadPicture p;
    p.file = ini.readString(kBriefkopfBild, QStringLiteral("Datei"), QString());
    p.left = ini.readString(kBriefkopfBild, QStringLiteral("Links"), QString());
    p.top = ini.readString(kBriefkopfBild, QStringLiteral("Oben"), QString());
    p.width = ini.readString(kBriefkopfBild, QStringLiteral("Breite"), QString());
    p.height = ini.readString(kBriefkopfBild, QStringLiteral("Hoehe"), QString());
    return p;
}

bool writeLetterheadPicture(IniFile& ini, const LetterheadPicture& p) {
    return ini.writeString(kBriefkopfBild, QStringLiteral("Datei"), p.file) &&
           ini.writeString(kBriefkopfBild, QStringLiteral("Links"), p.left) &&
           ini.writeString(kBriefkopfBild, QStringLiteral("Oben"), p.top) &&
           ini.writeString(kBriefkopfBild, QStringLiteral("Breite"), p.width) &&
           ini.writeString(kBriefkopfBild, QStringLiteral("Hoehe"), p.height);
}

// " 15 " gives 15, and empty or non-numeric text gives 0.
int pictureInt(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

bool readRememberProject(const IniFile& ini) {
    // Only "yes" counts; a missing key reads "ERROR" and so counts as off.
    return onOnlyIfYes(ini, kProjektdaten, kHolen, QStringLiteral("ERROR"));
}

bool writeRememberProject(IniFile& ini, bool on) { return writeYesNo(ini, kProjektdaten, kHolen, on); }

RememberedProject readRememberedProject(const IniFile& ini) {
    RememberedProject p;
    p.address = readLetterhead(ini, kProjektdaten);
    p.Bezug = ini.readString(kProjektdaten, QStringLiteral("Bezug"), QString());
    // Reads six numbered lines each, Projekt1 to Projekt6 and Hinweis1 to Hinweis6, into indexes 0
    // to 5.
    for (int i = 0; i < 6; ++i) {
        p.projekt[static_cast<size_t>(i)] =
            ini.readString(kProjektdaten, indexed(QStringLiteral("Projekt"), i + 1), QString());
        p.hinweis[static_cast<size_t>(i)] =
            ini.readString(kProjektdaten, indexed(QStringLiteral("Hinweis"), i + 1), QString());
    }
    return p;
}

// Writes in the order letterhead, Bezug, project lines, note lines, and stops at the first failed
// write.
bool writeRememberedProject(IniFile& ini, const RememberedProject& p) {
    if (!writeLetterhead(ini, kProjektdaten, p.address))
        return false;
    if (!ini.writeString(kProjektdaten, QStringLiteral("Bezug"), p.Bezug))
        return false;
    for (int i = 0; i < 6; ++i) {
        if (!ini.writeString(kProjektdaten, indexed(QStringLiteral("Projekt"), i + 1),
                             p.projekt[static_cast<size_t>(i)]))
            return false;
    }
    for (int i = 0; i < 6; ++i) {
        if (!ini.writeString(kProjektdaten, indexed(QStringLiteral("Hinweis"), i + 1),
                             p.hinweis[static_cast<size_t>(i)]))
            return false;
    }
    return true;
}

// Reads the section named by the catalogue type: its Type key and the notes Hinweis1 to Hinweis3.
OwnType readOwnType(const IniFile& ini, const QString& catalogueType) {
    OwnType t;
    t.type = ini.readString(catalogueType, QStringLiteral("Type"), QString());
    for (int i = 0; i < 3; ++i)
        t.notes[static_cast<size_t>(i)] =
            ini.readString(catalogueType, indexed(QStringLiteral("Hinweis"), i + 1), QString());
    return t;
}

bool writeOwnType(IniFile& ini, const QString& catalogueType, const OwnType& t) {
    if (!ini.writeString(catalogueType, QStringLiteral("Type"), t.type))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!ini.writeString(catalogueType, indexed(QStringLiteral("Hinweis"), i + 1),
                             t.notes[static_cast<size_t>(i)].left(kOwnTypeNoteLength)))
            return false;
    }
    return true;
}

QString readPasswordDigest(const IniFile& ini) {
    // Trimmed and lower-cased, so a digest stored with blanks or in upper case compares equal to a
    // lower-case one.
    return ini.readString(kZugang, kPasswortMD5, QString()).trimmed().toLower();
}

QString countryOfLanguage(const QString& languageTag) {
    // "de_AT" becomes "de-at" and gives Germany; "en-US" gives USA; "en-GB" gives the default. An
    // empty tag also gives the default.
    const QString tag = languageTag.trimmed().toLower().replace(u'_', u'-');
    // The C and POSIX locales name no country.
    if (tag == u"c" || tag.startsWith(u"c.") || tag.contains(u"posix"))
        return kDefaultCountry;
    if (tag == u"de" || tag.startsWith(u"de-"))
        return QStringLiteral("Germany");
    if (tag == u"fr" || tag.startsWith(u"fr-"))
        return QStringLiteral("France");
    if (tag.startsWith(u"en-us"))
        return QStringLiteral("USA");
    return kDefaultCountry;
}

QString readCountryCode(const IniFile& settingsIni) {
    if (settingsIni.valueExists(kSettings, kLanguage))
        return settingsIni.readString(kSettings, kLanguage, kDefaultCountry);
    return countryOfLanguage(QLocale::system().uiLanguages().value(0));
}

bool writeCountryCode(IniFile& settingsIni, const QString& code) {
    return settingsIni.writeString(kSettings, kLanguage, code);
}

UnitSystems usualUnitSystems(const QString& countryCode) {
    // "USA" gives 2 (imperial) for both systems; any other code gives 1 (metric).
    const int usual = countryCode == u"USA" ? 2 : 1;
    return {usual, usual};
}

UnitSystems readUnitSystems(const IniFile& settingsIni, const QString& countryCode) {
    const int usual = usualUnitSystems(countryCode).dataUnit;
    const auto read = [&](const QString& key) {
        // Both keys default to the data unit's usual value. A stored value other than 1 or 2 falls
        // back too: DataUnit=3 for "USA" reads 2.
        const int v = settingsIni.readInteger(kSettings, key, usual);
        return v == 1 || v == 2 ? v : usual;
    };
    return {read(kDataUnit), read(kStrokeUnit)};
}

bool writeUnitSystems(IniFile& settingsIni, int dataUnit, int strokeUnit) {
    // Any value but 2 is written as 1.
    return settingsIni.writeInteger(kSettings, kDataUnit, dataUnit == 2 ? 2 : 1) &&
           settingsIni.writeInteger(kSettings, kStrokeUnit, strokeUnit == 2 ? 2 : 1);
}

QString fileDialogFolder(const IniFile& settingsIni) {
    const QString last = settingsIni.readString(kSettings, kLastFolder, QString());
    // The last folder is used only while it still exists as a folder and is not the program
    // folder. Canonical paths make differently written paths to the same folder compare equal.
    if (!last.isEmpty() && QFileInfo(last).isDir() &&
        QDir(last).canonicalPath() != QDir(programFolder()).canonicalPath())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

bool rememberFileDialogFolder(IniFile& settingsIni, const QString& file) {
    // An empty folder writes nothing and counts as success.
    const QString folder = QFileInfo(file).absolutePath();
    return folder.isEmpty() || settingsIni.writeString(kSettings, kLastFolder, folder);
}

} // namespace settings
