// SPDX-License-Identifier: MIT
#include "Results.hpp"

#include "Assign.hpp"
#include "CalcArguments.hpp"
#include "EngineCall.hpp"
#include "ProductGroup.hpp"
#include "Units.hpp"
#include "core/IniFile.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bridge {

// Each row is replaced by a default-constructed ResultRow; the number of rows stays the same.
void ResetResultTable(ResultTable& table) {
    for (ResultRow& r : table.rows)
        r = ResultRow{};
}

// ---------------------------------------------------------------- note markers

namespace {

// One library note marker: the marker text in the engine's note string, the translation key that
// replaces it, and a suffix appended after the translation.
struct Marker {
    const char16_t* marker;
    const char16_t* key;
    const char16_t* suffix; // appended to the sentence ("!")
};

// "note__00a" comes before "note__00", whose text it begins with.
constexpr Marker kMarkers[] = {
    {u"note__00a", u"TheoretischeWerte", u""},
    {u"note__01", u"HoheTaktzahl", u""},
    {u"note__02", u"oeltankVerwenden", u""},
    {u"note__03", u"sperrluftadapterVerwenden", u""},
    {u"note__04", u"bolzenvorlagerungVerwenden", u""},
    {u"note__05", u"SchutzKappeVerwenden", u""},
    {u"note__06", u"Fremdmedien", u""},
    {u"note__07", u"Temperaturbereich", u""},
    {u"note__08", u"AuftreffwinkelZuHoch", u""},
    {u"note__09", u"FesteinstellungZVZ", u""},
    {u"note__10", u"StuetztkraftZuHochZVZ", u""},
    {u"note__11", u"SchaltkopfUndSchalterAnschlaghuelseVerwenden", u""},
    {u"note__12", u"SchalterAnschlaghuelseVerwenden", u""},
    {u"note__13", u"TypeNurOhneFFKopf", u""},
    {u"note__14", u"Rueckstellung", u""},
    {u"note__15", u"FussmontageS25", u""},
    {u"note__16", u"oelkreislaufVerwenden", u""},
    {u"note__17", u"UmgebungRuecksprache", u""},
    {u"note__18", u"AuslegungZVZ", u""},
    {u"note__19", u"AuslastungGrenzbereich", u""},
    {u"note__20", u"TypeNurOhneHFKopf", u""},
    {u"note__21", u"RueckspracheEinstellbare", u""},
    {u"note__22", u"AnforderungKlemmzyklen", u""},
    {u"note__23", u"ReduzierteEnergieaufnahme", u""},
    {u"note__24", u"DaempfungsplattePruefen", u""},
    {u"note__25", u"MindestabnahmeQuon", u""},
    {u"note__26", u"StuetzkraftZuHochSF", u""},
    {u"note__27", u"vDBereichKatalog", u""},
    {u"note__28", u"c_lblTalix3", u"!"},
    {u"note__29", u"p_smok", u"!"},
    {u"note__31", u"SonderKolben", u"!"},
    {u"note__35", u"TemperaturUntergrenze", u""},
};

// Builds the support-force sentence with the force divided by the unit factor and by the absorber
// count, rounded half to even. For example, with a factor of 1 and 4 absorbers, 3001 shows as 750.
// An empty or missing translation gives an empty string, so the marker simply disappears.
QString averagedSupportForce(QStringView key, double supportForce, int dataUnit,
                             int absorberCount) {
    const QString sentence = TranslateKey(key);
    const QString trimmed = sentence.trimmed();
    if (trimmed.isEmpty() || trimmed == kMissingText)
        return {};
    // A zero or negative absorber count counts as one, which keeps the division defined.
    const double n = absorberCount > 0 ? absorberCount : 1;
    const double shown =
        supportForce / units::UnitFactor(units::FactorCategory::Force, dataUnit) / n;
    return sentence + u' ' + QString::number(roundHalfEven(shown)) + u' ' +
           units::UnitText(units::TextCategory::Force, dataUnit);
}

} // namespace

