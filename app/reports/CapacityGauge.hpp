// SPDX-License-Identifier: MIT
// The bar gauges of the utilisations (`SetCapacityGradient`): a scale green in its good range and
// red outside, framed, with a marker at the utilisation.
#pragma once

#include <QColor>
#include <QImage>

class QPainter;

namespace reports {

inline const QColor kGaugeGreen(200, 255, 200);
inline const QColor kGaugeRed(255, 100, 100);

// x of the marker on a gauge `width` pixels wide for a utilisation of `percent`.
int gaugeMarkerX(double percent, int width);
// Colour of the scale at column x: the per-stroke gauge is green strictly between 10 % and 80 %
// of the scale, the per-hour gauge (`hourly`) below 80 %.
QColor gaugeColourAt(int x, int width, bool hourly);
// Paints a gauge W by H units at the painter's origin (the painter may scale it).
void paintCapacityGradient(QPainter& p, int W, int H, double percent, bool hourly);
// Draws the gauge into `image` (white background, scale, frame, marker).
void drawCapacityGradient(QImage& image, double percent, bool hourly);
// A gauge image of the given size.
QImage capacityGauge(int width, int height, double percent, bool hourly);

} // namespace reports
