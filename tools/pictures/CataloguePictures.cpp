// SPDX-License-Identifier: MIT
// Product and accessory pictures of the catalogue: one clean side view per picture name that the
// catalogue sources use ("picname" columns), drawn in the style of the case pictures. Products
// go to "sha", accessories (the accessory tables "accs*.csv") to "acc"; each file is named
// exactly as the catalogue names it.
#include "CataloguePictures.hpp"
#include "Palette.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

// Four colours are references to the shared palette, so a palette change reaches these pictures.
// The other three are local.
const QColor& kInk = palette::ink;
const QColor& kSteel = palette::steel;
const QColor kSteelLight(200, 214, 232);
const QColor kStainless(215, 222, 228);
const QColor kBlack(52, 56, 62);
const QColor& kBlue = palette::blue;
const QColor& kOrange = palette::orange;

// Every drawing function below uses absolute pixel coordinates in this 480 by 320 canvas.
constexpr int kW = 480;
constexpr int kH = 320;

// A cylindrical part seen from the side, shaded like turned steel.
void cylinder(QPainter& p, const QRectF& r, const QColor& c) {
    // The vertical gradient is brightest at 35% of the height, which gives the turned look.
    // cylinder() leaves the ink pen of width 2 set, and later shapes inherit it unless they set
    // their own.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.lighter(130));
    g.setColorAt(0.35, c.lighter(160));
    g.setColorAt(1, c.darker(130));
    p.setBrush(g);
    p.setPen(QPen(kInk, 2));
    p.drawRect(r);
}

// Thread: fine slanted lines over a cylinder.
void thread(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(QPen(kInk.lighter(150), 1));
    // The slants are spaced 7 px apart, each 4 px wide and inset one pixel from top and bottom.
    for (double x = r.left() + 4; x < r.right() - 2; x += 7)
        p.drawLine(QPointF(x, r.top() + 1), QPointF(x + 4, r.bottom() - 1));
    p.restore();
}

// A hexagon nut seen from the side: three faces.
void nut(QPainter& p, double x, double cy, double w, double h) {
    cylinder(p, QRectF(x, cy - h / 2, w, h), kSteel);
    p.setPen(QPen(kInk, 1.5));
    // Two lines at a quarter of the height above and below the centre split the side into three
    // faces. The pen is left at ink width 1.5.
    p.drawLine(QPointF(x, cy - h / 4), QPointF(x + w, cy - h / 4));
    p.drawLine(QPointF(x, cy + h / 4), QPointF(x + w, cy + h / 4));
}

void caption(QPainter& p, const QString& text) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kBlue);
    // The caption sits right-aligned in a 32 px strip just above the bottom edge, which is why the
    // drawings centre 16 px above the middle.
    p.drawText(QRectF(12, kH - 40, kW - 24, 32), Qt::AlignRight | Qt::AlignVCenter, text);
}

// Shape of an absorber family.
struct Absorber {
    // These defaults describe a threaded absorber with nuts and a cap. absorberOf only changes
    // them by name.
    double bodyLength = 220, bodyDia = 70, rodDia = 18, rodLength = 90;
    QColor body = kSteel;
    bool threadBody = true, nuts = true, cap = true, adjust = false, spring = false,
         flange = false, tank = false;
};

Absorber absorberOf(const QString& n) {
    // The rules run in order and later ones win. "ke_mini_v4a" becomes 170/44/12 (mini), then
    // stainless (v4a), then adjustable with darker steel, because the ke rule overrides the body
    // colour. A "kb" name is large and then gets a 120 px rod.
    Absorber a;
    if (n.contains(u"mini")) {
        a.bodyLength = 170;
        a.bodyDia = 44;
        a.rodDia = 12;
    }
    if (n.contains(u"large") || n.startsWith(u"ks") || n.startsWith(u"zw") ||
        n.startsWith(u"zvz") || n.startsWith(u"kb")) {
        a.bodyLength = 250;
        a.bodyDia = 110;
        a.rodDia = 32;
        a.threadBody = false;
        a.flange = true;
    }
    // A stainless body is chosen by "v4a" or by "x_" anywhere in the name, not only at its start.
    if (n.contains(u"v4a") || n.contains(u"x_"))
        a.body = kStainless;
    if (n.startsWith(u"ke")) {
        a.adjust = true;
        a.body = kSteel.darker(110);
    }
    if (n.startsWith(u"zv_soft"))
        a.spring = true;
    if (n.startsWith(u"kb"))
        a.cap = true, a.rodLength = 120;
    // "ko" bodies are black and unthreaded, and have a tank on top.
    if (n.startsWith(u"ko")) {
        a.body = kBlack;
        a.threadBody = false;
        a.tank = true;
    }
    if (n.startsWith(u"fkv") || n.startsWith(u"vr"))
        a.flange = true;
    return a;
}

