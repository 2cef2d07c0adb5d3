// SPDX-License-Identifier: MIT
// TfrmConfig: construction of the window, its controls and menus.
#include "Qellangconfigure.hpp"

#include "EditorTexts.hpp"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using qel::langedit::editorText;
using qel::langedit::setEditorLanguage;

namespace {

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Turning off auto-default keeps a button from being pressed by Enter when that button has
    // focus in the dialog; Enter in the fields is handled by eventFilter instead.
    b->setAutoDefault(false);
    return b;
}

// The label has no text; the caller sets its text or pixmap.
QLabel* label(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

// The logo: a click runs `onClick`.
class LogoLabel : public QLabel {
public:
    LogoLabel(std::function<void()> onClick, QWidget* parent)
        : QLabel(parent), m_onClick(std::move(onClick)) {}

protected:
    // Acts on the release of the left button only; other buttons do nothing.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// Only a mode of exactly "standard" selects standard mode; any other value, including an empty
// one, does not. The editor language is set before buildWindow because every caption is fetched
// during construction. activate() runs last, once every control exists.
TfrmConfig::TfrmConfig(const QString& mode, const QString& startCountry, const QPixmap& logo,
                       QWidget* parent)
    : QDialog(parent), m_standard(mode == QStringLiteral("standard")),
      m_startCountry(startCountry.toStdString()) {
    setObjectName(QStringLiteral("frmConfig"));
    setEditorLanguage(startCountry);
    setWindowTitle(editorText("Language Management"));
    buildWindow(logo);
    activate();
}

TfrmConfig::~TfrmConfig() = default;

QTableView* TfrmConfig::makeGrid(const QString& name, LanguageTableModel* model,
                                 LanguageSortProxy* proxy) {
    // The proxy is given its filter and first sort before the view is attached, so the grid never
    // shows the rows unsorted.
    proxy->setSourceModel(model);
    proxy->setStandardFilter(m_standard);
    proxy->sort(0);
    auto* grid = new QTableView(this);
    grid->setObjectName(name);
    grid->setModel(proxy);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed makes typing in a cell start an edit, but only when the model's flags mark the
    // cell editable.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // Each row is one line of the font's height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    QHeaderView* titles = grid->horizontalHeader();
    titles->setStretchLastSection(false);
    // The text column takes all spare width, and the other three columns keep fixed widths.
    // Stretching the last section is turned off because the last column is Category, not Text.
    titles->setSectionResizeMode(LanguageTableModel::Text, QHeaderView::Stretch);
    titles->resizeSection(LanguageTableModel::Key, 170);
    titles->resizeSection(LanguageTableModel::Forminfo, 90);
    titles->resizeSection(LanguageTableModel::Category, 70);
    grid->setWordWrap(false);
    grid->setMinimumSize(380, 320);
    return grid;
}

void TfrmConfig::buildWindow(const QPixmap& logo) {
    // Each side shows its own title above the text column.
    m_basisModel = new LanguageTableModel(editorText("Initial language"), this);
    m_editModel = new LanguageTableModel(editorText("Target language"), this);
    m_basisProxy = new LanguageSortProxy(this);
    m_editProxy = new LanguageSortProxy(this);

    auto* root = new QVBoxLayout(this);
    // buildMenus stores the bar in m_menuBar, so it has to run before setMenuBar reads that
    // member.
    buildMenus();
    root->setMenuBar(m_menuBar);

    auto* top = new QHBoxLayout;
    top->addWidget(buildInitialSide(), 1);
    top->addWidget(buildTargetSide(), 1);
    // The logo opens the maker's web site of the initial language (its "Homepage" text).
    auto* logoLabel = new LogoLabel(
        [this] {
            const int row = m_basisModel->rowOfKey(QStringLiteral("Homepage"));
            if (row < 0) return;
            QString site = QString::fromStdString(m_basisModel->rowAt(row).text).trimmed();
            if (site.isEmpty()) return;
            if (!site.contains(QStringLiteral("://"))) site.prepend(QStringLiteral("https://"));
            QDesktopServices::openUrl(QUrl(site));
        },
        this);
    logoLabel->setObjectName(QStringLiteral("imgLogo"));
    logoLabel->setToolTip(editorText("Connect to the Qel web site"));
    logoLabel->setCursor(Qt::PointingHandCursor);
    if (!logo.isNull())
        logoLabel->setPixmap(logo.scaledToHeight(qMin(logo.height(), 64), Qt::SmoothTransformation));
    top->addWidget(logoLabel, 0, Qt::AlignTop | Qt::AlignRight);
    root->addLayout(top);

    auto* grids = new QHBoxLayout;
    m_dbgBasis = makeGrid(QStringLiteral("dbgBasis"), m_basisModel, m_basisProxy);
    m_dbgEdit = makeGrid(QStringLiteral("dbgEdit"), m_editModel, m_editProxy);
    grids->addWidget(m_dbgBasis, 1);
    grids->addWidget(m_dbgEdit, 1);
    root->addLayout(grids, 1);
    root->addWidget(buildEditingControls());

    // These connections come after makeGrid, because a view has a selection model only once
    // setModel has run. Each side's row change goes to rowChanged together with that side's grid
    // and proxy.
    const std::pair<QTableView*, LanguageSortProxy*> sides[] = {{m_dbgBasis, m_basisProxy},
                                                                {m_dbgEdit, m_editProxy}};
    for (auto [grid, proxy] : sides)
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, grid, proxy] { rowChanged(grid, proxy); });
    // The searches locate the typed text at the beginning of a text, ignoring case.
    const std::pair<QLineEdit*, int> searches[] = {{m_edBasisText, 0}, {m_edSearchEditText, 1}};
    // `side` selects the matching entry of `sides`, so each search field drives its own grid. When
    // no row matches, the current row stays where it is.
    for (auto [search, side] : searches)
        connect(search, &QLineEdit::textChanged, this, [grid = sides[side].first,
                                                        proxy = sides[side].second](const QString& text) {
            const int row = proxy->locateText(text);
            if (row >= 0) grid->setCurrentIndex(proxy->index(row, LanguageTableModel::Text));
        });
    // Only the titles of the initial-side grid react to clicks.
    connect(m_dbgBasis->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmConfig::basisTitleClicked);
    for (QTableView* grid : {m_dbgBasis, m_dbgEdit})
        connect(grid, &QTableView::doubleClicked, this, [this] {
            if (m_dbeEditText->isVisible()) m_dbeEditText->setFocus();
        });
    // Posted once the grid's editor has let go of the row: the post replaces the grid's rows.
    // (A plain lambda rather than a queued connection, so that no type of this library enters
    // Qt's type registry, which outlives the library.)
    connect(m_editModel, &LanguageTableModel::rowEdited, this,
            [this](const QString& oldKey, const qel::langedit::TextRow& row) {
                // oldKey and row are copied into the timer lambda, because the signal's references
                // do not outlive the emit.
                QTimer::singleShot(0, this, [this, oldKey, row] { postGridRow(oldKey, row); });
            });
    // The first size of the window; the layouts adapt it to their contents.
    resize(1000, 700);
}

