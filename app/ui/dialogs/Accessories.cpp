// SPDX-License-Identifier: MIT
#include "Accessories.hpp"

#include "WindowFrame.hpp"
#include "reports/PictureFile.hpp"
#include "reports/ReportInput.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Fills the header row and frames the selected row.
const QColor kNavy(25, 70, 125);

// Columns 0 to 3 of one grid of the program's accessory lists; row 0 holds the headers.
class GridModel : public QAbstractTableModel {
public:
    // Keeps only the index of its grid and looks the grid up on each call, so it always reads the
    // current lists. A missing grid gives zero rows and no data.
    GridModel(int index, QObject* parent) : QAbstractTableModel(parent), m_index(index) {}
    const bridge::AccessoryGrid* grid() const { return bridge::accessoryLists().grid(m_index); }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !grid() ? 0 : grid()->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !grid())
            return {};
        // The grid takes the column first and the row second.
        return grid()->cell(i.column(), i.row());
    }
    void changed(int row) { emit dataChanged(index(row, 0), index(row, 3)); }
    // chooseRow repaints every row after a toggle rather than only the toggled one.
    void changedAll() { emit dataChanged(index(0, 0), index(rowCount() - 1, 3)); }

private:
    int m_index;
};

// Header row white bold on navy; unselectable rows grey, grouped rows blue, chosen rows bold;
// the selected row framed in navy.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Room for the text in bold (the header row and chosen rows are drawn bold) and its margins.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Width is always measured in bold, so a row that turns bold when chosen is never clipped.
        // The extra 10 pixels cover the 4 left and 2 right pixels of inset in paint.
        QFont bold = option.font;
        bold.setBold(true);
        return {QFontMetrics(bold).horizontalAdvance(index.data().toString()) + 10,
                QStyledItemDelegate::sizeHint(option, index).height()};
    }
    // Draws every cell itself without the base painter, so the default selection highlight never
    // appears; the navy frame shows the selection instead.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const GridModel*>(index.model());
        const bridge::AccessoryGrid* g = model->grid();
        if (!g)
            return;
        const int row = index.row();
        p->save();
        QFont font = option.font;
        QColor colour = Qt::black;
        if (row == 0) {
            p->fillRect(option.rect, kNavy);
            font.setBold(true);
            colour = Qt::white;
        } else {
            p->fillRect(option.rect, Qt::white);
            if (!g->selectable(row))
                colour = Qt::gray;
            else if (g->grouped(row))
                colour = Qt::blue;
            // A row is bold when the grid reports it chosen against the translated "yes" text.
            font.setBold(g->chosen(row, TranslateKey(u"c_ja")));
        }
        p->setFont(font);
        p->setPen(colour);
        // Text is inset 4 pixels left and top and 2 right, then elided at its right end to fit the
        // cell.
        const QRect text = option.rect.adjusted(4, 4, -2, 0);
        p->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        // Each cell of the selected row gets a top and bottom line, column 0 a left line and
        // column 3 a right line. Together the four cells draw one rectangle around the row.
        if (row > 0 && (option.state & QStyle::State_Selected)) {
            QPen frame(kNavy, 2);
            p->setPen(frame);
            const QRect r = option.rect.adjusted(1, 1, -1, -1);
            p->drawLine(r.topLeft(), r.topRight());
            p->drawLine(r.bottomLeft(), r.bottomRight());
            if (index.column() == 0)
                p->drawLine(r.topLeft(), r.bottomLeft());
            if (index.column() == 3)
                p->drawLine(r.topRight(), r.bottomRight());
        }
        p->restore();
    }
};

// The file of a catalogue picture in "acc" or "sha" of the picture folder; empty for none.
QString pictureFile(const QString& sub, const QString& name) {
    // With no folder set, the "pictures" folder of the program folder is used with a trailing
    // slash. A set folder is used as it stands.
    const QString folder = shellSettings().PictureFolder.isEmpty()
                               ? inProgramFolder(QStringLiteral("pictures")) + u'/'
                               : shellSettings().PictureFolder;
    return reports::catalogPicturePath(folder, sub, name);
}

