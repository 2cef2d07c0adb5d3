// SPDX-License-Identifier: MIT
#include "DocumentPainter.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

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

// The series of a page: the letters and digits of each type before its first '-'.
QString seriesOf(const CataloguePage& page) {
    std::set<std::string> seen;
    QStringList series;
    for (const TypeRow& t : page.types) {
        const std::string s = t.article.substr(0, t.article.find('-'));
        if (seen.insert(s).second)
            series << qs(s);
    }
    if (series.size() > 8)
        series = series.mid(0, 8) << QStringLiteral("…");
    return series.join(QStringLiteral(", "));
}

// The thread (or the series a bellows fits) that an accessory description names.
QString fitsOf(const std::string& description) {
    for (const char* marker : {"Gewinde ", "Sicherheitsdämpfer "}) {
        const size_t at = description.find(marker);
        if (at == std::string::npos)
            continue;
        std::string rest = description.substr(at + std::string(marker).size());
        rest = rest.substr(0, rest.find(' '));
        while (!rest.empty() && (rest.back() == ',' || rest.back() == ')'))
            rest.pop_back();
        // "M20x1,5," keeps its decimal comma; a list comma follows a blank in the text.
        return qs(rest);
    }
    return QStringLiteral("–");
}

std::string kindOf(const AccessoryLine& a) {
    if (a.description.find("Faltenbalg") != std::string::npos)
        return "kind_FB";
    size_t n = 0;
    while (n < a.article.size() && std::isalpha(static_cast<unsigned char>(a.article[n])))
        ++n;
    return "kind_" + a.article.substr(0, n);
}

} // namespace

DocumentPainter::DocumentPainter(const Catalogue& cat, const Country& country,
                                 const QString& picturesFolder)
    : m_cat(cat), m_country(country), m_locale(localeOf(country)) {
    if (!picturesFolder.isEmpty())
        m_logo.load(picturesFolder + QStringLiteral("/qel_logo.png"));
}

QString DocumentPainter::text(const char* key) const { return qs(m_cat.text(key, m_country.column)); }

QString DocumentPainter::number(const std::optional<double>& v) const {
    if (!v)
        return QStringLiteral("–");
    const double a = std::abs(*v);
    const int decimals = a == std::floor(a) ? 0 : a < 1 ? 3 : a < 10 ? 2 : a < 100 ? 1 : 0;
    return m_locale.toString(*v, 'f', decimals);
}

int DocumentPainter::dataSheet(const CataloguePage& page, const QString& file) {
    // Columns with at least one value.
    const auto any = [&](auto get) {
        for (const TypeRow& t : page.types)
            if (get(t))
                return true;
        return false;
    };
    DocTable table;
    table.header << text("type");
    table.widths.push_back(34);
    struct Column {
        QString title;
        double width;
        std::function<QString(const TypeRow&)> cell;
        bool shown;
    };
    const std::vector<Column> columns{
        {text("stroke") + QStringLiteral("\nmm"), 16, [&](const TypeRow& t) { return number(t.stroke); },
         any([](const TypeRow& t) { return t.stroke.has_value(); })},
        {text("w3") + QStringLiteral("\nNm"), 24, [&](const TypeRow& t) { return number(t.w3); },
         any([](const TypeRow& t) { return t.w3.has_value(); })},
        {text("w4") + QStringLiteral("\nNm/h"), 26, [&](const TypeRow& t) { return number(t.w4); },
         any([](const TypeRow& t) { return t.w4.has_value(); })},
        {text("me") + QStringLiteral("\nkg"), 28,
         [&](const TypeRow& t) {
             return t.meMin && t.meMax ? number(t.meMin) + QStringLiteral(" – ") + number(t.meMax)
                                       : QStringLiteral("–");
         },
         any([](const TypeRow& t) { return t.meMin && t.meMax; })},
        {text("q") + QStringLiteral("\nN"), 24, [&](const TypeRow& t) { return number(t.q); },
         any([](const TypeRow& t) { return t.q.has_value(); })},
        {text("force") + QStringLiteral("\nN"), 20, [&](const TypeRow& t) { return number(t.force); },
         any([](const TypeRow& t) { return t.force.has_value(); })},
        {text("thread"), 22, [&](const TypeRow& t) { return t.thread.empty() ? QStringLiteral("–") : qs(t.thread); },
         any([](const TypeRow& t) { return !t.thread.empty(); })},
    };
    for (const Column& c : columns)
        if (c.shown) {
            table.header << c.title;
            table.widths.push_back(c.width);
        }
    for (const TypeRow& t : page.types) {
        QStringList row{qs(t.article)};
        for (const Column& c : columns)
            if (c.shown)
                row << c.cell(t);
        table.rows.push_back(row);
    }
    const std::string title = m_cat.translation(page.titleKey, m_country.name);
    const int category = page.types.empty() ? 0 : page.types.front().category;
    write(file, text("datasheet"), title.empty() ? qs(page.name) : qs(title),
          text("series") + QStringLiteral(": ") + seriesOf(page), QString(),
          drawingFor(category, page.name), QString(), table);
    return 1;
}

