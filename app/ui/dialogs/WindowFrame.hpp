// SPDX-License-Identifier: MIT
// The frame the auxiliary windows share: a menu bar whose last menu is "Info" with "Info über"
// (the information window), the maker's logo at the right end of the menu bar (a link to the
// maker's web site) and a status bar whose panel 1 shows the time ("hh:mm", refreshed every
// second) and panel 2 the date (short format), both set each time the window is shown.
//
// A window creates the frame first thing, before any layout of its own, and puts its widgets
// into a layout on content():
//
//     auto* frame = new WindowFrame(this);
//     QMenu* datei = frame->addMenu("mDatei");
//     auto* top = new QVBoxLayout(frame->content());
#pragma once

#include <QObject>

class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QWidget;

class WindowFrame : public QObject {
    Q_OBJECT
public:
    explicit WindowFrame(QWidget* window);

    QMenuBar* menuBar() const { return m_menuBar; }
    // The area for the window's own widgets, between the menu bar and the status bar.
    QWidget* content() const { return m_content; }
    // A menu of the window, placed before "Info".
    QMenu* addMenu(const char* objectName);
    // The frame's own texts (c_Info, c_InfoUeber, the logo's hint h_VerbindungWebPage); the
    // frame sets them when it is built and each time the window is shown.
    void setTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showClock();

    QWidget* m_window = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_info = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_logo = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_date = nullptr;
    QTimer* m_clock = nullptr;
};
