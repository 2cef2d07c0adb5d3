// SPDX-License-Identifier: MIT
// Speed of the profile-damper calculation: one category-3 calculation on the shipped catalogue
// (preselection of the Talix table and the curve evaluation of every record), one on the model
// tables of the older route, and the evaluation of one record alone.
#include "MapRecordView.hpp"
#include "Locations.hpp"
#include "Talix.hpp"
#include "application.hpp"
#include "calcstate.hpp"
#include "productdata.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

namespace {

qel::ApplicationInput talixInput(const char* environment, int cycles) {
    qel::ApplicationInput in;
    in.caseId = "1";
    in.environment = environment;
    in.category = 3;
    in.xtmp = cycles;
    in.mass1 = 50;
    in.values = {0.5, 0, 0, 0, 0};
    return in;
}

void runCalculation(benchmark::State& st, const char* environment, int cycles) {
    dbc::setProgramFolderOverride(QEL_PROGRAM_DIR);
    qel::CalcState s;
    qelcat::TdmProducts dm(s);
    dm.setProfileDamperEvaluation(qel::evaluateTalixRecord);
    qel::TalixRoute route(std::string(QEL_PROGRAM_DIR) + "/talix");
    const qel::ApplicationInput in = talixInput(environment, cycles);
    const qel::ApplicationResult first = qel::runApplication(s, in, dm, &route);
    if (first.error != 0 || first.rows.empty())
        throw std::runtime_error("no profile dampers from " + std::string(QEL_PROGRAM_DIR) +
                                 ": " + first.message);
    for (auto _ : st) {
        const qel::ApplicationResult r = qel::runApplication(s, in, dm, &route);
        benchmark::DoNotOptimize(r.rows.data());
    }
    st.counters["rows"] = static_cast<double>(first.rows.size());
    dbc::setProgramFolderOverride("");
}

// The current route: TalixPrepare, the catalogue statement over the Talix table, every record.
void BM_TalixCatalogueCalculation(benchmark::State& st) { runCalculation(st, "0300011", 10); }
BENCHMARK(BM_TalixCatalogueCalculation)->Unit(benchmark::kMicrosecond);

void BM_TalixCatalogueEmergencyStop(benchmark::State& st) { runCalculation(st, "0300011", 0); }
BENCHMARK(BM_TalixCatalogueEmergencyStop)->Unit(benchmark::kMicrosecond);

// The older route over the 84 models (tables read once, on the first call).
void BM_TalixOlderRoute(benchmark::State& st) { runCalculation(st, "0000011", 10); }
BENCHMARK(BM_TalixOlderRoute)->Unit(benchmark::kMicrosecond);

// One record with a 23-point curve over 40 mm, balancing near its end: the 0.1 mm walk of the
// balance search and of the returned energy dominate.
void BM_TalixRecordEvaluation(benchmark::State& st) {
    std::string s_text, f_text, lo_f;
    for (int k = 0; k <= 22; ++k) {
        const double s = 40.0 * k / 22;
        s_text += std::to_string(s) + "\n";
        f_text += std::to_string(200 + 20 * s * s) + "\n";
        lo_f += std::to_string(k == 0 ? 0 : 10 * s * s) + "\n";
    }
    const qeltest::MapRecordView rec{
        {"article", std::string("GR100-40")}, {"class", std::string("GR100")},
        {"stroke", 40.0}, {"max_static_F", 1e5}, {"Q_max", 0.0}, {"w41", 1e4}, {"w42", 1e4},
        {"price", 100.0}, {"priceweb", 90.0}, {"picname", std::string("talix.png")},
        {"dyn_up_s", s_text}, {"dyn_up_F", f_text}, {"dyn_lo_s", s_text}, {"dyn_lo_F", lo_f},
        {"emr_up_s", s_text}, {"emr_up_F", f_text}, {"emr_lo_s", s_text}, {"emr_lo_F", lo_f},
        {"energy_s", s_text}, {"energy_E", f_text},
    };
    qel::CalcState s;
    s.CaseId = "1";
    s.Mass1 = s.Mass2 = 1000;
    s.Speed = 0.88; // 387 J of the curve's 435 J: balance at about 38 mm
    s.AbsorberCount = 1;
    s.CyclesPerHour = 10;
    s.EmergencyStop = "nein";
    for (auto _ : st) {
        qel::TalixPrepare(s, 0);
        qel::evaluateTalixRecord(s, rec);
        if (s.CandidateIndex != 2)
            throw std::runtime_error("the benchmark record was not stored");
    }
}
BENCHMARK(BM_TalixRecordEvaluation)->Unit(benchmark::kMicrosecond);

} // namespace
