// SPDX-License-Identifier: MIT
#include "ResultListDelegate.hpp"

#include "bridge/Results.hpp"

#include <QPainter>

void ResultListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const int category = index.data(CategoryRole).toInt();
    const QRect r = option.rect;
    painter->save();
    const bool chosen = option.state & QStyle::State_Selected;
    painter->fillRect(r, chosen ? QColor(Qt::cyan) : option.palette.base().color());
    painter->setFont(option.font);
    painter->setPen(entryTextColour(bridge::isGreyCategory(category), chosen));
    const QRect text = r.adjusted(1 + 3, 1, -2, 0);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    if (bridge::isFramedCategory(category)) {
        painter->setPen(QPen(Qt::red, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QColor ResultListDelegate::entryTextColour(bool grey, bool chosen) {
    // Plain grey on the aqua bar keeps too little contrast to be read (about 3:1); a chosen grey
    // entry is drawn in a darker grey (about 7:1), still apart from the black entries.
    if (!grey)
        return Qt::black;
    return chosen ? QColor(64, 64, 64) : QColor(Qt::gray);
}

QSize ResultListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Entries have a fixed height.
    return {option.rect.width(), option.fontMetrics.height() + 6};
}
