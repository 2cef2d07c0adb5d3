// SPDX-License-Identifier: MIT
#include "fallhoehe.hpp"

#include "bridge/Assign.hpp"
#include "bridge/Units.hpp"
#include "core/LibraryBinder.hpp"
#include "core/Translations.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using units::TextCategory;

// The calculator keeps its own copy of the context, and m_calc is built for the context's data
// unit, so its conversions follow the calculation window's unit system.
Tfallhoeheform::Tfallhoeheform(const CalculatorContext& context, QWidget* parent)
    : CalculatorFrame("fallhoeheform", parent), m_context(context), m_calc(context.dataUnit) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    m_stHoehe = new QLabel(this);
    m_stGeschw = new QLabel(this);
    m_edHoehe = newField("edHoehe");
    m_edGeschw = newField("edGeschw");
    m_unitHoehe = new QLabel(this);
    m_unitGeschw = new QLabel(this);
    grid->addWidget(m_stHoehe, 0, 0);
    grid->addWidget(m_edHoehe, 0, 1);
    grid->addWidget(m_unitHoehe, 0, 2);
    grid->addWidget(m_stGeschw, 1, 0);
    grid->addWidget(m_edGeschw, 1, 1);
    grid->addWidget(m_unitGeschw, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(2, 44);
    body()->addLayout(grid);
    // The separator is read once here and captured by both handlers, so they keep using it for as
    // long as the window exists.
    const QChar sep = bridge::decimalSeparator();
    // Typing a height copies the text into m_calc; the derived speed is shown only when
    // heightTyped returns true. Afterwards the height field is reset to m_calc.height if
    // heightTyped altered it. The texts are compared first so an unchanged field is not set again,
    // since setText moves the cursor to the end.
    connect(m_edHoehe, &QLineEdit::textEdited, this, [this, sep] {
        m_calc.height = m_edHoehe->text();
        if (m_calc.heightTyped(qellib().api(), sep))
            m_edGeschw->setText(m_calc.speed);
        if (m_edHoehe->text() != m_calc.height)
            m_edHoehe->setText(m_calc.height);
    });
    // This is the mirror of the height handler: a typed speed fills the height when speedTyped
    // returns true, and the speed field takes back whatever text the calculator left.
    connect(m_edGeschw, &QLineEdit::textEdited, this, [this, sep] {
        m_calc.speed = m_edGeschw->text();
        if (m_calc.speedTyped(qellib().api(), sep))
            m_edHoehe->setText(m_calc.height);
        if (m_edGeschw->text() != m_calc.speed)
            m_edGeschw->setText(m_calc.speed);
    });
    resize(400, 200);
}

void Tfallhoeheform::showEvent(QShowEvent* event) {
    CalculatorFrame::showEvent(event);
    FormActivate();
}

// This runs on every show. Labels and units are refreshed and both fields are emptied, so no value
// carries over from an earlier opening.
void Tfallhoeheform::FormActivate() {
    setWindowTitle(TranslateKey(u"c_Fallhoehe") + u'/' + TranslateKey(u"c_geschwform"));
    setFrameTexts();
    m_stHoehe->setText(TranslateKey(u"c_Fallhoehe"));
    m_stGeschw->setText(TranslateKey(u"fall1st3"));
    const QString heightUnit = units::UnitText(TextCategory::Length, m_context.dataUnit);
    const QString speedUnit = units::UnitText(TextCategory::Speed, m_context.dataUnit);
    m_unitHoehe->setText(heightUnit);
    m_unitGeschw->setText(speedUnit);
    m_edHoehe->clear();
    m_edGeschw->clear();
    // Take-over is enabled only when row3TakesOver accepts input row 3's unit against the speed
    // and height units for this product group.
    setTakeOverEnabled(
        bridge::row3TakesOver(m_context.row3Unit, {speedUnit, heightUnit}, m_context.groupCode));
}

// The source field depends on the case: row 3 gets the height where caseTakesDropHeight holds, and
// the speed otherwise.
QString Tfallhoeheform::takeOverText() const {
    const QLineEdit* source = bridge::caseTakesDropHeight(m_context.caseId) ? m_edHoehe : m_edGeschw;
    return bridge::withSeparator(source->text(), bridge::decimalSeparator());
}
