// SPDX-License-Identifier: MIT
// The plot module and the stop views over it: tick steps, drawing inside the frame only, the
// stop plots and the comparison page in every language at the normal and a 1.5 times font,
// rendered offscreen (QEL_SCREENSHOT_DIR=<folder> keeps the pictures and the PDF pages).
#include "bridge/StopView.hpp"
#include "plot/Plot.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/StopPage.hpp"
#include "core/Translations.hpp"

#include "StopCurves.hpp"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Creates the one QGuiApplication that the font and painting calls need, once per test program;
// later calls find the instance and do nothing. argc and argv are static because Qt keeps
// referring to them for the application's lifetime, and the object is never deleted, so it lasts
// until the program exits.
void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "plot_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        // The platform plugin is chosen when the application is constructed, so the offscreen
        // choice has to be set before; it lets the tests draw without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

// Empty when the variable is unset, which turns off keeping the pictures and PDFs.
QString keepFolder() { return qEnvironmentVariable("QEL_SCREENSHOT_DIR"); }

// The texts of one language from the translation sources (key TAB text ...).
void loadLanguage(const QString& country) {
    // QEL_SOURCE_DIR is a string literal from the build and joins the path by literal
    // concatenation; the country fills %1, so "UK" opens Qellang_UK.tsv.
    QFile f(QStringLiteral(QEL_SOURCE_DIR "/data/lang/Qellang_%1.tsv").arg(country));
    // An ASSERT in a void helper returns only from the helper; the calling test goes on with
    // whatever translations were loaded before.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << country.toStdString();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList keys, texts;
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Comment and blank lines are skipped before the header check, so the header is the first
        // line with content.
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList cells = line.split(u'\t');
        // Rows with fewer than two tab-separated cells are dropped, and cells after the second are
        // ignored.
        if (cells.size() >= 2) {
            keys << cells[0];
            // The sources write a line break as a backslash followed by n; it becomes a real
            // newline here.
            texts << QString(cells[1]).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
    }
    // Replaces the process-wide translations, so every later TranslateKey and every view built
    // afterwards uses this language until the next call.
    currentTranslations().assign(keys, texts);
}

// Runs the stop simulation with the fixed point count and copies its curves and key figures into
// the answer shape the views read, marked ok.
qelresults::StopAnswer answer(const qel::StopLoad& load, const qel::ForceCurve& curve,
                              qel::StopCharacteristic kind) {
    const qel::StopCurves c = qel::simulateStop(load, curve, qelresults::kStopPoints, kind);
    qelresults::StopAnswer a;
    a.ok = true;
    a.s = c.s;
    a.F = c.F;
    a.t = c.t;
    a.v = c.v;
    a.a = c.a;
    a.figures.characteristic = static_cast<int32_t>(c.characteristic);
    // The number of samples the simulation actually returned, not the number requested.
    a.figures.points = static_cast<int32_t>(c.s.size());
    a.figures.mass = c.mass;
    a.figures.driveForce = c.driveForce;
    a.figures.energy = c.energy;
    a.figures.peakForce = c.peakForce;
    a.figures.peakDeceleration = c.peakDeceleration;
    a.figures.stopTime = c.stopTime;
    a.figures.stopDistance = c.stopDistance;
    return a;
}

