// SPDX-License-Identifier: MIT
// The conditions-of-use dialog: shows the conditions of the current country
// ("licence<CountryCode>.rtf" in the program folder) and records whether the user accepts them.
#pragma once

#include "core/RtfText.hpp"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTextDocument;
class QTextEdit;

// Fills `document` with the paragraphs of a rich-text document: headings and bold, italic and
// underlined runs in their sizes, alignment, indents and spacing, list items as lists.
void fillTextDocument(QTextDocument& document, const RtfDocument& rtf);

class TOKBottomDlgNutzung : public QDialog {
    Q_OBJECT
public:
    // `accepted`: the state the acceptance box starts with.
    explicit TOKBottomDlgNutzung(bool accepted, QWidget* parent = nullptr);

    // Whether the acceptance box is ticked.
    bool accepted() const;
    // Path of the conditions file of a country.
    static QString conditionsFile(const QString& countryCode);
    // Prints the conditions as shown, with the margins of the printed conditions (one inch at
    // the left, top and bottom, three quarters at the right), as "Conditions of Use".
    void printTo(QPrinter& printer) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void colourAcceptance();
    void print();
    void loadConditions();

    bool m_loaded = false;
    QTextEdit* m_text = nullptr;
    QLabel* m_instruction = nullptr;
    QCheckBox* m_cbAkzeptieren = nullptr;
    QLabel* m_lblGewaehrleistung = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_printButton = nullptr;
};