void drawAbsorber(QPainter& p, const QString& n) {
    const Absorber a = absorberOf(n);
    // total adds 30 px for the 26 px cap and a margin. With the defaults, total = 220 + 90 + 30 =
    // 340 and x0 = (480 - 340)/2 = 70, so the body spans 70 to 290, the rod 290 to 380 and the cap
    // 380 to 406.
    const double cy = kH / 2 - 16;
    const double total = a.bodyLength + a.rodLength + 30;
    const double x0 = (kW - total) / 2;
    // Body with thread, nuts, flange or tank.
    const QRectF body(x0, cy - a.bodyDia / 2, a.bodyLength, a.bodyDia);
    cylinder(p, body, a.body);
    if (a.threadBody)
        thread(p, body.adjusted(6, 2, -6, -2));
    if (a.nuts) {
        // absorberOf never clears nuts, so every absorber gets two 22 px nuts. They sit at 62% of
        // the body length, 26 px apart, and are 1.35 times the body diameter tall.
        nut(p, x0 + a.bodyLength * 0.62, cy, 22, a.bodyDia * 1.35);
        nut(p, x0 + a.bodyLength * 0.62 + 26, cy, 22, a.bodyDia * 1.35);
    }
    if (a.flange)
        cylinder(p, QRectF(x0 + a.bodyLength - 18, cy - a.bodyDia * 0.85, 18, a.bodyDia * 1.7), kSteel);
    if (a.adjust) {
        // The adjusting knob sits 26 px before the body, in orange, with grooves every 6 px.
        cylinder(p, QRectF(x0 - 26, cy - a.bodyDia * 0.55, 26, a.bodyDia * 1.1), kOrange);
        p.setPen(QPen(kInk, 1));
        for (double y = cy - a.bodyDia * 0.5; y < cy + a.bodyDia * 0.5; y += 6)
            p.drawLine(QPointF(x0 - 26, y), QPointF(x0, y));
    }
    if (a.tank)
        cylinder(p, QRectF(x0 + 20, cy - a.bodyDia / 2 - 30, a.bodyLength * 0.5, 30), kBlack.lighter(140));
    // Piston rod and its cap.
    const double rx = x0 + a.bodyLength;
    cylinder(p, QRectF(rx, cy - a.rodDia / 2, a.rodLength, a.rodDia), kStainless);
    if (a.spring) {
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath s;
        // The spring zigzags over the rod, 1.9 rod diameters tall, one tooth per 12 px. It stops
        // before the last 8 px: with a 90 px rod, teeth start at rx + 4 through rx + 76, which
        // gives seven teeth ending at rx + 88.
        const double h = a.rodDia * 1.9;
        s.moveTo(rx + 4, cy + h / 2);
        for (double x = rx + 4; x < rx + a.rodLength - 8; x += 12) {
            s.lineTo(x + 6, cy - h / 2);
            s.lineTo(x + 12, cy + h / 2);
        }
        p.drawPath(s);
    }
    if (a.cap) {
        // The cap follows the rod end, 26 px long and 2.4 rod diameters tall.
        const QRectF cap(rx + a.rodLength, cy - a.rodDia * 1.2, 26, a.rodDia * 2.4);
        QLinearGradient g(cap.topLeft(), cap.bottomLeft());
        g.setColorAt(0, kBlack.lighter(170));
        g.setColorAt(1, kBlack);
        p.setBrush(g);
        p.setPen(QPen(kInk, 2));
        p.drawRoundedRect(cap, 8, 8);
    }
    // Centre line.
    p.setPen(QPen(kBlue, 1, Qt::DashDotLine));
    // The dash-dot centre line starts 34 px before the body, clearing the 26 px knob, and ends 14
    // px past total.
    p.drawLine(QPointF(x0 - 34, cy), QPointF(x0 + total + 14, cy));
}

