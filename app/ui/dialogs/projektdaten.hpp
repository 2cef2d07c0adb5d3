// SPDX-License-Identifier: MIT
// The project data window (`Tprojektform`): the customer's address, the reference, the project
// lines and the note lines of the prints, with the remembered values of the settings file.
#pragma once

#include "core/ShellSettings.hpp"

#include <QDialog>

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tprojektform : public QDialog {
    Q_OBJECT
public:
    explicit Tprojektform(QWidget* parent = nullptr);

    // Fills the fields and both text blocks.
    void setProjectData(const ProjectData& p);
    // The fields and text blocks as project data (project lines 1 to 6, note lines 1 to 10).
    ProjectData projectData() const;

    // The first activation in a program run loads the remembered values when [Projektdaten]
    // Holen is "yes". Set at start-up; a loaded project marks it done.
    static bool& firstActivationPending();

    // Menu "Neueingabe": empties every field and both blocks.
    void clearAll();
    // Menu "Werte speichern und bei Neustart laden": remembers the values in the settings file
    // (or only Holen = "no" when the file is read-only), reports, then takes the values over.
    void rememberValues();
    // Menu "Werte wie beim Neustart einlesen".
    void readRememberedValues();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setTexts();

    std::array<QLineEdit*, 12> m_edits{}; // pde1 .. pde7, pdeFon, pdeFax, pdeEmail, pdeInternet, pde8
    QPlainTextEdit* m_pdm1 = nullptr;     // project lines
    QPlainTextEdit* m_pdm2 = nullptr;     // note lines
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_new = nullptr;
};
