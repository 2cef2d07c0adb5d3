// SPDX-License-Identifier: MIT
// The two-page report of a case-2 result: building the model and rendering both pages to a PDF
// in memory, against rendering the same pages with their pictures and gauges but no text.
// Goal: under 1 s per report, and under three times the pictures-only rendering (the ratio is
// printed as the counter "text_over_pictures").
#include "../../tests/reports/SampleReport.hpp"
#include "reports/ReportRenderer.hpp"
#include "reports/qr2page.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

struct Setup {
    ProductInfoLists products;
    reports::ReportInput input;
    Setup() {
        products.lists[ProductInfoLists::lbProductsArtikel] = {QStringLiteral("KV25")};
        products.lists[ProductInfoLists::lbProductsbez0] = {QStringLiteral("\"Compact absorber\"")};
        input = sampleReportInput(&products, QStringLiteral(QEL_PROGRAM_DIR "/pictures/"));
        input.casePicture = QStringLiteral(QEL_PROGRAM_DIR "/pictures/2_600.jpg");
        input.productPicture = QStringLiteral("kv_compact.png");
        input.logo = {QStringLiteral("pictures/qel_letterhead.png"), QStringLiteral("0"),
                      QStringLiteral("4"), QStringLiteral("150"), QStringLiteral("40")};
        input.logoPath = QStringLiteral(QEL_PROGRAM_DIR "/pictures/qel_letterhead.png");
        input.accessories = {{QStringLiteral("AH25"), QStringLiteral("Stop collar"), {},
                              QStringLiteral("acc_ah25.png"), true},
                             {QStringLiteral("FL45"), QStringLiteral("Flange"), {},
                              QStringLiteral("acc_fl45.png"), true}};
    }
};

Setup& setup() {
    static int argc = 1;
    static char name[] = "report_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    static Setup s;
    return s;
}

// The report with every text field emptied: pictures, gauges and lines stay.
reports::Report picturesOnly(reports::Report r) {
    for (reports::ReportPage& p : r.pages)
        for (reports::ReportField& f : p.fields)
            if (f.kind == reports::FieldKind::Text || f.kind == reports::FieldKind::Memo)
                f.visible = false;
    return r;
}

double secondsPer(const std::function<void()>& work, int runs) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        work();
    return t.nsecsElapsed() / 1e9 / runs;
}

void TwoPageReportToPdf(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        const reports::Report r = reports::build2PageReport(s.input);
        benchmark::DoNotOptimize(reports::reportPdf(r));
    }
    // The ratio against the same pages without text, measured alike.
    const reports::Report bare = picturesOnly(reports::build2PageReport(s.input));
    const double full = secondsPer([&] { reports::reportPdf(reports::build2PageReport(s.input)); }, 5);
    const double pictures = secondsPer([&] { reports::reportPdf(bare); }, 5);
    state.counters["text_over_pictures"] = full / pictures;
}
BENCHMARK(TwoPageReportToPdf)->Unit(benchmark::kMillisecond);

void TwoPageReportModel(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::build2PageReport(s.input));
}
BENCHMARK(TwoPageReportModel)->Unit(benchmark::kMillisecond);

void PicturesOnlyToPdf(benchmark::State& state) {
    Setup& s = setup();
    const reports::Report bare = picturesOnly(reports::build2PageReport(s.input));
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::reportPdf(bare));
}
BENCHMARK(PicturesOnlyToPdf)->Unit(benchmark::kMillisecond);

} // namespace
