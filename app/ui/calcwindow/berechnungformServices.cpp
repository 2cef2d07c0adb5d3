// SPDX-License-Identifier: MIT
// Calculation window: the project data of the prints ("Projektdaten") and, behind the access
// gate, the user's letterhead and logo (menu "Dienste").
#include "berechnungform.hpp"

#include "access/Password.hpp"
#include "dialogs/IntegrierLogo.hpp"
#include "dialogs/briefkopf.hpp"
#include "dialogs/projektdaten.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

// Creates the project data toolbar action and the "Dienste" menu with empty texts. setProjectTexts
// fills them in and uses these members, so it must run after this method.
void Tberechform::buildProjectCommands() {
    m_actProjektdaten = m_toolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                             QString());
    m_actProjektdaten->setObjectName(QStringLiteral("ToolButton3"));
    connect(m_actProjektdaten, &QAction::triggered, this, &Tberechform::openProjectData);

    // "Dienste" stands between "Datei" and "Einstellungen".
    m_mDienste = new QMenu(m_menuBar);
    m_mDienste->setObjectName(QStringLiteral("mDienste"));
    const QList<QAction*> top = m_menuBar->actions();
    // The menu goes before the second top-level entry. With fewer than two entries, nullptr
    // appends it at the end.
    m_menuBar->insertMenu(top.size() > 1 ? top[1] : nullptr, m_mDienste);
    m_miBriefkopf = m_mDienste->addAction(QString());
    m_miBriefkopf->setObjectName(QStringLiteral("miBriefkopfAdressedefinieren"));
    m_miLogo = m_mDienste->addAction(QString());
    m_miLogo->setObjectName(QStringLiteral("miFirmenLogointegrieren"));
    // The access gate is asked each time either command is used; the dialog opens only when the
    // gate is passed.
    connect(m_miBriefkopf, &QAction::triggered, this, [this] {
        if (passAccessGate()) {
            // The dialog lives on the stack and is gone once exec returns.
            Tbriefkopfform window(this);
            window.exec();
        }
    });
    connect(m_miLogo, &QAction::triggered, this, [this] {
        if (passAccessGate()) {
            TfrmIntegrierLogo window(this);
            window.exec();
        }
    });
}

void Tberechform::setProjectTexts() {
    m_actProjektdaten->setText(TranslateKey(u"c_Projektdaten"));
    m_actProjektdaten->setToolTip(TranslateKey(u"h_Projektdaten"));
    m_mDienste->setTitle(TranslateKey(u"c_Dienste"));
    m_miBriefkopf->setText(TranslateKey(u"c_BriefkopfAdresseDefinieren"));
    m_miLogo->setText(TranslateKey(u"c_FirmenlogoIntegrieren"));
}

// Only an accepted password dialog passes; rejecting or closing it fails the gate.
bool Tberechform::passAccessGate() {
    TPasswordDlg gate(this);
    return gate.exec() == QDialog::Accepted;
}

// The stored project data is copied into the dialog and written back only on accept, so cancelling
// leaves the settings unchanged.
void Tberechform::openProjectData() {
    Tprojektform window(this);
    window.setProjectData(shellSettings().project);
    if (window.exec() == QDialog::Accepted)
        shellSettings().project = window.projectData();
}
