// SPDX-License-Identifier: MIT
// Draws the pictures of the program folder: a technical schematic of every application case and
// of its Talix variant, the maker's logo, the program icon and the case-group pictures; and the
// product and accessory pictures of every picture name the catalogue sources use.
//
//   qel_pictures <output folder>
//   qel_pictures --catalogue <catalogue sources folder> <output folder>
//   qel_pictures --check <catalogue sources folder> <pictures folder>
#include "CataloguePictures.hpp"
#include "Palette.hpp"
#include "core/CaseCatalogue.hpp"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

namespace {

const QColor& kInk = palette::ink;
const QColor& kSteel = palette::steel;
const QColor kSteelLight(176, 196, 222);
const QColor kForce(200, 30, 40);
const QColor kMotion(20, 110, 60);
const QColor kAbsorber(60, 64, 72);
const QColor& kTalix = palette::orange;
const QColor& kBlue = palette::blue;

constexpr int kLandscapeW = 600;
constexpr int kLandscapeH = 330;
constexpr int kUprightW = 300;
constexpr int kUprightH = 550;

// A schematic drawing with the helpers every case picture uses.
class Sketch {
public:
    // Construct only on an image that outlives the Sketch: the QPainter member begins painting on
    // `img` here and ends only when the Sketch is destroyed. Each helper below wraps its state
    // changes in save/restore, so the pen, brush, font and transform set here remain the defaults
    // between calls.
    Sketch(QImage& img, bool talix) : m_p(&img), m_talix(talix) {
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.setRenderHint(QPainter::TextAntialiasing);
        // The white fill is needed because a freshly created QImage holds undefined pixels, and
        // the case pictures use an RGB32 format with no alpha.
        m_p.fillRect(img.rect(), Qt::white);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(20);
        f.setItalic(true);
        m_p.setFont(f);
    }
    QPainter& p() { return m_p; }

