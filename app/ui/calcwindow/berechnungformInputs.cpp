// SPDX-License-Identifier: MIT
// Calculation window: the ten input rows with their key filters, the J/m choice, the
// environment options with their partial exclusions, the clamping inputs and the temperature.
#include "berechnungform.hpp"
#include "berechnungformLayout.hpp"

#include "bridge/ProductGroup.hpp"
#include "bridge/UnitSwitch.hpp"
#include "bridge/Units.hpp"
#include "shell/MessageDialog.hpp"
#include "core/Translations.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

using namespace calclayout;

namespace {

QLabel* label(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

// Which filter an edit's keys pass.
enum class EditKind { Decimal, Digits, Signed };
// The edit kind is stored as an int property on each edit; an edit without that property reads 0
// there and is filtered as Decimal.
const char* const kKindProperty = "qelEditKind";

// A pasted text passes the rules of typed keys as a whole, or the edit keeps its text: "2abc.5"
// is refused, "2.5" pasted into a German edit becomes "2,5".
class EditTextValidator : public QValidator {
public:
    EditTextValidator(EditKind kind, QObject* parent) : QValidator(parent), m_kind(kind) {}
    // Each bridge helper returns the normalised text, or nothing to refuse it; Invalid makes the
    // line edit keep its previous text. Nothing is ever reported as Intermediate.
    State validate(QString& input, int& pos) const override {
        std::optional<QString> t;
        switch (m_kind) {
        case EditKind::Decimal: t = bridge::decimalEditText(input, bridge::decimalSeparator()); break;
        case EditKind::Digits: t = bridge::digitEditText(input); break;
        case EditKind::Signed: t = bridge::signedEditText(input); break;
        }
        if (!t)
            return Invalid;
        if (*t != input) {
            // The cursor moves back by however much the text shrank, clamped to the new length;
            // "2.5" becoming "2,5" keeps the same length, so the cursor stays where it was.
            pos = std::clamp(pos - static_cast<int>(input.size() - t->size()), 0,
                             static_cast<int>(t->size()));
            input = *t;
        }
        return Acceptable;
    }

private:
    EditKind m_kind;
};

void setKind(QLineEdit* e, EditKind k) {
    e->setProperty(kKindProperty, static_cast<int>(k));
    // The validator is parented to the edit and lives as long as it does.
    e->setValidator(new EditTextValidator(k, e));
}

} // namespace

void InputRow::setVisible(bool on) {
    // All four widgets of a row are shown or hidden together, so a row never shows half its parts.
    st->setVisible(on);
    stf->setVisible(on);
    ste->setVisible(on);
    std_->setVisible(on);
}

void Tberechform::buildInputs() {
    m_inputPanel = new QWidget(this);
    m_inputPanel->setObjectName(QStringLiteral("pnlEingabe"));
    m_inputPanel->setAutoFillBackground(true);
    m_inputPanel->setStyleSheet(
        QStringLiteral("#pnlEingabe { background: #f4f6f9; border: 1px solid #c8d0da; }"));
    auto* grid = new QGridLayout(m_inputPanel);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    for (int i = 0; i < kInputRows; ++i) {
        // Object names count from 1, st1 to st10, matching the 1-based slot passed to inputEdited.
        const QString n = QString::number(i + 1);
        InputRow& r = m_rows[static_cast<size_t>(i)];
        r.st = label(m_inputPanel, QStringLiteral("st") + n);
        r.stf = label(m_inputPanel, QStringLiteral("stf") + n);
        r.ste = new QLineEdit(m_inputPanel);
        r.ste->setObjectName(QStringLiteral("ste") + n);
        // Row 5 takes three characters and the other rows eight; rows 4 and 5 accept digits only.
        r.ste->setMaxLength(i == 4 ? 3 : 8);
        r.ste->setFixedWidth(72);
        r.ste->setAlignment(Qt::AlignRight);
        setKind(r.ste, (i == 3 || i == 4) ? EditKind::Digits : EditKind::Decimal);
        r.ste->installEventFilter(this);
        // textEdited fires only for user edits, not for setText, so a programmatic fill leaves the
        // stored values and the results alone.
        connect(r.ste, &QLineEdit::textEdited, this, [this, i] { inputEdited(i + 1); });
        r.std_ = label(m_inputPanel, QStringLiteral("std") + n);
        r.std_->setMinimumWidth(48);
        grid->addWidget(r.st, i, 0);
        grid->addWidget(r.stf, i, 1);
        grid->addWidget(r.ste, i, 2);
        grid->addWidget(r.std_, i, 3);
    }
    m_rows[4].ste->setText(QStringLiteral("1"));
    // The limit buttons beside the mass, speed, cycles and drive-force rows.
    const int limitRows[] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(m_inputPanel);
        b->setObjectName(QStringLiteral("SpeedButton") + QString::number(5 + i));
        b->setText(QStringLiteral("\u2195"));
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->hide();
        grid->addWidget(b, limitRows[i], 4);
        m_limitButtons[static_cast<size_t>(i)] = b;
    }
    connectLimitButtons();
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(kInputRows, 1);
    // Row 2 (m max) has no description of its own and starts hidden.
    m_rows[1].setVisible(false);

