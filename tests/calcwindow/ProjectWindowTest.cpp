// SPDX-License-Identifier: MIT
// Project files and unit systems on the calculation window, with the real libraries: a case is
// calculated and saved, the file is opened through the main window in a fresh window, and the
// same result list comes back with the stored type chosen; imperial inputs give the products
// of the same metric inputs.
#include "CalcTestSupport.hpp"

#include "bridge/Accessories.hpp"
#include "bridge/ProductGroup.hpp"
#include "calcwindow/berechnungform.hpp"
#include "dialogs/grenzform.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProjectFile.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "shell/hpform.hpp"

#include <algorithm>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <vector>

using namespace calctest;

// Fixture whose slots share one main window, created in initTestCase and deleted in
// cleanupTestCase. Each test opens calculation windows from it through withCase or withProject.
// Tests that change the locale or the unit settings set them back to C and 1 at their end, so the
// next slot starts metric with decimal points.
class ProjectWindowTest : public QObject {
    Q_OBJECT

    Thauptformular* m_main = nullptr;
    // Filled by the responder set in initTestCase and emptied by init before every slot, so a
    // test's count covers only what it opened itself.
    QStringList m_messages; // the warnings and errors shown
    // Project files written by the tests live here; path() builds names inside it, and
    // everyGroupReopensAsSaved reuses one name for each group.
    QTemporaryDir m_dir;

    // Opens a calculation window by picking case `id` in the main window and runs `steps` on it;
    // the result is what inCalculationWindow reports, which every caller wraps in QVERIFY.
    bool withCase(const QString& id, const std::function<void(Tberechform&)>& steps) {
        return inCalculationWindow([&] { m_main->pickCase(id); }, steps);
    }
    // Conditions are accepted before the project is opened, unlike withCase: the reopened window
    // shows its result list without the test calling calculate.
    bool withProject(const QString& path, const std::function<void(Tberechform&)>& steps) {
        acceptConditions();
        return inCalculationWindow([&] { m_main->openProjectFile(path); }, steps);
    }

