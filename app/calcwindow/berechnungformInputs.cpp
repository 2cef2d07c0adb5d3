// SPDX-License-Identifier: MIT
// Calculation window: the ten input rows, the J/m choice, the environment options, the
// temperature and the calculate button.
#include "berechnungform.hpp"

#include "bridge/Units.hpp"
#include "shell/Translations.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The input panel's geometry: its top edge, width and height also place the J/m box directly
// beneath it, and the options, temperature row and calculate button all share the kOptionsLeft
// column.
constexpr int kPanelLeft = 12;
constexpr int kPanelTop = 292;
constexpr int kPanelWidth = 416;
constexpr int kPanelHeight = 205;
constexpr int kOptionsLeft = 440;

// Creates an empty, named label. Its text is filled in later: applyRows sets the texts of the row
// labels.
QLabel* label(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

// Shows or hides all four widgets of a row together. applyRows calls this first and may then hide
// the description again.
void InputRow::setVisible(bool on) {
    st->setVisible(on);
    stf->setVisible(on);
    ste->setVisible(on);
    std_->setVisible(on);
}

// Builds one grid row per input row, with four columns: description, symbol, edit field and unit.
// Object names count from 1, so index 0 gives "st1", "stf1", "ste1" and "std1".
void Tberechform::buildInputs() {
    m_inputPanel = new QWidget(this);
    m_inputPanel->setObjectName(QStringLiteral("pnlEingabe"));
    m_inputPanel->setGeometry(kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    m_inputPanel->setAutoFillBackground(true);
    m_inputPanel->setStyleSheet(
        QStringLiteral("#pnlEingabe { background: #f4f6f9; border: 1px solid #c8d0da; }"));
    auto* grid = new QGridLayout(m_inputPanel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    for (int i = 0; i < kInputRows; ++i) {
        const QString n = QString::number(i + 1);
        InputRow& r = m_rows[static_cast<size_t>(i)];
        r.st = label(m_inputPanel, QStringLiteral("st") + n);
        r.stf = label(m_inputPanel, QStringLiteral("stf") + n);
        r.ste = new QLineEdit(m_inputPanel);
        r.ste->setObjectName(QStringLiteral("ste") + n);
        // The fifth row (index 4, "ste5") takes at most 3 characters. Every other row takes 8.
        r.ste->setMaxLength(i == 4 ? 3 : 8);
        r.ste->setFixedWidth(72);
        r.ste->setAlignment(Qt::AlignRight);
        r.std_ = label(m_inputPanel, QStringLiteral("std") + n);
        r.std_->setMinimumWidth(48);
        grid->addWidget(r.st, i, 0);
        grid->addWidget(r.stf, i, 1);
        grid->addWidget(r.ste, i, 2);
        grid->addWidget(r.std_, i, 3);
    }
    // The fifth row is the only field with a preset value.
    m_rows[4].ste->setText(QStringLiteral("1"));
    // Column 0 takes any spare width. Stretching the empty grid row after the last one (index
    // kInputRows) keeps the ten rows packed at the top.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(kInputRows, 1);
    // Row 2 (m max) has no description of its own and starts hidden.
    m_rows[1].st->hide();
    m_rows[1].stf->hide();
    m_rows[1].ste->hide();
    m_rows[1].std_->hide();

    // Moment of inertia or mass (cases 5, 7, 8, 9).
    m_rgjv = new QGroupBox(this);
    m_rgjv->setObjectName(QStringLiteral("rgjv"));
    // Placed 6 px below the input panel (292 + 205 + 6 = 503), with the same left edge and width.
    m_rgjv->setGeometry(kPanelLeft, kPanelTop + kPanelHeight + 6, kPanelWidth, 46);
    auto* jm = new QHBoxLayout(m_rgjv);
    jm->setContentsMargins(8, 2, 8, 2);
    m_rgjvInertia = new QRadioButton(m_rgjv);
    m_rgjvInertia->setObjectName(QStringLiteral("rgjv0"));
    m_rgjvMass = new QRadioButton(m_rgjv);
    m_rgjvMass->setObjectName(QStringLiteral("rgjv1"));
    // Mass is the preselected choice. applyInertiaChoiceUnits reads the choice from m_jm, where
    // non-zero means mass.
    m_rgjvMass->setChecked(true);
    jm->addWidget(m_rgjvInertia);
    jm->addWidget(m_rgjvMass);
    m_rgjv->hide();
}

void Tberechform::buildOptions() {
    m_gbUmgebung = new QGroupBox(this);
    m_gbUmgebung->setObjectName(QStringLiteral("gbUmgebung"));
    m_gbUmgebung->setGeometry(kOptionsLeft, 40, 200, 150);
    auto* env = new QVBoxLayout(m_gbUmgebung);
    env->setSpacing(2);
    // Each call adds a check box to the vertical layout, so the order of the five calls below is
    // the top-to-bottom order in the group.
    const auto box = [&](const char* name) {
        auto* c = new QCheckBox(m_gbUmgebung);
        c->setObjectName(QString::fromLatin1(name));
        env->addWidget(c);
        return c;
    };
    m_cxKuehl = box("cxKuehl");
    m_cxSchmutz = box("cxSchmutz");
    m_cxElektrisch = box("cxElektrisch");
    m_cxDruckraumEinbau = box("cxDruckraumEinbau");
    m_cxEdelstahl = box("cxEdelstahl");

    m_pTemperature = new QWidget(this);
    m_pTemperature->setObjectName(QStringLiteral("pTemperature"));
    // Sits at y = 200, just below the environment group, which ends at 40 + 150 = 190.
    m_pTemperature->setGeometry(kOptionsLeft, 200, 200, 30);
    auto* temp = new QHBoxLayout(m_pTemperature);
    temp->setContentsMargins(8, 0, 0, 0);
    m_stT = label(m_pTemperature, QStringLiteral("stT"));
    m_edTemperature = new QLineEdit(QStringLiteral("20"), m_pTemperature);
    m_edTemperature->setObjectName(QStringLiteral("edTemperature"));
    // Three characters cover the ends of the spin box range, "-50" and "150".
    m_edTemperature->setMaxLength(3);
    m_edTemperature->setFixedWidth(50);
    m_edTemperature->setAlignment(Qt::AlignRight);
    m_stGradC = label(m_pTemperature, QStringLiteral("stGradC"));
    // The spin box gets the same range start value, but it is hidden and never added to the row
    // layout.
    m_udTemperature = new QSpinBox(m_pTemperature);
    m_udTemperature->setObjectName(QStringLiteral("udTemperature"));
    m_udTemperature->setRange(-50, 150);
    m_udTemperature->setValue(20);
    m_udTemperature->hide();
    temp->addWidget(m_stT);
    temp->addWidget(m_edTemperature);
    temp->addWidget(m_stGradC);
    temp->addStretch(1);

    m_berechbtn = new QPushButton(this);
    m_berechbtn->setObjectName(QStringLiteral("berechbtn"));
    m_berechbtn->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_berechbtn->setGeometry(kOptionsLeft, 244, 200, 34);
    // Starts disabled. The sort-order and older-types handlers recalculate only while this button
    // is enabled.
    m_berechbtn->setEnabled(false);
    connect(m_berechbtn, &QPushButton::clicked, this, &Tberechform::calculateRequested);
}

// For each of the ten rows, first applies the spec's visibility to the whole row, then fills the
// texts of visible rows. Hidden rows keep their old texts.
void Tberechform::applyRows(const CaseRows& rows) {
    for (int i = 0; i < kInputRows; ++i) {
        const RowSpec& spec = rows[static_cast<size_t>(i)];
        InputRow& r = m_rows[static_cast<size_t>(i)];
        r.setVisible(spec.visible);
        if (!spec.visible)
            continue;
        QStringList symbol;
        // Each symbol part is translated on its own and the parts are joined with a blank. For
        // example, {"fall1stf1", "c_min"} becomes the two translations separated by a space.
        for (const QString& key : spec.symbolKeys)
            symbol << TranslateKey(key);
        // An empty description key gives empty text instead of a lookup of an empty key.
        r.st->setText(spec.descriptionKey.isEmpty() ? QString() : TranslateKey(spec.descriptionKey));
        r.stf->setText(symbol.join(u' '));
        r.std_->setText(TranslateKey(spec.unitKey));
        // The m max row shares the description of row 1.
        if (spec.descriptionKey.isEmpty())
            r.st->hide();
    }
}

void Tberechform::clearEnvironmentOptions() {
    for (QCheckBox* c : {m_cxKuehl, m_cxEdelstahl, m_cxSchmutz, m_cxElektrisch, m_cxDruckraumEinbau})
        c->setChecked(false);
}

// Radio texts read "symbol [unit]" in the current data unit system and are refreshed even while
// the box is hidden. The row units change only when the box would be visible in this window.
// isVisibleTo works this way even before the window itself is shown.
void Tberechform::applyInertiaChoiceUnits() {
    using units::TextCategory;
    const QString& massUnit = units::UnitText(TextCategory::Mass, m_dataUnit);
    const QString& inertiaUnit = units::UnitText(TextCategory::MomentOfInertia, m_dataUnit);
    m_rgjvInertia->setText(TranslateKey(u"fall1stf1j") + QStringLiteral(" [") + inertiaUnit +
                           u']');
    m_rgjvMass->setText(TranslateKey(u"fall1stf1") + QStringLiteral(" [") + massUnit + u']');
    if (!m_rgjv->isVisibleTo(this))
        return;
    // Rows 1 and 2 get the mass or inertia unit. Row 3 gets linear or angular speed to match.
    const bool mass = m_jm != 0;
    m_rows[0].std_->setText(mass ? massUnit : inertiaUnit);
    m_rows[1].std_->setText(mass ? massUnit : inertiaUnit);
    m_rows[2].std_->setText(mass ? units::UnitText(TextCategory::Speed, m_dataUnit)
                                 : units::UnitText(TextCategory::AngularSpeed, m_dataUnit));
}