// One side of the window: the title, the country box with the flag beside it, and the search
// field in row 2; row 1 is the side's own.
QGridLayout* TfrmConfig::buildSide(QWidget* box, const QString& title, QComboBox** countries,
                                   const QString& countriesName, QLabel** flag,
                                   const QString& flagName, QLineEdit** search,
                                   const QString& searchName) {
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(title, box), 0, 0);
    *countries = new QComboBox(box);
    (*countries)->setObjectName(countriesName);
    g->addWidget(*countries, 0, 1);
    *flag = label(flagName, box);
    g->addWidget(*flag, 0, 2);
    g->addWidget(new QLabel(editorText("Search"), box), 2, 0);
    *search = new QLineEdit(box);
    (*search)->setObjectName(searchName);
    // The search field spans columns 1 and 2. Column 1 takes any extra width.
    g->addWidget(*search, 2, 1, 1, 2);
    g->setColumnStretch(1, 1);
    return g;
}

QWidget* TfrmConfig::buildInitialSide() {
    auto* box = new QWidget(this);
    QGridLayout* g = buildSide(box, editorText("Initial language"), &m_cbInfoCountry,
                               QStringLiteral("cbInfoCountry"), &m_infoFlag,
                               QStringLiteral("imgInfoFlag"), &m_edBasisText,
                               QStringLiteral("edBasisText"));
    m_infoLanguage = label(QStringLiteral("lblInfoLanguage"), box);
    m_infoCharset = label(QStringLiteral("lblInfoCharset"), box);
    // Row 1 of the initial side holds the language name and the charset labels.
    g->addWidget(m_infoLanguage, 1, 1);
    g->addWidget(m_infoCharset, 1, 2);
    // Choosing another initial country is handled by initialChanged.
    connect(m_cbInfoCountry, &QComboBox::currentIndexChanged, this, &TfrmConfig::initialChanged);
    return box;
}

