// SPDX-License-Identifier: MIT
// The logo window (`TfrmIntegrierLogo`): the picture file of the letterhead and its place and
// size on the prints ([BriefkopfBild] of the settings file, read and written by the window).
#pragma once

#include <QDialog>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmIntegrierLogo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIntegrierLogo(QWidget* parent = nullptr);

    // "Übernehmen": writes the five fields as they stand, reports and closes.
    void takeOver();
    // "Graphik festlegen": a picture file dialog for the file field.
    void chooseFile();
    // Whether taking over is possible (after a change of any field).
    bool takeOverEnabled() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTexts();

    std::array<QLineEdit*, 5> m_fields{}; // Datei, Links, Oben, Breite, Hoehe
    QLabel* m_fileLabel = nullptr;
    QPushButton* m_takeOver = nullptr;
    QPushButton* m_cancel = nullptr;
    QAction* m_miTakeOver = nullptr;
    QAction* m_miChoose = nullptr;
};
