// SPDX-License-Identifier: MIT
#include "ReportLayout.hpp"

#include <cmath>

namespace reports {

namespace {

// The alignment textAt gives every field; text() replaces it with its own align argument.
const int kLeft = 0x0001;

} // namespace

// A line is 1.3 times the point size, rounded up: 10 pt gives 13, and 9 pt gives ceil(11.7) = 12.
double lineHeight(double points) { return std::ceil(points * 1.3); }

// Design units are scaled by the horizontal factor and rounded to whole units, then offset by the
// page's left edge. Design 10 at factor 2.5 gives left + 25; y offsets by m_origin instead.
double PageLayout::x(double design) const { return m_g.left + std::round(design * h()); }
double PageLayout::y(double design) const { return m_origin + std::round(design * v()); }
double PageLayout::w(double design) const { return std::round(design * h()); }

// Each edge and size is rounded on its own, so a right edge can differ by one unit from x(left +
// width). At scale 1, left 1.2 and width 1.2 give x 1 and width 1, yet x(2.4) is 2.
QRectF designRect(const PageGeometry& g, double left, double top, double width, double height,
                  double originY) {
    return {g.left + std::round(left * g.horizontal()), originY + std::round(top * g.vertical()),
            std::round(width * g.horizontal()), std::round(height * g.vertical())};
}

// `top` is in design units and goes through y(); textAt takes a top already in page units, which
// block() uses for stacked lines.
ReportField& PageLayout::text(const QString& name, const QString& text, double left, double top,
                              double width, double points, bool bold, int align) {
    ReportField& f = textAt(name, text, left, y(top), width, points, bold);
    f.align = align;
    return f;
}

ReportField& PageLayout::textAt(const QString& name, const QString& text, double left,
                                double topReport, double width, double points, bool bold) {
    ReportField f;
    f.name = name;
    f.text = text;
    f.rect = QRectF(x(left), topReport, w(width), lineHeight(points));
    f.fontSize = points;
    f.bold = bold;
    f.align = kLeft;
    // An empty text still adds a field, but a hidden one.
    f.visible = !text.isEmpty();
    return m_page.add(std::move(f));
}

ReportField& PageLayout::memo(const QString& name, const QString& text, double left, double top,
                              double width, double height, double points, bool bold) {
    ReportField f;
    f.name = name;
    f.kind = FieldKind::Memo;
    f.text = text;
    f.rect = designRect(m_g, left, top, width, height, m_origin);
    f.fontSize = points;
    f.bold = bold;
    // Text made only of whitespace hides the memo.
    f.visible = !text.trimmed().isEmpty();
    return m_page.add(std::move(f));
}

ReportField& PageLayout::picture(const QString& name, const QString& file, double left,
                                 double top, double width, double height) {
    ReportField f;
    f.name = name;
    f.kind = FieldKind::Picture;
    f.file = file;
    f.rect = designRect(m_g, left, top, width, height, m_origin);
    f.visible = !file.isEmpty();
    return m_page.add(std::move(f));
}

ReportField& PageLayout::gauge(const QString& name, double percent, bool hourly, double left,
                               double top, double width, double height) {
    ReportField f;
    f.name = name;
    f.kind = FieldKind::Gauge;
    f.value = percent;
    f.hourly = hourly;
    f.rect = designRect(m_g, left, top, width, height, m_origin);
    return m_page.add(std::move(f));
}

ReportField& PageLayout::line(const QString& name, double left, double top, double width) {
    ReportField f;
    f.name = name;
    f.kind = FieldKind::Line;
    // A line is a rectangle of height 0.
    f.rect = designRect(m_g, left, top, width, 0, m_origin);
    return m_page.add(std::move(f));
}

ReportField& PageLayout::frame(const QString& name, double left, double top, double width,
                               double height) {
    ReportField f;
    f.name = name;
    f.kind = FieldKind::Frame;
    f.rect = designRect(m_g, left, top, width, height, m_origin);
    return m_page.add(std::move(f));
}

// stackTops gets a present flag and a step for each line. A line with no top is still placed at
// top0, but hidden.
void PageLayout::block(const std::vector<AddressLine>& lines, double left, double top0,
                       double width, double points) {
    std::vector<StackLine> stack;
    for (const AddressLine& l : lines)
        stack.push_back({!l.text.isEmpty() || !l.text2.isEmpty(), l.step});
    const auto tops = stackTops(stack, y(top0), v());
    for (size_t i = 0; i < lines.size(); ++i) {
        const AddressLine& l = lines[i];
        const double top = tops[i].value_or(y(top0));
        ReportField& first = textAt(l.name, l.text, left, top, width, points, l.bold);
        first.visible = tops[i].has_value() && !l.text.isEmpty();
        if (l.name2.isEmpty())
            continue;
        // The postcode field is as wide as its text; the town starts 4 units after it.
        const double pcWidth = l.text.isEmpty() ? 0 : textWidth(l.text, points, l.bold);
        first.rect.setWidth(pcWidth);
        ReportField second;
        second.name = l.name2;
        second.text = l.text2;
        // Without a postcode the town takes its place.
        const double townX =
            first.rect.left() + (l.text.isEmpty() ? 0 : pcWidth + std::round(4 * h()));
        // The town field stretches from its start to the block's right edge, x(left) + w(width).
        second.rect = QRectF(townX, top, x(left) + w(width) - townX, lineHeight(points));
        second.fontSize = points;
        second.bold = l.bold;
        second.visible = tops[i].has_value() && !l.text2.isEmpty();
        m_page.add(std::move(second));
    }
}

} // namespace reports
