// SPDX-License-Identifier: MIT
#include "WindowFrame.hpp"

#include "shell/AppStyle.hpp"
#include "shell/InformationWindow.hpp"
#include "shell/Links.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "reports/PictureFile.hpp"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

// The frame is a child of the window and is deleted with it. new QVBoxLayout(window) becomes the
// window's layout only if the window has none yet, which is why the frame must be created before
// any layout of its own.
WindowFrame::WindowFrame(QWidget* window) : QObject(window), m_window(window) {
    setObjectName(QStringLiteral("WindowFrame"));
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_menuBar = new QMenuBar(window);
    m_info = m_menuBar->addMenu(QStringLiteral("Info"));
    m_info->setObjectName(QStringLiteral("mInfo"));
    // The text is set by setTexts, which takes this as the Info menu's first action.
    QAction* infoUeber = m_info->addAction(QString());
    infoUeber->setObjectName(QStringLiteral("miInfoUeber"));
    connect(infoUeber, &QAction::triggered, window, [window] { showInformationWindow(window); });
    outer->setMenuBar(m_menuBar);

    // The maker's logo at the right end of the menu bar: a click opens the maker's web site.
    auto* logo = new ClickableLabel(m_menuBar);
    logo->setObjectName(QStringLiteral("Imagelogo"));
    logo->setCursor(Qt::PointingHandCursor);
    logo->setContentsMargins(0, 0, 6, 0);
    // Read like every data file: a FIFO in the picture folder never blocks the window.
    QImage image =
        reports::readPicture(shellSettings().PictureFolder + QStringLiteral("qel_logo.png")).image;
    // The picture folder's logo comes first and the program folder's is used only when that one
    // cannot be read; if both fail, the label stays empty but is still clickable.
    if (image.isNull())
        image = reports::readPicture(inProgramFolder(QStringLiteral("pictures/qel_logo.png"))).image;
    const QPixmap picture = QPixmap::fromImage(image);
    if (!picture.isNull())
        logo->setPixmap(picture.scaledToHeight(20, Qt::SmoothTransformation));
    connect(logo, &ClickableLabel::clicked, window, [] { openMakerWebSite(); });
    m_menuBar->setCornerWidget(logo, Qt::TopRightCorner);
    m_logo = logo;

    m_content = new QWidget(window);
    m_content->setObjectName(QStringLiteral("FrameContent"));
    outer->addWidget(m_content, 1);

    m_statusBar = new QStatusBar(window);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_time = new QLabel(m_statusBar);
    m_time->setObjectName(QStringLiteral("sbPanel1"));
    m_time->setMinimumWidth(50);
    m_time->setAlignment(Qt::AlignCenter);
    m_date = new QLabel(m_statusBar);
    m_date->setObjectName(QStringLiteral("sbPanel2"));
    m_date->setMinimumWidth(80);
    m_date->setAlignment(Qt::AlignCenter);
    m_statusBar->addPermanentWidget(m_time);
    m_statusBar->addPermanentWidget(m_date);
    outer->addWidget(m_statusBar);

    // The timer ticks every second but shows only minutes, so a new minute appears within a
    // second. It runs only while the window is shown.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] {
        m_time->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    });
    window->installEventFilter(this);
    setTexts();
}

QMenu* WindowFrame::addMenu(const char* objectName) {
    auto* menu = new QMenu(m_menuBar);
    menu->setObjectName(QString::fromLatin1(objectName));
    // Inserting before Info's action keeps Info last; the window's menus appear in the order they
    // are added.
    m_menuBar->insertMenu(m_info->menuAction(), menu);
    return menu;
}

void WindowFrame::setTexts() {
    m_info->setTitle(TranslateKey(u"c_Info"));
    m_info->actions().front()->setText(TranslateKey(u"c_InfoUeber"));
    m_logo->setToolTip(TranslateKey(u"h_VerbindungWebPage"));
}

void WindowFrame::showClock() {
    m_time->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    // The date is set only here, when the window is shown; the timer refreshes just the time, so
    // the date stays as it was across midnight until the next show.
    m_date->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    m_clock->start();
}

// On show, the frame refreshes its texts after any language change and restarts the clock; on
// hide, it stops the timer. Passing on to the base lets the window still get the event.
bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::Show) {
            setTexts();
            showClock();
        } else if (event->type() == QEvent::Hide) {
            m_clock->stop();
        }
    }
    return QObject::eventFilter(watched, event);
}
