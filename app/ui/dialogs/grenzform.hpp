// SPDX-License-Identifier: MIT
// The limits window: the lowest and the highest permissible value of one input for the chosen
// result row, with the user's value between them. The calculation window fills the labels and
// the title.
#pragma once

#include <QDialog>

class QLabel;

class Tgrenzformular : public QDialog {
    Q_OBJECT
public:
    explicit Tgrenzformular(QWidget* parent = nullptr);

    // One line: description, symbol, value and unit.
    struct Line {
        QLabel* description = nullptr;
        QLabel* symbol = nullptr;
        QLabel* value = nullptr;
        QLabel* unit = nullptr;
        void setVisible(bool on);
        void set(const QString& d, const QString& s, const QString& v, const QString& u);
    };
    Line& lower() { return m_min; }
    Line& current() { return m_value; }
    Line& upper() { return m_max; }

private:
    Line m_min;
    Line m_value;
    Line m_max;
};
