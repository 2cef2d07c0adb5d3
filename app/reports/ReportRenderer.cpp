// SPDX-License-Identifier: MIT
#include "ReportRenderer.hpp"

#include "AtomicFile.hpp"
#include "CapacityGauge.hpp"
#include "PictureFile.hpp"
#include "ReportRules.hpp"
#include "plot/Plot.hpp"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <cmath>

namespace reports {

namespace {

// The report font for a painter whose coordinates are points: the device scales a point size by
// its own resolution, so the size is given back in the device's terms.
QFont painterFont(const QPainter& p, double points, bool bold) {
    // Starts from the shared report font so that measuring and drawing use one face; only the size
    // is converted. For example, at a logical dpi of 300, 10 points are set as 10 × 72 / 300 =
    // 2.4.
    QFont f = reportFont(points, bold);
    f.setPointSizeF(points * 72.0 / p.device()->logicalDpiY());
    return f;
}

// The largest font size, from `points` down, at which the text fits the field; text never
// runs out of its field into a neighbour.
double fittingSize(const ReportField& f, QPainter& p) {
    // Steps down in half points from the designed size. Once the size reaches 5 the loop ends, and
    // that size is used even if the text still does not fit.
    double size = f.fontSize;
    const int flags = f.kind == FieldKind::Memo ? Qt::TextWordWrap : Qt::TextSingleLine;
    while (size > 5) {
        const QFont font = painterFont(p, size, f.bold);
        if (f.kind == FieldKind::Text) {
            // Single lines are measured with the device-free textWidth against 98% of the field
            // width, so a 100-unit field accepts text up to 98 points wide.
            if (textWidth(f.text, size, f.bold) <= f.rect.width() * 0.98)
                return size;
        } else {
            p.setFont(font);
            // Memos are wrapped by the painter at the field's width with an almost unbounded
            // height, so the returned height is the space the wrapped text needs.
            const QRectF need = p.boundingRect(QRectF(0, 0, f.rect.width(), 1e6), flags, f.text);
            // One unit of overflow is tolerated. A field with no height accepts the first size
            // tried.
            if (need.height() <= f.rect.height() + 1 || f.rect.height() <= 0)
                return size;
        }
        size -= 0.5;
    }
    return size;
}

void drawText(const ReportField& f, QPainter& p) {
    const double size = fittingSize(f, p);
    // Set here because fittingSize leaves the painter on the last font it tried, or untouched for
    // single lines.
    p.setFont(painterFont(p, size, f.bold));
    p.setPen(Qt::black);
    if (f.kind == FieldKind::Memo) {
        p.drawText(f.rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, f.text);
        return;
    }
    // Single lines: the rect's height is the line height of the designed size.
    QRectF r = f.rect;
    // A single line gets at least 1.3 times its size as height for its top-aligned layout, e.g. 13
    // units at 10 points.
    r.setHeight(std::max(r.height(), size * 1.3));
    // The field's own horizontal alignment is combined with top alignment.
    p.drawText(r, static_cast<int>(f.align) | Qt::AlignTop | Qt::TextSingleLine, f.text);
}

void drawPicture(const ReportField& f, QPainter& p) {
    const QImage img = cachedPicture(f.file).image;
    // A null image draws nothing, and the rest of the page is still drawn.
    if (img.isNull())
        return;
    QSizeF s = img.size();
    // Fitted inside the field with its aspect kept, then centred. For example, a 200×100 image in
    // a 50×50 field becomes 50×25, placed 12.5 units below the field's top.
    s.scale(f.rect.size(), Qt::KeepAspectRatio);
    const QRectF target(f.rect.center().x() - s.width() / 2, f.rect.center().y() - s.height() / 2,
                        s.width(), s.height());
    p.drawImage(target, img);
}

void drawGauge(const ReportField& f, QPainter& p) {
    // The gauge is drawn in its own units (one unit per designed pixel), scaled into the field.
    constexpr int W = 144;
    constexpr int H = 14;
    // Save and restore keep the gauge's translation, scale and render hint from carrying over to
    // later fields.
    p.save();
    p.translate(f.rect.topLeft());
    // Maps the gauge's fixed 144×14 grid onto the field, so the gauge painter works in its own
    // units whatever the field's size.
    p.scale(f.rect.width() / W, f.rect.height() / H);
    p.setRenderHint(QPainter::Antialiasing, false);
    paintCapacityGradient(p, W, H, f.value, f.hourly);
    p.restore();
}

} // namespace

void renderPage(const ReportPage& page, QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fields are drawn in the order they were added, so later fields paint over earlier ones.
    for (const ReportField& f : page.fields) {
        if (!f.visible)
            continue;
        switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Memo:
            // Empty texts are skipped before the font search runs.
            if (!f.text.isEmpty())
                drawText(f, p);
            break;
        case FieldKind::Picture:
            drawPicture(f, p);
            break;
        case FieldKind::Gauge:
            drawGauge(f, p);
            break;
        case FieldKind::Line:
            p.setPen(QPen(QColor(25, 70, 125), 1.0));
            // The line runs along the field's top edge, from its left side to its right, one unit
            // thick.
            p.drawLine(QLineF(f.rect.left(), f.rect.top(), f.rect.right(), f.rect.top()));
            break;
        case FieldKind::Frame:
            p.setPen(QPen(QColor(25, 70, 125), 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(f.rect);
            break;
        case FieldKind::Plot:
            // A plot field without a spec draws nothing. The font is set before drawing so that
            // the plot's texts use the field's size.
            if (f.plot) {
                p.setFont(painterFont(p, f.fontSize, false));
                plot::drawPlot(p, f.rect, *f.plot);
            }
            break;
        }
    }
}

bool renderReport(const Report& report, QPagedPaintDevice& device) {
    // Zero margins make report point (0,0) the paper's top-left corner.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter p;
    if (!p.begin(&device))
        return false;
    // Report units are points; the device may have any resolution.
    const double scale = device.logicalDpiX() / 72.0;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        // A new device page is requested only between report pages, so N report pages give N
        // device pages. If a new page cannot be made, the function returns false.
        if (i > 0 && !device.newPage())
            return false;
        // Each page scales inside its own save/restore, so the scales do not build up from one
        // page to the next.
        p.save();
        p.scale(scale, device.logicalDpiY() / 72.0);
        renderPage(report.pages[i], p);
        p.restore();
    }
    // The result of ending the painter is the result of the whole render.
    return p.end();
}

QByteArray reportPdf(const Report& report) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own scope so that it is destroyed, which finishes the PDF,
        // before the buffer's bytes are read.
        QPdfWriter writer(&buffer);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("qelprog"));
        // This resolution is what renderReport reads as logical dpi to scale points.
        writer.setResolution(300);
        // A failed render yields an empty array, which saveReportPdf treats as failure.
        if (!renderReport(report, writer))
            return {};
    }
    return buffer.data();
}