// A picture fitted into its label, or none when the file cannot be loaded.
void showPicture(QLabel* label, const QString& file) {
    // Read like every data file: a FIFO or a device in the picture folder never blocks.
    const QPixmap pixmap = QPixmap::fromImage(reports::readPicture(file).image);
    // Clearing the label keeps no earlier picture on show when a file is missing or unreadable.
    if (pixmap.isNull()) {
        label->clear();
        return;
    }
    // Scaled to the fixed label size with its aspect ratio kept.
    label->setPixmap(pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

// Builds only the layout. Texts and pictures are set in FormActivate each time the dialog is
// shown, and the grids are added by rebuild.
TfrmAccessories::TfrmAccessories(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAccessories"));
    setModal(true);
    auto* frame = new WindowFrame(this);
    auto* outer = new QVBoxLayout(frame->content());
    m_datei = frame->addMenu("mDatei");
    m_miBeenden = m_datei->addAction(QString());
    m_miBeenden->setObjectName(QStringLiteral("miBeenden"));
    connect(m_miBeenden, &QAction::triggered, this, &QDialog::accept);

    m_lblCaption = new QLabel(this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont big = m_lblCaption->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    m_lblCaption->setFont(big);
    outer->addWidget(m_lblCaption);

    auto* top = new QHBoxLayout;
    auto* typeColumn = new QVBoxLayout;
    auto* typeLine = new QHBoxLayout;
    m_lblTypCaption = new QLabel(this);
    m_lblTypCaption->setObjectName(QStringLiteral("lblTypCaption"));
    m_lblTyp = new QLabel(this);
    m_lblTyp->setObjectName(QStringLiteral("lblTyp"));
    m_lblTyp->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    typeLine->addWidget(m_lblTypCaption);
    typeLine->addWidget(m_lblTyp);
    typeLine->addStretch(1);
    typeColumn->addLayout(typeLine);
    m_lblZubehoer = new QLabel(this);
    m_lblZubehoer->setObjectName(QStringLiteral("lblZubehoer"));
    m_lblZubehoer->setStyleSheet(QStringLiteral("color: #19467d; font-weight: bold;"));
    typeColumn->addWidget(m_lblZubehoer);
    typeColumn->addStretch(1);
    top->addLayout(typeColumn, 1);
    m_imgTyp = new QLabel(this);
    m_imgTyp->setObjectName(QStringLiteral("imgTyp"));
    // Fixed sizes give showPicture a stable target to scale into.
    m_imgTyp->setFixedSize(240, 120);
    m_imgTyp->setAlignment(Qt::AlignCenter);
    m_imgZubehoer = new QLabel(this);
    m_imgZubehoer->setObjectName(QStringLiteral("imgZubehoer"));
    m_imgZubehoer->setFixedSize(160, 120);
    m_imgZubehoer->setAlignment(Qt::AlignCenter);
    top->addWidget(m_imgTyp);
    top->addWidget(m_imgZubehoer);
    outer->addLayout(top);

    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack, 1);
    // How an accessory is chosen, under the list.
    m_lblHowTo = new QLabel(this);
    m_lblHowTo->setObjectName(QStringLiteral("lblHowTo"));
    m_lblHowTo->setWordWrap(true);
    outer->addWidget(m_lblHowTo);
    resize(780, 520);
}

// Returns the existing top-level accessory window if there is one, so there is at most one of
// them. With a null parent the new window has no owner.
TfrmAccessories& TfrmAccessories::instance(QWidget* parent) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<TfrmAccessories*>(w))
            return *window;
    // Built on first use, it lives as long as the outermost window of `parent` (the main
    // window), not only as long as the calculation window that asked for it.
    QWidget* owner = parent;
    while (owner && owner->parentWidget())
        owner = owner->parentWidget();
    return *new TfrmAccessories(owner);
}

// Old views are removed and deleted later, and their models and delegates, which are their
// children, go with them. One view is then built per current grid, and m_tabelle is reset to 0 so
// that no grid counts as shown until showGrid.
void TfrmAccessories::rebuild() {
    for (QTableView* v : m_views) {
        m_stack->removeWidget(v);
        v->deleteLater();
    }
    m_views.clear();
    const int count = bridge::accessoryLists().count();
    for (int i = 0; i < count; ++i) {
        auto* v = new QTableView(m_stack);
        v->setObjectName(QStringLiteral("sgAccessories") + QString::number(i));
        v->setModel(new GridModel(i, v));
        v->setItemDelegate(new GridDelegate(v));
        v->horizontalHeader()->hide();
        v->verticalHeader()->hide();
        v->verticalHeader()->setDefaultSectionSize(22);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setToolTip(TranslateKey(u"h_ZubehoerAuswaehlen"));
        // Article, notes and choice as wide as their texts (the header row included), at any
        // font; the description takes the rest.
        QHeaderView* columns = v->horizontalHeader();
        for (int c : {0, 2, 3})
            columns->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        columns->setSectionResizeMode(1, QHeaderView::Stretch);
        v->installEventFilter(this);
        // Double-click toggles the row's choice. Moving the current row only updates the article
        // label and picture.
        connect(v, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { chooseRow(i.row()); });
        connect(v->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& i) { rowSelected(i.row()); });
        m_stack->addWidget(v);
        m_views.push_back(v);
    }
    m_tabelle = 0;
}

