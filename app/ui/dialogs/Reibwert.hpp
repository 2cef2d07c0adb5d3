// SPDX-License-Identifier: MIT
// The friction table: twelve material pairings with their coefficients; the chosen
// coefficient goes into input row 6 of the calculation window.
#pragma once

#include "CalculatorFrame.hpp"

class QTableWidget;

class TfrmReibwert : public CalculatorFrame {
    Q_OBJECT
public:
    explicit TfrmReibwert(QWidget* parent = nullptr);
    // The coefficient of the selected row, with the machine's separator.
    QString takeOverText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    QTableWidget* m_sgReibwert = nullptr;
};
