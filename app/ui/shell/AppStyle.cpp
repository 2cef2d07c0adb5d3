// SPDX-License-Identifier: MIT
#include "AppStyle.hpp"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QIconEngine>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// A standard icon read from the style when it is first drawn or measured. The extension
// buttons of menu and tool bars (shown only when a bar is too narrow for its entries) ask for
// theirs as the bar is made; reading those pictures then would load the picture plugins on the
// main thread while the window is built.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which)
        : m_style(style), m_which(which) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine* clone() const override { return new DeferredStandardIcon(m_style, m_which); }

private:
    const QIcon& icon() {
        if (!m_read) {
            m_read = true;
            if (m_style)
                m_icon = m_style->standardIcon(m_which);
        }
        return m_icon;
    }
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_read = false;
    QIcon m_icon;
};

class ToolTipStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 1000;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton ||
            which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredStandardIcon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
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

// Widens a dialog whose title the window frame would elide ("Limit va..."), and gives its
// wrapped labels the height their lines need: a layout reserves only one line for them, so
// that a long text would squeeze its neighbours.
class DialogRoom : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if ((t != QEvent::Show && t != QEvent::WindowTitleChange && t != QEvent::LayoutRequest) ||
            !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !qobject_cast<QDialog*>(w))
            return false;
        if (t == QEvent::LayoutRequest)
            giveWrappedTextsRoom(w);
        else
            giveTitleRoom(w);
        return false;
    }
};

} // namespace

int windowTitleRoom(const QString& title) {
    QFont f = QApplication::font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) + 140;
}

void giveTitleRoom(QWidget* window) {
    // Only the size changes: a minimum of its own would replace the one the window's layout
    // keeps up to date.
    const int room = std::min(windowTitleRoom(window->windowTitle()), window->maximumWidth());
    if (window->width() < room)
        window->resize(room, window->height());
}

void giveWrappedTextsRoom(QWidget* window) {
    // Widths are those of the last layout pass, which a window that was never shown has not had.
    if (!window->isVisible())
        return;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->wordWrap() || l->text().isEmpty() || !l->isVisibleTo(window))
            continue;
        const int need = l->heightForWidth(l->width());
        if (need > l->minimumHeight() && need <= l->maximumHeight())
            l->setMinimumHeight(need);
    }
}

void installDialogRoom() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new DialogRoom(qApp));
}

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

void fitWrappedLabel(QLabel* label, int width, bool grow) {
    // Every setter here asks the window for a new layout when it changes something (turning
    // word wrap on even when it is on), and a window fits its labels whenever it is laid out:
    // only what differs is set, so that fitting twice to the same text asks for nothing.
    if (!label->wordWrap())
        label->setWordWrap(true);
    label->setFixedWidth(width);
    const int lines = label->text().isEmpty() ? label->fontMetrics().height()
                                              : label->heightForWidth(width);
    const int height = std::max(lines, label->fontMetrics().height());
    if (grow) {
        label->setMinimumHeight(height);
        label->setMaximumHeight(QWIDGETSIZE_MAX);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        label->setFixedHeight(height);
    }
}