// Out-of-range indices give nullptr; callers test for that instead of checking the range
// themselves.
QTableView* TfrmAccessories::view(int index) const {
    return index >= 0 && index < static_cast<int>(m_views.size()) ? m_views[static_cast<size_t>(index)]
                                                                   : nullptr;
}

bridge::AccessoryGrid* TfrmAccessories::shownModel() const {
    // m_tabelle counts grids from 1, so one is subtracted to get the index.
    return bridge::accessoryLists().grid(m_tabelle - 1);
}

// Stores the index plus 1. The stack and the how-to text are hidden when no view exists for the
// index, for example an index beyond the number of grids.
void TfrmAccessories::showGrid(int index, const QString& typeName, const QString& shapePicture) {
    m_tabelle = index + 1;
    if (QTableView* v = view(index))
        m_stack->setCurrentWidget(v);
    m_stack->setVisible(view(index) != nullptr);
    m_lblCaption->setText(TranslateKey(u"c_AuswahlZubehoer"));
    m_lblTypCaption->setText(TranslateKey(u"c_QelTypeOnline") + QStringLiteral(": "));
    m_lblTyp->setText(typeName);
    m_lblHowTo->setText(TranslateKey(u"h_ZubehoerAuswaehlen"));
    m_lblHowTo->setVisible(view(index) != nullptr);
    m_shapePicture = shapePicture;
}

// FormActivate runs on every show, so texts follow the current language and pictures are read
// again.
void TfrmAccessories::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmAccessories::FormActivate() {
    setWindowTitle(TranslateKey(u"c_Zubehoer"));
    m_datei->setTitle(TranslateKey(u"c_Datei"));
    m_miBeenden->setText(TranslateKey(u"c_Beenden"));
    m_lblZubehoer->clear();
    showPicture(m_imgTyp, pictureFile(QStringLiteral("sha"), m_shapePicture));
    m_imgZubehoer->clear();
    // As if Enter was released on the shown grid: its selected row is shown.
    if (QTableView* v = view(m_tabelle - 1)) {
        // On the first show, row 1, the first row below the header, becomes current, and
        // currentRowChanged then calls rowSelected. Later shows repeat rowSelected for the row
        // already current. A grid with only its header clears the label.
        if (!v->currentIndex().isValid() && v->model()->rowCount() > 1)
            v->setCurrentIndex(v->model()->index(1, 0));
        else
            rowSelected(v->currentIndex().row());
        v->setFocus();
    }
}

void TfrmAccessories::chooseRow(int row) {
    bridge::AccessoryGrid* g = shownModel();
    // toggle returning false means nothing changed, so no repaint is needed.
    if (!g || !g->toggle(row, bridge::AccessoryTexts::current()))
        return;
    if (QTableView* v = view(m_tabelle - 1))
        static_cast<GridModel*>(v->model())->changedAll();
}

void TfrmAccessories::rowSelected(int row) {
    const bridge::AccessoryGrid* g = shownModel();
    // The header row and "no current row" (-1) both clear the article label and picture.
    if (!g || row < 1) {
        m_lblZubehoer->clear();
        m_imgZubehoer->clear();
        return;
    }
    m_lblZubehoer->setText(g->cell(bridge::AccArticle, row));
    showPicture(m_imgZubehoer, pictureFile(QStringLiteral("acc"), g->cell(bridge::AccPicture, row)));
}

bool TfrmAccessories::eventFilter(QObject* watched, QEvent* event) {
    // Space on any grid toggles its current row and is consumed, so the view does not handle the
    // key itself. All other events pass on.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (auto* v = qobject_cast<QTableView*>(watched)) {
            chooseRow(v->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
