// SPDX-License-Identifier: MIT
#include "CalculatorFrame.hpp"

#include "bridge/Assign.hpp"
#include "bridge/Calculators.hpp"
#include "shell/AppStyle.hpp"
#include "shell/InformationWindow.hpp"
#include "shell/Links.hpp"
#include "core/ProgramFolder.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Refuses any text with other characters than digits, "," and "." (a paste of junk).
class PlainDecimalValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return bridge::isPlainDecimalText(input) ? Acceptable : Invalid;
    }
};

} // namespace

CalculatorFrame::CalculatorFrame(const char* objectName, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromLatin1(objectName));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_menuBar = new QMenuBar(this);
    m_datei = m_menuBar->addMenu(QStringLiteral("Datei"));
    m_miWerteUebernehmen = m_datei->addAction(QString());
    m_miWerteUebernehmen->setObjectName(QStringLiteral("miWerteUebernehmen"));
    connect(m_miWerteUebernehmen, &QAction::triggered, this, [this] { takeOver(); });
    m_miBeendenOhneUebernahme = m_datei->addAction(QString());
    m_miBeendenOhneUebernahme->setObjectName(QStringLiteral("miBeendenOhneUebernahme"));
    connect(m_miBeendenOhneUebernahme, &QAction::triggered, this, &QDialog::reject);
    m_info = m_menuBar->addMenu(QStringLiteral("Info"));
    m_miInfoUeber = m_info->addAction(QString());
    m_miInfoUeber->setObjectName(QStringLiteral("miInfoUeber"));
    connect(m_miInfoUeber, &QAction::triggered, this, [this] { showInformationWindow(this); });
    outer->setMenuBar(m_menuBar);

    auto* content = new QWidget(this);
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(12, 10, 12, 8);
    m_body = new QVBoxLayout;
    v->addLayout(m_body);
    v->addStretch(1);
    auto* buttons = new QHBoxLayout;
    m_logo = new ClickableLabel(content);
    m_logo->setObjectName(QStringLiteral("Imagelogo"));
    m_logo->setCursor(Qt::PointingHandCursor);
    QPixmap logo(shellSettings().PictureFolder + QStringLiteral("qel_logo.png"));
    if (logo.isNull())
        logo.load(inProgramFolder(QStringLiteral("pictures/qel_logo.png")));
    if (!logo.isNull())
        m_logo->setPixmap(logo.scaledToHeight(22, Qt::SmoothTransformation));
    connect(static_cast<ClickableLabel*>(m_logo), &ClickableLabel::clicked, this,
            [] { openMakerWebSite(); });
    buttons->addWidget(m_logo);
    buttons->addStretch(1);
    m_uebernehmen = new QPushButton(content);
    m_uebernehmen->setObjectName(QStringLiteral("bbtnUebernehmen"));
    m_uebernehmen->setAutoDefault(false);
    connect(m_uebernehmen, &QPushButton::clicked, this, [this] { takeOver(); });
    m_abbrechen = new QPushButton(content);
    m_abbrechen->setObjectName(QStringLiteral("bbtnAbbrechen"));
    m_abbrechen->setAutoDefault(false);
    connect(m_abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_uebernehmen);
    buttons->addWidget(m_abbrechen);
    v->addLayout(buttons);
    outer->addWidget(content, 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_time = new QLabel(m_statusBar);
    m_date = new QLabel(m_statusBar);
    m_statusBar->addPermanentWidget(m_time);
    m_statusBar->addPermanentWidget(m_date);
    outer->addWidget(m_statusBar);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, [this] {
        m_time->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    });
}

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
    m_info->setTitle(TranslateKey(u"c_Info"));
    m_miInfoUeber->setText(TranslateKey(u"c_InfoUeber"));
    m_uebernehmen->setText(TranslateKey(u"c_Uebernehmen"));
    m_abbrechen->setText(TranslateKey(u"c_Abbrechen"));
    m_logo->setToolTip(TranslateKey(u"h_VerbindungWebPage"));
}

void CalculatorFrame::takeOver() {
    if (takeOverEnabled())
        accept();
}

bool CalculatorFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && !m_replaying && qobject_cast<QLineEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty())
            return false; // navigation and modifier keys
        const QChar sep = bridge::decimalSeparator();
        const QChar result = bridge::PlainDecimalKeyFilter(text.front(), sep);
        if (result.isNull()) {
            QApplication::beep();
            return true;
        }
        if (result != text.front()) {
            QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), QString(result));
            m_replaying = true;
            QApplication::sendEvent(watched, &replaced);
            m_replaying = false;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CalculatorFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_time->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    m_date->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    m_clock->start();
}