    // Moment of inertia or mass (cases 5, 7, 8, 9).
    m_rgjv = new QGroupBox(this);
    m_rgjv->setObjectName(QStringLiteral("rgjv"));
    auto* jm = new QHBoxLayout(m_rgjv);
    jm->setContentsMargins(8, 2, 8, 2);
    m_rgjvInertia = new QRadioButton(m_rgjv);
    m_rgjvInertia->setObjectName(QStringLiteral("rgjv0"));
    m_rgjvMass = new QRadioButton(m_rgjv);
    m_rgjvMass->setObjectName(QStringLiteral("rgjv1"));
    m_rgjvMass->setChecked(true);
    jm->addWidget(m_rgjvInertia);
    jm->addWidget(m_rgjvMass);
    connect(m_rgjvInertia, &QRadioButton::clicked, this, &Tberechform::rgjvClick);
    connect(m_rgjvMass, &QRadioButton::clicked, this, &Tberechform::rgjvClick);
    m_rgjv->hide();
}

void Tberechform::buildOptions() {
    m_gbUmgebung = new QGroupBox(this);
    m_gbUmgebung->setObjectName(QStringLiteral("gbUmgebung"));
    auto* env = new QVBoxLayout(m_gbUmgebung);
    env->setSpacing(2);
    // Each box is appended to its parent's existing layout and passes itself to cxKuehlClick,
    // which applies the exclusion rules.
    const auto box = [this](QGroupBox* parent, const char* name) {
        auto* c = new QCheckBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        parent->layout()->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this, c] { cxKuehlClick(c); });
        return c;
    };
    m_cxKuehl = box(m_gbUmgebung, "cxKuehl");
    m_cxSchmutz = box(m_gbUmgebung, "cxSchmutz");
    m_cxElektrisch = box(m_gbUmgebung, "cxElektrisch");
    m_cxDruckraumEinbau = box(m_gbUmgebung, "cxDruckraumEinbau");
    // Stainless steel is outside the exclusion rules and goes straight to optionClick.
    m_cxEdelstahl = new QCheckBox(m_gbUmgebung);
    m_cxEdelstahl->setObjectName(QStringLiteral("cxEdelstahl"));
    env->addWidget(m_cxEdelstahl);
    connect(m_cxEdelstahl, &QCheckBox::clicked, this, &Tberechform::optionClick);

    m_gbUmgebungtalix = new QGroupBox(this);
    m_gbUmgebungtalix->setObjectName(QStringLiteral("gbUmgebungtalix"));
    // The layout must exist before the box helper runs, because the helper adds to
    // parent->layout().
    new QVBoxLayout(m_gbUmgebungtalix);
    // The media option also goes through cxKuehlClick; no exclusion branch matches it, so a click
    // only assigns and calculates.
    m_cxmedientalix = box(m_gbUmgebungtalix, "cxmedientalix");
    m_gbUmgebungtalix->hide();

    m_pTemperature = new QWidget(this);
    m_pTemperature->setObjectName(QStringLiteral("pTemperature"));
    auto* temp = new QHBoxLayout(m_pTemperature);
    temp->setContentsMargins(8, 0, 0, 0);
    m_stT = label(m_pTemperature, QStringLiteral("stT"));
    // The edit takes three characters, enough for "-50"; the hidden spin box supplies only the
    // range, -50 to 150, used by clampTemperature.
    m_edTemperature = new QLineEdit(QStringLiteral("20"), m_pTemperature);
    m_edTemperature->setObjectName(QStringLiteral("edTemperature"));
    m_edTemperature->setMaxLength(3);
    m_edTemperature->setFixedWidth(50);
    m_edTemperature->setAlignment(Qt::AlignRight);
    setKind(m_edTemperature, EditKind::Signed);
    m_edTemperature->installEventFilter(this);
    // Typing only clears results; the clamping waits for editingFinished.
    connect(m_edTemperature, &QLineEdit::textEdited, this, &Tberechform::resetResultList);
    connect(m_edTemperature, &QLineEdit::editingFinished, this, &Tberechform::clampTemperature);
    m_stGradC = label(m_pTemperature, QStringLiteral("stGradC"));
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
    m_berechbtn->setMinimumHeight(40);
    // The button starts disabled, and the option handlers do nothing until it is enabled;
    // autoDefault is off so Enter reaches filterKey instead.
    m_berechbtn->setEnabled(false);
    m_berechbtn->setAutoDefault(false);
    connect(m_berechbtn, &QPushButton::clicked, this, [this] { berechbtnClick(CalcStart::Button); });
}

