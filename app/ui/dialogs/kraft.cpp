// SPDX-License-Identifier: MIT
#include "kraft.hpp"

#include "bridge/Assign.hpp"
#include "bridge/Units.hpp"
#include "core/LibraryBinder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

using units::TextCategory;

namespace {

// The minimum width keeps the unit column steady even when a unit text is short or empty.
QLabel* unitLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setMinimumWidth(44);
    return l;
}

} // namespace

Tkraftform::Tkraftform(const CalculatorContext& context, QWidget* parent)
    : CalculatorFrame("kraftform", parent), m_context(context), m_calc(context.dataUnit) {
    // Standard cylinders: "Norm - Zylinder" > "ISO 6431 / 6432" > "50 (20)" ...
    // It stands between Datei and Info.
    auto* norm = new QMenu(QStringLiteral("Norm - Zylinder"), this);
    // The menu goes in before the menu bar's second action. at(1) needs the frame's bar to already
    // hold at least two menus, or it is out of range.
    menuBar()->insertMenu(menuBar()->actions().at(1), norm);
    norm->setObjectName(QStringLiteral("miNormZylinder"));
    QMenu* iso = norm->addMenu(QStringLiteral("ISO 6431 / 6432"));
    iso->setObjectName(QStringLiteral("miISO"));
    const auto& table = bridge::standardCylinders();
    // There is one action per table entry. The lambda captures the loop index, and the object name
    // carries the same number (miISO_0, miISO_1, …), so each action selects its own table row.
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        QAction* a = iso->addAction(QString::fromLatin1(table[static_cast<size_t>(i)].caption));
        a->setObjectName(QStringLiteral("miISO_") + QString::number(i));
        connect(a, &QAction::triggered, this, [this, i] { chooseStandardCylinder(i); });
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    m_stKolben = new QLabel(this);
    m_stStange = new QLabel(this);
    m_stDruck = new QLabel(this);
    m_stKraft = new QLabel(this);
    m_stKraft->setObjectName(QStringLiteral("stKraft"));
    m_edKolben = newField("edKolben");
    m_edStange = newField("edStange");
    m_edDruck = newField("edDruck");
    // The force field is the result; only the three inputs are connected to fieldsEdited further
    // down.
    m_edKraft = newField("edKraft", true);
    m_edKraft->setStyleSheet(QStringLiteral("QLineEdit { background: #19467d; color: white; font-weight: bold; }"));
    m_unitKolben = unitLabel(this);
    m_unitStange = unitLabel(this);
    m_unitDruck = unitLabel(this);
    m_unitKraft = unitLabel(this);

    // Extending: the cylinder pushes the load; retracting: it pulls it.
    auto* motion = new QGroupBox(this);
    motion->setObjectName(QStringLiteral("gbRichtung"));
    auto* mh = new QHBoxLayout(motion);
    m_rbAusfahrend = new QRadioButton(motion);
    m_rbAusfahrend->setObjectName(QStringLiteral("rbAusfahrend"));
    m_rbEinfahrend = new QRadioButton(motion);
    m_rbEinfahrend->setObjectName(QStringLiteral("rbEinfahrend"));
    // Both radios share the group box as parent, so Qt makes them mutually exclusive. Checking
    // either one toggles m_rbAusfahrend, which is why one handler covers both directions.
    m_rbAusfahrend->setChecked(true);
    mh->addWidget(m_rbAusfahrend);
    mh->addWidget(m_rbEinfahrend);
    mh->addStretch(1);
    // A change of direction updates m_calc.motion first, because setMotionTexts and compute both
    // read it.
    connect(m_rbAusfahrend, &QRadioButton::toggled, this, [this] {
        m_calc.motion = m_rbAusfahrend->isChecked() ? bridge::CylinderMotion::Extending
                                                    : bridge::CylinderMotion::Retracting;
        setMotionTexts();
        compute();
    });

    // row is captured by reference, so each add call fills the next row. The rows are piston 0,
    // rod 1, pressure 2, the direction box 3 (spanning three columns) and force 4.
    int row = 0;
    const auto add = [&](QLabel* d, QLineEdit* e, QLabel* u) {
        grid->addWidget(d, row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(u, row, 2);
        ++row;
    };
    add(m_stKolben, m_edKolben, m_unitKolben);
    add(m_stStange, m_edStange, m_unitStange);
    add(m_stDruck, m_edDruck, m_unitDruck);
    grid->addWidget(motion, row++, 0, 1, 3);
    add(m_stKraft, m_edKraft, m_unitKraft);
    grid->setColumnStretch(0, 1);
    body()->addLayout(grid);
    m_lblNorm = new QLabel(this);
    m_lblNorm->setObjectName(QStringLiteral("lblNorm"));
    m_lblNorm->setStyleSheet(QStringLiteral("color: #19467d; font-weight: bold;"));
    body()->addWidget(m_lblNorm);
    m_lblHinweis = new QLabel(this);
    m_lblHinweis->setObjectName(QStringLiteral("lblHinweis"));
    m_lblHinweis->setWordWrap(true);
    body()->addWidget(m_lblHinweis);

    for (QLineEdit* e : {m_edKolben, m_edStange, m_edDruck})
        connect(e, &QLineEdit::textEdited, this, &Tkraftform::fieldsEdited);
    resize(460, 340);
}

void Tkraftform::showEvent(QShowEvent* event) {
    CalculatorFrame::showEvent(event);
    FormActivate();
}

// This runs on every show. The inputs stored in shellSettings by takeOver come back, so the last
// taken-over cylinder reappears.
void Tkraftform::FormActivate() {
    setWindowTitle(TranslateKey(u"c_kraftform"));
    setFrameTexts();
    m_stKolben->setText(TranslateKey(u"c_Kolbendurchmesser"));
    m_stStange->setText(TranslateKey(u"c_Stangendurchmesser"));
    m_stDruck->setText(TranslateKey(u"c_Antriebsdruck"));
    m_rbAusfahrend->setText(TranslateKey(u"c_ZylinderAusfahrend"));
    m_rbEinfahrend->setText(TranslateKey(u"c_ZylinderEinfahrend"));
    m_rbAusfahrend->setToolTip(TranslateKey(u"h_ZylinderAusfahrend"));
    m_rbEinfahrend->setToolTip(TranslateKey(u"h_ZylinderEinfahrend"));
    const int unit = m_context.dataUnit;
    m_unitKolben->setText(units::UnitText(TextCategory::MillimetreLength, unit));
    m_unitStange->setText(units::UnitText(TextCategory::MillimetreLength, unit));
    m_unitDruck->setText(units::UnitText(TextCategory::Pressure, unit));
    m_unitKraft->setText(units::UnitText(TextCategory::Force, unit));
    setMotionTexts();

    // The remembered inputs of the program run.
    const ShellSettings& s = shellSettings();
    m_calc.piston = s.pistonDiameter;
    m_calc.rod = s.rodDiameter;
    m_calc.pressure = s.drivePressure;
    // readFields runs on the stored texts before the edits are filled, so the fields show what
    // m_calc made of them. It is passed true here and false when typing.
    m_calc.readFields(true);
    m_edKolben->setText(m_calc.piston);
    m_edStange->setText(m_calc.rod);
    m_edDruck->setText(m_calc.pressure);
    // The standard-cylinder designation is restored as well, keeping the label in step with the
    // restored diameters.
    m_calc.designation = s.cylinderDesignation;
    m_lblNorm->setText(m_calc.designation);
    // Take-over depends only on whether the case accepts a drive force, not on any unit.
    setTakeOverEnabled(bridge::caseAcceptsDriveForce(m_context.caseId));
    // Computing right away shows the force for the restored inputs without waiting for an edit.
    compute();
}

// The label ends in " *" and the hint starts with "* ", which pairs the force with its
// explanation. Both follow the current direction in m_calc.motion.
void Tkraftform::setMotionTexts() {
    const bool extending = m_calc.motion == bridge::CylinderMotion::Extending;
    m_stKraft->setText(TranslateKey(u"c_Zylinderkraft") + QStringLiteral(" (") +
                       (extending ? TranslateKey(u"c_ZylinderAusfahrend")
                                  : TranslateKey(u"c_ZylinderEinfahrend")) +
                       QStringLiteral(") *"));
    const QString hint = QStringLiteral("* ") + TranslateKey(u"h_InfoZylinderkraft") +
                         QStringLiteral(" ") +
                         (extending ? TranslateKey(u"h_ZylinderAusfahrend")
                                    : TranslateKey(u"h_ZylinderEinfahrend"));
    m_stKraft->setToolTip(hint);
    m_edKraft->setToolTip(hint);
    m_lblHinweis->setText(hint);
    // The rod diameter counts only while the cylinder retracts.
    m_edStange->setEnabled(!extending);
}

// The inputs go into m_calc, readFields(false) processes them, and any field it changed is written
// back only where the text differs.
void Tkraftform::fieldsEdited() {
    m_calc.piston = m_edKolben->text();
    m_calc.rod = m_edStange->text();
    m_calc.pressure = m_edDruck->text();
    m_calc.readFields(false);
    for (auto [edit, text] : {std::pair{m_edKolben, &m_calc.piston}, std::pair{m_edStange, &m_calc.rod},
                              std::pair{m_edDruck, &m_calc.pressure}})
        if (edit->text() != *text)
            edit->setText(*text);
    // Typed values no longer come from a standard cylinder, so the designation and its label are
    // dropped. takeOver then stores an empty designation.
    m_calc.designation.clear();
    m_lblNorm->clear();
    compute();
}

// An index outside the table is ignored with nothing changed. Only the piston and rod fields are
// rewritten, so the pressure field keeps its value.
void Tkraftform::chooseStandardCylinder(int index) {
    const auto& table = bridge::standardCylinders();
    if (index < 0 || index >= static_cast<int>(table.size()))
        return;
    m_calc.chooseStandardCylinder(table[static_cast<size_t>(index)], bridge::decimalSeparator());
    m_edKolben->setText(m_calc.piston);
    m_edStange->setText(m_calc.rod);
    m_lblNorm->setText(m_calc.designation);
    compute();
}

// An empty result text leaves the previous force in the field rather than blanking it.
void Tkraftform::compute() {
    const QString text = m_calc.resultText(qellib().api());
    if (!text.isEmpty())
        m_edKraft->setText(text);
}

QString Tkraftform::takeOverText() const {
    return bridge::withSeparator(m_edKraft->text(), bridge::decimalSeparator());
}

// While take-over is disabled this does nothing. Otherwise the field texts and the designation are
// stored in shellSettings for the next FormActivate, and the dialog is accepted.
void Tkraftform::takeOver() {
    if (!takeOverEnabled())
        return;
    ShellSettings& s = shellSettings();
    s.pistonDiameter = m_edKolben->text();
    s.rodDiameter = m_edStange->text();
    s.drivePressure = m_edDruck->text();
    s.cylinderDesignation = m_calc.designation;
    accept();
}
