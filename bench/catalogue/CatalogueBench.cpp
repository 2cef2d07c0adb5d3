// SPDX-License-Identifier: MIT
// The catalogue on the shipped tables of the program folder: one preselection, one whole
// calculation per case family, and a whole calculation against its bare candidate statement.
#include "Locations.hpp"
#include "PicturePassword.hpp"
#include "Query.hpp"
#include "application.hpp"
#include "productdata.hpp"
#include "qellib.h"

#include <array>
#include <string>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct ProgramFolder {
    ProgramFolder() { dbc::setProgramFolderOverride(QEL_PROGRAM_DIR); }
    ~ProgramFolder() { dbc::setProgramFolderOverride(""); }
};

qel::ApplicationInput input(const char* caseId, int category, int cycles, double mass,
                            double speed, double temperature = 20) {
    qel::ApplicationInput in;
    in.caseId = caseId;
    in.environment = "0000010";
    in.category = category;
    in.xtmp = cycles;
    in.orderid = 1;
    in.mass1 = mass;
    in.temperature = temperature;
    in.values = {speed, 0, 0, 0, 0};
    return in;
}

// Opening and running the candidate statement of the standard group, records counted only.
void preselectStatement(benchmark::State& st) {
    ProgramFolder pf;
    qel::CalcState s;
    qelcat::TdmProducts dm(s);
    dm.setShockAbsorberEvaluation([](qel::CalcState&, const qel::RecordView&) {});
    for (auto _ : st) {
        dm.preselect_data("0000010", "EUR", 0, 500, 0, 0, 1, 0, 20);
        benchmark::DoNotOptimize(dm.lastPreselect().recordCount);
    }
    st.counters["records"] = dm.lastPreselect().recordCount;
}
BENCHMARK(preselectStatement)->Unit(benchmark::kMicrosecond);

// One Qelapplication call (entry, preselection, rating, notes, rows) per case family.
struct Call {
    const char16_t* caseId;
    int32_t category, cycles;
    double mass1, speed, temperature;
    const char16_t* env = u"0000010";
};

void calculation(benchmark::State& st, Call c) {
    ProgramFolder pf;
    constexpr int32_t kRows = 20, high = kRows - 1;
    std::array<const char16_t*, kRows> article{}, notes{}, picture{}, spare{};
    std::array<double, kRows> d[17]{};
    std::array<int32_t, kRows> category{};
    const double values[5] = {c.speed, 0, 0, 0, 0};
    int32_t count = 0, error = 0;
    for (auto _ : st) {
        Qelapplication(c.caseId, c.env, u"EUR", c.category, c.cycles, 1, 0, 0, 0, 1, c.mass1,
                       0, 0, c.temperature, values, 4, &count, article.data(), high,
                       d[0].data(), high, d[1].data(), high, d[2].data(), high, d[3].data(), high,
                       d[4].data(), high, d[5].data(), high, d[6].data(), high, d[7].data(), high,
                       d[8].data(), high, d[9].data(), high, d[10].data(), high, d[11].data(),
                       high, d[12].data(), high, d[13].data(), high, d[14].data(), high,
                       d[15].data(), high, d[16].data(), high, notes.data(), high, picture.data(),
                       high, spare.data(), high, category.data(), high, &error);
        benchmark::DoNotOptimize(count);
    }
    st.counters["rows"] = count;
    st.counters["error"] = error;
}
BENCHMARK_CAPTURE(calculation, light_50J, Call{u"1", 0, 500, 100, 1, 20})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, heavy_2250J, Call{u"1", 0, 60, 2000, 1.5, 20})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, emergency_10kJ, Call{u"1", 0, 0, 5000, 2, 20})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, soft_contact, Call{u"1", 1, 600, 20, 0.8, 20})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, adjustable, Call{u"1", 2, 300, 300, 1.2, 20})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, high_temperature, Call{u"1", 0, 200, 100, 1, 120})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, falling_mass, Call{u"6", 0, 100, 50, 0.5, 20})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculation, talix, Call{u"1", 3, 100, 50, 0.8, 20, u"0300010"})
    ->Unit(benchmark::kMicrosecond);

// A whole calculation against the bare candidate statement it runs, on the same tables; the
// ratio is the cost of settings, order clause, rating and rows on top of the statement.
void calculationAgainstStatement(benchmark::State& st) {
    ProgramFolder pf;
    qel::CalcState s;
    qelcat::TdmProducts dm(s);
    const qel::ApplicationInput in = input("1", 0, 500, 100, 1);
    qel::runApplication(s, in, dm);
    const std::string statement = dm.lastPreselect().finalStatement;
    dbc::Query q;
    q.setFolder(std::string(QEL_PROGRAM_DIR) + "/data_DBT");
    q.setSql(statement);
    for (const char* t : {"Recommend", "Adjust", "Softcontact", "Emergency", "calc_settings1"})
        q.setPassword(t, dbc::picturePasswordByName("Bitmap_1"));
    for (const char* t : {"articleslist", "articlesintlist"})
        q.setPassword(t, dbc::picturePasswordByName("Bitmap_2"));

    using clock = std::chrono::steady_clock;
    double calcNs = 0, statementNs = 0;
    int64_t rounds = 0;
    for (auto _ : st) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(qel::runApplication(s, in, dm).rows.size());
        const auto t1 = clock::now();
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
        q.close();
        const auto t2 = clock::now();
        calcNs += double(std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count());
        statementNs +=
            double(std::chrono::duration_cast<std::chrono::nanoseconds>(t2 - t1).count());
        ++rounds;
    }
    const double ratio = statementNs > 0 ? calcNs / statementNs : 0;
    st.counters["calc_us"] = calcNs / double(rounds) / 1000;
    st.counters["statement_us"] = statementNs / double(rounds) / 1000;
    st.counters["ratio"] = ratio;
}
BENCHMARK(calculationAgainstStatement)->Unit(benchmark::kMicrosecond);

} // namespace
