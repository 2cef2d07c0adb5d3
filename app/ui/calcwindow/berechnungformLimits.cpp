// SPDX-License-Identifier: MIT
// Calculation window: the limit values of the chosen result row (the four buttons beside the
// mass, speed, cycles and drive-force or drive-torque rows).
#include "berechnungform.hpp"

#include "bridge/Assign.hpp"
#include "bridge/Limits.hpp"
#include "dialogs/grenzform.hpp"
#include "core/LibraryBinder.hpp"
#include "core/Translations.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <utility>

using bridge::LimitKind;

namespace {

// Gathers the four texts of each row, from the first row on, for as many rows as ShownInputs
// holds, so the drive button and the limit lines read the inputs as they stand at the click.
bridge::ShownInputs shownInputs(const std::array<InputRow, 10>& rows) {
    bridge::ShownInputs shown;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = {rows[i].st->text(), rows[i].stf->text(), rows[i].std_->text(),
                    rows[i].ste->text()};
    return shown;
}

} // namespace

void Tberechform::connectLimitButtons() {
    connect(m_limitButtons[0], &QToolButton::clicked, this, [this] { showLimits(LimitKind::Mass); });
    connect(m_limitButtons[1], &QToolButton::clicked, this,
            [this] { showLimits(LimitKind::SpeedOrHeight); });
    connect(m_limitButtons[2], &QToolButton::clicked, this, [this] { showLimits(LimitKind::Cycles); });
    // The fourth button's kind is chosen anew at each click from the current inputs, so the same
    // button shows force or torque limits as the case needs.
    connect(m_limitButtons[3], &QToolButton::clicked, this,
            [this] { showLimits(bridge::driveLimitKind(shownInputs(m_rows))); });
}

void Tberechform::showLimits(LimitKind kind) {
    // Without a bound library there is nothing to query, and the click does nothing.
    if (!qellib().isBound())
        return;
    Tgrenzformular window(this);
    zuweisen(true);
    const QellibApi& api = qellib().api();
    double low = 0;
    double high = 0;
    switch (kind) {
    // The type list's rows count from 0 and the library's types from 1, so the first row asks for
    // type 1.
    case LimitKind::Mass: api.Qellimits(m_stdtypen->currentRow() + 1, &low, &high); break;
    case LimitKind::SpeedOrHeight: api.Qellimits2(m_chosenRow, &low, &high); break;
    // These three queries fill only the upper limit; the lower one stays 0.
    case LimitKind::Cycles: api.Qellimitsx(m_chosenRow, &high); break;
    case LimitKind::DriveForce: api.QellimitsF(m_chosenRow, &high); break;
    case LimitKind::DriveTorque: api.QellimitsM(m_chosenRow, &high); break;
    }
    const bridge::LimitLines lines = bridge::limitLines(kind, low, high, shownInputs(m_rows),
                                                        caseFromCaption(),
                                                        bridge::decimalSeparator());
    // A line that limitLines marks hidden is only hidden, and the texts it showed before are left
    // as they are.
    for (auto [shown, line] : {std::pair{window.lower(), lines.lower},
                               std::pair{window.current(), lines.current},
                               std::pair{window.upper(), lines.upper}}) {
        shown.setVisible(line.visible);
        if (line.visible)
            shown.set(line.description, line.symbol, line.value, line.unit);
    }
    window.setWindowTitle(TranslateKey(u"c_grenzformular"));
    window.exec();
}
