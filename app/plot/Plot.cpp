// SPDX-License-Identifier: MIT
#include "Plot.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {
namespace {

// Starts empty (lo above hi). Only finite values widen it, so NaN and infinite points never
// stretch an axis.
struct Range {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // Written as !(lo <= hi) so that an untouched range, +inf..-inf, counts as empty.
    bool empty() const { return !(lo <= hi); }
};

QString tickText(const QLocale& locale, double value, const Ticks& t) {
    // Sums such as first + i * step can land a hair off zero. Snapping those to 0 keeps a label
    // like "-0.00" away.
    if (std::fabs(value) < t.step * 1e-9)
        value = 0;
    // "4000", as the labels and tables write it: a German "4.000" reads like four.
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', t.decimals);
}

// Measures every label the axis will show, so the left margin fits the widest one, minus signs and
// decimals included.
double widestTick(const QFontMetricsF& fm, const QLocale& locale, const Ticks& t) {
    double w = 0;
    for (int i = 0; i < t.count(); ++i)
        w = std::max(w, fm.horizontalAdvance(tickText(locale, t.first + i * t.step, t)));
    return w;
}

// Four patterns repeat with the style number. A negative style leaves a negative remainder and
// falls to the solid line.
Qt::PenStyle dashOf(int style) {
    switch (style % 4) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DashDotLine;
    case 3: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

} // namespace

// Rounding the quotient absorbs floating error. Example: 0..40 in steps of 10 gives 4 + 1 = 5
// ticks.
int Ticks::count() const { return static_cast<int>(std::llround((last - first) / step)) + 1; }

// Example: 0..37 with at most 5 steps gives rough 7.4 and mag 1. No factor up to 5 covers 7.4, so
// the step is 10, the ticks run 0..40, and there are 0 decimals.
Ticks niceTicks(double lo, double hi, int most) {
    most = std::max(most, 1);
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    if (hi < lo)
        std::swap(lo, hi);
    if (hi - lo <= std::max(std::fabs(hi), std::fabs(lo)) * 1e-12) { // one value: a unit around it
        // A single value gets its own power of ten on each side. Example: 40 becomes 30..50, and 0
        // becomes -1..1.
        const double m = lo == 0 ? 1 : std::pow(10, std::floor(std::log10(std::fabs(lo))));
        lo -= m;
        hi += m;
    }
    const double rough = (hi - lo) / most;
    const double mag = std::pow(10, std::floor(std::log10(rough)));
    double step = 10 * mag;
    bool quarter = false;
    for (double f : {1.0, 2.0, 2.5, 5.0}) {
        // The first factor whose step reaches the rough step wins. Example: 0..1 with 4 steps
        // gives rough 0.25 and mag 0.1, and 2.5 matches, with the 1e-9 slack absorbing rounding.
        if (rough <= f * mag * (1 + 1e-9)) {
            step = f * mag;
            quarter = f == 2.5;
            break;
        }
    }
    Ticks t;
    t.step = step;
    // The ends are widened outward to whole steps. The 1e-9 keeps a bound already on a step, like
    // 40 / 10, from gaining an extra step.
    t.first = std::floor(lo / step + 1e-9) * step;
    t.last = std::ceil(hi / step - 1e-9) * step;
    if (t.last <= t.first)
        t.last = t.first + step;
    // Decimals follow the step's power of ten, plus one more for 2.5 steps. Example: step 0.25
    // gives 1 + 1 = 2 decimals, so 0.25 and 0.50 show exactly.
    t.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)) + (quarter ? 1 : 0));
    return t;
}

QColor styleColour(int style) {
    static const QColor colours[] = {QColor(0x1f, 0x5f, 0xa8), QColor(0xc8, 0x50, 0x1e),
                                     QColor(0x2e, 0x8b, 0x3a), QColor(0x7a, 0x3d, 0x9c)};
    // abs keeps negative styles in range. Colours repeat every four styles, as the dash patterns
    // do.
    return colours[static_cast<size_t>(std::abs(style) % 4)];
}

