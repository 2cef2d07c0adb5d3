// SPDX-License-Identifier: MIT
// Calculation window: the limit values of the chosen result row (the four buttons beside the
// mass, speed, cycles and drive-force rows).
#include "berechnungform.hpp"

#include "bridge/Limits.hpp"
#include "dialogs/grenzform.hpp"
#include "core/LibraryBinder.hpp"
#include "core/Translations.hpp"

#include <QLabel>
#include <QListWidget>
#include <QToolButton>

using bridge::LimitKind;

void Tberechform::connectLimitButtons() {
    connect(m_limitButtons[0], &QToolButton::clicked, this, [this] { showLimits(LimitKind::Mass); });
    connect(m_limitButtons[1], &QToolButton::clicked, this,
            [this] { showLimits(LimitKind::SpeedOrHeight); });
    connect(m_limitButtons[2], &QToolButton::clicked, this, [this] { showLimits(LimitKind::Cycles); });
    connect(m_limitButtons[3], &QToolButton::clicked, this,
            [this] { showLimits(LimitKind::DriveForce); });
}

void Tberechform::showLimits(LimitKind kind) {
    if (kind == LimitKind::DriveForce && !qellib().isBound())
        return;
    Tgrenzformular window(this);
    zuweisen(true);
    if (!qellib().isBound())
        return;
    const QellibApi& api = qellib().api();
    auto lower = window.lower();
    auto upper = window.upper();
    double low = 0;
    double high = 0;
    switch (kind) {
    case LimitKind::Mass: {
        api.Qellimits(m_stdtypen->currentRow() + 1, &low, &high);
        const QString unit = m_rows[0].std_->text();
        const QString symbol = m_rows[0].stf->text().left(1);
        lower.set(m_rows[0].st->text(), symbol + TranslateKey(u"c_min"),
                  bridge::formatLimit(kind, low, unit), unit);
        upper.set(m_rows[0].st->text(), symbol + TranslateKey(u"c_max"),
                  bridge::formatLimit(kind, high, unit), unit);
        break;
    }
    case LimitKind::SpeedOrHeight: {
        api.Qellimits2(m_chosenRow, &low, &high);
        const InputRow& r = m_rows[2];
        const QString unit = r.std_->text();
        lower.setVisible(true);
        lower.set(r.st->text(), r.stf->text() + u' ' + TranslateKey(u"c_min"),
                  bridge::formatLimit(kind, low, unit), unit);
        upper.set(r.st->text(), r.stf->text() + u' ' + TranslateKey(u"c_max"),
                  bridge::formatLimit(kind, high, unit), unit);
        break;
    }
    case LimitKind::Cycles: {
        api.Qellimitsx(m_chosenRow, &high);
        const InputRow& r = m_rows[3];
        lower.setVisible(false);
        upper.set(r.st->text(), r.stf->text(), bridge::formatLimit(kind, high, r.std_->text()),
                  r.std_->text());
        break;
    }
    case LimitKind::DriveForce: {
        lower.setVisible(false);
        const QString c = caseFromCaption();
        const InputRow& r = (c == u"6.1a" || c == u"6.1b") ? m_rows[6] : m_rows[5];
        upper.set(r.st->text(), r.stf->text(), QString(), r.std_->text());
        if (m_rows[5].st->text() != TranslateKey(u"fall5st6")) {
            api.QellimitsF(m_chosenRow, &high);
            upper.value->setText(bridge::formatLimit(kind, high, upper.unit->text()));
        }
        break;
    }
    }
    window.setWindowTitle(TranslateKey(u"c_grenzformular"));
    window.exec();
}