// Profile dampers, damping plates and clamping units.
void drawOtherProduct(QPainter& p, const QString& n) {
    const double cy = kH / 2 - 16;
    // productPicture sends talix, quon, fvb, nvb and sp names here. Only talix and quon have their
    // own shapes; the rest get a housing.
    if (n.startsWith(u"talix")) {
        // A hollow elastomer profile on its mounting plate.
        p.setBrush(kSteelLight);
        p.setPen(QPen(kInk, 2));
        p.drawRect(QRectF(120, cy + 60, 240, 16));
        QPainterPath prof;
        prof.addRoundedRect(QRectF(150, cy - 70, 180, 130), 60, 60);
        QPainterPath hole;
        hole.addEllipse(QRectF(195, cy - 35, 90, 60));
        p.setBrush(kOrange);
        // Subtracting the ellipse cuts a real hole, so the white background shows through the
        // hollow profile.
        p.drawPath(prof.subtracted(hole));
        return;
    }
    if (n.startsWith(u"quon")) {
        QLinearGradient g(0, cy - 30, 0, cy + 30);
        g.setColorAt(0, QColor(90, 90, 96));
        g.setColorAt(1, QColor(40, 40, 44));
        p.setBrush(g);
        p.setPen(QPen(kInk, 2));
        p.drawRoundedRect(QRectF(90, cy - 26, 300, 52), 6, 6);
        p.setBrush(kSteelLight);
        // These are three fixing studs under the plate.
        for (double x : {130.0, 230.0, 330.0})
            p.drawRect(QRectF(x, cy + 26, 20, 26));
        return;
    }
    // Brakes and positioning units: a housing on a rod or rail.
    const bool rail = n.startsWith(u"nv") || n.startsWith(u"sp");
    p.setPen(QPen(kInk, 2));
    if (rail) {
        p.setBrush(kSteelLight);
        p.drawRect(QRectF(40, cy + 40, 400, 26));
    } else {
        cylinder(p, QRectF(40, cy - 12, 400, 24), kStainless);
    }
    // On a rail the housing ends exactly at the rail's top (cy - 70 + 110 = cy + 40). On a rod it
    // is 140 px tall, enough to enclose the 24 px rod.
    const QRectF housing(150, cy - 70, 180, rail ? 110 : 140);
    QLinearGradient g(housing.topLeft(), housing.bottomLeft());
    g.setColorAt(0, kBlue.lighter(160));
    g.setColorAt(1, kBlue);
    p.setBrush(g);
    p.drawRoundedRect(housing, 10, 10);
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(housing.right() - 26, housing.top() + 24), 9, 9);
}