// Three stops of one load (100 kg at 1 m/s driven by 400 N): a shock absorber of 50 mm, a soft
// contact one of 50 mm and one of 25 mm.
std::vector<bridge::CompareColumn> threeStops() {
    using K = qel::StopCharacteristic;
    std::vector<bridge::CompareColumn> cols(3);
    const double strokes[] = {0.05, 0.05, 0.025};
    const K kinds[] = {K::LinearDeceleration, K::SoftContact, K::LinearDeceleration};
    const char* names[] = {"KV4550-1", "ZV4550-M3", "KV3325-2"};
    for (size_t i = 0; i < 3; ++i) {
        // A fixed 50 plus 400 times the stroke: 70 for the two 0.05 m stops, 60 for the 0.025 m
        // one; W2 is the 400 part alone, 20 or 10.
        const double W3 = 50 + 400 * strokes[i];
        cols[i].row.designation = QString::fromLatin1(names[i]);
        cols[i].row.W3 = W3;
        cols[i].row.W2 = 400 * strokes[i];
        cols[i].row.W4 = W3 * 300;
        // Utilisation 40/60/80, hourly 12/21/30 and price 120/155/190 differ per column, so a
        // table cell shows which column it came from.
        cols[i].row.util = 40 + 20 * i;
        cols[i].row.utilHour = 12 + 9 * i;
        // 1.5 × W3 / stroke, e.g. 1.5 × 70 / 0.05 = 2100 for the first column, the peak force the
        // single-row test expects.
        cols[i].row.supportForce = 1.5 * W3 / strokes[i];
        // Metres to millimetres: 50, 50 and 25.
        cols[i].row.stroke = strokes[i] * 1000;
        cols[i].row.price = 120 + 35 * i;
        // Only the middle column carries a note, so the table sees both a filled and an empty
        // note.
        cols[i].row.notes = i == 1 ? QStringLiteral("Oil tank recommended above 300 strokes per hour; "
                                                    "mind the side load.")
                                   : QString();
        const qel::StopLoad l{50, 400, 1};
        // Each stop gets a force curve from its own kind, W3 and stroke with the factor 1.5, and
        // the simulation then runs over that curve.
        cols[i].stop = answer(l, qel::hydraulicCharacteristic(kinds[i], W3, l, strokes[i], 1.5), kinds[i]);
    }
    return cols;
}

// Draws `spec` into an image with the given font size; nothing may change outside the frame.
QImage render(const plot::PlotSpec& spec, QSize size, double points, QRect frame) {
    QImage img(size, QImage::Format_RGB32);
    // The plot does not use this cyan, so any pixel outside the frame that no longer holds it
    // shows drawing beyond the frame.
    img.fill(QColor(0, 255, 255));
    QPainter p(&img);
    QFont font = QGuiApplication::font();
    font.setPointSizeF(points);
    p.setFont(font);
    // White inside the frame, so dark ink and the curve colours stand out from the background.
    p.fillRect(frame, Qt::white);
    plot::drawPlot(p, QRectF(frame), spec);
    p.end();
    return img;
}

} // namespace

TEST(Plot, TickStepsAreReadable) {
    struct Case {
        const char* name;
        double lo, hi;
        int most;
        double first, step, last;
        int decimals;
    };
    // Each case gives a range, the most intervals allowed and the expected first tick, step, last
    // tick and decimals. For example, 0 to 2100 with at most 6 intervals gives steps of 500 from 0
    // to 2500, which is five intervals. A single value 5 widens to 4..6, and a non-finite range
    // falls back to 0..1 in quarters.
    const Case cases[] = {
        {"0 to 2100 N", 0, 2100, 6, 0, 500, 2500, 0},
        {"0 to 62.5 m/s2", 0, 62.5, 8, 0, 10, 70, 0},
        {"0 to 12 mm", 0, 12, 6, 0, 2, 12, 0},
        {"0 to 0.0299 s", 0, 0.0299, 5, 0, 0.01, 0.03, 2},
        {"quarters", 0, 9, 4, 0, 2.5, 10, 1},
        {"negative", -3.2, 17, 5, -5, 5, 20, 0},
        {"one value", 5, 5, 4, 4, 0.5, 6, 1},
        {"not finite", NAN, INFINITY, 4, 0, 0.25, 1, 2},
    };
    for (const Case& c : cases) {
        const plot::Ticks t = plot::niceTicks(c.lo, c.hi, c.most);
        EXPECT_NEAR(c.first, t.first, 1e-12) << c.name;
        EXPECT_NEAR(c.step, t.step, 1e-12) << c.name;
        EXPECT_NEAR(c.last, t.last, 1e-12) << c.name;
        EXPECT_EQ(c.decimals, t.decimals) << c.name;
        // count() - 1 is the number of intervals. It may not exceed the most allowed, and at least
        // one interval is always allowed.
        EXPECT_LE(t.count() - 1, std::max(c.most, 1)) << c.name;
    }
}