int DocumentPainter::accessoryDocument(const AccessoryDocument& doc, const QString& file) {
    DocTable table;
    table.header << text("article") << text("accessory") << text("fits");
    table.widths = {40, 90, 50};
    for (const AccessoryLine& a : doc.lines)
        table.rows.push_back({qs(a.article), qs(m_cat.text(kindOf(a), m_country.column)),
                              fitsOf(a.description)});
    write(file, text("accessory"), text(("doc_" + doc.name).c_str()), QString(),
          text(("use_" + doc.name).c_str()), Drawing::Accessory, qs(doc.name), table);
    return 1;
}

int DocumentPainter::advisers(const QString& file) {
    DocTable table;
    table.header << text("region") << text("phone") << text("email");
    table.widths = {80, 45, 55};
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
    for (const Adviser& a : list)
        table.rows.push_back({text(a.region), QStringLiteral("+49 6151 4879-") + QString::fromLatin1(a.extension),
                              QString::fromLatin1(a.mail) + QStringLiteral("@qel-daempfer.example")});
    write(file, text("advisers"), text("advisers"), QString(), text("advisers_intro"), std::nullopt,
          QString(), table);
    return 1;
}

void DocumentPainter::write(const QString& file, const QString& heading, const QString& title,
                            const QString& subtitle, const QString& intro,
                            const std::optional<Drawing>& drawing, const QString& accessoryKind,
                            const DocTable& table) {
    QPdfWriter pdf(file);
    pdf.setResolution(kDpi);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setTitle(title);
    pdf.setCreator(qs(m_cat.text("maker", m_country.column)));
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error(file.toStdString() + ": cannot be written");
    p.setRenderHint(QPainter::Antialiasing);

    const double rowHeight = 5.6, headerHeight = 10, bottom = kPageHeight - 22;
    double tableTop = 0;
    // Draws the title block of the first page (or only measures it) and gives the table's top.
    const auto firstPageTop = [&](bool draw) {
        double y = 34;
        const auto wrapped = [&](const QRectF& box, const QString& t) {
            QRectF used = QFontMetricsF(p.font(), &pdf).boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
            if (draw)
                p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
            return used.height() * 25.4 / kDpi;
        };
        p.setPen(kNavy);
        p.setFont(font(17, true));
        y += wrapped(mmRect(kMargin, y, kPageWidth - 2 * kMargin, 16), title) + 2;
        if (!subtitle.isEmpty()) {
            p.setPen(Qt::darkGray);
            p.setFont(font(10));
            if (draw)
                p.drawText(mmRect(kMargin, y, kPageWidth - 2 * kMargin, 6), Qt::AlignLeft | Qt::AlignTop, subtitle);
            y += 7;
        }
        if (!intro.isEmpty()) {
            p.setPen(Qt::black);
            p.setFont(font(10));
            y += wrapped(mmRect(kMargin, y, kPageWidth - 2 * kMargin, 14), intro) + 3;
        }
        if (drawing && draw) {
            const QRectF box = mmRect(kMargin, y, kPageWidth - 2 * kMargin, 46);
            p.fillRect(box, kLight);
            drawSideView(p, box, *drawing, accessoryKind);
            p.setPen(Qt::darkGray);
            p.setFont(font(7.5, false, true));
            p.drawText(mmRect(kMargin, y + 47, kPageWidth - 2 * kMargin, 5), Qt::AlignRight | Qt::AlignTop,
                       text("sideview"));
        }
        if (drawing)
            y += 55;
        return y;
    };

    // Pages: the first holds the title block, the others the table only.
    std::vector<std::pair<size_t, size_t>> pages;
    {
        size_t row = 0;
        double top = firstPageTop(false);
        tableTop = top;
        do {
            const size_t fit = static_cast<size_t>((bottom - top - headerHeight) / rowHeight);
            const size_t end = std::min(table.rows.size(), row + std::max<size_t>(fit, 1));
            pages.emplace_back(row, end);
            row = end;
            top = 34;
        } while (row < table.rows.size());
    }

    const double tableWidth = [&] {
        double w = 0;
        for (double c : table.widths)
            w += c;
        return w;
    }();
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0)
            pdf.newPage();
        // Header band with the logo and the maker.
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
        p.drawText(mmRect(textLeft, 5, 110, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   qs(m_cat.text("maker", m_country.column)));
        p.setFont(font(11));
        p.drawText(mmRect(kPageWidth - kMargin - 60, 5, 60, 14), Qt::AlignRight | Qt::AlignVCenter, heading);

        if (page == 0)
            firstPageTop(true);
        double y = page == 0 ? tableTop : 34;
        // Table header and rows.
        double x = kMargin;
        p.fillRect(mmRect(kMargin, y, tableWidth, headerHeight), kNavy);
        p.setPen(Qt::white);
        p.setFont(font(7.5, true));
        for (int c = 0; c < table.header.size(); ++c) {
            p.drawText(mmRect(x + 1.2, y, table.widths[static_cast<size_t>(c)] - 2.4, headerHeight),
                       Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::TextWordWrap,
                       table.header[c]);
            x += table.widths[static_cast<size_t>(c)];
        }
        y += headerHeight;
        p.setFont(font(8));
        for (size_t r = pages[page].first; r < pages[page].second; ++r) {
            if (r % 2 == 1)
                p.fillRect(mmRect(kMargin, y, tableWidth, rowHeight), kLight);
            x = kMargin;
            p.setPen(Qt::black);
            const QStringList& row = table.rows[r];
            for (int c = 0; c < row.size() && c < static_cast<int>(table.widths.size()); ++c) {
                const double w = table.widths[static_cast<size_t>(c)];
                p.drawText(mmRect(x + 1.2, y, w - 2.4, rowHeight),
                           Qt::AlignVCenter | (c == 0 ? Qt::AlignLeft : Qt::AlignHCenter),
                           QFontMetricsF(p.font(), &pdf).elidedText(row[c], Qt::ElideRight, mm(w - 2.4)));
                x += w;
            }
            y += rowHeight;
        }
        p.setPen(QPen(kNavy, mm(0.3)));
        p.drawLine(QPointF(mm(kMargin), mm(y)), QPointF(mm(kMargin + tableWidth), mm(y)));

        // Footer.
        p.setPen(QPen(Qt::gray, mm(0.2)));
        p.drawLine(QPointF(mm(kMargin), mm(kPageHeight - 16)), QPointF(mm(kPageWidth - kMargin), mm(kPageHeight - 16)));
        p.setPen(Qt::darkGray);
        p.setFont(font(7));
        p.drawText(mmRect(kMargin, kPageHeight - 15, 150, 8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   text(drawing && *drawing != Drawing::Accessory ? "footer" : "footer_short"));
        p.drawText(mmRect(kPageWidth - kMargin - 30, kPageHeight - 15, 30, 5), Qt::AlignRight | Qt::AlignTop,
                   text("page") + QStringLiteral(" %1/%2").arg(page + 1).arg(pages.size()));
    }
    if (!p.end())
        throw std::runtime_error(file.toStdString() + ": cannot be written");
}

} // namespace qeldocs