    // Ground line from a to b, hatched on the side of `normal` (a unit direction).
    void ground(QPointF a, QPointF b, QPointF normal = {0, 1}) {
        m_p.save();
        m_p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::FlatCap));
        m_p.drawLine(a, b);
        m_p.setPen(QPen(kInk, 1.4));
        // Ticks start 6 px along the line and repeat every 12 px while t < len. For a 540 px line
        // that gives ticks at 6, 18, …, 534, which is 45 ticks. Each tick runs 12 px along
        // `normal` and slants 8 px back along the line.
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        const QPointF u = d / len;
        for (double t = 6; t < len; t += 12) {
            const QPointF s = a + u * t;
            m_p.drawLine(s, s + normal * 12 - u * 8);
        }
        m_p.restore();
    }

    // A mass block with its label.
    void mass(const QRectF& r, const QString& label = QStringLiteral("m"), double angle = 0) {
        m_p.save();
        // Translating to the centre and rotating there turns the block about its own middle, so
        // the incline can tilt it to the slope angle while `r` still gives its centre and size.
        m_p.translate(r.center());
        m_p.rotate(angle);
        const QRectF local(-r.width() / 2, -r.height() / 2, r.width(), r.height());
        QLinearGradient g(local.topLeft(), local.bottomRight());
        g.setColorAt(0, kSteelLight);
        g.setColorAt(1, kSteel);
        m_p.setBrush(g);
        m_p.setPen(QPen(kInk, 2));
        m_p.drawRect(local);
        m_p.setPen(Qt::white);
        QFont f = m_p.font();
        // The label height follows the block: a 90 px block gives 40.5, capped at 26; a 50 px
        // block gives 22. The font change is undone by the restore below.
        f.setPixelSize(static_cast<int>(std::min(26.0, r.height() * 0.45)));
        f.setBold(true);
        m_p.setFont(f);
        m_p.drawText(local, Qt::AlignCenter, label);
        m_p.restore();
    }

    // Straight arrow from a to b with a label beside its middle.
    void arrow(QPointF a, QPointF b, const QColor& c, const QString& label = {},
               QPointF labelOffset = {0, -14}) {
        m_p.save();
        m_p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        m_p.drawLine(a, b);
        // The arrowhead points along the line direction from a to b, so the head always sits at b.
        head(b, std::atan2(b.y() - a.y(), b.x() - a.x()), c);
        if (!label.isEmpty())
            text((a + b) / 2 + labelOffset, label, c);
        m_p.restore();
    }

    // Arc arrow around `centre` from angle a0 to a1 (degrees, counter-clockwise positive as
    // drawn on screen with y down: positive = clockwise).
    void arcArrow(QPointF centre, double radius, double a0, double a1, const QColor& c,
                  const QString& label = {}) {
        m_p.save();
        m_p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        QPainterPath path;
        const int steps = 40;
        // The arc is approximated by 40 straight segments, which gives 41 points from a0 to a1
        // inclusive.
        for (int i = 0; i <= steps; ++i) {
            const double a = qDegreesToRadians(a0 + (a1 - a0) * i / steps);
            const QPointF pt = centre + QPointF(std::cos(a), std::sin(a)) * radius;
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPath(path);
        const double end = qDegreesToRadians(a1);
        // The head points along the tangent at the end point: 90° ahead of the radius when the
        // angle increases, 90° behind when it decreases. So the head follows the way the arc was
        // traced.
        const double dir = end + (a1 > a0 ? M_PI / 2 : -M_PI / 2);
        head(centre + QPointF(std::cos(end), std::sin(end)) * radius, dir, c);
        if (!label.isEmpty()) {
            // The label sits 18 px outside the arc at its middle angle, so it clears the stroke.
            const double mid = qDegreesToRadians((a0 + a1) / 2);
            text(centre + QPointF(std::cos(mid), std::sin(mid)) * (radius + 18), label, c);
        }
        m_p.restore();
    }

    void text(QPointF centre, const QString& t, const QColor& c = kInk) {
        m_p.save();
        m_p.setPen(c);
        // Each label is centred in a fixed 120 × 28 box around `centre`, so callers give the
        // label's midpoint rather than its corner.
        const QRectF box(centre.x() - 60, centre.y() - 14, 120, 28);
        m_p.drawText(box, Qt::AlignCenter, t);
        m_p.restore();
    }

    // A dimension line between a and b with ticks and a label.
    void dimension(QPointF a, QPointF b, const QString& label, QPointF labelOffset = {0, -14}) {
        m_p.save();
        m_p.setPen(QPen(kBlue, 1.5));
        m_p.drawLine(a, b);
        const double ang = std::atan2(b.y() - a.y(), b.x() - a.x());
        // `n` is the line's normal, scaled to 7 px, so each end tick is 14 px long and crosses the
        // line at right angles.
        const QPointF n(-std::sin(ang) * 7, std::cos(ang) * 7);
        m_p.drawLine(a - n, a + n);
        m_p.drawLine(b - n, b + n);
        // Both arrowheads point outward to the ends: the head at a is turned by π so that it faces
        // away from b.
        head(a, ang + M_PI, kBlue, 9);
        head(b, ang, kBlue, 9);
        text((a + b) / 2 + labelOffset, label, kBlue);
        m_p.restore();
    }

    // The shock absorber (or, in the Talix pictures, the profile damper) whose contact point is
    // `tip`; its body extends from the tip in direction `angle` (degrees, 0 = +x, 90 = down).
    // `length` is the overall length; the stroke is marked beside the rod.
    void absorber(QPointF tip, double angle, double length = 150, bool strokeMark = true) {
        m_p.save();
        // After the translate and rotate, local +x runs from the tip along the body, so both
        // variants are drawn as if lying horizontally with the contact point at the origin.
        m_p.translate(tip);
        m_p.rotate(angle);
        if (m_talix) {
            // Profile damper: an elastomer body with its waisted profile on a base plate.
            const double l = length * 0.55;
            QPainterPath body;
            body.moveTo(0, -20);
            body.cubicTo(l * 0.35, -12, l * 0.65, -12, l, -22);
            body.lineTo(l, 22);
            body.cubicTo(l * 0.65, 12, l * 0.35, 12, 0, 20);
            body.closeSubpath();
            QLinearGradient g(0, -20, 0, 20);
            g.setColorAt(0, kTalix.lighter(140));
            g.setColorAt(0.5, kTalix);
            g.setColorAt(1, kTalix.darker(130));
            m_p.setBrush(g);
            m_p.setPen(QPen(kInk, 2));
            m_p.drawPath(body);
            m_p.setBrush(kAbsorber);
            // The base plate is 10 px thick and sits at the far end of the body, away from the
            // contact point.
            m_p.drawRect(QRectF(l, -30, 10, 60));
            if (strokeMark) {
                m_p.setPen(QPen(kBlue, 1.5));
                // The stroke mark spans 45 % of the elastomer body and lies 36 px below the axis,
                // clear of the 30 px half-height of the plate.
                dimension(QPointF(0, 36), QPointF(l * 0.45, 36), QStringLiteral("s"), {0, 16});
            }
        } else {
            // Hydraulic absorber: button, piston rod, threaded body and stop collar.
            const double rod = length * 0.28;
            m_p.setPen(QPen(kInk, 2));
            m_p.setBrush(QColor(40, 40, 40));
            m_p.drawRoundedRect(QRectF(0, -9, 8, 18), 3, 3); // button
            m_p.setBrush(QColor(220, 224, 230));
            m_p.drawRect(QRectF(8, -4, rod, 8)); // rod
            QLinearGradient g(0, -14, 0, 14);
            g.setColorAt(0, QColor(120, 126, 136));
            g.setColorAt(0.5, QColor(200, 205, 212));
            g.setColorAt(1, QColor(90, 95, 104));
            m_p.setBrush(g);
            const QRectF bodyRect(8 + rod, -14, length - rod - 8, 28);
            m_p.drawRect(bodyRect);
            m_p.setPen(QPen(QColor(70, 74, 82), 1));
            // Slanted lines every 6 px across the body suggest its thread. They stop 4 px short of
            // the right end so none crosses the body's outline.
            for (double x = bodyRect.left() + 6; x < bodyRect.right() - 4; x += 6)
                m_p.drawLine(QPointF(x, -14), QPointF(x - 3, 14));
            m_p.setPen(QPen(kInk, 2));
            m_p.setBrush(kAbsorber);
            // The collar sits 10 px behind the start of the body, 40 px tall against the body's
            // 28, so it stands out on both sides.
            m_p.drawRect(QRectF(8 + rod + 10, -20, 12, 40)); // lock nut at the stop
            if (strokeMark)
                dimension(QPointF(0, 30), QPointF(8 + rod, 30), QStringLiteral("s"), {0, 16});
        }
        m_p.restore();
    }

    // A pivot: bearing triangle with hatching and a pin.
    void pivot(QPointF c) {
        m_p.save();
        m_p.setPen(QPen(kInk, 2));
        m_p.setBrush(QColor(230, 232, 236));
        QPolygonF tri;
        // The triangle's apex is the pin, and its 36 px wide base lies 30 px below. The 56 px
        // ground line under it is wider than the base so the hatching shows at both sides.
        tri << c << c + QPointF(-18, 30) << c + QPointF(18, 30);
        m_p.drawPolygon(tri);
        ground(c + QPointF(-28, 30), c + QPointF(28, 30));
        m_p.setBrush(Qt::white);
        m_p.drawEllipse(c, 7, 7);
        m_p.restore();
    }

    // A swing arm from the pivot to `end` (drawn as a bar).
    void arm(QPointF from, QPointF to, double width = 14) {
        m_p.save();
        const double ang = qRadiansToDegrees(std::atan2(to.y() - from.y(), to.x() - from.x()));
        const double len = std::hypot(to.x() - from.x(), to.y() - from.y());
        m_p.translate(from);
        m_p.rotate(ang);
        m_p.setPen(QPen(kInk, 2));
        m_p.setBrush(QColor(205, 212, 222));
        // The bar starts width/2 before `from` and ends width/2 past `to`, so its rounded ends are
        // centred on the two points and cover the pin and the mass joint.
        m_p.drawRoundedRect(QRectF(-width / 2, -width / 2, len + width, width), width / 2, width / 2);
        m_p.restore();
    }

    // A trolley with two wheels on the rail at height `railY`.
    void trolley(double left, double railY, double width, const QString& label) {
        const double wheel = 13;
        // The 52 px body rests on the wheels: its bottom is two wheel radii (26 px) above the
        // rail. The wheel centres are 24 px in from each edge, so each wheel touches the rail at
        // `railY`.
        mass(QRectF(left, railY - 2 * wheel - 52, width, 52), label);
        m_p.save();
        m_p.setPen(QPen(kInk, 2));
        m_p.setBrush(QColor(60, 60, 66));
        m_p.drawEllipse(QPointF(left + 24, railY - wheel), wheel, wheel);
        m_p.drawEllipse(QPointF(left + width - 24, railY - wheel), wheel, wheel);
        m_p.restore();
    }

    void rail(double x0, double x1, double y) {
        m_p.save();
        m_p.setPen(QPen(kInk, 4));
        m_p.drawLine(QPointF(x0, y), QPointF(x1, y));
        m_p.restore();
        // The ground is drawn 6 px below the 4 px rail line and hatched downward, so the hatching
        // does not overlap the rail itself.
        ground(QPointF(x0, y + 6), QPointF(x1, y + 6));
    }

    // A wall (end stop) at x from y0 to y1, hatched to the right (or left).
    void wall(double x, double y0, double y1, bool hatchRight = true) {
        // A wall is a vertical ground line whose hatching normal points along ±x, selected by
        // `hatchRight`.
        ground(QPointF(x, y0), QPointF(x, y1), QPointF(hatchRight ? 1 : -1, 0));
    }

    void motor(QPointF c) {
        m_p.save();
        m_p.setPen(QPen(kInk, 2));
        m_p.setBrush(QColor(250, 250, 250));
        m_p.drawEllipse(c, 24, 24);
        QFont f = m_p.font();
        // The motor letter is set upright and bold, overriding the italic default from the
        // constructor; restore resets the font afterwards.
        f.setItalic(false);
        f.setBold(true);
        m_p.setFont(f);
        m_p.drawText(QRectF(c.x() - 24, c.y() - 24, 48, 48), Qt::AlignCenter, QStringLiteral("M"));
        m_p.restore();
    }

private:
    void head(QPointF tip, double ang, const QColor& c, double size = 14) {
        QPolygonF h;
        // The two back corners lie `size` px behind the tip, at ±0.4 rad from the reverse of
        // `ang`, which gives a narrow filled triangle.
        h << tip << tip - QPointF(std::cos(ang - 0.4), std::sin(ang - 0.4)) * size
          << tip - QPointF(std::cos(ang + 0.4), std::sin(ang + 0.4)) * size;
        m_p.save();
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(c);
        m_p.drawPolygon(h);
        m_p.restore();
    }

    QPainter m_p;
    bool m_talix;
};

