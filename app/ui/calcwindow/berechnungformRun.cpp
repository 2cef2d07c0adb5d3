// SPDX-License-Identifier: MIT
// Calculation window: running a calculation.
#include "berechnungform.hpp"

#include "bridge/CalcArguments.hpp"
#include "bridge/CalcView.hpp"
#include "bridge/EngineCall.hpp"
#include "bridge/ProductGroup.hpp"
#include "bridge/UnitSwitch.hpp"
#include "bridge/Units.hpp"
#include "core/LibraryBinder.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace bridge;

namespace {

// The busy cursor for the length of a calculation.
class BusyCursor {
public:
    // The constructor sets the busy cursor and the destructor restores it, so every return from
    // berechbtnClick, the early ones included, gives the cursor back. Copying is deleted so that
    // each set is matched by exactly one restore.
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

// Collects the ticked environment options, the group code, the operating mode, the pressure choice
// and the stroke unit into one EnvironmentOptions value. buildEnvironmentText turns that value
// into the environment text, and runEngine passes this text to the calculation.
QString Tberechform::EnvironmentText() const {
    EnvironmentOptions o;
    o.groupCode = m_group;
    o.cooling = m_cxKuehl->isChecked();
    o.stainless = m_cxEdelstahl->isChecked();
    o.dirt = m_cxSchmutz->isChecked();
    o.sensing = m_cxElektrisch->isChecked();
    o.pressureChamber = m_cxDruckraumEinbau->isChecked();
    o.aggressiveMedia = m_cxmedientalix->isChecked();
    o.oiled = m_rbBetriebsart2->isChecked();
    o.sixBar = m_rb6bar->isChecked();
    o.strokeUnit = m_strokeUnit;
    return buildEnvironmentText(o);
}

// The accessory command is disabled and the accessory list marked unprepared before anything else.
// This way a cancelled, rejected or failed run never leaves an accessory list from an earlier
// result.
void Tberechform::berechbtnClick(CalcStart start) {
    BusyCursor busy;
    m_actZubehoer->setEnabled(false);
    m_accessoryListPrepared = false;

    // The conditions of use are asked for until they are accepted once. If the user declines them,
    // the run stops before the buttons are touched.
    if (!m_conditionsAccepted && !openConditionsOfUse())
        return;

    // buttonaus comes before the checks and buttonan only after a successful run, so on every
    // failure path the buttons stay off.
    buttonaus();
    // Only a start from the button assigns the inputs again with check messages shown. Other
    // starts reuse the current assignment and show no messages.
    if (start == CalcStart::Button) {
        m_showCheckMessages = true;
        zuweisen(true);
        m_showCheckMessages = false;
    }
    // Any check message stops the run. During a project restore the saved type is chosen anyway;
    // otherwise focus goes to a visible, non-empty type list.
    if (!CheckMessages().isEmpty()) {
        if (m_projectRestore)
            chooseSavedType();
        else if (m_stdtypen->isVisible() && m_stdtypen->count() > 0)
            m_stdtypen->setFocus();
        return;
    }
    if (!runEngine())
        return;

    // A fresh result list always starts with its first row chosen.
    m_chosenRow = 0;
    fillResultList();
    buttonan();
    if (m_projectRestore)
        chooseSavedType();
    else if (m_stdtypen->count() > 0 && m_stdtypen->isVisibleTo(this))
        ShowChosenRow();
    if (m_stdtypen->isVisibleTo(this))
        m_stdtypen->setFocus();
    // Emitted only after a run that produced results.
    emit calculated();
}

bool Tberechform::runEngine() {
    // The emergency-stop box shows that the results are meant for an emergency stop.
    if (emergencyStop()) {
        // A navy background with white text marks the box while the results are meant for an
        // emergency stop. The default palette removes the mark again.
        QPalette p = m_cbNotStop->palette();
        p.setColor(QPalette::Window, QColor(25, 70, 125));
        p.setColor(QPalette::WindowText, Qt::white);
        m_cbNotStop->setPalette(p);
    } else {
        m_cbNotStop->setPalette(QPalette());
    }

    EngineArguments a;
    const QString caseId = caseFromCaption();
    // The inertia choice counts only while its radio group is visible to the window. The same test
    // feeds both buildCaseArguments and the angular flag.
    const bool inertiaChoice = m_rgjv->isVisibleTo(this);
    const CaseArguments c =
        buildCaseArguments(caseId, m_assign, m_dataUnit, inertiaChoice && m_momentOfInertia, m_group);
    a.caseId = c.caseId;
    a.values = c.values;
    a.mass1 = c.mass1;
    a.mass2 = c.mass2;
    a.environment = EnvironmentText();
    a.currency = shellSettings().currency;
    a.category = m_group;
    // Clamping groups take the value from the clamping force box instead of the stroke box. "Auto"
    // gives 0, and so does text that does not parse; for example "12,5" with a comma separator
    // gives 12.5.
    QComboBox* strokeBox = isClampingGroup(m_group) ? m_cbKlemmkraft : m_hubbox;
    const QString stroke = strokeBox->currentText();
    a.stroke = stroke == u"Auto" ? 0.0
                                 : parseDecimal(stroke, decimalSeparator()).value_or(0.0);
    // Fahrenheit is assumed when the unit label shows the imperial temperature text.
    const bool fahrenheit =
        m_stGradC->text() == units::UnitText(units::TextCategory::Temperature, units::kImperial);
    // A value from keptMetricValue is used as it is. Otherwise the edit is parsed with '.' as the
    // separator, text that does not parse counts as 0, and the value is converted to Celsius when
    // the label shows Fahrenheit.
    const std::optional<double> keptCelsius =
        keptMetricValue(m_keptTemperature, m_edTemperature->text(), m_dataUnit);
    a.temperature = keptCelsius ? *keptCelsius
                                : temperatureCelsius(parseDecimal(m_edTemperature->text(),
                                                                  QLatin1Char('.'))
                                                         .value_or(0.0),
                                                     fahrenheit);
    a.angular = inertiaChoice && m_momentOfInertia ? 1 : 0;
    // Input row 5 is rounded half to even, so 2.5 becomes 2 and 3.5 becomes 4.
    a.cycles = cyclesArgument(m_assign.value(4), emergencyStop());
    a.absorbers = roundHalfEven(m_assign.value(5));
    // Mode 2 only when the single-hit box is both visible and ticked; otherwise 0.
    a.hitMode = m_cbsinglehit->isVisibleTo(this) && m_cbsinglehit->isChecked() ? 2 : 0;

    // The list gets its result background even when the library check below ends the run.
    m_stdtypen->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255, 251, 240); }"));
    // An unbound library ends the run without a message.
    if (!m_libraryBound || !qellib().isBound())
        return false;
    const QellibApi& api = qellib().api();
    // "Older types" ticked makes the catalogue read its tables of older types.
    api.Qeloldnew(m_miAlteTypen->isChecked() ? 1 : 0);
    a.orderId = SortIndex();

