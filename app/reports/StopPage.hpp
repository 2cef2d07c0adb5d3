// SPDX-License-Identifier: MIT
// The page of the stop curves: the chosen row's curves as page 3 of the two-page report, or the
// comparison of two or three rows (their figures side by side and their curves overlaid) as a
// print of its own. Laid out in report units like every other page; the plots are drawn by
// app/plot through the report renderer.
#pragma once

#include "ReportModel.hpp"
#include "bridge/StopView.hpp"

#include <QString>
#include <QStringList>

#include <vector>

namespace reports {

struct ReportInput;

struct StopPageInput {
    QString title;    // "How the load stops" or "Comparison of types"
    QString subtitle; // the case and the date, or the chosen type
    // The comparison table: the heads of the columns (an empty corner, then one per type) and
    // rows of a label and one value per type. Empty: no table.
    QStringList heads;
    std::vector<QStringList> rows;
    bridge::StopPlots plots;
    // Where the content ends, in page units from the top (0: the page's lower margin); a
    // report's page number sits below it.
    double contentBottom = 0;
};

// One A4 page with the letterhead of `letterhead` (when given), title, table, the two plots and
// the figure lines. Long texts wrap or shrink; nothing is cut.
ReportPage stopPage(const StopPageInput& in, const ReportInput* letterhead, const PageGeometry& g = {});

// The comparison as a print of its own.
Report stopReport(const StopPageInput& in, const ReportInput* letterhead, const PageGeometry& g = {});

} // namespace reports
