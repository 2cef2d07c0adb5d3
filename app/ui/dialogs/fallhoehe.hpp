// SPDX-License-Identifier: MIT
// The drop-height calculator: a drop height gives the impact speed after a free fall, and a
// speed the height it takes.
#pragma once

#include "kraft.hpp"

class Tfallhoeheform : public CalculatorFrame {
    Q_OBJECT
public:
    Tfallhoeheform(const CalculatorContext& context, QWidget* parent = nullptr);
    // The value for input row 3: the height for the cases whose row 3 is a drop height,
    // otherwise the speed.
    QString takeOverText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();

    CalculatorContext m_context;
    bridge::DropHeightCalculator m_calc;
    QLabel* m_stHoehe = nullptr;
    QLabel* m_stGeschw = nullptr;
    QLineEdit* m_edHoehe = nullptr;
    QLineEdit* m_edGeschw = nullptr;
    QLabel* m_unitHoehe = nullptr;
    QLabel* m_unitGeschw = nullptr;
};
