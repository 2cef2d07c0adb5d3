// SPDX-License-Identifier: MIT
// Counts the widgets made while it lives, hidden ones and children included: each is sent its
// Create event as it is constructed. For tests that a path builds no widget at all.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace qeltest {

class WidgetWatch : public QObject {
public:
    WidgetWatch() { qApp->installEventFilter(this); }
    ~WidgetWatch() override { qApp->removeEventFilter(this); }
    int made() const { return m_made; }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Create && o->isWidgetType())
            ++m_made;
        return false;
    }

private:
    int m_made = 0;
};

} // namespace qeltest
