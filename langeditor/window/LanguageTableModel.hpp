// SPDX-License-Identifier: MIT
// The two grids of the editor as Qt model/view: the rows of one translation table, and the
// order and standard-mode filter the grid shows them in.
#pragma once

#include "LanguageTable.hpp"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

#include <vector>

// The rows of one translation table. Columns: key, text, forminfo, category. An edit of an
// editable model changes nothing by itself: it asks, through rowEdited, for the row to be
// posted, and the rows come back through setRows() once the table holds them.
class LanguageTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Key = 0, Text = 1, Forminfo = 2, Category = 3, ColumnCount = 4 };

    LanguageTableModel(QString textTitle, QObject* parent);

    void setRows(const std::vector<qel::langedit::TextRow>& rows);
    const qel::langedit::TextRow& rowAt(int row) const { return m_rows[size_t(row)]; }
    int rowOfKey(const QString& key) const; // -1 when absent
    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }
    // The title that shows the active sort order (aqua background), -1 for none.
    void setActiveTitle(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void rowEdited(const QString& oldKey, const qel::langedit::TextRow& row);

private:
    std::vector<qel::langedit::TextRow> m_rows;
    QString m_textTitle;
    bool m_editable = false;
    int m_activeTitle = -1;
};

// The order of both grids.
enum class SortOrder { ByKey, ByForminfo, Alphabetical };

// Sorts by the chosen order (ties by key) and, in standard mode, hides internal rows and unit
// and sign rows.
class LanguageSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LanguageSortProxy(QObject* parent);
    void setStandardFilter(bool on);
    void setOrder(SortOrder order);
    SortOrder order() const { return m_order; }
    // The first row (in view order) whose text begins with `prefix`, ignoring case; -1 if none.
    int locateText(const QString& prefix) const;
    int rowOfKey(const QString& key) const; // view row, -1 when hidden or absent

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool m_standard = false;
    SortOrder m_order = SortOrder::ByKey;
};