    bridge::CalcOutcome outcome = bridge::calculateShown(api, a, m_dataUnit);
    const bridge::EngineAnswer& engine = outcome.engine;
    // On failure the table from the outcome is still stored, while the sizing, no-fit data and
    // list rows are cleared and the error text is shown.
    if (engine.failed()) {
        // A failure of the library (a catalogue that cannot be read, an error code) or an
        // argument no calculation takes is said as such; no rows and no offer are shown.
        m_results = outcome.table;
        m_noFit = {};
        m_sizing = {};
        m_stdtypen->clear();
        resetResultList();
        showMessage(TranslateKeyOr(u"k_BerechnungFehler",
                                   QStringLiteral("The calculation failed: %1")).arg(engine.failure), MsgKind::Error,
                    mbOK);
        return false;
    }
    m_sizing = outcome.sizing;
    m_noFit = outcome.noFit;
    // A load nothing fits: the prints show what is known of it without a product.
    m_loadFiguresSet = outcome.loadFiguresSet;
    m_loadFigures = outcome.loadFigures;

    // The environment confirmation follows every successful run until it is answered Yes.
    // Answering No keeps it pending, but it never blocks the results.
    if (m_environmentConfirmationPending) {
        const QString text = TranslateKey(u"c_UmgebungBestaetigen1") + QStringLiteral("\n\n") +
                             TranslateKey(u"c_UmgebungBestaetigen2") + QStringLiteral("\n\n") +
                             TranslateKey(u"c_UmgebungBestaetigen3") + QStringLiteral("\n\n") +
                             TranslateKey(u"c_UmgebungBestaetigen4") + QStringLiteral("\n\n");
        if (showMessage(text, MsgKind::Confirmation, mbYes | mbNo) == mbYes)
            m_environmentConfirmationPending = false;
    }
    m_results = outcome.table;
    return true;
}
