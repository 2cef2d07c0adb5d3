// SPDX-License-Identifier: MIT
#include "DocumentPainter.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>

namespace qeldocs {

namespace {

constexpr int kDpi = 300;
const QColor kNavy(25, 70, 125);
const QColor kLight(232, 238, 246);
constexpr double kPageWidth = 210, kPageHeight = 297, kMargin = 15;

double mm(double v) { return v * kDpi / 25.4; }
QRectF mmRect(double x, double y, double w, double h) { return {mm(x), mm(y), mm(w), mm(h)}; }

QFont font(double points, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLocale localeOf(const Country& c) {
    if (c.column == "de")
        return QLocale(QLocale::German, QLocale::Germany);
    if (c.column == "fr")
        return QLocale(QLocale::French, QLocale::France);
    if (c.column == "en_US")
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

bool northAmerican(const CataloguePage& page) {
    const std::string suffix = "_na";
    return page.name.size() > suffix.size() &&
           page.name.compare(page.name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The series of a page: the letters and digits of each type before its first '-', all of them.
QString seriesOf(const CataloguePage& page) {
    std::set<std::string> seen;
    QStringList series;
    for (const TypeRow& t : page.types) {
        const std::string s = t.article.substr(0, t.article.find('-'));
        if (seen.insert(s).second)
            series << qs(s);
    }
    return series.join(QStringLiteral(", "));
}

// What a value measures; the catalogue holds every value in its metric unit.
enum class Quantity { Length, Energy, EnergyHour, Mass, Force, Speed, Angle, Temperature, Time,
                      Hardness };

QString unitOf(Quantity q, bool imperial) {
    switch (q) {
    case Quantity::Length: return imperial ? QStringLiteral("in") : QStringLiteral("mm");
    case Quantity::Energy: return imperial ? QStringLiteral("in·lbs") : QStringLiteral("Nm");
    case Quantity::EnergyHour: return imperial ? QStringLiteral("in·lbs/h") : QStringLiteral("Nm/h");
    case Quantity::Mass: return imperial ? QStringLiteral("lbs") : QStringLiteral("kg");
    case Quantity::Force: return imperial ? QStringLiteral("lbf") : QStringLiteral("N");
    case Quantity::Speed: return imperial ? QStringLiteral("ft/s") : QStringLiteral("m/s");
    case Quantity::Angle: return QStringLiteral("°");
    case Quantity::Temperature: return imperial ? QStringLiteral("°F") : QStringLiteral("°C");
    case Quantity::Time: return QStringLiteral("s");
    case Quantity::Hardness: return QStringLiteral("Shore A");
    }
    return {};
}

// A catalogue value in the unit the sheet prints (the factors of the program's imperial units).
double shown(Quantity q, double v, bool imperial) {
    if (!imperial)
        return v;
    switch (q) {
    case Quantity::Length: return v / 25.4;
    case Quantity::Energy:
    case Quantity::EnergyHour: return v / 0.112984829044558;
    case Quantity::Mass: return v / 0.45359237;
    case Quantity::Force: return v / 4.448221615;
    case Quantity::Speed: return v / 0.3048;
    case Quantity::Temperature: return v * 9.0 / 5.0 + 32;
    default: return v;
    }
}

using Getter = std::function<std::optional<double>(const TypeRow&)>;

// One column of a rating table: the heading's text key, what it measures and the value of a
// row (a range when `upper` is set).
struct RatingColumn {
    const char* key;
    Quantity quantity;
    Getter value;
    Getter upper;
};

Getter column(const char* name) {
    return [name](const TypeRow& t) { return t.value(name); };
}
Getter positive(const char* name) {
    return [name](const TypeRow& t) -> std::optional<double> {
        const auto v = t.value(name);
        return v && *v > 0 ? v : std::nullopt;
    };
}
bool absorber(const TypeRow& t) {
    return t.table == "Recommend" || t.table == "Softcontact" || t.table == "Adjust" ||
           t.table == "Emergency";
}
// Energy per stroke the rating accepts in an emergency stop: w31 times emergency_factor1.
std::optional<double> emergencyEnergy(const TypeRow& t) {
    if (t.profileDamper())
        return t.value("w42");
    const auto w = t.value("w31");
    const auto f = t.value("emergency_factor1");
    return absorber(t) && w && f && *f > 0 ? std::optional<double>(*w * *f) : std::nullopt;
}

// The columns of the two rating tables of a data sheet: per stroke, and per hour with the
// limits of use. Each names what the rating of the calculation compares.
const std::vector<RatingColumn>& strokeColumns() {
    static const std::vector<RatingColumn> list{
        {"stroke", Quantity::Length,
         [](const TypeRow& t) -> std::optional<double> {
             return t.table == "Clamping" || t.table == "Quon" ? std::nullopt : t.value("stroke");
         }, {}},
        {"thickness", Quantity::Length,
         [](const TypeRow& t) { return t.table == "Quon" ? t.value("stroke") : std::nullopt; }, {}},
        {"size", Quantity::Length,
         [](const TypeRow& t) { return t.table == "Clamping" ? t.value("size_mm") : std::nullopt; },
         {}},
        {"edge", Quantity::Length, positive("edge_mm"), {}},
        {"shore", Quantity::Hardness, positive("shore"), {}},
        {"w3", Quantity::Energy,
         [](const TypeRow& t) {
             return t.profileDamper() ? t.value("w41") : t.table == "Clamping" ? std::nullopt
                                                                              : t.value("w31");
         }, {}},
        {"w3_brake", Quantity::Energy,
         [](const TypeRow& t) { return t.table == "Clamping" ? positive("w31")(t) : std::nullopt; },
         {}},
        {"w3_emergency", Quantity::Energy, emergencyEnergy, {}},
        {"w3_single", Quantity::Energy,
         [](const TypeRow& t) -> std::optional<double> {
             const auto w = t.value("w31");
             const auto f = t.value("emergency_factor2");
             if (t.value("single_hit").value_or(0) == 0 || !w || !f || *f <= 0)
                 return std::nullopt;
             return *w * *f;
         }, {}},
        {"q", Quantity::Force, positive("Q_max"), {}},
        {"static_force", Quantity::Force, positive("max_static_F"), {}},
        {"force_start", Quantity::Force, column("force_start"), {}},
        {"force_end", Quantity::Force, column("force_end"), {}},
        {"force4000", Quantity::Force, positive("force4000"), {}},
        {"force6000", Quantity::Force, positive("force6000"), {}},
        {"reaction_time", Quantity::Time, positive("reaction_time"), {}},
        {"alpha", Quantity::Angle, positive("alpha_max"), {}},
    };
    return list;
}

const std::vector<RatingColumn>& hourColumns() {
    // The hourly ratings with oil tank or oil circuit print where they differ from the plain one
    // (types without a tank repeat it).
    const auto differing = [](const char* name, std::vector<const char*> others) -> Getter {
        return [name, others](const TypeRow& t) -> std::optional<double> {
            const auto v = t.value(name);
            if (t.profileDamper() || !v || *v <= 0)
                return std::nullopt;
            for (const char* o : others)
                if (t.value(o) == v)
                    return std::nullopt;
            return v;
        };
    };
    static const std::vector<RatingColumn> list{
        {"w4", Quantity::EnergyHour,
         [](const TypeRow& t) { return t.profileDamper() ? t.value("w43") : positive("w41")(t); },
         {}},
        {"w4_tank", Quantity::EnergyHour, differing("w42", {"w41"}), {}},
        {"w4_circuit", Quantity::EnergyHour, differing("w43", {"w41", "w42"}), {}},
        {"me", Quantity::Mass, positive("we_min"), positive("we_max")},
        {"vd", Quantity::Speed,
         [](const TypeRow& t) -> std::optional<double> {
             if (!absorber(t) || !t.value("vd_max"))
                 return std::nullopt;
             const double v = t.value("vd_min").value_or(0);
             return v > 0.1 ? v : 0.1; // the rating's lowest speed
         },
         [](const TypeRow& t) -> std::optional<double> {
             if (!absorber(t) || !t.value("vd_max"))
                 return std::nullopt;
             const double v = *t.value("vd_max");
             return v > 0 && v < 12 ? v : 12; // the rating's highest speed
         }},
        {"temperature", Quantity::Temperature, column("temp_min"), column("temp_max")},
    };
    return list;
}

} // namespace

DocumentPainter::DocumentPainter(const Catalogue& cat, const Country& country,
                                 const QString& picturesFolder)
    : m_cat(cat), m_country(country), m_locale(localeOf(country)) {
    if (!picturesFolder.isEmpty())
        m_logo.load(picturesFolder + QStringLiteral("/qel_logo.png"));
}

QString DocumentPainter::text(const char* key) const { return qs(m_cat.text(key, m_country.column)); }

QString DocumentPainter::translation(const char* key) const {
    return qs(m_cat.translation(key, m_country.name));
}

QString DocumentPainter::number(const std::optional<double>& v) const {
    if (!v)
        return QStringLiteral("–");
    const double a = std::abs(*v);
    int decimals = a < 1 ? 3 : a < 10 ? 2 : a < 100 ? 1 : 0;
    // Whole numbers print without decimals; other values keep their significant digits.
    const double scale = std::pow(10.0, decimals);
    if (std::abs(std::round(*v * scale) - std::round(*v) * scale) < 0.5)
        decimals = 0;
    QString s = m_locale.toString(*v, 'f', decimals);
    if (decimals > 0) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(m_locale.decimalPoint()))
            s.chop(m_locale.decimalPoint().size());
    }
    return s;
}

QString DocumentPainter::thread(const std::string& metric) const {
    QString t = qs(metric);
    // "M20x1,5": the decimal comma of the catalogue in the language's separator.
    static const QRegularExpression decimal(QStringLiteral("(\\d),(\\d)"));
    return t.replace(decimal, QStringLiteral("\\1") + m_locale.decimalPoint() + QStringLiteral("\\2"));
}

Document DocumentPainter::dataSheet(const CataloguePage& page) const {
    const bool na = northAmerican(page);
    const auto tableOf = [&](const std::vector<RatingColumn>& columns, bool withThread,
                             const char* caption) {
        DocTable table;
        table.caption = text(caption);
        table.header << text("type");
        // The North-American range orders by part number.
        if (na)
            table.header << text("partno");
        std::vector<const RatingColumn*> used;
        for (const RatingColumn& c : columns) {
            const bool any = std::any_of(page.types.begin(), page.types.end(),
                                         [&](const TypeRow& t) { return c.value(t).has_value(); });
            if (!any)
                continue;
            used.push_back(&c);
            table.header << text(c.key) + u'\n' + unitOf(c.quantity, na);
        }
        const bool threads = withThread && std::any_of(page.types.begin(), page.types.end(),
                                                       [](const TypeRow& t) { return !t.thread.empty(); });
        if (threads)
            table.header << text("thread");
        if (used.empty() && !threads)
            return DocTable{};
        for (const TypeRow& t : page.types) {
            QStringList row{qs(t.article)};
            if (na)
                row << (t.articleNA.empty() ? QStringLiteral("–") : qs(t.articleNA));
            for (const RatingColumn* c : used) {
                const auto v = c->value(t);
                const auto show = [&](const std::optional<double>& x) {
                    return x ? number(shown(c->quantity, *x, na)) : QStringLiteral("–");
                };
                if (c->upper && v)
                    row << show(v) + QStringLiteral(" – ") + show(c->upper(t));
                else if (c->upper && c->upper(t))
                    row << QStringLiteral("≤ ") + show(c->upper(t));
                else
                    row << show(v);
            }
            if (threads)
                row << (t.thread.empty() ? QStringLiteral("–") : thread(t.thread));
            table.rows.push_back(row);
        }
        return table;
    };
    Document d;
    d.heading = text("datasheet");
    const std::string title = m_cat.translation(page.titleKey, m_country.name);
    d.title = title.empty() ? qs(page.name) : qs(title);
    d.subtitle = text("series") + QStringLiteral(": ") + seriesOf(page);
    const int category = page.types.empty() ? 0 : page.types.front().category;
    d.drawing = drawingFor(category, page.name);
    for (DocTable t : {tableOf(strokeColumns(), true, "table_stroke"),
                       tableOf(hourColumns(), false, "table_hour")})
        if (!t.header.isEmpty())
            d.tables.push_back(std::move(t));
    d.footer = text(na ? "footer_na" : "footer");
    d.contact = contactLine();
    return d;
}

QString DocumentPainter::contactLine() const {
    QStringList parts;
    for (const char* key : {"lh_Name", "lh_Strasse"})
        parts << translation(key);
    parts << translation("lh_PLZ") + u' ' + translation("lh_Ort");
    parts << text("phone") + u' ' + translation("phonenumber");
    parts << translation("emailaddress") << translation("Homepage");
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}

Document DocumentPainter::accessoryDocument(const AccessoryDocument& doc) const {
    Document d;
    d.heading = text("accessory");
    d.title = text(("doc_" + doc.name).c_str());
    d.intro = text(("use_" + doc.name).c_str());
    d.drawing = Drawing::Accessory;
    d.accessoryKind = qs(doc.name);
    DocTable table;
    table.header << text("article") << text("description");
    for (const AccessoryLine& a : doc.lines) {
        const std::string translated = m_cat.translation("acc_" + a.article, m_country.name);
        table.rows.push_back({qs(a.article), translated.empty() ? thread(a.description) : qs(translated)});
    }
    d.tables.push_back(std::move(table));
    d.footer = text("footer_short");
    d.contact = contactLine();
    return d;
}

Document DocumentPainter::advisers() const {
    Document d;
    d.heading = text("advisers");
    d.title = text("advisers");
    d.intro = text("advisers_intro");
    DocTable table;
    table.header << text("region") << text("phone") << text("email");
    struct Adviser {
        const char* region;
        const char* extension;
        const char* mail;
    };
    std::vector<Adviser> list{{"region_head", "0", "beratung"}};
    if (m_country.name == "Germany") {
        for (const Adviser& a : {Adviser{"region_north", "210", "beratung.nord"},
                                 Adviser{"region_south", "220", "beratung.sued"},
                                 Adviser{"region_west", "230", "beratung.west"},
                                 Adviser{"region_east", "240", "beratung.ost"}})
            list.push_back(a);
    }
    list.push_back({"region_export", "300", "export"});
    // Direct lines are the extensions of the maker's one telephone number; mail goes to the
    // maker's one domain.
    QString phone = translation("phonenumber");
    const qsizetype dash = phone.lastIndexOf(u'-');
    if (dash > 0)
        phone.truncate(dash + 1);
    const QString mail = translation("emailaddress");
    const QString domain = mail.mid(mail.indexOf(u'@'));
    for (const Adviser& a : list)
        table.rows.push_back({text(a.region), phone + QString::fromLatin1(a.extension),
                              QString::fromLatin1(a.mail) + domain});
    d.tables.push_back(std::move(table));
    d.footer = text("footer_short");
    d.contact = contactLine();
    return d;
}

QStringList documentTexts(const Document& d) {
    QStringList out{d.heading, d.title, d.subtitle, d.intro, d.footer, d.contact};
    for (const DocTable& t : d.tables) {
        out << t.caption << t.header;
        for (const QStringList& row : t.rows)
            out << row;
    }
    out.removeAll(QString());
    return out;
}

TableLayout layoutTable(const DocTable& t, double available, QPaintDevice* device) {
    TableLayout l;
    const size_t n = static_cast<size_t>(t.header.size());
    const double pad = 2.4;
    const auto widthOf = [&](const QString& s, double points, bool bold) {
        double w = 0;
        const QFontMetricsF fm(font(points, bold), device);
        for (const QString& line : s.split(u'\n'))
            w = std::max(w, fm.horizontalAdvance(line) * 25.4 / kDpi);
        return w;
    };
    // The narrowest a header can be: its longest word.
    const auto headerMin = [&](const QString& s, double points) {
        double w = 0;
        for (const QString& word : QString(s).replace(u'\n', u' ').split(u' ', Qt::SkipEmptyParts))
            w = std::max(w, widthOf(word, points, true));
        return w;
    };
    for (double cell = 8; ; cell -= 0.5) {
        l.cellPoints = cell;
        l.headerPoints = cell - 0.5;
        l.widths.assign(n, 0);
        for (size_t c = 0; c < n; ++c) {
            double w = headerMin(t.header[static_cast<int>(c)], l.headerPoints);
            for (const QStringList& row : t.rows)
                if (static_cast<int>(c) < row.size())
                    w = std::max(w, widthOf(row[static_cast<int>(c)], cell, false));
            l.widths[c] = w + pad;
        }
        double total = 0;
        for (double w : l.widths)
            total += w;
        if (total <= available || cell <= 5.5) {
            // Spare room goes to the columns evenly, so the table spans the page.
            const double extra = std::max(0.0, (available - total) / static_cast<double>(n));
            for (double& w : l.widths)
                w += extra;
            break;
        }
    }
    // Header height: the most lines a heading wraps into at its column width.
    int lines = 1;
    for (size_t c = 0; c < n; ++c) {
        const QFontMetricsF fm(font(l.headerPoints, true), device);
        const QRectF r = fm.boundingRect(QRectF(0, 0, mm(l.widths[c] - pad), 1e6),
                                         Qt::TextWordWrap | Qt::AlignHCenter, t.header[static_cast<int>(c)]);
        lines = std::max(lines, static_cast<int>(std::ceil(r.height() / fm.lineSpacing() - 0.01)));
    }
    l.headerHeight = lines * l.headerPoints * 0.3528 * 1.25 + 2.5;
    l.rowHeight = std::max(4.2, l.cellPoints * 0.3528 * 1.6 + 1.0);
    return l;
}

void DocumentPainter::write(const QString& file, const Document& doc) const {
    QPdfWriter pdf(file);
    pdf.setResolution(kDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setTitle(doc.title);
    pdf.setCreator(translation("lh_Name"));
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error(file.toStdString() + ": cannot be written");
    p.setRenderHint(QPainter::Antialiasing);

    const double width = kPageWidth - 2 * kMargin;
    const double bottom = kPageHeight - 24;
    const auto wrapped = [&](double y, double points, bool bold, const QString& t, bool draw) {
        p.setFont(font(points, bold));
        const QRectF box = mmRect(kMargin, y, width, 200);
        const QRectF used = QFontMetricsF(p.font(), &pdf).boundingRect(
            box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
        if (draw)
            p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
        return used.height() * 25.4 / kDpi;
    };
    std::vector<TableLayout> layouts;
    for (const DocTable& t : doc.tables)
        layouts.push_back(layoutTable(t, width, &pdf));

    // Header band and footer of a page.
    const auto frame = [&](int page, int pages) {
        p.fillRect(mmRect(0, 0, kPageWidth, 24), kNavy);
        double textLeft = kMargin;
        if (!m_logo.isNull()) {
            const QRectF logoBox = mmRect(kMargin, 5, 34, 14);
            p.fillRect(logoBox, Qt::white);
            const QSizeF fitted = QSizeF(m_logo.size()).scaled(logoBox.size() * 0.85, Qt::KeepAspectRatio);
            p.drawPixmap(QRectF(logoBox.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted),
                         m_logo, m_logo.rect());
            textLeft += 38;
        }
        p.setPen(Qt::white);
        p.setFont(font(15, true));
        p.drawText(mmRect(textLeft, 5, 100, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   translation("lh_Name"));
        p.setFont(font(11));
        p.drawText(mmRect(kPageWidth - kMargin - 45, 5, 45, 14), Qt::AlignRight | Qt::AlignVCenter,
                   doc.heading);
        p.setPen(QPen(Qt::gray, mm(0.2)));
        p.drawLine(QPointF(mm(kMargin), mm(kPageHeight - 20)),
                   QPointF(mm(kPageWidth - kMargin), mm(kPageHeight - 20)));
        p.setPen(Qt::darkGray);
        // Footer lines shrink until they fit their width; nothing runs off the page.
        const auto fitted = [&](const QString& t, double w) {
            double points = 7;
            while (points > 4.5 &&
                   QFontMetricsF(font(points), &pdf).horizontalAdvance(t) * 25.4 / kDpi > w)
                points -= 0.25;
            p.setFont(font(points));
        };
        fitted(doc.footer, width - 26);
        p.drawText(mmRect(kMargin, kPageHeight - 19, width - 25, 5), Qt::AlignLeft | Qt::AlignTop,
                   doc.footer);
        fitted(doc.contact, width);
        p.drawText(mmRect(kMargin, kPageHeight - 14.5, width, 5), Qt::AlignLeft | Qt::AlignTop,
                   doc.contact);
        p.setFont(font(7));
        p.drawText(mmRect(kPageWidth - kMargin - 25, kPageHeight - 19, 25, 5),
                   Qt::AlignRight | Qt::AlignTop,
                   text("page") + QStringLiteral(" %1/%2").arg(page).arg(pages));
    };

    // Lays the document out (and draws it when `pages` is known); returns the page count.
    const auto flow = [&](int pages) {
        const bool draw = pages > 0;
        int page = 1;
        if (draw)
            frame(page, pages);
        double y = 32;
        p.setPen(kNavy);
        y += wrapped(y, 17, true, doc.title, draw) + 2;
        if (!doc.subtitle.isEmpty()) {
            p.setPen(Qt::darkGray);
            y += wrapped(y, 10, false, doc.subtitle, draw) + 2;
        }
        if (!doc.intro.isEmpty()) {
            p.setPen(Qt::black);
            y += wrapped(y, 10, false, doc.intro, draw) + 3;
        }
        if (doc.drawing) {
            if (draw) {
                const QRectF box = mmRect(kMargin, y, width, 46);
                p.fillRect(box, kLight);
                drawSideView(p, box, *doc.drawing, doc.accessoryKind);
                p.setPen(Qt::darkGray);
                p.setFont(font(7.5, false, true));
                p.drawText(mmRect(kMargin, y + 47, width, 5), Qt::AlignRight | Qt::AlignTop,
                           text("sideview"));
            }
            y += 54;
        }
        for (size_t ti = 0; ti < doc.tables.size(); ++ti) {
            const DocTable& t = doc.tables[ti];
            const TableLayout& l = layouts[ti];
            double tableWidth = 0;
            for (double w : l.widths)
                tableWidth += w;
            const auto newPage = [&] {
                if (draw) {
                    pdf.newPage();
                    frame(++page, pages);
                } else {
                    ++page;
                }
                y = 32;
            };
            const auto header = [&] {
                if (draw) {
                    p.fillRect(mmRect(kMargin, y, tableWidth, l.headerHeight), kNavy);
                    p.setPen(Qt::white);
                    p.setFont(font(l.headerPoints, true));
                    double x = kMargin;
                    for (int c = 0; c < t.header.size(); ++c) {
                        const double w = l.widths[static_cast<size_t>(c)];
                        p.drawText(mmRect(x + 1.2, y, w - 2.4, l.headerHeight),
                                   Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) |
                                       Qt::TextWordWrap,
                                   t.header[c]);
                        x += w;
                    }
                }
                y += l.headerHeight;
            };
            // A caption, the header and at least two rows stay together.
            const double captionHeight = t.caption.isEmpty() ? 0 : 7;
            if (y + captionHeight + l.headerHeight + 2 * l.rowHeight > bottom)
                newPage();
            if (!t.caption.isEmpty()) {
                if (draw) {
                    p.setPen(kNavy);
                    p.setFont(font(10, true));
                    p.drawText(mmRect(kMargin, y, width, 6), Qt::AlignLeft | Qt::AlignVCenter, t.caption);
                }
                y += captionHeight;
            }
            header();
            for (size_t r = 0; r < t.rows.size(); ++r) {
                if (y + l.rowHeight > bottom) {
                    newPage();
                    header();
                }
                if (draw) {
                    if (r % 2 == 1)
                        p.fillRect(mmRect(kMargin, y, tableWidth, l.rowHeight), kLight);
                    p.setPen(Qt::black);
                    p.setFont(font(l.cellPoints));
                    double x = kMargin;
                    const QStringList& row = t.rows[r];
                    for (int c = 0; c < row.size() && c < static_cast<int>(l.widths.size()); ++c) {
                        const double w = l.widths[static_cast<size_t>(c)];
                        p.drawText(mmRect(x + 1.2, y, w - 2.4, l.rowHeight),
                                   Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) |
                                       Qt::TextDontClip,
                                   row[c]);
                        x += w;
                    }
                }
                y += l.rowHeight;
            }
            if (draw) {
                p.setPen(QPen(kNavy, mm(0.3)));
                p.drawLine(QPointF(mm(kMargin), mm(y)), QPointF(mm(kMargin + tableWidth), mm(y)));
            }
            y += 6;
        }
        return page;
    };
    const int pages = flow(0);
    flow(pages);
    if (!p.end())
        throw std::runtime_error(file.toStdString() + ": cannot be written");
}

} // namespace qeldocs
