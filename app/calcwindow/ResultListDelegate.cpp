// SPDX-License-Identifier: MIT
#include "ResultListDelegate.hpp"

#include "bridge/Results.hpp"

#include <QPainter>

// Draws the whole item without the style: a cyan fill when selected, otherwise the palette base;
// grey or black text by category; a red outline for framed categories. save and restore keep these
// pen, brush and font changes from leaking into the next item.
void ResultListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const int category = index.data(CategoryRole).toInt();
    const QRect r = option.rect;
    painter->save();
    const bool chosen = option.state & QStyle::State_Selected;
    painter->fillRect(r, chosen ? QColor(Qt::cyan) : option.palette.base().color());
    painter->setFont(option.font);
    painter->setPen(bridge::isGreyCategory(category) ? QColor(Qt::gray) : QColor(Qt::black));
    // The text sits 4 px in from the left, 1 px down and 2 px in from the right.
    const QRect text = r.adjusted(1 + 3, 1, -2, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    if (bridge::isFramedCategory(category)) {
        painter->setPen(QPen(Qt::red, 1));
        painter->setBrush(Qt::NoBrush);
        // The −1 adjustment keeps the one-pixel frame inside the item, since drawRect reaches one
        // pixel past the right and bottom edges.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

// The index is ignored: every entry gets the font height plus 6 pixels.
QSize ResultListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Entries have a fixed height.
    return {option.rect.width(), option.fontMetrics.height() + 6};
}
