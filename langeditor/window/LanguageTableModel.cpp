// SPDX-License-Identifier: MIT
#include "LanguageTableModel.hpp"

#include <QColor>

using qel::langedit::TextRow;

namespace {

// Converts a std::string to a QString, reading its bytes as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// Maps a column to the matching member of the row. Text and any column number outside the enum
// both give the text, so no column value falls through without a result.
const std::string& field(const TextRow& r, int column) {
    switch (column) {
    case LanguageTableModel::Key:
        return r.key;
    case LanguageTableModel::Forminfo:
        return r.forminfo;
    case LanguageTableModel::Category:
        return r.category;
    default:
        return r.text;
    }
}

} // namespace

LanguageTableModel::LanguageTableModel(QString textTitle, QObject* parent)
    : QAbstractTableModel(parent), m_textTitle(std::move(textTitle)) {}

// Replaces all rows inside a model reset, so attached views and proxies discard their state and
// sort and filter again. Posted edits come back to the model through this call.
void LanguageTableModel::setRows(const std::vector<TextRow>& rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// A linear search with exact, case-sensitive comparison; the first matching row is returned.
int LanguageTableModel::rowOfKey(const QString& key) const {
    const std::string k = key.toStdString();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == k) return int(i);
    return -1;
}

void LanguageTableModel::setActiveTitle(int column) {
    m_activeTitle = column;
    // Every horizontal section is reported as changed, because the previously active title must
    // also lose its colour.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int LanguageTableModel::rowCount(const QModelIndex& parent) const {
    // The model is a flat table: any valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LanguageTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LanguageTableModel::data(const QModelIndex& index, int role) const {
    // A row beyond the list yields an empty value instead of an out-of-range access.
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole) {
        // The edit and tooltip roles keep line breaks, so the grid's editor starts from the exact
        // stored text. The display role turns each '\n' into a space; for example, "a\nb" shows as
        // "a b".
        const QString text = q(field(m_rows[size_t(index.row())], index.column()));
        // A line break shows as one line in the grid.
        return role == Qt::DisplayRole ? QString(text).replace(u'\n', u' ') : text;
    }
    return {};
}

QVariant LanguageTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers use the base class behaviour.
    if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        switch (section) {
        case Key:
            return QStringLiteral("variableformer");
        case Text:
            return m_textTitle;
        case Forminfo:
            return QStringLiteral("forminfo");
        case Category:
            return QStringLiteral("category");
        }
    }
    // The active title is drawn with a cyan background. All other roles and sections return
    // nothing.
    if (role == Qt::BackgroundRole && section == m_activeTitle) return QColor(Qt::cyan);
    return {};
}

Qt::ItemFlags LanguageTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editability is a single flag for the whole model and applies to every column, the key
    // included.
    if (m_editable) f |= Qt::ItemIsEditable;
    return f;
}

bool LanguageTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_editable || role != Qt::EditRole || !index.isValid()) return false;
    // Only a copy is changed; m_rows stays as it was. The grid keeps showing the old value until
    // setRows brings back the posted rows.
    const TextRow& old = m_rows[size_t(index.row())];
    TextRow row = old;
    const std::string v = value.toString().toStdString();
    switch (index.column()) {
    case Key:
        row.key = v;
        break;
    case Forminfo:
        row.forminfo = v;
        break;
    case Category:
        row.category = v;
        break;
    default:
        row.text = v;
    }
    // An unchanged value, for example an editor closed without any edit, emits nothing and reports
    // no change.
    if (row == old) return false;
    // The old key is passed so that the receiver can still find the row when the key column itself
    // was edited.
    emit rowEdited(q(old.key), row);
    return true;
}

LanguageSortProxy::LanguageSortProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    // With dynamic sorting and filtering, a setRows reset is re-sorted and re-filtered without any
    // extra call.
    setDynamicSortFilter(true);
}

void LanguageSortProxy::setStandardFilter(bool on) {
    m_standard = on;
    // Only the filter is re-run; the sort order is unchanged.
    invalidateFilter();
}

void LanguageSortProxy::setOrder(SortOrder order) {
    m_order = order;
    // sort(0) is needed to re-sort after invalidate(). lessThan ignores the column, so column 0
    // only triggers the sort.
    invalidate();
    sort(0);
}

int LanguageSortProxy::locateText(const QString& prefix) const {
    // Walks rows in view order and reads the EditRole, so texts are matched with their line breaks
    // kept. An empty prefix matches the first row.
    for (int r = 0; r < rowCount(); ++r)
        if (index(r, LanguageTableModel::Text).data(Qt::EditRole).toString().startsWith(
                prefix, Qt::CaseInsensitive))
            return r;
    return -1;
}

int LanguageSortProxy::rowOfKey(const QString& key) const {
    const auto* m = static_cast<const LanguageTableModel*>(sourceModel());
    const int source = m ? m->rowOfKey(key) : -1;
    if (source < 0) return -1;
    // The mapped row is -1 when the filter hides the source row.
    return mapFromSource(m->index(source, 0)).row();
}

bool LanguageSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!m_standard) return true;
    const auto* m = static_cast<const LanguageTableModel*>(sourceModel());
    return qel::langedit::shownInStandardMode(m->rowAt(sourceRow));
}

bool LanguageSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto* m = static_cast<const LanguageTableModel*>(sourceModel());
    const TextRow& a = m->rowAt(left.row());
    const TextRow& b = m->rowAt(right.row());
    // c stays 0 for ByKey, so the key comparison below decides on its own. Forminfo is compared
    // ignoring case, text is compared locale-aware. For example, forminfo values "A" and "a" tie,
    // and the keys then decide.
    int c = 0;
    if (m_order == SortOrder::ByForminfo)
        c = QString::compare(q(a.forminfo), q(b.forminfo), Qt::CaseInsensitive);
    else if (m_order == SortOrder::Alphabetical)
        c = QString::localeAwareCompare(q(a.text), q(b.text));
    if (c != 0) return c < 0;
    return QString::compare(q(a.key), q(b.key), Qt::CaseInsensitive) < 0;
}