// Accessories: mounting flanges, brackets, nuts, stop collars, caps and switches.
void drawAccessory(QPainter& p, const QString& code) {
    const double cy = kH / 2 - 16;
    const double cx = kW / 2;
    p.setPen(QPen(kInk, 2));
    if (code.startsWith(u"ff")) {
        // Damping cap: a domed polyurethane cap with its threaded bore, seen from the side.
        QLinearGradient g(0, cy - 70, 0, cy + 70);
        g.setColorAt(0, kOrange.lighter(130));
        g.setColorAt(1, kOrange.darker(120));
        p.setBrush(g);
        QPainterPath cap;
        cap.moveTo(cx - 90, cy + 60);
        cap.lineTo(cx - 90, cy - 20);
        cap.cubicTo(cx - 90, cy - 80, cx + 90, cy - 80, cx + 90, cy - 20);
        cap.lineTo(cx + 90, cy + 60);
        cap.closeSubpath();
        p.drawPath(cap);
        p.setBrush(Qt::white);
        // The white bore is drawn over the cap, with thread lines every 8 px.
        p.drawRect(QRectF(cx - 30, cy + 10, 60, 50));
        p.setPen(QPen(kInk.lighter(150), 1));
        for (double y = cy + 16; y < cy + 58; y += 8)
            p.drawLine(QPointF(cx - 30, y), QPointF(cx + 30, y));
        return;
    }
    if (code.startsWith(u"fl") || code.startsWith(u"fb")) {
        // Flange: a plate with a threaded bore and two fixing holes, seen from the front.
        p.setBrush(kSteelLight);
        p.drawRoundedRect(QRectF(cx - 150, cy - 80, 300, 160), 14, 14);
        p.setBrush(Qt::white);
        // The bore has an outer radius of 46 and a thin root circle of 38, with fixing holes 110
        // px to either side.
        p.drawEllipse(QPointF(cx, cy), 46, 46);
        for (double dx : {-110.0, 110.0})
            p.drawEllipse(QPointF(cx + dx, cy), 14, 14);
        p.setPen(QPen(kInk.lighter(150), 1));
        p.drawEllipse(QPointF(cx, cy), 38, 38);
        return;
    }
    if (code.startsWith(u"bk") || code.startsWith(u"bv") || code.startsWith(u"hf")) {
        // Bracket: an angle with a bore.
        p.setBrush(kSteelLight);
        QPolygonF angle;
        // The L-shaped outline has a 280 by 30 foot and a 30 px upright reaching cy - 90. The two
        // ellipses are slots, one in each leg.
        angle << QPointF(cx - 140, cy + 80) << QPointF(cx + 140, cy + 80) << QPointF(cx + 140, cy + 50)
              << QPointF(cx - 110, cy + 50) << QPointF(cx - 110, cy - 90) << QPointF(cx - 140, cy - 90);
        p.drawPolygon(angle);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx - 125, cy - 20), 10, 30);
        p.drawEllipse(QPointF(cx + 40, cy + 65), 28, 10);
        return;
    }
    if (code.startsWith(u"sk") || code.startsWith(u"ok") || code.startsWith(u"ot") ||
        code.startsWith(u"ausf")) {
        // Cap or head: a rounded button with its shank.
        cylinder(p, QRectF(cx - 20, cy - 20, 120, 40), kStainless);
        QLinearGradient g(0, cy - 60, 0, cy + 60);
        g.setColorAt(0, kBlack.lighter(170));
        g.setColorAt(1, kBlack);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(cx - 110, cy - 60, 90, 120), 30, 30);
        return;
    }
    if (code.startsWith(u"ps") || code.startsWith(u"sw") || code.startsWith(u"es")) {
        // Proximity switch with its cable.
        cylinder(p, QRectF(cx - 140, cy - 22, 200, 44), kSteel);
        thread(p, QRectF(cx - 134, cy - 20, 160, 40));
        // The cable is an 8 px black, round-capped curve from the sensor's right end, dropping 80
        // px.
        p.setPen(QPen(kBlack, 8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath cable;
        cable.moveTo(cx + 60, cy);
        cable.cubicTo(cx + 120, cy, cx + 110, cy + 80, cx + 170, cy + 80);
        p.drawPath(cable);
        return;
    }
    if (code.startsWith(u"rz") || code.startsWith(u"sh") || code.startsWith(u"ah")) {
        // Stop collar: a sleeve with a shoulder.
        cylinder(p, QRectF(cx - 120, cy - 50, 150, 100), kSteelLight);
        thread(p, QRectF(cx - 114, cy - 48, 138, 96));
        cylinder(p, QRectF(cx + 30, cy - 70, 60, 140), kSteel);
        p.setPen(QPen(kBlue, 1, Qt::DashDotLine));
        p.drawLine(QPointF(cx - 150, cy), QPointF(cx + 120, cy));
        return;
    }
    // Any other part: a hexagon nut seen from the front.
    p.setBrush(kSteelLight);
    QPolygonF hex;
    for (int i = 0; i < 6; ++i)
        hex << QPointF(cx + 90 * std::cos(M_PI / 3 * i), cy + 90 * std::sin(M_PI / 3 * i));
    p.drawPolygon(hex);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx, cy), 42, 42);
}