using Drawer = std::function<void(Sketch&)>;

// Horizontal cases: a mass on the floor running against an absorber on the right-hand stop.
void horizontal(Sketch& s, bool force, bool motor, bool rollers) {
    const double floorY = 250;
    s.ground({30, floorY}, {570, floorY});
    s.wall(545, 120, floorY);
    // On rollers the block is raised 20 px. The rollers have radius 10 and are centred 10 px above
    // the floor, so they exactly fill the gap under the block's bottom at floorY - 20.
    const QRectF m(170, floorY - (rollers ? 110 : 90), 150, 90);
    if (rollers) {
        QPainter& p = s.p();
        p.save();
        p.setPen(QPen(kInk, 2));
        p.setBrush(QColor(210, 214, 220));
        // The rollers sit at x = 120, 172, …, 380, which is six rollers. The step of 104 below
        // puts a turning arrow on every second one (120, 224, 328).
        for (double x = 120; x <= 380; x += 52)
            p.drawEllipse(QPointF(x, floorY - 10), 10, 10);
        p.restore();
        for (double x = 120; x <= 380; x += 104)
            s.arcArrow({x, floorY - 10}, 18, 200, 330, kForce);
        s.text({250, floorY + 30}, QStringLiteral("µ"));
    }
    s.mass(m);
    s.arrow({60, m.top() - 22}, {150, m.top() - 22}, kMotion, QStringLiteral("v"));
    if (force)
        s.arrow({40, m.center().y() + 10}, {m.left() - 2, m.center().y() + 10}, kForce,
                QStringLiteral("F"), {0, 18});
    if (motor) {
        s.motor({90, m.center().y() + 10});
        s.arrow({116, m.center().y() + 10}, {m.left() - 2, m.center().y() + 10}, kForce,
                QStringLiteral("F"), {0, 18});
    }
    // The tip is 60 px right of the block at x = 380. With length 165 the hydraulic body ends at x
    // = 545, which is exactly the wall drawn above.
    s.absorber({m.right() + 60, m.center().y()}, 0, 165);
}

