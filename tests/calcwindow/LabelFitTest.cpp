// SPDX-License-Identifier: MIT
// Every text of the program shown whole, in every language, at the normal font and at one and
// a half times its size: the main window with every case group, the calculation window of
// every case before and after a calculation, and the dialogs it opens. A label, button, check
// box, radio button or group title that shows less than its text, two labels that overlap, or
// a dialog too narrow for its title fail the test.
#include "../gui/LabelFit.hpp"
#include "CalcTestSupport.hpp"

#include "access/Password.hpp"
#include "bridge/ProductGroup.hpp"
#include "calcwindow/berechnungform.hpp"
#include "dialogs/IntegrierLogo.hpp"
#include "dialogs/NotStopp.hpp"
#include "dialogs/Nutzung.hpp"
#include "dialogs/briefkopf.hpp"
#include "shell/AppStyle.hpp"
#include "core/CaseCatalogue.hpp"
#include "shell/HelpWindow.hpp"
#include "shell/MessageDialog.hpp"
#include "shell/Splash.hpp"
#include "core/Translations.hpp"
#include "shell/hpform.hpp"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace calctest;

namespace {

// Values for the input rows of every case; a row the case does not show is left alone.
const std::vector<const char*> kInputs = {"100", "", "1", "100", "1", "500", "300", "500", "300"};

// Lets the windows finish laying out: a text that needs more room asks for it in steps (label,
// panel, window), each posted to the event loop.
void settle() {
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

} // namespace

class LabelFitTest : public QObject {
    Q_OBJECT

    QStringList m_problems;
    QSet<QString> m_dialogsSeen; // class names of the dialogs inspected
    QDialog* m_inspecting = nullptr;

    QString m_country; // of the run, for the pictures

    void check(const QWidget* w, const QString& where) {
        savePicture(w, where);
        for (const QString& p : labelfit::problems(w))
            m_problems << where + QStringLiteral(": ") + p;
        if (qobject_cast<const QDialog*>(w) && w->width() < windowTitleRoom(w->windowTitle()))
            m_problems << where + QStringLiteral(": title \"%1\" elided in %2 pixels")
                                      .arg(w->windowTitle())
                                      .arg(w->width());
    }

    // With QEL_SCREENSHOT_DIR set, every window checked is also saved there as a picture
    // (<folder>/<country and size>/<where>.png), to be looked at.
    void savePicture(const QWidget* w, const QString& where) {
        const QString root = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        if (root.isEmpty())
            return;
        const QDir dir(QDir(root).filePath(m_country));
        dir.mkpath(QStringLiteral("."));
        QString name = where;
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("_"));
        const_cast<QWidget*>(w)->grab().save(dir.filePath(name + QStringLiteral(".png")));
    }

