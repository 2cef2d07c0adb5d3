// SPDX-License-Identifier: MIT
#include "CaseCatalogue.hpp"

namespace {

// Turns a UTF-16 literal into a QString, so the umlauts in the German captions need no escaping.
QString s(const char16_t* t) { return QString::fromUtf16(t); }

} // namespace

// Built once, on the first call. The entries follow the enum's numeric order, which groupInfo
// relies on.
const std::vector<GroupInfo>& caseGroups() {
    static const std::vector<GroupInfo> groups = {
        {CaseGroup::Horizontal, s(u"Horizontal"), s(u"c_Horizontal"), s(u"h_Horizontal"),
         s(u"group_horizontal.png")},
        {CaseGroup::Vertikal, s(u"Vertikal"), s(u"c_Vertikal"), s(u"h_Vertikal"),
         s(u"group_vertikal.png")},
        {CaseGroup::SchiefeEbene, s(u"Schiefe Ebene"), s(u"c_schiefeEbene"), s(u"h_schiefeEbene"),
         s(u"group_schiefeebene.png")},
        {CaseGroup::Rotation, s(u"Rotation"), s(u"c_Rotation"), s(u"h_Rotation"),
         s(u"group_rotation.png")},
        {CaseGroup::Krananwendungen, s(u"Krananwendungen"), s(u"c_Krananwendungen"),
         s(u"h_Krananwendungen"), s(u"group_kran.png")},
    };
    return groups;
}

// Indexes by the enum's integer value: CaseGroup::Rotation is 3 and gives the fourth entry.
const GroupInfo& groupInfo(CaseGroup g) { return caseGroups()[static_cast<size_t>(g)]; }

const std::vector<CaseInfo>& catalogueCases() {
    using G = CaseGroup;
    // Fields per entry, in order: id, group, slot, picture, caption label, German caption, menu
    // prefix, upright. Entries go by group and then slot, not by case number; for example, "2.1"
    // comes after "4". Each menu prefix is padded to line up in the case menu.
    static const std::vector<CaseInfo> cases = {
        {s(u"1"), G::Horizontal, 1, s(u"1_600.jpg"), s(u"ch1"), s(u"Masse ohne Antriebskraft"),
         s(u"1        :  "), false},
        {s(u"2"), G::Horizontal, 2, s(u"2_600.jpg"), s(u"ch2"), s(u"Masse mit Antriebskraft"),
         s(u"2        :  "), false},
        {s(u"3"), G::Horizontal, 3, s(u"3_600.jpg"), s(u"ch3"), s(u"Masse mit Motorantrieb"),
         s(u"3        :  "), false},
        {s(u"4"), G::Horizontal, 4, s(u"4_600.jpg"), s(u"ch4"),
         s(u"Masse auf angetriebenen Rollen"), s(u"4        :  "), false},
        {s(u"2.1"), G::Vertikal, 1, s(u"2_1_600.jpg"), s(u"cv1"),
         s(u"Masse mit Antriebskraft nach oben"), s(u"2.1     :  "), true},
        {s(u"2.2"), G::Vertikal, 2, s(u"2_2_600.jpg"), s(u"cv2"),
         s(u"Masse mit Antriebskraft nach unten"), s(u"2.2     :  "), true},
        {s(u"6"), G::Vertikal, 3, s(u"6_600.jpg"), s(u"cv3"), s(u"frei fallende Masse"),
         s(u"6        :  "), false},
        {s(u"10"), G::Vertikal, 4, s(u"10_600.jpg"), s(u"cv4"),
         s(u"abgesenkte Masse ohne Antriebskraft"), s(u"10      :  "), false},
        {s(u"6.1"), G::SchiefeEbene, 1, s(u"6_1_600.jpg"), s(u"cs1"),
         s(u"Masse auf schiefer Ebene freier Fall"), s(u"6.1     :  "), false},
        {s(u"6.1a"), G::SchiefeEbene, 2, s(u"6_1A_600.jpg"), s(u"cs2"),
         s(u"Masse auf schiefer Ebene nach oben"), s(u"6.1 a  :  "), false},
        {s(u"6.1b"), G::SchiefeEbene, 3, s(u"6_1B_600.jpg"), s(u"cs3"),
         s(u"Masse auf schiefer Ebene nach unten"), s(u"6.1 b  :  "), false},
        {s(u"5"), G::Rotation, 1, s(u"5_600.jpg"), s(u"cr1"),
         s(u"schwenkende Masse mit Antriebsmoment"), s(u"5        :  "), false},
        {s(u"6.2"), G::Rotation, 2, s(u"6_2_600.jpg"), s(u"cr2"),
         s(u"Masse an Drehpunkt frei schwingend"), s(u"6.2     :  "), false},
        {s(u"7"), G::Rotation, 3, s(u"7_600.jpg"), s(u"cr3"), s(u"Drehtisch mit Antriebsmoment"),
         s(u"7        :  "), false},
        {s(u"8"), G::Rotation, 4, s(u"8_600.jpg"), s(u"cr4"),
         s(u"schwenkende Masse Wendeeinrichtung"), s(u"8        :  "), false},
        {s(u"9"), G::Rotation, 5, s(u"9_600.jpg"), s(u"cr5"),
         s(u"schwenkende Masse mit Antriebskraft"), s(u"9        :  "), false},
        {s(u"6.2a"), G::Rotation, 6, s(u"6_2_a_600.jpg"), s(u"cr6"),
         s(u"Masse an Drehpunkt vertikal"), s(u"6.2 a  :  "), true},
        {s(u"19"), G::Krananwendungen, 1, s(u"19_600.jpg"), s(u"ckr1"),
         s(u"Wagen gegen 2 Stoßdämpfer"), s(u"19      :  "), false},
        {s(u"20"), G::Krananwendungen, 2, s(u"20_600.jpg"), s(u"ckr2"), s(u"Wagen gegen Wagen"),
         s(u"20      :  "), false},
        {s(u"21"), G::Krananwendungen, 3, s(u"21_600.jpg"), s(u"ckr3"),
         s(u"Wagen gegen Wagen 2 Stoßdämpfer"), s(u"21      :  "), false},
        {s(u"22"), G::Krananwendungen, 4, s(u"22_600.jpg"), s(u"ckr4"),
         s(u"Wagen gegen 1 Stoßdämpfer"), s(u"22      :  "), false},
    };
    return cases;
}