// Vertical cases drawn upright: the mass moves up (or down) with a drive force.
void verticalUpright(Sketch& s, bool up) {
    const double cx = 150;
    if (up) {
        // The ceiling at y = 40 is hatched upward (normal 0, −1). The absorber's body extends from
        // the tip at y = 240 toward it, because angle −90 points up on screen.
        s.ground({40, 40}, {260, 40}, {0, -1});
        s.absorber({cx, 240}, -90, 170);
        const QRectF m(cx - 60, 300, 120, 110);
        s.mass(m);
        s.arrow({cx + 90, 420}, {cx + 90, 320}, kMotion, QStringLiteral("v"), {18, 0});
        s.arrow({cx, 520}, {cx, m.bottom() + 4}, kForce, QStringLiteral("F"), {18, 0});
        s.arrow({cx - 90, 330}, {cx - 90, 400}, kInk, QStringLiteral("g"), {-16, 0});
    } else {
        s.ground({40, 520}, {260, 520});
        // Going down, the tip is 60 px below the block's bottom (260 to 320). The 190 px body
        // reaches y = 510, just above the floor at 520.
        s.absorber({cx, 320}, 90, 190);
        const QRectF m(cx - 60, 150, 120, 110);
        s.mass(m);
        s.arrow({cx + 90, 140}, {cx + 90, 240}, kMotion, QStringLiteral("v"), {18, 0});
        s.arrow({cx, 40}, {cx, m.top() - 4}, kForce, QStringLiteral("F"), {18, 0});
        s.arrow({cx - 90, 170}, {cx - 90, 240}, kInk, QStringLiteral("g"), {-16, 0});
    }
}

// Free fall from height h, or a mass lowered at speed v, onto an absorber below.
void falling(Sketch& s, bool freeFall) {
    const double cx = 260;
    s.ground({60, 300}, {540, 300});
    // The tip is at y = 150, and a 150 px body pointing down reaches the ground line at y = 300.
    s.absorber({cx, 150}, 90, 150);
    const QRectF m(cx - 55, 30, 110, 75);
    s.mass(m);
    if (freeFall) {
        // `h` is measured from the block's bottom (y = 105) to the absorber tip (y = 150), the
        // drop before contact.
        s.dimension({cx + 110, m.bottom()}, {cx + 110, 150}, QStringLiteral("h"), {18, 0});
        s.arrow({cx - 100, 40}, {cx - 100, 110}, kMotion, QStringLiteral("v"), {-16, 0});
    } else {
        QPainter& p = s.p();
        p.save();
        p.setPen(QPen(kInk, 2, Qt::DashLine));
        // The dashed vertical line from the top edge to the block marks the mass as hanging, in
        // contrast to the free-fall picture.
        p.drawLine(QPointF(cx, 0), QPointF(cx, m.top()));
        p.restore();
        s.arrow({cx - 100, 40}, {cx - 100, 110}, kMotion, QStringLiteral("v"), {-16, 0});
        s.text({cx + 120, 60}, QStringLiteral("F = 0"), kForce);
    }
}

// Inclined plane at angle alpha with the absorber at the foot (down) or at the top (up).
void incline(Sketch& s, bool freeFall, bool up, bool force) {
    const QPointF foot(80, 280);
    const QPointF top(520, 60);
    QPainter& p = s.p();
    p.save();
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(238, 240, 244));
    QPolygonF tri;
    tri << foot << top << QPointF(top.x(), foot.y());
    p.drawPolygon(tri);
    p.restore();
    s.ground(foot + QPointF(-40, 0), {560, foot.y()});
    // For foot (80, 280) and top (520, 60) the slope angle is atan2(−220, 440), about −26.6°. `u`
    // is the unit vector up the slope.
    const double ang = std::atan2(top.y() - foot.y(), top.x() - foot.x()); // negative
    const QPointF u(std::cos(ang), std::sin(ang));
    // (sin a, −cos a) is `u` turned 90° toward the upper left, away from the triangle's face.
    // Offsetting along it places parts on top of the slope, not inside it.
    const QPointF n(std::sin(ang), -std::cos(ang)); // outward normal (up-left)
    // Sweeping from 0° to the negative slope angle draws the angle mark counter-clockwise on
    // screen, from the ground up to the slope.
    s.arcArrow(foot, 70, 0, qRadiansToDegrees(ang), kBlue);
    s.text(foot + QPointF(95, -16), QStringLiteral("α"), kBlue);
    const double along = up ? 190 : 270;
    // The block's centre is 40 px off the surface, just over its 36 px half-height, so it rests
    // visibly on the slope.
    const QPointF mc = foot + u * along + n * 40;
    s.mass(QRectF(mc.x() - 50, mc.y() - 36, 100, 72), QStringLiteral("m"), qRadiansToDegrees(ang));
    if (up) {
        // Going up, the tip is 120 px further up the slope than the block's centre, leaving 70 px
        // past its 50 px half-width. The body points up the slope at the slope angle.
        const QPointF tip = foot + u * (along + 120) + n * 40;
        s.absorber(tip, qRadiansToDegrees(ang), 130);
        s.arrow(mc + n * 60 - u * 40, mc + n * 60 + u * 40, kMotion, QStringLiteral("v"), {0, -16});
    } else {
        const QPointF tip = foot + u * (along - 110) + n * 40;
        // Going down, the tip is 110 px below the centre, and the added 180° turns the body down
        // the slope toward the foot.
        s.absorber(tip, qRadiansToDegrees(ang) + 180, 120);
        s.arrow(mc + n * 60 + u * 40, mc + n * 60 - u * 40, kMotion, QStringLiteral("v"), {0, -16});
    }
    if (force) {
        const QPointF from = up ? mc - u * 120 : mc + u * 130;
        // Both force arrows end 52 px from the block's centre, 2 px short of its 50 px half-width,
        // so the head touches the block's side.
        const QPointF to = up ? mc - u * 52 : mc + u * 52;
        s.arrow(from, to, kForce, QStringLiteral("F"), {0, 18});
    }
    if (freeFall)
        s.dimension({top.x() + 30, foot.y() - (along + 90) * -u.y()}, {top.x() + 30, foot.y()},
                    QStringLiteral("h"), {16, 0});
}