void Tberechform::buildClampingInputs() {
    m_gbUmgebungKlemmelemente = new QGroupBox(this);
    m_gbUmgebungKlemmelemente->setObjectName(QStringLiteral("gbUmgebungKlemmelemente"));
    auto* v = new QVBoxLayout(m_gbUmgebungKlemmelemente);
    v->setSpacing(4);
    auto* forceRow = new QHBoxLayout;
    m_stKlemmkraft = label(m_gbUmgebungKlemmelemente, QStringLiteral("stKlemmkraft"));
    m_stKlemmkraft->setWordWrap(true);
    m_cbKlemmkraft = new QComboBox(m_gbUmgebungKlemmelemente);
    m_cbKlemmkraft->setObjectName(QStringLiteral("cbKlemmkraft"));
    // The clamping-force box is pick-only like the stroke box, is filled by fillStrokeBox for
    // clamping groups, and shares hubboxChange.
    makePickOnly(m_cbKlemmkraft);
    m_cbKlemmkraft->addItem(QStringLiteral("Auto"));
    connect(m_cbKlemmkraft, &QComboBox::activated, this, &Tberechform::hubboxChange);
    forceRow->addWidget(m_stKlemmkraft, 1);
    forceRow->addWidget(m_cbKlemmkraft);
    v->addLayout(forceRow);

    auto* reactionRow = new QHBoxLayout;
    m_stReaktion = label(m_gbUmgebungKlemmelemente, QStringLiteral("stReaktion"));
    m_ste11 = new QLineEdit(m_gbUmgebungKlemmelemente);
    m_ste11->setObjectName(QStringLiteral("ste11"));
    m_ste11->setMaxLength(8);
    m_ste11->setFixedWidth(60);
    m_ste11->setAlignment(Qt::AlignRight);
    setKind(m_ste11, EditKind::Decimal);
    m_ste11->installEventFilter(this);
    // The reaction-time edit is slot 11 in inputEdited and assignInput.
    connect(m_ste11, &QLineEdit::textEdited, this, [this] { inputEdited(11); });
    m_stdReaktion = label(m_gbUmgebungKlemmelemente, QStringLiteral("stdReaktion"));
    reactionRow->addWidget(m_stReaktion, 1);
    reactionRow->addWidget(m_ste11);
    reactionRow->addWidget(m_stdReaktion);
    v->addLayout(reactionRow);

    m_gbBetriebsartKlemmelemente = new QGroupBox(m_gbUmgebungKlemmelemente);
    m_gbBetriebsartKlemmelemente->setObjectName(QStringLiteral("gbBetriebsartKlemmelemente"));
    auto* mode = new QVBoxLayout(m_gbBetriebsartKlemmelemente);
    m_rbBetriebsart1 = new QRadioButton(m_gbBetriebsartKlemmelemente);
    m_rbBetriebsart1->setObjectName(QStringLiteral("rbBetriebsart1"));
    m_rbBetriebsart1->setChecked(true);
    m_rbBetriebsart2 = new QRadioButton(m_gbBetriebsartKlemmelemente);
    m_rbBetriebsart2->setObjectName(QStringLiteral("rbBetriebsart2"));
    mode->addWidget(m_rbBetriebsart1);
    mode->addWidget(m_rbBetriebsart2);
    v->addWidget(m_gbBetriebsartKlemmelemente);

    m_gbBetriebsdruck = new QGroupBox(m_gbUmgebungKlemmelemente);
    m_gbBetriebsdruck->setObjectName(QStringLiteral("gbBetriebsdruck"));
    auto* pressure = new QHBoxLayout(m_gbBetriebsdruck);
    m_rb4bar = new QRadioButton(QStringLiteral("4bar"), m_gbBetriebsdruck);
    m_rb4bar->setObjectName(QStringLiteral("rb4bar"));
    m_rb6bar = new QRadioButton(QStringLiteral("6bar"), m_gbBetriebsdruck);
    m_rb6bar->setObjectName(QStringLiteral("rb6bar"));
    m_rb6bar->setChecked(true);
    pressure->addWidget(m_rb4bar);
    pressure->addWidget(m_rb6bar);
    v->addWidget(m_gbBetriebsdruck);
    v->addStretch(1);
    for (QRadioButton* b : {m_rbBetriebsart1, m_rbBetriebsart2, m_rb4bar, m_rb6bar})
        connect(b, &QRadioButton::clicked, this, &Tberechform::optionClick);
    m_gbUmgebungKlemmelemente->hide();
}

