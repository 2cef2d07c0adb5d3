// SPDX-License-Identifier: MIT
// Finds texts a window shows only in part: a label, button, check box, radio button or group
// box whose text needs more room than the widget has, and visible labels that overlap. Used by
// the label-fit test over every window, language and font size.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

namespace labelfit {

inline QString describe(const QWidget* w, const QString& text) {
    return QStringLiteral("%1 \"%2\"").arg(w->objectName().isEmpty()
                                              ? QString::fromLatin1(w->metaObject()->className())
                                              : w->objectName(),
                                          text.left(60));
}

// Whether every ancestor up to `top` shows the widget (isVisibleTo) and it has a real size.
inline bool shown(const QWidget* w, const QWidget* top) {
    return w->isVisibleTo(top) && w->width() > 0 && w->height() > 0;
}

// The room a label's text needs against what it has; rich text and word wrap included.
inline bool labelFits(const QLabel* l) {
    const QString text = l->text();
    if (text.isEmpty() || !l->pixmap().isNull())
        return true;
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(),
                                                  -l->margin());
    const int indent = l->indent() > 0 ? l->indent() : 0;
    const bool rich = Qt::mightBeRichText(text) && l->textFormat() != Qt::PlainText;
    if (l->wordWrap() || rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        if (rich)
            doc.setHtml(text);
        else
            doc.setPlainText(text);
        if (l->wordWrap())
            doc.setTextWidth(room.width() - indent);
        const QSizeF need = doc.size();
        return need.width() <= room.width() - indent + 1 && need.height() <= room.height() + 1;
    }
    const QFontMetrics fm(l->font());
    const QSize need = fm.size(Qt::TextShowMnemonic, text);
    return need.width() <= room.width() - indent && need.height() <= room.height() + 1;
}

// Where a label draws its text (wrapped text: the width of the label, its needed height).
inline QRect textRect(const QLabel* l) {
    const QRect room = l->contentsRect();
    QSize need;
    if (l->wordWrap() || Qt::mightBeRichText(l->text())) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(Qt::mightBeRichText(l->text()) ? l->text() : l->text().toHtmlEscaped());
        if (l->wordWrap())
            doc.setTextWidth(room.width());
        need = doc.size().toSize();
    } else {
        need = QFontMetrics(l->font()).size(Qt::TextShowMnemonic, l->text());
    }
    need = need.boundedTo(room.size());
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), need, room);
}

// A button's own size hint holds its text, icon, indicator and margins.
inline bool buttonFits(const QAbstractButton* b) {
    if (b->text().isEmpty())
        return true;
    const QSize hint = b->sizeHint();
    return hint.width() <= b->width() && hint.height() <= b->height() + 2;
}

inline bool groupTitleFits(const QGroupBox* g) {
    if (g->title().isEmpty())
        return true;
    const QFontMetrics fm(g->font());
    return fm.horizontalAdvance(g->title()) + 16 <= g->width();
}

// Every text of `window` (and its children) shown only in part, and every pair of visible,
// non-empty labels that overlap, each as one line.
inline QStringList problems(const QWidget* window) {
    QStringList out;
    QList<const QLabel*> labels;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!shown(w, window))
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (!labelFits(l))
                out << QStringLiteral("cut: ") + describe(l, l->text()) +
                           QStringLiteral(" in %1x%2").arg(l->width()).arg(l->height());
            if (!l->text().isEmpty() && l->pixmap().isNull())
                labels << l;
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (qobject_cast<const QToolButton*>(b) && b->text().isEmpty())
                continue;
            if (!buttonFits(b))
                out << QStringLiteral("cut: ") + describe(b, b->text()) +
                           QStringLiteral(" needs %1, has %2")
                               .arg(b->sizeHint().width())
                               .arg(b->width());
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            if (!groupTitleFits(g))
                out << QStringLiteral("cut: ") + describe(g, g->title());
        }
    }
    for (int i = 0; i < labels.size(); ++i) {
        const QRect a = textRect(labels[i]).translated(labels[i]->mapTo(window, QPoint(0, 0)));
        for (int j = i + 1; j < labels.size(); ++j) {
            if (labels[i]->isAncestorOf(labels[j]) || labels[j]->isAncestorOf(labels[i]))
                continue;
            const QRect b =
                textRect(labels[j]).translated(labels[j]->mapTo(window, QPoint(0, 0)));
            if (a.intersects(b) && a.intersected(b).width() > 1 && a.intersected(b).height() > 1)
                out << QStringLiteral("overlap: ") + describe(labels[i], labels[i]->text()) +
                           QStringLiteral(" / ") + describe(labels[j], labels[j]->text());
        }
    }
    return out;
}

} // namespace labelfit