// A swivelling arm around a pivot: torque M (or force F at rF), absorber at radius R.
void swivel(Sketch& s, bool torque, bool force, bool turnover) {
    const QPointF pv(110, 230);
    s.pivot(pv);
    // `turnover` raises the arm end by 110 px, so the arm slopes up toward the mass instead of
    // lying level.
    const QPointF end(470, turnover ? 120 : 230);
    s.arm(pv, end);
    s.mass(QRectF(end.x() - 45, end.y() - 40, 90, 80));
    s.dimension(pv + QPointF(0, 70), QPointF(end.x(), pv.y() + 70), QStringLiteral("L"), {0, 16});
    // The absorber stands at 60 % of the arm. On the level arm that is x = 110 + 0.6 × 360 = 326.
    // It sits 12 px above the arm and points up.
    const QPointF r = pv + (end - pv) * 0.6;
    s.absorber(r + QPointF(0, -12), -90, 110);
    s.dimension(pv + QPointF(0, 48), QPointF(r.x(), pv.y() + 48), QStringLiteral("R"), {0, 14});
    if (torque)
        s.arcArrow(pv, 42, 150, 290, kForce, QStringLiteral("M"));
    if (force) {
        // The force acts at 30 % of the arm, at x = 218 on the level arm. Its lever `rF` is
        // dimensioned 70 px above the pivot, opposite the L and R dimensions below.
        const QPointF at = pv + (end - pv) * 0.3;
        s.arrow(at + QPointF(0, 80), at + QPointF(0, 10), kForce, QStringLiteral("F"), {-18, 0});
        s.dimension(pv + QPointF(0, -70), QPointF(at.x(), pv.y() - 70), QStringLiteral("rF"),
                    {0, -14});
    }
    const double endAngle = qRadiansToDegrees(std::atan2(end.y() - pv.y(), end.x() - pv.x()));
    // The motion arc lies 10 px beyond the arm's end. It spans from 22° to 10° before the arm's
    // angle, so it reads as movement toward the arm's present position.
    s.arcArrow(pv, std::hypot(end.x() - pv.x(), end.y() - pv.y()) + 10, endAngle - 22,
               endAngle - 10, kMotion, QStringLiteral("v"));
}

// A pendulum swinging freely from height h onto an absorber.
void pendulum(Sketch& s) {
    const QPointF pv(200, 60);
    s.ground(pv + QPointF(-40, -14), pv + QPointF(40, -14), {0, -1});
    QPainter& p = s.p();
    p.save();
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(pv, 7, 7);
    p.restore();
    const QPointF low(200, 250);
    const QPointF start(370, 160);
    p.save();
    p.setPen(QPen(QColor(150, 158, 170), 2, Qt::DashLine));
    // The dashed line shows the released position at `start`. The arm is drawn at the lowest point
    // `low`, 90 px lower, which is the `h` dimensioned below.
    p.drawLine(pv, start);
    p.restore();
    s.arm(pv, low, 10);
    s.mass(QRectF(low.x() - 40, low.y() - 30, 80, 60));
    s.dimension({430, start.y()}, {430, low.y()}, QStringLiteral("h"), {16, 0});
    s.dimension({120, pv.y()}, {120, low.y()}, QStringLiteral("L"), {-16, 0});
    const QPointF hit(200, 160);
    // At 180° the body extends to the left of the tip, which lies 12 px left of the arm's line at
    // y = 160.
    s.absorber(hit + QPointF(-12, 0), 180, 130);
    s.arcArrow(pv, 150, 35, 70, kMotion, QStringLiteral("v"));
}

// Upright: a mass on a pivot tipping from the vertical onto an absorber.
void pendulumUpright(Sketch& s) {
    const QPointF pv(150, 470);
    s.pivot(pv);
    const QPointF top(150, 150);
    s.arm(pv, top, 12);
    s.mass(QRectF(top.x() - 45, top.y() - 40, 90, 80));
    s.dimension({60, pv.y()}, {60, top.y()}, QStringLiteral("L"), {-16, 0});
    s.absorber({180, 300}, 0, 100);
    s.text({230, 268}, QStringLiteral("R"), kBlue);
    // The motion arc lies at radius 370, 50 px beyond the 320 px arm. It runs from −92° to −72°,
    // tipping the mass clockwise from the vertical toward the absorber on the right.
    s.arcArrow(pv, 370, -92, -72, kMotion, QStringLiteral("v"));
    s.dimension({260, 120}, {260, 180}, QStringLiteral("h"), {16, 0});
}

