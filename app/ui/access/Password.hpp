// SPDX-License-Identifier: MIT
// The access gate: a modal dialog that asks for the password of the gated functions.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    // `storedDigest`: MD5 of the valid password, 32 hexadecimal digits. By default it is read
    // from the settings file of the program folder ([Zugang] PasswortMD5).
    explicit TPasswordDlg(QWidget* parent = nullptr);
    TPasswordDlg(const QString& storedDigest, QWidget* parent);

    QLineEdit* passwordEdit() const { return m_password; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    void okClicked();

    QString m_digest;
    QLineEdit* m_password = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
