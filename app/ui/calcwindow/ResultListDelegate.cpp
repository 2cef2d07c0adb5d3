// SPDX-License-Identifier: MIT
#include "ResultListDelegate.hpp"

#include "bridge/Results.hpp"

#include <QPainter>

#include <algorithm>

// Draws one entry in a fixed order: the background, then the marker column, then the price at the
// right, then the designation in whatever room is left, and last the red frame on top. The price
// goes before the designation because its width decides how far the designation may run.
void ResultListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const int category = index.data(CategoryRole).toInt();
    const QRect r = option.rect;
    painter->save();
    const bool chosen = option.state & QStyle::State_Selected;
    painter->fillRect(r, chosen ? QColor(Qt::cyan) : option.palette.base().color());
    const bool recommended = index.data(RecommendedRole).toBool();
    const QString price = index.data(PriceRole).toString();
    // The text area starts 4 px in from the left (1 + 3), 1 px below the top and 4 px short of the
    // right edge. For example, an entry 200 px wide gives text from x = 4 to x = 196.
    QRect text = r.adjusted(1 + 3, 1, -4, 0);
    if (!price.isEmpty() || recommended) {
        // Lists with sizing guidance keep the marker's room on every entry, so the
        // designations stand level.
        if (recommended)
            drawRecommendedMarker(painter, QRectF(text.left(), text.top(), kMarkerWidth - 2,
                                                  text.height()));
        // The marker is drawn 2 px narrower than the room kept for it (14 of 16 px), which leaves
        // a gap before the designation.
        text.setLeft(text.left() + kMarkerWidth);
    }
    painter->setPen(entryTextColour(bridge::isGreyCategory(category), chosen));
    if (!price.isEmpty()) {
        painter->setFont(option.font);
        const int priceWidth = option.fontMetrics.horizontalAdvance(price);
        painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, price);
        // The designation then stops 8 px short of the price. For example, a price 50 px wide
        // pulls the right edge in by 58 px.
        text.setRight(text.right() - priceWidth - 8);
    }
    QFont font = option.font;
    font.setBold(recommended);
    painter->setFont(font);
    // The elision is measured with the font actually drawn: the bold font of a recommended entry
    // is wider, so plain metrics could let its text run into the price.
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                    Qt::ElideRight, text.width()));
    if (bridge::isFramedCategory(category)) {
        painter->setPen(QPen(Qt::red, 1));
        painter->setBrush(Qt::NoBrush);
        // The frame is pulled in by 1 px at the right and bottom so the 1 px pen stays inside the
        // entry's rectangle.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The save and restore keep this entry's pen, font and brush from leaking into the view's next
    // drawing.
    painter->restore();
}

void ResultListDelegate::drawRecommendedMarker(QPainter* painter, const QRectF& r) {
    // The disc fits the smaller side of `r` less 2 px. For example, the 14 by 20 px room that
    // paint passes gives a 12 px disc.
    const double d = std::min(r.width(), r.height()) - 2;
    const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 128, 64));
    painter->drawEllipse(disc);
    // The tick's stroke grows with the disc but is never thinner than 1.5. A 12 px disc gives 12 /
    // 7 ≈ 1.71.
    QPen tick(Qt::white, std::max(1.5, d / 7));
    tick.setCapStyle(Qt::RoundCap);
    tick.setJoinStyle(Qt::RoundJoin);
    painter->setPen(tick);
    painter->setBrush(Qt::NoBrush);
    // The tick's three points are fractions of the disc's size, so the tick scales with any disc:
    // down to the lower middle, then up to the upper right.
    const QPointF points[] = {{disc.left() + d * 0.25, disc.top() + d * 0.52},
                              {disc.left() + d * 0.43, disc.top() + d * 0.70},
                              {disc.left() + d * 0.76, disc.top() + d * 0.32}};
    painter->drawPolyline(points, 3);
    painter->restore();
}

QColor ResultListDelegate::entryTextColour(bool grey, bool chosen) {
    // Plain grey on the aqua bar keeps too little contrast to be read (about 3:1); a chosen grey
    // entry is drawn in a darker grey (about 7:1), still apart from the black entries.
    if (!grey)
        return Qt::black;
    return chosen ? QColor(64, 64, 64) : QColor(Qt::gray);
}

// With a 16 px font height an entry is 22 px high, 3 px of room above and below the text.
QSize ResultListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Entries have a fixed height.
    return {option.rect.width(), option.fontMetrics.height() + 6};
}
