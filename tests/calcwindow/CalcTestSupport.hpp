// SPDX-License-Identifier: MIT
// Answers to the modal dialogs the calculation window opens during a test run.
#pragma once

#include "dialogs/NotStopp.hpp"
#include "dialogs/Nutzung.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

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

} // namespace calctest
