// SPDX-License-Identifier: MIT
// The information window: edition, versions, update date, contact and links.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

class QLabel;
class ClickableLabel;

// Version of a library file: the version part of the versioned file name its link points to
// ("libQellib.so" -> "libQellib.so.1.2.0" gives "1.2.0"); empty when there is none.
QString libraryFileVersion(const QString& path);
// Newest modification time among existing files; invalid when none exists.
QDateTime newestModification(const QStringList& paths);
// The updater's version in the user settings (written by the updater); empty when absent.
QString installedUpdaterVersion();

class TSplashForm : public QDialog {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    // Sets every text; runs each time the window is shown.
    void refreshTexts();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* m_heading1 = nullptr;
    QLabel* m_edition = nullptr;
    QLabel* m_heading2 = nullptr;
    QLabel* m_dll = nullptr;
    QLabel* m_application = nullptr;
    QLabel* m_update = nullptr;
    QLabel* m_contact = nullptr;
    QLabel* m_phone = nullptr;
    ClickableLabel* m_homepage = nullptr;
    ClickableLabel* m_credit = nullptr;
    ClickableLabel* m_logo = nullptr;
};
