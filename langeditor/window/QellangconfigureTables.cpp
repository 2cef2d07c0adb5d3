// SPDX-License-Identifier: MIT
// TfrmConfig: the countries, opening the initial and target tables, the Edit or New offer,
// keeping the two grids on the same key, sort orders and character sets.
#include "Qellangconfigure.hpp"

#include "DbError.hpp"
#include "TableFile.hpp"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

using namespace qel::langedit;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Decodes the country's stored image bytes and scales them to 18 pixels high, keeping the aspect
// ratio; bytes that do not decode give a null pixmap, returned unscaled.
QPixmap flagOf(const Country& c) {
    QPixmap p;
    p.loadFromData(c.flag.data(), uint(c.flag.size()));
    return p.isNull() ? p : p.scaledToHeight(18, Qt::SmoothTransformation);
}

// The language name, or the country name while the language has none yet.
QString shownName(const Country& c) { return c.language.empty() ? q(c.code) : q(c.language); }

// The number given by fontCharset picks one of six writing systems; any other value, including
// that of an unknown or empty character set, gives Latin.
QFontDatabase::WritingSystem writingSystemOf(const std::string& charset) {
    switch (fontCharset(charset)) {
    case 161:
        return QFontDatabase::Greek;
    case 204:
        return QFontDatabase::Cyrillic;
    case 128:
        return QFontDatabase::Japanese;
    case 134:
        return QFontDatabase::SimplifiedChinese;
    case 136:
        return QFontDatabase::TraditionalChinese;
    case 129:
        return QFontDatabase::Korean;
    default:
        return QFontDatabase::Latin;
    }
}

// Maps a grid index through the proxy to the model's row; an invalid index, such as a grid without
// a current row, gives an empty key, which callers treat as no row.
QString keyAt(const LanguageSortProxy* proxy, const QModelIndex& index) {
    const auto* model = static_cast<const LanguageTableModel*>(proxy->sourceModel());
    const QModelIndex source = proxy->mapToSource(index);
    return source.isValid() ? q(model->rowAt(source.row()).key) : QString();
}

// Makes the row of `key` current in `grid`; false when the grid does not show it.
bool selectKey(QTableView* grid, LanguageSortProxy* proxy, const QString& key) {
    const int row = proxy->rowOfKey(key);
    if (row < 0) return false;
    // The Text column is chosen because it is the one column that showColumns keeps visible in
    // every mode.
    const QModelIndex index = proxy->index(row, LanguageTableModel::Text);
    grid->setCurrentIndex(index);
    grid->scrollTo(index);
    return true;
}

} // namespace

// Both countries are the code held as item data, not the shown name; an empty combo gives an empty
// string.
std::string TfrmConfig::initialCountry() const {
    return m_cbInfoCountry->currentData().toString().toStdString();
}

std::string TfrmConfig::targetCountry() const {
    return m_cbEditCountry->currentData().toString().toStdString();
}

// The returned pointer points into m_countries and is no longer valid once activate clears that
// vector.
const Country* TfrmConfig::countryOf(const std::string& code) const {
    for (const Country& c : m_countries)
        if (c.code == code) return &c;
    return nullptr;
}

// Rebuilds the whole window from disk: closes both tables, rereads the countries and refills the
// combos, then opens the initial side again.
void TfrmConfig::activate() {
    m_aligning = true;
    closeTarget();
    m_initial.reset();
    m_basisModel->setRows({});
    // The online text file is offered only in intern mode.
    m_miOnlineText->setVisible(!m_standard);
    m_countries.clear();
    try {
        m_access = TableAccess::ofProgram();
        // If reading fails, m_countries stays empty, so both combos end up empty and no table is
        // opened.
        m_countries = readCountries(m_access);
    } catch (const std::exception& e) {
        showError(q(e.what()));
    }
    {
        const QSignalBlocker a(m_cbInfoCountry);
        const QSignalBlocker b(m_cbEditCountry);
        m_cbInfoCountry->clear();
        m_cbEditCountry->clear();
        // The edit combo gets every country and the initial combo only those with tables, both in
        // m_countries order; newTargetTable relies on this order when it inserts an item.
        for (const Country& c : m_countries) {
            const QPixmap flag = flagOf(c);
            m_cbEditCountry->addItem(flag, shownName(c), q(c.code));
            m_cbEditCountry->setItemData(m_cbEditCountry->count() - 1, q(c.code), Qt::ToolTipRole);
            if (!c.hasTable) continue;
            m_cbInfoCountry->addItem(flag, shownName(c), q(c.code));
            m_cbInfoCountry->setItemData(m_cbInfoCountry->count() - 1, q(c.code), Qt::ToolTipRole);
        }
        // Opens on the start country when it has a table, otherwise on the first listed one.
        const int start = m_cbInfoCountry->findData(q(m_startCountry));
        m_cbInfoCountry->setCurrentIndex(start >= 0 ? start : 0);
        m_cbEditCountry->setCurrentIndex(0);
    }
    m_aligning = false;
    showEditingControls(false);
    setOrder(SortOrder::ByKey);
    // The combo signals were blocked, so the target fields and the initial table are filled by
    // direct calls here.
    showTargetCountry();
    initialChanged();
}

