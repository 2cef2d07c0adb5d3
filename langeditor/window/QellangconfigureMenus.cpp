// SPDX-License-Identifier: MIT
// TfrmConfig: the menu commands. Online text file, database update check, alphabetical
// order, about.
#include "Qellangconfigure.hpp"

#include "AtomicFile.hpp"
#include "EditorTexts.hpp"
#include "MasterSync.hpp"
#include "NewTable.hpp"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

using namespace qel::langedit;

#ifndef QEL_VERSION
// Used only by showAbout; a build that defines QEL_VERSION replaces this fallback.
#define QEL_VERSION "1.0.0"
#endif

// Writes the rows of the initial table, filtered by onlineRows, into a text file chosen by the
// user; nothing happens while no initial table is loaded.
void TfrmConfig::writeOnlineTextFile() {
    if (!m_initial) return;
    const QString name =
        QString::fromStdString(onlineTextFileName(m_cbInfoCountry->currentIndex())) +
        QStringLiteral(".txt");
    // The suggested file name comes from the initial combo's current index, so it follows the
    // language shown on the left.
    QString path = QFileDialog::getSaveFileName(this, m_miOnlineText->text(), name,
                                                editorText("Text files (*.txt)"));
    if (path.isEmpty()) return;
    // The check ignores case, so a name that already ends in ".TXT" gets no second extension.
    if (!path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) path += QStringLiteral(".txt");
    // onlineRows filters the initial table's rows and onlineTextFile turns the remaining rows into
    // the file's content.
    const std::string content = onlineTextFile(onlineRows(m_initial->rows()));
    // Every step is checked; on a full disk the old file stays whole and the message says why.
    const qel::files::WriteResult written =
        qel::files::writeFileAtomically(QFile::encodeName(path).toStdString(), content);
    if (!written.ok)
        showError(QString::fromStdString(written.message));
}

void TfrmConfig::runUpdateCheck() {
    if (QMessageBox::question(
            this, windowTitle(),
            editorText("Are you sure to let the program check the consistency of the "
                       "language database entries?\n\nThis procedure is recommended each "
                       "time after you have obtained and installed an update of the "
                       "language database tables."),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // A pending text is written before the check; if that write fails the check does not start, so
    // the typed text is not lost.
    if (m_textDirty && !postText()) return;
    // Both tables are closed and the basis grid emptied so that no loaded rows remain while the
    // check runs.
    closeTarget();
    m_initial.reset();
    m_basisModel->setRows({});

    // The countries checked are those of the initial combo, that is, the countries that had tables
    // when the window was last filled.
    std::vector<std::string> countries;
    for (int i = 0; i < m_cbInfoCountry->count(); ++i)
        countries.push_back(m_cbInfoCountry->itemData(i).toString().toStdString());
    try {
        const std::vector<UpdateCounts> counts = qel::langedit::runUpdateCheck(m_access, countries);
        QMessageBox::information(this, windowTitle(),
                                 QString::fromStdString(updateReport(counts)).trimmed());
    } catch (const std::exception& e) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        editorText("The databases could not have been updated! Please check "
                                   "that the database files are not read-only."),
                        QMessageBox::Ok, this);
        box.setDetailedText(QString::fromStdString(e.what()));
        box.exec();
    }
    // activate reloads the countries and both tables from disk whether the check succeeded or
    // failed.
    activate();
}

void TfrmConfig::toggleAlphabetical() {
    // Switches between alphabetical order and key order; from the Forminfo order it goes to
    // alphabetical order.
    setOrder(m_order == SortOrder::Alphabetical ? SortOrder::ByKey : SortOrder::Alphabetical);
}

void TfrmConfig::showAbout() {
    QMessageBox::about(this, m_miAbout->text(),
                       editorText("Version") + QStringLiteral(" " QEL_VERSION "\n\n") +
                           editorText("Qel language table editor: the translation tables of "
                                      "the shock-absorber selection program"));
}
