// SPDX-License-Identifier: MIT
// Draws a PlotSpec with QPainter: title, axes with readable tick steps, grid, curves, markers,
// legend. Sizes follow the painter's font (its pixel size on the painter's device).
#pragma once

#include "PlotSpec.hpp"

#include <QColor>
#include <QRectF>

class QPainter;

namespace plot {

// Tick marks of an axis: first, first + step, ... last; `decimals` shows every tick exactly.
struct Ticks {
    double first = 0;
    double step = 1;
    double last = 1;
    int decimals = 0;
    int count() const;
};

// Ticks covering lo..hi with at most `most` steps (at least 1), each step 1, 2, 2.5 or 5 times
// a power of ten. An empty or non-finite range gets a unit range around its value.
Ticks niceTicks(double lo, double hi, int most);

// Colour of a series style.
QColor styleColour(int style);

// Draws `spec` into `frame` (painter coordinates). Nothing is drawn outside the frame.
void drawPlot(QPainter& painter, const QRectF& frame, const PlotSpec& spec);

} // namespace plot