QWidget* TfrmConfig::buildTargetSide() {
    auto* box = new QWidget(this);
    QGridLayout* g = buildSide(box, editorText("Target language"), &m_cbEditCountry,
                               QStringLiteral("cbEditCountry"), &m_editFlag,
                               QStringLiteral("imgEditFlag"), &m_edSearchEditText,
                               QStringLiteral("edSearchEditText"));
    auto* offer = new QHBoxLayout;
    m_btnEdit = button(QStringLiteral("btnEdit"), editorText("Edit"), box);
    m_btnNew = button(QStringLiteral("btnNew"), editorText("New"), box);
    m_lblReadOnly = label(QStringLiteral("lblReadOnly"), box);
    m_lblReadOnly->setText(editorText("read-only"));
    offer->addWidget(m_btnEdit);
    offer->addWidget(m_btnNew);
    offer->addWidget(m_lblReadOnly);
    offer->addStretch(1);
    // Row 1 of the target side holds Edit, New and the read-only label, aligned to the left by the
    // stretch.
    g->addLayout(offer, 1, 1, 1, 2);
    connect(m_cbEditCountry, &QComboBox::currentIndexChanged, this, &TfrmConfig::targetChanged);
    connect(m_btnEdit, &QPushButton::clicked, this, &TfrmConfig::editTarget);
    connect(m_btnNew, &QPushButton::clicked, this, &TfrmConfig::newTargetTable);
    return box;
}

QWidget* TfrmConfig::buildEditingControls() {
    m_editingControls = new QWidget(this);
    m_editingControls->setObjectName(QStringLiteral("pnlEditing"));
    auto* g = new QGridLayout(m_editingControls);
    g->setContentsMargins(0, 0, 0, 0);

    g->addWidget(new QLabel(editorText("Target text"), m_editingControls), 0, 0);
    m_dbeEditText = new QPlainTextEdit(m_editingControls);
    m_dbeEditText->setObjectName(QStringLiteral("dbeEditText"));
    // Tab moves focus out of the editor instead of inserting a tab character. Without a horizontal
    // scroll bar, long lines wrap, and the fixed height shows three lines plus 12 pixels.
    m_dbeEditText->setTabChangesFocus(true);
    m_dbeEditText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_dbeEditText->setFixedHeight(m_dbeEditText->fontMetrics().lineSpacing() * 3 + 12);
    m_dbeEditText->setToolTip(editorText(
        "Enter stores the text, Escape takes it back, Up and Down move to the previous or next "
        "row; Shift+Enter starts a new line"));
    // Enter, Escape, Up and Down in this editor are handled by eventFilter below.
    m_dbeEditText->installEventFilter(this);
    g->addWidget(m_dbeEditText, 0, 1, 1, 4);

    // Navigator of the German table in intern mode.
    m_dbnEdit = new QWidget(m_editingControls);
    m_dbnEdit->setObjectName(QStringLiteral("dbnEdit"));
    auto* nav = new QHBoxLayout(m_dbnEdit);
    nav->setContentsMargins(0, 0, 0, 0);
    QPushButton* insert = button(QStringLiteral("btnInsertRow"), editorText("Insert row"), m_dbnEdit);
    QPushButton* remove = button(QStringLiteral("btnDeleteRow"), editorText("Delete row"), m_dbnEdit);
    nav->addWidget(insert);
    nav->addWidget(remove);
    // The insert and delete buttons act on the German table, through their own handlers.
    connect(insert, &QPushButton::clicked, this, &TfrmConfig::insertGermanRow);
    connect(remove, &QPushButton::clicked, this, &TfrmConfig::deleteGermanRow);
    g->addWidget(m_dbnEdit, 0, 5);

    g->addWidget(new QLabel(editorText("Language name"), m_editingControls), 1, 0);
    m_dbeCountryLanguage = new QLineEdit(m_editingControls);
    m_dbeCountryLanguage->setObjectName(QStringLiteral("dbeCountryLanguage"));
    m_dbeCountryLanguage->installEventFilter(this);
    g->addWidget(m_dbeCountryLanguage, 1, 1);
    g->addWidget(new QLabel(editorText("Character set"), m_editingControls), 1, 2);
    m_dbcbTargetCharset = new QComboBox(m_editingControls);
    m_dbcbTargetCharset->setObjectName(QStringLiteral("dbcbTargetCharset"));
    // The charset list is filled once, when the window is built.
    for (const std::string& c : qel::langedit::charsetNames())
        m_dbcbTargetCharset->addItem(QString::fromStdString(c));
    m_dbcbTargetCharset->installEventFilter(this);
    g->addWidget(m_dbcbTargetCharset, 1, 3);
    QPushButton* post = button(QStringLiteral("btnPostCountry"), editorText("Store"), m_editingControls);
    QPushButton* cancel = button(QStringLiteral("btnCancelCountry"), editorText("Take back"), m_editingControls);
    auto* countryNav = new QHBoxLayout;
    countryNav->addWidget(post);
    countryNav->addWidget(cancel);
    g->addLayout(countryNav, 1, 4, 1, 2);
    // Store writes whatever was changed: the target text and the country's entries.
    connect(post, &QPushButton::clicked, this, [this] {
        // The text is posted first when it has changed. If posting the text fails, the country
        // entries are not posted.
        if (m_textDirty && !postText()) return;
        postCountry();
    });
    connect(cancel, &QPushButton::clicked, this, &TfrmConfig::cancelCountry);
    g->setColumnStretch(1, 1);

    // Every change to the editor's contents sets the flag that Store, Exit, Enter and reject
    // check.
    connect(m_dbeEditText, &QPlainTextEdit::textChanged, this, [this] { m_textDirty = true; });
    return m_editingControls;
}

