// SPDX-License-Identifier: MIT
// The two-page calculation report (`Tfrm2page`): page 1 with letterhead, customer, sender, the
// case with its inputs, the environment, the chosen type with its texts and accessories and the
// project texts; page 2 with the technical data, the utilisation gauges, the note and the
// pictures of the chosen accessories.
#pragma once

#include "ReportInput.hpp"
#include "ReportModel.hpp"

namespace reports {

// `Show2Pages` without the preview: both pages filled and laid out.
Report build2PageReport(const ReportInput& in, const PageGeometry& g = {});

// The one-page sheets: the customer sheet ("Druck A") and the technical sheet ("Druck T").
Report buildSheet(const ReportInput& in, ReportKind kind, const PageGeometry& g = {});

// The report of a kind.
Report buildReport(const ReportInput& in, ReportKind kind, const PageGeometry& g = {});

// Today's date as the prints show it, in the form of the print's language.
QString reportDate(const ReportInput& in);

// Page header of every print: the letterhead picture from [BriefkopfBild], its position and
// size scaled by the page's factors. A picture that cannot be loaded is left out.
// Why the letterhead picture the settings name cannot be printed (a message naming the file);
// empty when it can or when no picture is named.
QString letterheadPictureProblem(const ReportInput& in);
void addLetterheadPicture(ReportPage& page, const ReportInput& in, const PageGeometry& g,
                          const QString& name);

} // namespace reports
