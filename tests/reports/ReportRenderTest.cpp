// SPDX-License-Identifier: MIT
// The renderer on a PDF writer: pages, texts that pdftotext reads back, and the gauge colours
// of a page rendered into an image.
#include "ReportFixture.hpp"

#include "reports/CapacityGauge.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/qr2page.hpp"
#include "PdfText.hpp"

#include <QFile>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Runs a poppler tool on a PDF file and returns its standard output.
QString poppler(const QString& tool, const QStringList& args) {
    // Waits up to 30 seconds and returns whatever output the tool produced. If the tool is missing
    // or too slow, the output is empty or partial, and the callers' text checks then fail.
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Keeps a copy of a rendered PDF for a look when QEL_SCREENSHOT_DIR is set.
void keep(const QByteArray& pdf, const QString& name) {
    // Without the variable nothing is kept, and a file that cannot be opened is skipped silently.
    const QString dir = qEnvironmentVariable("QEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QFile f(dir + u'/' + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(pdf);
}

} // namespace

class RenderTest : public ReportTest {
protected:
    // Writes the rendered bytes into the test's own temporary folder and returns the path for the
    // poppler tools. The checks are EXPECTs, so the test goes on and fails later on an empty file.
    QString writePdf(const Report& r, const QString& name) {
        const QByteArray pdf = reportPdf(r);
        EXPECT_FALSE(pdf.isEmpty());
        keep(pdf, name);
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
        return path;
    }
    QTemporaryDir m_dir;
};

// pdfinfo must report exactly two A4 pages. pdftotext with -layout keeps the words of each line
// together, so the customer, sender, product and figures can be searched as whole phrases.
TEST_F(RenderTest, TwoPageReportHasTwoA4PagesWithItsTexts) {
    const QString path = writePdf(build2PageReport(sampleInput()), QStringLiteral("report_A1.pdf"));
    const QString info = poppler(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("pts (A4)"))) << info.toStdString();
    const QString text = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    for (const char* s : {"Mass with drive force", "KV25EU", "Muster Fördertechnik AG",
                          "Qel Stossdaempfer GmbH", "572.5", "Calculation report 1/2",
                          "Calculation report 2/2", "Total energy per stroke"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

// The offer sheet and the technical sheet must each fit on one page and show the product type and
// a customer text.
TEST_F(RenderTest, SheetsHaveOnePage) {
    for (ReportKind kind : {ReportKind::OfferSheet, ReportKind::TechnicalSheet}) {
        const QString name = kind == ReportKind::OfferSheet ? QStringLiteral("report_A.pdf")
                                                            : QStringLiteral("report_T.pdf");
        const QString path = writePdf(buildSheet(sampleInput(), kind), name);
        EXPECT_TRUE(poppler(QStringLiteral("pdfinfo"), {path})
                        .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
        const QString text = poppler(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("KV25EU")));
        EXPECT_TRUE(text.contains(QStringLiteral("Keller")));
    }
}

TEST_F(RenderTest, GaugeOnTheRenderedPageHasItsColours) {
    const Report r = build2PageReport(sampleInput());
    // The gauge is the field QRimgW3 on the second page.
    const ReportField* g = r.pages[1].find(QStringLiteral("QRimgW3"));
    ASSERT_TRUE(g && g->visible);
    // Four device pixels per point.
    QImage page(596 * 4, 842 * 4, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter is scaled by 4 so the page is drawn in points at four pixels per point. The
        // painter must be destroyed before the image is read.
        QPainter p(&page);
        p.scale(4, 4);
        renderPage(r.pages[1], p);
    }
    // Vertical middle of the gauge, in device pixels.
    const double y = (g->rect.top() + g->rect.height() / 2) * 4;
    // Maps a fraction of the scale to a pixel. Fraction 0.5 gives (2 + 70) / 144 = 0.5 of the
    // width, the middle; 0.05 gives 9/144 and 0.9 gives 128/144, both inside the two ends.
    const auto at = [&](double fraction) {
        // fraction of the scale, which runs from 2 to 142 of the gauge's 144 units
        const double x = g->rect.left() + (2 + fraction * 140) / 144 * g->rect.width();
        return page.pixelColor(static_cast<int>(x * 4), static_cast<int>(y));
    };
    // Both ends of the scale must be red and its middle green.
    EXPECT_EQ(at(0.05), kGaugeRed);
    EXPECT_EQ(at(0.5), kGaugeGreen);
    EXPECT_EQ(at(0.9), kGaugeRed);
}

// Nothing a user reads is cut: every text of the three prints, also long addresses, long
// accessory descriptions and the offer table, reads whole in the text of the PDF.
TEST_F(RenderTest, EveryPrintedTextReadsWholeInThePdf) {
    // Long e-mail and web addresses, a long accessory description and a filled offer table check
    // that texts are wrapped rather than clipped.
    ReportInput in = sampleInput();
    in.sender.Email = QStringLiteral("anwendungsberatung.international@qel-daempfer.example");
    in.sender.Internet = QStringLiteral("www.qel-daempfer.example/anwendungsberatung");
    in.project.Email = QStringLiteral("konstruktion.werk-sued@muster-foerdertechnik.example");
    in.accessories.push_back({QStringLiteral("SLA20"),
                              QStringLiteral("Air-purge adapter for thread M20x1.5, keeps coolant "
                                             "and dirt away from the seals of the piston rod"),
                              {}, QStringLiteral("acc_test"), true, QStringLiteral("48.5")});
    in.offerTable = true;
    in.currency = QStringLiteral("EUR");
    in.price = 120.5;
    in.quantity = 2;
    in.recommendedType = QStringLiteral("KV3350-2");
    in.recommendedReason = QStringLiteral("The lowest total price at no more than 80 % utilisation "
                                          "(61 %), with no note that asks for consultation.");
    in.totalPriceIncludes = QStringLiteral("Total price 188.50 EUR with OK-20");
    in.payloadDeceleration = QStringLiteral("104.9 m/s² (10.7 g)");
    in.margins = QStringLiteral("Margin of KV3350-2 (recommended): mass +64 %, speed +28 %, "
                                "strokes/h +300 %, drive force +86 %\nMargin of KV3325-2 "
                                "(chosen): mass +12 %, speed +6 %, strokes/h +150 %");
    int n = 0;
    // Each report kind writes its own numbered file, whole_1 to whole_3.
    for (ReportKind kind : {ReportKind::TwoPage, ReportKind::OfferSheet, ReportKind::TechnicalSheet}) {
        const Report r = buildReport(in, kind);
        const QString path = writePdf(r, QStringLiteral("whole_%1.pdf").arg(++n));
        const QStringList texts = reportTexts(r);
        // Requiring more than 20 texts keeps an empty text list from passing trivially.
        EXPECT_GT(texts.size(), 20);
        // missing returns the texts that are not found whole in the text of the PDF.
        const QStringList missing = pdftext::missing(path, texts);
        EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(" | ")).toStdString();
    }
}