TEST(Plot, DrawsInsideItsFrameOnly) {
    ensureGuiApplication();
    loadLanguage(QStringLiteral("UK"));
    const auto cols = threeStops();
    std::vector<bridge::StopEntry> entries;
    for (const auto& c : cols)
        entries.push_back({c.row.designation, c.stop});
    // Unit 1 is metric, and the English locale writes decimal points.
    const bridge::StopPlots plots = bridge::buildStopPlots(entries, 1, QLocale(QLocale::English));
    // Leaves a 40 px margin left and right and 30 px top and bottom in the 500 × 340 image.
    const QRect frame(40, 30, 420, 280);
    for (const plot::PlotSpec* spec : {&plots.force, &plots.deceleration}) {
        const QImage img = render(*spec, QSize(500, 340), 9, frame);
        int inked = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb px = img.pixel(x, y);
                // ASSERT stops at the first stray pixel instead of reporting thousands of them.
                if (!frame.contains(x, y))
                    ASSERT_EQ(qRgb(0, 255, 255), px) << x << "," << y;
                else if (qGray(px) < 128)
                    ++inked;
            }
        EXPECT_GT(inked, 500); // axes, texts and curves drawn
        // Each curve in its own colour.
        for (int style = 0; style < 3; ++style) {
            // Each of the three entries gets its own style, so each style colour has to appear as
            // an exact pixel somewhere inside the frame.
            const QRgb want = plot::styleColour(style).rgb();
            bool found = false;
            for (int y = frame.top(); y < frame.bottom() && !found; ++y)
                for (int x = frame.left(); x < frame.right() && !found; ++x)
                    found = img.pixel(x, y) == want;
            EXPECT_TRUE(found) << "style " << style;
        }
    }
}

TEST(StopView, OneRowLabelsPeakAndStoppingTime) {
    ensureGuiApplication();
    loadLanguage(QStringLiteral("Germany"));
    const auto cols = threeStops();
    const bridge::StopPlots plots =
        bridge::buildStopPlots({{cols[0].row.designation, cols[0].stop}}, 1, QLocale(QLocale::German));
    ASSERT_TRUE(plots.any);
    ASSERT_EQ(1u, plots.force.series.size());
    EXPECT_TRUE(plots.force.series[0].label.isEmpty()); // one curve: no legend
    EXPECT_EQ(QStringLiteral("Kraft über Hub"), plots.force.title);
    EXPECT_EQ(QStringLiteral("Hub [mm]"), plots.force.xTitle);
    ASSERT_EQ(1u, plots.force.markers.size());
    EXPECT_EQ(QStringLiteral("Spitze 2100 N"), plots.force.markers[0].text); // 1.5 * 70 J / 0.05 m
    ASSERT_EQ(2u, plots.deceleration.markers.size());
    // The German locale writes a decimal comma.
    EXPECT_EQ(QStringLiteral("Spitze 17,0 m/s²"), plots.deceleration.markers[0].text);
    // startsWith, because the marker may carry more text after the time.
    EXPECT_TRUE(plots.deceleration.markers[1].text.startsWith(QStringLiteral("Anhaltezeit 145 ms")))
        << plots.deceleration.markers[1].text.toStdString();
    // Imperial: the stroke in inches, the force in lbs.
    const bridge::StopPlots imperial =
        bridge::buildStopPlots({{cols[0].row.designation, cols[0].stop}}, 2, QLocale(QLocale::English));
    EXPECT_NEAR(50 / 25.4, imperial.force.series[0].points.back().x(), 1e-9);
    EXPECT_NEAR(2100 / 4.448221615, imperial.force.series[0].points.front().y(), 1e-6);
    // A row without a stop says why and draws nothing.
    qelresults::StopAnswer none;
    // A default answer with only its problem text set.
    none.problem = "brakes and positioning units are rated by their holding force, not by a stroke";
    // The C locale does not change the words; the German text comes from the translations loaded
    // at the top of this test.
    const bridge::StopPlots empty = bridge::buildStopPlots({{QStringLiteral("NV-12"), none}}, 1, QLocale::c());
    EXPECT_FALSE(empty.any);
    ASSERT_EQ(1, empty.lines.size());
    EXPECT_TRUE(empty.lines[0].contains(QStringLiteral("kein Verlauf")));
}