// A turntable seen from above with a driving torque and a stop absorber.
void turntable(Sketch& s) {
    const QPointF c(240, 170);
    QPainter& p = s.p();
    p.save();
    QRadialGradient g(c, 130);
    g.setColorAt(0, QColor(230, 234, 240));
    g.setColorAt(1, kSteelLight);
    p.setBrush(g);
    p.setPen(QPen(kInk, 2));
    p.drawEllipse(c, 130, 130);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 8, 8);
    p.restore();
    s.mass(QRectF(c.x() + 40, c.y() - 90, 70, 50));
    s.arcArrow(c, 40, 160, 300, kForce, QStringLiteral("M"));
    s.arcArrow(c, 150, -80, -30, kMotion, QStringLiteral("v"));
    // Stop lug on the rim and the absorber standing against it.
    p.save();
    p.setBrush(kAbsorber);
    // The lug spans x = 358 to 380, reaching past the 130 px rim. The absorber at x = 370 below it
    // points down (90°) and stands against the lug's lower edge.
    p.drawRect(QRectF(c.x() + 118, c.y() - 6, 22, 18));
    p.restore();
    s.absorber({c.x() + 130, c.y() + 22}, 90, 120);
    // The radius dimension stops at 128 px rather than the 130 px rim, so its arrowhead stays
    // inside the outline.
    s.dimension(c, c + QPointF(128, 0), QStringLiteral("R"), {0, -14});
}

// Crane and trolley cases.
void crane(Sketch& s, int caseNo) {
    const double railY = 270;
    s.rail(20, 580, railY);
    // Cases 19 and 22 run one trolley against the end wall. Every other value is drawn as trolley
    // against trolley.
    if (caseNo == 19 || caseNo == 22) {
        s.wall(560, railY - 150, railY);
        s.trolley(180, railY, 170, QStringLiteral("m"));
        s.arrow({190, 110}, {290, 110}, kMotion, QStringLiteral("v"));
        s.arrow({90, railY - 60}, {176, railY - 60}, kForce, QStringLiteral("F"), {0, 18});
        if (caseNo == 19) {
            // Case 19 stacks two absorbers, and only the lower one carries the stroke mark, so the
            // `s` label appears once. Each tip is 60 px right of the trolley's edge at 350, and
            // the 150 px body reaches the wall at 560.
            s.absorber({410, railY - 90}, 0, 150, false);
            s.absorber({410, railY - 40}, 0, 150);
        } else {
            s.absorber({410, railY - 65}, 0, 150);
        }
        return;
    }
    // Trolley against trolley.
    s.trolley(60, railY, 150, QStringLiteral("m1"));
    s.trolley(400, railY, 150, QStringLiteral("m2"));
    s.arrow({80, 110}, {180, 110}, kMotion, QStringLiteral("v1"));
    s.arrow({530, 110}, {430, 110}, kMotion, QStringLiteral("v2"));
    s.arrow({30, railY - 40}, {58, railY - 40}, kForce, QStringLiteral("F"), {0, 18});
    if (caseNo == 20) {
        // The tip at x = 230 lies 20 px right of m1's edge at 210. The 170 px body reaches m2's
        // left edge at 400, so it reads as mounted on m2. Case 20 has one absorber; the remaining
        // case stacks two, as in case 19.
        s.absorber({230, railY - 65}, 0, 170);
    } else {
        s.absorber({230, railY - 90}, 0, 170, false);
        s.absorber({230, railY - 40}, 0, 170);
    }
}

const std::map<QString, Drawer>& drawers() {
    // Built once on first call, as a function-local static. Keys are case ids; `casePicture` looks
    // them up with `at`, which throws std::out_of_range for an id that has no drawer here.
    static const std::map<QString, Drawer> d = {
        {QStringLiteral("1"), [](Sketch& s) { horizontal(s, false, false, false); }},
        {QStringLiteral("2"), [](Sketch& s) { horizontal(s, true, false, false); }},
        {QStringLiteral("3"), [](Sketch& s) { horizontal(s, false, true, false); }},
        {QStringLiteral("4"), [](Sketch& s) { horizontal(s, false, false, true); }},
        {QStringLiteral("2.1"), [](Sketch& s) { verticalUpright(s, true); }},
        {QStringLiteral("2.2"), [](Sketch& s) { verticalUpright(s, false); }},
        {QStringLiteral("6"), [](Sketch& s) { falling(s, true); }},
        {QStringLiteral("10"), [](Sketch& s) { falling(s, false); }},
        {QStringLiteral("6.1"), [](Sketch& s) { incline(s, true, false, false); }},
        {QStringLiteral("6.1a"), [](Sketch& s) { incline(s, false, true, true); }},
        {QStringLiteral("6.1b"), [](Sketch& s) { incline(s, false, false, true); }},
        {QStringLiteral("5"), [](Sketch& s) { swivel(s, true, false, false); }},
        {QStringLiteral("6.2"), [](Sketch& s) { pendulum(s); }},
        {QStringLiteral("7"), [](Sketch& s) { turntable(s); }},
        {QStringLiteral("8"), [](Sketch& s) { swivel(s, true, false, true); }},
        {QStringLiteral("9"), [](Sketch& s) { swivel(s, false, true, false); }},
        {QStringLiteral("6.2a"), [](Sketch& s) { pendulumUpright(s); }},
        {QStringLiteral("19"), [](Sketch& s) { crane(s, 19); }},
        {QStringLiteral("20"), [](Sketch& s) { crane(s, 20); }},
        {QStringLiteral("21"), [](Sketch& s) { crane(s, 21); }},
        {QStringLiteral("22"), [](Sketch& s) { crane(s, 22); }},
    };
    return d;
}

