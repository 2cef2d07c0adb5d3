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

using bridge::LimitKind;

void Tberechform::connectLimitButtons() {
    connect(m_limitButtons[0], &QToolButton::clicked, this, [this] { showLimits(LimitKind::Mass); });
    connect(m_limitButtons[1], &QToolButton::clicked, this,
            [this] { showLimits(LimitKind::SpeedOrHeight); });
    connect(m_limitButtons[2], &QToolButton::clicked, this, [this] { showLimits(LimitKind::Cycles); });
    connect(m_limitButtons[3], &QToolButton::clicked, this, [this] {
        showLimits(m_rows[5].st->text() == TranslateKey(u"fall5st6") ? LimitKind::DriveTorque
                                                                      : LimitKind::DriveForce);
    });
}

void Tberechform::showLimits(LimitKind kind) {
    if (!qellib().isBound())
        return;
    Tgrenzformular window(this);
    zuweisen(true);
    const QellibApi& api = qellib().api();
    const QChar separator = bridge::decimalSeparator();
    auto lower = window.lower();
    auto current = window.current();
    auto upper = window.upper();
    double low = 0;
    double high = 0;
    // The row whose range is shown; its value stands between the limits as the user typed it.
    const InputRow* row = nullptr;
    QString lowSymbol;
    QString highSymbol;
    switch (kind) {
    case LimitKind::Mass:
        api.Qellimits(m_stdtypen->currentRow() + 1, &low, &high);
        row = &m_rows[0];
        lowSymbol = row->stf->text().left(1) + TranslateKey(u"c_min");
        highSymbol = row->stf->text().left(1) + TranslateKey(u"c_max");
        break;
    case LimitKind::SpeedOrHeight:
        api.Qellimits2(m_chosenRow, &low, &high);
        row = &m_rows[2];
        lowSymbol = row->stf->text() + u' ' + TranslateKey(u"c_min");
        highSymbol = row->stf->text() + u' ' + TranslateKey(u"c_max");
        break;
    case LimitKind::Cycles:
        api.Qellimitsx(m_chosenRow, &high);
        row = &m_rows[3];
        highSymbol = row->stf->text();
        break;
    case LimitKind::DriveForce: {
        const QString c = caseFromCaption();
        row = (c == u"6.1a" || c == u"6.1b") ? &m_rows[6] : &m_rows[5];
        api.QellimitsF(m_chosenRow, &high);
        highSymbol = row->stf->text();
        break;
    }
    case LimitKind::DriveTorque:
        row = &m_rows[5];
        api.QellimitsM(m_chosenRow, &high);
        highSymbol = row->stf->text();
        break;
    }
    const QString unit = row->std_->text();
    const bool range = kind == LimitKind::Mass || kind == LimitKind::SpeedOrHeight;
    lower.setVisible(range);
    if (range)
        lower.set(row->st->text(), lowSymbol, bridge::formatLimit(kind, low, unit, separator), unit);
    current.set(TranslateKey(u"c_IhrWert"),
                kind == LimitKind::Mass ? row->stf->text().left(1) : row->stf->text(),
                row->ste->text().trimmed(), unit);
    current.setVisible(!row->ste->text().trimmed().isEmpty());
    upper.set(row->st->text(), highSymbol, bridge::formatLimit(kind, high, unit, separator), unit);
    window.setWindowTitle(TranslateKey(u"c_grenzformular"));
    window.exec();
}