// Copies the matching entries in catalogue order, which within a group is slot order.
std::vector<CaseInfo> casesOfGroup(CaseGroup g) {
    std::vector<CaseInfo> out;
    for (const CaseInfo& c : catalogueCases())
        if (c.group == g)
            out.push_back(c);
    return out;
}

// The pointer points into the static vector, which never changes after it is built, so it stays
// valid for the whole run. An unknown id gives nullptr.
const CaseInfo* findCase(const QString& caseId) {
    for (const CaseInfo& c : catalogueCases())
        if (c.id == caseId)
            return &c;
    return nullptr;
}

// A slot with no case, such as Horizontal slot 5, gives nullptr.
const CaseInfo* caseAt(CaseGroup g, int slot) {
    for (const CaseInfo& c : catalogueCases())
        if (c.group == g && c.slot == slot)
            return &c;
    return nullptr;
}

// The 17 entries here plus the four crane cases in caseMenuSecondColumn list each of the 21
// catalogue cases exactly once.
const QStringList& caseMenuOrder() {
    static const QStringList order = {s(u"1"),    s(u"2"),    s(u"2.1"), s(u"2.2"), s(u"3"),
                                      s(u"4"),    s(u"5"),    s(u"6"),   s(u"6.1"), s(u"6.1a"),
                                      s(u"6.1b"), s(u"6.2"),  s(u"6.2a"), s(u"7"),  s(u"8"),
                                      s(u"9"),    s(u"10")};
    return order;
}

const QStringList& caseMenuSecondColumn() {
    static const QStringList order = {s(u"19"), s(u"20"), s(u"21"), s(u"22")};
    return order;
}

QString captionKey(const QString& label) { return label + QStringLiteral(".Caption"); }

namespace {

// Every row built here is visible. Callers hide a row by clearing visible, or by leaving a row at
// its default.
RowSpec row(const char16_t* desc, std::initializer_list<const char16_t*> symbol,
            const char16_t* unit) {
    RowSpec r;
    r.visible = true;
    r.descriptionKey = s(desc);
    for (const char16_t* part : symbol)
        r.symbolKeys << s(part);
    r.unitKey = s(unit);
    return r;
}

// Compares exactly, with no trimming or case folding.
bool isOneOf(const QString& id, std::initializer_list<const char16_t*> ids) {
    for (const char16_t* c : ids)
        if (id == QStringView(c))
            return true;
    return false;
}

} // namespace

