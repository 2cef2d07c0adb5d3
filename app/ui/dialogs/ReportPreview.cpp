// SPDX-License-Identifier: MIT
#include "ReportPreview.hpp"

#include "reports/ReportRenderer.hpp"
#include "core/IniFile.hpp"
#include "shell/MessageDialog.hpp"
#include "core/Settings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>

namespace reports {

namespace {

// The runner is a function-local static, so it exists from its first use and needs no setup before
// setPreviewRunner or showReportPreview is called.
PreviewRunner& runner() {
    static PreviewRunner r;
    return r;
}

// The save dialog starts in the remembered folder with the default name. An empty path means the
// user cancelled, and nothing happens. The folder is remembered only after the PDF was written; a
// failed write shows an error naming the path.
void saveAsPdf(const Report& report, const QString& pdfName, QWidget* parent) {
    IniFile ini = settings::openSettingsIni();
    const QString folder = settings::fileDialogFolder(ini);
    QString path = QFileDialog::getSaveFileName(parent, TranslateKey(u"c_AlsPDFSpeichern"),
                                                folder + u'/' + pdfName,
                                                QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The check ignores case, so "Report.PDF" is kept as it is, and "Report" becomes "Report.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!saveReportPdf(report, path))
        showMessage(namedMessage(path, TranslateKey(u"PDFNichtGespeichert")),
                    MsgKind::Error, mbOK);
    else
        (void)settings::rememberFileDialogFolder(ini, path);
}

} // namespace

// Setting an empty function turns the on-screen preview back on, because an empty std::function
// tests false below.
void setPreviewRunner(PreviewRunner r) { runner() = std::move(r); }

void showReportPreview(const Report& report, const QString& pdfName, QWidget* parent) {
    if (runner()) {
        runner()(report, pdfName);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // With a full page, the printer's coordinates start at the paper's corner rather than at the
    // printable area.
    printer.setFullPage(true);
    printer.setDocName(report.title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title);
    // paintRequested comes each time the preview needs its pages and when printing from it.
    // Capturing report by reference holds, because exec returns before this function does.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* p) { renderReport(report, *p); });
    // The PDF action is added to the preview's own toolbar, found by type; without a toolbar there
    // is no PDF button.
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* pdf = bar->addAction(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton),
                                      TranslateKey(u"c_AlsPDFSpeichern"));
        pdf->setObjectName(QStringLiteral("actSavePdf"));
        QObject::connect(pdf, &QAction::triggered, &dialog,
                         [&report, &pdfName, &dialog] { saveAsPdf(report, pdfName, &dialog); });
    }
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
}

} // namespace reports