QString replaceNoteMarkers(const QString& notes, double supportForce, int dataUnit,
                           int absorberCount) {
    QString t = notes;
    if (!t.contains(u"note__"))
        return t;
    // Markers are replaced in array order and every occurrence of each is replaced. Replacing
    // note__00a here leaves no text for replaceSpecialTypeMarker's note__00 to catch inside it.
    for (const Marker& m : kMarkers) {
        const QString marker = QString::fromUtf16(m.marker);
        if (t.contains(marker))
            t.replace(marker, TranslateKey(m.key) + QString::fromUtf16(m.suffix));
    }
    // note__34 becomes the temperature sentence only when its translation has visible text;
    // otherwise the marker is removed.
    if (t.contains(u"note__34")) {
        const QString s = TranslateKey(u"TempInfluence");
        t.replace(QStringLiteral("note__34"), s.trimmed().isEmpty() ? QString() : s);
    }
    const struct {
        const char16_t* marker;
        const char16_t* key;
    } forces[] = {{u"note__30", u"GemittelteStuetzkraft"},
                  {u"note__32", u"GemittelteStuetzkraftTALIX"},
                  {u"note__33", u"GemittelteStuetzkraftQUON"}};
    // The three averaged-force markers differ only in their sentence key; each one gets the row's
    // support force and absorber count.
    for (const auto& f : forces) {
        const QString marker = QString::fromUtf16(f.marker);
        if (t.contains(marker))
            t.replace(marker, averagedSupportForce(f.key, supportForce, dataUnit, absorberCount));
    }
    return t;
}

// Rebuilds every row's notes from the raw markers it kept, so a new dataUnit or language reaches
// the notes. Rows without markers keep their notes as they are.
void reshowNotes(ResultTable& table, int dataUnit) {
    for (ResultRow& r : table.rows)
        if (!r.noteMarkers.isEmpty())
            r.notes = replaceNoteMarkers(r.noteMarkers, r.supportForce, dataUnit, r.absorberCount);
}

// Only note__00 is handled here, turned into the translated special-type word; designations
// without it come back unchanged.
QString replaceSpecialTypeMarker(const QString& designation) {
    if (!designation.contains(u"note__00"))
        return designation;
    QString d = designation;
    d.replace(QStringLiteral("note__00"), TranslateKey(u"sondertype"));
    return d;
}

// ---------------------------------------------------------------- result list

bool isGreyCategory(int category) {
    // A category is grey when it equals one of these codes or one of them plus 1000. For example,
    // 42 and 1042 are grey, while 43 is not.
    static constexpr int kGrey[] = {2, 32, 42, 46, 52, 59, 62, 72, 82, 92, 102, 152, 182};
    for (int g : kGrey)
        if (category == g || category == g + 1000)
            return true;
    return false;
}

// Any code from 999 upward is framed, which includes every grey code plus 1000.
bool isFramedCategory(int category) { return category > 998; }

ResultListFill fillResultList(ResultTable& table, int groupCode) {
    ResultListFill fill;
    const QString special = TranslateKey(u"sondertype");
    // row() counts from 1. When the first row holds "-" or already holds the special-type word,
    // the list shows only that word and no other row is read.
    ResultRow& first = table.row(1);
    if (first.designation == u"-" || first.designation == special) {
        first.designation = special;
        fill.entries << special;
        fill.specialType = true;
        return fill;
    }
    bool grey = false;
    for (const ResultRow& r : table.rows) {
        // Rows holding "-" are skipped, so the entries list only real designations, in table
        // order.
        if (r.designation == u"-")
            continue;
        fill.entries << r.designation;
        grey = grey || isGreyCategory(r.category);
    }
    // The info picture appears only in the Empfehlung group, and only when at least one listed row
    // has a grey category.
    fill.showInfoPicture = groupCode == kEmpfehlung && grey;
    return fill;
}

// ---------------------------------------------------------------- panel labels

