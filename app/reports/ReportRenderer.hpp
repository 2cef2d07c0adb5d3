// SPDX-License-Identifier: MIT
// Draws a report with QPainter on any paged device (PDF writer, printer, preview): one device
// page per report page, report units (points) mapped to the device's resolution.
#pragma once

#include "ReportModel.hpp"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace reports {

// Sets A4 portrait without margins on the device and draws every page. False when the
// device cannot be painted on.
bool renderReport(const Report& report, QPagedPaintDevice& device);
// Draws one page with a painter whose coordinates are report units.
void renderPage(const ReportPage& page, QPainter& p);
// The report as a PDF document in memory.
QByteArray reportPdf(const Report& report);
// Writes the report as a PDF file; false when the file cannot be written.
bool saveReportPdf(const Report& report, const QString& path);
// Every text the report prints (visible text and memo fields), each as it must read whole in
// the rendered page.
QStringList reportTexts(const Report& report);
// The default file name of a print: the case, the type and the kind ("Case 2 - KV25EU - A1.pdf"),
// with characters that file names cannot hold replaced.
QString defaultPdfName(const QString& caseCaption, const QString& type, ReportKind kind);

} // namespace reports
