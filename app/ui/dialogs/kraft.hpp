// SPDX-License-Identifier: MIT
// The drive-force calculator: the force of a pneumatic cylinder from its piston and rod
// diameters and the drive pressure, extending (whole piston area) or retracting (piston less
// rod), with the ISO 6431 / 6432 standard cylinders in a menu.
#pragma once

#include "CalculatorFrame.hpp"
#include "bridge/Calculators.hpp"

class QLabel;
class QLineEdit;
class QRadioButton;

// What the calculation window tells a calculator about itself.
struct CalculatorContext {
    QString caseId;
    int dataUnit = 1;
    int groupCode = 0;
    QString row3Unit; // unit label of input row 3
};

class Tkraftform : public CalculatorFrame {
    Q_OBJECT
public:
    Tkraftform(const CalculatorContext& context, QWidget* parent = nullptr);

    // The force as it goes into the calculation window, with the machine's separator.
    QString takeOverText() const;
    // Input row that takes the force over (6 or 7).
    int targetRow() const { return bridge::driveForceRow(m_context.caseId); }
    const bridge::ForceCalculator& calculator() const { return m_calc; }
    // Chooses a standard cylinder as its menu entry does (index into the ISO table).
    void chooseStandardCylinder(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void takeOver() override;

private:
    void FormActivate();
    void fieldsEdited();
    void compute();
    void setMotionTexts();

    CalculatorContext m_context;
    bridge::ForceCalculator m_calc;
    QLabel* m_stKolben = nullptr;
    QLabel* m_stStange = nullptr;
    QLabel* m_stDruck = nullptr;
    QLabel* m_stKraft = nullptr;
    QLineEdit* m_edKolben = nullptr;
    QLineEdit* m_edStange = nullptr;
    QLineEdit* m_edDruck = nullptr;
    QLineEdit* m_edKraft = nullptr;
    QLabel* m_unitKolben = nullptr;
    QLabel* m_unitStange = nullptr;
    QLabel* m_unitDruck = nullptr;
    QLabel* m_unitKraft = nullptr;
    QRadioButton* m_rbAusfahrend = nullptr;
    QRadioButton* m_rbEinfahrend = nullptr;
    QLabel* m_lblNorm = nullptr;
    QLabel* m_lblHinweis = nullptr;
};