void TfrmConfig::buildMenus() {
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mainMenu"));
    QMenu* file = bar->addMenu(editorText("&File"));
    m_miOnlineText = file->addAction(editorText("Create online textfile for start language"));
    m_miOnlineText->setObjectName(QStringLiteral("miOnlineText"));
    m_miUpdateCheck = file->addAction(editorText(
        "Database Update Check (recommended after updating the language database tables)"));
    m_miUpdateCheck->setObjectName(QStringLiteral("miUpdateCheck"));
    file->addSeparator();
    m_miExit = file->addAction(editorText("Exit"));
    m_miExit->setObjectName(QStringLiteral("miExit"));
    QMenu* view = bar->addMenu(editorText("&View"));
    m_miAlphabetical =
        view->addAction(editorText("Display language table entries in alphabetical order"));
    m_miAlphabetical->setObjectName(QStringLiteral("miAlphabetical"));
    // The check state is the only place the alphabetical choice is kept.
    m_miAlphabetical->setCheckable(true);
    QMenu* help = bar->addMenu(editorText("&Help"));
    m_miAbout = help->addAction(editorText("About"));
    m_miAbout->setObjectName(QStringLiteral("miAbout"));

    connect(m_miOnlineText, &QAction::triggered, this, &TfrmConfig::writeOnlineTextFile);
    connect(m_miUpdateCheck, &QAction::triggered, this, &TfrmConfig::runUpdateCheck);
    connect(m_miAlphabetical, &QAction::triggered, this, &TfrmConfig::toggleAlphabetical);
    connect(m_miAbout, &QAction::triggered, this, &TfrmConfig::showAbout);
    connect(m_miExit, &QAction::triggered, this, [this] {
        if (m_textDirty && !postText()) return; // a changed text is written before the window closes
        accept();
    });
    // buildWindow reads this member right after the call.
    m_menuBar = bar;
}

// The Escape key and closing the window both end here. As with Exit, a changed text is posted
// first, and the window stays open if posting fails.
void TfrmConfig::reject() {
    if (m_textDirty && !postText()) return;
    QDialog::reject();
}

bool TfrmConfig::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; all other events get the default handling.
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_dbeEditText) {
        // Enter without Shift posts a changed text and is always consumed. Shift+Enter falls
        // through, so the editor inserts a line break.
        if (enter && !(key->modifiers() & Qt::ShiftModifier)) {
            if (m_textDirty) postText();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelText();
            return true;
        }
        // Up and Down are consumed even inside a text of several lines, so in this editor they
        // move between rows, not between lines.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            moveTarget(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    } else if (watched == m_dbeCountryLanguage || watched == m_dbcbTargetCharset) {
        // In the language name and charset fields, Enter posts and Escape takes back the country's
        // entries.
        if (enter) {
            postCountry();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelCountry();
            return true;
        }
    }
    // All other keys, and every other watched object, get the default handling.
    return QDialog::eventFilter(watched, event);
}
