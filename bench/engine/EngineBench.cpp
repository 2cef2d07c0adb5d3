// SPDX-License-Identifier: MIT
// Speed of the calculation engine: one run of the case formulas, one calculation through the
// engine entry, and one through the exported C function of libQellib.so.
#include "FakePreselector.hpp"
#include "QellibLoader.hpp"
#include "application.hpp"
#include "calcstate.hpp"
#include "cases.hpp"
#include "limits.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One set of inputs for every case, so case benchmarks differ only in the formulas run;
// resetCandidates clears the candidate slots before the fields are set.
qel::CalcState caseState(const char* caseId) {
    qel::CalcState s;
    qel::resetCandidates(s);
    s.CaseId = caseId;
    s.Mass1 = 100;
    s.Mass2 = 40;
    s.SecondMass = 40;
    s.MassPass = 1;
    s.AbsorberCount = 2;
    s.CyclesPerHour = 10;
    s.Stroke = 0.05;
    s.Speed = 2;
    s.Speed2 = 0.5;
    s.DriveForce = 300;
    s.Height = 0.5;
    s.Angle = 30;
    s.Friction = 0.2;
    s.MountRadius = 0.4;
    s.SpeedRadius = 0.8;
    s.ForceRadius = 0.3;
    s.OuterRadius = 0.6;
    return s;
}

void BM_CaseFormulas(benchmark::State& st, const char* caseId) {
    // The state is built once, so every iteration runs on what the previous one left;
    // DoNotOptimize on W3 keeps the result live.
    qel::CalcState s = caseState(caseId);
    for (auto _ : st) {
        qel::calculateCase(s);
        benchmark::DoNotOptimize(s.W3);
    }
}
BENCHMARK_CAPTURE(BM_CaseFormulas, case1, "1");
BENCHMARK_CAPTURE(BM_CaseFormulas, case12, "12");
BENCHMARK_CAPTURE(BM_CaseFormulas, case22, "22");

void BM_CaseFormulasUnchecked(benchmark::State& st) {
    // The same case 12 state as above, but passed straight to runCaseFormulas, so it can be
    // compared with calculateCase.
    qel::CalcState s = caseState("12");
    for (auto _ : st) {
        qel::runCaseFormulas(s);
        benchmark::DoNotOptimize(s.W3);
    }
}
BENCHMARK(BM_CaseFormulasUnchecked);

void BM_EntryGivenStrokeRow(benchmark::State& st) {
    qel::CalcState s;
    // The fake catalogue only clears the candidates when preselection runs, so each iteration
    // starts with no stored rows.
    qeltest::FakePreselector catalogue(
        [&s](const qel::PreselectArgs&) { qel::resetCandidates(s); });
    qel::ApplicationInput in;
    in.caseId = "6";
    in.category = 4;
    in.mass1 = 10;
    in.stroke = 50;
    in.values = {0.5, 0, 0, 0, 0};
    for (auto _ : st) {
        qel::ApplicationResult r = qel::runApplication(s, in, catalogue);
        benchmark::DoNotOptimize(r.rows.data());
    }
}
BENCHMARK(BM_EntryGivenStrokeRow);

void BM_QelapplicationExport(benchmark::State& st) {
    // The library beside this program, so that it reads the tables of this program folder.
    qelload::QellibLoader loader;
    // The library's default path is loaded at run time; if it cannot be loaded the benchmark is
    // skipped with the loader's message.
    if (!loader.load(qelload::QellibLoader::defaultPath())) {
        st.SkipWithError(loader.error().c_str());
        return;
    }
    // kHigh is passed as the highest index of each output array, so each array holds kHigh + 1 =
    // 12 entries.
    constexpr int32_t kHigh = 11;
    int32_t count = 0, error = 0;
    // Four text columns, 17 numeric columns and one category array receive the result rows.
    const char16_t* texts[4][kHigh + 1];
    double cols[17][kHigh + 1];
    int32_t category[kHigh + 1];
    const double values[] = {0.5, 0, 0, 0, 0};
    for (auto _ : st) {
        loader.api().Qelapplication(
            u"6", u"0000011", u"EUR", 4, 1, 1, 0, 0, 0, 0, 10, 0, 50, 20, values, 4, &count,
            texts[0], kHigh, cols[0], kHigh, cols[1], kHigh, cols[2], kHigh, cols[3], kHigh,
            cols[4], kHigh, cols[5], kHigh, cols[6], kHigh, cols[7], kHigh, cols[8], kHigh,
            cols[9], kHigh, cols[10], kHigh, cols[11], kHigh, cols[12], kHigh, cols[13], kHigh,
            cols[14], kHigh, cols[15], kHigh, cols[16], kHigh, texts[1], kHigh, texts[2], kHigh,
            texts[3], kHigh, category, kHigh, &error);
        benchmark::DoNotOptimize(count);
    }
    // A calculation that finds nothing measures nothing.
    if (count == 0 || error != 0) st.SkipWithError("the calculation found no rows: no catalogue?");
    st.counters["rows"] = count;
}
BENCHMARK(BM_QelapplicationExport);

