// SPDX-License-Identifier: MIT
// TfrmConfig: writing. New target tables, the target text field, rows of the German table in
// intern mode (carried into every other table), and the language name and character set.
#include "Qellangconfigure.hpp"

#include "EditorTexts.hpp"

#include "DbError.hpp"
#include "MasterSync.hpp"
#include "NewTable.hpp"
#include "TableFile.hpp"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

using namespace qel::langedit;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

// Shows a modal critical box titled like the window; each write path of this file reports its
// exceptions through it and then carries on.
void TfrmConfig::showError(const QString& text) {
    QMessageBox::critical(this, windowTitle(), text);
}

// Lists the codes of the countries whose translation table exists in the program's table folder,
// in the order of m_countries; carried German rows go to these tables.
std::vector<std::string> TfrmConfig::countriesWithTables() const {
    std::vector<std::string> out;
    for (const Country& c : m_countries) {
        try {
            // A country code that cannot form a table name makes tableExists throw DbError, so
            // that country is skipped rather than ending the whole list.
            if (dbc::tableExists(m_access.folder, translationTable(c.code))) out.push_back(c.code);
        } catch (const dbc::DbError&) {
            // a country name that names no table
        }
    }
    return out;
}

// German rows are carried only in intern mode, while the target is open for editing, is the German
// table and has an editable grid; insertGermanRow, deleteGermanRow, postText and postGridRow all
// depend on this test.
bool TfrmConfig::germanRowsCarried() const {
    return !m_standard && m_editing && m_target && m_target->isGerman() &&
           m_editModel->isEditable();
}

