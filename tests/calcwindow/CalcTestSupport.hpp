// SPDX-License-Identifier: MIT
// Steps of a calculation-window test: typing into the input rows, calculating, reading the
// result list, and answering the modal dialogs the window opens.
#pragma once

#include "calcwindow/berechnungform.hpp"
#include "dialogs/NotStopp.hpp"
#include "dialogs/Nutzung.hpp"
#include "shell/hpform.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <vector>

namespace calctest {

// Answers the next modal dialog of type D that opens, once.
template <class D> void answerNext(std::function<void(D&)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*d);
        }
    });
    timer->start();
}

// Accepts the conditions of use when their dialog opens next.
inline void acceptConditions() {
    answerNext<TOKBottomDlgNutzung>([](TOKBottomDlgNutzung& d) {
        d.findChild<QCheckBox*>(QStringLiteral("cbAkzeptieren"))->setChecked(true);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
}

// Clicks a picture of the emergency-stop chooser: "imgzvz" or "imgtalix".
inline void chooseInChooser(const char* picture) {
    answerNext<TfrmNotStopp>([picture](TfrmNotStopp& d) {
        QTest::mouseClick(d.findChild<QLabel*>(QString::fromLatin1(picture)), Qt::LeftButton);
    });
}

// Runs `steps` on the calculation window that `open` makes the main window show, instead of
// its modal loop; returns whether a window was shown.
inline bool inCalculationWindow(const std::function<void()>& open,
                                const std::function<void(Tberechform&)>& steps) {
    bool ran = false;
    Thauptformular::setModalRunner([&](QDialog& d) {
        auto& f = static_cast<Tberechform&>(d);
        f.show();
        QApplication::processEvents();
        steps(f);
        ran = true;
        f.hide();
        return int(QDialog::Rejected);
    });
    open();
    return ran;
}

// The calculation window's input edit of row `row` (1 .. 10).
inline QLineEdit* edit(Tberechform& f, int row) {
    return f.findChild<QLineEdit*>(QStringLiteral("ste%1").arg(row));
}

// Types the texts into rows 1, 2, ... ("" leaves a row as it is; "-" empties it).
inline void type(Tberechform& f, const std::vector<const char*>& rows) {
    int row = 1;
    for (const char* text : rows) {
        QLineEdit* e = edit(f, row++);
        if (!*text)
            continue;
        e->clear();
        if (QByteArray(text) != "-")
            QTest::keyClicks(e, QString::fromLatin1(text));
    }
}

// Clicks the calculate button.
inline void calculate(Tberechform& f) {
    QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("berechbtn")), Qt::LeftButton);
    QApplication::processEvents();
}

inline QListWidget* list(Tberechform& f) {
    return f.findChild<QListWidget*>(QStringLiteral("stdtypen"));
}

// The texts of the result list.
inline QStringList entries(Tberechform& f) {
    QStringList out;
    for (int i = 0; i < list(f)->count(); ++i)
        out << list(f)->item(i)->text();
    return out;
}

} // namespace calctest
