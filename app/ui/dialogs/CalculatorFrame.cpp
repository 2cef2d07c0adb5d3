// SPDX-License-Identifier: MIT
#include "CalculatorFrame.hpp"

#include "WindowFrame.hpp"
#include "bridge/Assign.hpp"
#include "bridge/Calculators.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Refuses any text with other characters than digits, "," and "." (a paste of junk).
class PlainDecimalValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The whole text is either Acceptable or Invalid, with no Intermediate state, so QLineEdit
    // refuses an edit such as a paste as a whole rather than keeping part of it.
    State validate(QString& input, int&) const override {
        return bridge::isPlainDecimalText(input) ? Acceptable : Invalid;
    }
};

} // namespace

// Menu actions and buttons are created without text; setFrameTexts fills all of them in later, so
// a window built on this frame must call it before the texts are seen.
CalculatorFrame::CalculatorFrame(const char* objectName, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setModal(true);
    m_frame = new WindowFrame(this);
    m_datei = m_frame->addMenu("mDatei");
    m_miWerteUebernehmen = m_datei->addAction(QString());
    m_miWerteUebernehmen->setObjectName(QStringLiteral("miWerteUebernehmen"));
    // Both the menu action and the button go through takeOver, so an override in a derived window
    // and the enabled check apply to both.
    connect(m_miWerteUebernehmen, &QAction::triggered, this, [this] { takeOver(); });
    m_miBeendenOhneUebernahme = m_datei->addAction(QString());
    m_miBeendenOhneUebernahme->setObjectName(QStringLiteral("miBeendenOhneUebernahme"));
    connect(m_miBeendenOhneUebernahme, &QAction::triggered, this, &QDialog::reject);

    QWidget* content = m_frame->content();
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(12, 10, 12, 8);
    m_body = new QVBoxLayout;
    v->addLayout(m_body);
    // The stretch between the body and the button row keeps the buttons at the bottom, however few
    // fields the body holds.
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_uebernehmen = new QPushButton(content);
    m_uebernehmen->setObjectName(QStringLiteral("bbtnUebernehmen"));
    // Without autoDefault, Enter in a field does not press this button.
    m_uebernehmen->setAutoDefault(false);
    connect(m_uebernehmen, &QPushButton::clicked, this, [this] { takeOver(); });
    m_abbrechen = new QPushButton(content);
    m_abbrechen->setObjectName(QStringLiteral("bbtnAbbrechen"));
    m_abbrechen->setAutoDefault(false);
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_uebernehmen);
    buttons->addWidget(m_abbrechen);
    v->addLayout(buttons);
}

QMenuBar* CalculatorFrame::menuBar() const { return m_frame->menuBar(); }

void CalculatorFrame::setTakeOverEnabled(bool on) {
    m_uebernehmen->setEnabled(on);
    m_miWerteUebernehmen->setEnabled(on);
}

bool CalculatorFrame::takeOverEnabled() const { return m_uebernehmen->isEnabled(); }

QLineEdit* CalculatorFrame::newField(const char* objectName, bool readOnly) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMaxLength(8);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(90);
    edit->setReadOnly(readOnly);
    // Read-only fields get neither the validator nor the key filter, so eventFilter only ever sees
    // editable fields of this frame.
    if (!readOnly) {
        edit->setValidator(new PlainDecimalValidator(edit));
        edit->installEventFilter(this);
    }
    return edit;
}

void CalculatorFrame::setFrameTexts() {
    m_datei->setTitle(TranslateKey(u"c_Datei"));
    m_miWerteUebernehmen->setText(TranslateKey(u"c_WerteUebernehmen"));
    m_miBeendenOhneUebernahme->setText(TranslateKey(u"c_BeendenOhneUebernahme"));
    m_uebernehmen->setText(TranslateKey(u"c_Uebernehmen"));
    m_abbrechen->setText(TranslateKey(u"c_Abbrechen"));
    m_frame->setTexts();
}

// A derived window's own trigger may call this while taking over is disabled; the check keeps the
// window from being accepted then.
void CalculatorFrame::takeOver() {
    if (takeOverEnabled())
        accept();
}

bool CalculatorFrame::eventFilter(QObject* watched, QEvent* event) {
    // The replacement key event is sent to the same field and passes through this filter again;
    // m_replaying lets it through untouched instead of filtering it a second time.
    if (event->type() == QEvent::KeyPress && !m_replaying && qobject_cast<QLineEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty())
            return false; // navigation and modifier keys
        const QChar sep = bridge::decimalSeparator();
        // A null result means the character is refused. Otherwise the result is the character to
        // insert, which can differ from the typed one; per the header, a "," or "." is entered as
        // the machine's separator.
        const QChar result = bridge::PlainDecimalKeyFilter(text.front(), sep);
        if (result.isNull()) {
            QApplication::beep();
            // Returning true swallows the key, so the field never inserts it.
            return true;
        }
        if (result != text.front()) {
            // The replacement keeps the key code and modifiers and changes only the text.
            QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(result));
            m_replaying = true;
            QApplication::sendEvent(watched, &replaced);
            m_replaying = false;
            return true;
        }
    }
    // Keys that are passed on unchanged, and every other event, take the normal route.
    return QDialog::eventFilter(watched, event);
}
