// SPDX-License-Identifier: MIT
#include "AppStyle.hpp"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>

namespace {

class ToolTipStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 1000;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Shows every widget's tool tip for 25 s instead of the toolkit's length-dependent time.
class ToolTipDuration : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->toolTip().isEmpty())
            return false;
        const auto* help = static_cast<QHelpEvent*>(e);
        QToolTip::showText(help->globalPos(), w->toolTip(), w, QRect(), 25000);
        return true;
    }
};

} // namespace

void installToolTipBehaviour() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QApplication::setStyle(new ToolTipStyle(QApplication::style()->name()));
    QPalette tip = QToolTip::palette();
    tip.setColor(QPalette::ToolTipBase, QColor(0, 255, 255));
    tip.setColor(QPalette::Window, QColor(0, 255, 255));
    tip.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tip);
    qApp->installEventFilter(new ToolTipDuration(qApp));
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}
