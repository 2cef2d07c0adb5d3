// SPDX-License-Identifier: MIT
// The letterhead window (`Tbriefkopfform`): the user's own sender address and the places of the
// sender block on the customer and the technical sheet, and the switch between the user's and
// the maker's standard letterhead. It reads and writes [Briefkopf] of the settings file itself.
#pragma once

#include <QDialog>

#include <array>

class QAction;
class QLineEdit;
class QPushButton;

class Tbriefkopfform : public QDialog {
    Q_OBJECT
public:
    explicit Tbriefkopfform(QWidget* parent = nullptr);

    // "Speichern": writes the address fields and the four positions; Holen stays.
    void save();
    // Menu "Individual Briefkopf verwenden" / "Qel Standard-Briefkopf verwenden".
    void useIndividual();
    void useStandard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTexts();
    void load();
    void markLetterhead(bool individual);

    std::array<QLineEdit*, 11> m_address{}; // in the order of settings::letterheadKeys()
    std::array<QLineEdit*, 4> m_positions{}; // RandObenA, RandLinksA, RandObenT, RandLinksT
    QAction* m_miIndividual = nullptr;
    QAction* m_miStandard = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};