bridge::InputRowLabels Tberechform::shownRows() const {
    bridge::InputRowLabels out;
    for (size_t i = 0; i < out.size(); ++i) {
        const InputRow& r = m_rows[i];
        // isVisibleTo the panel reports the row's own visibility even while the window itself is
        // hidden.
        out[i] = {r.st->text(), r.stf->text(), r.std_->text(), r.ste->isVisibleTo(m_inputPanel)};
    }
    return out;
}

void Tberechform::showRows(const bridge::InputRowLabels& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const bridge::InputRowLabel& l = rows[i];
        InputRow& r = m_rows[i];
        r.st->setText(l.description);
        r.stf->setText(l.symbol);
        r.std_->setText(l.unit);
        // Visibility is applied first, so a row with an empty description ends up with its
        // description label hidden.
        r.setVisible(l.visible);
        // The m max row shares the description of row 1.
        if (l.description.isEmpty())
            r.st->hide();
    }
}

void Tberechform::applyRows() {
    bridge::InputRowLabels rows = shownRows();
    // The labels make a round trip: read from the widgets, adjusted for the case by the bridge,
    // written back.
    bridge::applyCaseRows(rows, m_caseId);
    showRows(rows);
}

void Tberechform::clearEnvironmentOptions() {
    for (QCheckBox* c : {m_cxKuehl, m_cxEdelstahl, m_cxSchmutz, m_cxElektrisch, m_cxDruckraumEinbau})
        c->setChecked(false);
}

void Tberechform::applyInertiaChoiceUnits() {
    setInertiaChoiceTexts();
    // The radio texts are always refreshed, but the row units change only while the choice is
    // shown.
    if (!m_rgjv->isVisibleTo(this))
        return;
    bridge::InputRowLabels rows = shownRows();
    bridge::applyInertiaChoiceUnits(rows, m_jm != 0, m_dataUnit);
    showRows(rows);
}

