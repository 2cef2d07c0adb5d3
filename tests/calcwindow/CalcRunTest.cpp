// SPDX-License-Identifier: MIT
// The calculation window with the real libraries and tables: the main window picks a case, the
// test types into the window, presses calculate and reads the result list and panel.
//
// The test program is built into a program folder of its own (links to the built program
// folder's libraries and tables, a copy of its settings file), so that the libraries find their
// tables beside the running program as they do for qelprog.
#include "CalcTestSupport.hpp"

#include "bridge/ProductGroup.hpp"
#include "bridge/Results.hpp"
#include "calcwindow/berechnungform.hpp"
#include "dialogs/NotStopp.hpp"
#include "dialogs/StopCurves.hpp"
#include "dialogs/Nutzung.hpp"
#include "dialogs/grenzform.hpp"
#include "shell/HelpWindow.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ShellSettings.hpp"
#include "shell/Splash.hpp"
#include "core/Translations.hpp"
#include "shell/hpform.hpp"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <vector>

using namespace calctest;

// QtTest runs the private slots in declaration order on one main window. initTestCase creates that
// window once, and init clears the recorded warnings and errors before each test. m_confirmations
// is never reset, so its count of 1 in case2DriveForceShowsCatalogueTypes holds only because that
// test runs first.
class CalcRunTest : public QObject {
    Q_OBJECT

    Thauptformular* m_main = nullptr;
    // Warnings are appended here in the order they are shown; tests that check them clear the list
    // first.
    QStringList m_messages; // the warnings shown
    QStringList m_errors;   // the error messages shown
    // Counts confirmation questions across the whole run; init does not reset it.
    int m_confirmations = 0;

    // Picks a case in the main window and runs `steps` on its calculation window.
    void withCase(const QString& id, const std::function<void(Tberechform&)>& steps) {
        // A QVERIFY2 failure here returns from withCase only. The test is still marked failed, and
        // its remaining statements still run.
        QVERIFY2(inCalculationWindow([&] { m_main->pickCase(id); }, steps),
                 qPrintable(QStringLiteral("case %1 was not opened").arg(id)));
    }

    // Reads the text of the result-panel label with the given object name.
    static QString panel(Tberechform& f, const char* value) {
        return f.findChild<QLabel*>(QString::fromLatin1(value))->text();
    }

private slots:
    // The responder replaces every message box so that none blocks the run. Warnings and errors
    // are recorded, confirmations are counted and answered Yes, and every other message gets OK.
    // It is installed before the main window is created.
    void initTestCase() {
        setMessageResponder([this](const QString& text, MsgKind kind, MsgButtons) {
            if (kind == MsgKind::Warning)
                m_messages << text;
            if (kind == MsgKind::Error)
                m_errors << text;
            if (kind == MsgKind::Confirmation) {
                ++m_confirmations;
                return mbYes;
            }
            return mbOK;
        });
        m_main = new Thauptformular;
        // A requested termination means the main window could not start, so nothing after this
        // line would be meaningful.
        QVERIFY(!m_main->terminationRequested());
        m_main->show();
        // Calls the activation handler directly, so the main window is ready before the first case
        // is picked.
        m_main->FormActivate();
        // The UK table of the shipped translations.
        QVERIFY(TranslateKey(u"c_KinetischeEnergie") != kMissingText);
    }
    // The main window is deleted before the responder is removed.
    void cleanupTestCase() {
        delete m_main;
        setMessageResponder(nullptr);
    }
    // Only the two message lists are cleared; m_confirmations keeps counting, see its field.
    void init() {
        m_messages.clear();
        m_errors.clear();
    }

