// SPDX-License-Identifier: MIT
// The calculation window as the main window sets it up for a picked case.
#include "ProgramFolderFixture.hpp"

#include "calcwindow/ResultListDelegate.hpp"
#include "calcwindow/berechnungform.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <cmath>

// Each private slot is run by the QtTest runner as one test function, with initTestCase run once
// before all of them; the helpers above the slots are not run as tests.
class CalcWindowTest : public QObject {
    Q_OBJECT

    static CaseSetup setupFor(const QString& id, int dataUnit = 1) {
        CaseSetup s;
        // The id must be one that findCase finds, because its result is dereferenced directly; the
        // caption is the case's German caption.
        s.caseInfo = *findCase(id);
        s.caption = s.caseInfo.germanCaption;
        // QEL_PROGRAM_DIR is joined to "/pictures/" by string-literal concatenation at compile
        // time, so the folder is fixed when the test is built.
        s.pictureFolder = QStringLiteral(QEL_PROGRAM_DIR "/pictures/");
        // The default of 1 gives the metric unit texts checked in case 9; case 7 passes 2 and gets
        // lb-ft-sec² and °F.
        s.dataUnit = dataUnit;
        return s;
    }
    // Visibility of rows 1..10 as a text of '1' and '0' (the edit of each row decides).
    static QString visibleRows(const Tberechform& f) {
        QString out;
        // isVisibleTo(&f) asks about visibility relative to the form, so the pattern is right even
        // though most tests never show the window; "1011111110" means rows 2 and 10 are hidden.
        for (int i = 1; i <= kInputRows; ++i)
            out += f.row(i).ste->isVisibleTo(&f) ? u'1' : u'0';
        return out;
    }

private slots:
    void initTestCase() {
        // Keys as their own texts make the row tables visible in the labels.
        QStringList keys;
        for (const QString& k : {QStringLiteral("fall1st1"), QStringLiteral("fall1stf1"),
                                 QStringLiteral("c_min"), QStringLiteral("c_max"),
                                 QStringLiteral("fall1std1"), QStringLiteral("fall20stf1"),
                                 QStringLiteral("fall20stf3"), QStringLiteral("fall1st3"),
                                 QStringLiteral("c_AntriebskraftGesamt"), QStringLiteral("fall3st8"),
                                 QStringLiteral("fall20stf7"), QStringLiteral("fall1stf1j")})
            keys << k;
        // Each key is assigned itself as its text, so a label shows which key it was given; a key
        // missing from this list shows as "******", as row 8 of case 20 checks.
        currentTranslations().assign(keys, keys);
    }