void Tberechform::setInertiaChoiceTexts() {
    using units::TextCategory;
    m_rgjvInertia->setText(TranslateKey(u"fall1stf1j") + QStringLiteral(" [") +
                           units::UnitText(TextCategory::MomentOfInertia, m_dataUnit) + u']');
    m_rgjvMass->setText(TranslateKey(u"fall1stf1") + QStringLiteral(" [") +
                        units::UnitText(TextCategory::Mass, m_dataUnit) + u']');
}

// ---------------------------------------------------------------- key filters

void Tberechform::makePickOnly(QComboBox* box) {
    // An editable box with a read-only line edit can show a text that is not among its items,
    // which fillStrokeBox relies on; NoInsert keeps that text out of the list.
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
}

bool Tberechform::eventFilter(QObject* watched, QEvent* event) {
    // Stroke and clamping-force boxes take no typing; a click anywhere opens their list.
    for (QComboBox* box : {m_hubbox, m_cbKlemmkraft}) {
        if (!box || (watched != box && watched != box->lineEdit()))
            continue;
        if (event->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(event)->text();
            // Printable keys, code 32 and above, are swallowed; keys without text (arrows) and
            // control characters such as Enter pass on to the box.
            return !t.isEmpty() && t.front().unicode() >= 32;
        }
        if (event->type() == QEvent::MouseButtonPress && watched == box->lineEdit()) {
            box->showPopup();
            return true;
        }
        // Every other event on these boxes goes to the default handler and skips the checks below.
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            return filterKey(edit, static_cast<QKeyEvent*>(event));
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_lblEyeCatcher || watched == m_lblHighlight) {
            noteClicked();
            return false;
        }
        // Only the descriptions of rows 3, 6 and 7, counted from 1, react to a click, and the
        // click is not consumed.
        for (int row : {3, 6, 7})
            if (watched == m_rows[static_cast<size_t>(row - 1)].st) {
                descriptionClicked(row);
                return false;
            }
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m_stStart || watched == m_hauptimage)) {
        berechbtnClick(CalcStart::Button);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Tberechform::filterKey(QLineEdit* edit, QKeyEvent* event) {
    // The replacement key sent below comes back through this filter; the flag lets it pass instead
    // of being filtered again.
    if (m_keyReplaying)
        return false;
    const QString text = event->text();
    if (text.isEmpty())
        return false; // navigation and modifier keys carry no character
    const QChar key = text.front();
    // Tab, Escape and Delete move focus, close or delete as usual; the editing shortcuts (select
    // all, copy, cut, paste, undo, redo, ...) carry the Control or Alt key and are the edit's
    // own. A pasted text is checked like a typed one when the edit reports the change.
    if (key == u'\t' || key.unicode() == 27 || key.unicode() == 127 ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Enter in the temperature holds the value against its range, as leaving the edit does.
    const auto kind = static_cast<EditKind>(edit->property(kKindProperty).toInt());
    // Only the temperature edit is Signed, so here Enter clamps the temperature instead of
    // starting the calculation.
    if (kind == EditKind::Signed && (key == u'\r' || key == u'\n')) {
        clampTemperature();
        return true;
    }
    // Enter in an input row starts the calculation, as the button does.
    if (key == u'\r' || key == u'\n') {
        if (m_berechbtn->isEnabled() && m_berechbtn->isVisible())
            berechbtnClick(CalcStart::Button);
        // Enter is swallowed even when the button is disabled or hidden.
        return true;
    }
    QChar result;
    // The filters are given the selection start and length so they can judge the text as it will
    // be after the key replaces the selection; with no selection that is the cursor position and a
    // length of 0.
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int selLength = edit->hasSelectedText() ? static_cast<int>(edit->selectedText().size()) : 0;
    switch (kind) {
    case EditKind::Decimal:
        result = bridge::DecimalKeyFilter(key, edit->text(), selStart, selLength,
                                          bridge::decimalSeparator());
        break;
    case EditKind::Digits:
        result = bridge::DigitKeyFilter(key);
        break;
    case EditKind::Signed:
        result = bridge::SignedKeyFilter(key, edit->text(), selStart, selLength);
        break;
    }
    // A null result refuses the key with a beep; an unchanged key passes through as typed.
    if (result.isNull()) {
        QApplication::beep();
        return true;
    }
    if (result == key)
        return false;
    // The key was replaced (a decimal separator): deliver the replacement instead.
    QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), QString(result));
    m_keyReplaying = true;
    // sendEvent delivers the replacement at once, while the flag is still set.
    QApplication::sendEvent(edit, &replaced);
    m_keyReplaying = false;
    return true;
}