// Starts from the five rows every case has, then adds or overrides rows per case. An id that
// matches no branch keeps just those five. Index 9 is never set, so the tenth row stays hidden for
// all cases. For example, case "3" shows rows 1 to 8.
CaseRows caseRows(const QString& id) {
    CaseRows r;
    r[0] = row(u"fall1st1", {u"fall1stf1", u"c_min"}, u"fall1std1");
    // The empty description key makes applyRows hide this row's description label, leaving only
    // symbol, field and unit.
    r[1] = row(u"", {u"fall1stf1", u"c_max"}, u"fall1std1");
    r[2] = row(u"fall1st3", {u"fall1stf3"}, u"fall1std3");
    r[3] = row(u"fall1st4", {u"fall1stf4"}, u"fall1std4");
    r[4] = row(u"fall1st5", {u"fall1stf5"}, u"fall1std5");
    // r[5..9] stay hidden unless the case names them; row 10 is hidden for every case.

    const RowSpec dropHeight = row(u"c_Fallhoehe", {u"fall6stf3"}, u"fall6std3");
    const RowSpec driveForce = row(u"fall2st6", {u"fall2stf6"}, u"fall2std6");

    if (isOneOf(id, {u"2", u"2.1", u"2.2"})) {
        r[5] = driveForce;
    } else if (id == u"3") {
        r[5] = row(u"fall3st6", {u"fall3stf6"}, u"fall3std6");
        r[6] = row(u"fall3st7", {u"fall3stf7"}, u"fall1std5");
        r[7] = row(u"fall3st8", {u"fall3stf8"}, u"fall3std8");
    } else if (id == u"4") {
        r[5] = row(u"fall4st6", {u"fall4stf6"}, u"fall1std5");
    } else if (id == u"6") {
        // Cases 6, 6.1, 6.2 and 6.2a replace the third base row with the drop height.
        r[2] = dropHeight;
        r[5] = row(u"fall11st8", {u"fall11stf8"}, u"fall1std3");
    } else if (id == u"6.1") {
        r[2] = dropHeight;
        r[5] = row(u"fall61st6", {u"fall61stf6"}, u"fall61std6");
        r[6] = row(u"fall11st8", {u"fall11stf8"}, u"fall1std3");
    } else if (isOneOf(id, {u"6.1a", u"6.1b"})) {
        r[5] = row(u"fall61st6", {u"fall61stf6"}, u"fall61std6");
        r[6] = driveForce;
    } else if (isOneOf(id, {u"5", u"7", u"8"})) {
        r[5] = row(u"fall5st6", {u"fall5stf6"}, u"fall3std8");
        r[6] = row(u"fall5st7", {u"fall5stf7"}, u"fall5std7");
        r[7] = row(u"fall5st8", {u"fall5stf8"}, u"fall5std7");
    } else if (isOneOf(id, {u"6.2", u"6.2a"})) {
        r[2] = dropHeight;
        r[5] = row(u"fall5st7", {u"fall5stf7"}, u"fall5std7");
        r[6] = row(u"fall5st8", {u"fall5stf8"}, u"fall5std7");
    } else if (id == u"9") {
        r[5] = driveForce;
        r[6] = row(u"fall9st7", {u"fall9stf7"}, u"fall5std7");
        r[7] = row(u"fall5st7", {u"fall5stf7"}, u"fall5std7");
        // Case 9 uses the description key fall9st9 with the symbol key fall5stf8.
        r[8] = row(u"fall9st9", {u"fall5stf8"}, u"fall5std7");
    } else if (isOneOf(id, {u"19", u"22"})) {
        r[5] = driveForce;
        r[6] = row(u"fall3st8", {u"fall3stf8"}, u"fall3std8");
    } else if (isOneOf(id, {u"20", u"21"})) {
        // Cases 20 and 21 change only the symbols of rows 1 and 3. They hide the m max row and
        // fill rows 6 to 9.
        r[0].symbolKeys = QStringList{s(u"fall20stf1")};
        r[2].symbolKeys = QStringList{s(u"fall20stf3")};
        r[1].visible = false;
        r[5] = row(u"c_AntriebskraftGesamt", {u"fall2stf6"}, u"fall2std6");
        r[6] = row(u"fall1st1", {u"fall20stf7"}, u"fall1std1");
        r[7] = row(u"fall1st3", {u"fall20stf8"}, u"fall1std3");
        r[8] = row(u"fall3st8", {u"fall3stf8"}, u"fall3std8");
    }
    return r;
}

bool caseHasInertiaChoice(const QString& caseId) {
    // Case 9 is in this list even though caseRows builds its rows differently from cases 5, 7 and
    // 8.
    return isOneOf(caseId, {u"5", u"7", u"8", u"9"});
}

// Empty names and names already ending in 'T' come back unchanged. A name ending in '0' gets 'T'
// appended ("1_600" becomes "1_600T"). Any other name has its last character replaced by 'T'. A
// result in the rotary list is dropped, and the base name is returned instead: "5_600" gives
// "5_600T", which is listed, so "5_600" comes back.
QString TalixVariant(const QString& baseName) {
    if (baseName.isEmpty() || baseName.endsWith(u'T'))
        return baseName;
    QString v = baseName.endsWith(u'0') ? baseName + u'T' : baseName.left(baseName.size() - 1) + u'T';
    static const QStringList rotary = {s(u"5_600T"), s(u"7_600T"), s(u"8_600T"), s(u"9_600T"),
                                       s(u"6_2_600T"), s(u"6_2_a_600T")};
    return rotary.contains(v) ? baseName : v;
}

// Cuts the last four characters (".jpg") from each picture: "2_1_600.jpg" becomes "2_1_600". It
// then adds the Talix name when one exists. The six rotary cases add none, so the 21 cases give 36
// names.
QStringList allCasePictureBaseNames() {
    QStringList out;
    for (const CaseInfo& c : catalogueCases()) {
        const QString base = c.picture.left(c.picture.size() - 4);
        out << base;
        const QString talix = TalixVariant(base);
        if (talix != base)
            out << talix;
    }
    return out;
}
