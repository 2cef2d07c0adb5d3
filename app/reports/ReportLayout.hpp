// SPDX-License-Identifier: MIT
// Places designed fields on a page: design units in, report units out, through the scale factors
// of the page's band. Shared by the builders of the sheets and of the two-page report.
#pragma once

#include "ReportModel.hpp"
#include "ReportRules.hpp"

namespace reports {

class PageLayout {
public:
    PageLayout(ReportPage& page, const PageGeometry& g, double originY)
        : m_page(page), m_g(g), m_origin(originY) {}

    double h() const { return m_g.horizontal(); }
    double v() const { return m_g.vertical(); }
    // Report x of a design x, and report y of a design top.
    double x(double design) const;
    double y(double design) const;
    // Report units of a design width.
    double w(double design) const;

    // A one-line text at a design place; the field is as high as its font needs.
    ReportField& text(const QString& name, const QString& text, double left, double top,
                      double width, double points = 10, bool bold = false, int align = 0x0001);
    // The same at a top already in report units (stacked blocks).
    ReportField& textAt(const QString& name, const QString& text, double left, double topReport,
                        double width, double points = 10, bool bold = false);
    ReportField& memo(const QString& name, const QString& text, double left, double top,
                      double width, double height, double points = 10, bool bold = false);
    ReportField& picture(const QString& name, const QString& file, double left, double top,
                         double width, double height);
    ReportField& gauge(const QString& name, double percent, bool hourly, double left, double top,
                       double width, double height);
    ReportField& line(const QString& name, double left, double top, double width);
    ReportField& frame(const QString& name, double left, double top, double width, double height);

    // Lays a block of address lines out from (left, top0) by the stacking rule; the town follows
    // its postcode 4 units to the right. Empty lines become invisible fields.
    void block(const std::vector<AddressLine>& lines, double left, double top0, double width,
               double points = 10);

private:
    ReportPage& m_page;
    const PageGeometry& m_g;
    double m_origin;
};

// Height in report units of a line of text at `points`.
double lineHeight(double points);

} // namespace reports
