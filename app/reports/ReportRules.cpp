// SPDX-License-Identifier: MIT
#include "ReportRules.hpp"

#include "bridge/ProductGroup.hpp"
#include "bridge/Results.hpp"
#include "bridge/SizingWords.hpp"
#include "core/ProgramFolder.hpp"
#include "core/Translations.hpp"

#include <QFileInfo>
#include <QFontMetricsF>

#include <cmath>

namespace reports {

namespace {

// Fonts are measured at this pixel size and scaled, so measuring needs no paint device.
constexpr int kMeasurePixels = 200;

} // namespace

QFont reportFont(double points, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    // The style hint lets Qt fall back to a sans-serif face when this family is not installed.
    f.setStyleHint(QFont::SansSerif);
    // Unhinted outlines measure the same at every size and on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

double textWidth(const QString& text, double points, bool bold) {
    QFont f = reportFont(points, bold);
    // The pixel size overrides the point size just set. Widths are measured at 200 pixels and
    // scaled linearly: an advance of 1000 at 10 points gives 1000 × 10 / 200 = 50 points.
    f.setPixelSize(kMeasurePixels);
    return QFontMetricsF(f).horizontalAdvance(text) * points / kMeasurePixels;
}

double adaptFontSize(const QString& text, double width) {
    // Only two outcomes. Text exactly as wide as the field stays at 10.
    return textWidth(text, 10) > width ? 8 : 10;
}

std::vector<std::optional<double>> stackTops(const std::vector<StackLine>& lines, double top0,
                                             double factor) {
    // One slot per input line, so indices match the caller's field list; absent lines stay empty
    // optionals.
    std::vector<std::optional<double>> tops(lines.size());
    double offset = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Absent lines neither take a top nor add their step, so the lines below them close up.
        if (!lines[i].present)
            continue;
        // The cumulative offset is rounded, not each step. With factor 1.35 and steps of 10, the
        // tops are top0, top0 + 14 and top0 + 27, not top0 + 28.
        tops[i] = top0 + std::round(factor * offset);
        offset += lines[i].step;
    }
    return tops;
}

std::vector<AddressLine> customerLines(const ProjectData& p, bool twoPage) {
    // The step is the spacing below a line in design units; contact lines sit closer together than
    // address lines.
    const double address = twoPage ? 10 : 9;
    const double contact = twoPage ? 9 : 8;
    const QString pg = twoPage ? QStringLiteral("qrpg1") : QStringLiteral("qr");
    // The last value of each line is the bold flag: the address lines of the customer are bold,
    // the contact lines are not.
    return {
        {pg + QStringLiteral("firma"), p.Firma1, {}, {}, address, true},
        {pg + QStringLiteral("firma1"), p.Firma2, {}, {}, address, true},
        {pg + QStringLiteral("name"), p.Name, {}, {}, address, true},
        {pg + QStringLiteral("abteilung"), p.Abteilung, {}, {}, address, true},
        {pg + QStringLiteral("strasse"), p.Strasse, {}, {}, address, true},
        {pg + QStringLiteral("plz"), p.PLZ, twoPage ? QStringLiteral("QRpg1ort") : QStringLiteral("QRort"),
         p.Ort, address, true},
        {pg + QStringLiteral("pdeFon"), p.Telefon, {}, {}, contact, false},
        {pg + QStringLiteral("pdeFax"), p.Telefax, {}, {}, contact, false},
        {pg + QStringLiteral("pdeEmail"), p.Email, {}, {}, contact, false},
        {pg + QStringLiteral("pdeInternet"), p.Internet, {}, {}, contact, false},
    };
}

std::vector<AddressLine> senderLines(const settings::Letterhead& l, bool twoPage) {
    // A label is added only to a non-empty value, so a missing number stays an empty line.
    const auto labelled = [](QStringView key, const QString& value) {
        return value.isEmpty() ? QString() : TranslateKey(key) + u' ' + value;
    };
    const double address = twoPage ? 10 : 9;
    const double contact = twoPage ? 9 : 8;
    const QString pg = twoPage ? QStringLiteral("qrpg1") : QStringLiteral("qr");
    const QString PG = twoPage ? QStringLiteral("QRpg1") : QStringLiteral("QR");
    // Only the name line is bold. On the sheets, phone and fax keep the address spacing; on the
    // report they use the contact spacing.
    return {
        {pg + QStringLiteral("b1"), l.Name, {}, {}, address, true},
        {pg + QStringLiteral("b2"), l.Name1, {}, {}, address, false},
        {pg + QStringLiteral("kNamea"), l.Namea, {}, {}, address, false},
        {pg + QStringLiteral("kAbteilung"), l.Abteilung, {}, {}, address, false},
        {pg + QStringLiteral("b3"), l.Strasse, {}, {}, address, false},
        {pg + QStringLiteral("b4"), l.PLZ, pg + QStringLiteral("b5"), l.Ort, address, false},
        {pg + QStringLiteral("b6"), labelled(u"c_Telefon", l.Telefon), {}, {}, twoPage ? contact : address, false},
        {PG + QStringLiteral("b7"), labelled(u"c_Telefax", l.Telefax), {}, {}, twoPage ? contact : address, false},
        {pg + (twoPage ? QStringLiteral("Email") : QStringLiteral("Email")),
         labelled(u"c_Email", l.Email), {}, {}, contact, false},
        {pg + QStringLiteral("kInternet"), labelled(u"c_Internet", l.Internet), {}, {}, contact, false},
    };
}

QString referenceText(const ProjectData& p) {
    // A whitespace-only reference counts as none; a present reference is printed untrimmed after
    // the label.
    return p.Bezug.trimmed().isEmpty() ? QString()
                                       : TranslateKey(u"c_Bezug") + QStringLiteral(": ") + p.Bezug;
}

QString projectText(const ProjectData& p, size_t count) {
    // After joinLines drops trailing blank lines, a block with nothing left gives no label either.
    const QString lines = joinLines(p.projectLines, count);
    return lines.trimmed().isEmpty() ? QString()
                                     : TranslateKey(u"c_Projekt") + QStringLiteral(": ") + lines;
}

QString environmentLine(const ReportInput& in, bool twoPage) {
    const int g = in.groupCode;
    // The group tests run in this order. Only the last branch lists ticked options; this first
    // group prints only the media caption, and only when it is ticked.
    if (bridge::isTalixOrQuon(g))
        return in.media.checked ? in.media.caption : QString();
    if (bridge::isClampingGroup(g)) {
        // For example "Mode: X. Pressure: Y. ". Brake groups, tested within the clamping groups,
        // also get the reaction hint, value and unit.
        QString s = in.modeCaption + QStringLiteral(": ") + in.modeChoice + QStringLiteral(". ") +
                    in.pressureHint + QStringLiteral(": ") + in.pressureChoice + QStringLiteral(". ");
        if (bridge::isBrakeGroup(g))
            s += in.reactionHint + u' ' + in.reactionValue + u' ' + in.reactionUnit +
                 QStringLiteral(". ");
        return s;
    }
    QStringList ticked;
    // Four options in a fixed order, joined with ", "; nothing ticked gives an empty line.
    for (const ShownOption* o : {&in.cooling, &in.dirt, &in.sensing, &in.pressureChamber})
        if (o->checked)
            ticked << o->caption;
    // The sheets leave stainless steel out for the group kKorvanter; the report keeps it for every
    // group.
    if (in.stainless.checked && (twoPage || g != bridge::kKorvanter))
        ticked << in.stainless.caption;
    return ticked.join(QStringLiteral(", "));
}

QString temperatureText(const ReportInput& in) {
    return in.temperatureLabel + QStringLiteral(": ") + in.temperatureValue + u' ' +
           in.temperatureUnit;
}

ProductText productText(const ReportInput& in, const QString& type) {
    ProductText t;
    // Without article lists, the result is not found and all its texts are empty.
    if (!in.products)
        return t;
    const ProductInfoLists& lists = *in.products;
    const QString key = bridge::articleLookupName(type, false);
    // The index k of the type's lookup name in the article list selects the same entry in every
    // description list.
    const int k = static_cast<int>(lists[ProductInfoLists::lbProductsArtikel].indexOf(key));
    if (k < 0)
        return t;
    t.found = true;
    const auto bez = [&](int line) {
        const QStringList& l = lists.bez(line);
        // A description list too short for k gives an empty text.
        return k < l.size() ? l[k] : QString();
    };
    // With the emergency stop set, types beginning with any of these three prefixes get the
    // translated p_rfgr text as highlight instead of their first description.
    const bool rfgr = in.emergencyStop &&
                      (type.startsWith(u"KV150") || type.startsWith(u"KV225") ||
                       type.startsWith(u"KV600"));
    t.highlight = rfgr ? TranslateKey(u"p_rfgr")
                       : bridge::TechnicalText(bez(0), lists, k, in.imperial);
    for (int line = 1; line <= 5; ++line) {
        const QString e = bridge::TechnicalText(bez(line), lists, k, in.imperial);
        if (!e.isEmpty())
            t.notes += e + QStringLiteral(". ");
    }
    return t;
}

QString withOption(const QString& type, const QString& option) {
    QString t = type;
    // Only the first "EU-x" is rewritten. For example, "AB12EU-x" with "-OK" gives "AB12EU-OK-x";
    // a second option "-P" then falls to the "-X" branch and gives "AB12EU-OK-P-x".
    const qsizetype eu = t.indexOf(u"EU-x");
    if (eu >= 0) {
        // The catalogue writes its options with a leading dash ("-OK"); the designation keeps
        // one dash on each side of the option.
        const QString bare = option.startsWith(u'-') ? option.mid(1) : option;
        return t.replace(eu, 4, QStringLiteral("EU-") + bare + QStringLiteral("-x"));
    }
    if (t.endsWith(u"-X", Qt::CaseInsensitive))
        return t.left(t.size() - 2) + option + t.right(2);
    // Otherwise the option is appended as given, including any leading dash.
    return t + option;
}

QString printedType(const QString& type) {
    // Exact matches only; every other type prints unchanged.
    if (type == u"KR50EUM-B-880")
        return QStringLiteral("KR50EUM-880");
    if (type == u"KR50M-B-880")
        return QStringLiteral("KR50M-880");
    return type;
}

Offer offerOf(const ReportInput& in) {
    Offer o;
    const QString onRequest = TranslateKey(u"c_OfferOnRequest");
    const auto money = [&](double v) { return in.locale.toString(v, 'f', 2) + u' ' + in.currency; };
    // A price counts as known when it is finite, not negative and below 99999. Anything else,
    // including the 99999 passed for an unreadable accessory price, prints as on request.
    const auto known = [](double v) { return std::isfinite(v) && v >= 0 && v < 99999; };
    // One unknown price turns the whole sum into on request, while the known lines still show
    // their own prices.
    bool complete = true;
    double sum = 0;
    const auto add = [&](const QString& article, const QString& description, double price) {
        OfferLine l;
        // Positions are numbered from 1 in the order the lines are added.
        l.position = QString::number(o.lines.size() + 1);
        l.article = article;
        l.description = description;
        l.quantity = QString::number(in.quantity);
        if (known(price)) {
            l.unitPrice = money(price);
            // For example, 12.5 × 4 gives 50.00 in the input's locale, followed by the currency.
            l.total = money(price * in.quantity);
            sum += price * in.quantity;
        } else {
            l.unitPrice = l.total = onRequest;
            complete = false;
        }
        o.lines.push_back(l);
    };
    const AccessoryOutcome acc = applyAccessories(in, in.chosenEntry);
    // The first line carries the designation with the options built in, but the highlight text of
    // the chosen entry as it reads without them.
    add(acc.type, productText(in, in.chosenEntry).highlight, in.price);
    // Accessory lines follow under the same conditions as in applyAccessories, so the offer and
    // the designation agree. Every chosen accessory gets a line, whether it has an option or not.
    if (in.accessoriesOffered && !specialTypeListed(in))
        for (const ReportAccessory& a : in.accessories)
            if (a.chosen) {
                bool ok = false;
                const double p = a.price.trimmed().toDouble(&ok);
                // An unparsable price is passed as 99999, which known() rejects.
                add(a.article, a.description, ok ? p : 99999);
            }
    o.sum = complete ? money(sum) : onRequest;
    return o;
}

QString noteText(const ReportInput& in) {
    // Needs a non-blank note, and either the info-print flag or the no-fit flag.
    if (in.eyeCatcher.trimmed().isEmpty() || !(in.infoPrint || in.noFit))
        return {};
    return TranslateKey(u"HinweisText") + QStringLiteral(": ") + in.eyeCatcher;
}

bool specialTypeListed(const ReportInput& in) {
    // Compares with the translated special-type text, so the test follows the current language.
    return in.firstEntry == TranslateKey(u"sondertype");
}

AccessoryOutcome applyAccessories(const ReportInput& in, const QString& type) {
    AccessoryOutcome o;
    o.type = type;
    // The early return also skips printedType, so the type comes back exactly as given.
    if (!in.accessoriesOffered || specialTypeListed(in))
        return o;
    for (const ReportAccessory& a : in.accessories) {
        if (!a.chosen)
            continue;
        // An option changes the designation and adds its description to the notes; an accessory
        // without an option goes to the list.
        if (!a.option.isEmpty()) {
            o.type = withOption(o.type, a.option);
            o.notes += a.description + QStringLiteral(". ");
        } else {
            o.list += a.article + u' ' + a.description + QStringLiteral(". ");
        }
        ++o.count;
        const QString caption = a.article + u' ' + a.description;
        // The first eight chosen accessories fill the caption and picture slots; later ones are
        // only named in more, while count includes them all.
        if (o.count <= 8) {
            o.captions[static_cast<size_t>(o.count - 1)] = caption;
            o.pictures[static_cast<size_t>(o.count - 1)] =
                catalogPicturePath(in.pictureFolder, QStringLiteral("acc"), a.pictureName);
        } else {
            o.more += caption + QStringLiteral(". ");
        }
    }
    // Applied after every option is built in, so the renaming matches only a final designation
    // equal to one of the two.
    o.type = printedType(o.type);
    return o;
}

// ---- ReportInput helpers ----

settings::Letterhead standardLetterhead() {
    settings::Letterhead l;
    // Every field comes from the translations, so the standard letterhead follows the current
    // language.
    l.Name = TranslateKey(u"lh_Name");
    l.Name1 = TranslateKey(u"lh_Name1");
    l.Namea = TranslateKey(u"lh_Namea");
    l.Abteilung = TranslateKey(u"lh_Abteilung");
    l.Strasse = TranslateKey(u"lh_Strasse");
    l.PLZ = TranslateKey(u"lh_PLZ");
    l.Ort = TranslateKey(u"lh_Ort");
    l.Telefon = TranslateKey(u"phonenumber");
    l.Telefax = TranslateKey(u"faxnumber");
    l.Email = TranslateKey(u"emailaddress");
    l.Internet = TranslateKey(u"Homepage");
    return l;
}

void readLetterheadSettings(ReportInput& in, const IniFile& ini, bool individual,
                            const QString& folder) {
    in.sender = individual ? settings::readLetterhead(ini, settings::kBriefkopf)
                           : standardLetterhead();
    in.senderA = settings::readOfferPosition(ini, 88, 0);
    in.senderT = settings::readTechnicalPosition(ini, 0, 323);
    in.logo = settings::readLetterheadPicture(ini);
    // The logo's file setting is resolved against folder.
    in.logoPath = ResolveFileSetting(in.logo.file, folder);
}

QString catalogPicturePath(const QString& pictureFolder, const QString& sub, const QString& name) {
    // The folder is joined directly to sub, so it must end with a path separator.
    if (name.trimmed().isEmpty() || pictureFolder.isEmpty())
        return {};
    const QString base = pictureFolder + sub + u'/' + name;
    // "<name>.jpg" is tried first. A name that already has a suffix is then used as given, if that
    // file exists.
    if (QFileInfo(base + QStringLiteral(".jpg")).isFile())
        return base + QStringLiteral(".jpg");
    if (!QFileInfo(name).suffix().isEmpty() && QFileInfo(base).isFile())
        return base;
    return {};
}

QString sizingText(const ReportInput& in, bool full) {
    QStringList lines;
    // The recommended type fills the c_EmpfohlenTyp text; the reason follows after an en dash only
    // in full mode.
    if (!in.recommendedType.isEmpty())
        lines << TranslateKey(u"c_EmpfohlenTyp").arg(in.recommendedType) +
                     (in.recommendedReason.isEmpty() || !full
                          ? QString()
                          : QStringLiteral(" \u2013 ") + in.recommendedReason);
    // A price hint that says what the price includes replaces the plain total price line.
    if (!in.totalPriceIncludes.isEmpty())
        lines << in.totalPriceIncludes;
    else if (!in.totalPrice.isEmpty())
        lines << TranslateKey(u"c_Gesamtpreis").arg(in.totalPrice);
    // Short mode stops here and joins its at most two lines with "; ".
    if (!full)
        return lines.join(QStringLiteral("; "));
    if (!in.payloadDeceleration.isEmpty())
        lines << TranslateKey(u"c_NutzlastVerzLang").arg(in.payloadDeceleration);
    if (!in.margins.isEmpty())
        lines << in.margins;
    return lines.join(u'\n');
}

void fillSizing(ReportInput& in, const qelresults::Guidance& g, int chosenRow,
                const QStringList& entries, const QString& margins, int dataUnit, QChar separator,
                bool decelerationShown) {
    // For no fit, or a row below 1, the fields of in are left as they are.
    if (in.noFit || chosenRow < 1)
        return;
    const int recommended = g.recommendedRow;
    // The recommended row is 1-based; an out-of-range value leaves the recommended type and reason
    // unset.
    if (recommended >= 1 && recommended <= entries.size()) {
        in.recommendedType = entries[recommended - 1];
        in.recommendedReason = bridge::recommendationReason(g, recommended, separator);
    }
    in.totalPrice = bridge::totalPriceText(g, chosenRow, in.currency, separator);
    in.totalPriceIncludes = bridge::totalPriceHint(g, chosenRow, in.currency, separator);
    in.margins = margins;
    // The deceleration is filled only when the chosen row has guidance and the panel shows a
    // deceleration.
    if (const qelresults::RowGuidance* r = bridge::sizingRow(g, chosenRow); r && decelerationShown)
        in.payloadDeceleration = bridge::payloadDecelerationText(r->decelPayload, dataUnit, separator);
}

} // namespace reports