PanelLayout panelLayout(int groupCode, const QString& caseId, int dataUnit, bool emergencyStop) {
    using units::TextCategory;
    const auto unit = [dataUnit](TextCategory c) { return units::UnitText(c, dataUnit); };
    PanelLayout p;
    auto& r = p.rows;
    // Panel rows are numbered 1 to 12 and map to array index n-1.
    const auto row = [&r](int n) -> PanelRowLabels& { return r[static_cast<size_t>(n - 1)]; };

    // Labels shared by every group.
    row(1).symbol = TranslateKey(u"c_W1");
    row(2).symbol = TranslateKey(u"c_W2");
    row(3).symbol = TranslateKey(u"c_W3");
    row(8).symbol = TranslateKey(u"c_Q");
    row(11).symbol = TranslateKey(u"c_vD");
    row(12).symbol = TranslateKey(u"c_alpha");
    for (int n : {1, 2, 3})
        row(n).unit = unit(TextCategory::Energy);
    row(4).unit = TranslateKey(u"c_%");
    row(8).unit = unit(TextCategory::Force);
    row(11).unit = unit(TextCategory::Speed);
    row(12).unit = TranslateKey(u"fall61std6");
    // The other rows get a symbol only where a group names one.
    for (int n : {4, 5, 6, 7, 9, 10})
        row(n).writeSymbol = false;

    // Passing std::nullopt keeps a row's current symbol or unit. Passing the empty QString none
    // clears it instead, and for a symbol it also turns writeSymbol back on. For example, set(6,
    // none, none, none) leaves row 6 with an empty description, symbol and unit.
    const auto set = [&](int n, const QString& description, std::optional<QString> symbol,
                         std::optional<QString> unitText) {
        PanelRowLabels& l = row(n);
        l.description = description;
        if (symbol) {
            l.symbol = *symbol;
            l.writeSymbol = true;
        }
        if (unitText)
            l.unit = *unitText;
    };
    const QString none;
    // Cases 19 and 21 label row 8 with the c_StuetzkraftQ text instead of the usual support-force
    // text.
    const bool supportQ = caseId == u"19" || caseId == u"21";

    if (isClampingGroup(groupCode)) {
        if (isBrakeGroup(groupCode)) {
            set(1, TranslateKey(u"c_GeschwReaktion"), none, unit(TextCategory::Speed));
            set(2, TranslateKey(u"c_WegReaktion"), none, unit(TextCategory::Length));
            set(3, TranslateKey(u"c_Bremsverzoegerung"), none, unit(TextCategory::Acceleration));
            set(4, TranslateKey(u"c_Bremszeit"), none, unit(TextCategory::Time));
            set(5, TranslateKey(u"c_Bremsweg"), none, unit(TextCategory::Length));
            set(6, none, none, none);
            set(7, TranslateKey(u"c_Haltezeit"), none, unit(TextCategory::Time));
            set(8, TranslateKey(u"c_Halteweg"), none, unit(TextCategory::Length));
            row(4).visible = true;
            row(7).visible = true;
        } else {
            // The positioning groups blank rows 1 to 8 and hide rows 4 and 7, so of their first
            // nine rows only row 9 keeps a text.
            for (int n = 1; n <= 8; ++n)
                set(n, none, none, none);
            row(4).visible = false;
            row(7).visible = false;
        }
        set(9, TranslateKey(u"c_GesamteKlemmkraft"), none, unit(TextCategory::Force));
        for (int n : {10, 11, 12})
            set(n, none, none, none);
    } else if (isTalixOrQuon(groupCode)) {
        set(1, TranslateKey(u"c_KinetischeEnergie"), std::nullopt, std::nullopt);
        set(2, TranslateKey(u"c_Antriebsenergie"), std::nullopt, std::nullopt);
        set(3, TranslateKey(u"c_Gesamtenergie"), std::nullopt, std::nullopt);
        row(4).visible = false;
        set(5, TranslateKey(u"c_Gesamtenergietalix"), TranslateKey(u"c_Gesamtenergietalix1"),
            unit(TextCategory::Energy));
        row(6).visible = false;
        row(7).visible = false;
        set(8, supportQ ? TranslateKey(u"c_StuetzkraftQ") : TranslateKey(u"c_Stuetzkraft"),
            std::nullopt, std::nullopt);
        set(9, TranslateKey(u"c_Abbremszeittalix"), TranslateKey(u"c_Abbremszeittalix1"),
            unit(TextCategory::Force));
        // Between the two groups that share this branch, only Quon shows row 9.
        row(9).visible = groupCode != kTalix;
        set(10, TranslateKey(u"c_Verzoegerungtalix"), TranslateKey(u"c_Abbremszeit2"),
            unit(TextCategory::MillimetreLength));
        set(11, TranslateKey(u"c_Aufprallgeschwindigkeit"), std::nullopt, std::nullopt);
        set(12, TranslateKey(u"c_Aufprallwinkel"), std::nullopt, std::nullopt);
    } else {
        set(1, TranslateKey(u"c_KinetischeEnergie"), std::nullopt, std::nullopt);
        set(2, TranslateKey(u"c_Antriebsenergie"), std::nullopt, std::nullopt);
        set(3, TranslateKey(u"c_Gesamtenergie"), std::nullopt, std::nullopt);
        set(4, TranslateKey(u"c_Auslastung"), none, std::nullopt);
        row(4).visible = true;
        set(5, TranslateKey(u"c_GesEnergieProH"), TranslateKey(u"c_Gesamtenergie1"),
            unit(TextCategory::EnergyPerHour));
        set(6, TranslateKey(u"c_Auslastung"), none, TranslateKey(u"c_%"));
        set(7, TranslateKey(u"c_EffektiveMasse"), TranslateKey(u"c_EffektiveMasse1"),
            unit(TextCategory::Mass));
        row(7).visible = true;
        set(8, supportQ ? TranslateKey(u"c_StuetzkraftQ") : TranslateKey(u"c_Stuetzkraft"),
            std::nullopt, std::nullopt);
        set(9, TranslateKey(u"c_Abbremszeit"), TranslateKey(u"c_Abbremszeit1"),
            unit(TextCategory::Time));
        set(10, caseId == u"21" ? TranslateKey(u"c_Verzoegerunga") : TranslateKey(u"c_Verzoegerung"),
            TranslateKey(u"c_Verzoegerung1"), unit(TextCategory::Acceleration));
        set(11, TranslateKey(u"c_Aufprallgeschwindigkeit"), std::nullopt, std::nullopt);
        set(12, TranslateKey(u"c_Aufprallwinkel"), std::nullopt, std::nullopt);
    }

    // The per-hour rows follow the emergency stop.
    const bool nein = !emergencyStop;
    // A row 6 that is already hidden stays hidden in the other groups. Talix and Quon always hide
    // it, and the rest show it only without an emergency stop. Row 5 shows without an emergency
    // stop, and always for Talix, Quon and the clamping groups. For example, Empfehlung with an
    // emergency stop hides both rows 5 and 6.
    if (row(6).visible || isTalixOrQuon(groupCode))
        row(6).visible = nein && !isTalixOrQuon(groupCode);
    row(5).visible = nein || isTalixOrQuon(groupCode) || isClampingGroup(groupCode);
    return p;
}