QStringList reportTexts(const Report& report) {
    QStringList out;
    for (const ReportPage& page : report.pages)
        for (const ReportField& f : page.fields)
            if (f.visible && (f.kind == FieldKind::Text || f.kind == FieldKind::Memo) &&
                !f.text.trimmed().isEmpty())
                out << f.text;
    return out;
}

bool saveReportPdf(const Report& report, const QString& path) {
    const QByteArray pdf = reportPdf(report);
    if (pdf.isEmpty())
        return false;
    // Every step is checked: a full disk leaves no half PDF and no success.
    return qel::files::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                           std::string_view(pdf.constData(), pdf.size()))
        .ok;
}

QString defaultPdfName(const QString& caseCaption, const QString& type, ReportKind kind) {
    // TwoPage gives A1, OfferSheet gives A, and the remaining kind gives T.
    const QString suffix = kind == ReportKind::TwoPage        ? QStringLiteral("A1")
                           : kind == ReportKind::OfferSheet ? QStringLiteral("A")
                                                            : QStringLiteral("T");
    QString name = caseCaption.simplified() + QStringLiteral(" - ") + type.simplified() +
                   QStringLiteral(" - ") + suffix;
    // Backslash, slash, colon, the wildcard and quote characters, angle brackets, pipe and control
    // characters each become an underscore, so "Case 2/3" becomes "Case 2_3". The .pdf suffix is
    // added after the replacement.
    static const QRegularExpression bad(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(bad, QStringLiteral("_"));
    return name + QStringLiteral(".pdf");
}

} // namespace reports
