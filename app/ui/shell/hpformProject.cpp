// SPDX-License-Identifier: MIT
// Main window: opening a project file. The file is read, its group shown and its case picked;
// the calculation window then takes the project over, calculates and chooses the stored type.
#include "hpform.hpp"

#include "MessageDialog.hpp"
#include "core/IniFile.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "bridge/Assign.hpp"
#include "dialogs/projektdaten.hpp"

#include <QFileDialog>

void Thauptformular::openProject() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(TranslateKey(u"c_FilterProjektdateien") + QStringLiteral(" (*.TXT *.txt)"));
    dialog.setWindowTitle(m_miProjektOeffnen->text());
    IniFile ini = settings::openSettingsIni();
    dialog.setDirectory(settings::fileDialogFolder(ini));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    (void)settings::rememberFileDialogFolder(ini, dialog.selectedFiles().front());
    openProjectFile(dialog.selectedFiles().front());
}

void Thauptformular::openProjectFile(const QString& path) {
    const projectfile::ReadResult read = projectfile::readProject(path, bridge::decimalSeparator());
    if (!read.ok) {
        showMessage(namedMessage(path, TranslateKey(u"ProjektNichtGelesen")) +
                        QStringLiteral("\n\n(") + read.error + u')',
                    MsgKind::Error, mbOK);
        return;
    }
    const projectfile::Project& p = read.project;
    // A file that names no group of cases, or no case of its group, opens nothing.
    const std::optional<CaseGroup> group = projectfile::groupOfBewegung(p.Bewegung);
    if (!group)
        return;
    const projectfile::CaseText* c = projectfile::caseOfMasse(*group, p.Masse);
    if (!c)
        return;
    ShellSettings& s = shellSettings();
    // The project's customer and project lines hold while its window is open; a new case
    // afterwards starts with the data the user had before (see pickSlot).
    m_dataBeforeProject = DataBeforeProject{s.project, Tprojektform::firstActivationPending()};
    s.project = p.projectData;
    m_loadedProject = p;
    m_projectLoaded = true;
    // The project's customer stays in the project data window: no remembered values over it.
    Tprojektform::firstActivationPending() = false;

    selectGroup(*group);
    if (m_terminate)
        return;
    // The project's unit systems become the program's (the user's remembered choice applies
    // again at the next start).
    s.DataUnit = p.DataUnit;
    s.StrokeUnit = p.StrokeUnit;
    if (const CaseInfo* info = findCase(c->caseId))
        pickSlot(info->slot);
}