    // Inspects every modal dialog that opens while it lives, then closes it: the conditions of
    // use are accepted and the emergency-stop chooser takes the profile dampers, so that what
    // follows them opens as well.
    std::unique_ptr<QTimer> inspectDialogs(const QString& where) {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(5);
        connect(timer.get(), &QTimer::timeout, this, [this, where] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || qobject_cast<Tberechform*>(d) || !d->isVisible() || d == m_inspecting)
                return;
            m_inspecting = d;
            settle();
            const QString name = QString::fromLatin1(d->metaObject()->className());
            m_dialogsSeen.insert(name);
            check(d, where + u' ' + name);
            if (auto* n = qobject_cast<TOKBottomDlgNutzung*>(d)) {
                n->findChild<QCheckBox*>(QStringLiteral("cbAkzeptieren"))->setChecked(true);
                n->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
            } else if (qobject_cast<TfrmNotStopp*>(d)) {
                d->accept();
            } else {
                d->reject();
            }
            m_inspecting = nullptr;
        });
        timer->start();
        return timer;
    }

    // The dialogs a user opens from the calculation window after a calculation.
    void openDialogs(Tberechform& f, const QString& where) {
        const auto trigger = [&f](const char* name) {
            if (auto* a = f.findChild<QAction*>(QString::fromLatin1(name)); a && a->isEnabled())
                a->trigger();
            settle();
        };
        // The stop of the chosen row and the comparison of the first three rows, which open
        // beside the window.
        // A list without a product has no stop: its curves stay closed.
        const bool products = list(f)->count() > 0 &&
                              list(f)->item(0)->text() != TranslateKey(u"sondertype");
        auto* curves = f.findChild<QAction*>(QStringLiteral("actKurven"));
        QCOMPARE(curves->isEnabled(), products);
        for (QDialog* d : products ? std::vector<QDialog*>{f.openCurves(), f.openComparison({1, 2, 3})}
                                   : std::vector<QDialog*>{}) {
            QVERIFY(d);
            settle();
            check(d, where + u' ' + (d->objectName().isEmpty() ? QStringLiteral("curves")
                                                                 : d->objectName()));
            d->close();
            settle();
        }
        const auto timer = inspectDialogs(where);
        if (auto* limit = f.findChild<QToolButton*>(QStringLiteral("SpeedButton5"));
            limit && limit->isVisible())
            limit->click();
        trigger("actZubehoer");
        trigger("miAntriebskraftberechnen");
        trigger("miGeschwindigkeitberechnen");
        trigger("miFallhoeheGeschwindigkeit");
        trigger("miReibwerte");
        trigger("miInfoUeberx");
        trigger("miNutzung");
        trigger("ToolButton3");
        trigger("miBriefkopfAdressedefinieren"); // the access gate opens first
        // The windows behind the access gate, as the gate lets them open.
        Tbriefkopfform letterhead(&f);
        TfrmIntegrierLogo logo(&f);
        for (QDialog* d : std::initializer_list<QDialog*>{&letterhead, &logo}) {
            d->show();
            settle();
            check(d, where + u' ' + QString::fromLatin1(d->metaObject()->className()));
            d->hide();
        }
        // The user guide over the calculation window.
        HelpWindow* help = HelpWindow::open(&f, HelpKey::sectionFor(&f));
        settle();
        check(help, where + QStringLiteral(" HelpWindow"));
        help->close();
        // The emergency stop "ja" opens the chooser, which here takes the profile dampers.
        f.findChild<QRadioButton*>(QStringLiteral("rbNotStoppJa"))->click();
        settle();
        check(&f, where + QStringLiteral(" emergency stop"));
        f.findChild<QRadioButton*>(QStringLiteral("rbNotStoppNein"))->click();
        settle();
    }