bool save(const QImage& img, const QString& path) {
    // QImage::save picks the file format from the path's suffix. On failure the path is reported,
    // and false lets callers keep going while remembering the error.
    if (img.save(path))
        return true;
    std::fprintf(stderr, "qel_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

QImage casePicture(const CaseInfo& c, bool talix) {
    // The upright size is used for cases flagged as upright, such as the ones drawn by
    // verticalUpright and pendulumUpright, whose coordinates assume the 300 × 550 canvas. The
    // others assume 600 × 330.
    QImage img(c.upright ? QSize(kUprightW, kUprightH) : QSize(kLandscapeW, kLandscapeH),
               QImage::Format_RGB32);
    Sketch s(img, talix);
    drawers().at(c.id)(s);
    // The Talix picture is the same drawing with profile dampers (through the Sketch flag) and a
    // bold orange "TALIX" label, right-aligned 10 px from the top-right corner.
    if (talix) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(16);
        f.setBold(true);
        s.p().setFont(f);
        s.p().setPen(kTalix.darker(120));
        s.p().drawText(QRectF(0, 4, img.width() - 10, 22), Qt::AlignRight, QStringLiteral("TALIX"));
    }
    return img;
}

QImage logo(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    // The transparent fill lets the logo sit on any background; the ARGB32 format keeps that alpha
    // when saved as PNG.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Emblem: a blue disc with a white absorber rod.
    const double d = h - 4;
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(2, 2, d, d));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(2 + d * 0.18, 2 + d * 0.42, d * 0.64, d * 0.16), 3, 3);
    p.drawRect(QRectF(2 + d * 0.18, 2 + d * 0.3, d * 0.08, d * 0.4));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The lettering is 62 % of the height: 48 px gives 29 px and 240 px gives 148 px. It begins 10
    // px right of the disc and is vertically centred.
    f.setPixelSize(static_cast<int>(h * 0.62));
    p.setFont(f);
    p.setPen(kBlue);
    p.drawText(QRectF(d + 10, 0, w - d - 10, h), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("QEL"));
    return img;
}

// The program icon at `size` pixels: the logo's emblem, a blue disc with a white absorber, drawn
// for each size rather than scaled, so that the small sizes stay sharp.
QImage programIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin is 3 % of the size: at 64 px it is 1.92 px and the disc is 60.16 px across. The
    // bar's corner radius scales with the disc, so a 16 px icon keeps the same shape.
    const double m = size * 0.03;
    const double d = size - 2 * m;
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(m, m, d, d));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(m + d * 0.18, m + d * 0.42, d * 0.64, d * 0.16), d * 0.05, d * 0.05);
    p.drawRect(QRectF(m + d * 0.18, m + d * 0.3, d * 0.08, d * 0.4));
    return img;
}

QImage groupPicture(CaseGroup g) {
    QImage img(56, 56, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2));
    p.setBrush(kSteelLight);
    // A smaller arrow for the 56 px group pictures: a 9 px head at ±0.5 rad, drawn within
    // save/restore so the outline pen and brush stay in effect for the shapes.
    const auto arrowTo = [&](QPointF a, QPointF b) {
        p.save();
        p.setPen(QPen(kMotion, 3));
        p.drawLine(a, b);
        const double ang = std::atan2(b.y() - a.y(), b.x() - a.x());
        QPolygonF h;
        h << b << b - QPointF(std::cos(ang - 0.5), std::sin(ang - 0.5)) * 9
          << b - QPointF(std::cos(ang + 0.5), std::sin(ang + 0.5)) * 9;
        p.setPen(Qt::NoPen);
        p.setBrush(kMotion);
        p.drawPolygon(h);
        p.restore();
    };
    // A group value without a case here leaves the picture fully transparent.
    switch (g) {
    case CaseGroup::Horizontal:
        p.drawRect(QRectF(14, 24, 22, 18));
        p.drawLine(QPointF(4, 44), QPointF(52, 44));
        arrowTo({4, 16}, {34, 16});
        break;
    case CaseGroup::Vertikal:
        p.drawRect(QRectF(10, 8, 20, 18));
        p.drawLine(QPointF(4, 50), QPointF(40, 50));
        arrowTo({44, 8}, {44, 40});
        break;
    case CaseGroup::SchiefeEbene: {
        QPolygonF tri;
        tri << QPointF(4, 50) << QPointF(52, 50) << QPointF(52, 16);
        p.drawPolygon(tri);
        arrowTo({40, 10}, {12, 30});
        break;
    }
    case CaseGroup::Rotation:
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(28, 28), 5, 5);
        p.setBrush(kSteelLight);
        p.drawRect(QRectF(30, 23, 20, 10));
        p.save();
        p.setPen(QPen(kMotion, 3));
        p.setBrush(Qt::NoBrush);
        // QPainter arc angles are in sixteenths of a degree, so this draws an arc starting at 30°
        // and spanning 200° counter-clockwise.
        p.drawArc(QRectF(8, 8, 40, 40), 30 * 16, 200 * 16);
        p.restore();
        break;
    case CaseGroup::Krananwendungen:
        p.drawRect(QRectF(8, 20, 26, 16));
        p.setBrush(kInk);
        p.drawEllipse(QPointF(14, 40), 4, 4);
        p.drawEllipse(QPointF(28, 40), 4, 4);
        p.drawLine(QPointF(2, 45), QPointF(54, 45));
        arrowTo({10, 10}, {40, 10});
        break;
    }
    return img;
}

} // namespace