// ---------------------------------------------------------------- edits

void Tberechform::inputEdited(int slot) {
    // Slot 11 is the reaction-time edit and slots 1 to 10 are the rows; a value is stored only
    // when the text parses, but every edit clears the results.
    QLineEdit* edit = slot == 11 ? m_ste11 : m_rows[static_cast<size_t>(slot - 1)].ste;
    // A text that is no number yet (a lone separator on the way to ",5", a pasted word) stays as
    // typed: the assignment refuses it with a message rather than the edit changing under the
    // user's fingers.
    const std::optional<double> v = bridge::parseDecimal(edit->text(), bridge::decimalSeparator());
    if (v)
        m_assign.setValue(slot, *v);
    resetResultList();
}

// The temperature is held against its range when the edit is left, Enter is pressed or a
// calculation starts, never while it is typed: deleting "20" to type "80" must give 80.
void Tberechform::clampTemperature() {
    // Fahrenheit is detected from the unit label; the fallback 68 is 20 °C expressed in
    // Fahrenheit.
    const bool fahrenheit = m_stGradC->text() != units::UnitText(units::TextCategory::Temperature, 1);
    const bridge::ClampResult r =
        bridge::ClampIntegerEdit(m_edTemperature->text(), m_udTemperature->minimum(),
                                 m_udTemperature->maximum(), fahrenheit ? 68 : 20);
    // The text is rewritten, and the results cleared, only when clamping changed it; the beep
    // comes from the clamp result.
    if (r.text != m_edTemperature->text()) {
        m_edTemperature->setText(r.text);
        resetResultList();
    }
    if (r.beep)
        QApplication::beep();
}

void Tberechform::rgjvClick() {
    // Only cases that offer the choice react; rows 1 to 3 are emptied because their meaning and
    // units change with it.
    if (!caseHasInertiaChoice(m_caseId))
        return;
    applyInertiaChoice();
    for (int i : {0, 1, 2})
        m_rows[static_cast<size_t>(i)].ste->clear();
    resetResultList();
}

void Tberechform::applyInertiaChoice() {
    const bool mass = m_rgjvMass->isChecked();
    // m_jm is 1 for mass and 0 for moment of inertia, and m_momentOfInertia is its inverse; the m
    // max label then copies the new symbol of row 2.
    m_jm = mass ? 1 : 0;
    m_momentOfInertia = !mass;
    bridge::InputRowLabels rows = shownRows();
    bridge::applyInertiaChoice(rows, mass, m_caseId, m_dataUnit);
    showRows(rows);
    m_stmmax->setText(m_rows[1].stf->text());
}

// ---------------------------------------------------------------- options