void TfrmConfig::initialChanged() {
    const std::string initial = initialCountry();
    // While a target is being edited it stays open when the initial language changes, unless the
    // new initial language is the target itself; offerEditOrNew closes the target first.
    if (!m_editing || targetCountry() == initial) offerEditOrNew();

    m_aligning = true;
    m_initial.reset();
    // A failed load leaves m_initial null after loadTable has shown the error, and the basis grid
    // then shows no rows.
    if (!initial.empty()) loadTable(m_initial, initial);
    m_basisModel->setRows(m_initial ? m_initial->rows() : std::vector<TextRow>{});
    const Country* c = countryOf(initial);
    m_infoFlag->setPixmap(c ? flagOf(*c) : QPixmap());
    m_infoLanguage->setText(c ? q(c->language) : QString());
    m_infoCharset->setText(c ? q(c->charset) : QString());
    applyCharset({m_dbgBasis}, c ? c->charset : std::string());
    // Intern mode shows every column of the initial grid, standard mode only the text.
    showColumns(m_dbgBasis, !m_standard);
    m_aligning = false;
    relocate(m_currentKey);
}

void TfrmConfig::targetChanged() {
    // The target is being switched, so a text that cannot be written is dropped rather than
    // blocking the switch.
    if (m_textDirty && !postText()) m_textDirty = false;
    showTargetCountry();
    showEditingControls(false);
    offerEditOrNew();
    relocate(m_currentKey);
}

void TfrmConfig::showTargetCountry() {
    const Country* c = countryOf(targetCountry());
    {
        const QSignalBlocker a(m_dbeCountryLanguage);
        const QSignalBlocker b(m_dbcbTargetCharset);
        m_editFlag->setPixmap(c ? flagOf(*c) : QPixmap());
        m_dbeCountryLanguage->setText(c ? q(c->language) : QString());
        // findText gives -1 when the stored character set is not in the list, which leaves the
        // combo with no selection.
        m_dbcbTargetCharset->setCurrentIndex(
            c ? m_dbcbTargetCharset->findText(q(c->charset)) : -1);
    }
}

void TfrmConfig::offerEditOrNew() {
    closeTarget();
    m_btnEdit->hide();
    m_btnNew->hide();
    m_lblReadOnly->hide();
    const std::string target = targetCountry();
    // Nothing is offered when no target is chosen or the target is the initial language, and the
    // target then stays closed.
    if (target.empty() || target == initialCountry()) return;
    bool exists = false;
    try {
        // A code that cannot form a table name throws DbError; the buttons then stay hidden.
        exists = dbc::tableExists(m_access.folder, translationTable(target));
    } catch (const dbc::DbError&) {
        return; // a country name that names no table
    }
    // offerFor decides, from the mode, the target and whether its table exists, whether Edit, New,
    // a read-only note or nothing is shown.
    switch (offerFor(m_standard, target, exists)) {
    case Offer::Edit:
        m_btnEdit->show();
        break;
    case Offer::New:
        m_btnNew->show();
        break;
    case Offer::ReadOnly:
        m_lblReadOnly->show();
        break;
    case Offer::Nothing:
        break;
    }
    // An existing target table is shown beside the initial one, read-only until Edit.
    if (exists) openTarget(false);
}

void TfrmConfig::showEditingControls(bool on) {
    m_editingControls->setVisible(on);
    // Hiding the controls also ends editing; showing them does not start it, which only editTarget
    // does.
    if (!on) m_editing = false;
}

// Loads into a temporary table so the caller's pointer changes only once the load succeeds; on
// failure the pointer is reset to null and false is returned.
bool TfrmConfig::loadTable(std::unique_ptr<LanguageTable>& table, const std::string& country) {
    try {
        auto t = std::make_unique<LanguageTable>(m_access, country);
        t->load();
        table = std::move(t);
        return true;
    } catch (const std::exception& e) {
        table.reset();
        showError(q(e.what()));
        return false;
    }
}

bool TfrmConfig::openTarget(bool forEditing) {
    // The previous value is restored rather than cleared, so a caller that already holds back
    // rowChanged keeps doing so.
    const bool wasAligning = m_aligning;
    m_aligning = true;
    m_target.reset();
    m_editModel->setEditable(false);
    const std::string target = targetCountry();
    const bool ok = loadTable(m_target, target);
    // The grid itself is writable only in intern mode, for the German table opened for editing;
    // the navigator is shown in that case only.
    const bool gridEditable = ok && forEditing && !m_standard && target == kGermany;
    m_editModel->setEditable(gridEditable);
    m_editModel->setRows(ok ? m_target->rows() : std::vector<TextRow>{});
    showColumns(m_dbgEdit, gridEditable);
    m_dbnEdit->setVisible(gridEditable);
    const Country* c = countryOf(target);
    applyCharset({m_dbgEdit, m_dbeEditText, m_dbeCountryLanguage, m_edSearchEditText},
                 c ? c->charset : std::string());
    m_aligning = wasAligning;
    return ok;
}

