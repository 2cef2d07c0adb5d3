// SPDX-License-Identifier: MIT
#include "ProjectFile.hpp"

#include "IniFile.hpp"

#include <QFileInfo>

#include <algorithm>

namespace projectfile {

namespace {

// Makes a QString of a null-terminated UTF-16 literal.
QString s(const char16_t* t) { return QString::fromUtf16(t); }

// Section names of the project file; readProjectIni and putProject use the same constants, so a
// file written here reads back under the same names.
const QString kFall = QStringLiteral("Fall");
const QString kEingabe = QStringLiteral("Eingabe");
const QString kVorgabe = QStringLiteral("Vorgabe");
const QString kAuswahl = QStringLiteral("Auswahl");
const QString kProjektdaten = QStringLiteral("Projektdaten");
const QString kUmgebung = QStringLiteral("Umgebung");
const QString kZubehoer = QStringLiteral("Zubehoer");
// No result row has more accessories than this.
constexpr int kAccessoryLimit = 25;

// Keys of input rows 1 to 10.
const std::array<QString, kInputRows>& inputKeys() {
    // Entry i is the key of input row i + 1: the reader indexes with i, putProject with row - 1.
    static const std::array<QString, kInputRows> keys = {
        s(u"mmin"), s(u"mmax"), s(u"vD"), s(u"x"), s(u"n"),
        s(u"F"),    s(u"T1"),   s(u"T2"), s(u"T3"), s(u"T4")};
    return keys;
}

// The fields of ProjectData with their keys, in the order they are written.
struct AddressKey {
    const char16_t* key;
    // A pointer to the member, so reading and writing both run over this one table instead of one
    // line per field.
    QString ProjectData::*field;
};
constexpr AddressKey kAddressKeys[] = {
    {u"Firma1", &ProjectData::Firma1},     {u"Firma2", &ProjectData::Firma2},
    {u"Name", &ProjectData::Name},         {u"Abteilung", &ProjectData::Abteilung},
    {u"Strasse", &ProjectData::Strasse},   {u"PLZ", &ProjectData::PLZ},
    {u"Ort", &ProjectData::Ort},           {u"Telefon", &ProjectData::Telefon},
    {u"Telefax", &ProjectData::Telefax},   {u"Email", &ProjectData::Email},
    {u"Internet", &ProjectData::Internet}, {u"Bezug", &ProjectData::Bezug},
};

// ("Artikel", 3) gives "Artikel3"; callers pass i + 1, so numbering in the file starts at 1.
QString indexed(const char16_t* name, int i) { return s(name) + QString::number(i); }

// One line of an INI file holds one value: line breaks become blanks. A value that the reader
// would change (blanks at either end are trimmed, one pair of enclosing quotes is removed) is
// written inside quotes, so that it reads back as it was.
QString oneLine(QString v) {
    // CRLF is replaced first so that it becomes one blank, not two.
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\n', u' ');
    // A value with a blank at either end, or one that starts and ends with '"', is wrapped in one
    // more pair of quotes, which the reader removes again; a single '"' is too short to count as
    // enclosed.
    const bool enclosed = v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"');
    if (enclosed || v != v.trimmed())
        v = u'"' + v + u'"';
    return v;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Group codes 5 to 8 are the clamping ones; putProject writes the reaction time and the operating
// mode only for them.
bool isClamping(int groupCode) { return groupCode >= 5 && groupCode <= 8; }

ReadResult readProjectIni(const IniFile& ini, QChar separator);

} // namespace

const std::vector<CaseText>& caseTexts() {
    using G = CaseGroup;
    // Each entry holds the case id, group, Bewegung text and Masse text. The Bewegung text is the
    // same for every case of a group, and each Masse text is unique within its group, so the pair
    // selects one case.
    static const std::vector<CaseText> texts = {
        {s(u"1"), G::Horizontal, s(u"Horizontal"), s(u"ohne Antriebskraft")},
        {s(u"2"), G::Horizontal, s(u"Horizontal"), s(u"mit Antriebskraft")},
        {s(u"3"), G::Horizontal, s(u"Horizontal"), s(u"mit Motorantrieb")},
        {s(u"4"), G::Horizontal, s(u"Horizontal"), s(u"auf angetriebenen Rollen")},
        {s(u"2.1"), G::Vertikal, s(u"Vertikal"), s(u"mit Antriebskraft nach oben")},
        {s(u"2.2"), G::Vertikal, s(u"Vertikal"), s(u"mit Antriebskraft nach unten")},
        {s(u"6"), G::Vertikal, s(u"Vertikal"), s(u"frei fallend")},
        {s(u"10"), G::Vertikal, s(u"Vertikal"), s(u"abgesenkt ohne Antriebskraft")},
        {s(u"6.1"), G::SchiefeEbene, s(u"schiefe Ebene"), s(u"freier Fall")},
        {s(u"6.1a"), G::SchiefeEbene, s(u"schiefe Ebene"), s(u"nach oben")},
        {s(u"6.1b"), G::SchiefeEbene, s(u"schiefe Ebene"), s(u"nach unten")},
        {s(u"5"), G::Rotation, s(u"Rotation"), s(u"schwenkend mit Antriebsmoment")},
        {s(u"6.2"), G::Rotation, s(u"Rotation"), s(u"an Drehpunkt freischwingend")},
        {s(u"7"), G::Rotation, s(u"Rotation"), s(u"Drehtisch mit Antriebsmoment")},
        {s(u"8"), G::Rotation, s(u"Rotation"), s(u"schwenkende Wendeeinrichtung")},
        {s(u"9"), G::Rotation, s(u"Rotation"), s(u"schwenkend mit Antriebskraft")},
        {s(u"6.2a"), G::Rotation, s(u"Rotation"), s(u"an Drehpunkt vertikal")},
        {s(u"19"), G::Krananwendungen, s(u"Krananwendungen"), s(u"Wagen gegen 2 Stoßdämpfer")},
        {s(u"20"), G::Krananwendungen, s(u"Krananwendungen"), s(u"Wagen gegen Wagen")},
        {s(u"21"), G::Krananwendungen, s(u"Krananwendungen"),
         s(u"Wagen gegen Wagen 2 Stoßdämpfer")},
        {s(u"22"), G::Krananwendungen, s(u"Krananwendungen"), s(u"Wagen gegen 1 Stoßdämpfer")},
    };
    return texts;
}

// Linear search by case id; null for an unknown id. The pointer stays valid because the table is a
// function static.
const CaseText* caseTextOf(const QString& caseId) {
    for (const CaseText& c : caseTexts())
        if (c.caseId == caseId)
            return &c;
    return nullptr;
}

// The group of the first entry with this Bewegung text, none if no entry has it.
std::optional<CaseGroup> groupOfBewegung(const QString& bewegung) {
    for (const CaseText& c : caseTexts())
        if (c.bewegung == bewegung)
            return c.group;
    return std::nullopt;
}

const CaseText* caseOfMasse(CaseGroup group, const QString& masse) {
    for (const CaseText& c : caseTexts())
        if (c.group == group && c.masse == masse)
            return &c;
    return nullptr;
}

// Two lookups: the Bewegung text gives the group, then group and Masse text give the case.
// "Vertikal" with "frei fallend" gives "6"; an unknown text at either step gives an empty id.
QString caseIdOf(const Project& project) {
    const std::optional<CaseGroup> g = groupOfBewegung(project.Bewegung);
    const CaseText* c = g ? caseOfMasse(*g, project.Masse) : nullptr;
    return c ? c->caseId : QString();
}

// Keeps 0 to 8 and 20; any other value, such as 9 or -1, becomes 0. For the kept values the
// mapping is the identity, so gruppeOfGroupCode reuses it.
int groupCodeOfGruppe(int gruppe) {
    if ((gruppe >= 0 && gruppe <= 8) || gruppe == 20)
        return gruppe;
    return 0;
}

int gruppeOfGroupCode(int groupCode) { return groupCodeOfGruppe(groupCode); }

QString numberText(const QString& stored, QChar separator) {
    // Cuts the text to kTextLimit characters, then turns every '.' and ',' into `separator`: with
    // ',' the stored "1.5" shows as "1,5".
    QString t = stored.left(kTextLimit);
    for (QChar& c : t)
        if (c == u'.' || c == u',')
            c = separator;
    return t;
}

// The checks run in this order and stop at the first failure with its error text: missing, not a
// regular file, larger than kMaxFileSize, unreadable.
ReadResult readProject(const QString& path, QChar separator) {
    ReadResult r;
    const QFileInfo info(path);
    if (!info.exists()) {
        r.error = QStringLiteral("the file does not exist");
        return r;
    }
    if (!info.isFile()) {
        r.error = QStringLiteral("this is not a file");
        return r;
    }
    if (info.size() > kMaxFileSize) {
        r.error = QStringLiteral("the file is too large for a project file");
        return r;
    }
    const IniFile ini(path);
    if (!ini.exists()) {
        r.error = QStringLiteral("the file cannot be read");
        return r;
    }
    return readProjectIni(ini, separator);
}

// Text already in memory: only the size limit is checked before parsing.
ReadResult readProjectText(const QByteArray& bytes, QChar separator) {
    if (bytes.size() > kMaxFileSize) {
        ReadResult r;
        r.error = QStringLiteral("the text is too large for a project file");
        return r;
    }
    return readProjectIni(IniFile::fromBytes(bytes), separator);
}

namespace {

ReadResult readProjectIni(const IniFile& ini, QChar separator) {
    ReadResult r;
    // Once the text is loaded, reading always succeeds: each missing key falls back to a default.
    r.ok = true;
    Project& p = r.project;
    const auto number = [&](const QString& section, const QString& key, const QString& def) {
        return numberText(ini.readString(section, key, def), separator);
    };

    p.Bewegung = ini.readString(kFall, s(u"Bewegung"));
    p.Masse = ini.readString(kFall, s(u"Masse"));
    // The file stores 1 for the second unit; this maps it to 2 and any other stored value to 1.
    // putProject writes the inverse.
    p.DataUnit = ini.readInteger(kEingabe, s(u"EinheitDaten"), 0) == 1 ? 2 : 1;
    p.StrokeUnit = ini.readInteger(kEingabe, s(u"EinheitHub"), 0) == 1 ? 2 : 1;
    for (int i = 0; i < kInputRows; ++i)
        p.inputs[static_cast<size_t>(i)] = number(kEingabe, inputKeys()[static_cast<size_t>(i)], {});
    // Only a stored 0 keeps 0; a missing key or any other number gives 1.
    p.jm = ini.readInteger(kEingabe, s(u"J/m"), 1) == 0 ? 0 : 1;
    p.Gruppe = ini.readInteger(kVorgabe, s(u"Gruppe"), 0);
    p.NotStop = ini.readInteger(kVorgabe, s(u"NotStop"), kNotStopYes);
    p.Hub = ini.readString(kVorgabe, s(u"Hub"), s(u"Auto")).left(kTextLimit);
    p.Type = ini.readString(kAuswahl, s(u"Type")).left(kTextLimit);
    // accessories stays unset when the file has no count, which differs from an empty list;
    // putProject writes the section only when it is set.
    if (ini.valueExists(kZubehoer, s(u"Anzahl"))) {
        // The count is clamped to 0..25. Blank articles are skipped, so the list can be shorter
        // than the count, and each article is cut to 64 characters.
        const int count = std::clamp(ini.readInteger(kZubehoer, s(u"Anzahl"), 0), 0, kAccessoryLimit);
        QStringList articles;
        for (int i = 0; i < count; ++i) {
            const QString a = ini.readString(kZubehoer, indexed(u"Artikel", i + 1)).left(64);
            if (!a.trimmed().isEmpty())
                articles << a;
        }
        p.accessories = articles;
    }
    for (const AddressKey& k : kAddressKeys)
        p.projectData.*k.field = ini.readString(kProjektdaten, s(k.key));
    for (int i = 0; i < kProjectLines; ++i)
        p.projectData.projectLines[static_cast<size_t>(i)] = ini.readString(kProjektdaten, indexed(u"Projekt", i + 1));
    for (int i = 0; i < kNoteLines; ++i)
        p.projectData.noteLines[static_cast<size_t>(i)] = ini.readString(kProjektdaten, indexed(u"Hinweis", i + 1));

    const auto on = [&](const char16_t* key, const char16_t* value) {
        // A flag is on only when its stored text equals `value` exactly; a missing key reads as
        // "0". VA is on for "2" alone.
        return ini.readString(kUmgebung, s(key), s(u"0")) == s(value);
    };
    Environment& e = p.environment;
    e.TalixMedium = on(u"TalixMedium", u"1");
    e.Kuehl = on(u"Kuehl", u"1");
    e.VA = on(u"VA", u"2");
    e.Schmutz = on(u"Schmutz", u"1");
    e.Elektrisch = on(u"Elektrisch", u"1");
    e.DruckraumEinbau = on(u"DruckraumEinbau", u"1");
    e.Temp60 = on(u"Temp60", u"1");
    e.TalixTemp = on(u"TalixTemp", u"1");
    p.reactionTime = number(kEingabe, s(u"tReaktion"), {});
    // Temp60 forces mode 2; otherwise a stored Betriebsart of 2 gives 2, and anything else, a
    // missing key included, gives 1.
    p.operatingMode =
        e.Temp60 || ini.readInteger(kVorgabe, s(u"Betriebsart"), 1) == 2 ? 2 : 1;

    // Adjustable absorbers are chosen only without an emergency stop.
    if (p.NotStop != kNotStopNo && p.Gruppe == 2) {
        // The stroke goes back to automatic together with the group.
        p.Gruppe = 0;
        p.Hub = s(u"Auto");
    }
    // Files without a temperature, and the old temperature flags, mean 20, 66 or 100 °C; a
    // project in imperial units shows them in whole °F.
    const bool imperial = p.DataUnit == 2;
    // When the key is missing the default is 68 for imperial and 20 for metric. Either flag below
    // overrides it, and Temp60 is tested first, so with both flags set the result is 66 (151).
    QString temperature =
        ini.readString(kEingabe, s(u"Temperature"), imperial ? s(u"68") : s(u"20"));
    if (e.Temp60)
        temperature = imperial ? s(u"151") : s(u"66");
    else if (e.TalixTemp)
        temperature = imperial ? s(u"212") : s(u"100");
    // The temperature gets the same cut and separator as the other numbers.
    p.Temperature = numberText(temperature, separator);
    return r;
}

} // namespace

namespace {

void putProject(IniFile& ini, const Project& p) {
    // Every value passes through oneLine, so none can break the line structure of the file.
    const auto put = [&](const QString& section, const QString& key, const QString& value) {
        ini.setString(section, key, oneLine(value));
    };
    const bool clamping = isClamping(p.Gruppe);
    put(kFall, s(u"Bewegung"), p.Bewegung);
    put(kFall, s(u"Masse"), p.Masse);
    put(kEingabe, s(u"EinheitDaten"), p.DataUnit == 2 ? s(u"1") : s(u"0"));
    put(kEingabe, s(u"EinheitHub"), p.StrokeUnit == 2 ? s(u"1") : s(u"0"));
    const auto input = [&](int row) {
        put(kEingabe, inputKeys()[static_cast<size_t>(row - 1)], p.inputs[static_cast<size_t>(row - 1)]);
    };
    input(1);
    input(2);
    // J/m is written between input rows 2 and 3.
    put(kEingabe, s(u"J/m"), QString::number(p.jm));
    for (int row = 3; row <= kInputRows; ++row)
        input(row);
    put(kEingabe, s(u"Temperature"), p.Temperature);
    // For other groups tReaktion and Betriebsart are not written; readProjectIni still reads them
    // when they are present.
    if (clamping)
        put(kEingabe, s(u"tReaktion"), p.reactionTime);
    // Codes outside 0..8 and 20 are written as 0.
    put(kVorgabe, s(u"Gruppe"), QString::number(gruppeOfGroupCode(p.Gruppe)));
    put(kVorgabe, s(u"NotStop"), QString::number(p.NotStop));
    put(kVorgabe, s(u"Hub"), p.Hub);
    if (clamping)
        put(kVorgabe, s(u"Betriebsart"), QString::number(p.operatingMode == 2 ? 2 : 1));
    put(kAuswahl, s(u"Type"), p.Type);
    if (p.accessories) {
        // More than 25 accessories are cut to 25, the same limit the reader clamps to.
        const auto count = std::min<qsizetype>(p.accessories->size(), kAccessoryLimit);
        put(kZubehoer, s(u"Anzahl"), QString::number(count));
        for (qsizetype i = 0; i < count; ++i)
            put(kZubehoer, indexed(u"Artikel", static_cast<int>(i) + 1), p.accessories->at(i));
    }
    for (const AddressKey& k : kAddressKeys)
        put(kProjektdaten, s(k.key), p.projectData.*k.field);
    for (int i = 0; i < kProjectLines; ++i)
        put(kProjektdaten, indexed(u"Projekt", i + 1), p.projectData.projectLines[static_cast<size_t>(i)]);
    for (int i = 0; i < kNoteLines; ++i)
        put(kProjektdaten, indexed(u"Hinweis", i + 1), p.projectData.noteLines[static_cast<size_t>(i)]);
    const Environment& e = p.environment;
    // With the Talix box shown, only TalixMedium is written; otherwise the other five flags are
    // written.
    if (p.talixBoxShown) {
        put(kUmgebung, s(u"TalixMedium"), flag(e.TalixMedium));
    } else {
        put(kUmgebung, s(u"Kuehl"), flag(e.Kuehl));
        put(kUmgebung, s(u"Schmutz"), flag(e.Schmutz));
        put(kUmgebung, s(u"Elektrisch"), flag(e.Elektrisch));
        put(kUmgebung, s(u"DruckraumEinbau"), flag(e.DruckraumEinbau));
        put(kUmgebung, s(u"VA"), e.VA ? s(u"2") : s(u"0"));
    }
}

} // namespace

bool writeProject(const QString& path, const Project& p, QString* error) {
    IniFile ini(path);
    const QFileInfo info(path);
    // Refuses when a file exists at `path` but the IniFile could not read it, before any key is
    // set or saved.
    if (info.exists() && !ini.exists()) {
        if (error)
            *error = QStringLiteral("the file cannot be read");
        return false;
    }
    putProject(ini, p);
    return ini.save(error);
}

QByteArray projectText(const Project& p) {
    // The same content as writeProject, built on an empty IniFile and returned as UTF-8.
    IniFile ini = IniFile::fromBytes({});
    putProject(ini, p);
    return ini.text().toUtf8();
}

} // namespace projectfile
