// SPDX-License-Identifier: MIT
// The help window: the user guide of the current country in a text browser, with the keyword
// index beside it. F1 anywhere in the program opens it at the section of the window F1 was
// pressed in (`HelpKey`).
#pragma once

#include "core/HelpGuide.hpp"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTextBrowser;

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Opens the guide of the current country over `from` (which stays usable) at `anchor`;
    // with `search` the keyword field takes the focus. Returns the window, which closes itself.
    static HelpWindow* open(QWidget* from, const QString& anchor, bool search = false);

    // Loads the guide of `country` from the program folder and shows `anchor`; false when the
    // program folder holds no guide.
    bool showGuide(const QString& country, const QString& anchor);
    void focusSearch();
    // The anchor shown last (tests).
    const QString& shownAnchor() const { return m_anchor; }

private:
    void fillIndex(const QString& text);
    void showAnchor(const QString& anchor);

    HelpGuide m_guide;
    QString m_anchor;
    QLineEdit* m_search = nullptr;
    QListWidget* m_index = nullptr;
    QTextBrowser* m_browser = nullptr;
};

// The F1 key of the whole program: an application event filter that opens the help window at
// the section of the active window (the first of it and its parents that has one).
class HelpKey : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The section F1 opens for `window`: its own, else its parents', else "start".
    static QString sectionFor(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
