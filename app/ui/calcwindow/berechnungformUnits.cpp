// SPDX-License-Identifier: MIT
// Calculation window: switching the inputs and results between metric and imperial units and
// the stroke lists between millimetres and inches.
#include "berechnungform.hpp"

#include "bridge/UnitSwitch.hpp"
#include "bridge/Units.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

using namespace bridge;

namespace {

// The user's choice of unit systems is kept for the next start.
void rememberUnitSystems() {
    IniFile ini = settings::openSettingsIni();
    settings::writeUnitSystems(ini, shellSettings().DataUnit, shellSettings().StrokeUnit);
}

} // namespace

void Tberechform::SwitchAllInputUnits(bool convert) {
    const UnitSwitchTexts texts = unitSwitchTexts();
    const QChar separator = decimalSeparator();
    // Called once the window's unit system has changed: the edits show the other one.
    const int from = m_dataUnit == units::kImperial ? units::kMetric : units::kImperial;
    for (int k = 0; k < kInputRows; ++k) {
        InputRow& r = m_rows[static_cast<size_t>(k)];
        // The m max row shares the description of row 1.
        const QString category = (k == 1 ? m_rows[0] : r).st->text();
        const UnitSwitchResult s =
            convert ? SwitchKeptUnits(m_kept[static_cast<size_t>(k)], category, r.std_->text(),
                                      r.ste->text(), texts, separator, from)
                    : SwitchUnits(false, category, r.std_->text(), r.ste->text(), texts, separator);
        r.std_->setText(s.unit);
        if (s.value != r.ste->text())
            r.ste->setText(s.value);
    }
    // The temperature is always converted, and its accepted range follows its unit.
    const UnitSwitchResult t = SwitchKeptUnits(m_keptTemperature, QString(), m_stGradC->text(),
                                               m_edTemperature->text(), texts, separator, from);
    m_stGradC->setText(t.unit);
    if (t.temperatureRange)
        m_udTemperature->setRange(t.temperatureRange->minimum, t.temperatureRange->maximum);
    m_edTemperature->setText(t.value);
    setInertiaChoiceTexts();
}

void Tberechform::setTechnicalDataUnits(bool imperial) {
    const int unit = imperial ? units::kImperial : units::kMetric;
    m_miTechnicalData->setChecked(imperial);
    if (unit == m_dataUnit)
        return;
    m_dataUnit = unit;
    SwitchAllInputUnits(true);
    reshowNotes(m_results, m_dataUnit);
    if (m_stdtypen->count() > 0 && m_stdtypen->isVisibleTo(this)) {
        buttonan();
        ShowChosenRow();
    }
}

void Tberechform::setInchStrokes(bool inches) {
    const int unit = inches ? 2 : 1;
    m_miHubVorwahl->setChecked(inches);
    if (unit == m_strokeUnit)
        return;
    m_strokeUnit = unit;
    m_stHubmm->setText(
        SwitchUnits(false, QString(), m_stHubmm->text(), QString(), unitSwitchTexts(), u'.').unit);
    if (m_hubbox->currentText() != m_hubbox->itemText(0) && m_hubbox->count() > 0) {
        m_hubbox->setCurrentIndex(0);
        resetResultList();
    }
    typengroupxChange(m_group, false);
}

void Tberechform::connectUnitOptions() {
    connect(m_miTechnicalData, &QAction::triggered, this, [this](bool on) {
        setTechnicalDataUnits(on);
        shellSettings().DataUnit = m_dataUnit;
        rememberUnitSystems();
    });
    connect(m_miHubVorwahl, &QAction::triggered, this, [this](bool on) {
        setInchStrokes(on);
        shellSettings().StrokeUnit = m_strokeUnit;
        rememberUnitSystems();
    });
}
