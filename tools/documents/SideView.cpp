// SPDX-License-Identifier: MIT
// Schematic side views of the catalogue documents: clean outlines in the catalogue's navy on a
// light background, in proportions that suggest the product, not its dimensions.
#include "DocumentPainter.hpp"

#include <QPainter>
#include <QPainterPath>

namespace qeldocs {

namespace {

// kNavy draws the outlines and the stroke arrow, kSteel fills bodies and plates, kDark fills caps,
// nuts and ports, and kHighlight marks the accessory of an accessory document.
const QColor kNavy(25, 70, 125);
const QColor kSteel(190, 198, 210);
const QColor kDark(90, 100, 115);
const QColor kHighlight(230, 120, 30);

// A threaded body from x0 to x1 around the centre line cy, height h: outline and thread lines.
void threadedBody(QPainter& p, double x0, double x1, double cy, double h, double pitch) {
    // The fill is set outside save()/restore(), so the caller still has kSteel as its brush
    // afterwards and sets its own before drawing the next part.
    const QRectF body(x0, cy - h / 2, x1 - x0, h);
    p.setBrush(kSteel);
    p.drawRect(body);
    p.save();
    p.setPen(QPen(kDark, p.pen().widthF() * 0.6));
    // The first slant starts one pitch in, and the loop stops half a pitch before x1 because each
    // slant reaches x + pitch/2. With x0 = 0, x1 = 10 and pitch 2, lines start at 2, 4, 6 and 8,
    // and the last ends at 9, inside the body.
    for (double x = x0 + pitch; x < x1 - pitch / 2; x += pitch)
        p.drawLine(QPointF(x, cy - h / 2), QPointF(x + pitch / 2, cy + h / 2));
    p.restore();
}

void absorber(QPainter& p, const QRectF& b, double lengthShare, bool safety, const QString& accessory) {
    // Every size is a multiple of u, so the drawing scales with the box: a box 100 high gives u =
    // 5.
    const double u = b.height() / 20; // one unit: a twentieth of the box height
    const double cy = b.center().y();
    const double x0 = b.left() + b.width() * 0.12;
    // lengthShare is 0.8 for plain and accessory views and 1.0 for safety ones. In a box 200 wide
    // with its left edge at 0 and share 0.8, x0 = 24 and x1 = 24 + 88 = 112.
    const double x1 = x0 + b.width() * 0.55 * lengthShare;
    const double h = safety ? 9 * u : 6 * u;
    // rear cap, body, lock nut
    p.setBrush(kDark);
    p.drawRoundedRect(QRectF(x0 - 2 * u, cy - h * 0.42, 2 * u, h * 0.84), u * 0.4, u * 0.4);
    if (safety) {
        p.setBrush(kSteel);
        p.drawRect(QRectF(x0, cy - h / 2, x1 - x0, h));
        p.setBrush(kDark);
        // The safety body has a plain surface and a flange 3u before its front end, taller than
        // the body (1.4h).
        p.drawRect(QRectF(x1 - 3 * u, cy - h * 0.7, 2 * u, h * 1.4)); // flange
    } else {
        threadedBody(p, x0, x1, cy, h, u * 1.1);
        p.setBrush(kDark);
        // The plain body is threaded and carries a lock nut 8u back from its front end, 1.5h tall.
        p.drawRect(QRectF(x1 - 8 * u, cy - h * 0.75, 2.5 * u, h * 1.5)); // lock nut
    }
    // piston rod and button
    const double rodEnd = x1 + b.width() * 0.14;
    p.setBrush(QColor(225, 228, 232));
    p.drawRect(QRectF(x1, cy - h * 0.16, rodEnd - x1, h * 0.32));
    p.setBrush(safety ? kSteel : kDark);
    p.drawRoundedRect(QRectF(rodEnd, cy - h * 0.38, 2.4 * u, h * 0.76), u * 0.6, u * 0.6);
    // the stroke: an arrow in front of the button
    p.save();
    p.setPen(QPen(kNavy, p.pen().widthF()));
    // The double arrow runs 0.9h below the centre line from x1 to rodEnd. Each head's two strokes
    // run inward from its end point (d = +u at x1, -u at rodEnd), so both tips point outward.
    const double ay = cy + h * 0.9;
    p.drawLine(QPointF(x1, ay), QPointF(rodEnd, ay));
    for (const double x : {x1, rodEnd}) {
        const double d = x == x1 ? u : -u;
        p.drawLine(QPointF(x, ay), QPointF(x + d, ay - u * 0.6));
        p.drawLine(QPointF(x, ay), QPointF(x + d, ay + u * 0.6));
    }
    p.restore();
    // Only Drawing::Accessory passes a non-empty name. An unknown name sets the orange pen and
    // brush but draws nothing.
    if (accessory.isEmpty())
        return;
    // The accessory of the document, in orange.
    p.save();
    p.setBrush(kHighlight);
    p.setPen(QPen(kHighlight.darker(140), p.pen().widthF()));
    if (accessory == u"sp") {
        p.drawRect(QRectF(x1 - 5 * u, cy - h * 0.8, 5 * u, h * 1.6));
        // "sp" is a sleeve over the body's front end, with a line from its middle up to one unit
        // below the box top.
        p.drawLine(QPointF(x1 - 2.5 * u, cy - h * 0.8), QPointF(x1 - 2.5 * u, b.top() + u)); // air line
    } else if (accessory == u"bvl") {
        // "bvl" is a block over the rod, starting one unit past the body and covering 70% of the
        // stroke.
        p.drawRect(QRectF(x1 + 1 * u, cy - h * 0.9, (rodEnd - x1) * 0.7, h * 1.8));
    } else if (accessory == u"ao") {
        // "ao" is a box near the top of the frame, joined by a vertical line to the top of the
        // body.
        p.drawRect(QRectF(x0 + 2 * u, b.top() + u, 12 * u, 4 * u));
        p.drawLine(QPointF(x0 + 8 * u, b.top() + 5 * u), QPointF(x0 + 8 * u, cy - h / 2));
    } else if (accessory == u"psas") {
        p.drawRect(QRectF(x1, cy - h * 0.65, 4 * u, h * 1.3)); // switch stop sleeve
        p.drawRect(QRectF(x1 + 1 * u, cy - h * 0.65 - 4 * u, 2 * u, 4 * u)); // proximity switch
    } else if (accessory == u"pb") {
        // "pb" is a rounded shape over the button, starting one unit before the rod end.
        p.drawRoundedRect(QRectF(rodEnd - u, cy - h * 0.5, 3.6 * u, h), u, u);
    }
    p.restore();
}

void profileDamper(QPainter& p, const QRectF& b) {
    const double u = b.height() / 20;
    const double cx = b.center().x(), cy = b.center().y();
    p.setBrush(kDark);
    // The shape is symmetric about the box centre: the plate sits below cy + 6u, the bulged
    // elastomer body spans cy - 6u to cy + 6u, and the pressure plate lies on top from cy - 8u to
    // cy - 6u.
    p.drawRect(QRectF(cx - 16 * u, cy + 6 * u, 32 * u, 2 * u)); // mounting plate
    QPainterPath body;
    body.moveTo(cx - 12 * u, cy + 6 * u);
    // The control points lie 4u out and 4u in from the straight side, so each flank bends out and
    // then in.
    body.cubicTo(cx - 16 * u, cy + 2 * u, cx - 8 * u, cy - 2 * u, cx - 12 * u, cy - 6 * u);
    body.lineTo(cx + 12 * u, cy - 6 * u);
    body.cubicTo(cx + 8 * u, cy - 2 * u, cx + 16 * u, cy + 2 * u, cx + 12 * u, cy + 6 * u);
    body.closeSubpath();
    p.setBrush(QColor(60, 60, 60));
    p.drawPath(body);
    p.setBrush(kSteel);
    p.drawRect(QRectF(cx - 13 * u, cy - 8 * u, 26 * u, 2 * u)); // pressure plate
}

void compensator(QPainter& p, const QRectF& b) {
    const double u = b.height() / 20;
    const double x0 = b.left() + b.width() * 0.25, cy = b.center().y();
    // The threaded rod is 30u long and starts at a quarter of the box width. The spring and the
    // end cap then take up the next 19u.
    threadedBody(p, x0, x0 + 30 * u, cy, 5 * u, u);
    p.save();
    p.setPen(QPen(kNavy, p.pen().widthF() * 1.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath spring;
    spring.moveTo(x0 + 30 * u, cy);
    for (int i = 0; i < 8; ++i)
        spring.lineTo(x0 + 31 * u + i * 2 * u, cy + (i % 2 ? 3 : -3) * u);
    spring.lineTo(x0 + 47 * u, cy);
    p.drawPath(spring);
    p.restore();
    p.setBrush(kDark);
    p.drawRoundedRect(QRectF(x0 + 47 * u, cy - 3 * u, 2 * u, 6 * u), u * 0.5, u * 0.5);
}

void clamp(QPainter& p, const QRectF& b, bool rod) {
    const double u = b.height() / 20;
    const double cy = b.center().y();
    p.setBrush(QColor(225, 228, 232));
    // A rod is a thin bar through the centre, and the 12u block encloses it (cy ± 6u). A rail is a
    // bar from cy + 2u down, and the 8u block ends exactly at its top (cy - 6u + 8u).
    if (rod)
        p.drawRect(QRectF(b.left() + 4 * u, cy - 1.5 * u, b.width() - 8 * u, 3 * u));
    else
        p.drawRect(QRectF(b.left() + 4 * u, cy + 2 * u, b.width() - 8 * u, 4 * u));
    p.setBrush(kSteel);
    const QRectF block(b.center().x() - 10 * u, cy - 6 * u, 20 * u, rod ? 12 * u : 8 * u);
    p.drawRect(block);
    p.setBrush(kDark);
    // Two ports sit on the block's top edge, each 3u in from a side.
    p.drawRect(QRectF(block.left() + 3 * u, block.top() - 2 * u, 4 * u, 2 * u)); // air port
    p.drawRect(QRectF(block.right() - 7 * u, block.top() - 2 * u, 4 * u, 2 * u));
}

void dampingPlate(QPainter& p, const QRectF& b) {
    const double u = b.height() / 20;
    const double cx = b.center().x(), cy = b.center().y();
    // The plate is 28u by 6u around the centre, and the stud hangs from its underside.
    const QRectF plate(cx - 14 * u, cy - 3 * u, 28 * u, 6 * u);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(plate);
    p.setBrush(kSteel);
    p.drawRect(QRectF(cx - 2 * u, cy + 3 * u, 4 * u, 5 * u)); // fixing stud
}

} // namespace

Drawing drawingFor(int category, const std::string& pageName) {
    // The category numbers are taken as they stand. Every other category falls to the page name,
    // and "safety" or "crane" anywhere in it, case-sensitive, picks the safety absorber.
    // Drawing::Accessory is never returned here.
    switch (category) {
    case 3:
        return Drawing::ProfileDamper;
    case 4:
        return Drawing::Compensator;
    case 5:
    case 6:
        return Drawing::RailClamp;
    case 7:
    case 8:
        return Drawing::RodClamp;
    case 20:
        return Drawing::DampingPlate;
    default:
        return pageName.find("safety") != std::string::npos || pageName.find("crane") != std::string::npos
                   ? Drawing::SafetyAbsorber
                   : Drawing::Absorber;
    }
}

void drawSideView(QPainter& p, const QRectF& box, Drawing d, const QString& accessory) {
    p.save();
    // The pen width is 1/200 of the box height, and the helpers scale their own pens from it.
    // save()/restore() hands the caller back its own pen and brush.
    p.setPen(QPen(kNavy, box.height() / 200));
    switch (d) {
    case Drawing::Absorber:
        // Absorber and SafetyAbsorber pass an empty accessory, so only Drawing::Accessory gets an
        // orange highlight.
        absorber(p, box, 0.8, false, {});
        break;
    case Drawing::SafetyAbsorber:
        absorber(p, box, 1.0, true, {});
        break;
    case Drawing::Accessory:
        absorber(p, box, 0.8, false, accessory);
        break;
    case Drawing::ProfileDamper:
        profileDamper(p, box);
        break;
    case Drawing::Compensator:
        compensator(p, box);
        break;
    case Drawing::RailClamp:
        clamp(p, box, false);
        break;
    case Drawing::RodClamp:
        clamp(p, box, true);
        break;
    case Drawing::DampingPlate:
        dampingPlate(p, box);
        break;
    }
    p.restore();
}

} // namespace qeldocs
