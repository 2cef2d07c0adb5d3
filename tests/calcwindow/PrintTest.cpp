// SPDX-License-Identifier: MIT
// The prints of the calculation window with the real libraries and tables: a case is
// calculated, "Druck A 1", "Druck A" and "Druck T" hand their report to the preview, and the
// report rendered as PDF reads back with its texts.
#include "calcwindow/berechnungform.hpp"
#include "dialogs/Nutzung.hpp"
#include "dialogs/StopCurves.hpp"
#include "reports/ProjectReport.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/qr2page.hpp"
#include "bridge/Assign.hpp"
#include "core/ProjectFile.hpp"
#include "dialogs/ReportPreview.hpp"
#include "PdfText.hpp"
#include "shell/MessageDialog.hpp"
#include "core/ProgramFolder.hpp"
#include "core/Settings.hpp"
#include "core/ShellSettings.hpp"
#include "core/Translations.hpp"
#include "shell/hpform.hpp"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <optional>
#include <vector>

using namespace reports;

namespace {

// Arms a helper that answers the conditions-of-use dialog, and must be called before the step that
// opens it. A modal dialog blocks its caller, but this timer keeps firing inside the dialog's own
// event loop. Every 5 ms it checks whether the active modal widget is a TOKBottomDlgNutzung. Once
// it is, it ticks cbAkzeptieren and clicks OKBtn. The timer has no parent, so if no such dialog
// ever appears it keeps polling for the rest of the run.
void acceptConditions() {
    auto* timer = new QTimer;
    timer->setInterval(5);
    // The timer itself is the context object, so the connection ends once deleteLater destroys it.
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto* d = qobject_cast<TOKBottomDlgNutzung*>(QApplication::activeModalWidget())) {
            // Stopping before the click means no further tick can act on this dialog again while
            // it closes.
            timer->stop();
            timer->deleteLater();
            d->findChild<QCheckBox*>(QStringLiteral("cbAkzeptieren"))->setChecked(true);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        }
    });
    timer->start();
}

