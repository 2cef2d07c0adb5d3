// SPDX-License-Identifier: MIT
#include "Reibwert.hpp"

#include "bridge/Assign.hpp"
#include "bridge/Calculators.hpp"
#include "core/Translations.hpp"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds a read-only table with one row per friction pairing and two columns, pairing and
// coefficient. The cells start empty and get their texts in FormActivate, so a language change
// shows the next time the window is shown.
TfrmReibwert::TfrmReibwert(QWidget* parent) : CalculatorFrame("frmReibwert", parent) {
    const auto& pairings = bridge::frictionPairings();
    m_sgReibwert = new QTableWidget(static_cast<int>(pairings.size()), 2, this);
    m_sgReibwert->setObjectName(QStringLiteral("sgReibwert"));
    m_sgReibwert->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sgReibwert->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sgReibwert->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sgReibwert->verticalHeader()->hide();
    m_sgReibwert->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_sgReibwert->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Every cell needs an item before FormActivate runs, because FormActivate calls item(r,
    // c)->setText without checking for null.
    for (int r = 0; r < m_sgReibwert->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            m_sgReibwert->setItem(r, c, new QTableWidgetItem);
    // Starting on the first row gives takeOverText a row to return even when the user picks none.
    m_sgReibwert->setCurrentCell(0, 0);
    body()->addWidget(m_sgReibwert);
    // A double click on any cell takes the row over at once, through the frame's takeOver.
    connect(m_sgReibwert, &QTableWidget::cellDoubleClicked, this, [this] { takeOver(); });
    resize(460, 440);
}

void TfrmReibwert::showEvent(QShowEvent* event) {
    CalculatorFrame::showEvent(event);
    FormActivate();
}

// Runs on every show, so the title, the headers and all cell texts follow the current translations
// and decimal separator.
void TfrmReibwert::FormActivate() {
    setWindowTitle(TranslateKey(u"c_frmReibwert"));
    setFrameTexts();
    m_sgReibwert->setHorizontalHeaderLabels(
        {TranslateKey(QString::fromLatin1(bridge::kFrictionHeaderKeys[0])),
         TranslateKey(QString::fromLatin1(bridge::kFrictionHeaderKeys[1]))});
    const QChar sep = bridge::decimalSeparator();
    const auto& pairings = bridge::frictionPairings();
    for (int r = 0; r < static_cast<int>(pairings.size()); ++r) {
        const bridge::FrictionPairing& p = pairings[static_cast<size_t>(r)];
        m_sgReibwert->item(r, 0)->setText(TranslateKey(QString::fromLatin1(p.key)));
        QTableWidgetItem* value = m_sgReibwert->item(r, 1);
        // The coefficient is stored as Latin-1 text; withSeparator gives it the separator read
        // above.
        value->setText(bridge::withSeparator(QString::fromLatin1(p.coefficient), sep));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

QString TfrmReibwert::takeOverText() const {
    // currentRow is -1 when no row is current, and then nothing is taken over.
    const int row = m_sgReibwert->currentRow();
    if (row < 0)
        return {};
    // The text comes from the pairing list, not from the cell, with the separator looked up again,
    // so it matches column 1 as FormActivate filled it.
    return bridge::withSeparator(
        QString::fromLatin1(bridge::frictionPairings()[static_cast<size_t>(row)].coefficient),
        bridge::decimalSeparator());
}
