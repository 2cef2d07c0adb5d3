// SPDX-License-Identifier: MIT
// What a plot shows: curves, labelled markers, titles. Plain data (QtCore), built by the rules
// that know the figures and drawn by Plot.hpp on any painter.
#pragma once

#include <QLocale>
#include <QPointF>
#include <QString>
#include <QVector>

#include <vector>

namespace plot {

// One curve; `style` picks colour and dash pattern (0, 1, 2, ... distinguishable in grey too).
struct Series {
    QString label; // legend text; a single unlabelled series shows no legend
    QVector<QPointF> points;
    int style = 0;
};

// A point worth naming (a peak, the end of the stop), drawn as a dot with its text beside it.
struct Marker {
    QPointF at;
    QString text;
    int style = 0;
};

struct PlotSpec {
    QString title;
    QString xTitle; // with the unit, e.g. "Stroke [mm]"
    QString yTitle;
    QLocale locale = QLocale::c(); // decimal separator of the tick labels
    std::vector<Series> series;
    std::vector<Marker> markers;
    bool yFromZero = true; // the value axis includes 0
};

} // namespace plot