// ---------------------------------------------------------------- formatting

QString formatFixed(double value, int decimals, QChar separator) {
    // NaN and infinities are left to QString::number.
    if (!std::isfinite(value))
        return QString::number(value);
    char buf[64];
    // From 1e8 upward the value is written in scientific form with eight significant digits. For
    // example, 123456789 becomes 1.2345679E+08, with '.' swapped for the separator.
    if (std::fabs(value) >= 1e8) {
        std::snprintf(buf, sizeof buf, "%.7E", value);
        return QString::fromLatin1(buf).replace(QLatin1Char('.'), separator);
    }
    // The decimal digits of the value, rounded half away from zero to at most eight significant
    // digits and to the requested decimals, whichever keeps fewer.
    std::snprintf(buf, sizeof buf, "%.16e", std::fabs(value));
    QByteArray digits;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // intDigits is the exponent plus one, so 0.0123 (e-02) gives -1 and 12.5 (e+01) gives 2.
    int intDigits = std::atoi(std::strchr(buf, 'e') + 1) + 1; // digits before the separator
    // At most eight significant digits are kept. For example, 12345678.9 with 1 decimal keeps 8
    // digits, rounds up to 12345679 and prints 12345679.0.
    const int keep = std::min(8, intDigits + decimals);
    // A value below the last shown decimal keeps no digit, so 0.0004 with 2 decimals prints 0.00.
    if (keep < 0) {
        digits.clear();
    } else {
        // Rounding is half away from zero and carries leftwards through nines. For example, 9.96
        // with 1 decimal keeps "99", carries to "100", gains an integer digit and prints 10.0.
        // With keep at 0, 0.006 at 2 decimals prepends "1" and prints 0.01.
        const bool up = keep < digits.size() && digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[i] == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                digits[i] = static_cast<char>(digits[i] + 1);
            } else {
                digits.prepend('1');
                ++intDigits;
            }
        }
    }
    // Place the kept digits around the separator.
    QString whole;
    QString fraction;
    // Positions beyond the kept digits are padded with zeros, and a value below 1 gets a whole
    // part of "0".
    for (int pos = 0; pos < intDigits; ++pos)
        whole += pos < digits.size() ? QLatin1Char(digits[pos]) : QLatin1Char('0');
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Fraction positions before the first kept digit, where pos is negative, also print as '0'.
    for (int d = 0; d < decimals; ++d) {
        const int pos = intDigits + d;
        fraction += pos >= 0 && pos < digits.size() ? QLatin1Char(digits[pos]) : QLatin1Char('0');
    }
    // The minus sign is written only if some kept digit is nonzero, so -0.001 with 1 decimal
    // prints 0.0.
    bool zero = true;
    for (char c : digits)
        zero = zero && c == '0';
    QString s = (value < 0 && !zero) ? QStringLiteral("-") : QString();
    s += whole;
    if (decimals > 0)
        s += separator + fraction;
    return s;
}

