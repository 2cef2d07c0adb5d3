// SPDX-License-Identifier: MIT
// Calculation window: menu bar.
#include "berechnungform.hpp"

#include "shell/Translations.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

void Tberechform::buildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("berechMenu"));
    m_menuBar->setGeometry(0, 0, width(), 24);
    QMenu* datei = m_menuBar->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("mDatei"));
    m_miZurueck = datei->addAction(QString::fromUtf8("Zurück"));
    m_miZurueck->setObjectName(QStringLiteral("miZurueck"));
    connect(m_miZurueck, &QAction::triggered, this, &QDialog::reject);

    QMenu* settingsMenu = m_menuBar->addMenu(QStringLiteral("Einstellungen"));
    settingsMenu->setObjectName(QStringLiteral("mEinstellungen"));
    // Unit-system switches; they follow the program-wide unit systems when a case is picked.
    m_miTechnicalData = settingsMenu->addAction(QStringLiteral("Technische Daten"));
    m_miTechnicalData->setObjectName(QStringLiteral("miTechnicalData"));
    m_miTechnicalData->setCheckable(true);
    m_miHubVorwahl = settingsMenu->addAction(QStringLiteral("Hub-Auswahl"));
    m_miHubVorwahl->setObjectName(QStringLiteral("miHubVorwahl"));
    m_miHubVorwahl->setCheckable(true);
    // Switching the unit systems of an open case converts every input; the unit-system module
    // enables these entries when it takes them over.
    m_miTechnicalData->setEnabled(false);
    m_miHubVorwahl->setEnabled(false);
}

void Tberechform::setMenuTexts() {
    const QList<QAction*> top = m_menuBar->actions();
    if (top.size() >= 2) {
        top[0]->setText(TranslateKey(u"c_Datei"));
        top[1]->setText(TranslateKey(u"c_Einstellungen"));
    }
    m_miZurueck->setText(TranslateKey(u"c_zurueck"));
    m_miTechnicalData->setText(TranslateKey(u"c_TechnischeDaten") + u'/' +
                               TranslateKey(u"c_Ergebnisse"));
    m_miHubVorwahl->setText(TranslateKey(u"c_Hub") + QStringLiteral(" - ") +
                            TranslateKey(u"c_Auswahl"));
}
