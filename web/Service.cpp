// SPDX-License-Identifier: MIT
#include "Service.hpp"

#include "JsonFields.hpp"
#include "ProjectJson.hpp"
#include "NoFitCall.hpp"

#include "bridge/Accessories.hpp"
#include "bridge/CalcArguments.hpp"
#include "bridge/EngineCall.hpp"
#include "bridge/Limits.hpp"
#include "bridge/NoFit.hpp"
#include "bridge/ProductGroup.hpp"
#include "bridge/ProjectArguments.hpp"
#include "bridge/Results.hpp"
#include "bridge/SizingWords.hpp"
#include "bridge/StopView.hpp"
#include "bridge/Units.hpp"
#include "core/CaseCatalogue.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ProjectFile.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/WarmUp.hpp"
#include "reports/ReportInput.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/ReportRules.hpp"
#include "reports/qr2page.hpp"

#include "ResultCsv.hpp"
#include "Sizing.hpp"
#include "StopCall.hpp"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace web {

namespace {

// Same helper as in the project JSON code: a QString from a null-terminated UTF-16 literal, so the
// tables here can stay constexpr.
QString s(const char16_t* t) { return QString::fromUtf16(t); }

// The product groups of the calculation window, with the text keys of their captions.
struct GroupText {
    // The product group code that calcRequest accepts as "category" and casesJson lists.
    int code;
    // Text key of the group's caption, translated with TranslateKey in the request's country.
    const char16_t* key;
};
// Serves two purposes: the product_groups list of casesJson, and the only category values
// calcRequest accepts. A code missing here can be neither offered nor requested.
constexpr GroupText kProductGroups[] = {
    {bridge::kEmpfehlung, u"c_QelEmpfehlung"},   {bridge::kSoftContact, u"c_softcontact"},
    {bridge::kEinstellbar, u"c_einstellbar"},    {bridge::kTalix, u"c_Talix"},
    {bridge::kKorvanter, u"c_Korvanter"},        {bridge::kNVBremsen, u"c_SchieneBremsen"},
    {bridge::kNVPositionieren, u"c_SchienePositionieren"},
    {bridge::kFVBremsen, u"c_StangeBremsen"},    {bridge::kFVPositionieren, u"c_StangePositionieren"},
    {bridge::kQuon, u"c_Daempfungsplatten"},
};

// The currency the catalogue is asked for: letters only, as the library takes them.
const QString kCurrencyLetters = s(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

// JSON has no NaN or infinity, so a non-finite figure becomes null rather than an invalid value.
QJsonValue number(double v) { return std::isfinite(v) ? QJsonValue(v) : QJsonValue(); }
// The catalogue marks "price on request" with 99999.
QJsonValue price(double v) { return v == 99999 || !std::isfinite(v) ? QJsonValue() : QJsonValue(v); }

// The request's country on the calling thread: its texts and its number format, for every
// rule that writes a text.
struct RequestCountry {
    // Built on the stack at the top of a request method. The texts guard is set before the number
    // format and both are released in reverse order when the method returns or throws.
    explicit RequestCountry(const Country& c) : texts(*c.texts), numbers(c.code) {}
    ScopedTranslations texts;
    ScopedCountry numbers;
};

// The key is appended unchanged. Callers pass keys from m_pictures or from the case catalogue,
// never raw request text.
QString pictureUrl(const QString& key) { return s(u"/api/pictures/") + key; }

// One row of the engine's answer in SI units, with the keys of `qelcalc calc --json`.
QJsonObject siFigures(const bridge::ResultRow& r) {
    // Every figure passes through number(), so a NaN from the engine arrives as null. The price
    // also turns the on-request marker into null.
    QJsonObject o;
    o[s(u"W1")] = number(r.W1);
    o[s(u"W2")] = number(r.W2);
    o[s(u"W3")] = number(r.W3);
    o[s(u"util")] = number(r.util);
    o[s(u"W4")] = number(r.W4);
    o[s(u"util_hour")] = number(r.utilHour);
    o[s(u"vD")] = number(r.impactSpeed);
    o[s(u"me")] = number(r.effectiveMass);
    o[s(u"support_force")] = number(r.supportForce);
    o[s(u"decel_time")] = number(r.decelTime);
    o[s(u"decel")] = number(r.deceleration);
    o[s(u"angle")] = number(r.angle);
    o[s(u"stroke")] = number(r.stroke);
    o[s(u"we_min")] = number(r.weMin);
    o[s(u"we_max")] = number(r.weMax);
    o[s(u"price")] = price(r.price);
    return o;
}

// One object per record, in list order. Prices are copied as the records hold them, without the
// null conversion that price() applies.
QJsonArray accessoriesJson(const std::vector<bridge::AccessoryRecord>& list) {
    QJsonArray out;
    for (const bridge::AccessoryRecord& a : list) {
        QJsonObject o;
        o[s(u"article")] = a.article;
        o[s(u"code")] = a.code;
        o[s(u"description")] = a.description;
        o[s(u"price")] = a.price;
        o[s(u"price_web")] = a.priceWeb;
        o[s(u"lead_time")] = a.leadTime;
        o[s(u"type_ext")] = a.typeExt;
        o[s(u"picture")] = a.picture;
        out.append(o);
    }
    return out;
}

// The sizing guidance of a calculation with the keys of `qelcalc calc --json`.
QJsonObject guidanceJson(const qelresults::Guidance& g, const std::vector<std::string>& articles) {
    // A recommended row of 0 or below means no recommendation and is written as null. The sentence
    // key is left out when the library's text is empty.
    QJsonObject o;
    o[s(u"recommended_row")] = g.recommendedRow > 0 ? QJsonValue(g.recommendedRow) : QJsonValue();
    o[s(u"reason")] = g.reason;
    o[s(u"limit")] = number(g.guidanceLimit);
    o[s(u"near_limit")] = number(g.nearLimit);
    if (const std::string sentence = qelresults::guidanceText(g, articles); !sentence.empty())
        o[s(u"sentence")] = QString::fromStdString(sentence);
    return o;
}

// qelcalc's sentence of the recommendation in the current language; empty without one.
QString guidanceSentence(const qelresults::Guidance& g, const QStringList& entries) {
    // The recommended row is 1-based and has to index both the shown entries and the guidance
    // rows. The reason has to be 1 to 4, because it selects the text key w_Empfehlung1 to
    // w_Empfehlung4.
    const int r = g.recommendedRow;
    if (r < 1 || r > entries.size() || r > static_cast<int>(g.rows.size()) || g.reason < 1 ||
        g.reason > 4)
        return {};
    // No decimals are shown: a limit of 87.6 becomes "88 %".
    const auto percent = [](double v) { return QString::number(v, 'f', 0) + s(u" %"); };
    const QString key = s(u"w_Empfehlung") + QString::number(g.reason);
    QString text = TranslateKey(key);
    // The placeholders are filled in turn: %1 is the recommended entry's name, %2 the guidance
    // limit and %3 that row's load.
    text.replace(s(u"%1"), entries[r - 1]);
    text.replace(s(u"%2"), percent(g.guidanceLimit));
    text.replace(s(u"%3"), percent(g.rows[static_cast<size_t>(r - 1)].load));
    return text;
}

// The guidance of row `i` (0-based) on its row object, null where the library gives none.
void addRowGuidance(QJsonObject& o, const qelresults::Guidance& g, int i) {
    // When i lies past the guidance rows, every guidance field of the row becomes null and
    // required_accessories becomes an empty array.
    const qelresults::RowGuidance* r =
        i < static_cast<int>(g.rows.size()) ? &g.rows[static_cast<size_t>(i)] : nullptr;
    // recommendedRow is 1-based and i is 0-based. A recommendedRow of 0 marks no row.
    o[s(u"recommended")] = g.recommendedRow == i + 1;
    o[s(u"total_price")] = r ? price(r->totalPrice) : QJsonValue();
    QJsonArray needed;
    if (r)
        for (const std::string& a : r->accessories)
            needed.append(QString::fromStdString(a));
    o[s(u"required_accessories")] = needed;
    o[s(u"decel_payload")] = r ? number(r->decelPayload) : QJsonValue();
    o[s(u"margins")] = r ? QJsonValue(QJsonObject{{s(u"mass"), number(r->marginMass)},
                                                  {s(u"speed"), number(r->marginSpeed)},
                                                  {s(u"cycles"), number(r->marginCycles)},
                                                  {s(u"force"), number(r->marginForce)}})
                         : QJsonValue();
}

// The stop of a row with the keys of `qelcalc calc --curves --json`; the JSON text is the
// results library's own, so both print the same figures.
void addStop(QJsonObject& o, const qelresults::StopAnswer& stop) {
    // On failure the row gets null curves and the problem text, and no "stop" key at all.
    if (!stop.ok) {
        o[s(u"curves")] = QJsonValue();
        o[s(u"curves_problem")] = QString::fromStdString(stop.problem);
        return;
    }
    // The library's JSON texts are parsed back into objects. A text that is not a JSON object
    // becomes an empty object.
    o[s(u"curves")] = QJsonDocument::fromJson(QByteArray::fromStdString(
                                                 qelresults::stopCurvesJson(stop)))
                          .object();
    o[s(u"stop")] = QJsonDocument::fromJson(QByteArray::fromStdString(
                                               qelresults::stopFiguresJson(stop)))
                        .object();
}

// The guidance of row `row` (1-based) as the window words it, in unit system `dataUnit`.
QJsonObject sizingShown(const qelresults::Guidance& g, const qelresults::RowGuidance& r, int row,
                        const QString& currency, int dataUnit, QChar separator) {
    // Only finite margins are written. A non-finite one leaves its key out, where addRowGuidance
    // writes null.
    QJsonObject margins;
    for (const auto& [key, v] : {std::pair{u"mass", r.marginMass}, std::pair{u"speed", r.marginSpeed},
                                 std::pair{u"cycles", r.marginCycles}, std::pair{u"force", r.marginForce}})
        if (std::isfinite(v))
            margins[s(key)] = bridge::marginPercent(v);
    QJsonObject o{{s(u"total_price"), bridge::totalPriceText(g, row, currency, separator)},
                  {s(u"margins"), margins}};
    // The payload deceleration is added only when the formatter returns a non-empty text for this
    // unit system.
    if (const QString payload = bridge::payloadDecelerationText(r.decelPayload, dataUnit, separator);
        !payload.isEmpty())
        o[s(u"decel_payload")] = payload;
    return o;
}

// The figures of a stop as the window writes them, in unit system `dataUnit`.
QJsonObject stopShown(const qelresults::StopAnswer& stop, int dataUnit, const QLocale& locale) {
    // The texts are formatted with the request country's locale. end_speed is left out when its
    // text is empty.
    const bridge::StopFigureTexts f = bridge::stopFigureTexts(stop.figures, dataUnit, locale);
    QJsonObject o{{s(u"peak_force"), f.peakForce}, {s(u"peak_deceleration"), f.peakDeceleration},
                  {s(u"stop_time"), f.stopTime}, {s(u"stop_distance"), f.stopDistance}};
    if (!f.endSpeed.isEmpty())
        o[s(u"end_speed")] = f.endSpeed;
    return o;
}

// The rows of a calculation as the CSV list of `qelcalc calc --csv`.
std::string resultCsv(const bridge::RawAnswer& raw, int group, const QString& currency) {
    // The vector of rows must hold at least raw.count entries. Each row keeps its figures and adds
    // its designation, web price and notes.
    std::vector<qelresults::CsvRow> list;
    for (int i = 0; i < raw.count; ++i) {
        const bridge::RawRow& from = raw.rows[static_cast<size_t>(i)];
        const bridge::ResultRow& f = from.figures;
        qelresults::CsvRow row = bridge::csvFigures(f);
        row.designation = from.article.toStdString();
        row.priceWeb = from.priceWeb;
        row.notes = from.notes.toStdString();
        list.push_back(std::move(row));
    }
    return qelresults::resultCsv(list, group, currency.toStdString());
}

// Empty when the library has no failure function bound or when it returns a null pointer.
QString libraryFailure(const QellibApi& api) {
    if (!api.QelgetLastFailure)
        return {};
    const char16_t* text = api.QelgetLastFailure();
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

// Each failure writes its reason to *error, so error must not be null. A false return leaves the
// service partly filled, and the service should not then serve requests.
bool Service::start(const QString& folder, QString* error) {
    m_folder = QDir(folder).absolutePath();
    // Set before the library is bound, so that code reading the program folder during binding sees
    // this folder.
    setProgramFolderOverride(m_folder);
    QString why;
    if (!m_lib.bind(m_folder, &why)) {
        *error = why;
        return false;
    }
    if (const QString problem = m_lib.catalogueProblem(); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // The currency from the program's saved preferences. runProject and the reports use it instead
    // of any currency in the request.
    m_currency = settings::readPreferences(settings::openQelberec(m_folder)).currency;

    LanguageService lang(m_folder);
    if (!lang.bind(&why)) {
        *error = why;
        return false;
    }
    CountryList list;
    // An empty country list also fails start. After a successful start m_countries is therefore
    // never empty, and country() depends on that for front().
    if (lang.countries(&list) != 0 || list.size() == 0) {
        *error = s(u"the country list cannot be read: ") + lang.lastFailure();
        return false;
    }
    // Codes are indexed directly. Names, tables and flags use value(i), so a shorter list gives an
    // empty entry instead of an out-of-range read.
    for (int i = 0; i < list.size(); ++i) {
        Country c;
        c.code = list.codes[i];
        c.name = list.names.value(i);
        c.table = list.tables.value(i);
        QStringList keys, texts;
        // Start fails if the texts of any single country cannot be read. No partial list of
        // countries is kept.
        if (lang.language(c.code, &keys, &texts) != 0) {
            *error = s(u"the texts of ") + c.code + s(u" cannot be read: ") + lang.lastFailure();
            return false;
        }
        c.texts = std::make_unique<TranslationTable>();
        c.texts->assign(keys, texts);
        // A flag that does not decode leaves flagPng empty, so flag() returns nothing for that
        // country.
        const QImage flag = QImage::fromData(list.flags.value(i));
        if (!flag.isNull()) {
            QBuffer buffer(&c.flagPng);
            buffer.open(QIODevice::WriteOnly);
            flag.save(&buffer, "PNG");
        }
        // Only the code "USA" gets imperial units. Every other country is metric.
        c.dataUnit = c.code == u"USA" ? units::kImperial : units::kMetric;
        c.locale = countryLocale(c.code);
        // The first character of the locale's decimal point, or '.' when the locale gives none.
        c.separator = c.locale.decimalPoint().isEmpty() ? QLatin1Char('.') : c.locale.decimalPoint().front();
        m_countries.push_back(std::move(c));
    }
    std::array<QStringList, QELLANG_PRODUCT_LISTS> products;
    if (lang.products(&products) != 0) {
        *error = s(u"the product texts cannot be read: ") + lang.lastFailure();
        return false;
    }
    // Copies only as many lists as both arrays hold.
    for (size_t i = 0; i < products.size() && i < m_products.lists.size(); ++i)
        m_products.lists[i] = products[i];
    // Released only after the countries and product texts have been read. Nothing later in the
    // service uses the language service.
    lang.release();

    // Pictures are served by name from this list alone: no part of a request becomes a path.
    m_pictureFolder = m_folder + s(u"/pictures/");
    // Walks every subfolder. The key is the path relative to the pictures folder, so "sha/x.jpg"
    // stays as it is.
    QDirIterator it(m_pictureFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(m_pictureFolder).relativeFilePath(file);
        // A file directly in the pictures folder gets the key prefix "case/". For example,
        // top-level "a.png" is served as "case/a.png".
        const QString key = rel.contains(u'/') ? rel : s(u"case/") + rel;
        // If two files give the same key, emplace keeps the first one found.
        m_pictures.emplace(key.toStdString(), file);
    }

    // Texts and unit tables are built once here, before any request thread reads them.
    for (int c = 0; c < 2; ++c)
        units::UnitText(units::TextCategory::Mass, c + 1);
    // The catalogue read ahead and every family calculated once, as the program does.
    CatalogueWarmUp warm;
    // start, join, warmCallingThread and finish are called in this order, so start returns true
    // only once the warm-up has finished.
    warm.start(m_folder + u'/' + kQellibFile, m_currency, false);
    warm.join();
    warm.warmCallingThread();
    warm.finish();
    return true;
}

// An empty code selects "UK" if it is in the list, otherwise the first country. field names the
// request key an unknown code is reported against.
const Country& Service::country(const QString& code, const std::string& field) const {
    if (code.isEmpty()) {
        for (const Country& c : m_countries)
            if (c.code == u"UK")
                return c;
        return m_countries.front();
    }
    for (const Country& c : m_countries)
        if (c.code == code)
            return c;
    // The echoed code is cut to 40 characters, so a long input is not copied whole into the error.
    throw RequestError(400, "no such country: \"" + code.left(40).toStdString() + "\"", field);
}

// Each country refers to its flag by code. flag() serves the PNG kept during start.
QJsonObject Service::countriesJson() const {
    QJsonArray list;
    for (const Country& c : m_countries) {
        QJsonObject o;
        o[s(u"code")] = c.code;
        o[s(u"name")] = c.name;
        o[s(u"flag")] = s(u"/api/flags/") + c.code;
        o[s(u"units")] = c.dataUnit == units::kImperial ? s(u"imperial") : s(u"metric");
        o[s(u"decimal_separator")] = QString(c.separator);
        list.append(o);
    }
    return {{s(u"countries"), list}};
}

// Without keys, the whole table is returned in the order of keys() and texts(). With keys, each
// one is looked up by translate.
QJsonObject Service::textsJson(const Country& c, const QStringList& keys) const {
    QJsonObject texts;
    if (keys.isEmpty()) {
        for (int i = 0; i < c.texts->size(); ++i)
            texts[c.texts->keys()[i]] = c.texts->texts()[i];
    } else {
        for (const QString& k : keys)
            texts[k] = c.texts->translate(k);
    }
    return {{s(u"country"), c.code}, {s(u"texts"), texts}};
}

QJsonObject Service::casesJson(const Country& c, int dataUnit) const {
    // TranslateKey and the unit texts below read the country set by this guard.
    const RequestCountry scoped(c);
    QJsonArray groups;
    for (const GroupInfo& g : caseGroups()) {
        QJsonArray cases;
        for (const CaseInfo& ci : casesOfGroup(g.group)) {
            QJsonObject o;
            o[s(u"id")] = ci.id;
            o[s(u"caption")] = TranslateKey(captionKey(ci.label));
            o[s(u"picture")] = pictureUrl(s(u"case/") + ci.picture);
            o[s(u"upright")] = ci.upright;
            o[s(u"inertia_choice")] = caseHasInertiaChoice(ci.id);
            QJsonArray rows;
            // The loop runs jm 1 first, then jm 0. The second pass happens only for a case with an
            // inertia choice, so rows[0] always holds the jm 1 rows.
            for (int jm = 1; jm >= 0; --jm) {
                if (jm == 0 && !caseHasInertiaChoice(ci.id))
                    break;
                QJsonArray shown;
                for (const bridge::ShownInputRow& r : bridge::shownInputRows(ci.id, dataUnit, jm == 0)) {
                    QJsonObject row;
                    row[s(u"visible")] = r.visible;
                    row[s(u"description_shown")] = r.descriptionShown;
                    row[s(u"description")] = r.description;
                    row[s(u"symbol")] = r.symbol;
                    row[s(u"unit")] = r.unit;
                    shown.append(row);
                }
                rows.append(shown);
            }
            // rows_inertia is present only when the case offers the inertia choice.
            o[s(u"rows")] = rows[0];
            if (rows.size() > 1)
                o[s(u"rows_inertia")] = rows[1];
            cases.append(o);
        }
        QJsonObject go;
        go[s(u"id")] = static_cast<int>(g.group);
        go[s(u"name")] = TranslateKey(g.captionKey);
        go[s(u"icon")] = pictureUrl(s(u"case/") + g.icon);
        go[s(u"cases")] = cases;
        groups.append(go);
    }
    QJsonArray productGroups;
    for (const GroupText& g : kProductGroups)
        productGroups.append(QJsonObject{{s(u"code"), g.code}, {s(u"caption"), TranslateKey(g.key)}});
    // The imperial default is converted to Fahrenheit and rounded to a whole degree. The metric
    // default is the engine's default as it stands.
    QJsonObject temperature{{s(u"label"), TranslateKey(u"c_Umgebungstemperatur")},
                            {s(u"symbol"), TranslateKey(u"c_T")},
                            {s(u"unit"), units::UnitText(units::TextCategory::Temperature, dataUnit)},
                            // The calculation's usual 20 °C, in the unit the page shows.
                            {s(u"default"),
                             dataUnit == units::kImperial
                                 ? std::round(units::ConvertUnits(bridge::EngineArguments{}.temperature,
                                                                  units::UnitType::Celsius,
                                                                  units::UnitType::Fahrenheit))
                                 : bridge::EngineArguments{}.temperature}};
    return {{s(u"country"), c.code},
            {s(u"units"), dataUnit == units::kImperial ? s(u"imperial") : s(u"metric")},
            {s(u"groups"), groups},
            {s(u"product_groups"), productGroups},
            {s(u"temperature"), temperature}};
}

// Unknown keys are rejected first. case and category have no usable default and must be present.
Service::CalcRequest Service::calcRequest(const QJsonObject& request) const {
    const Fields f(request);
    f.onlyKnown({s(u"case"), s(u"category"), s(u"env"), s(u"currency"), s(u"cycles"),
                 s(u"absorbers"), s(u"angular"), s(u"hit_mode"), s(u"order"), s(u"mass1"),
                 s(u"mass2"), s(u"stroke"), s(u"temperature"), s(u"values"), s(u"limits"),
                 s(u"accessories"), s(u"curves"), s(u"edition"), s(u"country")});
    if (!f.has(s(u"case")))
        throw RequestError(400, "is required", "case");
    if (!f.has(s(u"category")))
        throw RequestError(400, "is required", "category");
    CalcRequest c;
    bridge::EngineArguments& a = c.args;
    a.caseId = f.text(s(u"case"), {}, 8);
    // The case has to exist in the catalogue, not only be text of at most 8 characters.
    if (!findCase(a.caseId))
        throw RequestError(400, "names no application case", "case");
    // The range 0 to 20 is checked first, then membership in kProductGroups, so a value in range
    // that is not in the table is still rejected.
    a.category = f.integer(s(u"category"), 0, 0, 20);
    bool knownGroup = false;
    for (const GroupText& g : kProductGroups)
        knownGroup = knownGroup || g.code == a.category;
    if (!knownGroup)
        throw RequestError(400, "names no product group (0 to 8 or 20)", "category");
    // The default depends on whether the category is kTalix. token allows up to seven digits, and
    // the size check then turns away shorter strings.
    a.environment = f.token(s(u"env"), a.category == bridge::kTalix ? s(u"0300011") : s(u"0000011"),
                            7, s(u"0123456789"));
    if (a.environment.size() != 7)
        throw RequestError(400, "must be seven digits", "env");
    // Up to 8 letters. Digits or other signs are rejected by the letter set.
    a.currency = f.token(s(u"currency"), s(u"EUR"), 8, kCurrencyLetters);
    a.cycles = f.integer(s(u"cycles"), 1, 0, 1000000);
    a.absorbers = f.integer(s(u"absorbers"), 1, 1, 1000);
    a.angular = f.integer(s(u"angular"), 0, 0, 1);
    a.hitMode = f.integer(s(u"hit_mode"), 0, 0, 2);
    a.orderId = f.integer(s(u"order"), 1, 1, 100);
    constexpr double kHuge = 1e12;
    a.mass1 = f.number(s(u"mass1"), 0, 0, kHuge);
    a.mass2 = f.number(s(u"mass2"), 0, 0, kHuge);
    a.stroke = f.number(s(u"stroke"), 0, 0, 100000);
    a.temperature = f.number(s(u"temperature"), 20, -273.15, 1000);
    // Up to five values fill a.values from index 0. Positions past the last value sent keep their
    // default.
    const QList<double> values = f.numbers(s(u"values"), 5, -kHuge, kHuge);
    for (qsizetype i = 0; i < values.size(); ++i)
        a.values[static_cast<size_t>(i)] = values[i];
    c.limits = f.flag(s(u"limits"), false);
    c.accessories = f.flag(s(u"accessories"), false);
    c.curves = f.flag(s(u"curves"), false);
    c.edition = f.integer(s(u"edition"), 1, 0, 1);
    // Points into m_countries, which only start changes, so the pointer stays valid for the whole
    // request.
    c.country = &country(f.text(s(u"country"), {}, 16));
    return c;
}

Service::CalcRun Service::runCalc(const CalcRequest& c) {
    // The library is asked in qelcalc's order: the calculation, its failure, the no-fit reason,
    // the accessories, the stops, the sizing guidance (its margins run limit searches), the
    // limits; every answer then equals `qelcalc calc` for the same arguments.
    CalcRun run;
    // Held for the whole sequence, so no other request's calculation can come between this
    // calculation and the questions asked about it.
    const std::lock_guard<std::mutex> engine(m_engine);
    const QellibApi& api = m_lib.api();
    run.raw = bridge::runRawCalculation(api, c.args);
    // Read right after the calculation. The accessories call fills it only when it is still empty,
    // so the first failure text is the one kept.
    run.failure = libraryFailure(api);
    // The no-fit reason is asked only when the calculation reported no error.
    if (run.raw.error == 0) {
        // qelcalc's sentence with its advice (what would fit), and the figures of the window's.
        const qelresults::NoFit n = qelresults::askNoFit(api);
        run.noFitSentence = QString::fromStdString(qelresults::noFitText(n));
        run.noFit = {n.reason, n.load, n.low, n.high};
    }
    if (c.accessories) {
        run.accessories = bridge::fetchAccessories(api, c.args.currency, run.raw.count, c.edition);
        if (run.failure.isEmpty())
            run.failure = libraryFailure(api);
    }
    // Stops are asked 1-based per row. run.stops[i] belongs to row i, which calculate relies on.
    if (c.curves)
        for (int i = 0; i < run.raw.count; ++i)
            run.stops.push_back(qelresults::askStop(api, i + 1));
    // The guidance is asked even without limits or curves, because calculate always writes it.
    run.guidance = qelresults::askGuidance(api, run.raw.count, true);
    // Limits are filled one per row, in row order, only when requested. calculate reads them by
    // row index only then.
    if (c.limits)
        for (int i = 0; i < run.raw.count; ++i)
            run.limits.push_back(qelresults::askLimits(api, i + 1));
    return run;
}

QJsonObject Service::calculate(const QJsonObject& request) {
    const CalcRequest c = calcRequest(request);
    const bridge::EngineArguments& a = c.args;
    // Set before the calculation, so every text written below uses the request's country.
    const RequestCountry scoped(*c.country);
    // The raw answer as qelcalc prints it: designations and notes as the library writes them.
    const CalcRun run = runCalc(c);
    const bridge::RawAnswer& raw = run.raw;
    QString failure = run.failure;
    // If the library gave no text for its error, the error code is reported instead, e.g. "the
    // library reported error code 3".
    if (failure.isEmpty() && raw.error != 0)
        failure = s(u"the library reported error code ") + QString::number(raw.error);

    QJsonObject out;
    out[s(u"case")] = a.caseId;
    out[s(u"category")] = a.category;
    out[s(u"error")] = raw.error;
    out[s(u"count")] = raw.count;
    // The sentence of qelcalc, and the window's sentence in the request's language.
    if (raw.error != 0) {
        out[s(u"reason")] = s(u"the calculation failed: ") + failure;
    } else {
        if (!run.noFitSentence.isEmpty())
            out[s(u"reason")] = run.noFitSentence;
        // This wording always uses metric units and a point separator, whatever the request's
        // country.
        if (const QString reason = bridge::noFitText(run.noFit, units::kMetric, u'.');
            !reason.isEmpty())
            out[s(u"reason_text")] = reason;
    }
    if (!failure.isEmpty())
        out[s(u"failure")] = failure;
    std::vector<std::string> articles;
    for (int i = 0; i < raw.count; ++i)
        articles.push_back(raw.rows[static_cast<size_t>(i)].article.toStdString());
    out[s(u"guidance")] = guidanceJson(run.guidance, articles);
    QJsonArray rows;
    // run.limits and run.stops hold one entry per row, but only when their flags are set. They are
    // read here under the same flags.
    for (int i = 0; i < raw.count; ++i) {
        const auto k = static_cast<size_t>(i);
        const bridge::RawRow& r = raw.rows[k];
        QJsonObject o = siFigures(r.figures);
        o[s(u"article")] = r.article;
        o[s(u"price_web")] = price(r.priceWeb);
        o[s(u"notes")] = r.notes;
        o[s(u"picture")] = r.figures.picture;
        // A category the engine did not write comes out as null instead of the marker value.
        o[s(u"category")] = r.figures.category == bridge::kNotWritten ? QJsonValue() : QJsonValue(r.figures.category);
        addRowGuidance(o, run.guidance, i);
        if (c.limits) {
            const EngineLimits& l = run.limits[k];
            o[s(u"limits")] = QJsonObject{
                {s(u"mass_min"), number(l.massMin)},   {s(u"mass_max"), number(l.massMax)},
                {s(u"value_min"), number(l.valueMin)}, {s(u"value_max"), number(l.valueMax)},
                {s(u"cycles_max"), number(l.cycles)},  {s(u"force_max"), number(l.force)},
                {s(u"torque_max"), number(l.torque)}};
        }
        if (c.curves)
            addStop(o, run.stops[k]);
        // The accessory list may have fewer rows than the calculation. A row without one gets an
        // empty array.
        if (c.accessories)
            o[s(u"accessories")] = accessoriesJson(run.accessories.rows.size() > k
                                                       ? run.accessories.rows[k]
                                                       : std::vector<bridge::AccessoryRecord>{});
        rows.append(o);
    }
    out[s(u"rows")] = rows;
    return out;
}

// Limits, accessories and curves are refused together. The error names "limits" whichever flag was
// set.
std::string Service::calculateCsv(const QJsonObject& request) {
    CalcRequest c = calcRequest(request);
    if (c.limits || c.accessories || c.curves)
        throw RequestError(400, "the CSV list comes alone (no limits, accessories or curves)",
                           "limits");
    const CalcRun run = runCalc(c);
    // The currency is the request's, not the saved preference that the project paths use.
    return resultCsv(run.raw, c.args.category, c.args.currency);
}

QJsonObject Service::calculateProject(const QJsonObject& request) {
    const Fields f(request);
    f.onlyKnown({s(u"country"), s(u"project"), s(u"file")});
    const Country& language = country(f.text(s(u"country"), {}, 16));
    // The country scope is set before the project is read and run, so the input checks of
    // runProject report in the request's language.
    const RequestCountry scoped(language);
    const projectfile::Project p = projectOfRequest(f);
    const ProjectRun run = runProject(p);
    return projectResultJson(p, run, language);
}

std::string Service::projectCsv(const QJsonObject& request) {
    const Fields f(request);
    f.onlyKnown({s(u"country"), s(u"project"), s(u"file")});
    const Country& language = country(f.text(s(u"country"), {}, 16));
    const RequestCountry scoped(language);
    const projectfile::Project p = projectOfRequest(f);
    const ProjectRun run = runProject(p);
    return resultCsv(run.raw, run.calc.groupCode, run.calc.arguments.currency);
}

// The calculation is built from the project with the saved currency and a point separator. The
// inputs are checked before the engine lock is taken, so a rejected project never waits for the
// engine.
Service::ProjectRun Service::runProject(const projectfile::Project& p) {
    ProjectRun run;
    run.calc = bridge::projectCalculation(p, m_currency, u'.');
    if (run.calc.caseId.isEmpty())
        throw RequestError(400, "names no application case", "project.case");
    if (!run.calc.inputs.checkMessages().isEmpty()) {
        // The window's checks say what is wrong with the inputs, in the request's language.
        QString complaints = run.calc.inputs.checkMessages();
        // Carriage returns become line feeds and outer blank space is trimmed, so the message
        // reads as plain lines.
        complaints.replace(QChar(13), QChar(10));
        throw RequestError(400, complaints.trimmed().toStdString(), "project.inputs");
    }
    const std::lock_guard<std::mutex> engine(m_engine);
    const QellibApi& api = m_lib.api();
    run.raw = bridge::runRawCalculation(api, run.calc.arguments);
    // Unlike runCalc, the no-fit reason is asked whatever error the calculation reported.
    run.noFit = bridge::askNoFit(api);
    run.failure = libraryFailure(api);
    // The stops first (they model the calculation's rows as it left them), then the limits,
    // the accessories and the sizing guidance, whose margins run limit searches of their own.
    for (int i = 0; i < run.raw.count; ++i)
        run.stops.push_back(qelresults::askStop(api, i + 1));
    for (int i = 0; i < run.raw.count; ++i)
        run.limits.push_back(qelresults::askLimits(api, i + 1));
    run.accessories = bridge::fetchAccessories(api, m_currency, run.raw.count);
    run.guidance = qelresults::askGuidance(api, run.raw.count, true);
    return run;
}

// Builds the page's result list from the run, one row per shown entry, with figures, limits, stops
// and accessories formatted in the request's language and number format.
QJsonObject Service::projectResultJson(const projectfile::Project& p, const ProjectRun& run,
                                       const Country& language) const {
    const bridge::ProjectCalculation& c = run.calc;
    const int group = c.groupCode;
    const bool emergencyStop = p.NotStop != projectfile::kNotStopNo;
    // The inertia rows apply only when the case offers the choice and the project chose jm 0.
    const bool inertia = caseHasInertiaChoice(c.caseId) && p.jm == 0;
    bridge::ResultTable table;
    const bridge::EngineAnswer answer =
        bridge::copyIntoTable(run.raw, c.arguments.absorbers, p.DataUnit, table);
    const bridge::ResultListFill fill = bridge::fillResultList(table, group);
    const bridge::PanelLayout layout = bridge::panelLayout(group, c.caseId, p.DataUnit, emergencyStop);
    const std::array<bridge::ShownInputRow, 10> shown = bridge::shownInputRows(c.caseId, p.DataUnit, inertia);
    // The input rows as the limits window reads them, with the user's own values (in the
    // country's number format, as the page shows them).
    bridge::ShownInputs limitRows;
    // The user's values are reformatted with the country's separator, so the limit lines show them
    // as the page does.
    for (size_t i = 0; i < shown.size(); ++i)
        limitRows[i] = {shown[i].description, shown[i].symbol, shown[i].unit,
                        projectfile::numberText(p.inputs[i], language.separator)};

    QJsonObject out;
    out[s(u"case")] = c.caseId;
    out[s(u"group")] = group;
    out[s(u"environment")] = c.arguments.environment;
    out[s(u"data_unit")] = p.DataUnit;
    out[s(u"currency")] = c.arguments.currency;
    out[s(u"error")] = answer.error;
    out[s(u"special_type")] = fill.specialType;
    // Worded in the project's unit system and the country's separator, unlike the reason_text of
    // calculate.
    if (const QString reason = bridge::noFitText(run.noFit, p.DataUnit, language.separator);
        !reason.isEmpty())
        out[s(u"reason")] = reason;
    if (!run.failure.isEmpty())
        out[s(u"failure")] = run.failure;
    out[s(u"list_caption")] = TranslateKey(u"c_QelType");
    out[s(u"results_heading")] = TranslateKey(u"c_Ergebnisse");
    QJsonArray panel;
    for (const bridge::PanelRowLabels& l : layout.rows)
        panel.append(QJsonObject{{s(u"description"), l.description}, {s(u"symbol"), l.symbol},
                                 {s(u"unit"), l.unit}, {s(u"visible"), l.visible}});
    out[s(u"panel")] = panel;
    out[s(u"decimal_separator")] = QString(language.separator);
    // The stop curves in the project's unit system: the page multiplies the SI figures of
    // "curves" by each axis's factor, as the window's plots convert them.
    const bridge::StopAxes axes = bridge::stopAxes(p.DataUnit);
    const auto axis = [](const bridge::StopAxis& a) {
        return QJsonObject{{s(u"title"), a.title}, {s(u"unit"), a.unit}, {s(u"factor"), a.factor}};
    };
    // The keys s, F, t, v and a name the axes. The page multiplies the SI curve figures by each
    // axis's factor.
    out[s(u"stop_axes")] = QJsonObject{{s(u"s"), axis(axes.stroke)}, {s(u"F"), axis(axes.force)},
                                       {s(u"t"), axis(axes.time)}, {s(u"v"), axis(axes.speed)},
                                       {s(u"a"), axis(axes.deceleration)}};
    std::vector<std::string> articles;
    for (int i = 0; i < run.raw.count; ++i)
        articles.push_back(run.raw.rows[static_cast<size_t>(i)].article.toStdString());
    QJsonObject guidance = guidanceJson(run.guidance, articles);
    // The translated sentence is added next to the library's own sentence only when
    // guidanceSentence finds a valid recommendation.
    if (const QString text = guidanceSentence(run.guidance, fill.entries); !text.isEmpty())
        guidance[s(u"text")] = text;
    out[s(u"guidance")] = guidance;

    const QString settingsFile = settings::qelberecPath(m_folder);
    const bridge::AccessoryTexts accessoryTexts = bridge::AccessoryTexts::current();
    QJsonArray rows;
    // Rows follow the shown entries, not raw.count. Stops and limits are looked up by the same
    // index and left out when the index is past their lists.
    for (qsizetype i = 0; i < fill.entries.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        // Each row gets a fresh copy of the table, so whatever showChosenRow does to the table for
        // one row does not carry into the next.
        bridge::ResultTable shownTable = table;
        bridge::ChosenRowInput in;
        in.table = &shownTable;
        in.chosenRow = n;
        in.chosenEntry = fill.entries[i];
        in.groupCode = group;
        in.caseId = c.caseId;
        in.dataUnit = p.DataUnit;
        // Any stroke other than the exact text "Auto" counts as fixed.
        in.fixedStroke = p.Hub != u"Auto";
        in.emergencyStop = emergencyStop;
        in.singleHitChecked = p.NotStop == projectfile::kNotStopSingleHit;
        in.twoMassMode = c.inputs.twoMassMode();
        // Row 1 of the shown input rows supplies the symbol for the mmax text.
        in.mmaxSymbol = shown[1].symbol;
        in.layout = &layout;
        in.products = &m_products;
        in.ownTypesShown = false;
        in.settingsFile = settingsFile;
        in.separator = language.separator;
        const bridge::ChosenRowDisplay d = bridge::showChosenRow(shownTable, in);
        const bridge::ResultRow& r = shownTable.row(n);

        QJsonObject o;
        o[s(u"entry")] = fill.entries[i];
        o[s(u"grey")] = bridge::isGreyCategory(r.category);
        o[s(u"framed")] = bridge::isFramedCategory(r.category);
        o[s(u"category")] = r.category;
        o[s(u"notes")] = r.notes;
        if (!r.picture.isEmpty()) {
            // "sha/<picture>.jpg" is tried before "sha/<picture>", and the first key found in the
            // map is used. If neither exists, the row has no picture key.
            for (const QString& key : {s(u"sha/") + r.picture + s(u".jpg"), s(u"sha/") + r.picture})
                if (m_pictures.count(key.toStdString())) {
                    o[s(u"picture")] = pictureUrl(key);
                    break;
                }
        }
        o[s(u"si")] = siFigures(r);
        QJsonArray values;
        for (const std::optional<QString>& v : d.values)
            values.append(v ? QJsonValue(*v) : QJsonValue());
        // A deceleration time of a few milliseconds is given in ms while the column says s:
        // the value carries its own unit then.
        constexpr size_t kDecelTimeRow = 8;
        // When the row's unit differs from the column's, the unit is appended to the value. For
        // example, "4" with unit "ms" under a column in "s" becomes "4 ms".
        if (d.decelTimeUnit && d.values[kDecelTimeRow] &&
            *d.decelTimeUnit != layout.rows[kDecelTimeRow].unit)
            values[kDecelTimeRow] = *d.values[kDecelTimeRow] + s(u" ") + *d.decelTimeUnit;
        o[s(u"values")] = values;
        if (d.angleRowVisible)
            o[s(u"angle_row_visible")] = *d.angleRowVisible;
        // mmax is written only when its visibility is given and true.
        if (d.mmaxVisible && *d.mmaxVisible)
            o[s(u"mmax")] = d.mmaxText;
        o[s(u"highlight")] = d.highlightText;
        o[s(u"eye_catcher")] = d.eyeCatcherText;
        if (!d.utilisationWarning.isEmpty())
            o[s(u"utilisation_warning")] = d.utilisationWarning;
        o[s(u"utilisation")] = number(r.util);
        o[s(u"utilisation_hour")] = number(r.utilHour);
        // The sizing guidance and the stop of this row, as `qelcalc calc --curves --json` has
        // them.
        addRowGuidance(o, run.guidance, static_cast<int>(i));
        // sizing_shown is added only when the guidance has a row for entry n.
        if (const qelresults::RowGuidance* g = bridge::sizingRow(run.guidance, n))
            o[s(u"sizing_shown")] =
                sizingShown(run.guidance, *g, n, c.arguments.currency, p.DataUnit, language.separator);
        if (i < static_cast<qsizetype>(run.stops.size())) {
            const qelresults::StopAnswer& stop = run.stops[static_cast<size_t>(i)];
            addStop(o, stop);
            if (stop.ok)
                o[s(u"stop_shown")] = stopShown(stop, p.DataUnit, language.locale);
        }

        // A special-type list has no limits buttons, so no limits object is written.
        if (!fill.specialType && i < static_cast<qsizetype>(run.limits.size())) {
            const EngineLimits& l = run.limits[static_cast<size_t>(i)];
            QJsonObject limits;
            const auto lines = [&](bridge::LimitKind kind, double low, double high) {
                const bridge::LimitLines ll =
                    bridge::limitLines(kind, low, high, limitRows, c.caseId, language.separator);
                QJsonArray a;
                // A limit belongs to an input row; a case without that row has no such limit.
                if (ll.upper.description.isEmpty() && ll.upper.symbol.isEmpty())
                    return a;
                // The lower limit, the user's own value where one is typed, the upper limit.
                for (const auto& [kind, line] : {std::pair{u"lower", ll.lower},
                                                 std::pair{u"value", ll.current},
                                                 std::pair{u"upper", ll.upper}})
                    if (line.visible)
                        a.append(QJsonObject{{s(u"kind"), s(kind)},
                                             {s(u"description"), line.description},
                                             {s(u"symbol"), line.symbol},
                                             {s(u"value"), line.value},
                                             {s(u"unit"), line.unit}});
                return a;
            };
            limits[s(u"mass")] = lines(bridge::LimitKind::Mass, l.massMin, l.massMax);
            limits[s(u"speed")] = lines(bridge::LimitKind::SpeedOrHeight, l.valueMin, l.valueMax);
            // The cycles limit has no lower bound, so 0 is passed as its low value.
            limits[s(u"cycles")] = lines(bridge::LimitKind::Cycles, 0, l.cycles);
            // The fourth button: the drive torque where row 6 is the torque, else the force.
            const bridge::LimitKind drive = bridge::driveLimitKind(limitRows);
            limits[s(u"drive")] =
                lines(drive, 0, drive == bridge::LimitKind::DriveTorque ? l.torque : l.force);
            o[s(u"limits")] = limits;
        }
        // The lists are prepared inside the loop because the description callback uses this row's
        // chosenArticleIndex.
        if (!fill.specialType) {
            // The accessories window's grid of this entry, descriptions expanded for its product
            // and the recommended ones chosen.
            const bridge::AccessoryGrid* grid = nullptr;
            bridge::AccessoryLists lists;
            lists.prepare(run.accessories, fill.entries, accessoryTexts,
                          [&](const QString& key) {
                              return bridge::accessoryDescription(key, m_products,
                                                                  d.chosenArticleIndex,
                                                                  p.DataUnit == 2);
                          });
            grid = lists.grid(static_cast<int>(i));
            QJsonArray acc;
            // Grid row 0 holds the headers, which go out as accessory_headers. Items start at row
            // 1, and a null grid gives an empty array.
            for (int a = 1; grid && a < grid->rowCount(); ++a) {
                QJsonObject item;
                item[s(u"article")] = grid->cell(bridge::AccArticle, a);
                item[s(u"description")] = grid->cell(bridge::AccDescription, a);
                item[s(u"note")] = grid->cell(bridge::AccNote, a);
                item[s(u"choice")] = grid->cell(bridge::AccChoice, a);
                item[s(u"price")] = grid->cell(bridge::AccPrice, a);
                item[s(u"type_ext")] = grid->cell(bridge::AccTypeExt, a);
                item[s(u"selectable")] = grid->selectable(a);
                item[s(u"chosen")] = grid->chosen(a, accessoryTexts.yes);
                const QString pic = grid->cell(bridge::AccPicture, a);
                // The picture is looked up as "acc/<name>.jpg", then "acc/<name>". An empty name
                // skips the lookup.
                for (const QString& key : {s(u"acc/") + pic + s(u".jpg"), s(u"acc/") + pic})
                    if (!pic.isEmpty() && m_pictures.count(key.toStdString())) {
                        item[s(u"picture")] = pictureUrl(key);
                        break;
                    }
                acc.append(item);
            }
            o[s(u"accessories")] = acc;
            if (grid)
                o[s(u"accessory_headers")] = QJsonArray{grid->cell(0, 0), grid->cell(1, 0),
                                                       grid->cell(2, 0), grid->cell(3, 0)};
        }
        rows.append(o);
    }
    out[s(u"rows")] = rows;
    // The index of the stored Type among the entries. An empty or unknown Type selects entry 0.
    const qsizetype stored = p.Type.isEmpty() ? -1 : fill.entries.indexOf(p.Type);
    out[s(u"chosen")] = static_cast<int>(stored < 0 ? 0 : stored);
    return out;
}

// Unlike calculateProject, only the JSON form is accepted here, and "project" is required.
QByteArray Service::projectFile(const QJsonObject& request) {
    const Fields f(request);
    f.onlyKnown({s(u"country"), s(u"project")});
    const Country& language = country(f.text(s(u"country"), {}, 16));
    const RequestCountry scoped(language);
    const auto object = f.object(s(u"project"));
    if (!object)
        throw RequestError(400, "is required", "project");
    // The file text comes from the project writer, not from the JSON text sent.
    return projectfile::projectText(projectFromJson(*object));
}

// An empty code selects the default country. The file is read with that country's decimal
// separator, where projectOfRequest always reads with a point.
QJsonObject Service::readProjectFile(const std::string& text, const QString& countryCode) {
    const Country& language = country(countryCode);
    const RequestCountry scoped(language);
    const projectfile::ReadResult read =
        projectfile::readProjectText(QByteArray::fromStdString(text), language.separator);
    if (!read.ok)
        throw RequestError(400, read.error.toStdString(), "file");
    if (projectfile::caseIdOf(read.project).isEmpty())
        throw RequestError(400, "this is no project file: it names no application case", "file");
    return {{s(u"project"), projectToJson(read.project)}};
}

// The name is looked up only in the map built by start. An unknown name or an unreadable file
// returns empty data and leaves *contentType unchanged.
QByteArray Service::picture(const std::string& name, std::string* contentType) const {
    const auto it = m_pictures.find(name);
    if (it == m_pictures.end())
        return {};
    QFile file(it->second);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString& path = it->second;
    *contentType = path.endsWith(u".png") ? "image/png"
                   : path.endsWith(u".svg") ? "image/svg+xml"
                                            : "image/jpeg";
    // At most 16 << 20 bytes, which is 16,777,216, are read.
    return file.read(16 << 20);
}

// Returns the PNG made during start, or empty data for an unknown code or a flag that did not
// decode.
QByteArray Service::flag(const QString& code) const {
    for (const Country& c : m_countries)
        if (c.code == code)
            return c.flagPng;
    return {};
}

QByteArray Service::report(const QJsonObject& request, QString* fileName) {
    const Fields f(request);
    f.onlyKnown({s(u"country"), s(u"project"), s(u"file"), s(u"kind"), s(u"row")});
    const Country& language = country(f.text(s(u"country"), {}, 16));
    const RequestCountry scoped(language);
    // The default is "A1" and the length limit is 2. Only the three listed texts are accepted.
    const QString kindText = f.text(s(u"kind"), s(u"A1"), 2);
    if (kindText != u"A" && kindText != u"T" && kindText != u"A1")
        throw RequestError(400, "must be \"A\", \"T\" or \"A1\"", "kind");
    const reports::ReportKind kind = kindText == u"A"   ? reports::ReportKind::OfferSheet
                                     : kindText == u"T" ? reports::ReportKind::TechnicalSheet
                                                        : reports::ReportKind::TwoPage;
    const projectfile::Project p = projectOfRequest(f);
    const ProjectRun run = runProject(p);
    const bridge::ProjectCalculation& c = run.calc;
    const int group = c.groupCode;
    const bool emergencyStop = p.NotStop != projectfile::kNotStopNo;
    const bool inertia = caseHasInertiaChoice(c.caseId) && p.jm == 0;

    bridge::ResultTable table;
    bridge::copyIntoTable(run.raw, c.arguments.absorbers, p.DataUnit, table);
    const bridge::ResultListFill fill = bridge::fillResultList(table, group);
    // An empty list is refused before "row" is read, so the upper bound of the row range below is
    // at least 1.
    if (fill.entries.isEmpty())
        throw RequestError(400, "the project gives no result to print", "project");
    const qsizetype stored = p.Type.isEmpty() ? -1 : fill.entries.indexOf(p.Type);
    // The default row is the stored Type's position plus 1, or 1. For example, a Type at index 2
    // gives row 3. The range check keeps row - 1 a valid index into the entries.
    const int row = f.integer(s(u"row"), stored < 0 ? 1 : static_cast<int>(stored) + 1, 1,
                              static_cast<int>(fill.entries.size()));
    const bridge::PanelLayout layout = bridge::panelLayout(group, c.caseId, p.DataUnit, emergencyStop);
    const auto shown = bridge::shownInputRows(c.caseId, p.DataUnit, inertia);

    bridge::ChosenRowInput in;
    in.table = &table;
    in.chosenRow = row;
    in.chosenEntry = fill.entries[row - 1];
    in.groupCode = group;
    in.caseId = c.caseId;
    in.dataUnit = p.DataUnit;
    in.fixedStroke = p.Hub != u"Auto";
    in.emergencyStop = emergencyStop;
    in.singleHitChecked = p.NotStop == projectfile::kNotStopSingleHit;
    in.twoMassMode = c.inputs.twoMassMode();
    in.mmaxSymbol = shown[1].symbol;
    in.layout = &layout;
    in.products = &m_products;
    in.settingsFile = settings::qelberecPath(m_folder);
    in.separator = language.separator;
    // Only one row is shown here, so the table is used directly, without the per-row copy of
    // projectResultJson.
    const bridge::ChosenRowDisplay d = bridge::showChosenRow(table, in);
    const bridge::ResultRow& r = table.row(row);

    reports::ReportInput ri;
    const CaseInfo* info = findCase(c.caseId);
    ri.reportTitle = TranslateKey(u"c_berechform");
    ri.caseId = c.caseId;
    ri.caseCaption = info ? TranslateKey(captionKey(info->label)) : c.caseId;
    ri.casePicture = info ? m_pictureFolder + info->picture : QString();
    for (size_t i = 0; i < shown.size(); ++i)
        ri.inputs[i] = {shown[i].description, shown[i].symbol, p.inputs[i], shown[i].unit,
                        shown[i].visible && shown[i].descriptionShown};
    ri.temperatureHint = TranslateKey(u"c_Umgebungstemperatur");
    ri.temperatureLabel = TranslateKey(u"c_T");
    ri.temperatureValue = p.Temperature;
    ri.temperatureUnit = units::UnitText(units::TextCategory::Temperature, p.DataUnit);
    ri.groupCode = group;
    const projectfile::Environment& e = p.environment;
    ri.cooling = {TranslateKey(u"c_Kuehl"), e.Kuehl};
    ri.dirt = {TranslateKey(u"c_Schmutz"), e.Schmutz};
    ri.sensing = {TranslateKey(u"c_Elektrisch"), e.Elektrisch};
    ri.pressureChamber = {TranslateKey(u"c_Druckraumeinbau"), e.DruckraumEinbau};
    ri.stainless = {TranslateKey(u"V4A Stainless Steel"), e.VA};
    ri.media = {TranslateKey(u"c_cxmedientalix"), e.TalixMedium};
    ri.modeChoice = p.operatingMode == 2 ? TranslateKey(u"c_geoelt") : TranslateKey(u"c_trocken");
    ri.pressureHint = TranslateKey(u"h_Betriebsdruck");
    ri.reactionHint = TranslateKey(u"h_Reaktionszeit");
    ri.reactionValue = p.reactionTime;
    ri.reactionUnit = TranslateKey(u"c_Abbremszeit2");
    ri.emergencyStop = emergencyStop;
    ri.resultsHeading = TranslateKey(u"c_Ergebnisse");
    ri.mmaxText = d.mmaxVisible && *d.mmaxVisible ? d.mmaxText : QString();
    for (size_t i = 0; i < layout.rows.size(); ++i) {
        const bridge::PanelRowLabels& l = layout.rows[i];
        bool visible = l.visible;
        // Panel row 11 takes its visibility from showChosenRow when that decides it.
        if (i == 11 && d.angleRowVisible)
            visible = *d.angleRowVisible;
        // The deceleration time's unit is the row's own (ms for a few milliseconds), as in the window.
        const QString unit = i == 8 && d.decelTimeUnit ? *d.decelTimeUnit : l.unit;
        ri.results[i] = {l.description, l.symbol, d.values[i].value_or(QString()), unit, visible};
    }
    ri.angleValueShown = d.angleRowVisible.value_or(true);
    ri.listCaption = TranslateKey(u"c_QelType");
    ri.firstEntry = fill.entries.front();
    ri.chosenEntry = fill.entries[row - 1];
    ri.productPicture = r.picture;
    ri.utilisation = r.util;
    ri.utilisationHour = r.utilHour;
    // The hour utilisation is printed only when panel row 5 is visible.
    ri.hourUtilisationShown = layout.rows[5].visible;
    ri.eyeCatcher = d.eyeCatcherText;
    ri.noFit = fill.specialType;
    ri.imperial = p.DataUnit == 2;
    ri.currency = m_currency;
    ri.price = r.price;
    // At least 1, so a project with zero absorbers still prints a quantity of 1.
    ri.quantity = std::max(1, c.arguments.absorbers);
    // The sizing guidance as the window prints it; the payload's deceleration where the panel
    // shows a deceleration.
    reports::fillSizing(ri, run.guidance, row, fill.entries,
                        bridge::marginsLine(run.guidance, row, fill.entries, c.caseId,
                                            language.separator),
                        p.DataUnit, language.separator,
                        layout.rows[9].visible && !layout.rows[9].description.isEmpty());
    if (!fill.specialType) {
        bridge::AccessoryLists lists;
        lists.prepare(run.accessories, fill.entries, bridge::AccessoryTexts::current(),
                      [&](const QString& key) {
                          return bridge::accessoryDescription(key, m_products, d.chosenArticleIndex,
                                                              p.DataUnit == 2);
                      });
        // There is an offer only when the grid has rows below its header row.
        ri.accessoriesOffered = lists.grid(row - 1) && lists.grid(row - 1)->rowCount() > 1;
        for (const bridge::ChosenAccessory& a : lists.chosenAccessories(row - 1))
            ri.accessories.push_back({a.article, a.description, a.typeExt, a.picture, true});
    }
    ri.products = &m_products;
    ri.project = p.projectData;
    // The maker's standard letterhead: the user's own letterhead and logo are settings of the
    // desktop program behind its access gate, never taken from a request.
    reports::readLetterheadSettings(ri, settings::openQelberec(m_folder), false, m_folder);
    ri.locale = countryLocale(language.code);
    ri.pictureFolder = m_pictureFolder;
    // The stop of the chosen row: the two-page report draws it on a page of its own, as the
    // window's print does.
    if (!fill.specialType && row - 1 < static_cast<int>(run.stops.size()))
        ri.stopPlots = bridge::buildStopPlots(
            {bridge::StopEntry{ri.chosenEntry, run.stops[static_cast<size_t>(row - 1)]}}, p.DataUnit,
            ri.locale);

    const reports::Report report = reports::buildReport(ri, kind);
    *fileName = reports::defaultPdfName(ri.caseCaption, ri.chosenEntry, kind);
    // The renderer keeps one cache of the pictures it read for all callers.
    const std::lock_guard<std::mutex> lock(m_reports);
    return reports::reportPdf(report);
}

} // namespace web