// Unlike formatFixed, this rounds half to even, so 2.5 shows as 2.
QString formatWhole(double value) { return QString::number(roundHalfEven(value)); }

// ---------------------------------------------------------------- product texts

QString articleLookupName(const QString& designation, bool singleHitChecked) {
    // Builds the name searched in the article lists. A designation starting "ZN-" that contains
    // "W-KF" is cut after its first 'W', wherever that 'W' is. Every "EU" is removed.
    QString n = designation;
    if (n.startsWith(u"ZN-") && n.contains(u"W-KF"))
        n = n.left(n.indexOf(u'W') + 1);
    n.remove(QStringLiteral("EU"));
    if (singleHitChecked) {
        // With the single hit checked, only the first "-1xxxx" becomes "WZFxxxx".
        const int at = n.indexOf(u"-1xxxx");
        if (at >= 0)
            n.replace(at, 6, QStringLiteral("WZFxxxx"));
    }
    return n;
}

QString TechnicalText(const QString& key, const ProductInfoLists& lists, int index,
                      bool imperialCalcWindow) {
    // A blank key gives empty text. The thread, diameter and stroke keys add the product's value
    // from the lists at index, and an index outside a list gives an empty value.
    const QString k = key.trimmed();
    if (k.isEmpty())
        return {};
    const auto at = [&lists, index](ProductInfoLists::Index list) {
        const QStringList& l = lists[list];
        return index >= 0 && index < l.size() ? l[index] : QString();
    };
    if (k == u"p_Gewinde" || k == u"p_durchgehendesGewinde")
        return TranslateKey(k) + u' ' + inLanguageNumbers(at(ProductInfoLists::lbProductsGewinde));
    if (k == u"t_durchmesser") {
        if (imperialCalcWindow)
            return TranslateKey(k) + u' ' + at(ProductInfoLists::lbProductsGewinde_NA) +
                   QStringLiteral(" inches");
        return TranslateKey(k) + u' ' + at(ProductInfoLists::lbProductsGewinde) +
               QStringLiteral(" mm");
    }
    if (k == u"c_Hub") {
        // The stroke converted from its millimetres like every imperial value (the nominal inch
        // stroke of the catalogue is a rounded size: 1 for 25 mm).
        const std::optional<double> mm = parseDecimal(at(ProductInfoLists::lbProductsHub), QLatin1Char('.'));
        // In an imperial window a parsable millimetre stroke is divided by 25.4 and shown with two
        // decimals and the current country's separator. For example, 25 shows as 0.98. Without a
        // parsable value the inch list is used.
        if (imperialCalcWindow && mm)
            return TranslateKey(k) + u' ' +
                   formatFixed(*mm / 25.4, 2, countryLocale(currentCountryCode()).decimalPoint().at(0)) +
                   u' ' + units::UnitText(units::TextCategory::MillimetreLength, units::kImperial);
        if (imperialCalcWindow)
            return TranslateKey(k) + u' ' + at(ProductInfoLists::lbProductsHub_NA) +
                   QStringLiteral(" inches");
        return TranslateKey(k) + u' ' + at(ProductInfoLists::lbProductsHub) +
               QStringLiteral(" mm");
    }
    // A key in quotes is shown literally, with the first and last characters of the untrimmed key
    // dropped.
    if (key.startsWith(u'"'))
        return key.mid(1, key.size() - 2);
    return TranslateKey(k);
}

