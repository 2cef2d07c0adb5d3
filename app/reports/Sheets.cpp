// SPDX-License-Identifier: MIT
// The one-page sheets of the calculation window: the customer sheet ("Druck A") with the frame
// and the project's note lines, and the technical sheet ("Druck T") with the own designation
// and the heading "Technical data and notes", inputs and results side by side.
#include "ReportLayout.hpp"
#include "SheetRows.hpp"
#include "qr2page.hpp"

#include "core/Translations.hpp"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr int kRight = 0x0002;
constexpr int kHCenter = 0x0004;
// Design height of a sheet: the band and its header together.
constexpr double kSheetHeight = 644;

// Design height of a wrapped text in a field `width` design units wide.
double memoDesignHeight(const PageLayout& L, const QString& text, double width, double points,
                        bool bold = false) {
    if (text.trimmed().isEmpty())
        return 0;
    QFont f = reportFont(points, bold);
    f.setPixelSize(200);
    const double scale = points / 200.0;
    const QRectF r = QFontMetricsF(f).boundingRect(
        QRectF(0, 0, L.w(width) / scale, 1e6), Qt::TextWordWrap, text);
    return std::ceil(r.height() * scale / L.v()) + 2;
}

// Columns of the value rows: description, symbol, value (right-aligned, ending at its right
// edge) and unit.
struct Columns {
    double desc, descWidth, sym, val, valWidth, unit, unitWidth;
};

// Places one block of rows from `top`, ten units apart, without gaps for rows left out.
double placeRows(PageLayout& L, const std::vector<SheetRow>& rows, const Columns& c, double top,
                 const QString& prefix) {
    double y = top;
    int n = 0;
    for (const SheetRow& r : rows) {
        ++n;
        if (!r.printed)
            continue;
        const QString k = prefix + QString::number(n);
        // Every description prints at 10 points unless it does not fit its field.
        L.text(k + QStringLiteral("desc"), r.description, c.desc, y, c.descWidth, 10, r.bold);
        const ReportField& sym =
            L.text(k + QStringLiteral("sym"), r.symbol, c.sym, y, r.subscript.isEmpty() ? 24 : 8,
                   10, r.bold);
        // The subscript follows the symbol's letter closely.
        ReportField& sub = L.text(k + QStringLiteral("sub"), r.subscript, c.sym + 8, y + 3, 10, 7);
        sub.rect.moveLeft(sym.rect.left() + textWidth(r.symbol, 10, r.bold));
        L.text(k + QStringLiteral("val"), r.value, c.val, y, c.valWidth, 10, r.bold, kRight);
        L.text(k + QStringLiteral("unit"), r.unit, c.unit, y, c.unitWidth, 10, r.bold);
        y += 10;
    }
    return y;
}

// The type line, the technical data line, the notes and the accessories, flowing down from
// `top`; returns the design top below them.
double typeBlock(PageLayout& L, const ReportInput& in, double left, double top, double width,
                 bool technical) {
    const ProductText pt = productText(in, in.chosenEntry);
    const AccessoryOutcome acc = applyAccessories(in, in.chosenEntry);
    const bool own = technical && in.ownTypeShown && !in.ownType.isEmpty();
    double y = top;
    L.text(QStringLiteral("QRtype"), acc.type, left, y, width, own ? 10 : 14, true);
    y += own ? 12 : 15;
    if (own) {
        L.text(QStringLiteral("QRfremdtype"), in.ownType, left, y, width, 12, true);
        y += 13;
    }
    const double hl = std::max(10.0, memoDesignHeight(L, pt.highlight, width, 10, true));
    L.memo(QStringLiteral("qrtechnikhighlight"), pt.highlight, left, y, width, hl, 10, true);
    y += pt.highlight.isEmpty() ? 0 : hl;
    QString notes;
    if (own) {
        QStringList lines;
        for (const QString& n : in.ownTypeNotes)
            if (!n.isEmpty())
                lines << n;
        notes = lines.join(u'\n');
    } else {
        notes = (pt.notes + acc.notes).trimmed();
    }
    const double nh = memoDesignHeight(L, notes, width, 8);
    L.memo(QStringLiteral("QRtechnik"), notes, left, y, width, nh, 8);
    y += nh;
    const bool listShown = !acc.list.isEmpty() && !TranslateKey(u"c_Zubehoer").trimmed().isEmpty();
    const QString label = listShown ? TranslateKey(u"c_Zubehoer") + QStringLiteral(": ") : QString();
    ReportField& l = L.text(QStringLiteral("qrlZubehoer"), label, left, y + 2, width, 10, true);
    const double labelWidth = listShown ? textWidth(label, 10, true) / L.h() + 2 : 0;
    l.rect.setWidth(L.w(labelWidth));
    const double lh = memoDesignHeight(L, acc.list.trimmed(), width - labelWidth, 8);
    L.memo(QStringLiteral("qrlZubehoerListe"), acc.list.trimmed(), left + labelWidth, y + 3,
           width - labelWidth, lh, 8);
    return y + (listShown ? std::max(lh, 10.0) + 3 : 0);
}

