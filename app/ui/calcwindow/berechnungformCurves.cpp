// SPDX-License-Identifier: MIT
// Calculation window: the "Curves" view of the chosen row, the comparison of two or three rows
// (a table and overlaid curves, printable as a page of its own) and the CSV export of the result
// list. The stops come from the calculation library (qelresults::askStop), the views from the
// rules of bridge/StopView, the page from reports/StopPage: the window only connects them.
#include "berechnungform.hpp"

#include "bridge/CalcView.hpp"

#include "ResultCsv.hpp"
#include "core/LibraryBinder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "dialogs/ReportPreview.hpp"
#include "dialogs/StopCurves.hpp"
#include "reports/StopPage.hpp"
#include "shell/MessageDialog.hpp"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

// Screen views use the default locale, while printed pages use the country locale chosen in
// comparisonReport.
QLocale windowLocale() { return QLocale(); }

} // namespace

// The actions start without text, and setCurveTexts supplies it. The menu items go before the quit
// item, followed by a separator. If no "mDatei" menu exists, the menu actions are created but
// appear nowhere. All of them start disabled.
void Tberechform::buildCurveCommands() {
    m_actKurven = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
    m_actKurven->setObjectName(QStringLiteral("actKurven"));
    m_actVergleich = new QAction(style()->standardIcon(QStyle::SP_FileDialogListView), QString(), this);
    m_actVergleich->setObjectName(QStringLiteral("actVergleich"));
    m_toolBar->addAction(m_actKurven);
    m_toolBar->addAction(m_actVergleich);
    if (auto* b = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_actKurven)))
        b->setObjectName(QStringLiteral("ToolButtonKurven"));
    if (auto* b = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_actVergleich)))
        b->setObjectName(QStringLiteral("ToolButtonVergleich"));

    // The same commands in the file menu, with the export of the list.
    QMenu* file = m_menuBar->findChild<QMenu*>(QStringLiteral("mDatei"));
    QAction* before = m_miBeenden;
    m_miKurven = new QAction(this);
    m_miKurven->setObjectName(QStringLiteral("miKurven"));
    m_miVergleich = new QAction(this);
    m_miVergleich->setObjectName(QStringLiteral("miVergleich"));
    m_miListeExport = new QAction(this);
    m_miListeExport->setObjectName(QStringLiteral("miListeExport"));
    if (file) {
        file->insertActions(before, {m_miKurven, m_miVergleich, m_miListeExport});
        file->insertSeparator(before);
    }
    connect(m_actKurven, &QAction::triggered, this, [this] { openCurves(); });
    connect(m_miKurven, &QAction::triggered, this, [this] { openCurves(); });
    connect(m_actVergleich, &QAction::triggered, this, &Tberechform::chooseComparison);
    connect(m_miVergleich, &QAction::triggered, this, &Tberechform::chooseComparison);
    connect(m_miListeExport, &QAction::triggered, this, &Tberechform::chooseExportFile);
    setCurvesEnabled(false);
}

// The tool bar action and its menu twin always share text and tooltip; the export item gets text
// only.
void Tberechform::setCurveTexts() {
    for (QAction* a : {m_actKurven, m_miKurven}) {
        a->setText(TranslateKey(u"c_Kurven"));
        a->setToolTip(TranslateKey(u"h_Kurven"));
    }
    for (QAction* a : {m_actVergleich, m_miVergleich}) {
        a->setText(TranslateKey(u"c_Vergleich"));
        a->setToolTip(TranslateKey(u"h_Vergleich"));
    }
    m_miListeExport->setText(TranslateKey(u"c_ListeExport"));
}

// For example, one product row enables Curves and Export but not Comparison, which needs at least
// two rows. A list whose first entry is the special type enables only Export. A window without a
// list disables everything.
void Tberechform::setCurvesEnabled(bool on) {
    const int rows = m_stdtypen ? m_stdtypen->count() : 0;
    // A list without a product ("special type on request") has no stop to draw.
    const bool products = rows > 0 && m_stdtypen->item(0)->text() != TranslateKey(u"sondertype");
    for (QAction* a : {m_actKurven, m_miKurven})
        a->setEnabled(on && products);
    for (QAction* a : {m_actVergleich, m_miVergleich})
        a->setEnabled(on && products && rows > 1);
    m_miListeExport->setEnabled(on && rows > 0);
}

// Rows count from 1. A row inside the list takes its list text as designation. Any other row takes
// the designation of the result row clamped into 1..kResultRows, so row 0 reads result row 1. The
// unclamped row number is still passed to stopEntryOf.
std::vector<bridge::StopEntry> Tberechform::stopEntries(const QList<int>& rows) const {
    std::vector<bridge::StopEntry> entries;
    for (int row : rows) {
        entries.push_back(bridge::stopEntryOf(
            row >= 1 && row <= m_stdtypen->count()
                ? m_stdtypen->item(row - 1)->text()
                : m_results.row(std::clamp(row, 1, bridge::kResultRows)).designation,
            row));
    }
    return entries;
}

