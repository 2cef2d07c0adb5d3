// SPDX-License-Identifier: MIT
// Draws the entries of the result list: grey text for the grey product categories, an aqua
// background for the chosen entry and a red frame for the categories above 998.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class ResultListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Item data role that holds the row's product category.
    static constexpr int CategoryRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Text colour of an entry: black, or grey for the grey categories (darker on the chosen
    // entry's aqua bar, where plain grey cannot be read).
    static QColor entryTextColour(bool grey, bool chosen);
};