// The sizing guidance (recommended type, total price; with `full` the payload's deceleration
// and the margins) from `top`; returns the design top below it.
double sizingBlock(PageLayout& L, const ReportInput& in, double left, double top, double width,
                   bool full) {
    const QString text = sizingText(in, full);
    const double h = memoDesignHeight(L, text, width, 8);
    L.memo(QStringLiteral("qrAuslegung"), text, left, top + 2, width, h, 8);
    return text.isEmpty() ? top : top + 2 + h;
}

// The offer table: type and accessories with quantity, unit price and total, and the sum;
// returns the design top below it.
double offerBlock(PageLayout& L, const ReportInput& in, double left, double top, double width) {
    const Offer offer = offerOf(in);
    double y = top;
    L.text(QStringLiteral("qrOfferHeading"), TranslateKey(u"c_OfferHeading"), left, y, width, 10, true);
    y += 12;
    // Columns: position, article, description, quantity, unit price, total.
    const double widths[] = {16, 72, 150, 30, 70, width - 338};
    const auto row = [&](const QString& name, const QStringList& cells, bool bold) {
        double x = left;
        for (int c = 0; c < cells.size(); ++c) {
            const int align = c >= 3 ? kRight : 0x0001;
            L.text(name + QString::number(c + 1), cells[c], x, y, widths[c] - 3, 8, bold, align);
            x += widths[c];
        }
        y += 9;
    };
    row(QStringLiteral("qrOfferHead"),
        {TranslateKey(u"c_OfferPosition"), TranslateKey(u"c_Artikel"), TranslateKey(u"c_Bezeichnung"),
         TranslateKey(u"c_OfferQuantity"), TranslateKey(u"c_OfferUnitPrice"),
         TranslateKey(u"c_OfferTotal")},
        true);
    L.line(QStringLiteral("qrOfferRule"), left, y - 1, width);
    int n = 0;
    for (const OfferLine& l : offer.lines)
        row(QStringLiteral("qrOffer%1_").arg(++n),
            {l.position, l.article, l.description, l.quantity, l.unitPrice, l.total}, false);
    L.line(QStringLiteral("qrOfferSumRule"), left, y - 1, width);
    L.text(QStringLiteral("qrOfferSumLabel"), TranslateKey(u"c_OfferSum"), left + widths[0], y,
           width - widths[0] - widths[5] - 3, 8, true);
    L.text(QStringLiteral("qrOfferSum"), offer.sum, left + width - widths[5], y, widths[5] - 3, 8,
           true, kRight);
    return y + 10;
}

void logoAndSender(ReportPage& page, PageLayout& L, const ReportInput& in, const PageGeometry& g,
                   const settings::SenderPosition& at, double width, double points) {
    addLetterheadPicture(page, in, g, QStringLiteral("qriBriefkopf"));
    L.block(senderLines(in.sender, false), at.left, at.top, width, points);
}

void customer(PageLayout& L, const ReportInput& in, double left, double top, double width) {
    L.block(customerLines(in.project, false), left, top, width);
}

double caseBlock(PageLayout& L, const ReportInput& in, double top, double rowsLeft) {
    L.text(QStringLiteral("QRLabel1"), in.caseCaption, 4, top, 200, 11, true);
    L.picture(QStringLiteral("QRImage1"), in.casePicture, 4, top + 14, 200, 100);
    return top + 14 + (rowsLeft > 0 ? 0 : 100);
}

double environmentBlock(PageLayout& L, const ReportInput& in, double left, double top,
                        double width) {
    // The heading stands above the temperature, so it never stands alone.
    L.text(QStringLiteral("qrlUmgebung"), TranslateKey(u"c_Umgebung"), left, top, width, 10, true);
    ReportField& t = L.text(QStringLiteral("qrlTemperature"), in.temperatureHint + u' ', left,
                            top + 11, width, 10, true);
    t.rect.setWidth(textWidth(t.text, 10, true));
    ReportField& v = L.textAt(QStringLiteral("qrstdTemp"), temperatureText(in), 0, t.rect.top(),
                              width, 10);
    // Right after the hint, with a gap of two zoom steps.
    v.rect.moveLeft(t.rect.right() + 2 * std::round(L.h()));
    v.rect.setRight(L.x(left + width));
    const QString env = environmentLine(in, false);
    const double eh = env.trimmed().isEmpty() ? 0 : std::max(10.0, memoDesignHeight(L, env, width, 8));
    L.memo(QStringLiteral("qrlUmgebungAngabe"), env, left, top + 22, width, std::max(eh, 10.0), 8);
    return top + 22 + eh;
}