void Tberechform::cxKuehlClick(QCheckBox* clicked) {
    // The guard keeps the handler from running again while a previous click is still being
    // handled, and it is released only at the end.
    if (!m_berechbtn->isEnabled() || m_environmentClickGuard)
        return;
    m_environmentClickGuard = true;
    const auto warn = [](const QStringList& names) {
        showMessage(u'"' + names.join(QStringLiteral(", ")) + QStringLiteral("\": ") +
                        TranslateKey(u"c_KeinKuehl_Schmutz"),
                    MsgKind::Warning, mbOK);
    };
    // This is read after the click toggled the box, so it already includes the new state of a
    // cooling, dirt or sensing box.
    const bool coolDirtSensing =
        m_cxKuehl->isChecked() || m_cxSchmutz->isChecked() || m_cxElektrisch->isChecked();
    // Example: with cooling ticked, ticking pressure-room installation warns with all three names
    // and clears them, and the pressure-room tick stays.
    if (clicked == m_cxDruckraumEinbau && m_cxDruckraumEinbau->isChecked()) {
        if (coolDirtSensing) {
            warn({m_cxKuehl->text(), m_cxSchmutz->text(), m_cxElektrisch->text()});
            m_cxKuehl->setChecked(false);
            m_cxSchmutz->setChecked(false);
            m_cxElektrisch->setChecked(false);
        }
    } else if (clicked == m_cxKuehl || clicked == m_cxSchmutz || clicked == m_cxElektrisch) {
        // The reverse rule: ticking any of the three while pressure-room installation is on drops
        // pressure-room installation.
        if (coolDirtSensing && m_cxDruckraumEinbau->isChecked()) {
            warn({m_cxDruckraumEinbau->text()});
            m_cxDruckraumEinbau->setChecked(false);
        }
        // Cooling or dirt exclude electrical sensing: whichever side was ticked last stays, and
        // the other side is cleared with a warning.
        if ((clicked == m_cxKuehl || clicked == m_cxSchmutz) &&
            (m_cxKuehl->isChecked() || m_cxSchmutz->isChecked()) && m_cxElektrisch->isChecked()) {
            warn({m_cxElektrisch->text()});
            m_cxElektrisch->setChecked(false);
        }
        if (clicked == m_cxElektrisch && m_cxElektrisch->isChecked() &&
            (m_cxSchmutz->isChecked() || m_cxKuehl->isChecked())) {
            warn({m_cxKuehl->text(), m_cxSchmutz->text()});
            m_cxSchmutz->setChecked(false);
            m_cxKuehl->setChecked(false);
        }
    }
    zuweisen(false);
    if (CheckMessages().isEmpty())
        berechbtnClick(CalcStart::Silent);
    else
        resetResultList();
    m_environmentClickGuard = false;
}

void Tberechform::optionClick() {
    if (!m_berechbtn->isEnabled())
        return;
    calculateIfClean();
}

// ---------------------------------------------------------------- assignment

bridge::AssignInput Tberechform::assignInput() const {
    bridge::AssignInput in;
    // Slots 1 to 10 take the row texts, their kept metric values and their names; slot 11 gets
    // text and name only, with no metric value.
    for (int k = 1; k <= 10; ++k) {
        const auto i = static_cast<size_t>(k - 1);
        in.texts[i] = m_rows[i].ste->text();
        in.metric[i] = bridge::keptMetricValue(m_kept[i], in.texts[i], m_dataUnit);
        // A row without a description of its own (m max) is named by its symbol.
        in.names[i] = m_rows[i].st->text().isEmpty() ? m_rows[0].st->text() + QStringLiteral(" (") +
                                                           m_rows[i].stf->text() + u')'
                                                     : m_rows[i].st->text();
    }
    in.texts[10] = m_ste11->text();
    in.names[10] = m_stReaktion->text();
    in.caseId = caseFromCaption();
    in.groupCode = m_group;
    in.jmOnMass = m_rgjvMass->isChecked();
    in.separator = bridge::decimalSeparator();
    return in;
}

void Tberechform::zuweisen(bool show) {
    // A lone minus sign becomes 0 instead of going through clamping.
    if (m_edTemperature->text() == u"-")
        m_edTemperature->setText(QStringLiteral("0"));
    else
        clampTemperature();
    const bool assigned = m_assign.zuweisen(assignInput());
    // A failed assignment shows its complaints as an error and stops; with show set, complaints
    // left after a successful assignment are shown as a warning.
    if (!assigned) {
        showMessage(CheckMessages(), MsgKind::Error, mbOK);
        return;
    }
    if (show && !CheckMessages().isEmpty()) {
        // The complaints are separated by carriage returns; the box shows one per line.
        QString text = CheckMessages();
        // Carriage returns become line feeds and leading line feeds are dropped, so the box shows
        // one complaint per line without an empty first line.
        text.replace(QChar(13), QChar(10));
        while (text.startsWith(QChar(10)))
            text.remove(0, 1);
        showMessage(text, MsgKind::Warning, mbOK);
    }
}
