// SPDX-License-Identifier: MIT
#include "AppStyle.hpp"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// Proxy over a style created from the current style's name, so the look stays as it was; only the
// tool tip wake-up delay is changed to 1000 ms, and every other hint goes to the wrapped style.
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
    // Installed on the application, so it sees every object's events. Only tool tip events of
    // widgets with non-empty tool tip text are taken. Returning true stops the default handling,
    // which would otherwise show the same text again with its own timeout.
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

// Widens a dialog whose title the window frame would elide ("Limit va...").
class TitleRoom : public QObject {
public:
    using QObject::QObject;
    // Always returns false, so the dialog still gets its show and title events. Only top-level
    // dialogs are widened, both when shown and after each title change.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if ((e->type() == QEvent::Show || e->type() == QEvent::WindowTitleChange) &&
            watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && qobject_cast<QDialog*>(w))
                giveTitleRoom(w);
        }
        return false;
    }
};

} // namespace

// The bold application font's width of the title plus a fixed 140 pixels; for example, a title 200
// pixels wide asks for 340.
int windowTitleRoom(const QString& title) {
    QFont f = QApplication::font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) + 140;
}

// Example: width 250, title room 340, layout hint 300 gives a minimum of 340 and a resize to 340.
// A window already at least as wide as its title room is left untouched.
void giveTitleRoom(QWidget* window) {
    if (window->width() >= windowTitleRoom(window->windowTitle()))
        return;
    // A minimum of its own replaces the one the window's layout would set: keep the larger.
    const int room = std::max(windowTitleRoom(window->windowTitle()),
                              window->minimumSizeHint().width());
    // The maximum is raised first so that it is never below the new minimum.
    if (window->maximumWidth() < room)
        window->setMaximumWidth(room);
    window->setMinimumWidth(room);
    window->resize(room, window->height());
}

void installWindowTitleRoom() {
    // Without an application object nothing is installed and the flag stays false, so a later call
    // can still install.
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    // Parented to the application, which owns and deletes the filter.
    qApp->installEventFilter(new TitleRoom(qApp));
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

// A release outside the label, after a drag away from it, emits nothing; the base handler still
// runs.
void ClickableLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

void fitWrappedLabel(QLabel* label, int width, bool grow) {
    label->setWordWrap(true);
    label->setFixedWidth(width);
    // Empty text takes one line's height; otherwise the height comes from wrapping at the fixed
    // width, and it is never less than one line.
    const int lines = label->text().isEmpty() ? label->fontMetrics().height()
                                              : label->heightForWidth(width);
    const int height = std::max(lines, label->fontMetrics().height());
    // With grow set, the label may get taller than the text needs; otherwise its height is pinned.
    if (grow) {
        label->setMinimumHeight(height);
        label->setMaximumHeight(QWIDGETSIZE_MAX);
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        label->setFixedHeight(height);
    }
}