    // Reads the unit label of an input row by its object name "std" plus the row, e.g. row 1 is
    // "std1", which the tests expect to read "kg" or "lbs".
    static QString unit(Tberechform& f, int row) {
        return f.findChild<QLabel*>(QStringLiteral("std%1").arg(row))->text();
    }
    // chosenRow counts from 1, so a chosen row of 2 reads list item 1; when it is 0 or less the
    // result is an empty string, and a test comparing it then still passes only if both sides had
    // no choice.
    static QString chosen(Tberechform& f) {
        return f.chosenRow() > 0 ? list(f)->item(f.chosenRow() - 1)->text() : QString();
    }
    // `row` is a 0-based list index, so chooseEntry(f, 1) makes chosenRow() 2. The current row is
    // set first and then the item's centre is clicked in the viewport, so the window reacts as it
    // does to a user's click.
    static void chooseEntry(Tberechform& f, int row) {
        list(f)->setCurrentRow(row);
        QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {},
                          list(f)->visualItemRect(list(f)->item(row)).center());
    }
    // Looks the action up by object name; it is null when the window has no action of that name,
    // and the callers dereference it without a check.
    static QAction* action(Tberechform& f, const char* name) {
        return f.findChild<QAction*>(QString::fromLatin1(name));
    }
    // Case 1 with 100 kg at 1 m/s, one absorber and `cycles` per hour.
    static projectfile::Project case1Project(const QString& cycles) {
        projectfile::Project p;
        p.Bewegung = QStringLiteral("Horizontal");
        p.Masse = QStringLiteral("ohne Antriebskraft");
        // The five texts fill input rows 1 to 5 in order: mass 100 in row 1, row 2 left empty,
        // speed 1 in row 3, `cycles` in row 4 and 1 in row 5, the same layout that type() uses in
        // the other tests.
        p.inputs = {QStringLiteral("100"), {}, QStringLiteral("1"), cycles, QStringLiteral("1")};
        return p;
    }
    // Only joins the name to the temporary directory; the file need not exist, which
    // unreadableFileIsReported relies on.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase() {
        // The C locale makes typed and compared numbers use a decimal point; the German tests
        // switch locale and restore C at their end.
        QLocale::setDefault(QLocale::c());
        // Warnings and errors are recorded, and every box is answered without blocking: Yes for
        // confirmations and OK for anything else.
        setMessageResponder([this](const QString& text, MsgKind kind, MsgButtons) {
            if (kind == MsgKind::Warning || kind == MsgKind::Error)
                m_messages << text;
            return kind == MsgKind::Confirmation ? mbYes : mbOK;
        });
        m_main = new Thauptformular;
        // The main window can ask to terminate while it is built; the tests cannot run if it has.
        QVERIFY(!m_main->terminationRequested());
        m_main->show();
        m_main->FormActivate();
        // Unit setting 1 is the metric start that the tests assume (kg, m/s, mm); the tests that
        // set 2 put 1 back.
        shellSettings().DataUnit = 1;
        shellSettings().StrokeUnit = 1;
    }
    void cleanupTestCase() {
        delete m_main;
        // The responder captures `this`, so it is cleared once the fixture's window is gone.
        setMessageResponder(nullptr);
    }
    void init() { m_messages.clear(); }

    // Case 21 is calculated with nine inputs, the second list entry is chosen and the project is
    // saved. A fresh window opened from the file must show the same case, inputs, list and chosen
    // type, with chosenRow 2 because list index 1 was clicked.
    void savedCase21OpensWithTheSameResultsAndItsType() {
        const QString file = path("wagons.txt");
        QStringList saved;
        QString savedType;
        QVERIFY(withCase(QStringLiteral("21"), [&](Tberechform& f) {
            // Nine input rows are filled; rows 6 and 8 ("1000" and "0.5") are compared again after
            // reopening.
            type(f, {"1000", "", "1", "10", "1", "1000", "800", "0.5", "-"});
            acceptConditions();
            calculate(f);
            // At least two entries are needed so that list index 1 exists for chooseEntry.
            QVERIFY(list(f)->count() >= 2);
            chooseEntry(f, 1);
            saved = entries(f);
            savedType = chosen(f);
            QVERIFY(f.saveProjectAs(file));
        }));
        QVERIFY(withProject(file, [&](Tberechform& f) {
            QCOMPARE(f.caseId(), QStringLiteral("21"));
            QCOMPARE(edit(f, 6)->text(), QStringLiteral("1000"));
            QCOMPARE(edit(f, 8)->text(), QStringLiteral("0.5"));
            QCOMPARE(entries(f), saved);
            QCOMPARE(chosen(f), savedType);
            QCOMPARE(f.chosenRow(), 2);
        }));
        // A row close to its rating warns when the calculation chooses it; such warnings name a
        // type of the list. Nothing else may complain.
        for (const QString& message : std::as_const(m_messages)) {
            // Takes the text between the first and second double quote, e.g. a message beginning
            // `"KV10-2": ...` gives KV10-2. A message without quotes gives an empty text and
            // fails.
            const QString named = message.section(u'"', 1, 1);
            // Each recorded message must name, in quotes, a text contained in one of the saved
            // entries; any other warning or error fails the test with the message as its reason.
            const bool ofTheList = !named.isEmpty() &&
                std::any_of(saved.cbegin(), saved.cend(),
                            [&](const QString& e) { return e.contains(named); });
            QVERIFY2(ofTheList, qPrintable(message));
        }
    }

    // The file is written under the C locale with speed "1.5"; read back under German it must show
    // "1,5", so the stored number does not depend on the locale it was saved in.
    void case2UnderAGermanLocaleShowsDecimalCommas() {
        const QString file = path("case2.txt");
        QString savedType;
        QVERIFY(withCase(QStringLiteral("2"), [&](Tberechform& f) {
            type(f, {"100", "", "1.5", "500", "1", "500"});
            acceptConditions();
            calculate(f);
            QVERIFY(list(f)->count() > 0);
            savedType = chosen(f);
            QVERIFY(f.saveProjectAs(file));
        }));
        // The switch comes after saving, so writing happens in C and reading in German.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(withProject(file, [&](Tberechform& f) {
            QCOMPARE(edit(f, 3)->text(), QStringLiteral("1,5"));
            QVERIFY(list(f)->count() > 0);
            QCOMPARE(chosen(f), savedType);
        }));
        QLocale::setDefault(QLocale::c());
    }

    // A project file names a type absent from the calculated list: opening it must report exactly
    // that type and fall back to the first row.
    void aTypeNoLongerInTheListIsReportedAndTheFirstChosen() {
        projectfile::Project p = case1Project(QStringLiteral("500"));
        p.NotStop = projectfile::kNotStopNo;
        p.Type = QStringLiteral("NO-SUCH-TYPE");
        QVERIFY(projectfile::writeProject(path("gone.txt"), p));
        QVERIFY(withProject(path("gone.txt"), [&](Tberechform& f) {
            QVERIFY(list(f)->count() > 0);
            QCOMPARE(f.chosenRow(), 1);
        }));
        // One message only: the unknown type, with nothing else complaining during the open.
        QCOMPARE(m_messages.size(), 1);
        // The report begins with the type in double quotes followed by a colon and a space.
        QVERIFY(m_messages.front().startsWith(QStringLiteral("\"NO-SUCH-TYPE\": ")));
    }

    // A stored emergency stop with a Talix type is restored straight from the file; the
    // emergency-stop dialog must not be shown on the way.
    void emergencyStopWithATalixTypeOpensWithoutTheChooser() {
        projectfile::Project p = case1Project(QStringLiteral("1"));
        p.NotStop = projectfile::kNotStopYes;
        p.Gruppe = bridge::kTalix;
        p.Type = QStringLiteral("G30-100");
        p.talixBoxShown = true;
        p.environment.TalixMedium = true;
        QVERIFY(projectfile::writeProject(path("talix.txt"), p));
        bool chooserShown = false;
        // If the TfrmNotStopp dialog did open, this handler would mark it and reject it, and the
        // check after the open would fail.
        answerNext<TfrmNotStopp>([&](TfrmNotStopp& d) {
            chooserShown = true;
            d.reject();
        });
        QVERIFY(withProject(path("talix.txt"), [&](Tberechform& f) {
            QCOMPARE(f.ProductGroup(), int(bridge::kTalix));
            QVERIFY(f.emergencyStop());
            QCOMPARE(f.EnvironmentText().left(2), QStringLiteral("13"));
            QVERIFY(f.pictureFile().contains(u'T'));
        }));
        QVERIFY(!chooserShown);
    }

    // For each group, case 1 is typed, the group is switched, the project is saved, and the
    // reopened window must show that group and the cycles text.
    void everyGroupReopensAsSaved() {
        struct Case {
            int group;
            const char* action;
        };
        const Case cases[] = {{bridge::kKorvanter, nullptr},
                              {bridge::kFVPositionieren, nullptr},
                              {bridge::kQuon, nullptr},
                              {bridge::kSoftContact, nullptr}};
        for (const Case& c : cases) {
            const QString file = path("group.txt");
            // Removing the previous pass's file means the file reopened below is the one saved for
            // this group.
            QFile::remove(file);
            QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
                type(f, {"100", "", "1", "20", "1"});
                // The group is switched after typing and before saving, so ProductGroup() after
                // reopening can only match if the file stored it.
                f.typengroupxChange(c.group, false);
                QVERIFY(f.saveProjectAs(file));
            }));
            QVERIFY(withProject(file, [&](Tberechform& f) {
                QCOMPARE(f.ProductGroup(), c.group);
                QCOMPARE(edit(f, 4)->text(), QStringLiteral("20"));
            }));
        }
    }

    // Switching units converts the shown texts and back: 100 kg × 2.204623 = 220.4623 lbs, 1 m/s =
    // 3.28084 ft/sec, 20 °C × 9/5 + 32 = 68 °F, and the spin box limit 150 °C becomes 150 × 9/5 +
    // 32 = 302 °F.
    void switchingUnitsTwiceGivesTheTextsBack() {
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            f.setTechnicalDataUnits(true);
            QCOMPARE(edit(f, 1)->text(), QStringLiteral("220.4623"));
            QCOMPARE(unit(f, 1), QStringLiteral("lbs"));
            QCOMPARE(edit(f, 3)->text(), QStringLiteral("3.28084"));
            QCOMPARE(unit(f, 3), QStringLiteral("ft/sec"));
            QCOMPARE(edit(f, 2)->text(), QString()); // an empty edit stays empty
            QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("edTemperature"))->text(),
                     QStringLiteral("68"));
            QCOMPARE(f.findChild<QSpinBox*>(QStringLiteral("udTemperature"))->maximum(), 302);
            f.setTechnicalDataUnits(false);
            // Back in metric the typed texts return unchanged, "100" and "1", rather than 220.4623
            // converted back and rounded.
            QCOMPARE(edit(f, 1)->text(), QStringLiteral("100"));
            QCOMPARE(unit(f, 1), QStringLiteral("kg"));
            QCOMPARE(edit(f, 3)->text(), QStringLiteral("1"));
            QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("edTemperature"))->text(),
                     QStringLiteral("20"));
            QCOMPARE(f.findChild<QSpinBox*>(QStringLiteral("udTemperature"))->maximum(), 150);
        }));
    }

    // 100 kg shown as 220.4623 lbs is still exactly 100 kg: the same products in both systems,
    // and a typed imperial value is converted once, as typed.
    void aUnitSwitchKeepsTheExactValues() {
        // After the switch, 220.4623 lbs must still calculate as exactly 100 kg: the entries equal
        // the metric ones, and metricValue returns 100.0 and 1.0 without a rounding error.
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            const QStringList metric = entries(f);
            QVERIFY(!metric.isEmpty());
            f.setTechnicalDataUnits(true);
            QCOMPARE(edit(f, 1)->text(), QStringLiteral("220.4623"));
            calculate(f);
            QCOMPARE(entries(f), metric);
            QCOMPARE(f.inputs().metricValue(1), std::optional<double>(100.0));
            QCOMPARE(f.inputs().metricValue(3), std::optional<double>(1.0));
            // Typed in lbs: converted once from the text typed, and given back as typed.
            type(f, {"330"});
            f.setTechnicalDataUnits(false);
            // 330 lbs / 2.204623 ≈ 149.6855 kg, shown to four decimals.
            QCOMPARE(edit(f, 1)->text(), QStringLiteral("149.6855"));
            f.setTechnicalDataUnits(true);
            // Back in imperial, the typed "330" returns instead of 149.6855 × 2.204623 converted
            // again.
            QCOMPARE(edit(f, 1)->text(), QStringLiteral("330"));
            f.setTechnicalDataUnits(false);
        }));
    }

    // The limits window writes its numbers as the window does (a German decimal comma) and
    // shows the user's value between the limits.
    void limitsAreWrittenLikeTheWindowWithTheUsersValue() {
        // In a German session the speed is typed with a decimal comma; the limits dialog must
        // write its limits with commas and show the value as typed.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            type(f, {"100", "", "1,5", "500", "1"});
            acceptConditions();
            calculate(f);
            QVERIFY(list(f)->count() > 0);
            QString low, value, high;
            // The handler is registered before the button is clicked, so it is ready when the
            // dialog opens; it copies the three labels and accepts.
            answerNext<Tgrenzformular>([&](Tgrenzformular& d) {
                low = d.findChild<QLabel*>(QStringLiteral("min"))->text();
                value = d.findChild<QLabel*>(QStringLiteral("wert"))->text();
                high = d.findChild<QLabel*>(QStringLiteral("max"))->text();
                d.accept();
            });
            QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("SpeedButton6")),
                              Qt::LeftButton);
            QVERIFY2(low.contains(u',') && high.contains(u','), qPrintable(low + u' ' + high));
            // The user's value appears as "1,5", the text that was typed.
            QCOMPARE(value, QStringLiteral("1,5"));
        }));
        QLocale::setDefault(QLocale::c());
    }

    // The accessories chosen for the chosen type come back with the project.
    void chosenAccessoriesComeBackWithTheProject() {
        const QString file = path("accessories.txt");
        QStringList chosenBefore;
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            QVERIFY(!f.chosenAccessories().empty());
            // Unchoose the first proposed accessory: a choice of the user's own.
            bridge::AccessoryGrid* grid = bridge::accessoryLists().grid(f.chosenRow() - 1);
            QVERIFY(grid);
            const QString firstChosen = f.chosenAccessories().front().article;
            // choose is called with an empty list before one accessory is chosen by hand; the
            // reopened project must then list only the hand-chosen article.
            grid->choose({}, bridge::AccessoryTexts::current());
            // Toggles at most one row, because chosenBefore stops being empty after the first
            // toggle: a selectable row not already marked yes and not the first proposed article.
            // If no row qualifies, both lists stay empty and still compare equal.
            for (int r = 1; r < grid->rowCount(); ++r)
                if (grid->selectable(r) && grid->cell(bridge::AccChoice, r) !=
                                               bridge::AccessoryTexts::current().yes &&
                    grid->cell(bridge::AccArticle, r) != firstChosen && chosenBefore.isEmpty()) {
                    grid->toggle(r, bridge::AccessoryTexts::current());
                    chosenBefore << grid->cell(bridge::AccArticle, r);
                }
            QVERIFY(f.saveProjectAs(file));
        }));
        QVERIFY(withProject(file, [&](Tberechform& f) {
            QStringList chosenAfter;
            for (const bridge::ChosenAccessory& a : f.chosenAccessories())
                chosenAfter << a.article;
            QCOMPARE(chosenAfter, chosenBefore);
        }));
        // Saving and reopening with a hand-chosen accessory must raise no warning or error.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'\n')));
    }

    // The customer of an opened project stays with it: a new case afterwards starts with the
    // project data the user had before.
    void projectDataDoNotFollowIntoANewCase() {
        // The user's own project data are set first; opening the project replaces them with the
        // customer's only while its window is open.
        shellSettings().project = ProjectData{};
        shellSettings().project.Firma1 = QStringLiteral("Eigene Firma");
        projectfile::Project p = case1Project(QStringLiteral("500"));
        p.projectData.Firma1 = QStringLiteral("Kunde des Projekts");
        QVERIFY(projectfile::writeProject(path("customer.txt"), p));
        QVERIFY(withProject(path("customer.txt"), [&](Tberechform&) {
            QCOMPARE(shellSettings().project.Firma1, QStringLiteral("Kunde des Projekts"));
        }));
        // A new case afterwards must see the user's firm both in the settings and in the project
        // it would save.
        QVERIFY(withCase(QStringLiteral("2"), [&](Tberechform& f) {
            QCOMPARE(shellSettings().project.Firma1, QStringLiteral("Eigene Firma"));
            QCOMPARE(f.projectToSave().projectData.Firma1, QStringLiteral("Eigene Firma"));
        }));
    }

    // Enter in an input row calculates; a pasted text that is no number is refused whole.
    void enterCalculatesAndJunkIsNotPasted() {
        // Enter in row 5 calculates without calculate(). Pasting replaces the whole selection or
        // nothing: "2abc.5" leaves speed at "1", "1e3" is refused in the whole-number cycles row,
        // and "2.5e1" is taken for mass and reads as 25 after Enter.
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            QTest::keyClick(edit(f, 5), Qt::Key_Return);
            // Lets the work queued by the key press run before the list is checked.
            QApplication::processEvents();
            QVERIFY(list(f)->isVisible());
            QVERIFY(list(f)->count() > 0);
            QApplication::clipboard()->setText(QStringLiteral("2abc.5"));
            edit(f, 3)->selectAll();
            edit(f, 3)->paste();
            QCOMPARE(edit(f, 3)->text(), QStringLiteral("1"));
            QApplication::clipboard()->setText(QStringLiteral("1e3"));
            edit(f, 4)->selectAll();
            edit(f, 4)->paste(); // cycles take whole numbers only
            QCOMPARE(edit(f, 4)->text(), QStringLiteral("500"));
            QApplication::clipboard()->setText(QStringLiteral("2.5e1"));
            edit(f, 1)->selectAll();
            edit(f, 1)->paste();
            QCOMPARE(edit(f, 1)->text(), QStringLiteral("2.5e1"));
            QTest::keyClick(edit(f, 1), Qt::Key_Return);
            QApplication::processEvents();
            QCOMPARE(f.inputs().value(1), 25.0);
        }));
    }

    // 220.462 lbs and 3.2808 ft/sec are about 100 kg and 1 m/s; typed in an imperial window they
    // must give the same entries as the metric case.
    void imperialInputsGiveTheProductsOfTheSameMetricInputs() {
        QStringList metric;
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            metric = entries(f);
        }));
        QVERIFY(!metric.isEmpty());
        // Unit setting 2 is set before the window opens, so it starts imperial, as the checked
        // action and the lbs label show.
        shellSettings().DataUnit = 2;
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            QVERIFY(action(f, "miTechnicalData")->isChecked());
            QCOMPARE(unit(f, 1), QStringLiteral("lbs"));
            type(f, {"220.462", "", "3.2808", "500", "1"});
            acceptConditions();
            calculate(f);
            QCOMPARE(entries(f), metric);
            // The results are shown in imperial units.
            QCOMPARE(f.findChild<QLabel*>(QStringLiteral("StaticText55"))->text(),
                     QStringLiteral("in lbs"));
            QCOMPARE(f.findChild<QLabel*>(QStringLiteral("StaticText65"))->text(),
                     QStringLiteral("ft/sec"));
            // W1 = 50 Nm = 442.5 in lbs.
            QVERIFY(f.findChild<QLabel*>(QStringLiteral("Stw1"))->text().startsWith(u"442"));
        }));
        // Restores the metric start for the following tests.
        shellSettings().DataUnit = 1;
    }

    // The user's unit choices outlive the program run; they are not the country's start units.
    void unitChoicesAreKeptForTheNextStart() {
        // Reads the stored unit systems again on each call, so every check sees the file as the
        // last trigger left it.
        const auto stored = [] {
            return settings::readUnitSystems(settings::openSettingsIni(), shellSettings().CountryCode);
        };
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            action(f, "miTechnicalData")->trigger();
            QCOMPARE(stored().dataUnit, 2);
            // Choosing imperial data leaves the stroke unit at 1 until its own action is
            // triggered.
            QCOMPARE(stored().strokeUnit, 1); // each choice on its own
            action(f, "miHubVorwahl")->trigger();
            QCOMPARE(stored().strokeUnit, 2);
        }));
        // The next window (and the next start) begins with them.
        QVERIFY(withCase(QStringLiteral("2"), [&](Tberechform& f) {
            QVERIFY(action(f, "miTechnicalData")->isChecked());
            QVERIFY(action(f, "miHubVorwahl")->isChecked());
            // Triggering both actions again puts the stored choices back to 1, and the checks
            // after the window confirm it, so later tests and starts begin metric.
            action(f, "miTechnicalData")->trigger();
            action(f, "miHubVorwahl")->trigger();
        }));
        QCOMPARE(stored().dataUnit, 1);
        QCOMPARE(stored().strokeUnit, 1);
        QCOMPARE(shellSettings().DataUnit, 1);
    }

    void inchStrokesListTheInchEntries() {
        QVERIFY(withCase(QStringLiteral("1"), [&](Tberechform& f) {
            auto* box = f.findChild<QComboBox*>(QStringLiteral("hubbox"));
            // The last entry is kept before the switch so the restored list can be compared with
            // it.
            const QString mmEntry = box->itemText(box->count() - 1);
            f.setInchStrokes(true);
            // With inch strokes the stroke unit reads 2, the box shows "Auto" and the last entry
            // changes.
            QCOMPARE(f.strokeUnit(), 2);
            QCOMPARE(box->currentText(), QStringLiteral("Auto"));
            QCOMPARE(f.findChild<QLabel*>(QStringLiteral("stHubmm"))->text(), QStringLiteral("inches"));
            QVERIFY(box->itemText(box->count() - 1) != mmEntry);
            QVERIFY(f.EnvironmentText().endsWith(u'2'));
            f.setInchStrokes(false);
            QCOMPARE(box->itemText(box->count() - 1), mmEntry);
        }));
    }

    // An imperial calculation and the project reopened in a German metric session, as they are
    // drawn: both show their result list and panel (kept in QEL_SCREENSHOT_DIR when set).
    void screenshot() {
        // An imperial case 2 is calculated, its third entry chosen and saved, then reopened in a
        // metric, German session. The reopened project must keep lbs and its type, and both images
        // must show the list and the Stw1 panel drawn.
        shellSettings().DataUnit = 2;
        QString type;
        QVERIFY(withCase(QStringLiteral("2"), [&](Tberechform& f) {
            // Qualified with calctest:: because the local QString `type` hides the helper of that
            // name.
            calctest::type(f, {"220", "", "3.3", "500", "1", "100"});
            acceptConditions();
            calculate(f);
            // List index 2, so the window's chosen row becomes 3.
            chooseEntry(f, 2);
            type = chosen(f);
            const QImage image = rendered(f, QStringLiteral("calc_case2_imperial.png"));
            // The image is in device pixels, e.g. an 800 × 600 window at ratio 2 gives 1600 ×
            // 1200.
            QCOMPARE(image.size(), f.size() * image.devicePixelRatio());
            QCOMPARE(unit(f, 1), QStringLiteral("lbs"));
            QVERIFY(drawnWithContent(f, list(f), image));
            QVERIFY(drawnWithContent(f, f.findChild<QLabel*>(QStringLiteral("Stw1")), image));
            QVERIFY(f.saveProjectAs(path("shot.txt")));
        }));
        shellSettings().DataUnit = 1;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(withProject(path("shot.txt"), [&](Tberechform& f) {
            const QImage image = rendered(f, QStringLiteral("calc_case2_reopened.png"));
            // The project keeps its units and its chosen type.
            QCOMPARE(unit(f, 1), QStringLiteral("lbs"));
            QCOMPARE(chosen(f), type);
            QVERIFY(drawnWithContent(f, list(f), image));
            QVERIFY(drawnWithContent(f, f.findChild<QLabel*>(QStringLiteral("Stw1")), image));
        }));
        QLocale::setDefault(QLocale::c());
    }

    // A path in the temporary directory that was never written: opening it must give exactly one
    // message, which names the file.
    void unreadableFileIsReported() {
        m_main->openProjectFile(path("missing.txt"));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.front().contains(QStringLiteral("missing.txt")));
    }
};

// QTEST_MAIN builds the application and runs the slots in declaration order, with init before each
// test.
QTEST_MAIN(ProjectWindowTest)
#include "ProjectWindowTest.moc"
