// SPDX-License-Identifier: MIT
#include "CapacityGauge.hpp"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr int kMargin = 2;

// The coloured scale leaves two pixels of margin on each side of the picture.
int scaleWidth(int width) { return width - 4; }
int rounded(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

// Example: a width of 104 gives a scale of 100, so 50% lands at x = 2 + 50 = 52.
int gaugeMarkerX(double percent, int width) {
    return kMargin + rounded(percent / 100.0 * scaleWidth(width));
}

QColor gaugeColourAt(int x, int width, bool hourly) {
    const int w = scaleWidth(width);
    // With a scale of 100, red starts at x = 82. The hourly gauge is green from the start up to
    // that point, and the other gauge is green only strictly between x = 12 and x = 82.
    const int redFrom = kMargin + rounded(0.8 * w);
    if (hourly)
        return x < redFrom ? kGaugeGreen : kGaugeRed;
    const int greenFrom = kMargin + rounded(0.1 * w);
    return x > greenFrom && x < redFrom ? kGaugeGreen : kGaugeRed;
}

void paintCapacityGradient(QPainter& p, int W, int H, double percent, bool hourly) {
    const int w = scaleWidth(W);
    p.save();
    p.fillRect(QRectF(0, 0, W, H), Qt::white);
    // One-pixel columns, each coloured by gaugeColourAt, so the colour bands match the marker
    // positions exactly.
    for (int x = kMargin; x <= kMargin + w; ++x)
        p.fillRect(QRectF(x, 5, 1, H - 9), gaugeColourAt(x, W, hourly));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(kMargin, 4), QPoint(kMargin + w + 1, H - 4)));
    // A utilisation beyond the scale keeps its marker inside the picture.
    const int x = std::clamp(gaugeMarkerX(percent, W), 1, W - 3);
    p.drawLine(x, 0, x, 3);
    p.drawLine(x, H - 3, x, H);
    p.drawRect(QRect(QPoint(x - 1, 3), QPoint(x + 2, H - 3)));
    p.restore();
}

void drawCapacityGradient(QImage& image, double percent, bool hourly) {
    QPainter p(&image);
    paintCapacityGradient(p, image.width(), image.height(), percent, hourly);
}

QImage capacityGauge(int width, int height, double percent, bool hourly) {
    QImage img(width, height, QImage::Format_RGB32);
    // drawCapacityGradient's painter ends when that call returns, before the image is handed out.
    drawCapacityGradient(img, percent, hourly);
    return img;
}

} // namespace reports
