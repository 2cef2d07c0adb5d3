// SPDX-License-Identifier: MIT
// The common frame of the auxiliary calculators and the friction table: the window frame
// (menu "Info", the maker's logo link, status bar with time and date) with the menu "Datei"
// (take over, close without taking over) and the buttons "Übernehmen" and "Abbrechen". A
// window built on it puts its fields into body(); it closes with Accepted when its value is
// taken over.
#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QVBoxLayout;
class WindowFrame;

class CalculatorFrame : public QDialog {
    Q_OBJECT
public:
    explicit CalculatorFrame(const char* objectName, QWidget* parent = nullptr);

    // Enables or disables "Übernehmen" and "Werte übernehmen".
    void setTakeOverEnabled(bool on);
    bool takeOverEnabled() const;

protected:
    // The area for the window's own widgets.
    QVBoxLayout* body() const { return m_body; }
    QMenuBar* menuBar() const;
    // A field of a calculator: at most 8 characters, only digits and "," or "." (entered as the
    // machine's separator); any other key beeps, pasted text with other characters is refused.
    QLineEdit* newField(const char* objectName, bool readOnly = false);
    // Sets the frame's own texts; windows call it from their activation.
    void setFrameTexts();
    // Runs when the value is taken over (button, menu, or a window's own trigger); the default
    // accepts the window.
    virtual void takeOver();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowFrame* m_frame = nullptr;
    QMenu* m_datei = nullptr;
    QAction* m_miWerteUebernehmen = nullptr;
    QAction* m_miBeendenOhneUebernahme = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPushButton* m_uebernehmen = nullptr;
    QPushButton* m_abbrechen = nullptr;
    bool m_replaying = false; // a replaced separator key is being delivered
};
