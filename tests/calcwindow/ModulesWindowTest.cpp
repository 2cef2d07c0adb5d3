// SPDX-License-Identifier: MIT
// What an engineer reaches from the calculation window's tool bar and row descriptions, with
// the real libraries and tables: the accessories window after a calculation, the product
// information document, the drive-force, speed and drop-height calculators and the friction
// table with their take-over into the input rows.
#include "CalcTestSupport.hpp"

#include "bridge/Accessories.hpp"
#include "bridge/Assign.hpp"
#include "bridge/Results.hpp"
#include "calcwindow/berechnungform.hpp"
#include "dialogs/Accessories.hpp"
#include "dialogs/Reibwert.hpp"
#include "dialogs/fallhoehe.hpp"
#include "dialogs/geschw.hpp"
#include "dialogs/kraft.hpp"
#include "shell/Links.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "shell/hpform.hpp"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

using namespace calctest;

namespace {

// Every target handed to the desktop opener by recordOpen, in call order. It is cleared by init
// before each test function.
QStringList g_opened; // documents opened through the desktop

// Returning true makes the calling code treat the document as opened, so no failure message is
// raised.
bool recordOpen(const QString& target) {
    g_opened << target;
    return true;
}

// Finds a line edit by object name. The result is null if the name is not present.
QLineEdit* edit(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }

} // namespace

// One main window, built in initTestCase after the message, URL and PDF-viewer hooks are
// installed, serves every test. Each test opens a case through withCase and works inside its
// calculation window. m_messages and g_opened are reset by init so each test sees only its own
// messages and opened documents.
class ModulesWindowTest : public QObject {
    Q_OBJECT

    Thauptformular* m_main = nullptr;
    // Texts of every message box shown. The responder answers each with Yes.
    QStringList m_messages;

    // inCalculationWindow reports whether the calculation window of the picked case opened, and
    // the steps run with that window.
    void withCase(const QString& id, const std::function<void(Tberechform&)>& steps) {
        const bool ran = inCalculationWindow([&] { m_main->pickCase(id); }, steps);
        QVERIFY2(ran, qPrintable(QStringLiteral("case %1 was not opened").arg(id)));
    }
    // The conditions of use are answered before every calculation of these tests.
    static void calculate(Tberechform& f) {
        // This static member hides calctest::calculate inside the class, so the tests' plain calls
        // come here. The qualified call below is what reaches the shared helper instead of
        // recursing.
        acceptConditions();
        calctest::calculate(f);
    }
    // Uses the action's object name as the failure message when the action is missing or disabled.
    static void trigger(Tberechform& f, const char* action) {
        QAction* a = f.findChild<QAction*>(QString::fromLatin1(action));
        QVERIFY2(a && a->isEnabled(), action);
        a->trigger();
    }
    // Clicks the label st<n>, the description of input row n. Rows 3, 6 and 7 below open their
    // calculator or table this way.
    static void clickDescription(Tberechform& f, int n) {
        QTest::mouseClick(f.findChild<QLabel*>(QStringLiteral("st%1").arg(n)), Qt::LeftButton);
    }

private slots:
    // The hooks go in before the main window is built, so anything shown during start-up is
    // recorded and no real viewer or desktop handler is called.
    void initTestCase() {
        setMessageResponder([this](const QString& text, MsgKind, MsgButtons) {
            m_messages << text;
            return mbYes;
        });
        setUrlOpener(&recordOpen);
        setPdfViewerCheck([] { return true; });
        m_main = new Thauptformular;
        QVERIFY(!m_main->terminationRequested());
        m_main->show();
        m_main->FormActivate();
    }
    // The window is deleted before the hooks are cleared, so anything it shows while closing still
    // goes to the recording responder.
    void cleanupTestCase() {
        delete m_main;
        setMessageResponder(nullptr);
        setUrlOpener(nullptr);
        setPdfViewerCheck(nullptr);
    }
    void init() {
        m_messages.clear();
        g_opened.clear();
    }

