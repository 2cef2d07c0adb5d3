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
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QTime>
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

// Distinct colours in `area` of a picture: a plain surface has one or two, drawn texts and
// pictures many.
inline int distinctColours(const QImage& image, const QRect& area) {
    QSet<QRgb> seen;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

// The picture of a window as it is drawn; kept in QEL_SCREENSHOT_DIR (when set) as `name`.
inline QImage rendered(QWidget& w, const QString& name) {
    const QImage image = w.grab().toImage();
    const QString dir = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(QDir(dir).filePath(name));
    }
    return image;
}

// Where a child widget lies in the picture of its window.
inline QRect areaOf(const QWidget& window, const QWidget& child, const QImage& image) {
    const qreal scale = image.devicePixelRatio();
    const QRect r(child.mapTo(&window, QPoint(0, 0)), child.size());
    return QRect(QPointF(r.topLeft()) .toPoint() * scale, r.size() * scale);
}

// Whether a visible child is drawn with content (text or picture) in the window's picture.
inline bool drawnWithContent(const QWidget& window, const QWidget* child, const QImage& image,
                             int colours = 8) {
    return child && child->isVisible() &&
           distinctColours(image, areaOf(window, *child, image)) >= colours;
}

// Counts the layout requests posted to a window or any of its widgets while it lives.
class LayoutRequestCounter : public QObject {
public:
    explicit LayoutRequestCounter(QWidget& window) : m_window(window) {
        qApp->installEventFilter(this);
    }
    ~LayoutRequestCounter() override { qApp->removeEventFilter(this); }
    int count() const { return m_count; }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w == &m_window || m_window.isAncestorOf(w)) {
                if (qEnvironmentVariableIsSet("QEL_DEBUG_LAYOUT") && m_count < 30)
                    qWarning("layout request %s %s parent %s", w->metaObject()->className(),
                             qPrintable(w->objectName()),
                             w->parentWidget() ? qPrintable(w->parentWidget()->objectName()) : "-");
                ++m_count;
            }
        }
        return false;
    }

private:
    QWidget& m_window;
    int m_count = 0;
};

// The layout requests a window posts during a second of event processing without any input,
// once it has settled (what its start or the last step left pending is done).
inline int layoutRequestsWhileIdle(QWidget& window) {
    QTest::qWait(1500);
    // The status bar's clock (refreshed every second) shows each new minute, which lays the bar
    // out: a second in which the clock may have turned to a new minute is watched again.
    for (;;) {
        const QTime from = QTime::currentTime().addSecs(-2);
        LayoutRequestCounter counter(window);
        QTest::qWait(1000);
        if (QTime::currentTime().minute() == from.minute())
            return counter.count();
    }
}

} // namespace calctest