void drawPlot(QPainter& p, const QRectF& frame, const PlotSpec& spec) {
    p.save();
    // Clipping to the frame is what keeps every later drawing step inside it. The matching restore
    // comes at the end.
    p.setClipRect(frame);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFont base = p.font();
    const QFontMetricsF fm(base, p.device());
    QFont bold = base;
    bold.setBold(true);
    const QFontMetricsF fmBold(bold, p.device());
    const double em = fm.height();
    // Line widths scale with the font height. The 0.5 floor keeps lines visible with tiny fonts.
    const double u = std::max(em / 14.0, 0.5); // one line width
    const double pad = 0.4 * em;

    Range xr, yr;
    for (const Series& s : spec.series)
        for (const QPointF& pt : s.points) {
            xr.add(pt.x());
            yr.add(pt.y());
        }
    // Adding 0 only when there are points still lets a plot with no points fall back to 0..1.
    if (spec.yFromZero)
        yr.add(0);
    if (xr.empty())
        xr = Range{0, 1};
    if (yr.empty())
        yr = Range{0, 1};

    // Rows from the top: title; from the bottom: x title and x tick labels; from the left:
    // y title (turned) and y tick labels.
    double top = frame.top() + pad;
    if (!spec.title.isEmpty())
        top += fmBold.height() + 0.3 * em;
    top += 0.5 * em; // room for the highest y tick label
    const double bottom = frame.bottom() - pad - (spec.xTitle.isEmpty() ? 0 : em + 0.2 * em) -
                          em - 0.3 * em;
    const double plotHeight = std::max(bottom - top, em);
    // The y ticks are fixed before the left margin, since that margin depends on their widest
    // label. Example: a 300 px high plot with em 15 allows 300 / 33 = 9 steps, clamped to 8.
    const Ticks yt = niceTicks(yr.lo, yr.hi, std::clamp(static_cast<int>(plotHeight / (2.2 * em)), 2, 8));
    const double left = frame.left() + pad + (spec.yTitle.isEmpty() ? 0 : em + 0.3 * em) +
                        widestTick(fm, spec.locale, yt) + 0.4 * em;
    const double right = frame.right() - pad - 0.5 * em;
    const double plotWidth = std::max(right - left, em);
    // The x labels need room: guess their width from the ends, then fit the step count.
    Ticks xt = niceTicks(xr.lo, xr.hi, 10);
    // The first pass with 10 steps only measures the label width. Each label then gets that width
    // plus 1.5 em of gap.
    const double xLabel = widestTick(fm, spec.locale, xt) + 1.5 * em;
    // Example: a 400 px wide area with 50 px labels allows 8 steps.
    xt = niceTicks(xr.lo, xr.hi, std::clamp(static_cast<int>(plotWidth / xLabel), 1, 10));
    const QRectF area(left, top, plotWidth, plotHeight);

    // These map tick ends onto the area's edges, not the data ends. niceTicks always returns last
    // above first, so neither divides by zero.
    const auto X = [&](double x) { return area.left() + (x - xt.first) / (xt.last - xt.first) * area.width(); };
    const auto Y = [&](double y) { return area.bottom() - (y - yt.first) / (yt.last - yt.first) * area.height(); };

    // Title.
    p.setPen(Qt::black);
    if (!spec.title.isEmpty()) {
        p.setFont(bold);
        p.drawText(QRectF(frame.left() + pad, frame.top() + pad, frame.width() - 2 * pad, fmBold.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, spec.title);
    }
    p.setFont(base);

    // Grid and ticks.
    p.fillRect(area, Qt::white);
    QPen grid(QColor(0xd8, 0xd8, 0xd8), u * 0.8);
    QPen axis(QColor(0x40, 0x40, 0x40), u);
    for (int i = 0; i < yt.count(); ++i) {
        const double v = yt.first + i * yt.step;
        const double y = Y(v);
        p.setPen(grid);
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(frame.left(), y - em / 2, area.left() - 0.3 * em - frame.left(), em),
                   Qt::AlignRight | Qt::AlignVCenter, tickText(spec.locale, v, yt));
    }
    for (int i = 0; i < xt.count(); ++i) {
        const double v = xt.first + i * xt.step;
        const double x = X(v);
        p.setPen(grid);
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.setPen(Qt::black);
        // Each label box is twice the measured label width and centred on its tick, so
        // neighbouring boxes may overlap while their centred texts stay apart.
        p.drawText(QRectF(x - xLabel, area.bottom() + 0.3 * em, 2 * xLabel, em),
                   Qt::AlignHCenter | Qt::AlignTop, tickText(spec.locale, v, xt));
    }
    p.setPen(axis);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    // Drawn only when the ticks cross zero. yFromZero otherwise puts zero on the frame's edge.
    if (yt.first < 0 && yt.last > 0) { // the zero line where the values change sign
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), u));
        p.drawLine(QPointF(area.left(), Y(0)), QPointF(area.right(), Y(0)));
    }

    // Axis titles.
    p.setPen(Qt::black);
    if (!spec.xTitle.isEmpty())
        p.drawText(QRectF(area.left(), area.bottom() + 0.3 * em + em + 0.2 * em, area.width(), em),
                   Qt::AlignHCenter | Qt::AlignTop, spec.xTitle);
    if (!spec.yTitle.isEmpty()) {
        p.save();
        // Moves the origin to the left edge at mid-height before turning. The text box is then
        // centred on the origin along the turned axis, 4 em longer than the area.
        p.translate(frame.left() + pad, area.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-area.height() / 2 - 2 * em, 0, area.height() + 4 * em, em),
                   Qt::AlignHCenter | Qt::AlignTop, spec.yTitle);
        p.restore();
    }

    // Curves.
    p.save();
    // Curves are clipped to the area grown by one line width, so a curve running along the frame
    // is not cut in half.
    p.setClipRect(area.adjusted(-u, -u, u, u));
    for (const Series& s : spec.series) {
        if (s.points.isEmpty())
            continue;
        QPainterPath path;
        path.moveTo(X(s.points.front().x()), Y(s.points.front().y()));
        for (qsizetype i = 1; i < s.points.size(); ++i)
            path.lineTo(X(s.points[i].x()), Y(s.points[i].y()));
        QPen pen(styleColour(s.style), 2 * u, dashOf(s.style), Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawPath(path);
    }
    p.restore();

    // Legend in the corner that hides the fewest points.
    const bool legend = spec.series.size() > 1 || (spec.series.size() == 1 && !spec.series[0].label.isEmpty());
    std::vector<QRectF> taken;
    if (legend) {
        double textWidth = 0;
        for (const Series& s : spec.series)
            textWidth = std::max(textWidth, fm.horizontalAdvance(s.label));
        const double sample = 2.2 * em;
        // The legend is at most 70% of the area wide. Longer labels are elided below.
        const double w = std::min(sample + 0.9 * em + textWidth, area.width() * 0.7);
        const double h = spec.series.size() * em * 1.15 + 0.5 * em;
        // Order of preference: top right, top left, bottom right, bottom left. Only a strictly
        // smaller count replaces a corner, so ties keep the earlier one.
        const QRectF corners[] = {
            QRectF(area.right() - w - 0.4 * em, area.top() + 0.4 * em, w, h),
            QRectF(area.left() + 0.4 * em, area.top() + 0.4 * em, w, h),
            QRectF(area.right() - w - 0.4 * em, area.bottom() - h - 0.4 * em, w, h),
            QRectF(area.left() + 0.4 * em, area.bottom() - h - 0.4 * em, w, h),
        };
        QRectF box = corners[0];
        int fewest = std::numeric_limits<int>::max();
        for (const QRectF& c : corners) {
            int hidden = 0;
            for (const Series& s : spec.series)
                for (const QPointF& pt : s.points)
                    hidden += c.contains(X(pt.x()), Y(pt.y())) ? 1 : 0;
            for (const Marker& m : spec.markers)
                hidden += c.contains(X(m.at.x()), Y(m.at.y())) ? 1000 : 0;
            if (hidden < fewest) {
                fewest = hidden;
                box = c;
            }
        }
        p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), u));
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(box);
        double y = box.top() + 0.25 * em;
        for (const Series& s : spec.series) {
            const double mid = y + em * 0.575;
            p.setPen(QPen(styleColour(s.style), 2 * u, dashOf(s.style), Qt::FlatCap));
            p.drawLine(QPointF(box.left() + 0.4 * em, mid), QPointF(box.left() + 0.4 * em + sample - 0.4 * em, mid));
            p.setPen(Qt::black);
            const QRectF textRect(box.left() + sample + 0.4 * em, y, box.width() - sample - 0.6 * em, em * 1.15);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(s.label, Qt::ElideRight, textRect.width()));
            y += em * 1.15;
        }
        // The legend box goes into the taken list, which marker labels are kept clear of.
        taken.push_back(box);
    }

    // Markers: a dot and its text, kept inside the plot and clear of each other.
    for (const Marker& m : spec.markers) {
        const QPointF at(X(m.at.x()), Y(m.at.y()));
        p.setPen(QPen(Qt::black, u));
        p.setBrush(styleColour(m.style));
        p.drawEllipse(at, 2.6 * u, 2.6 * u);
        if (m.text.isEmpty())
            continue;
        const double w = fm.horizontalAdvance(m.text) + 0.5 * em;
        const double h = em * 1.1;
        // The label starts up and to the right of the dot. It flips to the left of the dot past
        // the right edge, is pinned to the left edge if that overshoots, and drops below the dot
        // past the top.
        QRectF r(at.x() + 0.5 * em, at.y() - h - 0.2 * em, w, h);
        if (r.right() > area.right())
            r.moveRight(at.x() - 0.5 * em);
        if (r.left() < area.left())
            r.moveLeft(area.left() + 0.2 * em);
        if (r.top() < area.top())
            r.moveTop(at.y() + 0.4 * em);
        for (int tries = 0; tries < 6; ++tries) {
            const bool clash = std::any_of(taken.begin(), taken.end(),
                                           [&](const QRectF& t) { return t.intersects(r); });
            if (!clash)
                break;
            // Each clash moves the label one height down, or up when moving down would reach the
            // area's bottom. The attempt stops after 6 moves even if a clash remains.
            r.translate(0, r.top() + 2 * h < area.bottom() ? h : -h);
        }
        // Only the bottom is capped, so a label pushed below the area is lifted back inside it.
        r.moveBottom(std::min(r.bottom(), area.bottom() - 0.1 * em));
        taken.push_back(r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 215));
        p.drawRect(r);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, m.text);
    }
    p.restore();
}

} // namespace plot