private slots:
    void initTestCase() {
        setMessageResponder([](const QString&, MsgKind kind, MsgButtons) {
            return kind == MsgKind::Confirmation ? mbYes : mbOK;
        });
    }
    void cleanupTestCase() { setMessageResponder(nullptr); }

    void everyWindowShowsItsTextsWhole_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<double>("scale");
        for (const char* country : {"Germany", "UK", "USA", "France"})
            for (double scale : {1.0, 1.5})
                QTest::addRow("%s %d%%", country, int(scale * 100))
                    << QString::fromLatin1(country) << scale;
    }

    void everyWindowShowsItsTextsWhole() {
        QFETCH(QString, country);
        QFETCH(double, scale);
        m_country = QStringLiteral("%1-%2").arg(country).arg(int(scale * 100));
        m_problems.clear();
        m_dialogsSeen.clear();
        const QFont normal = QApplication::font();
        QFont font = normal;
        font.setPointSizeF(normal.pointSizeF() * scale);
        QApplication::setFont(font);

        Thauptformular w;
        QVERIFY(!w.terminationRequested());
        w.show();
        w.FormActivate();
        const int index = static_cast<int>(w.countries().codes.indexOf(country));
        QVERIFY2(index >= 0, qPrintable(country));
        w.applyCountry(index);
        for (const GroupInfo& g : caseGroups()) {
            w.selectGroup(g.group);
            settle();
            check(&w, QStringLiteral("main window ") + g.name);
            // Every picture shown whole, upright ones too.
            for (const CaseSlot* slot : w.findChildren<CaseSlot*>())
                if (slot->isVisible() && !slot->parentWidget()->rect().contains(slot->geometry()))
                    m_problems << QStringLiteral("main window %1: picture %2 cut off")
                                      .arg(g.name)
                                      .arg(slot->number());
        }

        int calculated = 0;
        for (const CaseInfo& c : catalogueCases()) {
            const QString where = QStringLiteral("case ") + c.id;
            const bool shown = inCalculationWindow([&] { w.pickCase(c.id); }, [&](Tberechform& f) {
                settle();
                check(&f, where);
                acceptConditions();
                type(f, kInputs);
                calculate(f);
                settle();
                if (list(f)->isVisible() && list(f)->count() > 0)
                    ++calculated;
                check(&f, where + QStringLiteral(" calculated"));
                if (c.id == u"4" || c.id == u"5")
                    openDialogs(f, where);
                if (c.id == u"1") {
                    // The groups a saved project can name: their own inputs and options.
                    for (int group : {bridge::kKorvanter, bridge::kNVBremsen,
                                      bridge::kFVPositionieren, bridge::kQuon}) {
                        f.typengroupxChange(group, false);
                        settle();
                        check(&f, where + QStringLiteral(" group %1").arg(group));
                    }
                    f.typengroupxChange(bridge::kEmpfehlung, false);
                }
            });
            QVERIFY2(shown, qPrintable(where));
        }
        // The program's message box, with a question and with a long warning.
        setMessageResponder(nullptr);
        {
            const auto timer = inspectDialogs(QStringLiteral("message"));
            showMessage(TranslateKey(u"ProgrammVerlassen"), MsgKind::Confirmation, mbYes | mbNo);
            showMessage(namedMessage(QDir::homePath() + QStringLiteral("/pictures/"),
                                     TranslateKey(u"BilderNichtDa1")) +
                            QStringLiteral("\n\n") + TranslateKey(u"BilderNichtDa2"),
                        MsgKind::Warning, mbOK);
        }
        initTestCase();
        QApplication::setFont(normal);

        // The sample inputs make most cases calculate, so that the results were looked at.
        QVERIFY2(calculated >= 15, qPrintable(QString::number(calculated)));
        for (const char* dialog : {"Tgrenzformular", "TfrmAccessories", "Tkraftform", "Tgeschwform",
                                   "Tfallhoeheform", "TfrmReibwert", "TSplashForm",
                                   "TOKBottomDlgNutzung", "TPasswordDlg", "TfrmNotStopp",
                                   "Tprojektform", "QMessageBox"})
            QVERIFY2(m_dialogsSeen.contains(QString::fromLatin1(dialog)), dialog);
        for (const QString& p : std::as_const(m_problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.value(0)));
    }

    // Choosing the profile dampers and then the shock absorbers again leaves the group
    // selector as wide as it was.
    void groupSelectorKeepsItsWidthAfterTheProfileDampers() {
        Thauptformular w;
        w.show();
        w.FormActivate();
        const bool shown = inCalculationWindow([&] { w.pickCase(QStringLiteral("1")); },
                                               [&](Tberechform& f) {
            auto* button = f.findChild<QToolButton*>(QStringLiteral("typenButton"));
            const int before = button->width();
            const auto timer = inspectDialogs(QStringLiteral("selector"));
            auto* menu = f.findChild<QMenu*>(QStringLiteral("typenMenu"));
            emit menu->triggered(f.findChild<QAction*>(QStringLiteral("ActionTypenGroupTalix")));
            settle();
            QCOMPARE(f.ProductGroup(), 3);
            emit menu->triggered(f.findChild<QAction*>(QStringLiteral("ActionTypenGroupEmpfehlung")));
            settle();
            QCOMPARE(f.ProductGroup(), 0);
            QCOMPARE(button->width(), before);
        });
        QVERIFY(shown);
    }
};

QTEST_MAIN(LabelFitTest)
#include "LabelFitTest.moc"