// Drops the target and all edit state, including any unposted text in the field.
void TfrmConfig::closeTarget() {
    m_target.reset();
    m_editModel->setEditable(false);
    m_editModel->setRows({});
    m_editing = false;
    m_textDirty = false;
    m_editKey.clear();
}

void TfrmConfig::editTarget() {
    // When the table cannot be opened the editing controls stay hidden and m_editing stays false.
    if (!openTarget(true)) {
        showEditingControls(false);
        return;
    }
    m_editing = true;
    showEditingControls(true);
    m_textDirty = false;
    relocate(m_currentKey);
    m_dbeEditText->setFocus();
}

// Hides every column but Text unless `all` is set.
void TfrmConfig::showColumns(QTableView* grid, bool all) {
    for (int c = 0; c < LanguageTableModel::ColumnCount; ++c)
        grid->setColumnHidden(c, !all && c != LanguageTableModel::Text);
}

// Makes the current row of both grids agree on `key`. If the basis grid lacks the key but already
// has a current row, that row stays; if it has none, it takes its first row, and with an empty key
// that row's key becomes the current key.
void TfrmConfig::relocate(const QString& key) {
    m_aligning = true;
    if (!selectKey(m_dbgBasis, m_basisProxy, key) && !m_dbgBasis->currentIndex().isValid() &&
        m_basisProxy->rowCount() > 0) {
        m_dbgBasis->setCurrentIndex(m_basisProxy->index(0, LanguageTableModel::Text));
        if (key.isEmpty()) m_currentKey = keyAt(m_basisProxy, m_dbgBasis->currentIndex());
    }
    // The edit grid follows m_currentKey, which the basis grid may just have set. A key missing
    // from the target leaves the edit grid with no selection.
    if (!selectKey(m_dbgEdit, m_editProxy, m_currentKey)) m_dbgEdit->clearSelection();
    m_aligning = false;
    showTargetText();
}

// A row chosen in either grid becomes the current row of both.
void TfrmConfig::rowChanged(QTableView* grid, LanguageSortProxy* proxy) {
    // Rows selected by code while the grids are aligned are ignored, so they do not start another
    // relocate.
    if (m_aligning) return;
    const QString key = keyAt(proxy, grid->currentIndex());
    if (key.isEmpty()) return;
    m_currentKey = key;
    // m_currentKey is set before the post so that a successful post lands on the new row. If the
    // post fails, the current key returns to the row being edited and the typed text stays.
    if (m_textDirty && !postText()) m_currentKey = m_editKey;
    relocate(m_currentKey);
}

void TfrmConfig::setOrder(SortOrder order) {
    m_order = order;
    m_basisProxy->setOrder(order);
    m_editProxy->setOrder(order);
    // Each order marks the title of its column: key order the Key column, Forminfo order the
    // Forminfo column, alphabetical order the Text column.
    const int title = order == SortOrder::ByKey        ? LanguageTableModel::Key
                      : order == SortOrder::ByForminfo ? LanguageTableModel::Forminfo
                                                       : LanguageTableModel::Text;
    m_basisModel->setActiveTitle(title);
    m_miAlphabetical->setChecked(order == SortOrder::Alphabetical);
    // The rows have moved under the new order, so both grids are placed on the current key again.
    relocate(m_currentKey);
}

// Clicking the Key or Forminfo title sorts by that column, clicking the Text title switches
// alphabetical order on or off, and any other title does nothing.
void TfrmConfig::basisTitleClicked(int column) {
    if (column == LanguageTableModel::Key)
        setOrder(SortOrder::ByKey);
    else if (column == LanguageTableModel::Forminfo)
        setOrder(SortOrder::ByForminfo);
    else if (column == LanguageTableModel::Text)
        setOrder(m_order == SortOrder::Alphabetical ? SortOrder::ByKey : SortOrder::Alphabetical);
}

// Qt draws every text in Unicode; a character set picks a font family that has the letters of
// its writing system when the current one lacks them.
void TfrmConfig::applyCharset(const std::vector<QWidget*>& widgets, const std::string& charset) {
    const QFontDatabase::WritingSystem ws = writingSystemOf(charset);
    QFont f = font();
    // The window font is kept when it already covers the writing system; otherwise the first
    // family that covers it is used, and if none does, the window font stays.
    if (!QFontDatabase::writingSystems(f.family()).contains(ws)) {
        const QStringList families = QFontDatabase::families(ws);
        if (!families.isEmpty()) f.setFamily(families.first());
    }
    for (QWidget* w : widgets) {
        w->setFont(f);
        // Each widget also stores the character set's number as a dynamic property named
        // fontCharset.
        w->setProperty("fontCharset", fontCharset(charset));
    }
}