// Returns null when no list row is chosen. The dialog deletes itself on close. Its print callback
// captures the row by value, so printing later still uses the row that was chosen when the dialog
// opened.
QDialog* Tberechform::openCurves() {
    if (m_chosenRow < 1 || m_chosenRow > m_stdtypen->count())
        return nullptr;
    const std::vector<bridge::StopEntry> entries = stopEntries({m_chosenRow});
    const bridge::StopPlots plots = bridge::buildStopPlots(entries, m_dataUnit, windowLocale());
    const QString title = TranslateKey(u"k_KurvenTitel") + QStringLiteral(" - ") + entries.front().designation;
    const int row = m_chosenRow;
    // An empty compare table is passed, because a single row has no table beside its curves.
    auto* dialog = new StopCurvesDialog(this, title, bridge::CompareTable{}, plots, [this, row] {
        reports::Report r = comparisonReport({row});
        reports::showReportPreview(r, reports::defaultPdfName(m_caseCaption, m_stdtypen->item(row - 1)->text(),
                                                              reports::ReportKind::TwoPage),
                                   this);
    });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

// With more than one row the page carries the comparison table and title. With one row it carries
// the curves title, and its subtitle becomes "designation - caption".
reports::Report Tberechform::comparisonReport(const QList<int>& rows) const {
    const std::vector<bridge::StopEntry> entries = stopEntries(rows);
    reports::StopPageInput in;
    in.subtitle = m_caseCaption;
    // Printed in the number format of the country, as every other print.
    const QLocale locale = countryLocale(shellSettings().CountryCode);
    if (rows.size() > 1) {
        const bridge::CompareTable table = compareTable(rows, entries, locale);
        in.title = TranslateKey(u"k_VergleichTitel");
        in.heads = table.heads;
        in.rows = table.rows;
    } else {
        in.title = TranslateKey(u"k_KurvenTitel");
        if (!entries.empty())
            in.subtitle = entries.front().designation + QStringLiteral(" - ") + m_caseCaption;
    }
    in.plots = bridge::buildStopPlots(entries, m_dataUnit, locale);
    const reports::ReportInput letterhead = reportInput();
    return reports::stopReport(in, &letterhead);
}

// Entries and rows are paired up to the shorter of the two. Sizing guidance is filled in only for
// a row that falls within m_sizing.rows.
bridge::CompareTable Tberechform::compareTable(const QList<int>& rows,
                                              const std::vector<bridge::StopEntry>& entries,
                                              const QLocale& locale) const {
    std::vector<bridge::CompareColumn> columns;
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(rows.size()); ++i) {
        bridge::CompareColumn c;
        c.row = m_results.row(rows[static_cast<qsizetype>(i)]);
        c.row.designation = entries[i].designation;
        c.stop = entries[i].stop;
        const int row = rows[static_cast<qsizetype>(i)];
        if (row >= 1 && row <= static_cast<int>(m_sizing.rows.size()))
            c.guidance = m_sizing.rows[static_cast<size_t>(row - 1)];
        columns.push_back(std::move(c));
    }
    return bridge::buildCompareTable(columns, m_dataUnit, locale, shellSettings().currency,
                                     m_caseId);
}

// Accepts only two or three rows and returns null otherwise. The print callback keeps its own copy
// of the rows.
QDialog* Tberechform::openComparison(const QList<int>& rows) {
    if (rows.size() < 2 || rows.size() > 3)
        return nullptr;
    const std::vector<bridge::StopEntry> entries = stopEntries(rows);
    const bridge::CompareTable table = compareTable(rows, entries, windowLocale());
    const bridge::StopPlots plots = bridge::buildStopPlots(entries, m_dataUnit, windowLocale());
    auto* dialog = new StopCurvesDialog(this, TranslateKey(u"k_VergleichTitel"), table, plots, [this, rows] {
        const reports::Report r = comparisonReport(rows);
        reports::showReportPreview(r, reports::defaultPdfName(m_caseCaption, TranslateKey(u"c_Vergleich"),
                                                              reports::ReportKind::TwoPage),
                                   this);
    });
    dialog->setObjectName(QStringLiteral("frmVergleich"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

void Tberechform::chooseComparison() {
    QStringList entries;
    for (int i = 0; i < m_stdtypen->count(); ++i)
        entries << m_stdtypen->item(i)->text();
    // The chooser works 0-based and gets -1 as preselection when no row is chosen. Picks 0 and 2
    // become rows 1 and 3. A choice of fewer than two rows opens nothing.
    const QList<int> chosen = chooseRowsToCompare(this, entries, m_chosenRow - 1);
    QList<int> rows;
    for (int i : chosen)
        rows << i + 1;
    openComparison(rows);
}

// Writes one CSV line per list entry, rows 1..count. QSaveFile replaces the target only on commit,
// so a failed write leaves any existing file untouched. The error text is filled in only when a
// pointer is given.
bool Tberechform::exportResultList(const QString& path, QString* error) const {
    std::vector<qelresults::CsvRow> rows;
    for (int i = 1; i <= m_stdtypen->count(); ++i) {
        const bridge::ResultRow& r = m_results.row(i);
        qelresults::CsvRow c = bridge::csvFigures(r);
        c.designation = r.designation.toStdString();
        c.priceWeb = std::nan(""); // the window does not keep the web price
        // simplified() folds newlines and runs of spaces into single spaces, so each note stays
        // within its CSV line.
        c.notes = r.notes.simplified().toStdString();
        rows.push_back(std::move(c));
    }
    const std::string text = qelresults::resultCsv(rows, m_group, shellSettings().currency.toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void Tberechform::chooseExportFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = m_caseCaption;
    // Every character except letters, digits, space, hyphen and dot becomes '_', so "Case 2.1:
    // A/B" suggests "Case 2.1_ A_B.csv" in the documents folder.
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u' ' && c != u'-' && c != u'.')
            c = u'_';
    const QString path = QFileDialog::getSaveFileName(
        this, TranslateKey(u"c_ListeExport"), QDir(folder).filePath(name.trimmed() + QStringLiteral(".csv")),
        QStringLiteral("CSV (*.csv)"));
    // A cancelled dialog returns an empty path and nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    if (!exportResultList(path, &error))
        showMessage(TranslateKey(u"k_ExportFehler") + QStringLiteral("\n") + path + QStringLiteral("\n") + error,
                    MsgKind::Error, mbOK);
}