void noteField(PageLayout& L, const ReportInput& in, double top, double width) {
    const QString text = noteText(in);
    L.memo(QStringLiteral("qrHinweis"), text, 4, top, width,
           std::max(10.0, memoDesignHeight(L, text, width, 9, true)), 9, true);
}

Report customerSheet(const ReportInput& in, const PageGeometry& g) {
    Report r;
    r.kind = ReportKind::OfferSheet;
    r.title = in.reportTitle;
    ReportPage& page = r.pages.emplace_back();
    PageLayout L(page, g, g.top);
    logoAndSender(page, L, in, g, in.senderA, 200, 9);
    customer(L, in, 220, in.senderA.top, 199);
    L.text(QStringLiteral("Qrbezug"), referenceText(in.project), 0, 190, 300, 10, true);
    L.text(QStringLiteral("QRSysData"), reportDate(in), 300, 190, 119, 10, false, kRight);
    L.memo(QStringLiteral("QRMprojekt"), projectText(in.project, 4), 0, 201, 419, 36, 9);

    const double frameTop = 240;
    caseBlock(L, in, frameTop + 4, 210);
    const std::vector<SheetRow> inputs = sheetInputRows(in);
    const double inputsEnd =
        placeRows(L, inputs, {210, 110, 323, 340, 52, 396, 23}, frameTop + 18, QStringLiteral("qrin"));
    const double envTop = std::max(frameTop + 120, inputsEnd + 2);
    double y = environmentBlock(L, in, 4, envTop, 411);

    QString heading = in.resultsHeading;
    if (!in.mmaxText.isEmpty())
        heading += QStringLiteral(" (") + in.mmaxText + u')';
    L.text(QStringLiteral("QRergebnisse"), heading, 4, y + 3, 411, 10, true);
    y = placeRows(L, sheetResultRows(in), {4, 200, 210, 323, 67, 396, 23}, y + 15,
                  QStringLiteral("qrres"));
    y = typeBlock(L, in, 4, y + 4, 411, false);
    y = sizingBlock(L, in, 4, y, 411, false);
    // The offer table is a setting, off unless the user switches it on.
    if (in.offerTable && !in.noFit)
        y = offerBlock(L, in, 4, y + 4, 411);
    L.frame(QStringLiteral("QRShape"), 0, frameTop, 419, y + 3 - frameTop);
    noteField(L, in, y + 6, 411);
    const double notesTop = std::min(y + 26, kSheetHeight - 40);
    L.memo(QStringLiteral("QRmhinweise"), joinLines(in.project.noteLines, 8), 0, notesTop, 419,
           kSheetHeight - notesTop, 9);
    return r;
}

Report technicalSheet(const ReportInput& in, const PageGeometry& g) {
    Report r;
    r.kind = ReportKind::TechnicalSheet;
    r.title = in.reportTitle;
    ReportPage& page = r.pages.emplace_back();
    PageLayout L(page, g, g.top);
    logoAndSender(page, L, in, g, in.senderT, 419 - in.senderT.left, 8);
    customer(L, in, 0, 100, 200);
    L.text(QStringLiteral("Qrbezug"), referenceText(in.project), 0, 194, 200, 10, true);
    L.memo(QStringLiteral("QRMprojekt"), projectText(in.project, 4), 0, 205, 200, 36, 9);

    L.text(QStringLiteral("QRLabel2"), TranslateKey(u"qrLabel2.Caption"), 215, 100, 204, 12, true);
    typeBlock(L, in, 215, 116, 204, true);

    L.text(QStringLiteral("QRSysData"), reportDate(in), 300, 234, 119, 10, false, kRight);
    L.line(QStringLiteral("QRShapeT"), 0, 246, 419);
    caseBlock(L, in, 252, 0);
    const double envEnd = environmentBlock(L, in, 215, 268, 204);
    const double rowsTop = std::max(372.0, envEnd + 6);
    QString heading = in.resultsHeading;
    if (!in.mmaxText.isEmpty())
        heading += QStringLiteral(" (") + in.mmaxText + u')';
    L.text(QStringLiteral("QRergebnisse"), heading, 215, rowsTop, 204, 10, true);
    const double inEnd = placeRows(L, sheetInputRows(in), {0, 112, 114, 132, 48, 186, 27},
                                   rowsTop + 12, QStringLiteral("qrin"));
    const double resEnd = placeRows(L, sheetResultRows(in), {215, 112, 329, 347, 48, 401, 18},
                                    rowsTop + 12, QStringLiteral("qrres"));
    const double sizingEnd = sizingBlock(L, in, 4, std::max(inEnd, resEnd) + 2, 411, true);
    noteField(L, in, sizingEnd + 4, 411);
    return r;
}

} // namespace

Report buildSheet(const ReportInput& in, ReportKind kind, const PageGeometry& g) {
    return kind == ReportKind::TechnicalSheet ? technicalSheet(in, g) : customerSheet(in, g);
}

} // namespace reports
