// SPDX-License-Identifier: MIT
// Calculation window: the arrangement of its parts in three columns (case and inputs, product
// group and options, results) and the room its texts need. Long descriptions wrap; the window
// keeps its normal size unless its texts need more (a large font, a long translation).
#include "berechnungform.hpp"
#include "berechnungformLayout.hpp"

#include "shell/AppStyle.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace calclayout;

namespace {

constexpr int kNotesHeight = 84;

// Room a single-line label needs for its text.
int textWidth(const QLabel* l) {
    return l->text().isEmpty() ? 0 : l->fontMetrics().horizontalAdvance(l->text()) + 2;
}

} // namespace

void Tberechform::arrangeWindow() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->setMenuBar(m_menuBar);
    root->addWidget(m_toolBar);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(kInputLeft, 4, kInputLeft, 6);
    body->setSpacing(kInputLeft);
    root->addLayout(body, 1);
    root->addWidget(m_statusBar);

    // Left: the case caption, its picture, the inputs, the J/m choice and the notes.
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(m_einsatzfall);
    left->addWidget(m_caseArea);
    left->addWidget(m_inputPanel);
    left->addWidget(m_rgjv);
    left->addWidget(m_lblEyeCatcher);
    left->addStretch(1);
    body->addLayout(left);

    // Middle: product group, stroke, options, temperature, emergency stop, calculate button.
    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    middle->addWidget(m_atbTypen);
    auto* stroke = new QHBoxLayout;
    stroke->setContentsMargins(6, 0, 0, 0);
    stroke->addWidget(m_stHub);
    stroke->addWidget(m_hubbox);
    stroke->addWidget(m_stHubmm);
    stroke->addStretch(1);
    middle->addLayout(stroke);
    middle->addWidget(m_gbUmgebungKlemmelemente);
    middle->addWidget(m_gbUmgebung);
    middle->addWidget(m_gbUmgebungtalix);
    middle->addWidget(m_pTemperature);
    auto* notStop = new QHBoxLayout;
    notStop->addWidget(m_cbNotStop);
    notStop->addWidget(m_cbsinglehit, 0, Qt::AlignVCenter);
    notStop->addStretch(1);
    middle->addLayout(notStop);
    middle->addStretch(1);
    middle->addWidget(m_berechbtn);
    auto* middleColumn = new QWidget(this);
    middleColumn->setObjectName(QStringLiteral("pnlOptionen"));
    middle->addStrut(kOptionsWidth);
    middleColumn->setLayout(middle);
    middle->setContentsMargins(0, 0, 0, 0);
    body->addWidget(middleColumn);

    // Right: the result list with its caption, the highlight, the own-type line, the result
    // panel; the start frame takes their place while no results are shown.
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* caption = new QHBoxLayout;
    caption->addWidget(m_typencaption, 1);
    caption->addWidget(m_imgInfoBlackGrey);
    right->addLayout(caption);
    right->addWidget(m_stdtypen);
    right->addWidget(m_highlightBox);
    right->addWidget(m_Steigenetypen);
    right->addWidget(m_ergebnispanel);
    right->addWidget(m_Shape1, 100);
    right->addStretch(1);
    auto* rightColumn = new QWidget(this);
    rightColumn->setObjectName(QStringLiteral("pnlErgebnis"));
    right->addStrut(kResultsWidth);
    rightColumn->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    body->addWidget(rightColumn, 1);

    m_inputPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Check boxes and radio buttons are never squeezed below their text.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            b->setSizePolicy(QSizePolicy::Minimum, b->sizePolicy().verticalPolicy());
    m_Shape1->setMinimumHeight(m_stStart->sizeHint().height() + 130);
}

