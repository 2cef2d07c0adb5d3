// SPDX-License-Identifier: MIT
// The speed calculator: the impact speed from a travel, a time and an acceleration factor.
#pragma once

#include "kraft.hpp"

class Tgeschwform : public CalculatorFrame {
    Q_OBJECT
public:
    Tgeschwform(const CalculatorContext& context, QWidget* parent = nullptr);
    // The speed as it goes into input row 3.
    QString takeOverText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void fieldsEdited();

    CalculatorContext m_context;
    bridge::SpeedCalculator m_calc;
    QLabel* m_stWeg = nullptr;
    QLabel* m_stZeit = nullptr;
    QLabel* m_stFaktor = nullptr;
    QLabel* m_stGeschw = nullptr;
    QLineEdit* m_edWeg = nullptr;
    QLineEdit* m_edZeit = nullptr;
    QLineEdit* m_edFaktor = nullptr;
    QLineEdit* m_edGeschw = nullptr;
    QLabel* m_unitWeg = nullptr;
    QLabel* m_unitZeit = nullptr;
    QLabel* m_unitFaktor = nullptr;
    QLabel* m_unitGeschw = nullptr;
};