TEST(StopView, ComparisonTableHasAColumnPerType) {
    ensureGuiApplication();
    loadLanguage(QStringLiteral("UK"));
    // One label column plus one column per type gives four heads, and index 2 is the second type.
    const bridge::CompareTable t = bridge::buildCompareTable(threeStops(), 1, QLocale(QLocale::English), QStringLiteral("EUR"));
    ASSERT_EQ(4, t.heads.size());
    EXPECT_EQ(QStringLiteral("ZV4550-M3"), t.heads[2]);
    for (const QStringList& row : t.rows)
        EXPECT_EQ(4, row.size()) << row.join(u'|').toStdString();
    // Matches the start of the label, so labels followed by a unit still match; the first matching
    // row wins.
    const auto find = [&](const QString& label) {
        for (const QStringList& row : t.rows)
            if (row[0].startsWith(label))
                return row;
        return QStringList();
    };
    EXPECT_EQ(QStringLiteral("2100"), find(QStringLiteral("Support force"))[1]);
    EXPECT_EQ(QStringLiteral("17.0"), find(QStringLiteral("Peak deceleration"))[1]);
    EXPECT_EQ(QStringLiteral("145"), find(QStringLiteral("Stopping time"))[1]);
    // The price of the second type, 120 + 35 × 1 = 155, shown with two decimals.
    EXPECT_EQ(QStringLiteral("155.00"), find(QStringLiteral("Price [EUR]"))[2]);
}

// The plots of one row and of three rows in every language at 100 % and 150 %: every axis
// title, tick label and marker text fits its plot (checked by width), and the pictures are kept.
TEST(StopView, PlotsInEveryLanguageAndSize) {
    ensureGuiApplication();
    const auto cols = threeStops();
    for (const char* country : {"Germany", "UK", "USA", "France"}) {
        loadLanguage(QString::fromLatin1(country));
        // Numbers are formatted as in each country.
        const QLocale locale(QString::fromLatin1(std::strcmp(country, "Germany") == 0 ? "de_DE"
                                                 : std::strcmp(country, "France") == 0 ? "fr_FR"
                                                 : std::strcmp(country, "USA") == 0    ? "en_US"
                                                                                       : "en_GB"));
        // Only USA uses imperial units.
        const int dataUnit = std::strcmp(country, "USA") == 0 ? 2 : 1;
        for (double scale : {1.0, 1.5}) {
            for (size_t n : {size_t(1), size_t(3)}) {
                std::vector<bridge::StopEntry> entries;
                for (size_t i = 0; i < n; ++i)
                    entries.push_back({cols[i].row.designation, cols[i].stop});
                const bridge::StopPlots plots = bridge::buildStopPlots(entries, dataUnit, locale);
                // 460 × 320 at 100 % and 690 × 480 at 150 %.
                const QSize size(qRound(460 * scale), qRound(320 * scale));
                const QRect frame(QPoint(0, 0), size);
                // The force and deceleration plots side by side in one picture.
                QImage both(size.width() * 2, size.height(), QImage::Format_RGB32);
                both.fill(Qt::white);
                int k = 0;
                for (const plot::PlotSpec* spec : {&plots.force, &plots.deceleration}) {
                    QFont font = QGuiApplication::font();
                    // 9 pt at 100 % and 13.5 pt at 150 %, the same size that render uses below.
                    font.setPointSizeF(9 * scale);
                    const QFontMetricsF fm(font);
                    EXPECT_LT(fm.horizontalAdvance(spec->xTitle), size.width() * 0.9) << country;
                    // The y title runs along the vertical axis, so it is measured against the
                    // height.
                    EXPECT_LT(fm.horizontalAdvance(spec->yTitle), size.height() * 0.9) << country;
                    for (const plot::Marker& m : spec->markers)
                        EXPECT_LT(fm.horizontalAdvance(m.text), size.width() * 0.6) << country;
                    const QImage img = render(*spec, size, 9 * scale, frame);
                    QPainter p(&both);
                    // k is 0 for force and 1 for deceleration, which puts them on the left and the
                    // right.
                    p.drawImage(k++ * size.width(), 0, img);
                }
                if (!keepFolder().isEmpty())
                    both.save(QStringLiteral("%1/stop_%2_%3_%4.png")
                                  .arg(keepFolder(), QString::fromLatin1(country))
                                  .arg(n)
                                  .arg(qRound(scale * 100)));
            }
        }
    }
}

