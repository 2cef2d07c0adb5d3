// SPDX-License-Identifier: MIT
#include "berechnungform.hpp"

#include "shell/Translations.hpp"

#include <QLabel>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

Tberechform::Tberechform(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("berechform"));
    setModal(true);
    setFixedSize(860, 560);
    // The builders run before EinstellungSprache because it writes captions into widgets they
    // create; until then those members are nullptr.
    buildMenus();
    buildCaseArea();
    buildInputs();
    buildOptions();
    EinstellungSprache();
}

Tberechform::~Tberechform() = default;

// Can be run again after a language change; each caption and tooltip is rewritten from the current
// translation table.
void Tberechform::EinstellungSprache() {
    setWindowTitle(TranslateKey(u"c_berechform"));
    setMenuTexts();
    m_gbUmgebung->setTitle(TranslateKey(u"c_Umgebung"));
    m_cxKuehl->setText(TranslateKey(u"c_Kuehl"));
    m_cxSchmutz->setText(TranslateKey(u"c_Schmutz"));
    m_cxElektrisch->setText(TranslateKey(u"c_Elektrisch"));
    m_cxDruckraumEinbau->setText(TranslateKey(u"c_Druckraumeinbau"));
    m_cxDruckraumEinbau->setToolTip(TranslateKey(u"c_Druckraumeinbau"));
    // This caption's translation key is its English text.
    m_cxEdelstahl->setText(TranslateKey(u"V4A Stainless Steel"));
    m_stT->setText(TranslateKey(u"c_T"));
    m_edTemperature->setToolTip(TranslateKey(u"c_Umgebungstemperatur"));
    m_berechbtn->setText(TranslateKey(u"c_Start"));
    m_berechbtn->setToolTip(TranslateKey(u"h_KlickBerechnung"));
    // The tooltip joins two translated texts with '/'.
    m_rgjv->setToolTip(TranslateKey(u"fall1st1j") + u'/' + TranslateKey(u"fall1st1"));
    applyInertiaChoiceUnits();
}
