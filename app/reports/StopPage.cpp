// SPDX-License-Identifier: MIT
#include "StopPage.hpp"

#include "ReportInput.hpp"
#include "ReportLayout.hpp"
#include "ReportRules.hpp"
#include "qr2page.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace reports {
namespace {

ReportField textField(const QString& name, const QString& text, const QRectF& rect, double points,
                      bool bold, FieldKind kind = FieldKind::Text, int align = 0x0001) {
    ReportField f;
    f.name = name;
    f.kind = kind;
    f.text = text;
    f.rect = rect;
    f.fontSize = points;
    f.bold = bold;
    f.align = align;
    return f;
}

// Lines `text` takes at `points` in `width` (a rough word wrap with the report font).
int wrappedLines(const QString& text, double width, double points) {
    // Greedy word wrap. Each word is measured with its trailing space, and a word wider than
    // `width` is not split but takes a line of its own. For example, words of 60 and 60 units in a
    // width of 100 give 2 lines. Empty text is one empty paragraph and counts as 1 line.
    int lines = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        double used = 0;
        int here = 1;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const double w = textWidth(word + QLatin1Char(' '), points);
            // The `used > 0` test keeps the first word of a line on that line even when it alone
            // is too wide.
            if (used > 0 && used + w > width) {
                ++here;
                used = 0;
            }
            used += w;
        }
        lines += here;
    }
    return std::max(lines, 1);
}

} // namespace

ReportPage stopPage(const StopPageInput& in, const ReportInput* letterhead, const PageGeometry& g) {
    ReportPage page;
    const double left = g.left;
    const double width = g.bandWidth();
    double y = g.top;
    // With a letterhead the content starts at the band top, below the picture, instead of the page
    // top.
    if (letterhead) {
        addLetterheadPicture(page, *letterhead, g, QStringLiteral("QRpgKurvenBriefkopf"));
        y = g.bandTop();
    }
    page.add(textField(QStringLiteral("QRpgKurvenTitel"), in.title,
                       QRectF(left, y, width, lineHeight(14)), 14, true));
    y += lineHeight(14) + 2;
    if (!in.subtitle.isEmpty()) {
        page.add(textField(QStringLiteral("QRpgKurvenUntertitel"), in.subtitle,
                           QRectF(left, y, width, lineHeight(10)), 10, false));
        y += lineHeight(10);
    }
    y += 6;

    // The table: a label column and one column per type, a line under the heads.
    if (!in.heads.isEmpty()) {
        const int columns = static_cast<int>(in.heads.size());
        // `heads` includes the corner column, so `columns - 1` columns hold types. For example,
        // width 400 and three heads give a label column of 136 and two cells of 132.
        const double labelWidth = width * (columns > 3 ? 0.28 : 0.34);
        // The `max` keeps the divisor at least 1 when only the corner head is given.
        const double cell = (width - labelWidth) / std::max(columns - 1, 1);
        const auto x = [&](int c) { return c == 0 ? left : left + labelWidth + (c - 1) * cell; };
        const double points = 9;
        // Starts at 1 because the corner head is not printed.
        for (int c = 1; c < columns; ++c)
            page.add(textField(QStringLiteral("QRpgKurvenKopf%1").arg(c), in.heads[c],
                               QRectF(x(c), y, cell - 4, lineHeight(points)), points, true));
        y += lineHeight(points) + 1;
        page.add(textField(QStringLiteral("QRpgKurvenLinie"), QString(), QRectF(left, y, width, 0), 1,
                           false, FieldKind::Line));
        y += 2;
        int r = 0;
        for (const QStringList& row : in.rows) {
            int lines = 1;
            // Cells beyond the number of heads are ignored, and the tallest cell sets the row
            // height.
            for (int c = 0; c < row.size() && c < columns; ++c)
                lines = std::max(lines, wrappedLines(row[c], (c == 0 ? labelWidth : cell) - 4, points));
            // The height is capped at four lines. A cell that needs more than one line becomes a
            // memo field.
            lines = std::min(lines, 4);
            const double h = lines * lineHeight(points);
            for (int c = 0; c < row.size() && c < columns; ++c)
                page.add(textField(QStringLiteral("QRpgKurvenZelle%1_%2").arg(r).arg(c), row[c],
                                   QRectF(x(c), y, (c == 0 ? labelWidth : cell) - 4, h), points,
                                   c == 0, lines > 1 ? FieldKind::Memo : FieldKind::Text));
            y += h + 1.5;
            ++r;
        }
        page.add(textField(QStringLiteral("QRpgKurvenLinie2"), QString(), QRectF(left, y, width, 0), 1,
                           false, FieldKind::Line));
        y += 8;
    }

    // The figure lines at the foot, the plots between.
    const double linePoints = 8.5;
    double linesHeight = 0;
    for (const QString& line : in.plots.lines)
        linesHeight += wrappedLines(line, width, linePoints) * lineHeight(linePoints);
    const double pageBottom = g.pageHeight - g.bottom;
    // A positive `contentBottom` may only raise the foot, never push it below the page's lower
    // margin.
    const double bottom = in.contentBottom > 0 ? std::min(in.contentBottom, pageBottom) : pageBottom;
    const double plotsHeight = bottom - y - linesHeight - 10;
    // The two plots share the space above the figure lines with an 8-unit gap between them. Each
    // is capped at 0.62 of the width and given at least 80. For example, a bottom of 800, a top of
    // 200 and 40 units of lines give 550 units; each plot then gets min(271, 0.62 × width).
    const double plotHeight = std::min((plotsHeight - 8) / 2, width * 0.62);
    for (const plot::PlotSpec* spec : {&in.plots.force, &in.plots.deceleration}) {
        ReportField f;
        f.name = spec == &in.plots.force ? QStringLiteral("QRpgKurvenKraft")
                                         : QStringLiteral("QRpgKurvenVerzoegerung");
        f.kind = FieldKind::Plot;
        f.rect = QRectF(left, y, width, std::max(plotHeight, 80.0));
        f.fontSize = 8.5;
        // The field holds its own copy of the spec, so the page does not depend on `in` after this
        // call.
        f.plot = std::make_shared<const plot::PlotSpec>(*spec);
        // Both plots are always placed, hidden when there are none, so the figure lines sit in the
        // same place either way.
        f.visible = in.plots.any;
        page.add(std::move(f));
        y += std::max(plotHeight, 80.0) + 8;
    }
    // The memo reaches down to `bottom` but is never shorter than its lines. When the plots take
    // their 80-unit floor, it may end below `bottom`.
    page.add(textField(QStringLiteral("QRpgKurvenWerte"), in.plots.lines.join(QLatin1Char('\n')),
                       QRectF(left, y, width, std::max(linesHeight, bottom - y)), linePoints, false,
                       FieldKind::Memo));
    return page;
}

// A report of one page, with the same kind as the two-page report.
Report stopReport(const StopPageInput& in, const ReportInput* letterhead, const PageGeometry& g) {
    Report r;
    r.kind = ReportKind::TwoPage;
    r.title = in.title;
    r.pages.push_back(stopPage(in, letterhead, g));
    return r;
}

} // namespace reports