// Writes the PDF bytes to folder/name, replacing any earlier file of that name, and returns the
// text pdftotext prints for it. Failures to open or write the file, or a missing pdftotext, are
// not reported here. They yield an empty or partial string, so the callers' contains() checks fail
// instead.
QString pdfText(const QByteArray& pdf, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
    f.close();
    QProcess p;
    // -layout keeps the page's physical arrangement in the text, and "-" sends the text to
    // standard output, which is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // After 30 s the wait gives up and whatever output has arrived so far is returned.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the page count from the "Pages:" line of pdfinfo's output, returning -1 when that line is
// absent (no pdfinfo, unreadable file), so a QCOMPARE against a real count fails.
int pdfPages(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Drives the real main window; the preview runner installed in initTestCase fills m_report,
// m_pdfName, m_previews and m_windowEnabledInPreview, and the slots inspect them after triggering
// a print.
class PrintTest : public QObject {
    Q_OBJECT

    Thauptformular* m_main = nullptr;
    // The last report handed to the preview; slots reset it before a print when they must see that
    // a new one arrived.
    std::optional<Report> m_report;
    // The file name the window proposes with the report; twoPageReportOfCase2 checks that it holds
    // the chosen type.
    QString m_pdfName;
    // Counts previews; reset to 0 right before a print so exactly one call can be asserted.
    int m_previews = 0;
    // Only updated while m_window is set, so outside withCase it keeps its last value.
    bool m_windowEnabledInPreview = true;
    // Set only while withCase runs its steps, which lets the preview runner ask whether the window
    // was disabled at that moment.
    Tberechform* m_window = nullptr;
    // Holds every PDF, CSV and project file of the run and is removed with the test object; file
    // names repeat between slots, so later files replace earlier ones.
    QTemporaryDir m_dir;

    // Opens case id through the main window and runs steps on the calculation window. The
    // installed modal runner stands in for the dialog's exec: it shows the window, runs steps,
    // hides it and returns Rejected. A failing QVERIFY inside steps returns only from that lambda,
    // so ran still becomes true and the failure is recorded there. The runner captures ran and
    // steps by reference and stays installed after return, so it is only valid until the next
    // setModalRunner call replaces it.
    void withCase(const QString& id, const std::function<void(Tberechform&)>& steps) {
        bool ran = false;
        Thauptformular::setModalRunner([&](QDialog& d) {
            // The cast relies on only the calculation window coming through this runner while it
            // is installed.
            auto& f = static_cast<Tberechform&>(d);
            m_window = &f;
            f.show();
            // Lets the shown window handle its pending events (layout, deferred setup) before the
            // steps click and type into it.
            QApplication::processEvents();
            steps(f);
            ran = true;
            f.hide();
            m_window = nullptr;
            return int(QDialog::Rejected);
        });
        m_main->pickCase(id);
        // Fails when pickCase never reached the runner, i.e. the window did not open.
        QVERIFY(ran);
    }
    // Fills the input fields ste1, ste2, … in order. An empty string leaves that field as it is
    // but still advances the counter, so {"100", "", "1"} writes ste1 and ste3 only. The field is
    // looked up before the empty check and is not null-checked.
    static void type(Tberechform& f, const std::vector<const char*>& rows) {
        int row = 1;
        for (const char* text : rows) {
            QLineEdit* e = f.findChild<QLineEdit*>(QStringLiteral("ste%1").arg(row++));
            if (!*text)
                continue;
            e->clear();
            // Typing key by key, rather than setText, makes the field's edit handlers run as for a
            // user, which is how the results get withdrawn in printButtonFollowsTheResults.
            QTest::keyClicks(e, QString::fromLatin1(text));
        }
    }
    static void calculate(Tberechform& f) {
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("berechbtn")), Qt::LeftButton);
        // Delivers any events queued by the calculation before the caller checks the results.
        QApplication::processEvents();
    }
    // The case-2 calculation the prints are made of.
    static void calculateCase2(Tberechform& f) {
        // Case 2 inputs go to ste1 and ste3–ste6, with ste2 left as the window filled it.
        type(f, {"100", "", "1", "500", "1", "500"});
        // Armed before the click, since the conditions dialog the calculation may raise would
        // otherwise block it unanswered.
        acceptConditions();
        calculate(f);
    }
    // Looks up an action by object name; the result is used without a null check, so a renamed
    // action crashes the slot.
    QAction* action(Tberechform& f, const char* name) {
        return f.findChild<QAction*>(QString::fromLatin1(name));
    }

private slots:
    // Global hooks come first: confirmations are answered Yes and all other messages OK, so no
    // message box waits for input. Previews are recorded instead of shown.
    void initTestCase() {
        setMessageResponder([](const QString&, MsgKind kind, MsgButtons) {
            return kind == MsgKind::Confirmation ? mbYes : mbOK;
        });
        setPreviewRunner([this](const Report& r, const QString& name) {
            m_report = r;
            m_pdfName = name;
            ++m_previews;
            if (m_window)
                m_windowEnabledInPreview = m_window->isEnabled();
        });
        // The main window must not ask to terminate during startup, or no case can be opened from
        // it.
        m_main = new Thauptformular;
        QVERIFY(!m_main->terminationRequested());
        m_main->show();
        m_main->FormActivate();
        // Project letterhead data whose company name the PDF texts are later searched for.
        shellSettings().project.Firma1 = QStringLiteral("Muster Fördertechnik AG");
        shellSettings().project.Name = QStringLiteral("Frau A. Keller");
        shellSettings().project.Ort = QStringLiteral("Mannheim");
    }
    void cleanupTestCase() {
        // The window is deleted before the hooks it may still call are cleared.
        delete m_main;
        setMessageResponder(nullptr);
        setPreviewRunner(nullptr);
    }

    // The print button (ToolButton4) and the print actions exist only with results: off before
    // calculating, on after. They go off again as soon as an input changes.
    void printButtonFollowsTheResults() {
        withCase(QStringLiteral("2"), [this](Tberechform& f) {
            auto* button = f.findChild<QToolButton*>(QStringLiteral("ToolButton4"));
            QVERIFY(button);
            QVERIFY(!button->isEnabled());
            QVERIFY(!action(f, "actnDruck2page")->isEnabled());
            calculateCase2(f);
            QVERIFY(button->isEnabled());
            QVERIFY(action(f, "actnDruckT")->isEnabled());
            // Typing withdraws the results and the print with them.
            QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("ste1")), QStringLiteral("0"));
            QVERIFY(!button->isEnabled());
        });
    }

    // Prints the two-page report of case 2 and reads it back as PDF text.
    void twoPageReportOfCase2() {
        withCase(QStringLiteral("2"), [this](Tberechform& f) {
            calculateCase2(f);
            // Reset so the comparison below proves this one trigger produced exactly one preview.
            m_previews = 0;
            action(f, "actnDruck2page")->trigger();
            QCOMPARE(m_previews, 1);
            QVERIFY(!m_windowEnabledInPreview); // disabled while the report is shown
            // Once the preview returns, the window is enabled again and its preview marker reads
            // "nein".
            QVERIFY(f.isEnabled());
            QCOMPARE(f.printPreviewMarker(), QStringLiteral("nein"));
            QVERIFY(m_report && m_report->kind == ReportKind::TwoPage);
            // Two pages of the calculation and a third with the chosen row's stop curves.
            QCOMPARE(m_report->pages.size(), size_t(3));
            // The first list entry is the chosen type that the PDF name and text must carry.
            const QString type = f.findChild<QListWidget*>(QStringLiteral("stdtypen"))->item(0)->text();
            QVERIFY(m_pdfName.contains(type));
            const QString path = m_dir.filePath(QStringLiteral("a1.pdf"));
            QVERIFY(saveReportPdf(*m_report, path));
            // pdfinfo must report the three pages of the saved file.
            QCOMPARE(pdfPages(path), 3);
            // This writes the reportPdf bytes over the a1.pdf just counted, after its page count
            // was taken.
            const QString text = pdfText(reportPdf(*m_report), m_dir.path(), QStringLiteral("a1.pdf"));
            QVERIFY2(text.contains(f.CaseCaption()), qPrintable(text));
            QVERIFY(text.contains(type));
            QVERIFY(text.contains(QStringLiteral("Muster Fördertechnik AG")));
            QVERIFY(text.contains(TranslateKey(u"lh_Name"))); // standard letterhead
            // Either spacing of the symbol is accepted from the extracted text.
            QVERIFY(text.contains(QStringLiteral("W3")) || text.contains(QStringLiteral("W 3")));
            const QString w3 = f.findChild<QLabel*>(QStringLiteral("stw3"))->text();
            // The value shown in the window's stw3 label must appear verbatim in the PDF.
            QVERIFY(text.contains(w3));
            QVERIFY(text.contains(f.findChild<QLabel*>(QStringLiteral("StaticText57"))->text()));
            // The footers "2/3" and "3/3" show that the page numbering counts the curves page.
            QVERIFY(text.contains(TranslateKey(u"c_BerechnungsReport") + QStringLiteral(" 2/3")));
            QVERIFY(text.contains(TranslateKey(u"c_BerechnungsReport") + QStringLiteral(" 3/3")));
            QVERIFY(text.contains(TranslateKey(u"k_KurvenTitel")));
            QVERIFY(text.contains(TranslateKey(u"k_Anhaltezeit")));
        });
    }

    // "Kurven" shows the chosen row's stop; "Vergleichen" two or three rows side by side, and
    // its print is one page of its own; the list exports as CSV.
    void curvesComparisonAndExport() {
        // Checks the curves view, the comparison of three rows and its print, and the CSV export,
        // all on case 2 results.
        withCase(QStringLiteral("2"), [this](Tberechform& f) {
            QVERIFY(!action(f, "actKurven")->isEnabled()); // nothing calculated yet
            calculateCase2(f);
            QVERIFY(action(f, "actKurven")->isEnabled());
            QVERIFY(action(f, "actVergleich")->isEnabled());
            auto* list = f.findChild<QListWidget*>(QStringLiteral("stdtypen"));
            // At least three result rows are needed for the three-way comparison below.
            QVERIFY(list->count() >= 3);

            QDialog* view = f.openCurves();
            QVERIFY(view);
            auto* force = view->findChild<PlotView*>(QStringLiteral("plotKraft"));
            QVERIFY(force && force->isVisible());
            // The curves view plots one series, the chosen row's, and its first marker starts with
            // the translated k_Spitze text.
            QCOMPARE(force->spec().series.size(), size_t(1));
            QVERIFY(force->spec().markers.front().text.startsWith(TranslateKey(u"k_Spitze")));
            const QString lines = view->findChild<QLabel*>(QStringLiteral("lblWerte"))->text();
            // The value lines begin with the first list entry, the chosen row, and give times in
            // ms.
            QVERIFY2(lines.startsWith(list->item(0)->text()), qPrintable(lines));
            QVERIFY(lines.contains(QStringLiteral(" ms")));
            view->close();

            // Row numbers count from 1: column 1's header is list item 1, and the printed text
            // must hold items 0–2.
            QDialog* compare = f.openComparison({1, 2, 3});
            QVERIFY(compare);
            auto* table = compare->findChild<QTableWidget*>(QStringLiteral("tblVergleich"));
            QVERIFY(table);
            QCOMPARE(table->columnCount(), 3);
            QCOMPARE(table->horizontalHeaderItem(1)->text(), list->item(1)->text());
            // The deceleration plot has one series per compared row.
            QCOMPARE(compare->findChild<PlotView*>(QStringLiteral("plotVerzoegerung"))->spec().series.size(),
                     size_t(3));
            // Cleared so the check after the click proves btnDrucken produced a report.
            m_report.reset();
            QTest::mouseClick(compare->findChild<QPushButton*>(QStringLiteral("btnDrucken")), Qt::LeftButton);
            QVERIFY(m_report);
            QCOMPARE(m_report->pages.size(), size_t(1));
            const QString text = pdfText(reportPdf(*m_report), m_dir.path(), QStringLiteral("compare.pdf"));
            QVERIFY2(text.contains(TranslateKey(u"k_VergleichTitel")), qPrintable(text));
            for (int i = 0; i < 3; ++i)
                QVERIFY(text.contains(list->item(i)->text()));
            compare->close();
            // A single row yields no dialog.
            QVERIFY(!f.openComparison({1})); // one row is no comparison

            const QString csv = m_dir.filePath(QStringLiteral("list.csv"));
            QVERIFY(f.exportResultList(csv));
            QFile file(csv);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Splitting on CRLF with SkipEmptyParts drops the empty piece after the final line
            // break. That leaves one header line plus one line per list entry.
            const QStringList csvLines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            QCOMPARE(csvLines.size(), list->count() + 1);
            QVERIFY(csvLines[0].startsWith(QStringLiteral("designation,W1 [J],")));
            // The first data line begins with row 1's designation and a comma, matching the
            // 1-based row numbering above.
            QVERIFY(csvLines[1].startsWith(f.ResultTable().row(1).designation + u','));
            QString error;
            // Exporting into a folder that does not exist fails and fills the error text.
            QVERIFY(!f.exportResultList(m_dir.filePath(QStringLiteral("no/such/folder/list.csv")), &error));
            QVERIFY(!error.isEmpty());
        });
    }

    // actnDruckA produces a one-page offer sheet, which the toolbar button then repeats.
    // actnDruckT produces the technical sheet. The individual-letterhead switch decides what qrb1
    // shows.
    void sheetsAndLetterheadSwitch() {
        withCase(QStringLiteral("2"), [this](Tberechform& f) {
            calculateCase2(f);
            action(f, "actnDruckA")->trigger();
            QVERIFY(m_report && m_report->kind == ReportKind::OfferSheet);
            QCOMPARE(m_report->pages.size(), size_t(1));
            // The button now prints the customer sheet.
            m_report.reset();
            QTest::mouseClick(f.findChild<QToolButton*>(QStringLiteral("ToolButton4")), Qt::LeftButton);
            QVERIFY(m_report && m_report->kind == ReportKind::OfferSheet);
            action(f, "actnDruckT")->trigger();
            QVERIFY(m_report->kind == ReportKind::TechnicalSheet);
            // The technical sheet's text must contain the translated qrLabel2.Caption.
            QVERIFY(pdfText(reportPdf(*m_report), m_dir.path(), QStringLiteral("t.pdf"))
                        .contains(TranslateKey(u"qrLabel2.Caption")));

            // The individual letterhead shows in the next print.
            IniFile ini = settings::openQelberec(programFolder());
            settings::Letterhead own;
            own.Name = QStringLiteral("Eigene Handels GmbH");
            QVERIFY(settings::writeLetterhead(ini, settings::kBriefkopf, own));
            shellSettings().individualLetterhead = true;
            action(f, "actnDruckA")->trigger();
            // find is not null-checked; qrb1 must exist on page 0 of the offer sheet.
            QCOMPARE(m_report->pages[0].find(QStringLiteral("qrb1"))->text, own.Name);
            shellSettings().individualLetterhead = false;
            action(f, "actnDruckA")->trigger();
            // With the switch off again, the standard letterhead name returns and the setting ends
            // as later slots expect.
            QCOMPARE(m_report->pages[0].find(QStringLiteral("qrb1"))->text,
                     TranslateKey(u"lh_Name"));
        });
    }

    // With the Yes responder from initTestCase, triggering the checked info-print option leaves it
    // unchecked. With a No responder it ends up checked.
    void infoPrintQuestion() {
        withCase(QStringLiteral("1"), [this](Tberechform& f) {
            QAction* info = action(f, "actnInfoDruck");
            info->setChecked(true);
            // Yes unchecks the option; the question comes before the two-page report.
            info->trigger();
            QVERIFY(!info->isChecked());
            setMessageResponder([](const QString&, MsgKind, MsgButtons) { return mbNo; });
            info->trigger();
            QVERIFY(info->isChecked());
            // The default responder is restored because it is global and the later slots rely on
            // Yes for confirmations.
            setMessageResponder([](const QString&, MsgKind kind, MsgButtons) {
                return kind == MsgKind::Confirmation ? mbYes : mbOK;
            });
        });
    }

    // The print of a stored project made without a window carries what the window that opens
    // the project shows: its input rows, options, panel, list, note, guidance, accessories and
    // stop, field for field and in every report kind (cases with the J/m choice, imperial units,
    // an emergency stop answered with Talix, a single hit, a given stroke, a clamping group, a
    // stored type the list no longer holds, a load nothing fits).
    void printWithoutWindowMatchesTheWindow() {
        // One stored project. Each field is written into the sections named beside it; more is
        // appended raw after [Auswahl].
        struct Case {
            const char* name;
            const char* fall;   // [Fall]
            const char* inputs; // [Eingabe] beside the units
            // Two lines, split below into EinheitDaten and EinheitHub.
            const char* units;  // EinheitDaten, EinheitHub
            int group;
            int notStop;
            const char* hub;
            const char* type;
            const char* more;   // further sections
        };
        // Values use a decimal comma, as in "T1=0,4". group goes to Gruppe, notStop to NotStop and
        // hub to Hub; an empty type writes "Type=" with nothing after it.
        const std::vector<Case> cases{
            {"fits", "Bewegung=Horizontal\nMasse=ohne Antriebskraft",
             "mmin=100\nJ/m=1\nvD=1\nx=500\nn=1\nTemperature=20", "0\n0", 0, 1, "Auto", "", ""},
            {"nothing fits", "Bewegung=Horizontal\nMasse=ohne Antriebskraft",
             "mmin=100000\nJ/m=1\nvD=5\nx=500\nn=1\nTemperature=20", "0\n0", 0, 1, "Auto", "", ""},
            {"inertia", "Bewegung=Rotation\nMasse=schwenkend mit Antriebsmoment",
             "mmin=5\nJ/m=0\nvD=1\nx=10\nn=1\nF=150\nT1=0,4\nT2=0,8\nTemperature=20", "0\n0", 0,
             1, "Auto", "", ""},
            {"imperial profile dampers", "Bewegung=Rotation\nMasse=schwenkend mit Antriebskraft",
             "mmin=220\nJ/m=1\nvD=6,5\nx=10\nn=2\nF=67\nT1=11\nT2=15\nT3=30\nTemperature=70",
             "1\n1", 4, 1, "Auto", "", ""},
            {"emergency stop on Talix", "Bewegung=Horizontal\nMasse=ohne Antriebskraft",
             "mmin=50\nJ/m=1\nvD=0,8\nx=1\nn=1\nTemperature=20", "0\n0", 0, 0, "Auto",
             "G-TX-12", ""},
            {"single hit", "Bewegung=Horizontal\nMasse=ohne Antriebskraft",
             "mmin=500\nJ/m=1\nvD=1,5\nx=1\nn=1\nTemperature=20", "0\n0", 0, 2, "Auto", "", ""},
            {"given stroke, soft contact", "Bewegung=Horizontal\nMasse=mit Antriebskraft",
             "mmin=20\nJ/m=1\nvD=0,8\nx=600\nn=2\nF=30\nTemperature=20", "0\n0", 1, 1, "50",
             "XYZ-gone", "[Umgebung]\nKuehl=1\nVA=1\n"},
            {"rod brakes", "Bewegung=Horizontal\nMasse=ohne Antriebskraft",
             "mmin=100\nJ/m=1\nvD=1\nx=10\nn=2\ntReaktion=30\nTemperature=20", "0\n0", 7, 1,
             "Auto", "", ""},
        };
        for (const Case& c : cases) {
            // One file name for all cases; Truncate empties it so no lines of the previous case
            // remain.
            const QString path = m_dir.filePath(QStringLiteral("same.txt"));
            {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                const QStringList units = QString::fromLatin1(c.units).split(u'\n');
                // The four-string arg fills %1–%4, each int arg then fills the lowest remaining
                // placeholder (%5, then %6), and the last call fills %7–%9. For "fits" this gives
                // Gruppe=0, NotStop=1, Hub=Auto and an empty Type.
                f.write(QStringLiteral("[Fall]\n%1\n[Eingabe]\nEinheitDaten=%2\nEinheitHub=%3\n%4\n"
                                       "[Vorgabe]\nGruppe=%5\nNotStop=%6\nHub=%7\n[Auswahl]\n"
                                       "Type=%8\n%9")
                            .arg(QString::fromUtf8(c.fall), units[0], units[1],
                                 QString::fromUtf8(c.inputs))
                            .arg(c.group)
                            .arg(c.notStop)
                            .arg(QString::fromLatin1(c.hub), QString::fromLatin1(c.type),
                                 QString::fromLatin1(c.more))
                            .toUtf8());
            }
            // shown comes from the window after it restores the project; headless from reading the
            // same file and building the report input without a window.
            std::optional<ReportInput> shown, headless;
            Thauptformular::setModalRunner([&](QDialog& d) {
                auto& f = static_cast<Tberechform&>(d);
                // Conditions are accepted directly so no conditions dialog opens during the
                // restore.
                f.acceptConditionsOfUse();
                f.runProjectRestore();
                shown = f.reportInput();
                // The settings the window's project set (customer data, unit systems) hold.
                const projectfile::ReadResult read =
                    projectfile::readProject(path, bridge::decimalSeparator());
                const ProjectReport r = projectReport(read.project);
                // headless stays empty when projectReport fails, and the check after the run names
                // the case.
                if (r.ok)
                    headless = r.input;
                return int(QDialog::Rejected);
            });
            m_main->openProjectFile(path);
            // Cleared so no runner capturing this iteration's locals outlives it.
            Thauptformular::setModalRunner(nullptr);
            QVERIFY2(shown && headless, c.name);
            const ReportInput& a = *shown;
            const ReportInput& b = *headless;
            // A failing QVERIFY2 returns only from this lambda, so the comparisons after it still
            // run; the message names the case, the field and both texts.
            const auto same = [&](const QString& x, const QString& y, const char* what) {
                QVERIFY2(x == y, qPrintable(QStringLiteral("%1, %2: \"%3\" against \"%4\"")
                                                .arg(QString::fromLatin1(c.name),
                                                     QString::fromLatin1(what), x, y)));
            };
            // Runs over the window's entries and reads the headless list at the same positions.
            for (size_t i = 0; i < a.inputs.size(); ++i) {
                same(a.inputs[i].description, b.inputs[i].description, "input description");
                same(a.inputs[i].symbol, b.inputs[i].symbol, "input symbol");
                same(a.inputs[i].value, b.inputs[i].value, "input value");
                same(a.inputs[i].unit, b.inputs[i].unit, "input unit");
                QCOMPARE(a.inputs[i].visible, b.inputs[i].visible);
            }
            for (size_t i = 0; i < a.results.size(); ++i) {
                same(a.results[i].description, b.results[i].description, "panel description");
                same(a.results[i].symbol, b.results[i].symbol, "panel symbol");
                same(a.results[i].value, b.results[i].value, "panel value");
                same(a.results[i].unit, b.results[i].unit, "panel unit");
                QCOMPARE(a.results[i].visible, b.results[i].visible);
            }
            same(a.casePicture, b.casePicture, "case picture");
            same(a.caseCaption, b.caseCaption, "case caption");
            // Value and unit are joined, so a difference in either fails one check.
            same(a.temperatureValue + a.temperatureUnit, b.temperatureValue + b.temperatureUnit,
                 "temperature");
            same(a.chosenEntry, b.chosenEntry, "chosen entry");
            same(a.eyeCatcher, b.eyeCatcher, "note");
            same(a.mmaxText, b.mmaxText, "m max");
            same(a.margins, b.margins, "margins");
            same(a.totalPrice, b.totalPrice, "total price");
            same(a.payloadDeceleration, b.payloadDeceleration, "payload deceleration");
            same(a.recommendedType + a.recommendedReason, b.recommendedType + b.recommendedReason,
                 "recommendation");
            // Stop lines are joined with newlines so order and count count as well as text.
            same(a.stopPlots.lines.join(u'\n'), b.stopPlots.lines.join(u'\n'), "stop");
            QCOMPARE(a.groupCode, b.groupCode);
            QCOMPARE(a.noFit, b.noFit);
            QCOMPARE(a.accessoriesOffered, b.accessoriesOffered);
            QCOMPARE(a.emergencyStop, b.emergencyStop);
            // Whatever else the prints carry: every field of every report kind.
            for (ReportKind kind :
                 {ReportKind::OfferSheet, ReportKind::TechnicalSheet, ReportKind::TwoPage}) {
                const Report ra = buildReport(a, kind);
                const Report rb = buildReport(b, kind);
                QCOMPARE(ra.pages.size(), rb.pages.size());
                for (size_t p = 0; p < ra.pages.size(); ++p) {
                    QCOMPARE(ra.pages[p].fields.size(), rb.pages[p].fields.size());
                    for (size_t i = 0; i < ra.pages[p].fields.size(); ++i) {
                        const ReportField& x = ra.pages[p].fields[i];
                        const ReportField& y = rb.pages[p].fields[i];
                        same(x.name + u'=' + x.text + u' ' + x.file,
                             y.name + u'=' + y.text + u' ' + y.file, "report field");
                        QCOMPARE(x.visible, y.visible);
                        QCOMPARE(x.rect, y.rect);
                    }
                }
            }
        }
    }

    // A stored project printed by the program without a window.
    void headlessPrintOfAStoredProject() {
        // The project saved from the calculated case 2 is printed by the qelprog executable in
        // QEL_PROGRAM_DIR, given --print-pdf, the output path, --kind A1 and the project.
        const QString project = m_dir.filePath(QStringLiteral("case2.txt"));
        withCase(QStringLiteral("2"), [&](Tberechform& f) {
            calculateCase2(f);
            QVERIFY(f.saveProjectAs(project));
        });
        const QString out = m_dir.filePath(QStringLiteral("headless.pdf"));
        QProcess qelprog;
        qelprog.start(QStringLiteral(QEL_PROGRAM_DIR "/qelprog"),
                      {QStringLiteral("--print-pdf"), out, QStringLiteral("--kind"),
                       QStringLiteral("A1"), project});
        QVERIFY(qelprog.waitForFinished(60000));
        // Exit status 0 and three pages are expected, the third being the stop curves.
        QCOMPARE(qelprog.exitCode(), 0);
        QCOMPARE(pdfPages(out), 3); // with the page of the stop curves
        // Messages of the run go to the error output, in the language of the program.
        QVERIFY2(!qelprog.readAllStandardError().contains("******"), "untranslated message");
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The produced PDF is copied under another name so the original stays as written.
        const QString text = pdfText(f.readAll(), m_dir.path(), QStringLiteral("headless_copy.pdf"));
        QVERIFY(text.contains(QStringLiteral("Muster Fördertechnik AG")));
        QVERIFY2(!text.contains(QStringLiteral("******")), "untranslated captions in the report");
        // Bad arguments end with status 2.
        qelprog.start(QStringLiteral(QEL_PROGRAM_DIR "/qelprog"),
                      {QStringLiteral("--print-pdf"), out, QStringLiteral("--kind"), QStringLiteral("X"), project});
        QVERIFY(qelprog.waitForFinished(60000));
        QCOMPARE(qelprog.exitCode(), 2);
    }

    // Every print of a set of calculations in every language reads whole in the text of its
    // PDF; a load nothing fits prints its known figures, "–" for the others and no gauge; the
    // accessories speak the language of the print.
    void everyPrintReadsWholeInEveryLanguage() {
        // The country is saved and restored at the end, and offerTable stays on only for this
        // slot.
        const int country = shellSettings().CountryIndex;
        shellSettings().offerTable = true;
        const std::vector<std::vector<const char*>> loads{
            {"100", "", "1", "500", "1", "500"},    // fits
            {"100000", "", "5", "1", "1", "500"},   // 100 t at 5 m/s: nothing fits
        };
        // Numbers every PDF across countries and loads, so each file name is unique.
        int n = 0;
        for (int c = 0; c < m_main->countries().size(); ++c) {
            m_main->applyCountry(c);
            const QString code = m_main->countries().codes[c];
            for (size_t l = 0; l < loads.size(); ++l) {
                withCase(QStringLiteral("2"), [&](Tberechform& f) {
                    type(f, loads[l]);
                    acceptConditions();
                    calculate(f);
                    // Each of the three prints is saved as PDF. pdftext::missing must return none
                    // of the texts the report holds; the message lists any that are missing,
                    // joined by " | ".
                    for (const char* kind : {"actnDruck2page", "actnDruckA", "actnDruckT"}) {
                        action(f, kind)->trigger();
                        QVERIFY(m_report);
                        const QString path =
                            m_dir.filePath(QStringLiteral("whole_%1_%2.pdf").arg(code).arg(++n));
                        QVERIFY(saveReportPdf(*m_report, path));
                        const QStringList missing = pdftext::missing(path, reportTexts(*m_report));
                        QVERIFY2(missing.isEmpty(),
                                 qPrintable(code + u' ' + QString::fromLatin1(kind) + QStringLiteral(": ") +
                                            missing.join(QStringLiteral(" | "))));
                    }
                    // Printed again so m_report is the two-page report whose second page is
                    // inspected.
                    action(f, "actnDruck2page")->trigger();
                    const ReportPage& page2 = m_report->pages[1];
                    // For the load nothing fits, the W3 and W4 gauge images are hidden.
                    if (l == 1) {
                        QVERIFY(!page2.find(QStringLiteral("QRimgW3"))->visible);
                        QVERIFY(!page2.find(QStringLiteral("QRimgW4"))->visible);
                        QString w1 = page2.find(QStringLiteral("qrpg2val1"))->text;
                        // Non-digits are stripped, so "1.250.000,00" becomes "125000000" and
                        // starts with 1250000, which is ½·100000·5².
                        QVERIFY2(w1.remove(QRegularExpression(QStringLiteral("[^0-9]"))).startsWith(u"1250000"),
                                 qPrintable(page2.find(QStringLiteral("qrpg2val1"))->text));
                        // A figure the calculation has no value for prints as the en dash.
                        QCOMPARE(page2.find(QStringLiteral("qrpg2val2"))->text, QStringLiteral("–"));
                        // No visible value field may read a bare zero such as "0,00" or "0.0".
                        for (const ReportField& fld : page2.fields)
                            if (fld.visible && fld.name.startsWith(u"qrpg2val"))
                                QVERIFY2(!QRegularExpression(QStringLiteral("^0[.,]0+$")).match(fld.text).hasMatch(),
                                         qPrintable(fld.name + u' ' + fld.text));
                    } else if (code != u"Germany") {
                        // Accessory descriptions in the language of the print.
                        for (const ReportField& fld : page2.fields)
                            if (fld.visible && fld.name.startsWith(u"qrpg2lblacc"))
                                QVERIFY2(!fld.text.contains(QStringLiteral("für")) &&
                                             !fld.text.contains(QStringLiteral("Gewinde")),
                                         qPrintable(fld.text));
                    }
                });
            }
        }
        shellSettings().offerTable = false;
        m_main->applyCountry(country);
    }

    // The reports of case 2 in every language: each PDF has its pages and speaks the
    // country's language throughout (kept in QEL_SCREENSHOT_DIR when set, for pdftoppm).
    void reportsInEveryLanguage() {
        // PDFs go to QEL_SCREENSHOT_DIR when set, otherwise to a "languages" folder in the
        // temporary directory; mkpath creates it when it is missing.
        const QString shots = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
        const QString dir = shots.isEmpty() ? m_dir.filePath(QStringLiteral("languages")) : shots;
        QDir().mkpath(dir);
        const int before = shellSettings().CountryIndex;
        for (int c = 0; c < m_main->countries().size(); ++c) {
            m_main->applyCountry(c);
            const QString code = m_main->countries().codes[c];
            withCase(QStringLiteral("2"), [&](Tberechform& f) {
                calculateCase2(f);
                const QString type =
                    f.findChild<QListWidget*>(QStringLiteral("stdtypen"))->item(0)->text();
                // Minimum page counts per print: two for the two-page report, one for each sheet;
                // pdfPages must reach at least that many.
                for (const auto& [kind, pages] :
                     {std::pair{"actnDruck2page", 2}, {"actnDruckA", 1}, {"actnDruckT", 1}}) {
                    action(f, kind)->trigger();
                    // Named by country code and action, so the files of all countries can sit side
                    // by side in the kept folder.
                    const QString file = QDir(dir).filePath(
                        QStringLiteral("%1_%2.pdf").arg(code, QString::fromLatin1(kind)));
                    QVERIFY(saveReportPdf(*m_report, file));
                    QFile pdf(file);
                    QVERIFY(pdf.open(QIODevice::ReadOnly));
                    // The text is read from a copy under one reused name, leaving the kept file
                    // untouched.
                    const QString text = pdfText(pdf.readAll(), m_dir.path(),
                                                 QStringLiteral("language_copy.pdf"));
                    const QString what = code + u' ' + QString::fromLatin1(kind);
                    QVERIFY2(pdfPages(file) >= pages, qPrintable(what));
                    QVERIFY2(text.contains(type), qPrintable(what));
                    QVERIFY2(text.contains(f.CaseCaption()), qPrintable(what));
                    // Each print must show the chosen type and the case caption and carry no
                    // "******".
                    QVERIFY2(!text.contains(QStringLiteral("******")), qPrintable(what));
                }
            });
        }
        // Restores the country that was active before this slot.
        m_main->applyCountry(before);
    }
};

// QTEST_MAIN creates the application and runs the private slots: initTestCase first, the tests in
// declaration order, cleanupTestCase last. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
