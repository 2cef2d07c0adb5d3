// SPDX-License-Identifier: MIT
// A print as plain data: pages of named fields, each with its text, font, visibility and place.
//
// Places are in report units: 1/72 inch (points) on the page, origin at the top left of the
// page. Builders lay the designed fields out by multiplying their design units with the scale
// factors of the page's band and rounding, so a field's place is what the rules computed; the
// renderer only draws.
#pragma once

#include <QRectF>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace plot {
struct PlotSpec;
}

namespace reports {

enum class FieldKind {
    Text,    // one line; a text too wide for its field is drawn smaller, never clipped
    Memo,    // several lines, wrapped within the field
    Picture, // a picture file fitted into the field, centred, aspect kept
    Gauge,   // a bar gauge of a utilisation (`value` %, `hourly` colours)
    Line,    // a horizontal line across the field's width at its top
    Frame,   // a rectangle
    Plot,    // a plot of `plot`, its texts at `fontSize`
};

struct ReportField {
    QString name;        // the field's name in the layout ("QRpg1type")
    FieldKind kind = FieldKind::Text;
    QString text;
    QRectF rect;         // report units
    double fontSize = 10; // points
    bool bold = false;
    bool visible = true;
    int align = 0x0001;  // Qt::AlignmentFlag values; left by default
    QString file;        // picture file
    double value = 0;    // gauge utilisation, %
    bool hourly = false; // gauge of the utilisation per hour (no left red zone)
    std::shared_ptr<const plot::PlotSpec> plot; // what a Plot field draws
};

struct ReportPage {
    // A deque, so that a field handed out by add() stays where it is while later fields are
    // added: builders place a field relative to one they added before.
    std::deque<ReportField> fields;

    ReportField& add(ReportField f) {
        fields.push_back(std::move(f));
        return fields.back();
    }
    // The field of that name; nullptr when there is none.
    const ReportField* find(const QString& name) const;
    ReportField* find(const QString& name);
};

enum class ReportKind { OfferSheet, TechnicalSheet, TwoPage };

struct Report {
    ReportKind kind = ReportKind::TwoPage;
    QString title;
    std::vector<ReportPage> pages;
};

// Page geometry of every print: A4 portrait in points, the band the fields live in, and the
// band's scale factors (band width / 419, band height / 559 design units).
struct PageGeometry {
    double pageWidth = 595.28;
    double pageHeight = 841.89;
    double left = 36, top = 28, right = 36, bottom = 28; // margins
    // Design height of the page header with the letterhead picture above the main band.
    double headerDesignHeight = 85;

    double bandWidth() const { return pageWidth - left - right; }
    // The main band takes what the page leaves below the header, in proportion of the design.
    double vertical() const { return (pageHeight - top - bottom) / (559.0 + headerDesignHeight); }
    double horizontal() const { return bandWidth() / 419.0; }
    double bandHeight() const { return 559.0 * vertical(); }
    double bandTop() const { return top + headerDesignHeight * vertical(); }
};

// Design units to report units: x, y and width, height scaled and rounded.
QRectF designRect(const PageGeometry& g, double left, double top, double width, double height,
                  double originY);

} // namespace reports
