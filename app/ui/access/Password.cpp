// SPDX-License-Identifier: MIT
#include "Password.hpp"

#include "core/PasswordDigest.hpp"
#include "core/Settings.hpp"
#include "core/Translations.hpp"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Delegates to the digest constructor, using the digest read from the settings.
TPasswordDlg::TPasswordDlg(QWidget* parent)
    : TPasswordDlg(settings::readPasswordDigest(settings::openQelberec()), parent) {}

TPasswordDlg::TPasswordDlg(const QString& storedDigest, QWidget* parent)
    : QDialog(parent), m_digest(storedDigest) {
    build();
}

void TPasswordDlg::build() {
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QString::fromUtf8("Paßwort-Dialog"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_password->setMinimumWidth(240);
    layout->addWidget(m_password);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TPasswordDlg::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Texts are translated on each show, so a language chosen since the last show takes effect; the
// field gets the focus.
void TPasswordDlg::showEvent(QShowEvent* e) {
    setWindowTitle(TranslateKey(u"c_PasswortEingeben"));
    m_ok->setText(TranslateKey(u"c_OK"));
    m_cancel->setText(TranslateKey(u"c_Abbrechen"));
    m_password->setFocus();
    QDialog::showEvent(e);
}

// The entered text, as UTF-16 code units, is checked against the stored digest. A match accepts
// the dialog and anything else rejects it, so a wrong password ends the dialog with the same
// result as Cancel.
void TPasswordDlg::okClicked() {
    const QString text = m_password->text();
    const std::u16string password(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<size_t>(text.size()));
    if (PasswordMatches(password, m_digest.toStdString()))
        accept();
    else
        reject();
}
