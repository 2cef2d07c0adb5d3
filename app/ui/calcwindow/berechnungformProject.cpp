// SPDX-License-Identifier: MIT
// Calculation window: saving the case as a project file, taking a read project over, and the
// choice of the stored type after the calculation that a restore starts.
#include "berechnungform.hpp"

#include "bridge/CalcView.hpp"
#include "bridge/ProductGroup.hpp"
#include "bridge/ProjectArguments.hpp"
#include "bridge/Units.hpp"
#include "core/IniFile.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "shell/MessageDialog.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace bridge;

// ---------------------------------------------------------------- saving

projectfile::Project Tberechform::projectToSave() const {
    projectfile::Project p;
    if (const projectfile::CaseText* c = projectfile::caseTextOf(caseFromCaption())) {
        p.Bewegung = c->bewegung;
        p.Masse = c->masse;
    } else if (const projectfile::CaseText* picked = projectfile::caseTextOf(m_caseId)) {
        p.Bewegung = picked->bewegung; // a caption of no case: the group alone
    }
    p.DataUnit = m_miTechnicalData->isChecked() ? units::kImperial : units::kMetric;
    p.StrokeUnit = m_miHubVorwahl->isChecked() ? 2 : 1;
    for (int k = 0; k < kInputRows; ++k)
        p.inputs[static_cast<size_t>(k)] = m_rows[static_cast<size_t>(k)].ste->text();
    p.jm = m_rgjvInertia->isChecked() ? 0 : (m_rgjvMass->isChecked() ? 1 : -1);
    p.Temperature = m_edTemperature->text();
    p.Gruppe = projectfile::gruppeOfGroupCode(m_group);
    if (!emergencyStop())
        p.NotStop = projectfile::kNotStopNo;
    else
        p.NotStop = m_cbsinglehit->isVisibleTo(this) && m_cbsinglehit->isChecked()
                        ? projectfile::kNotStopSingleHit
                        : projectfile::kNotStopYes;
    const bool clamping = isClampingGroup(m_group);
    p.Hub = (clamping ? m_cbKlemmkraft : m_hubbox)->currentText();
    if (m_chosenRow > 0 && m_chosenRow <= m_stdtypen->count() && m_stdtypen->isVisibleTo(this))
        p.Type = m_stdtypen->item(m_chosenRow - 1)->text();
    p.projectData = shellSettings().project;
    projectfile::Environment& e = p.environment;
    e.TalixMedium = m_cxmedientalix->isChecked();
    e.Kuehl = m_cxKuehl->isChecked();
    e.VA = m_cxEdelstahl->isChecked();
    e.Schmutz = m_cxSchmutz->isChecked();
    e.Elektrisch = m_cxElektrisch->isChecked();
    // The clamping products keep their supply pressure in the pressure-chamber key.
    e.DruckraumEinbau = clamping ? m_rb6bar->isChecked() : m_cxDruckraumEinbau->isChecked();
    p.talixBoxShown = m_gbUmgebungtalix->isVisibleTo(this);
    if (clamping) {
        p.reactionTime = m_ste11->text();
        p.operatingMode = m_rbBetriebsart2->isChecked() ? 2 : 1;
    }
    return p;
}

bool Tberechform::saveProjectAs(const QString& path) {
    QString error;
    projectfile::Project p = projectToSave();
    // The accessories chosen for the chosen type go with it.
    if (!p.Type.isEmpty()) {
        QStringList articles;
        for (const bridge::ChosenAccessory& a : chosenAccessories())
            articles << a.article;
        p.accessories = articles;
    }
    if (projectfile::writeProject(path, p, &error))
        return true;
    showMessage(namedMessage(path, TranslateKey(u"ProjektNichtGespeichert")) +
                    QStringLiteral("\n\n(") + error + u')',
                MsgKind::Error, mbOK);
    return false;
}