void Tberechform::fitInputRows() {
    // The description column takes what the symbol, edit, unit and limit columns leave of the
    // panel's width, but never less than some twenty characters; what does not fit wraps.
    const auto* grid = static_cast<QGridLayout*>(m_inputPanel->layout());
    int symbols = 0;
    int units = 0;
    for (const InputRow& r : m_rows) {
        symbols = std::max(symbols, textWidth(r.stf));
        units = std::max(units, textWidth(r.std_));
    }
    units = std::max(units, 48);
    int longestWord = 0;
    for (const InputRow& r : m_rows)
        for (const QString& word : r.st->text().split(u' ', Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, r.st->fontMetrics().horizontalAdvance(word) + 2);
    for (QToolButton* b : m_limitButtons)
        b->setFixedSize(b->sizeHint());
    for (InputRow& r : m_rows) {
        r.stf->setMinimumWidth(symbols);
        r.std_->setMinimumWidth(units);
    }
    const QMargins m = grid->contentsMargins();
    const int fixed = m.left() + m.right() + 4 * grid->horizontalSpacing() + symbols +
                      m_rows[0].ste->width() + units + m_limitButtons[0]->width();
    const int description = std::max({kInputWidth - fixed, longestWord,
                                      m_rows[0].st->fontMetrics().averageCharWidth() * 20});
    for (InputRow& r : m_rows)
        fitWrappedLabel(r.st, description);
    m_inputPanel->setFixedWidth(fixed + description);
}

void Tberechform::fitToContent() {
    fitInputRows();
    fitWrappedLabel(m_einsatzfall, m_inputPanel->width());
    // The notes keep their box of 84 pixels, and take more when they need it.
    // Set once per pass: fitting to the text first and raising the height after would change
    // the label twice on every pass, and each pass would ask for the next.
    const int notesWidth = m_inputPanel->width();
    if (!m_lblEyeCatcher->wordWrap())
        m_lblEyeCatcher->setWordWrap(true);
    m_lblEyeCatcher->setFixedWidth(notesWidth);
    const int notesText = m_lblEyeCatcher->text().isEmpty()
                              ? 0
                              : m_lblEyeCatcher->heightForWidth(notesWidth);
    m_lblEyeCatcher->setFixedHeight(
        std::max({notesText, m_lblEyeCatcher->fontMetrics().height(), kNotesHeight}));
    const int resultWidth = std::max(kResultsWidth, m_ergebnispanel->minimumSizeHint().width());
    fitWrappedLabel(m_lblHighlight, resultWidth - 16);
    fitWrappedLabel(m_Steigenetypen, resultWidth);
    fitWrappedLabel(m_lblSizing, resultWidth - 16);
    fitWrappedLabel(m_stStart, resultWidth - 30);
    // A tool bar gives up room to its extension menu; the selector shows its whole caption.
    m_atbTypen->setMinimumWidth(m_atbTypen->sizeHint().width());
    // The emergency-stop box keeps its width unless its title or buttons need more.
    setNotStopWidth(m_notStopWidth);

    QLayout* root = layout();
    if (!root)
        return;
    // No invalidate() here: it posts the next layout request to this window, and handling that
    // would post another, for ever. A child whose size changed above has already marked the
    // layout dirty, and totalMinimumSize() computes a dirty layout afresh.
    QSize need = root->totalMinimumSize();
    need.setWidth(std::max({need.width(), m_toolBar->sizeHint().width(),
                            m_menuBar->sizeHint().width()}));
    need = need.expandedTo(QSize(kWindowWidth, kWindowHeight));
    if (size() != need || minimumSize() != need)
        setFixedSize(need);
}

void Tberechform::setNotStopWidth(int width) {
    m_notStopWidth = width;
    m_cbNotStop->setFixedWidth(std::max(width, m_cbNotStop->minimumSizeHint().width()));
}

bool Tberechform::event(QEvent* e) {
    // A text that changed may need more room: the rows, the notes and the window follow.
    if (e->type() == QEvent::LayoutRequest && layout() && !m_fitting) {
        m_fitting = true;
        fitToContent();
        m_fitting = false;
    }
    return QDialog::event(e);
}