// Draws the catalogue's product and accessory pictures into "sha" and "acc" below `out`.
int drawCatalogue(const QString& sources, const QDir& out) {
    // Any unset or unreadable folder that yields no product or no accessory names stops here
    // before any folder is created.
    const CataloguePictureNames names = cataloguePictureNames(sources);
    if (names.products.isEmpty() || names.accessories.isEmpty()) {
        std::fprintf(stderr, "qel_pictures: no picture names in %s\n", qPrintable(sources));
        return 1;
    }
    // && skips creating "acc" when "sha" cannot be created. `ok` then stays false, and the saves
    // below still run and report each path they cannot write.
    bool ok = QDir().mkpath(out.filePath(QStringLiteral("sha"))) &&
              QDir().mkpath(out.filePath(QStringLiteral("acc")));
    for (const QString& n : names.products)
        ok &= save(productPicture(n), out.filePath(QStringLiteral("sha/") + n));
    for (const QString& n : names.accessories)
        ok &= save(accessoryPicture(n), out.filePath(QStringLiteral("acc/") + n));
    return ok ? 0 : 1;
}

// Lists every catalogue picture name without a file; fails when there is one.
int checkCatalogue(const QString& sources, const QDir& pictures) {
    const CataloguePictureNames names = cataloguePictureNames(sources);
    int missing = 0;
    const auto check = [&](const QString& sub, const QStringList& list) {
        for (const QString& n : list) {
            // A name counts as present if the file exists either as named or with ".jpg" appended.
            const QString base = pictures.filePath(sub + u'/' + n);
            if (!QFileInfo(base).isFile() && !QFileInfo(base + QStringLiteral(".jpg")).isFile()) {
                std::fprintf(stderr, "missing picture: %s/%s\n", qPrintable(sub), qPrintable(n));
                ++missing;
            }
        }
    };
    check(QStringLiteral("sha"), names.products);
    check(QStringLiteral("acc"), names.accessories);
    std::printf("%lld product and %lld accessory picture names, %d without a file\n",
                static_cast<long long>(names.products.size()),
                static_cast<long long>(names.accessories.size()), missing);
    // Success needs no missing file and at least one product name. An empty product list fails
    // even though nothing is reported missing.
    return missing == 0 && !names.products.isEmpty() ? 0 : 1;
}

int main(int argc, char* argv[]) {
    // Setting the offscreen platform before QGuiApplication is constructed lets the tool run
    // without a display. QGuiApplication is still needed for font rendering in QPainter.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The four-argument forms are matched first. Any other call whose first argument is not
    // "--icons" is treated as an output folder.
    if (argc == 4 && QByteArray(argv[1]) == "--catalogue")
        return drawCatalogue(QString::fromLocal8Bit(argv[2]), QDir(QString::fromLocal8Bit(argv[3])));
    if (argc == 4 && QByteArray(argv[1]) == "--check")
        return checkCatalogue(QString::fromLocal8Bit(argv[2]), QDir(QString::fromLocal8Bit(argv[3])));
    // "--icons" needs both a folder and an icon name, so fewer than four arguments prints the
    // usage.
    if (argc < 2 || (std::strcmp(argv[1], "--icons") == 0 && argc < 4)) {
        std::fprintf(stderr, "usage: qel_pictures <output folder>\n"
                             "       qel_pictures --icons <hicolor folder> <icon name>\n");
        return 2;
    }
    // The icons of the desktop's hicolor theme: <folder>/<N>x<N>/apps/<name>.png.
    if (std::strcmp(argv[1], "--icons") == 0) {
        const QDir theme(QString::fromLocal8Bit(argv[2]));
        bool ok = true;
        // Eight sizes are written, each drawn fresh by programIcon rather than scaled. For size 48
        // the file is <folder>/48x48/apps/<name>.png.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString folder = QStringLiteral("%1x%1/apps").arg(size);
            // When mkpath fails the icon is not attempted, but `ok` records the failure and the
            // loop moves on to the next size.
            ok &= theme.mkpath(folder) &&
                  save(programIcon(size), theme.filePath(folder + u'/' +
                                                         QString::fromLocal8Bit(argv[3]) +
                                                         QStringLiteral(".png")));
        }
        return ok ? 0 : 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "qel_pictures: cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const CaseInfo& c : catalogueCases()) {
        // `base` drops the last four characters of the picture name, which removes a
        // four-character extension such as ".jpg".
        const QString base = c.picture.left(c.picture.size() - 4);
        ok &= save(casePicture(c, false), out.filePath(c.picture));
        const QString talix = TalixVariant(base);
        // A Talix picture is written only when TalixVariant gives a name different from the base,
        // so cases without a variant produce one file.
        if (talix != base)
            ok &= save(casePicture(c, true), out.filePath(talix + QStringLiteral(".jpg")));
    }
    ok &= save(logo(180, 48), out.filePath(QStringLiteral("qel_logo.png")));
    // The letterhead logo of the shipped settings, sharp at print resolution.
    ok &= save(logo(900, 240), out.filePath(QStringLiteral("qel_letterhead.png")));
    ok &= save(programIcon(64), out.filePath(QStringLiteral("qel_icon.png")));
    // Group pictures are saved under the icon name each group gives, with its format taken from
    // that name's suffix.
    for (const GroupInfo& g : caseGroups())
        ok &= save(groupPicture(g.group), out.filePath(g.icon));
    return ok ? 0 : 1;
}