// ---------------------------------------------------------------- chosen row

namespace {

// The twelve panel values in row order, used as indexes into both the layout rows and the
// displayed values.
enum Value { Stw1, stw2, stw3, Stw3prozent, stw4, stw4prozent, stme, stq, stt, sta, stvd, stalpha };

// An empty text never matches, so a missing translation cannot trigger a reaction.
bool noteContains(const QString& notes, const QString& text) {
    return !text.isEmpty() && notes.contains(text);
}

} // namespace

ChosenRowDisplay showChosenRow(ResultTable& table, const ChosenRowInput& in) {
    ChosenRowDisplay d;
    // An out-of-range row number or a missing layout returns an empty display and leaves the table
    // untouched.
    if (in.chosenRow < 1 || in.chosenRow > kResultRows || !in.layout)
        return d;
    ResultRow& r = table.row(in.chosenRow);
    const int g = in.groupCode;
    const bool talixQuon = isTalixOrQuon(g);
    const bool clamping = isClampingGroup(g);
    const QString effectiveMass = TranslateKey(u"c_EffektiveMasse");

    // Shown value of a panel row: the metric value divided by the row's display factor.
    const auto shown = [&](int v, double metric) {
        const PanelRowLabels& l = in.layout->rows[static_cast<size_t>(v)];
        const bool fromMm = talixQuon && v == sta;
        return metric / units::DisplayFactor(l.description, l.unit, in.dataUnit, effectiveMass,
                                             fromMm);
    };
    const auto put = [&](int v, double metric, int decimals) {
        d.values[static_cast<size_t>(v)] = formatFixed(shown(v, metric), decimals, in.separator);
    };
    const auto putWhole = [&](int v, double metric) {
        d.values[static_cast<size_t>(v)] = formatWhole(shown(v, metric));
    };
    const auto empty = [&](int v) { d.values[static_cast<size_t>(v)] = QString(); };
    // A deceleration time that would read "0.0 s" (a few milliseconds) shows in milliseconds.
    const auto putDecelTime = [&](double seconds) {
        const QString unit = in.layout->rows[static_cast<size_t>(stt)].unit;
        const bool ms = seconds > 0 && std::fabs(shown(stt, seconds)) < 0.05 &&
                        (unit == u"s" || unit == u"sec");
        if (ms) {
            d.values[static_cast<size_t>(stt)] = formatFixed(seconds * 1000, 0, in.separator);
            d.decelTimeUnit = QStringLiteral("ms");
        } else {
            put(stt, seconds, 1);
            d.decelTimeUnit = unit;
        }
    };

    // Choosing the special type zeroes the row's utilisation in the table itself, not only on
    // screen.
    const bool special = in.chosenEntry == TranslateKey(u"sondertype");
    if (special) {
        r.util = 0;
        r.utilHour = 0;
        d.utilisationCleared = true;
        put(Stw3prozent, r.util, talixQuon ? 0 : 1);
        put(stw4prozent, r.utilHour, 1);
    }

    // Only a special type with a fixed stroke takes this branch. A special type without a fixed
    // stroke falls through to the same display as a normal product.
    if (special && in.fixedStroke) {
        const int dec = talixQuon ? 0 : 1;
        put(Stw1, r.W1, dec);
        put(stw2, r.W2, dec);
        put(stw3, r.W3, dec);
        put(stw4, r.W4, dec);
        put(stme, r.effectiveMass, dec);
        if (clamping) {
            empty(stvd);
            empty(stalpha);
        } else {
            put(stvd, r.impactSpeed, 2);
            put(stalpha, r.angle, 1);
        }
        putWhole(stq, r.supportForce);
        if (isAbsorberGroup(g))
            putDecelTime(r.decelTime);
        else
            put(stt, r.decelTime, 0);
        put(sta, r.deceleration, 1);
        // Clamping groups first write the deceleration and then clear it, together with the hourly
        // utilisation.
        if (clamping) {
            empty(sta);
            empty(stw4prozent);
        }
    } else {
        // Positioning groups show only the deceleration time; every other value they could show is
        // cleared.
        if (clamping && !isBrakeGroup(g)) {
            for (int v : {Stw1, stw2, stw3, Stw3prozent, stw4, stw4prozent, stme, stq, sta})
                empty(v);
            put(stt, r.decelTime, 0);
        } else if (clamping) {
            put(Stw1, r.W1, 1);
            put(stw2, r.W2, 3);
            put(stw3, r.W3, 2);
            put(Stw3prozent, r.util, 3);
            put(stw4, r.W4, 3);
            empty(stw4prozent);
            put(stme, r.effectiveMass, 3);
            put(stq, r.supportForce, 3);
            put(stt, r.decelTime, 0);
            empty(sta);
        } else if (talixQuon) {
            put(Stw1, r.W1, 0);
            put(stw2, r.W2, 0);
            put(stw3, r.W3, 0);
            put(Stw3prozent, r.util, 0);
            put(stw4, r.W4, 0);
            putWhole(stq, r.supportForce);
            put(stt, r.decelTime, 0);
            put(sta, r.deceleration, in.dataUnit == units::kImperial ? 1 : 0);
        } else {
            put(Stw1, r.W1, 1);
            put(stw2, r.W2, 1);
            put(stw3, r.W3, 1);
            put(Stw3prozent, r.util, 1);
            put(stw4, r.W4, 1);
            put(stw4prozent, r.utilHour, 1);
            put(stme, r.effectiveMass, 1);
            putWhole(stq, r.supportForce);
            putDecelTime(r.decelTime);
            put(sta, r.deceleration, 1);
        }
        if (clamping)
            empty(stvd);
        else
            put(stvd, r.impactSpeed, 2);
        const QString& c = in.caseId;
        // The angle value is written only for cases 5, 6.2, 6.2a, 7, 8 and 9; the other cases keep
        // it empty and hidden.
        const bool angle = c == u"5" || c == u"6.2" || c == u"6.2a" || c == u"7" || c == u"8" ||
                           c == u"9";
        d.angleRowVisible = angle;
        if (angle)
            put(stalpha, r.angle, 1);
        // The mmax row shows only when twoMassMode is 2.
        d.mmaxVisible = in.twoMassMode == 2;
        if (in.twoMassMode == 2)
            d.mmaxText = in.mmaxSymbol;
    }

    // Product texts.
    if (in.products) {
        const ProductInfoLists& lists = *in.products;
        const QString n = articleLookupName(in.chosenEntry, in.singleHitChecked);
        const QStringList& articles = in.unfMode ? lists[ProductInfoLists::lbProductsArtikel_NA]
                                                 : lists[ProductInfoLists::lbProductsArtikel];
        // The article is looked up in the inch list in unf mode and in the metric list otherwise.
        // When it is not found, the index stays below 0 and every product text stays empty.
        d.chosenArticleIndex = static_cast<int>(articles.indexOf(n));
        if (d.chosenArticleIndex >= 0) {
            const bool imperial = in.dataUnit == units::kImperial;
            QString hint;
            for (int line = 1; line <= 5; ++line) {
                const QStringList& l = lists.bez(line);
                const QString key =
                    d.chosenArticleIndex < l.size() ? l[d.chosenArticleIndex] : QString();
                const QString text = TechnicalText(key, lists, d.chosenArticleIndex, imperial);
                if (text.isEmpty())
                    continue;
                hint += text;
                hint += (line == 1 || line == 5) ? QString(QChar(13)) : QStringLiteral(". ");
            }
            QString highlight;
            if ((n.startsWith(u"KV150") || n.startsWith(u"KV225") || n.startsWith(u"KV600")) &&
                in.emergencyStop) {
                highlight = TranslateKey(u"p_rfgr");
            } else {
                const QStringList& l0 = lists.bez(0);
                const QString key =
                    d.chosenArticleIndex < l0.size() ? l0[d.chosenArticleIndex] : QString();
                highlight = TechnicalText(key, lists, d.chosenArticleIndex, imperial);
            }
            d.highlightText = highlight;
            d.highlightHint = highlight + u'|' + TranslateKey(u"h_Highlight");
            // The hints use the form "text|title": the highlight, a carriage return and the joined
            // lines, then the joined lines again after the bar.
            d.listHint = highlight + QChar(13) + hint + u'|' + hint;
        }
    }

    // Own type designation.
    if (in.ownTypesShown) {
        d.ownTypeVisible = true;
        // The own type is read from the settings file for the chosen designation. Its non-empty
        // notes are joined, each followed by a carriage return.
        const IniFile ini(in.settingsFile);
        const settings::OwnType own = settings::readOwnType(ini, in.chosenEntry);
        d.ownTypeText = own.type;
        for (const QString& note : own.notes)
            if (!note.isEmpty())
                d.ownTypeHint += note + QChar(13);
    }

    // Eye catcher and the reactions to notes.
    d.eyeCatcherText = r.notes;
    d.eyeCatcherHint = r.notes + u'|' + TranslateKey(u"h_EyeCatcher");
    // The angle row turns yellow when the notes contain either the angle-too-high sentence or the
    // bolt-support sentence.
    d.angleRowYellow = noteContains(r.notes, TranslateKey(u"AuftreffwinkelZuHoch")) ||
                       noteContains(r.notes, TranslateKey(u"bolzenvorlagerungVerwenden"));
    // A utilisation in the border range gives a warning that quotes the chosen designation before
    // the sentence.
    if (noteContains(r.notes, TranslateKey(u"AuslastungGrenzbereich")))
        d.utilisationWarning = u'"' + in.chosenEntry + QStringLiteral("\": ") +
                               TranslateKey(u"AuslastungGrenzbereich");
    return d;
}

qelresults::CsvRow csvFigures(const ResultRow& r) {
    qelresults::CsvRow c;
    c.W1 = r.W1;
    c.W2 = r.W2;
    c.W3 = r.W3;
    c.util = r.util;
    c.W4 = r.W4;
    c.utilHour = r.utilHour;
    c.impactSpeed = r.impactSpeed;
    c.effectiveMass = r.effectiveMass;
    c.supportForce = r.supportForce;
    c.decelTime = r.decelTime;
    c.deceleration = r.deceleration;
    c.angle = r.angle;
    c.stroke = r.stroke;
    c.weMin = r.weMin;
    c.weMax = r.weMax;
    c.price = r.price;
    // A category that was never written is passed on as -1.
    c.category = r.category == kNotWritten ? -1 : r.category;
    return c;
}

} // namespace bridge