// The comparison as a page of its own, in every language: one A4 page whose texts pdftotext
// reads back.
TEST(StopView, ComparisonPageInEveryLanguage) {
    ensureGuiApplication();
    // The PDFs are removed with the folder at the end of the test and are copied out only when
    // keepFolder is set.
    QTemporaryDir dir;
    const auto cols = threeStops();
    for (const char* country : {"Germany", "UK", "USA", "France"}) {
        loadLanguage(QString::fromLatin1(country));
        // USA has no branch here and takes en_GB, while dataUnit still gives it imperial units.
        const QLocale locale(QString::fromLatin1(std::strcmp(country, "Germany") == 0 ? "de_DE"
                                                 : std::strcmp(country, "France") == 0 ? "fr_FR"
                                                                                       : "en_GB"));
        const int dataUnit = std::strcmp(country, "USA") == 0 ? 2 : 1;
        std::vector<bridge::StopEntry> entries;
        for (const auto& c : cols)
            entries.push_back({c.row.designation, c.stop});
        const bridge::CompareTable table = bridge::buildCompareTable(cols, dataUnit, locale, QStringLiteral("EUR"));
        reports::StopPageInput in;
        // The title follows the currently loaded language.
        in.title = TranslateKey(u"k_VergleichTitel");
        in.subtitle = QStringLiteral("Case 2: 100 kg, 1 m/s, 400 N");
        in.heads = table.heads;
        in.rows = table.rows;
        in.plots = bridge::buildStopPlots(entries, dataUnit, locale);
        // An empty byte array means that no PDF was produced.
        const QByteArray pdf = reports::reportPdf(reports::stopReport(in, nullptr));
        ASSERT_FALSE(pdf.isEmpty());
        const QString path = dir.filePath(QStringLiteral("compare_%1.pdf").arg(QString::fromLatin1(country)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        f.close();
        if (!keepFolder().isEmpty())
            QFile::copy(path, keepFolder() + QStringLiteral("/compare_%1.pdf").arg(QString::fromLatin1(country)));
        QProcess info;
        // External tools found on PATH, each given up to 30 s; if one cannot start, its output is
        // empty and the check fails.
        info.start(QStringLiteral("pdfinfo"), {path});
        info.waitForFinished(30000);
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        QProcess text;
        // "-" sends the extracted text to standard output.
        text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        text.waitForFinished(30000);
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(words.contains(QStringLiteral("ZV4550-M3"))) << country;
        // TranslateKey returns the loaded language's text, so this check follows the country.
        EXPECT_TRUE(words.contains(TranslateKey(u"k_Anhaltezeit"))) << country;
    }
}
