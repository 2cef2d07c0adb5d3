// SPDX-License-Identifier: MIT
#include "HelpWindow.hpp"

#include "core/ProgramFolder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data role that holds each index entry's section anchor, kept apart from the label the list
// shows.
constexpr int kAnchorRole = Qt::UserRole + 1;

// The help window open at present; the QPointer turns null once the window is deleted on close, so
// open() then builds a new one.
QPointer<HelpWindow>& openWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

} // namespace

// Qt::Window keeps the dialog a top-level window of its own even though it has a parent, and
// WA_DeleteOnClose deletes it when closed, which clears openWindow().
HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(960, 680);

    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchLabel = new QLabel(side);
    searchLabel->setObjectName(QStringLiteral("lblHelpSearch"));
    searchLabel->setText(TranslateKey(u"c_SucheUeberSchluesselwort"));
    searchLabel->setWordWrap(true);
    m_search = new QLineEdit(side);
    m_search->setObjectName(QStringLiteral("edHelpSearch"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    m_index = new QListWidget(side);
    m_index->setObjectName(QStringLiteral("lbHelpIndex"));
    sideLayout->addWidget(searchLabel);
    sideLayout->addWidget(m_search);
    sideLayout->addWidget(m_index, 1);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("helpBrowser"));
    m_browser->setOpenExternalLinks(true);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(side);
    splitter->addWidget(m_browser);
    // Extra width goes to the browser; the index side keeps its 240 pixels.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 720});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::fillIndex);
    // Return jumps to the first entry of the filtered index, and does nothing when the filter left
    // no entries.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_index->count() > 0)
            showAnchor(m_index->item(0)->data(kAnchorRole).toString());
    });
    connect(m_index, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showAnchor(item->data(kAnchorRole).toString()); });
    // Both signals lead to the same jump: activation covers the keyboard and double clicks, a
    // click needs only one press.
    connect(m_index, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showAnchor(item->data(kAnchorRole).toString()); });
}

HelpWindow* HelpWindow::open(QWidget* from, const QString& anchor, bool search) {
    QWidget* owner = from ? from->window() : nullptr;
    HelpWindow* w = openWindow();
    // A help window belongs to the window it was opened over, so that a modal window does not
    // block it; over another window a new one opens.
    if (!w || w->parentWidget() != owner) {
        if (w)
            w->close();
        w = new HelpWindow(owner);
        openWindow() = w;
        // Over its window, but wholly on that window's screen.
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect room = screen->availableGeometry();
            // The size is bounded to 40 pixels less than the screen's free width and 60 less than
            // its free height; e.g. 960 x 680 in a free area of 1280 x 700 becomes 960 x 640.
            QRect g(QPoint(), w->size().boundedTo(room.size() - QSize(40, 60)));
            g.moveCenter(owner ? owner->frameGeometry().center() : room.center());
            g.moveLeft(std::clamp(g.left(), room.left() + 20, room.right() - 20 - g.width()));
            g.moveTop(std::clamp(g.top(), room.top() + 40, room.bottom() - 20 - g.height()));
            w->setGeometry(g);
        }
    }
    // The guide is loaded again on each open, also for a window already shown, so the current
    // country code and anchor apply.
    w->showGuide(shellSettings().CountryCode, anchor);
    if (search)
        w->focusSearch();
    // Raising and activating bring a window that was already open to the front.
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool HelpWindow::showGuide(const QString& country, const QString& anchor) {
    setWindowTitle(TranslateKey(u"c_Inhalt"));
    const QString path = HelpGuide::guidePath(programFolder(), country);
    // When the guide path is empty or cannot be loaded, a message naming the help folder replaces
    // the text, the index is refilled for an empty search, and false is returned.
    if (path.isEmpty() || !m_guide.load(path)) {
        m_browser->setPlainText(u'"' + inProgramFolder(QStringLiteral("help")) +
                                QStringLiteral("\": the user guide cannot be found."));
        fillIndex(QString());
        return false;
    }
    // The document is set before showAnchor() so that the scroll applies to the loaded guide.
    m_browser->setSource(QUrl::fromLocalFile(path));
    fillIndex(m_search->text());
    // An anchor the guide has no section for shows the guide from its top.
    showAnchor(m_guide.hasSection(anchor) ? anchor : QString());
    return true;
}

void HelpWindow::focusSearch() {
    m_search->setFocus();
    m_search->selectAll();
}

void HelpWindow::fillIndex(const QString& text) {
    // One item for each search result, in the order search() returns them, with its anchor kept
    // under kAnchorRole.
    m_index->clear();
    for (const HelpIndexEntry& e : m_guide.search(text)) {
        auto* item = new QListWidgetItem(e.label, m_index);
        item->setData(kAnchorRole, e.anchor);
    }
}

void HelpWindow::showAnchor(const QString& anchor) {
    m_anchor = anchor;
    // An empty anchor scrolls back to the top; m_anchor keeps the last anchor asked for either
    // way.
    if (anchor.isEmpty())
        m_browser->verticalScrollBar()->setValue(0);
    else
        m_browser->scrollToAnchor(anchor);
}

QString HelpKey::sectionFor(const QWidget* window) {
    // The first window or parent whose object name maps to a section decides; a dialog with no
    // mapping of its own takes its parent's section, and "start" is used when none maps.
    for (const QWidget* w = window; w; w = w->parentWidget()) {
        const QString section = helpSectionForWindow(w->objectName());
        if (!section.isEmpty())
            return section;
    }
    return QStringLiteral("start");
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    // The key reaches the filter once for the platform window and then for the widget with the
    // focus; the widget tells which window F1 was pressed in.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        QWidget* window = widget->window();
        // F1 pressed inside a help window is passed on instead of opening help over help.
        if (!qobject_cast<HelpWindow*>(window)) {
            HelpWindow::open(window, sectionFor(window));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