// A state as a calculation leaves it: case 2 (100 kg at 1 m/s with 300 N) and one stored row of
// an absorber for 500 J per stroke and 10 to 1000 kg. The searches take a few hundred steps.
qel::CalcState limitState(const char* caseId) {
    // Starts from the case inputs and sets one stored candidate; CandidateRows = 1 matches slot 1,
    // which every limits call below is given.
    qel::CalcState s = caseState(caseId);
    s.Speed = 1;
    s.AbsorberCount = 1;
    s.Mass2 = 0;
    s.MassSelect = 1;
    s.Mass = 100;
    s.EmergencyStop = "nein";
    s.CandidateRows = 1;
    qel::Candidate& c = s.slot(1);
    c.CandArticle = "KV45-50";
    c.CandStroke = 50;
    c.CandW31 = 500;
    c.CandW41 = c.CandW42 = c.CandW43 = 1e6;
    c.CandW3 = 65;
    c.CandW4 = 650;
    c.CandWeMin = 10;
    c.CandWeMax = 1000;
    c.CandVdMin = 0.1;
    c.CandVdMax = 12;
    c.CandEmergencyFactor = 1;
    c.CandReturnTime = 0.2;
    c.CandDecelTime = 0.13;
    return s;
}

void BM_QellimitsClosedForm(benchmark::State& st) {
    qel::CalcState s = limitState("2");
    for (auto _ : st)
        benchmark::DoNotOptimize(qel::limitsMass(s, 1));
}
BENCHMARK(BM_QellimitsClosedForm);

void BM_QellimitsIterative(benchmark::State& st) {
    qel::CalcState s = limitState("2.1");
    // A larger drive force and a mass range of 101 to 110 kg in place of 10 to 1000.
    s.DriveForce = 1000;
    s.slot(1).CandWeMax = 110;
    s.slot(1).CandWeMin = 101;
    for (auto _ : st)
        benchmark::DoNotOptimize(qel::limitsMass(s, 1));
}
BENCHMARK(BM_QellimitsIterative);

void BM_Qellimits2(benchmark::State& st) {
    qel::CalcState s = limitState("2");
    for (auto _ : st)
        benchmark::DoNotOptimize(qel::limitsValue(s, 1));
}
BENCHMARK(BM_Qellimits2);

void BM_Qellimitsx(benchmark::State& st) {
    qel::CalcState s = limitState("2");
    for (auto _ : st)
        benchmark::DoNotOptimize(qel::limitsCycles(s, 1));
}
BENCHMARK(BM_Qellimitsx);

void BM_QellimitsF(benchmark::State& st) {
    qel::CalcState s = limitState("2");
    for (auto _ : st)
        benchmark::DoNotOptimize(qel::limitsForce(s, 1));
}
BENCHMARK(BM_QellimitsF);

void BM_QellimitsM(benchmark::State& st) {
    // Case 5 with angular input, a 1 m mount radius and a 300 drive torque, the inputs that
    // limitsTorque reads here.
    qel::CalcState s = limitState("5");
    s.AngularInput = 1;
    s.MountRadius = 1;
    s.DriveTorque = 300;
    for (auto _ : st)
        benchmark::DoNotOptimize(qel::limitsTorque(s, 1));
}
BENCHMARK(BM_QellimitsM);

// The worst case of a search: 10 000 steps that all pass (the force does not enter case 1).
void BM_LimitSearchFullCourse(benchmark::State& st) {
    // Case 1 with limitsForce, the search the comment above calls the worst case.
    qel::CalcState s = limitState("1");
    for (auto _ : st)
        benchmark::DoNotOptimize(qel::limitsForce(s, 1));
}
BENCHMARK(BM_LimitSearchFullCourse);

} // namespace
