// SPDX-License-Identifier: MIT
// The emergency-stop chooser: hydraulic safety shock absorbers on the left, Talix profile
// dampers on the right. A click on a picture chooses: the dialog is accepted for the Talix
// dampers and rejected for the shock absorbers (also when it is closed without a choice).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

class TfrmNotStopp : public QDialog {
    Q_OBJECT
public:
    // `emergencyStop`: the calculation window's emergency stop is "ja"; `rotationCase`: its case
    // is one of the rotation cases, for which the Talix dampers are refused.
    TfrmNotStopp(bool emergencyStop, bool rotationCase, QWidget* parent = nullptr);

    // The drawn pictures of the two families.
    static QPixmap absorberPicture();
    static QPixmap talixPicture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void talixClicked();

    bool m_rotationCase = false;
    QLabel* m_imgzvz = nullptr;
    QLabel* m_imgtalix = nullptr;
    QWidget* m_pEinsatzTalix = nullptr;
    QLabel* m_lblWahl = nullptr;
    QLabel* m_lblHydraulisch = nullptr;
    QLabel* m_lblStruktur = nullptr;
};
