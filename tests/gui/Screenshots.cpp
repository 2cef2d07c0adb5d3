// SPDX-License-Identifier: MIT
// Renders the main window of every case group and the calculation window of a few cases to
// PNG files, with the stand-in libraries and the drawn pictures.
//
//   qel_screenshots <output folder> [country code] [--real]
// With --real the program folder of the build (real libraries and tables) is used.
#include "ProgramFolderFixture.hpp"

#include "calcwindow/berechnungform.hpp"
#include "dialogs/Nutzung.hpp"
#include "shell/MessageDialog.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "shell/Splash.hpp"
#include "shell/hpform.hpp"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const bool real = argc > 3 && QByteArray(argv[3]) == "--real";
    FakeProgramFolder folder;
    if (real)
        setProgramFolderOverride(QStringLiteral(QEL_PROGRAM_DIR));
    if (argc > 2) {
        IniFile settingsIni = settings::openSettingsIni(real ? QStringLiteral(QEL_PROGRAM_DIR)
                                                             : folder.path());
        settings::writeCountryCode(settingsIni, QString::fromLocal8Bit(argv[2]));
    }
    setMessageResponder([](const QString& text, MsgKind, MsgButtons) {
        qWarning("message: %s", qPrintable(text));
        return mbOK;
    });
    Thauptformular w;
    if (w.terminationRequested())
        return 1;
    w.show();
    w.FormActivate();
    const char* names[] = {"horizontal", "vertikal", "schiefe_ebene", "rotation", "kran"};
    for (int g = 0; g < kCaseGroups; ++g) {
        w.selectGroup(static_cast<CaseGroup>(g));
        QApplication::processEvents();
        w.grab().save(out.filePath(QStringLiteral("main_%1.png").arg(QString::fromLatin1(names[g]))));
    }
    // Dialogs a calculation opens (the conditions of use) are accepted as they come.
    QTimer acceptor;
    acceptor.setInterval(5);
    QObject::connect(&acceptor, &QTimer::timeout, [] {
        auto* d = qobject_cast<TOKBottomDlgNutzung*>(QApplication::activeModalWidget());
        if (!d)
            return;
        d->findChild<QCheckBox*>(QStringLiteral("cbAkzeptieren"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    acceptor.start();
    Thauptformular::setModalRunner([&out](QDialog& d) {
        auto& f = static_cast<Tberechform&>(d);
        f.show();
        QApplication::processEvents();
        f.grab().save(out.filePath(QStringLiteral("calc_%1.png").arg(f.caseId())));
        // The same case calculated with sample inputs.
        const char* inputs[] = {"100", "", "1", "100", "1", "500", "300", "500", "300"};
        for (int row = 1; row <= 9; ++row) {
            auto* e = f.findChild<QLineEdit*>(QStringLiteral("ste%1").arg(row));
            if (e && e->isVisible() && *inputs[row - 1]) {
                e->clear();
                QTest::keyClicks(e, QString::fromLatin1(inputs[row - 1]));
            }
        }
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("berechbtn")), Qt::LeftButton);
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        f.grab().save(out.filePath(QStringLiteral("calc_%1_results.png").arg(f.caseId())));
        return int(QDialog::Rejected);
    });
    for (const char* id : {"1", "2.1", "5", "6.1a", "20", "22"})
        w.pickCase(QString::fromLatin1(id));

    TSplashForm splash(&w);
    splash.show();
    QApplication::processEvents();
    splash.grab().save(out.filePath(QStringLiteral("info.png")));
    return 0;
}