QImage canvas() {
    // An opaque RGB32 image filled white, so the saved pictures have no transparency.
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The family code of a picture name: "acc_fl45.png" -> "fl", "kv_compact.png" -> "kv".
QString stem(const QString& name) { return QFileInfo(name).completeBaseName().toLower(); }

// Reads the picture names of one catalogue source: the values of its "picname" column.
QStringList pictureNames(const QString& csvPath) {
    // A file that cannot be opened, or a header without a "picname" column, gives an empty list.
    // Duplicates within the file are kept, and the caller removes them.
    QFile f(csvPath);
    QStringList names;
    if (!f.open(QIODevice::ReadOnly))
        return names;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int column = -1;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(u'#') || line.trimmed().isEmpty())
            continue;
        // The sources quote texts that hold commas; picture names never do.
        static const QRegularExpression split(QStringLiteral(",(?=(?:[^\"]*\"[^\"]*\")*[^\"]*$)"));
        const QStringList cells = line.split(split);
        // The first line that is neither a comment nor blank is the header. A cell matches when
        // its text before any ':' is "picname", and if several match, the last one wins.
        if (column < 0) {
            for (int i = 0; i < cells.size(); ++i)
                if (cells[i].section(u':', 0, 0).trimmed() == u"picname")
                    column = i;
            if (column < 0)
                return names;
            continue;
        }
        // A row too short to reach the column is skipped. One pair of surrounding quotes is
        // stripped, and a lone quote character stays as it is.
        if (column < cells.size()) {
            QString n = cells[column].trimmed();
            if (n.startsWith(u'"') && n.endsWith(u'"') && n.size() >= 2)
                n = n.mid(1, n.size() - 2);
            if (!n.isEmpty())
                names << n;
        }
    }
    return names;
}

} // namespace

CataloguePictureNames cataloguePictureNames(const QString& catalogueFolder) {
    CataloguePictureNames out;
    QSet<QString> products, accessories;
    const QDir dir(catalogueFolder);
    // The files are visited in name order. Names from files starting with "accs" count as
    // accessories and all others as products. The sets merge duplicates across files, and sorting
    // gives a stable order despite the sets' arbitrary iteration.
    for (const QString& file : dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        const bool acc = file.startsWith(u"accs");
        for (const QString& n : pictureNames(dir.filePath(file)))
            (acc ? accessories : products).insert(n);
    }
    out.products = QStringList(products.begin(), products.end());
    out.accessories = QStringList(accessories.begin(), accessories.end());
    out.products.sort();
    out.accessories.sort();
    return out;
}

QImage productPicture(const QString& name) {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // stem() lowercases the name, so the prefix tests all compare lower case.
    const QString s = stem(name);
    if (s.startsWith(u"talix") || s.startsWith(u"quon") || s.startsWith(u"fvb") ||
        s.startsWith(u"nvb") || s.startsWith(u"sp"))
        drawOtherProduct(p, s);
    else
        drawAbsorber(p, s);
    // The caption is the text before the first underscore, upper-cased: "kv_compact.png" reads
    // "KV".
    caption(p, s.section(u'_', 0, 0).toUpper());
    return img;
}

QImage accessoryPicture(const QString& name) {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QString code = stem(name);
    // The "acc_" prefix is dropped before the prefix tests: "acc_fl45.png" becomes "fl45" and is
    // captioned "FL45".
    if (code.startsWith(u"acc_"))
        code = code.mid(4);
    drawAccessory(p, code);
    // A version accessory ("ausführungok") is named by the extension it adds to the type.
    const QString version = QStringLiteral("ausführung");
    // A version code is captioned as a dash plus the rest after "ausführung": "ausführungok" reads
    // "-OK".
    caption(p, code.startsWith(version) ? u'-' + code.mid(version.size()).toUpper() : code.toUpper());
    return img;
}
