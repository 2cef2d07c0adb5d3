// SPDX-License-Identifier: MIT
#include "StopCurves.hpp"

#include "plot/Plot.hpp"
#include "core/Translations.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Copies the spec and only schedules a repaint; the plot is drawn at the next paint event.
void PlotView::setSpec(const plot::PlotSpec& spec) {
    m_spec = spec;
    update();
}

// Sizes are in font heights so the plots grow with the font: with a 16 px font, 480×320 is wanted
// and 288×208 is the least.
QSize PlotView::sizeHint() const {
    const int em = fontMetrics().height();
    return {em * 30, em * 20};
}

QSize PlotView::minimumSizeHint() const {
    const int em = fontMetrics().height();
    return {em * 18, em * 13};
}

// The base colour is filled first because drawPlot draws on top of whatever is there; setting the
// widget's font makes the plot's text follow it.
void PlotView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setFont(font());
    plot::drawPlot(p, QRectF(rect()), m_spec);
}

StopCurvesDialog::StopCurvesDialog(QWidget* parent, const QString& title,
                                   const bridge::CompareTable& table,
                                   const bridge::StopPlots& plots, std::function<void()> print)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmKurven"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    // heads[0] heads the column of row names, so the grid has one data column fewer than heads.
    // Each row's first entry becomes its vertical header label. Example: heads {"", "A", "B"}
    // gives two columns, A and B.
    if (!table.heads.isEmpty()) {
        auto* grid = new QTableWidget(static_cast<int>(table.rows.size()),
                                      static_cast<int>(table.heads.size()) - 1, this);
        grid->setObjectName(QStringLiteral("tblVergleich"));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setWordWrap(true);
        grid->setHorizontalHeaderLabels(table.heads.mid(1));
        QStringList labels;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const QStringList& row = table.rows[r];
            // value(0) gives an empty label for an empty row instead of failing.
            labels << row.value(0);
            for (int c = 1; c < row.size(); ++c) {
                auto* item = new QTableWidgetItem(row[c]);
                item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop); // long notes read from their start
                grid->setItem(static_cast<int>(r), c - 1, item);
            }
        }
        grid->setVerticalHeaderLabels(labels);
        grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        grid->resizeRowsToContents();
        // The full table's height is the header plus the frame on both sides plus every row. It is
        // capped at 22 font heights (352 px with a 16 px font), so a long table scrolls instead of
        // crowding out the plots.
        int height = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth();
        for (int r = 0; r < grid->rowCount(); ++r)
            height += grid->rowHeight(r);
        grid->setMinimumHeight(std::min(height, fontMetrics().height() * 22));
        layout->addWidget(grid);
    }
    auto* plotsRow = new QHBoxLayout;
    auto* force = new PlotView(this);
    force->setObjectName(QStringLiteral("plotKraft"));
    force->setSpec(plots.force);
    auto* decel = new PlotView(this);
    decel->setObjectName(QStringLiteral("plotVerzoegerung"));
    decel->setSpec(plots.deceleration);
    plotsRow->addWidget(force);
    plotsRow->addWidget(decel);
    // Stretch factor 1 gives the plots any extra height.
    layout->addLayout(plotsRow, 1);
    // Without plot data both plots are hidden, but the value lines below still show.
    force->setVisible(plots.any);
    decel->setVisible(plots.any);

    auto* lines = new QLabel(plots.lines.join(QLatin1Char('\n')), this);
    lines->setObjectName(QStringLiteral("lblWerte"));
    lines->setWordWrap(true);
    lines->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lines);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* printButton =
        buttons->addButton(TranslateKey(u"k_Drucken"), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("btnDrucken"));
    // Printing needs both plots and a print function; the lambda below checks print again because
    // it holds its own copy.
    printButton->setEnabled(plots.any && static_cast<bool>(print));
    QPushButton* close = buttons->addButton(TranslateKey(u"k_Schliessen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnSchliessen"));
    connect(printButton, &QPushButton::clicked, this, [print] {
        if (print)
            print();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Room for the table and two readable plots from the start, within the screen.
    layout->activate();
    const int em = fontMetrics().height();
    // Example with a 16 px font: at least 928×480 for one row or 928×768 for a comparison. This is
    // then cut to the screen's free area, but the minimum size hint wins over the screen.
    QSize want = sizeHint().expandedTo(QSize(em * 58, em * (table.heads.isEmpty() ? 30 : 48)));
    if (const QScreen* s = screen())
        want = want.boundedTo(s->availableGeometry().size());
    resize(want.expandedTo(minimumSizeHint()));
}

// Only the entry at `chosen` starts ticked; a `chosen` outside the list ticks none.
QList<int> chooseRowsToCompare(QWidget* parent, const QStringList& entries, int chosen) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmVergleichWahl"));
    dialog.setWindowTitle(TranslateKey(u"k_VergleichTitel"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(TranslateKey(u"k_VergleichWahl"), &dialog);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstVergleich"));
    for (int i = 0; i < entries.size(); ++i) {
        auto* item = new QListWidgetItem(entries[i], list);
        // Without ItemIsSelectable the entries are ticked, not selected.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(i == chosen ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(TranslateKey(u"c_Vergleich"));
    buttons->button(QDialogButtonBox::Cancel)->setText(TranslateKey(u"k_Schliessen"));
    layout->addWidget(buttons);
    // Reads the ticks anew on each call, so both the button state and the result see the current
    // list.
    const auto checked = [list] {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                rows << i;
        return rows;
    };
    // The captures by reference stay valid because the connections live on the dialog, which ends
    // with this function. OK is enabled only for two or three ticks; otherwise its tooltip tells
    // why.
    const auto update = [&] {
        const qsizetype n = checked().size();
        ok->setEnabled(n >= 2 && n <= 3);
        ok->setToolTip(ok->isEnabled() ? QString() : TranslateKey(u"k_VergleichZuWenig"));
    };
    QObject::connect(list, &QListWidget::itemChanged, &dialog, update);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // itemChanged fires only on changes, so the first state is set by hand; with one entry ticked,
    // OK starts disabled.
    update();
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The ticks are read after exec, while the dialog and its list still exist.
    return checked();
}