    void case20ThenCase1InTheSameWindow() {
        // One form is set up for two cases in turn, so the second setup must undo the row
        // visibility and texts left by the first.
        Tberechform f;
        QVERIFY(f.setupForCase(setupFor(QStringLiteral("20"))));
        QCOMPARE(visibleRows(f), QStringLiteral("1011111110"));
        QCOMPARE(f.row(1).stf->text(), QStringLiteral("fall20stf1"));
        QCOMPARE(f.row(3).stf->text(), QStringLiteral("fall20stf3"));
        QCOMPARE(f.row(6).st->text(), QStringLiteral("c_AntriebskraftGesamt"));
        QCOMPARE(f.row(7).st->text(), QStringLiteral("fall1st1"));
        QCOMPARE(f.row(7).stf->text(), QStringLiteral("fall20stf7"));
        QCOMPARE(f.row(9).st->text(), QStringLiteral("fall3st8"));
        QCOMPARE(f.row(8).std_->text(), QStringLiteral("******")); // fall1std3 is not in the table

        QVERIFY(f.setupForCase(setupFor(QStringLiteral("1"))));
        // Rows 6 to 10, visible under case 20 except row 10, must be hidden again for case 1.
        QCOMPARE(visibleRows(f), QStringLiteral("1111100000"));
        // Case 1 builds the row texts of rows 1 and 2 from two keys joined by a space.
        QCOMPARE(f.row(1).stf->text(), QStringLiteral("fall1stf1 c_min"));
        QCOMPARE(f.row(2).stf->text(), QStringLiteral("fall1stf1 c_max"));
        QVERIFY(!f.row(2).st->isVisibleTo(&f)); // row 2 shares row 1's description
        QCOMPARE(f.CaseCaption(), QStringLiteral("Masse ohne Antriebskraft"));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("einsatzfall"))->text(),
                 QStringLiteral("Masse ohne Antriebskraft"));
        QCOMPARE(f.pictureFile(), QStringLiteral("1_600.jpg"));
    }

    void rowTablesOfEveryCase_data() {
        QTest::addColumn<QString>("caseId");
        QTest::addColumn<QString>("rows");
        // Each row pairs a case id with its expected visibility pattern; rowTablesOfEveryCase runs
        // once per row with a fresh form.
        QTest::newRow("2") << QStringLiteral("2") << QStringLiteral("1111110000");
        QTest::newRow("3") << QStringLiteral("3") << QStringLiteral("1111111100");
        QTest::newRow("6") << QStringLiteral("6") << QStringLiteral("1111110000");
        QTest::newRow("6.1") << QStringLiteral("6.1") << QStringLiteral("1111111000");
        QTest::newRow("9") << QStringLiteral("9") << QStringLiteral("1111111110");
        QTest::newRow("10") << QStringLiteral("10") << QStringLiteral("1111100000");
        QTest::newRow("22") << QStringLiteral("22") << QStringLiteral("1111111000");
    }
    void rowTablesOfEveryCase() {
        QFETCH(QString, caseId);
        QFETCH(QString, rows);
        Tberechform f;
        QVERIFY(f.setupForCase(setupFor(caseId)));
        QCOMPARE(visibleRows(f), rows);
    }

    void uprightCasesNarrowThePictureAndKeepItBelowTheCaption() {
        Tberechform f;
        // The form is shown and events are processed so that layout has given the widgets their
        // real sizes and places before they are measured.
        f.show();
        QVERIFY(f.setupForCase(setupFor(QStringLiteral("2.1"))));
        QApplication::processEvents();
        auto* picture = f.findChild<QLabel*>(QStringLiteral("fallimage"));
        auto* panel = f.findChild<QWidget*>(QStringLiteral("pnlEingabe"));
        auto* caption = f.findChild<QLabel*>(QStringLiteral("einsatzfall"));
        // Maps a widget's origin into form coordinates, so that rectangles of widgets with
        // different parents can be compared.
        const auto at = [&f](const QWidget* x) {
            return QRect(x->mapTo(&f, QPoint(0, 0)), x->size());
        };
        QCOMPARE(picture->size(), QSize(120, 200));
        // The upright rectangle is kept before the switch to case 1, because the same label then
        // holds the landscape picture.
        const QRect upright = at(picture);
        // The upright picture neither strikes through the caption nor covers the inputs.
        QVERIFY(upright.top() > at(caption).bottom());
        QVERIFY(upright.bottom() < at(panel).top());
        QVERIFY(f.setupForCase(setupFor(QStringLiteral("1"))));
        QApplication::processEvents();
        // Landscape pictures are centred on x = 212 of the window; the upright ones stand 140
        // pixels right of the landscape place.
        QCOMPARE(at(picture).left() + picture->width() / 2, 212);
        // A 400-wide landscape picture centred on 212 starts at 212 - 200 = 12; 140 pixels to the
        // right of that gives an upright left edge of 152.
        QCOMPARE(upright.left(), 212 - 200 + 140);
        QCOMPARE(upright.top(), at(picture).top());
        QVERIFY(at(picture).bottom() < at(panel).top());
    }

    void everyResultEntryCanBeReadOnTheChosenEntrysBar() {
        // Contrast ratio of two colours as accessibility guidelines define it (4.5 to read text).
        const auto luminance = [](const QColor& c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
                   0.0722 * channel(c.blueF());
        };
        const auto contrast = [&](const QColor& a, const QColor& b) {
            const double la = luminance(a), lb = luminance(b);
            // Ratios run from 1 to 21; black on white gives (1 + 0.05) / (0 + 0.05) = 21, and
            // black on cyan about 0.8374 / 0.05 ≈ 16.7.
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        const QColor bar(Qt::cyan);
        // Both grey and non-grey entry texts are checked with the second argument true, the
        // colouring used on the chosen entry's cyan bar.
        for (bool grey : {false, true})
            QVERIFY(contrast(ResultListDelegate::entryTextColour(grey, true), bar) >= 4.5);
        // Grey entries stay apart from the black ones.
        QVERIFY(ResultListDelegate::entryTextColour(true, true) != QColor(Qt::black));
    }

    void pictureIsFittedIntoFourHundredByTwoHundred() {
        // The size is scaled to fit within 400×200 keeping its aspect ratio: 800×200 halves to
        // 400×100, and 600×330 scales by 200/330 to 363.6, rounded to 364, by 200.
        QCOMPARE(Tberechform::fittedPictureSize({800, 200}), QSize(400, 100));
        QCOMPARE(Tberechform::fittedPictureSize({200, 400}), QSize(100, 200));
        QCOMPARE(Tberechform::fittedPictureSize({600, 330}), QSize(364, 200));
        QCOMPARE(Tberechform::fittedPictureSize({400, 200}), QSize(400, 200));
    }

    void inertiaChoiceOnlyForTheSwivelCasesWithUnitsFromTheTables() {
        Tberechform f;
        // The group is looked up once before any setup, so the same widget must be shown or hidden
        // by each pick.
        auto* rgjv = f.findChild<QGroupBox*>(QStringLiteral("rgjv"));
        QVERIFY(f.setupForCase(setupFor(QStringLiteral("1"))));
        QVERIFY(!rgjv->isVisibleTo(&f));
        CaseSetup s = setupFor(QStringLiteral("7"), 2);
        // With jm 0, the form then reports momentOfInertia() as true.
        s.jm = 0;
        QVERIFY(f.setupForCase(s));
        QVERIFY(rgjv->isVisibleTo(&f));
        QVERIFY(f.momentOfInertia());
        QCOMPARE(f.row(1).std_->text(), QString::fromUtf8("lb-ft-sec²"));
        QCOMPARE(f.row(3).std_->text(), QString::fromUtf8("°/sec"));
        QCOMPARE(f.findChild<QRadioButton*>(QStringLiteral("rgjv1"))->text(),
                 QStringLiteral("fall1stf1 [lbs]"));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("stGradC"))->text(), QString::fromUtf8("°F"));
        QVERIFY(f.findChild<QAction*>(QStringLiteral("miTechnicalData"))->isChecked());

        // Case 9 with data unit 1 must bring back metric unit texts and uncheck the technical-data
        // action that case 7 checked.
        QVERIFY(f.setupForCase(setupFor(QStringLiteral("9"))));
        QVERIFY(!f.momentOfInertia());
        QCOMPARE(f.row(1).std_->text(), QStringLiteral("kg"));
        QCOMPARE(f.row(3).std_->text(), QStringLiteral("m/s"));
        QVERIFY(!f.findChild<QAction*>(QStringLiteral("miTechnicalData"))->isChecked());
    }

    void eachPickClearsTheEnvironmentAndEnablesCalculation() {
        Tberechform f;
        auto* calc = f.findChild<QPushButton*>(QStringLiteral("berechbtn"));
        // Calculation stays disabled until a case has been set up.
        QVERIFY(!calc->isEnabled());
        QVERIFY(f.setupForCase(setupFor(QStringLiteral("4"))));
        QVERIFY(calc->isEnabled());
        f.findChild<QCheckBox*>(QStringLiteral("cxKuehl"))->setChecked(true);
        f.findChild<QCheckBox*>(QStringLiteral("cxEdelstahl"))->setChecked(true);
        // Both boxes were ticked under case 4, so the new pick must untick them.
        QVERIFY(f.setupForCase(setupFor(QStringLiteral("3"))));
        QVERIFY(!f.findChild<QCheckBox*>(QStringLiteral("cxKuehl"))->isChecked());
        QVERIFY(!f.findChild<QCheckBox*>(QStringLiteral("cxEdelstahl"))->isChecked());
        auto* range = f.findChild<QSpinBox*>(QStringLiteral("udTemperature"));
        QCOMPARE(range->minimum(), -50);
        QCOMPARE(range->maximum(), 150);
    }

    void missingPictureIsReported() {
        Tberechform f;
        CaseSetup s = setupFor(QStringLiteral("1"));
        // All other fields stay valid, so the false result comes from the picture not being found
        // in the folder.
        s.pictureFolder = QStringLiteral("/nonexistent/");
        QVERIFY(!f.setupForCase(s));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every slot; the moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CalcWindowTest)
#include "CalcWindowTest.moc"
