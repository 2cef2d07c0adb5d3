// SPDX-License-Identifier: MIT
// Calculation window: the calculators of the Module drop-down and of the row descriptions,
// and the friction table. Each opens modally and hands its value back into an input row.
#include "berechnungform.hpp"

#include "dialogs/Reibwert.hpp"
#include "dialogs/fallhoehe.hpp"
#include "dialogs/geschw.hpp"
#include "dialogs/kraft.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

void Tberechform::connectModules() {
    // Each menu entry is enabled and, when chosen, first withdraws the type lists and results and
    // then calls its calculator through the member pointer.
    const auto open = [this](QAction* entry, void (Tberechform::*calculator)()) {
        entry->setEnabled(true);
        connect(entry, &QAction::triggered, this, [this, calculator] {
            withdrawForModule();
            (this->*calculator)();
        });
    };
    open(m_miAntriebskraftberechnen, &Tberechform::openForceCalculator);
    open(m_miGeschwindigkeitberechnen, &Tberechform::openSpeedCalculator);
    open(m_miFallhoeheGeschwindigkeit, &Tberechform::openDropHeightCalculator);
    m_miReibwerte->setEnabled(true);
    // The friction entry goes through descriptionClicked(6), so it resets the result list and
    // opens the friction table only while row 6 shows the friction text. With the force text in
    // row 6 it opens the force calculator instead.
    connect(m_miReibwerte, &QAction::triggered, this, [this] { descriptionClicked(6); });
    // Rows are counted from 1 and stored from index 0; rows 3, 6 and 7 are the ones
    // descriptionClicked handles.
    for (int row : {3, 6, 7})
        m_rows[static_cast<size_t>(row - 1)].st->installEventFilter(this);
}

void Tberechform::updateDescriptionLinks() {
    const QString force = TranslateKey(u"fall2st6");
    const QString friction = TranslateKey(u"fall4st6");
    const QString speed = TranslateKey(u"fall1st3");
    const QString height = TranslateKey(u"c_Fallhoehe");
    // A hand cursor marks a description that opens a calculator on click, and these tests match
    // the cases of descriptionClicked.
    const auto link = [](QLabel* l, bool on) {
        l->setCursor(on ? Qt::PointingHandCursor : Qt::ArrowCursor);
    };
    const QString row3 = m_rows[2].st->text();
    const QString row6 = m_rows[5].st->text();
    link(m_rows[2].st, row3 == speed || row3 == height);
    link(m_rows[5].st, row6 == force || row6 == friction);
    link(m_rows[6].st, m_rows[6].st->text() == force);
    // "Reibwerte" is offered only while row 6 is the friction coefficient.
    m_miReibwerte->setVisible(row6 == friction);
}

void Tberechform::descriptionClicked(int row) {
    const QString text = m_rows[static_cast<size_t>(row - 1)].st->text();
    // Row 3 leads only to the speed or drop-height calculator and returns before the result list
    // is touched. Row 7 with the friction text opens nothing.
    if (row == 3) {
        if (text == TranslateKey(u"fall1st3"))
            openSpeedCalculator();
        else if (text == TranslateKey(u"c_Fallhoehe"))
            openDropHeightCalculator();
        return;
    }
    if (row == 6)
        resetResultList();
    if (text == TranslateKey(u"fall2st6"))
        openForceCalculator();
    else if (row == 6 && text == TranslateKey(u"fall4st6"))
        openFrictionTable();
}

CalculatorContext Tberechform::calculatorContext() const {
    CalculatorContext c;
    c.caseId = m_caseId;
    c.dataUnit = m_dataUnit;
    c.groupCode = m_group;
    c.row3Unit = m_rows[2].std_->text();
    return c;
}

// Writes the value into the row's edit field and runs inputEdited for that row, as a typed edit
// would; row is one-based.
void Tberechform::takeOverValue(int row, const QString& text) {
    QLineEdit* edit = m_rows[static_cast<size_t>(row - 1)].ste;
    edit->setText(text);
    inputEdited(row);
}

void Tberechform::openForceCalculator() {
    Tkraftform form(calculatorContext(), this);
    // The force calculator names its own target row, unlike the speed and drop-height calculators,
    // which always write row 3.
    if (form.exec() == QDialog::Accepted)
        takeOverValue(form.targetRow(), form.takeOverText());
}

void Tberechform::openSpeedCalculator() {
    Tgeschwform form(calculatorContext(), this);
    if (form.exec() == QDialog::Accepted)
        takeOverValue(3, form.takeOverText());
}

void Tberechform::openDropHeightCalculator() {
    Tfallhoeheform form(calculatorContext(), this);
    if (form.exec() == QDialog::Accepted)
        takeOverValue(3, form.takeOverText());
}

void Tberechform::openFrictionTable() {
    TfrmReibwert form(this);
    if (form.exec() == QDialog::Accepted)
        takeOverValue(6, form.takeOverText());
}