    // Case 2 takes six rows, with row 2 left empty. W1 = 100 kg × (1 m/s)² / 2 gives 50 Nm, shown
    // with one decimal.
    void case2DriveForceShowsCatalogueTypes() {
        withCase(QStringLiteral("2"), [this](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1", "500"});
            acceptConditions();
            calculate(f);
            QVERIFY(f.conditionsAccepted());
            QVERIFY(list(f)->isVisible());
            QVERIFY(list(f)->count() >= 3);
            QVERIFY(!entries(f).contains(TranslateKey(u"sondertype")));
            // chosenRow counts from 1, so 1 is the first list entry.
            QCOMPARE(f.chosenRow(), 1);
            // W1 = m v² / 2 = 50 Nm; W2 = 500 N × the stroke of the type shown.
            QCOMPARE(panel(f, "Stw1"), QStringLiteral("50.0"));
            // Clicking each entry makes it the chosen row and refreshes the panel. W2 is the 500 N
            // drive force times that type's stroke in mm / 1000; for a 50 mm stroke that is 25.0
            // Nm.
            for (int row = 0; row < list(f)->count(); ++row) {
                list(f)->setCurrentRow(row);
                QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {},
                                  list(f)->visualItemRect(list(f)->item(row)).center());
                // ResultTable rows also count from 1, so list row 0 matches table row 1.
                const double stroke = f.ResultTable().row(row + 1).stroke;
                QCOMPARE(panel(f, "stw2"), bridge::formatFixed(500 * stroke / 1000, 1, u'.'));
                QVERIFY(!panel(f, "Stw3prozent").isEmpty());
                QVERIFY(!panel(f, "stw4prozent").isEmpty());
                QVERIFY(panel(f, "stq").toInt() > 0);
            }
            QVERIFY(f.findChild<QLabel*>(QStringLiteral("StaticText38"))->text() ==
                    TranslateKey(u"c_Stuetzkraft"));
            // The question about the conditions of use is asked once per window; the
            // environment question until it is answered with Yes.
            QCOMPARE(m_confirmations, 1);
            // A second calculation in the same window asks no further confirmation.
            calculate(f);
            QCOMPARE(m_confirmations, 1);
            // Typing withdraws the results.
            QTest::keyClicks(edit(f, 1), QStringLiteral("0"));
            // Editing an input hides the result list and brings back the start label.
            QVERIFY(!list(f)->isVisible());
            QVERIFY(f.findChild<QLabel*>(QStringLiteral("stStart"))->isVisible());
        });
    }

    // A window the user leaves alone lays nothing out: a second of idle event processing posts
    // no layout request, before a calculation, with results and with the notes shown.
    void idleWindowPostsNoLayoutRequest() {
        // The main window itself is also checked while idle, before any calculation window opens.
        QCOMPARE(layoutRequestsWhileIdle(*m_main), 0);
        withCase(QStringLiteral("2"), [](Tberechform& f) {
            QCOMPARE(layoutRequestsWhileIdle(f), 0);
            type(f, {"100", "", "1", "500", "1", "500"});
            acceptConditions();
            calculate(f);
            QVERIFY(list(f)->isVisible());
            QCOMPARE(layoutRequestsWhileIdle(f), 0);
        });
        // 100 t at 5 m/s fits no product, so this covers the state in which the notes under the
        // special type are shown.
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"100000", "", "5", "1", "1"});
            acceptConditions();
            calculate(f);
            QCOMPARE(layoutRequestsWhileIdle(f), 0);
        });
    }

    // Case 1 takes five rows. The environment text of the default options is compared as a whole
    // string.
    void case1Empfehlung() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            QVERIFY(list(f)->count() > 0);
            QCOMPARE(f.EnvironmentText(), QStringLiteral("0000011"));
            QCOMPARE(panel(f, "Stw1"), QStringLiteral("50.0"));
            QCOMPARE(panel(f, "stw2"), QStringLiteral("0.0"));
            // Case 1 has no impact angle.
            QVERIFY(!f.findChild<QLabel*>(QStringLiteral("stalpha"))->isVisible());
        });
    }

    // A failure of the library (here a currency the price lists refuse) is said as a failure:
    // no result list, no offer to print, and the rows of an earlier calculation are gone.
    void aLibraryFailureIsSaidAndShowsNoOffer() {
        // A library failure must hide the list, empty it and disable the print button, and the
        // next valid calculation must recover.
        withCase(QStringLiteral("1"), [this](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            QVERIFY(list(f)->count() > 0);
            // The currency is restored before any check. A failed check returns from the lambda,
            // and the bad currency would otherwise stay for every later test.
            const QString currency = shellSettings().currency;
            shellSettings().currency = QStringLiteral("'; DROP TABLE x;--");
            calculate(f);
            shellSettings().currency = currency;
            // Exactly one error is shown, so the failure is reported once, not once per list or
            // panel.
            QCOMPARE(m_errors.size(), 1);
            // Said in the window's language, with the library's reason.
            QVERIFY2(m_errors.front().startsWith(TranslateKey(u"k_BerechnungFehler").section(u'%', 0, 0)) &&
                         m_errors.front().contains(QStringLiteral("is not a currency code")),
                     qPrintable(m_errors.front()));
            QVERIFY(!list(f)->isVisible());
            QCOMPARE(list(f)->count(), 0);
            // ToolButton4 is the offer to print, which a failed calculation disables.
            QVERIFY(!f.findChild<QToolButton*>(QStringLiteral("ToolButton4"))->isEnabled());
            // With the currency back, the calculation answers again.
            calculate(f);
            QVERIFY(list(f)->count() > 0);
            // The repeat calculation adds no further error.
            QCOMPARE(m_errors.size(), 1);
        });
    }

    void case6FallingMass() {
        // Row 3 of case 6 is the drop height. sqrt(2 × 9.81 × 0.2) ≈ 1.981 m/s, shown as 1.98.
        withCase(QStringLiteral("6"), [](Tberechform& f) {
            type(f, {"20", "", "0,2", "100", "1"});
            // The decimal key filter made the comma the separator of the locale.
            QCOMPARE(f.inputs().value(3), 0.2);
            acceptConditions();
            calculate(f);
            QVERIFY(list(f)->count() > 0);
            QVERIFY(!entries(f).contains(TranslateKey(u"sondertype")));
            // v = sqrt(2 g h) = 1.98 m/s.
            QCOMPARE(panel(f, "stvd"), QStringLiteral("1.98"));
        });
    }

    void case20TwoWagons() {
        withCase(QStringLiteral("20"), [](Tberechform& f) {
            // Case 20 hides the edit of row 2, and entries of "-" fill rows that take no number.
            QVERIFY(!edit(f, 2)->isVisible());
            type(f, {"1000", "", "1", "10", "1", "-", "800", "0.5", "-"});
            acceptConditions();
            calculate(f);
            // On failure, the window's check messages explain why the list is empty.
            QVERIFY2(list(f)->count() > 0, qPrintable(f.CheckMessages()));
            QVERIFY(!entries(f).contains(TranslateKey(u"sondertype")));
        });
    }

    // Choosing an emergency stop with the shock absorbers fixes the cycles row at 1 and disables
    // it, and relabels that row. It locks the adjustable group and calculates at once. Switching
    // back to no restores all of this.
    void emergencyStopAnsweredWithShockAbsorbers() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"100", "", "2", "500", "1"});
            acceptConditions();
            calculate(f);
            auto* einstellbar = f.findChild<QAction*>(QStringLiteral("ActionTypenGroupEinstellbar"));
            QVERIFY(einstellbar->isEnabled());
            // The chooser's answer is arranged before the radio click that opens it, as the
            // screenshot test does with answerNext.
            chooseInChooser("imgzvz");
            f.findChild<QRadioButton*>(QStringLiteral("rbNotStoppJa"))->click();
            QApplication::processEvents();
            QVERIFY(f.emergencyStop());
            QCOMPARE(f.ProductGroup(), int(bridge::kEmpfehlung));
            QVERIFY(!einstellbar->isEnabled());
            QCOMPARE(edit(f, 4)->text(), QStringLiteral("1"));
            QVERIFY(!edit(f, 4)->isEnabled());
            QCOMPARE(f.row(4).st->text(), TranslateKey(u"c_NotStop"));
            QCOMPARE(f.row(4).std_->text(), QStringLiteral("-"));
            auto* notStop = f.findChild<QGroupBox*>(QStringLiteral("cbNotStop"));
            // The group box width is checked to the pixel: 145 while the single-hit box is shown,
            // 169 without it.
            QCOMPARE(notStop->width(), 145);
            QVERIFY(f.findChild<QCheckBox*>(QStringLiteral("cbsinglehit"))->isVisible());
            // The calculation ran by itself for an emergency stop.
            QVERIFY(list(f)->isVisible());
            QVERIFY(list(f)->count() > 0);
            // An emergency stop is a single stroke, so the per-hour utilisation label is hidden.
            QVERIFY(!f.findChild<QLabel*>(QStringLiteral("stw4prozent"))->isVisible());
            // Back to "nein": the single-hit box goes, the per-hour rows return.
            chooseInChooser("imgzvz");
            f.findChild<QRadioButton*>(QStringLiteral("rbNotStoppNein"))->click();
            QApplication::processEvents();
            QVERIFY(!f.findChild<QCheckBox*>(QStringLiteral("cbsinglehit"))->isVisible());
            QCOMPARE(notStop->width(), 169);
            QVERIFY(einstellbar->isEnabled());
            QVERIFY(f.findChild<QLabel*>(QStringLiteral("stw4prozent"))->isVisible());
        });
    }

    // Choosing Talix for the emergency stop switches the product group, shows the picture with the
    // T suffix and the Talix environment box, and changes the environment text. No calculation is
    // pressed first.
    void talixChosenForTheEmergencyStop() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"100", "", "1", "", "1"});
            acceptConditions();
            chooseInChooser("imgtalix");
            f.findChild<QRadioButton*>(QStringLiteral("rbNotStoppJa"))->click();
            QApplication::processEvents();
            QCOMPARE(f.ProductGroup(), int(bridge::kTalix));
            QCOMPARE(f.pictureFile(), QStringLiteral("1_600T.jpg"));
            QVERIFY(f.findChild<QGroupBox*>(QStringLiteral("gbUmgebungtalix"))->isVisible());
            QCOMPARE(f.EnvironmentText(), QStringLiteral("0300011"));
            // The shock absorbers again: back to Empfehlung and the normal picture.
            chooseInChooser("imgzvz");
            f.findChild<QRadioButton*>(QStringLiteral("rbNotStoppJa"))->click();
            QApplication::processEvents();
            QCOMPARE(f.ProductGroup(), int(bridge::kEmpfehlung));
            QCOMPARE(f.pictureFile(), QStringLiteral("1_600.jpg"));
        });
    }

    // The Talix action asks the chooser again. Answered with the shock absorbers, the group stays
    // Empfehlung and the earlier results stay visible.
    void talixFromTheSelector() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            auto* talix = f.findChild<QAction*>(QStringLiteral("ActionTypenGroupTalix"));
            // Answered with the shock absorbers: the choice goes back to Empfehlung.
            chooseInChooser("imgzvz");
            talix->trigger();
            QApplication::processEvents();
            QCOMPARE(f.ProductGroup(), int(bridge::kEmpfehlung));
            QCOMPARE(f.pictureFile(), QStringLiteral("1_600.jpg"));
            QVERIFY(list(f)->isVisible());
            // Answered with Talix: profile dampers are listed, with the Talix picture.
            chooseInChooser("imgtalix");
            talix->trigger();
            QApplication::processEvents();
            QCOMPARE(f.ProductGroup(), int(bridge::kTalix));
            QCOMPARE(f.pictureFile(), QStringLiteral("1_600T.jpg"));
            QVERIFY(list(f)->count() > 0);
            // Every group change calculates again, so the Talix list is already filled here.
            QVERIFY(list(f)->item(0)->text().startsWith(u'G'));
            QVERIFY(!f.findChild<QLabel*>(QStringLiteral("Stw3prozent"))->isVisible());
        });
        // The rotary cases offer no Talix group.
        withCase(QStringLiteral("7"), [](Tberechform& f) {
            QVERIFY(!f.findChild<QAction*>(QStringLiteral("ActionTypenGroupTalix"))->isEnabled());
        });
    }

    // The stroke of 25 mm is forced through the hubbox. 90 t at 4 m/s fits no product with that
    // stroke, so the special type alone is listed, carrying the chosen stroke.
    void givenStrokeWithoutAFittingProductShowsTheSpecialType() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"90000", "", "4", "500", "1"});
            auto* hub = f.findChild<QComboBox*>(QStringLiteral("hubbox"));
            const int at = hub->findText(QStringLiteral("25"));
            QVERIFY(at > 0);
            acceptConditions();
            hub->setCurrentIndex(at);
            // QComboBox emits activated only for user interaction, not for setCurrentIndex, so the
            // signal is emitted by hand to run the window's handler.
            emit hub->activated(at);
            QApplication::processEvents();
            QCOMPARE(entries(f), QStringList{TranslateKey(u"sondertype")});
            QCOMPARE(f.ResultTable().row(1).stroke, 25.0);
            // W1 = 90000 × 4² / 2 = 720000 Nm; the utilisations are 0.
            QCOMPARE(panel(f, "Stw1"), QStringLiteral("720000.0"));
            QCOMPARE(panel(f, "Stw3prozent"), QStringLiteral("0.0"));
            // The special type shows theoretical values: the info picture is hidden and the
            // eye-catcher label says so.
            QVERIFY(!f.findChild<QLabel*>(QStringLiteral("imgInfoBlackGrey"))->isVisible());
            QVERIFY(f.findChild<QLabel*>(QStringLiteral("lblEyeCatcher"))
                        ->text()
                        .contains(TranslateKey(u"TheoretischeWerte")));
        });
    }

    // When nothing fits, the reason is named under the special type, and the result panel is
    // hidden.
    void deadEndNamesItsReasonUnderTheSpecialType() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            // 100 t at 5 m/s: 1.25 MJ per stroke, far above the largest product.
            type(f, {"100000", "", "5", "1", "1"});
            acceptConditions();
            calculate(f);
            QCOMPARE(entries(f), QStringList{TranslateKey(u"sondertype")});
            auto* eye = f.findChild<QLabel*>(QStringLiteral("lblEyeCatcher"));
            // The translation is cut at its first placeholder, so the check holds whatever values
            // the library fills in.
            const QString opening = TranslateKey(u"KeineLoesungEnergieHub").section(u'%', 0, 0);
            QVERIFY2(eye->isVisible() && eye->text().startsWith(opening) &&
                         eye->text().contains(QStringLiteral("1250000")),
                     qPrintable(eye->text()));
            // No panel of zeros beside it.
            QVERIFY(!f.findChild<QFrame*>(QStringLiteral("ergebnispanel"))->isVisible());
        });
    }

    // With no input at all, a single general warning is shown. With rows 3 and 4 left empty, one
    // warning names a text for each missing row. In both cases no list appears.
    void missingInputsAreNamed() {
        withCase(QStringLiteral("2"), [this](Tberechform& f) {
            acceptConditions();
            calculate(f);
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(m_messages.front(), TranslateKey(u"warnungm"));
            QVERIFY(!list(f)->isVisible());
            m_messages.clear();
            type(f, {"100", "", "", "", "1", "500"});
            calculate(f);
            QCOMPARE(m_messages.size(), 1);
            QVERIFY(m_messages.front().contains(TranslateKey(u"warnungv")));
            QVERIFY(m_messages.front().contains(TranslateKey(u"warnungx")));
            QVERIFY(!list(f)->isVisible());
        });
    }

    // Reads the limit-values dialog of three buttons, using the chosen row of case 2.
    void limitValuesOfTheChosenRow() {
        withCase(QStringLiteral("2"), [](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1", "500"});
            acceptConditions();
            calculate(f);
            QVERIFY(list(f)->count() > 0);
            // The dialog's answer is queued before the click because shown is read right after
            // click() returns, so the dialog must run and close inside that click.
            const auto read = [&f](const char* button) {
                QStringList shown;
                answerNext<Tgrenzformular>([&shown](Tgrenzformular& w) {
                    // The first four labels form the lower (min) line and the last four the upper
                    // (max) line. A hidden label is recorded as "<hidden>", keeping indices 0–3
                    // and 4–7 fixed.
                    for (const char* n : {"stmin", "stfmin", "min", "stdmin", "stmax", "stfmax",
                                          "max", "stdmax"}) {
                        auto* l = w.findChild<QLabel*>(QString::fromLatin1(n));
                        shown << (l->isVisibleTo(&w) ? l->text() : QStringLiteral("<hidden>"));
                    }
                    w.accept();
                });
                auto* b = f.findChild<QToolButton*>(QString::fromLatin1(button));
                // If the button is hidden, a one-entry marker list is returned instead of
                // clicking, so the index checks that follow fail.
                if (!b->isVisible())
                    return QStringList{QStringLiteral("<button hidden>")};
                b->click();
                return shown;
            };
            // Mass: both lines, the symbol's first letter with c_min and c_max.
            QStringList mass = read("SpeedButton5");
            QCOMPARE(mass.size(), 8);
            QCOMPARE(mass[0], f.row(1).st->text());
            QCOMPARE(mass[1], f.row(1).stf->text().left(1) + TranslateKey(u"c_min"));
            QCOMPARE(mass[3], QStringLiteral("kg"));
            // The typed 100 kg lies between the shown minimum (index 2) and maximum (index 6).
            QVERIFY(mass[2].toDouble() <= 100.0 && mass[6].toDouble() >= 100.0);
            // Cycles: the upper line only.
            QStringList cycles = read("SpeedButton7");
            QCOMPARE(cycles[0], QStringLiteral("<hidden>"));
            QCOMPARE(cycles[4], f.row(4).st->text());
            QVERIFY(cycles[6].toInt() >= 500);
            // Drive force: row 6 of case 2.
            QStringList force = read("SpeedButton8");
            QCOMPARE(force[4], f.row(6).st->text());
            QCOMPARE(force[7], QStringLiteral("N"));
            QVERIFY(force[6].toInt() >= 500);
        });
    }

    // The label must be the escaped translated caption followed by a space and three dot-separated
    // numbers at its end.
    void informationWindowShowsTheLibrarysVersion() {
        TSplashForm splash;
        splash.refreshTexts();
        const QString dll = splash.findChild<QLabel*>(QStringLiteral("lblDll"))->text();
        // "Library: 1.2.3" in the user's language.
        QVERIFY2(QRegularExpression(QRegularExpression::escape(TranslateKey(u"c_InfoBibliothek")) +
                                    QStringLiteral(R"( \d+\.\d+\.\d+$)"))
                     .match(dll)
                     .hasMatch(),
                 qPrintable(dll));
    }

    // Ticking the older types recalculates against the older tables and must change the list.
    // Unticking recalculates and must give back exactly the first list.
    void olderTypesRateTheCataloguesOlderTables() {
        withCase(QStringLiteral("1"), [this](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            const QStringList current = entries(f);
            QVERIFY(!current.isEmpty());
            auto* older = f.findChild<QAction*>(QStringLiteral("miAlteTypen"));
            QCOMPARE(older->text(), TranslateKey(u"c_AlteTypen"));
            older->trigger(); // ticks it and calculates again
            QVERIFY(list(f)->isVisible());
            const QStringList old = entries(f);
            QVERIFY(!old.isEmpty());
            QVERIFY2(old != current, qPrintable(old.join(u',')));
            older->trigger();
            QCOMPARE(entries(f), current);
        });
    }

    void f1OpensTheGuideAtTheWindowsSectionInItsLanguage() {
        // Tries country indices 0 to 7 until the settings report the wanted code, and says whether
        // it was reached.
        const auto applyCountry = [this](const QString& code) {
            for (int i = 0; i < 8 && shellSettings().CountryCode != code; ++i)
                m_main->applyCountry(i);
            return shellSettings().CountryCode == code;
        };
        QVERIFY(applyCountry(QStringLiteral("Germany")));
        HelpKey helpKey;
        // The help key filter is installed on the application for this test only, and removed
        // before the country goes back to UK, the language the other tests expect.
        qApp->installEventFilter(&helpKey);
        withCase(QStringLiteral("5"), [](Tberechform& f) {
            edit(f, 1)->setFocus();
            QTest::keyClick(edit(f, 1), Qt::Key_F1);
            auto* help = f.findChild<HelpWindow*>();
            QVERIFY(help);
            QVERIFY(help->isVisible());
            // F1 in an input of the calculation window opens the German guide at the "calculation"
            // anchor.
            QCOMPARE(help->shownAnchor(), QStringLiteral("calculation"));
            QCOMPARE(help->windowTitle(), QStringLiteral("Inhalt"));
            auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
            QVERIFY(browser->source().path().endsWith(u"help/Germany/index.html"));
            QVERIFY(browser->toPlainText().contains(QStringLiteral("Eingaben im Berechnungsfenster")));
            // The keyword search finds the limit values by a part of a word.
            help->findChild<QLineEdit*>(QStringLiteral("edHelpSearch"))->setText(QStringLiteral("grenz"));
            auto* index = help->findChild<QListWidget*>(QStringLiteral("lbHelpIndex"));
            QVERIFY(index->count() > 0);
            QTest::keyClick(help->findChild<QLineEdit*>(QStringLiteral("edHelpSearch")), Qt::Key_Return);
            QCOMPARE(help->shownAnchor(), QStringLiteral("limits"));
            help->close();
        });
        qApp->removeEventFilter(&helpKey);
        QVERIFY(applyCountry(QStringLiteral("UK")));
    }

    void keyFiltersAndOptionExclusions() {
        // The German locale makes the comma the decimal separator, so the key filters are tested
        // with it. Resetting the locale after withCase still happens if a check fails, because a
        // failed check only leaves the lambda.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        withCase(QStringLiteral("1"), [this](Tberechform& f) {
            QLineEdit* mass = edit(f, 1);
            mass->clear();
            QTest::keyClicks(mass, QStringLiteral("12.5"));
            // The typed '.' is turned into the locale's ','. The following ".x" is refused as a
            // second separator and a letter.
            QCOMPARE(mass->text(), QStringLiteral("12,5"));
            QTest::keyClicks(mass, QStringLiteral(".x"));
            QCOMPARE(mass->text(), QStringLiteral("12,5"));
            QCOMPARE(f.inputs().value(1), 12.5);
            QLineEdit* cycles = edit(f, 4);
            QTest::keyClicks(cycles, QStringLiteral("1,-2"));
            // The cycles row takes whole numbers only, so ',' and '-' are dropped from "1,-2".
            QCOMPARE(cycles->text(), QStringLiteral("12"));
            QLineEdit* temperature = f.findChild<QLineEdit*>(QStringLiteral("edTemperature"));
            temperature->clear();
            QTest::keyClicks(temperature, QStringLiteral("-"));
            QCOMPARE(temperature->text(), QStringLiteral("-"));
            // The range holds when the edit is left or Enter is pressed, not while typing.
            temperature->clear();
            QTest::keyClicks(temperature, QStringLiteral("170"));
            QCOMPARE(temperature->text(), QStringLiteral("170"));
            QTest::keyClick(temperature, Qt::Key_Return);
            // The temperature range of -50..150 °C is enforced only on Return or on leaving the
            // edit, so 170 is clamped to 150 here and not while typing.
            QCOMPARE(temperature->text(), QStringLiteral("150"));
            // Select all, then type: the new value replaces the old one, nothing is inserted.
            QTest::keyClick(temperature, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(temperature->selectedText(), QStringLiteral("150"));
            QTest::keyClick(temperature, Qt::Key_Backspace);
            QCOMPARE(temperature->text(), QString());
            QTest::keyClicks(temperature, QStringLiteral("80"));
            QCOMPARE(temperature->text(), QStringLiteral("80"));
            QTest::keyClick(temperature, Qt::Key_Return);
            QCOMPARE(temperature->text(), QStringLiteral("80"));
            // An emptied temperature becomes the default only when it is left.
            temperature->clear();
            QTest::keyClick(temperature, Qt::Key_Return);
            // An empty temperature becomes the default of 20 only when confirmed.
            QCOMPARE(temperature->text(), QStringLiteral("20"));
            // The editing shortcuts work in every input edit, paste included.
            mass->setText(QStringLiteral("12,5"));
            QTest::keyClick(mass, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(mass->selectedText(), QStringLiteral("12,5"));
            QTest::keyClick(mass, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(cycles, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(cycles->selectedText(), cycles->text());
            // A lone separator on the way to ",5" stays as typed.
            mass->clear();
            QTest::keyClicks(mass, QStringLiteral(",5"));
            QCOMPARE(mass->text(), QStringLiteral(",5"));

            // The pressure chamber excludes cooling, dirt and sensing.
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            m_messages.clear();
            // Ticking cooling alone raises no message.
            f.findChild<QCheckBox*>(QStringLiteral("cxKuehl"))->click();
            QVERIFY(m_messages.isEmpty());
            // The pressure chamber then unticks cooling and warns once. The warning starts with
            // the removed option's text in quotes, and the environment text reflects the new
            // options.
            f.findChild<QCheckBox*>(QStringLiteral("cxDruckraumEinbau"))->click();
            QCOMPARE(m_messages.size(), 1);
            QVERIFY(m_messages.front().startsWith(
                u'"' + f.findChild<QCheckBox*>(QStringLiteral("cxKuehl"))->text() + u','));
            QVERIFY(!f.findChild<QCheckBox*>(QStringLiteral("cxKuehl"))->isChecked());
            QVERIFY(f.findChild<QCheckBox*>(QStringLiteral("cxDruckraumEinbau"))->isChecked());
            QCOMPARE(f.EnvironmentText(), QStringLiteral("0000111"));
            // Each option change calculated again.
            QVERIFY(list(f)->isVisible());

            // Soft contact keeps a stroke of its own list, else "Auto".
            auto* hub = f.findChild<QComboBox*>(QStringLiteral("hubbox"));
            // With soft contact chosen, the stroke list is rebuilt. A typed 40 survives only if
            // the new list offers it, otherwise the box shows "Auto".
            hub->setEditText(QStringLiteral("40"));
            f.typengroupxChange(bridge::kSoftContact, false);
            const bool softHas40 = hub->findText(QStringLiteral("40")) >= 0;
            QCOMPARE(hub->currentText(), softHas40 ? QStringLiteral("40") : QStringLiteral("Auto"));
        });
        QLocale::setDefault(QLocale::c());
    }

    // Runs every catalogue case in each of the four groups and requires no check message and a
    // non-empty list every time. The list entries are logged.
    void everyCaseCalculatesInEveryOfferedGroup() {
        // Plausible inputs of rows 1 to 9 per case.
        const auto inputs = [](const QString& id) -> std::vector<const char*> {
            // Each branch returns the inputs of rows 1 to 9 for its case ids; any other case gets
            // the five basic rows.
            if (id == u"2" || id == u"2.1" || id == u"2.2")
                return {"100", "", "1", "500", "1", "500"};
            if (id == u"3")
                return {"100", "", "1", "500", "1", "0,5", "2,5", "10"};
            if (id == u"4")
                return {"100", "", "1", "500", "1", "0,2"};
            if (id == u"6")
                return {"20", "", "0,2", "100", "1", "-"};
            if (id == u"6.1")
                return {"20", "", "0,2", "100", "1", "30", "0,5"};
            if (id == u"6.1a" || id == u"6.1b")
                return {"20", "", "1", "100", "1", "30", "200"};
            if (id == u"5" || id == u"7" || id == u"8")
                return {"50", "", "1", "100", "1", "10", "500", "400"};
            if (id == u"9")
                return {"50", "", "1", "100", "1", "100", "500", "400", "300"};
            if (id == u"6.2" || id == u"6.2a")
                return {"20", "", "0,3", "100", "1", "500", "400"};
            if (id == u"19" || id == u"22")
                return {"1000", "", "1", "10", "1", "1000", "-"};
            if (id == u"20" || id == u"21")
                return {"1000", "", "1", "10", "1", "1000", "800", "0,5", "-"};
            return {"100", "", "1", "500", "1"};
        };
        for (const CaseInfo& c : catalogueCases()) {
            withCase(c.id, [&](Tberechform& f) {
                type(f, inputs(c.id));
                acceptConditions();
                for (int group : {bridge::kEmpfehlung, bridge::kSoftContact, bridge::kEinstellbar,
                                  bridge::kTalix}) {
                    // Only the Talix action's enabled state is consulted. For the other groups the
                    // Empfehlung action is fetched but not tested.
                    auto* action = f.findChild<QAction*>(
                        group == bridge::kTalix ? QStringLiteral("ActionTypenGroupTalix")
                                                : QStringLiteral("ActionTypenGroupEmpfehlung"));
                    if (group == bridge::kTalix && !action->isEnabled())
                        continue; // the rotary cases offer no Talix group
                    f.typengroupxChange(group, false);
                    calculate(f);
                    QVERIFY2(f.CheckMessages().isEmpty(),
                             qPrintable(c.id + QStringLiteral(": ") + f.CheckMessages()));
                    QVERIFY2(list(f)->count() > 0,
                             qPrintable(QStringLiteral("case %1 group %2").arg(c.id).arg(group)));
                    QVERIFY(!panel(f, "Stw1").isEmpty());
                    const bool special = entries(f).contains(TranslateKey(u"sondertype"));
                    qInfo("case %s group %d: %s", qPrintable(c.id), group,
                          special ? "special type" : qPrintable(entries(f).join(u' ')));
                }
            });
        }
    }

    // The window as it is drawn before, during and after a calculation: each picture shows
    // the parts the state calls for with their texts (kept in QEL_SCREENSHOT_DIR when set).
    // The stop of the chosen row and the comparison of three rows, from the window's own
    // results: two plots with their peaks labelled, a table with a column per type, and the
    // list as CSV with one line per row.
    void curvesComparisonAndExport() {
        // Curves and comparison stay disabled until a calculation has produced rows.
        withCase(QStringLiteral("2"), [](Tberechform& f) {
            QVERIFY(!f.findChild<QAction*>(QStringLiteral("actKurven"))->isEnabled());
            type(f, {"100", "", "1", "500", "1", "500"});
            acceptConditions();
            calculate(f);
            QVERIFY(list(f)->count() >= 3);
            QVERIFY(f.findChild<QAction*>(QStringLiteral("actKurven"))->isEnabled());
            QVERIFY(f.findChild<QAction*>(QStringLiteral("actVergleich"))->isEnabled());

            // The curves of the chosen row are drawn as two plots. Each has one series of at least
            // 20 points and labelled peaks, and the window title names the chosen type.
            QDialog* curves = f.openCurves();
            QVERIFY(curves);
            const QList<PlotView*> plots = curves->findChildren<PlotView*>();
            QCOMPARE(plots.size(), 2);
            for (const PlotView* p : plots) {
                QCOMPARE(p->spec().series.size(), size_t{1});
                QVERIFY(p->spec().series.front().points.size() >= 20);
                QVERIFY(!p->spec().markers.empty());
            }
            // chosenRow counts from 1, so its list item is item(chosenRow - 1).
            QVERIFY(curves->windowTitle().contains(list(f)->item(f.chosenRow() - 1)->text()));
            rendered(*curves, QStringLiteral("curves_case2.png"));
            curves->close();

            // Comparing three rows draws three series per plot and adds a table with one column
            // per type.
            QDialog* compare = f.openComparison({1, 2, 3});
            QVERIFY(compare);
            for (const PlotView* p : compare->findChildren<PlotView*>())
                QCOMPARE(p->spec().series.size(), size_t{3});
            // The total price and the margins of each type, from the guidance the list shows.
            auto* table = compare->findChild<QTableWidget*>(QStringLiteral("tblVergleich"));
            QVERIFY(table);
            // The rows are found by their header texts. The price header is matched by prefix,
            // while the margins header must match whole.
            int priceRow = -1, marginRow = -1;
            for (int r = 0; r < table->rowCount(); ++r) {
                const QString head = table->verticalHeaderItem(r)->text();
                if (head.startsWith(TranslateKey(u"w_Gesamtpreis")))
                    priceRow = r;
                if (head == TranslateKey(u"w_Reserven"))
                    marginRow = r;
            }
            QVERIFY(priceRow >= 0 && marginRow >= 0);
            for (int c = 0; c < 3; ++c) {
                const double total = f.sizingGuidance().rows[size_t(c)].totalPrice;
                QCOMPARE(table->item(priceRow, c)->text().toDouble(), total);
                // The total price of each type is at least its list price in the result table.
                QVERIFY(total >= f.ResultTable().row(c + 1).price);
                QVERIFY(table->item(marginRow, c)->text() != QStringLiteral("-"));
            }
            rendered(*compare, QStringLiteral("compare_case2.png"));
            compare->close();
            // A single row gives no comparison dialog.
            QVERIFY(!f.openComparison({1}));
            const reports::Report page = f.comparisonReport({1, 2, 3});
            QCOMPARE(page.pages.size(), size_t{1});

            // The temporary folder and the CSV in it are removed when dir goes out of scope.
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("list.csv"));
            QVERIFY(f.exportResultList(path));
            QFile csv(path);
            QVERIFY(csv.open(QIODevice::ReadOnly));
            const QStringList lines =
                QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
            // The CSV has a header line plus one line per list entry; SkipEmptyParts drops the
            // empty part after the last newline.
            QCOMPARE(lines.size(), list(f)->count() + 1);
            QVERIFY(lines[1].contains(f.ResultTable().row(1).designation.section(u' ', 0, 0)));
            QString error;
            // A path in a folder that does not exist makes the export return false and fill in the
            // error text.
            QVERIFY(!f.exportResultList(dir.filePath(QStringLiteral("no/such/folder/list.csv")),
                                        &error));
            QVERIFY(!error.isEmpty());
        });
    }

    void screenshot() {
        // Checks that the named child of the window was drawn with content in the given image.
        const auto shows = [](Tberechform& f, const QImage& image, const char* name) {
            return drawnWithContent(f, f.findChild<QWidget*>(QString::fromLatin1(name)), image);
        };
        withCase(QStringLiteral("2"), [&](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1", "500"});
            acceptConditions();
            calculate(f);
            const QImage image = rendered(f, QStringLiteral("calc_case2_results.png"));
            // The rendered image is the window's size times the device pixel ratio, so it is drawn
            // at full resolution.
            QCOMPARE(image.size(), f.size() * image.devicePixelRatio());
            QVERIFY(shows(f, image, "stdtypen"));
            QVERIFY(shows(f, image, "Stw1"));
            QVERIFY(shows(f, image, "fallimage"));
            QVERIFY(!f.findChild<QWidget*>(QStringLiteral("stStart"))->isVisible());
        });
        withCase(QStringLiteral("1"), [&](Tberechform& f) {
            const QImage start = rendered(f, QStringLiteral("calc_case1_start.png"));
            QVERIFY(shows(f, start, "stStart"));
            QVERIFY(!list(f)->isVisible());
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            bool chooserDrawn = false;
            // The chooser is handled while it is open. It is rendered, both pictures must be
            // drawn, and the click on the shock-absorber picture closes it with that answer.
            answerNext<TfrmNotStopp>([&](TfrmNotStopp& d) {
                const QImage chooser = rendered(d, QStringLiteral("chooser.png"));
                chooserDrawn = drawnWithContent(d, d.findChild<QLabel*>(QStringLiteral("imgzvz")),
                                                chooser) &&
                               drawnWithContent(d, d.findChild<QLabel*>(QStringLiteral("imgtalix")),
                                                chooser);
                QTest::mouseClick(d.findChild<QLabel*>(QStringLiteral("imgzvz")), Qt::LeftButton);
            });
            f.findChild<QRadioButton*>(QStringLiteral("rbNotStoppJa"))->click();
            QApplication::processEvents();
            QVERIFY(chooserDrawn);
            const QImage emergency = rendered(f, QStringLiteral("calc_case1_emergency.png"));
            QVERIFY(shows(f, emergency, "cbNotStop"));
        });
        withCase(QStringLiteral("1"), [&](Tberechform& f) {
            type(f, {"100000", "", "5", "1", "1"});
            acceptConditions();
            calculate(f);
            const QImage image = rendered(f, QStringLiteral("calc_case1_dead_end.png"));
            // No product fits: the special type and the reason under it.
            QVERIFY(entries(f).contains(TranslateKey(u"sondertype")));
            QVERIFY(shows(f, image, "stdtypen"));
            QVERIFY(shows(f, image, "lblEyeCatcher"));
        });
        // Case 6.1a with Talix chosen is drawn to show the Talix environment box.
        withCase(QStringLiteral("6.1a"), [&](Tberechform& f) {
            type(f, {"20", "", "1", "100", "1", "30", "200"});
            acceptConditions();
            chooseInChooser("imgtalix");
            f.findChild<QAction*>(QStringLiteral("ActionTypenGroupTalix"))->trigger();
            QApplication::processEvents();
            const QImage image = rendered(f, QStringLiteral("calc_case61a_talix.png"));
            QVERIFY(shows(f, image, "gbUmgebungtalix"));
        });
        withCase(QStringLiteral("1"), [&](Tberechform& f) {
            type(f, {"100", "", "1", "20", "1"});
            acceptConditions();
            // The rod-brake group is chosen with 20 cycles before calculating, and the list and
            // panel must be drawn.
            f.typengroupxChange(bridge::kFVBremsen, false);
            calculate(f);
            const QImage image = rendered(f, QStringLiteral("calc_case1_rodbrake.png"));
            QVERIFY(shows(f, image, "stdtypen"));
            QVERIFY(shows(f, image, "Stw1"));
        });
    }
};

// QTEST_MAIN creates the application object and runs the private slots in order.
QTEST_MAIN(CalcRunTest)
#include "CalcRunTest.moc"