void Tberechform::miProjektspeichernxClick() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(TranslateKey(u"c_FilterProjektdateien") + QStringLiteral(" (*.TXT *.txt)"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setWindowTitle(m_miProjektSpeichern->text());
    IniFile ini = settings::openSettingsIni();
    dialog.setDirectory(settings::fileDialogFolder(ini));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (saveProjectAs(dialog.selectedFiles().front()))
        (void)settings::rememberFileDialogFolder(ini, dialog.selectedFiles().front());
}

// ---------------------------------------------------------------- restoring

void Tberechform::takeOverProject(const projectfile::Project& p) {
    m_takingOver = true;
    // The project's texts are read as they stand.
    m_kept = {};
    m_keptTemperature = {};
    const int code = projectfile::groupCodeOfGruppe(p.Gruppe);
    const bool clamping = isClampingGroup(code);

    // 1: moment of inertia or mass.
    if (m_rgjv->isVisibleTo(this)) {
        m_jm = p.jm == 0 ? 0 : 1;
        m_rgjvInertia->setChecked(m_jm == 0);
        m_rgjvMass->setChecked(m_jm != 0);
        applyInertiaChoice();
    }
    // 2: the input rows.
    for (int k = 0; k < kInputRows; ++k)
        m_rows[static_cast<size_t>(k)].ste->setText(p.inputs[static_cast<size_t>(k)]);
    // 3: the clamping inputs.
    if (clamping) {
        m_gbUmgebungtalix->hide();
        m_gbUmgebungKlemmelemente->show();
        m_ste11->setText(p.reactionTime);
        (p.operatingMode == 2 ? m_rbBetriebsart2 : m_rbBetriebsart1)->setChecked(true);
        (p.environment.DruckraumEinbau ? m_rb6bar : m_rb4bar)->setChecked(true);
    }
    // 4: the temperature, held to the range of its unit like a typed one.
    const ClampResult t = ClampIntegerEdit(p.Temperature, m_udTemperature->minimum(),
                                           m_udTemperature->maximum(),
                                           m_dataUnit == units::kImperial ? 68 : 20);
    m_edTemperature->setText(t.text);
    // 5: the product group.
    typengroupxChange(code, false);
    if (isTalixOrQuon(code)) {
        m_gbUmgebung->hide();
        m_gbUmgebungtalix->show();
    }
    if (code == kTalix)
        showTalixPicture();
    // 6: the project and note texts live with the project data (read with the file).
    // 7: the environment options.
    m_cxKuehl->setChecked(p.environment.Kuehl);
    m_cxEdelstahl->setChecked(p.environment.VA);
    m_cxSchmutz->setChecked(p.environment.Schmutz);
    m_cxElektrisch->setChecked(p.environment.Elektrisch);
    m_cxmedientalix->setChecked(p.environment.TalixMedium);
    m_cxDruckraumEinbau->setChecked(p.environment.DruckraumEinbau &&
                                    (code == kEmpfehlung || code == kSoftContact ||
                                     code == kEinstellbar || code == kKorvanter));
    // 8: the emergency stop; the chooser is answered by the stored type (or group).
    m_savedType = p.Type;
    m_savedAccessories = p.accessories;
    m_restoreTalix = bridge::restoresAsTalix(p);
    m_projectRestore = true;
    if (p.NotStop != projectfile::kNotStopNo) {
        m_rbNotStoppJa->setChecked(true);
        CBnotstopxClick();
        m_cbsinglehit->setChecked(p.NotStop == projectfile::kNotStopSingleHit);
        setRow4Description();
    }
    // 9: the stroke, or the clamping force for the clamping group.
    QComboBox* box = isClampingGroup(m_group) ? m_cbKlemmkraft : m_hubbox;
    const int entry = box->findText(p.Hub);
    if (entry >= 0)
        box->setCurrentIndex(entry);
    else
        box->setEditText(parseDecimal(p.Hub, decimalSeparator()) ? p.Hub : QStringLiteral("Auto"));
    // 10: the next activation calculates and chooses the stored type.
    m_berechbtn->setEnabled(true);
    resetResultList();
    m_takingOver = false;
}

void Tberechform::runProjectRestore() {
    if (m_projectRestore)
        berechbtnClick(CalcStart::Button);
}

void Tberechform::chooseSavedType() {
    // Runs at the end of every calculation while a project is being restored.
    const bool visible = m_stdtypen->isVisibleTo(this);
    if (m_stdtypen->currentRow() >= 0 || (visible && m_stdtypen->count() > 0)) {
        QStringList entries;
        for (int i = 0; i < m_stdtypen->count(); ++i)
            entries << m_stdtypen->item(i)->text();
        int found = bridge::savedTypeEntry(entries, m_savedType);
        if (found < 0) {
            // A project saved before any result was chosen has no type to miss.
            if (!m_savedType.isEmpty())
                showMessage(namedMessage(m_savedType, TranslateKey(u"c_TypeNichtGefunden")),
                            MsgKind::Warning, mbOK);
            found = 0;
        }
        const bool typeFound = m_stdtypen->item(found)->text() == m_savedType;
        m_stdtypen->setEnabled(true);
        m_stdtypen->setCurrentRow(found);
        m_chosenRow = found + 1;
        ShowChosenRow();
        if (typeFound && m_savedAccessories)
            restoreAccessories(*m_savedAccessories);
    }
    if (visible)
        m_stdtypen->setFocus();
    m_projectRestore = false;
    m_savedType.clear();
    m_savedAccessories.reset();
}

void Tberechform::restoreAccessories(const QStringList& articles) {
    setQelaccessories();
    bridge::AccessoryGrid* grid = bridge::accessoryLists().grid(m_chosenRow - 1);
    if (!grid)
        return;
    const QStringList missing = grid->choose(articles, bridge::AccessoryTexts::current());
    for (const QString& a : missing)
        showMessage(namedMessage(a, TranslateKey(u"c_ZubehoerNichtGefunden")), MsgKind::Warning,
                    mbOK);
}