    void toolBarInItsOrder() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            // Each command by the name of its button, or of its action where the button has none.
            auto* bar = f.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
            QStringList names;
            for (QAction* a : bar->actions()) {
                const QWidget* w = bar->widgetForAction(a);
                // Takes the button's name when it has one starting with "ToolButton", otherwise
                // the action's own name.
                const QString name = w && w->objectName().startsWith(u"ToolButton") ? w->objectName()
                                                                                     : a->objectName();
                // Drops separators and every other bar entry, so only the order of the named
                // commands is compared.
                if (name.startsWith(u"ToolButton"))
                    names << name;
            }
            QCOMPARE(names, QStringList({QStringLiteral("ToolButton2"), QStringLiteral("ToolButton1"),
                                         QStringLiteral("ToolButton3"), QStringLiteral("ToolButton4"),
                                         QStringLiteral("ToolButton5"), QStringLiteral("ToolButton6"),
                                         QStringLiteral("ToolButtonKurven"),
                                         QStringLiteral("ToolButtonVergleich")}));
            // "Info Druck" is a choice of the print drop-down, not of the settings.
            QAction* info = f.findChild<QAction*>(QStringLiteral("actnInfoDruck"));
            QVERIFY(f.findChild<QToolButton*>(QStringLiteral("ToolButton4"))->menu()->actions().contains(info));
            QVERIFY(!f.findChild<QMenu*>(QStringLiteral("mEinstellungen"))->actions().contains(info));
            // The menus in their order.
            QStringList menus;
            // Every top-level entry of the menu bar must carry a menu, since its object name is
            // read without a check.
            for (QAction* a : f.findChild<QMenuBar*>(QStringLiteral("berechMenu"))->actions())
                menus << a->menu()->objectName();
            QCOMPARE(menus, QStringList({QStringLiteral("mDatei"), QStringLiteral("mDienste"),
                                         QStringLiteral("mEinstellungen"), QStringLiteral("mInfo")}));
            // The project data button says what it is for.
            QAction* projekt = f.findChild<QAction*>(QStringLiteral("ToolButton3"));
            QCOMPARE(projekt->text(), TranslateKey(u"c_Projektdaten"));
            QCOMPARE(projekt->toolTip(), TranslateKey(u"h_Projektdaten"));
        });
    }

    void accessoriesChosenInTheWindowStayInTheGrid() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            calculate(f);
            QVERIFY(list(f)->count() > 0);
            QString chosenArticle;
            bool shown = false;
            // The handler is registered before the action is triggered below, and it runs on the
            // next TfrmAccessories that opens.
            answerNext<TfrmAccessories>([&](TfrmAccessories& w) {
                QTableView* v = w.findChild<QTableView*>(QStringLiteral("sgAccessories0"));
                QVERIFY(v && v->isVisible());
                QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblTyp"))->text(), list(f)->item(0)->text());
                const bridge::AccessoryGrid* g = bridge::accessoryLists().grid(0);
                QVERIFY(g && g->rowCount() > 2);
                // The first selectable accessory that is not chosen yet, chosen with the space key.
                int pick = -1;
                // The search starts at row 1, skipping row 0. "Chosen" is judged against the
                // translated "yes" text, so the pick is the first free, ungrouped, selectable row.
                for (int r = 1; r < g->rowCount() && pick < 0; ++r)
                    if (g->selectable(r) && !g->grouped(r) && !g->chosen(r, TranslateKey(u"c_ja")))
                        pick = r;
                QVERIFY(pick > 0);
                // Making the row current is enough to fill lblZubehoer with its article. The space
                // key below then chooses it.
                v->setCurrentIndex(v->model()->index(pick, 0));
                QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblZubehoer"))->text(), g->cell(bridge::AccArticle, pick));
                // The pictures of the type and of the selected accessory.
                QVERIFY(!w.findChild<QLabel*>(QStringLiteral("imgTyp"))->pixmap().isNull());
                QVERIFY(!w.findChild<QLabel*>(QStringLiteral("imgZubehoer"))->pixmap().isNull());
                QTest::keyClick(v, Qt::Key_Space);
                chosenArticle = g->cell(bridge::AccArticle, pick);
                shown = true;
                w.accept();
            });
            trigger(f, "actZubehoer");
            QVERIFY(shown);
            bool found = false;
            // After the dialog is accepted, the window's own list of chosen accessories must hold
            // the article picked in the grid.
            for (const bridge::ChosenAccessory& a : f.chosenAccessories())
                found = found || a.article == chosenArticle;
            QVERIFY2(found, qPrintable(chosenArticle));
        });
    }

    void typeInfoOpensTheDataSheetOfTheSeries() {
        withCase(QStringLiteral("1"), [this](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            calculate(f);
            m_messages.clear();
            trigger(f, "actTypenInfo");
            // Exactly one document is opened. It must lie under the catalogue folder, be a PDF,
            // exist on disk, and raise no message.
            QCOMPARE(g_opened.size(), 1);
            QVERIFY2(g_opened[0].startsWith(shellSettings().CatalogFolder) && g_opened[0].endsWith(u".pdf"),
                     qPrintable(g_opened[0]));
            QVERIFY(QFileInfo(g_opened[0]).isFile());
            QVERIFY(m_messages.isEmpty());
        });
    }

    void doubleClickOnAResultOpensItsProductInformation() {
        withCase(QStringLiteral("1"), [this](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            calculate(f);
            QListWidget* l = list(f);
            QVERIFY(l->count() > 1);
            m_messages.clear();
            const QPoint second = l->visualItemRect(l->item(1)).center();
            // A single click shows the entry and opens nothing.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, second);
            QCOMPARE(l->currentRow(), 1);
            QVERIFY(g_opened.isEmpty());
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, second);
            QCOMPARE(l->currentRow(), 1);
            QCOMPARE(g_opened.size(), 1);
            QVERIFY2(g_opened[0].endsWith(u".pdf"), qPrintable(g_opened[0]));
            QVERIFY(m_messages.isEmpty());
            // The document of the tool button for the same entry.
            trigger(f, "actTypenInfo");
            QCOMPARE(g_opened.size(), 2);
            QCOMPARE(g_opened[1], g_opened[0]);
        });
    }

    // Without a program for PDF files the data sheet is there but cannot be shown: the message
    // says so and names the file, rather than calling it missing.
    void typeInfoWithoutPdfViewerSaysSo() {
        // The check is switched off before the case opens and switched back after it, so the later
        // tests again see a PDF program.
        setPdfViewerCheck([] { return false; });
        withCase(QStringLiteral("1"), [this](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1"});
            calculate(f);
            m_messages.clear();
            trigger(f, "actTypenInfo");
            QVERIFY(g_opened.isEmpty());
            QCOMPARE(m_messages.size(), 1);
            QVERIFY(m_messages[0].contains(TranslateKey(u"c_KeinPdfProgramm")));
            QVERIFY(m_messages[0].contains(shellSettings().CatalogFolder));
            QVERIFY(!m_messages[0].contains(TranslateKey(u"DateiNichtGefunden1")));
        });
        setPdfViewerCheck([] { return true; });
    }

    void forceCalculatorShowsBothMotionsAndTakesOverIntoRow6() {
        withCase(QStringLiteral("2"), [](Tberechform& f) {
            type(f, {"100", "", "1", "500", "1", "500"});
            calculate(f);
            QVERIFY(list(f)->isVisible());
            answerNext<Tkraftform>([&](Tkraftform& k) {
                // Opening from Module withdraws the results.
                QVERIFY(!list(f)->isVisible());
                // A 50 mm piston at 6 bar pushes 0.6 N/mm² × π × 25² mm² ≈ 1178 N. Retracting
                // loses the 20 mm rod: 1178 × (2500 − 400) / 2500 ≈ 990.
                k.findChild<QAction*>(QStringLiteral("miISO_8"))->trigger(); // 50 (20)
                QCOMPARE(edit(k, "edKraft")->text(), QStringLiteral("1178"));
                QCOMPARE(k.findChild<QLabel*>(QStringLiteral("lblNorm"))->text(), QStringLiteral("ISO 6431 / 6432  50 (20)"));
                QTest::mouseClick(k.findChild<QRadioButton*>(QStringLiteral("rbEinfahrend")), Qt::LeftButton);
                QCOMPARE(edit(k, "edKraft")->text(), QStringLiteral("990"));
                // Typing removes the standard designation; junk keys are dropped.
                QTest::keyClicks(edit(k, "edDruck"), QStringLiteral("x"));
                QCOMPARE(edit(k, "edDruck")->text(), QStringLiteral("6"));
                QTest::keyClick(edit(k, "edDruck"), Qt::Key_Backspace);
                QTest::keyClicks(edit(k, "edDruck"), QStringLiteral("6"));
                QVERIFY(k.findChild<QLabel*>(QStringLiteral("lblNorm"))->text().isEmpty());
                QTest::mouseClick(k.findChild<QPushButton*>(QStringLiteral("bbtnUebernehmen")), Qt::LeftButton);
            });
            trigger(f, "miAntriebskraftberechnen");
            // Row 6 receives the last force shown, the retracting 990. The chosen piston diameter
            // is also kept in the shell settings.
            QCOMPARE(edit(f, 6)->text(), QStringLiteral("990"));
            QCOMPARE(f.inputs().value(6), 990.0);
            QCOMPARE(shellSettings().pistonDiameter, QStringLiteral("50"));
        });
    }

    // For case 6.1a the calculator opens from row 7's description. 32 mm at 6 bar gives 0.6 × π ×
    // 16² ≈ 483. In case 1 the take-over button stays disabled although a force is still computed.
    void forceGoesIntoRow7ForCase61aAndIsNotOfferedForCase1() {
        withCase(QStringLiteral("6.1a"), [](Tberechform& f) {
            answerNext<Tkraftform>([](Tkraftform& k) {
                k.findChild<QAction*>(QStringLiteral("miISO_6"))->trigger(); // 32 (12)
                QCOMPARE(edit(k, "edKraft")->text(), QStringLiteral("483"));
                QTest::mouseClick(k.findChild<QPushButton*>(QStringLiteral("bbtnUebernehmen")), Qt::LeftButton);
            });
            clickDescription(f, 7);
            QCOMPARE(edit(f, 7)->text(), QStringLiteral("483"));
        });
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            bool checked = false;
            answerNext<Tkraftform>([&](Tkraftform& k) {
                QVERIFY(!k.findChild<QPushButton*>(QStringLiteral("bbtnUebernehmen"))->isEnabled());
                QVERIFY(!edit(k, "edKraft")->text().isEmpty());
                checked = true;
                k.reject();
            });
            trigger(f, "miAntriebskraftberechnen");
            QVERIFY(checked);
        });
    }

    // Index 4 is the fifth of the 12 rows, matching the key's Cells[0,5]. A double click takes its
    // value, 0.35, written with the current decimal separator.
    void frictionValueLandsInRow6() {
        withCase(QStringLiteral("4"), [](Tberechform& f) {
            QVERIFY(f.findChild<QAction*>(QStringLiteral("miReibwerte"))->isVisible());
            answerNext<TfrmReibwert>([](TfrmReibwert& r) {
                auto* grid = r.findChild<QTableWidget*>(QStringLiteral("sgReibwert"));
                QCOMPARE(grid->rowCount(), 12);
                QCOMPARE(grid->item(4, 0)->text(), TranslateKey(u"sgReibwert.Cells[0,5]"));
                grid->setCurrentCell(4, 0);
                emit grid->cellDoubleClicked(4, 0);
            });
            clickDescription(f, 6);
            QCOMPARE(edit(f, 6)->text(), QStringLiteral("0") + bridge::decimalSeparator() + QStringLiteral("35"));
        });
    }

    void speedAndDropHeightGoIntoRow3() {
        withCase(QStringLiteral("2"), [](Tberechform& f) {
            answerNext<Tgeschwform>([](Tgeschwform& g) {
                QTest::keyClicks(edit(g, "edWeg"), QStringLiteral("300"));
                // With no time entered, the speed field shows 0. The expected 1.2 after 0.5 s
                // equals 2 × 0.3 / 0.5.
                QCOMPARE(edit(g, "edGeschw")->text(), QStringLiteral("0")); // no time yet
                QTest::keyClicks(edit(g, "edZeit"), QStringLiteral("0.5"));
                QCOMPARE(edit(g, "edGeschw")->text(), bridge::formatFixed(1.2, 3, bridge::decimalSeparator()));
                QTest::mouseClick(g.findChild<QPushButton*>(QStringLiteral("bbtnUebernehmen")), Qt::LeftButton);
            });
            clickDescription(f, 3);
            QCOMPARE(f.inputs().value(3), 1.2);
        });
        withCase(QStringLiteral("6"), [](Tberechform& f) {
            answerNext<Tfallhoeheform>([](Tfallhoeheform& d) {
                QTest::keyClicks(edit(d, "edGeschw"), QStringLiteral("2"));
                // A 2 m/s impact matches a drop of 2² / (2 × 9.81) ≈ 0.204, which row 3 takes
                // over.
                QCOMPARE(edit(d, "edHoehe")->text(), bridge::formatFixed(0.204, 3, bridge::decimalSeparator()));
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("bbtnUebernehmen")), Qt::LeftButton);
            });
            trigger(f, "miFallhoeheGeschwindigkeit");
            QCOMPARE(f.inputs().value(3), 0.204);
        });
    }
};

QTEST_MAIN(ModulesWindowTest)
#include "ModulesWindowTest.moc"
