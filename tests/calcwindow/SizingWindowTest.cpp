// SPDX-License-Identifier: MIT
// The sizing guidance in the calculation window with the real libraries and tables: the marker
// and reason of the recommended entry, the total prices, the margins line and the payload's
// deceleration are those qelcalc prints for the same load; a dead end names the group that has
// products for the load.
#include "CalcTestSupport.hpp"

#include "bridge/ProductGroup.hpp"
#include "bridge/Results.hpp"
#include "calcwindow/ResultListDelegate.hpp"
#include "calcwindow/berechnungform.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "shell/MessageDialog.hpp"
#include "shell/hpform.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QtTest>

using namespace calctest;

namespace {

// qelcalc's JSON document for the arguments, or an empty object.
QJsonObject qelcalcJson(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QEL_PROGRAM_DIR "/qelcalc"), QStringList{QStringLiteral("calc")} + args +
                                                          QStringList{QStringLiteral("--json")});
    if (!p.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QLabel* label(Tberechform& f, const char* name) {
    return f.findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

class SizingWindowTest : public QObject {
    Q_OBJECT

    Thauptformular* m_main = nullptr;

    void withCase(const QString& id, const std::function<void(Tberechform&)>& steps) {
        QVERIFY2(inCalculationWindow([&] { m_main->pickCase(id); }, steps),
                 qPrintable(QStringLiteral("case %1 was not opened").arg(id)));
    }

private slots:
    void initTestCase() {
        setMessageResponder([](const QString&, MsgKind kind, MsgButtons) {
            return kind == MsgKind::Confirmation ? mbYes : mbOK;
        });
        m_main = new Thauptformular;
        QVERIFY(!m_main->terminationRequested());
        m_main->show();
        m_main->FormActivate();
    }
    void cleanupTestCase() {
        delete m_main;
        setMessageResponder(nullptr);
    }

    // 2 kg at 1 m/s, 500 strokes per hour: KV9M-2 is the cheapest at 100 %, KV10-2 at 50 % the
    // recommended row. The window shows what qelcalc prints for the same load.
    void recommendedEntryAsQelcalcSaysIt() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"2", "", "1", "500", "1"});
            acceptConditions();
            calculate(f);
            QListWidget* l = list(f);
            QVERIFY(l->count() >= 2);
            const QString currency = shellSettings().currency;
            const QJsonObject doc = qelcalcJson(
                {QStringLiteral("--case"), QStringLiteral("1"), QStringLiteral("--category"),
                 QStringLiteral("0"), QStringLiteral("--mass1"), QStringLiteral("2"),
                 QStringLiteral("--values"), QStringLiteral("1,0,0,0,0"),
                 QStringLiteral("--cycles"), QStringLiteral("500"), QStringLiteral("--currency"),
                 currency});
            const QJsonArray rows = doc.value(QStringLiteral("rows")).toArray();
            QCOMPARE(rows.size(), l->count());
            int marked = 0;
            for (int i = 0; i < l->count(); ++i) {
                const QListWidgetItem* item = l->item(i);
                const QJsonObject row = rows[i].toObject();
                QCOMPARE(item->text(), row.value(QStringLiteral("article")).toString());
                const bool recommended = item->data(ResultListDelegate::RecommendedRole).toBool();
                QCOMPARE(recommended, row.value(QStringLiteral("recommended")).toBool());
                marked += recommended ? 1 : 0;
                // The total price as qelcalc gives it, in the window's number format.
                const QJsonValue total = row.value(QStringLiteral("total_price"));
                const QString shown = item->data(ResultListDelegate::PriceRole).toString();
                if (total.isNull())
                    QCOMPARE(shown, TranslateKey(u"c_OfferOnRequest"));
                else
                    QCOMPARE(shown, bridge::formatFixed(total.toDouble(), 2, u'.') +
                                        QChar(0x00a0) + currency);
                // The reason is the recommended entry's hint, and no other entry's.
                QCOMPARE(item->toolTip().startsWith(
                             TranslateKey(u"c_EmpfohlenHinweis").section(u'%', 0, 0)),
                         recommended);
            }
            QCOMPARE(marked, 1);
            QCOMPARE(f.sizingGuidance().recommendedRow,
                     doc.value(QStringLiteral("guidance")).toObject()
                         .value(QStringLiteral("recommended_row")).toInt());
            const int rec = f.sizingGuidance().recommendedRow;
            QCOMPARE(l->item(rec - 1)->text(), QStringLiteral("KV10-2"));

            // The margins: the recommended row's line alone while it is chosen ...
            l->setCurrentRow(rec - 1);
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                              l->visualItemRect(l->item(rec - 1)).center());
            QLabel* margins = label(f, "lblSizing");
            QApplication::processEvents();
            QVERIFY(margins->isVisible());
            QCOMPARE(margins->text().count(u'\n'), 0);
            QVERIFY(margins->text().contains(u"KV10-2"));
            // 6 500 strokes per hour of energy for 500: +1200 %, as qelcalc says.
            const double cycles = rows[rec - 1].toObject().value(QStringLiteral("margins"))
                                      .toObject().value(QStringLiteral("cycles")).toDouble();
            QCOMPARE(qRound(cycles), 1200);
            QVERIFY2(margins->text().contains(QStringLiteral("+1200")), qPrintable(margins->text()));
            // ... and the chosen row's under it when another row is chosen.
            const int other = rec == 1 ? 2 : 1;
            l->setCurrentRow(other - 1);
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                              l->visualItemRect(l->item(other - 1)).center());
            QCOMPARE(margins->text().count(u'\n'), 1);
            QVERIFY(margins->text().section(u'\n', 1).contains(l->item(other - 1)->text()));
            // Undriven: the payload's deceleration is the shown one and gets no line.
            QVERIFY(!label(f, "lblPayload")->isVisible());
            QApplication::processEvents();
            rendered(f, QStringLiteral("calc_sizing_case1.png"));
        });
    }

    // 25 kg at 1.5 m/s driven by 1 870 N: KV3325-2 shows 67.5 m/s² and the payload decelerates
    // at (4 492.5 - 1 870) / 25 = 104.9 m/s² = 10.7 g.
    void payloadDecelerationBesideTheShownOne() {
        withCase(QStringLiteral("2"), [](Tberechform& f) {
            type(f, {"25", "", "1.5", "100", "1", "1870"});
            acceptConditions();
            calculate(f);
            const int row = entries(f).indexOf(QStringLiteral("KV3325-2"));
            QVERIFY2(row >= 0, qPrintable(entries(f).join(u' ')));
            list(f)->setCurrentRow(row);
            QTest::mouseClick(list(f)->viewport(), Qt::LeftButton, {},
                              list(f)->visualItemRect(list(f)->item(row)).center());
            QCOMPARE(f.findChild<QLabel*>(QStringLiteral("sta"))->text(), QStringLiteral("67.5"));
            QLabel* payload = label(f, "lblPayload");
            QVERIFY(payload->isVisible());
            QVERIFY2(payload->text().contains(QStringLiteral("104.9")) &&
                         payload->text().contains(QStringLiteral("10.7")),
                     qPrintable(payload->text()));
            QApplication::processEvents();
            rendered(f, QStringLiteral("calc_sizing_case2_driven.png"));
        });
    }

    // 100 kg at 2 m/s (200 J) is beyond every soft-contact type, but regular shock absorbers take
    // it: the dead end says so.
    void deadEndNamesTheGroupThatFits() {
        withCase(QStringLiteral("1"), [](Tberechform& f) {
            type(f, {"100", "", "2", "10", "1"});
            acceptConditions();
            calculate(f);
            QVERIFY(!entries(f).contains(TranslateKey(u"sondertype")));
            f.typengroupxChange(bridge::kSoftContact, false);
            calculate(f);
            QVERIFY(entries(f).contains(TranslateKey(u"sondertype")));
            const QString notes = label(f, "lblEyeCatcher")->text();
            const QString groups = TranslateKey(u"KeineLoesungAndereGruppe").section(u'%', 0, 0);
            QVERIFY2(notes.contains(groups), qPrintable(notes));
            QVERIFY2(notes.contains(TranslateKey(u"c_QelEmpfehlung")), qPrintable(notes));
            // No recommendation, no margins, no total price on a dead end.
            QVERIFY(!label(f, "lblSizing")->isVisible());
            QCOMPARE(f.sizingGuidance().recommendedRow, 0);
            rendered(f, QStringLiteral("calc_sizing_dead_end.png"));
        });
    }
};

QTEST_MAIN(SizingWindowTest)
#include "SizingWindowTest.moc"
