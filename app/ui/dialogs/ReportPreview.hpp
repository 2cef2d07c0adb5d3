// SPDX-License-Identifier: MIT
// The preview of a print: the pages on screen, printing on any printer and saving as PDF.
#pragma once

#include "reports/ReportModel.hpp"
#include "reports/ReportRenderer.hpp" // defaultPdfName

#include <QString>

#include <functional>

class QWidget;

namespace reports {

// Shows the report in a modal preview, maximised, with print and "save as PDF" (default
// file name `pdfName` in the user's documents folder).
void showReportPreview(const Report& report, const QString& pdfName, QWidget* parent);

// Tests and the command line take the report instead of showing the preview: while a runner
// is set, showReportPreview hands the report and the default file name to it.
using PreviewRunner = std::function<void(const Report&, const QString&)>;
void setPreviewRunner(PreviewRunner runner);

} // namespace reports
