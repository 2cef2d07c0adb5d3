// SPDX-License-Identifier: MIT
// The calculation window: the working surface for one application case.
//
// The window is built from parts kept in separate files: the input rows and options
// (berechnungformInputs.cpp), the case caption and picture (berechnungformCase.cpp) and the
// menus (berechnungformMenus.cpp).
#pragma once

#include "shell/CaseCatalogue.hpp"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the main window hands over when a case is picked.
struct CaseSetup {
    CaseInfo caseInfo;
    QString caption;       // text of the case's caption label in the current language
    QString pictureFolder; // ends in '/'
    int dataUnit = 1;      // 1 metric, 2 imperial
    int strokeUnit = 1;    // 1 millimetres, 2 inches
    int jm = 1;            // J/m choice: 0 moment of inertia, 1 mass
};

// One input row: description, symbol, edit and unit.
struct InputRow {
    QLabel* st = nullptr;
    QLabel* stf = nullptr;
    QLineEdit* ste = nullptr;
    QLabel* std_ = nullptr;
    void setVisible(bool on);
};

class Tberechform : public QDialog {
    Q_OBJECT
public:
    explicit Tberechform(QWidget* parent = nullptr);
    ~Tberechform() override;

    // Sets the window up for a case (caption, input rows, picture, options). Returns false when
    // the case picture cannot be loaded; the window must then not be shown.
    bool setupForCase(const CaseSetup& setup);

    // Loads "<name>.jpg" from the picture folder and fits it into 400 by 200 pixels, centred on
    // x = 212. A picture that cannot be loaded leaves the previous one; returns success.
    bool Update_Case_Picture(const QString& name);
    // File name of the picture shown ("1_600.jpg").
    const QString& pictureFile() const { return m_pictureFile; }
    // Fitted size of a picture in the 400 by 200 box.
    static QSize fittedPictureSize(const QSize& picture);

    // Sets all captions from the current translation table.
    void EinstellungSprache();

    const QString& CaseCaption() const { return m_caseCaption; }
    const QString& caseId() const { return m_caseId; }
    bool momentOfInertia() const { return m_momentOfInertia; }
    int jmValue() const { return m_jm; }
    const InputRow& row(int number) const { return m_rows[static_cast<size_t>(number - 1)]; }
    void setPrintPreviewMarker(const QString& marker) { m_printPreviewMarker = marker; }
    const QString& printPreviewMarker() const { return m_printPreviewMarker; }
    int dataUnit() const { return m_dataUnit; }

signals:
    // The calculate button was pressed; the calculation run connects here.
    void calculateRequested();

private:
    // berechnungformInputs.cpp
    void buildInputs();
    void buildOptions();
    void applyRows(const CaseRows& rows);
    void clearEnvironmentOptions();
    void applyInertiaChoiceUnits();
    // berechnungformCase.cpp
    void buildCaseArea();
    void resetCaseParts();
    void placeUprightPicture(const QString& caseId);
    // berechnungformMenus.cpp
    void buildMenus();
    void setMenuTexts();

    // case
    QString m_caseId;
    QString m_caseCaption;
    QString m_pictureFolder;
    QString m_pictureFile;
    QString m_printPreviewMarker = QStringLiteral("nein");
    bool m_momentOfInertia = false;
    int m_jm = 1;
    int m_dataUnit = 1;
    int m_strokeUnit = 1;

    // case area
    QWidget* m_caseArea = nullptr;
    QLabel* m_einsatzfall = nullptr;
    QLabel* m_fallimage = nullptr;
    // inputs
    QWidget* m_inputPanel = nullptr;
    std::array<InputRow, kInputRows> m_rows;
    QGroupBox* m_rgjv = nullptr;
    QRadioButton* m_rgjvInertia = nullptr;
    QRadioButton* m_rgjvMass = nullptr;
    // options
    QGroupBox* m_gbUmgebung = nullptr;
    QCheckBox* m_cxKuehl = nullptr;
    QCheckBox* m_cxSchmutz = nullptr;
    QCheckBox* m_cxElektrisch = nullptr;
    QCheckBox* m_cxDruckraumEinbau = nullptr;
    QCheckBox* m_cxEdelstahl = nullptr;
    QWidget* m_pTemperature = nullptr;
    QLabel* m_stT = nullptr;
    QLineEdit* m_edTemperature = nullptr;
    QLabel* m_stGradC = nullptr;
    QSpinBox* m_udTemperature = nullptr;
    QPushButton* m_berechbtn = nullptr;
    // menus
    QMenuBar* m_menuBar = nullptr;
    QAction* m_miZurueck = nullptr;
    QAction* m_miTechnicalData = nullptr;
    QAction* m_miHubVorwahl = nullptr;
};
