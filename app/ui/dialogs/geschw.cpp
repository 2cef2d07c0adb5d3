// SPDX-License-Identifier: MIT
#include "geschw.hpp"

#include "bridge/Assign.hpp"
#include "bridge/ProductGroup.hpp"
#include "bridge/Units.hpp"
#include "core/LibraryBinder.hpp"
#include "core/Translations.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using units::TextCategory;

// As with the other calculators, m_calc is built for the context's data unit, and the context is
// kept by value.
Tgeschwform::Tgeschwform(const CalculatorContext& context, QWidget* parent)
    : CalculatorFrame("geschwform", parent), m_context(context), m_calc(context.dataUnit) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    m_stWeg = new QLabel(this);
    m_stZeit = new QLabel(this);
    m_stFaktor = new QLabel(this);
    m_stGeschw = new QLabel(this);
    m_edWeg = newField("edWeg");
    m_edZeit = newField("edZeit");
    m_edFaktor = newField("edFaktor");
    // The speed field is the result field. Only the first three edits are wired to fieldsEdited
    // below, so the speed is written only from code.
    m_edGeschw = newField("edGeschw", true);
    m_edGeschw->setStyleSheet(QStringLiteral("QLineEdit { background: #19467d; color: white; font-weight: bold; }"));
    m_unitWeg = new QLabel(this);
    m_unitZeit = new QLabel(this);
    m_unitFaktor = new QLabel(QStringLiteral("-"), this);
    m_unitGeschw = new QLabel(this);
    int row = 0;
    // Each tuple is one grid row of description, edit and unit. The rows are travel 0, time 1,
    // factor 2 and speed 3.
    for (auto [d, e, u] : {std::tuple{m_stWeg, m_edWeg, m_unitWeg},
                           std::tuple{m_stZeit, m_edZeit, m_unitZeit},
                           std::tuple{m_stFaktor, m_edFaktor, m_unitFaktor},
                           std::tuple{m_stGeschw, m_edGeschw, m_unitGeschw}}) {
        grid->addWidget(d, row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(u, row, 2);
        ++row;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, 44);
    body()->addLayout(grid);
    // Any edit in the three inputs recomputes from all three, whichever one changed.
    for (QLineEdit* e : {m_edWeg, m_edZeit, m_edFaktor})
        connect(e, &QLineEdit::textEdited, this, &Tgeschwform::fieldsEdited);
    resize(420, 240);
}

void Tgeschwform::showEvent(QShowEvent* event) {
    CalculatorFrame::showEvent(event);
    FormActivate();
}

// This runs on every show. Travel and time are emptied, but the factor is reset to 2, so a fresh
// opening needs only travel and time.
void Tgeschwform::FormActivate() {
    setWindowTitle(TranslateKey(u"c_geschwform"));
    setFrameTexts();
    m_stWeg->setText(TranslateKey(u"c_Verfahrweg"));
    m_stZeit->setText(TranslateKey(u"c_Zeit"));
    m_stFaktor->setText(TranslateKey(u"c_Beschleunigungsfaktor"));
    m_stFaktor->setToolTip(TranslateKey(u"h_InfoBeschleunigungsfaktor"));
    m_edFaktor->setToolTip(TranslateKey(u"h_InfoBeschleunigungsfaktor"));
    m_stGeschw->setText(TranslateKey(u"fall1st3"));
    const int unit = m_context.dataUnit;
    m_unitWeg->setText(units::UnitText(TextCategory::MillimetreLength, unit));
    m_unitZeit->setText(units::UnitText(TextCategory::Time, unit));
    const QString speedUnit = units::UnitText(TextCategory::Speed, unit);
    m_unitGeschw->setText(speedUnit);
    m_edWeg->clear();
    m_edZeit->clear();
    m_edFaktor->setText(QStringLiteral("2"));
    // Unlike the drop-height calculator, only the speed unit is offered to row3TakesOver here.
    setTakeOverEnabled(bridge::row3TakesOver(m_context.row3Unit, {speedUnit}, m_context.groupCode));
}

// All three inputs are copied into m_calc before compute, so it always sees a consistent set.
// Afterwards any input that compute rewrote is put back into its field, but only where the text
// differs, so untouched fields keep their cursor.
void Tgeschwform::fieldsEdited() {
    m_calc.travel = m_edWeg->text();
    m_calc.time = m_edZeit->text();
    m_calc.factor = m_edFaktor->text();
    const std::optional<QString> v = m_calc.compute(qellib().api(), bridge::decimalSeparator());
    for (auto [edit, text] : {std::pair{m_edWeg, &m_calc.travel}, std::pair{m_edZeit, &m_calc.time},
                              std::pair{m_edFaktor, &m_calc.factor}})
        if (edit->text() != *text)
            edit->setText(*text);
    // When compute gives no value, the speed field keeps its last result instead of being cleared.
    if (v)
        m_edGeschw->setText(*v);
}

// Only the separator is adapted; the text is otherwise the speed field as shown.
QString Tgeschwform::takeOverText() const {
    return bridge::withSeparator(m_edGeschw->text(), bridge::decimalSeparator());
}