void TfrmConfig::newTargetTable() {
    if (QMessageBox::question(this, windowTitle(),
                              editorText("Are you sure you want to create a new language "
                                         "database table?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The target is taken from the edit combo before the table is created, and the combo's current
    // item is the one copied into the initial combo below.
    const std::string target = targetCountry();
    try {
        createLanguageTable(m_access, initialCountry(), target);
    } catch (const std::exception& e) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        editorText("The new databases could not have been created! Please "
                                   "check that the program directories are not read-only."),
                        QMessageBox::Ok, this);
        box.setDetailedText(q(e.what()));
        box.exec();
        // After a failed creation, activate rebuilds both sides from disk, so no half-made table
        // stays listed.
        activate();
        return;
    }
    // The new table is also an initial language from now on.
    for (Country& c : m_countries)
        if (c.code == target && !c.hasTable) {
            c.hasTable = true;
            // Blocks the initial combo's signals so the insertion does not reach that combo's
            // handlers.
            const QSignalBlocker block(m_cbInfoCountry);
            // The initial combo lists the countries that have tables in m_countries order, so the
            // insert position is the number of such countries before the target. Example: A has a
            // table, B has none, C has one, and the target D comes next, so at is 2. The loop
            // stops at the target, so the target's own hasTable, already set, is not counted.
            int at = 0;
            for (const Country& before : m_countries) {
                if (before.code == target) break;
                if (before.hasTable) ++at;
            }
            m_cbInfoCountry->insertItem(at, m_cbEditCountry->itemIcon(m_cbEditCountry->currentIndex()),
                                        m_cbEditCountry->currentText(), q(target));
        }
    m_btnNew->hide();
    m_btnEdit->show();
    // The new table is opened for editing at once; the language field gets focus because a new
    // table has neither a name nor a character set yet.
    editTarget();
    QMessageBox::information(
        this, windowTitle(),
        editorText("A new language database table '%1' has been created and is ready for "
                   "editing.\n\nPlease select the charset and enter the name of the target "
                   "language at first.")
            .arg(q(translationTable(target))));
    m_dbeCountryLanguage->setFocus();
}

void TfrmConfig::showTargetText() {
    if (m_textDirty) return; // an unposted change stays in the field
    // Blocks the field's change signals so that filling it by code is not taken for typing.
    const QSignalBlocker block(m_dbeEditText);
    std::optional<size_t> row;
    if (m_target && !m_currentKey.isEmpty()) row = m_target->find(m_currentKey.toStdString());
    // m_editKey stays empty when the target lacks the current key; postText then writes nothing
    // and the field stays disabled.
    m_editKey = row ? m_currentKey : QString();
    m_dbeEditText->setPlainText(row ? q(m_target->rows()[*row].text) : QString());
    m_dbeEditText->setEnabled(m_editing && row.has_value());
    m_textDirty = false;
}

// Returns true when the caller may go on: either nothing was pending or the write succeeded. On
// failure the flag stays set and the typed text stays in the field.
bool TfrmConfig::postText() {
    // With no open target or no row there is nothing to write; the pending flag is dropped so
    // callers are not blocked.
    if (!m_editing || !m_target || m_editKey.isEmpty()) {
        m_textDirty = false;
        return true;
    }
    const std::string key = m_editKey.toStdString();
    const std::string text = m_dbeEditText->toPlainText().toStdString();
    try {
        // The key is looked up again because the table may have changed since the field was
        // filled; a missing key becomes a DbError shown to the user.
        const std::optional<size_t> at = m_target->find(key);
        if (!at)
            throw dbc::DbError("The key \"" + key + "\" is no longer in the table \"" +
                               m_target->name() + "\"");
        // A full copy of the row with the new text is built because carrying sends the whole row
        // to the other tables, not only the text.
        TextRow row = m_target->rows()[*at];
        row.text = text;
        m_target->saveText(key, text);
        if (germanRowsCarried()) carryGermanRow(m_access, countriesWithTables(), row);
    } catch (const std::exception& e) {
        showError(q(e.what()));
        return false;
    }
    m_textDirty = false;
    // afterWrite uses m_currentKey, not m_editKey: when rowChanged posts on leaving a row, the
    // grids land on the newly chosen row.
    afterWrite(m_currentKey);
    return true;
}

// The flag is cleared first because showTargetText keeps the field unchanged while it is set.
void TfrmConfig::cancelText() {
    m_textDirty = false;
    showTargetText();
}

void TfrmConfig::moveTarget(int step) {
    if (m_textDirty && !postText()) return;
    // With no current row the index row is -1, so a step of +1 gives row 0 and selects the first
    // row; stepping back from row 0 gives -1 and is ignored.
    const int row = m_dbgEdit->currentIndex().row() + step;
    if (row < 0 || row >= m_editProxy->rowCount()) return;
    m_dbgEdit->setCurrentIndex(m_editProxy->index(row, LanguageTableModel::Text));
    // Selecting all text lets the user overwrite the text of the row just reached by typing.
    m_dbeEditText->selectAll();
}

// After a write: both grids show what the tables now hold, on the row of `key`.
void TfrmConfig::afterWrite(const QString& key) {
    // m_aligning holds back rowChanged while both models are refilled and their rows reset.
    m_aligning = true;
    if (m_target) m_editModel->setRows(m_target->rows());
    if (m_initial) {
        try {
            // The initial table is reloaded from disk because carried German rows may have been
            // written into its file too.
            m_initial->load();
            m_basisModel->setRows(m_initial->rows());
        } catch (const std::exception& e) {
            showError(q(e.what()));
        }
    }
    m_aligning = false;
    m_currentKey = key;
    relocate(key);
}

void TfrmConfig::postGridRow(const QString& oldKey, const TextRow& row) {
    if (!m_target || !m_editModel->isEditable()) return;
    // On failure the grids return to the old key; on success they follow the saved row's key,
    // which may have been renamed.
    QString key = oldKey;
    try {
        m_target->saveRow(oldKey.toStdString(), row);
        key = q(row.key);
        if (germanRowsCarried()) carryGermanRow(m_access, countriesWithTables(), row);
    } catch (const std::exception& e) {
        showError(q(e.what()));
    }
    // A grid write replaces whatever the text field held, so its pending flag is dropped.
    m_textDirty = false;
    afterWrite(key);
}

void TfrmConfig::insertGermanRow() {
    if (!germanRowsCarried()) return;
    bool ok = false;
    const QString key = QInputDialog::getText(this, windowTitle(),
                                              editorText("Key (variableformer) of the new row:"),
                                              QLineEdit::Normal, QString(), &ok)
                            .trimmed();
    if (!ok || key.isEmpty()) return;
    // A new row has only its key; the other three fields start empty.
    const TextRow row{key.toStdString(), {}, {}, {}};
    try {
        // A duplicate key is refused before anything is written to any table.
        if (m_target->find(row.key))
            throw dbc::DbError("The key \"" + row.key + "\" is already in the table \"" +
                               m_target->name() + "\"");
        m_target->insertRow(row);
        carryGermanRow(m_access, countriesWithTables(), row);
    } catch (const std::exception& e) {
        showError(q(e.what()));
        // On failure the grids are still refilled from the tables, so they show whatever part of
        // the insert did happen.
        afterWrite(m_currentKey);
        return;
    }
    afterWrite(key);
}

void TfrmConfig::deleteGermanRow() {
    if (!germanRowsCarried() || m_editKey.isEmpty()) return;
    if (QMessageBox::question(this, windowTitle(),
                              editorText("Delete the row '%1' from every language table?")
                                  .arg(m_editKey),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const std::string key = m_editKey.toStdString();
    // The row after the deleted one becomes current.
    const int row = m_dbgEdit->currentIndex().row();
    // The next key is read before the delete because proxy row numbers shift afterwards. The
    // following row is preferred and the previous one is the fallback: with rows 0 to 4 and row 4
    // current, 5 is out of range so row 3 is taken. When the only row is deleted, next stays empty
    // and relocate takes the first row.
    QString next;
    for (int r : {row + 1, row - 1})
        if (r >= 0 && r < m_editProxy->rowCount()) {
            next = m_editProxy->index(r, LanguageTableModel::Key).data(Qt::EditRole).toString();
            break;
        }
    try {
        m_target->deleteRow(key);
        carryGermanDelete(m_access, countriesWithTables(), key);
    } catch (const std::exception& e) {
        showError(q(e.what()));
    }
    m_textDirty = false;
    // The grids move to the chosen neighbour even when the delete threw, and they show what the
    // tables now hold.
    afterWrite(next);
}

void TfrmConfig::postCountry() {
    const std::string target = targetCountry();
    const std::string language = m_dbeCountryLanguage->text().toStdString();
    const std::string charset = m_dbcbTargetCharset->currentText().toStdString();
    try {
        saveCountryLanguage(m_access, target, language, charset);
    } catch (const std::exception& e) {
        showError(q(e.what()));
        // A failed save leaves m_countries and both combos unchanged, so the window still matches
        // the stored data.
        return;
    }
    for (Country& c : m_countries)
        if (c.code == target) {
            c.language = language;
            c.charset = charset;
        }
    // An empty language name shows the country code, just as the combos show it when they are
    // filled.
    const QString shown = language.empty() ? q(target) : q(language);
    for (QComboBox* box : {m_cbInfoCountry, m_cbEditCountry}) {
        // The initial combo lacks countries without tables, so findData may return -1 there and
        // that combo is skipped.
        const int i = box->findData(q(target));
        if (i >= 0) box->setItemText(i, shown);
    }
    // Only the widgets of the target side take the new character set; the initial grid keeps the
    // one of its own language.
    applyCharset({m_dbgEdit, m_dbeEditText, m_dbeCountryLanguage, m_edSearchEditText}, charset);
}

// Refills the language and character-set fields from m_countries, which postCountry updates only
// after a successful save.
void TfrmConfig::cancelCountry() { showTargetCountry(); }
