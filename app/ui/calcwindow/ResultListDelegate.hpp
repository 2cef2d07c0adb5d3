// SPDX-License-Identifier: MIT
// Draws the entries of the result list: grey text for the grey product categories, an aqua
// background for the chosen entry, a red frame for the categories above 998, the sizing
// guidance's marker (a green disc with a tick, the designation in bold) on the recommended
// entry and the total price at the right of every entry.
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class ResultListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Item data role that holds the row's product category.
    static constexpr int CategoryRole = Qt::UserRole + 1;
    // Whether the entry is the recommended row (bool).
    static constexpr int RecommendedRole = Qt::UserRole + 2;
    // The entry's total price as shown (text; empty: none).
    static constexpr int PriceRole = Qt::UserRole + 3;
    // Width kept at the left of every entry for the recommendation marker.
    static constexpr int kMarkerWidth = 16;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Text colour of an entry: black, or grey for the grey categories (darker on the chosen
    // entry's aqua bar, where plain grey cannot be read).
    static QColor entryTextColour(bool grey, bool chosen);
    // The recommendation marker: a green disc with a white tick, centred in `r`.
    static void drawRecommendedMarker(QPainter* painter, const QRectF& r);
};
