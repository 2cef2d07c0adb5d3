// SPDX-License-Identifier: MIT
// The catalogue on the shipped tables of the program folder: one preselection, one whole
// calculation per case family, and a whole calculation against its bare candidate statement.
#include "Locations.hpp"
#include "PicturePassword.hpp"
#include "Talix.hpp"
#include "Query.hpp"
#include "application.hpp"
#include "productdata.hpp"
#include "qellib.h"

#include "SqlText.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Points the library's program folder at QEL_PROGRAM_DIR while the object lives and resets it to
// an empty override on destruction. Each benchmark makes one, so the override covers exactly its
// run.
struct ProgramFolder {
    ProgramFolder() { dbc::setProgramFolderOverride(QEL_PROGRAM_DIR); }
    ~ProgramFolder() { dbc::setProgramFolderOverride(""); }
};

// Builds one calculation input with environment "0000010" and order id 1. The speed goes into the
// first of the five values and the other four are zero. The temperature defaults to 20.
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
    // The evaluation callback does nothing, so no record is rated and each round times only the
    // opening and stepping of the statement.
    dm.setShockAbsorberEvaluation([](qel::CalcState&, const qel::RecordView&) {});
    for (auto _ : st) {
        dm.preselect_data("0000010", "EUR", 0, 500, 0, 0, 1, 0, 20);
        benchmark::DoNotOptimize(dm.lastPreselect().recordCount);
    }
    // The record count shown is the one left by the last round.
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
    // kRows is the room for 20 result rows. high is the highest index, 19, and is passed after
    // every output array.
    constexpr int32_t kRows = 20, high = kRows - 1;
    std::array<const char16_t*, kRows> article{}, notes{}, picture{}, spare{};
    // There are seventeen numeric output columns of 20 rows each, all zero-initialised.
    std::array<double, kRows> d[17]{};
    std::array<int32_t, kRows> category{};
    const double values[5] = {c.speed, 0, 0, 0, 0};
    int32_t count = 0, error = 0;
    for (auto _ : st) {
        // The same output arrays are reused every round. The row count and error reported come
        // from the last round.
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
// Each capture registers one case family under its own name. All of them use case "1" except
// falling_mass, which uses case "6".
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
// This is the only family given environment "0300010" instead of the default.
BENCHMARK_CAPTURE(calculation, talix, Call{u"1", 3, 100, 50, 0.8, 20, u"0300010"})
    ->Unit(benchmark::kMicrosecond);

// A warm calculation against its bare candidate statement run by plain SQLite on the decrypted
// tables, read in place as the library reads them (prepared once, every row and column read);
// the ratio is the cost of the table store, settings, order clause, rating and rows on top of
// SQLite's own work.
struct PlainStatement {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string sql;
    // The table images must outlive the connection, because sqlite3_deserialize with
    // SQLITE_DESERIALIZE_READONLY and without the free-on-close flag reads these buffers in place
    // and does not copy them.
    std::vector<std::shared_ptr<const dbc::detail::TableImage>> images;
    // The statement is finalized before the connection is closed. Both calls accept null, so a
    // failed open is also released.
    ~PlainStatement() {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    PlainStatement(const std::string& folder, const std::string& statement) {
        // prepareSqlText gives the runnable SQL and the names of the tables it reads.
        const dbc::detail::PreparedText text = dbc::detail::prepareSqlText(statement);
        sql = text.sql;
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Sorts in memory, as the library's connections do.
        sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
        for (const std::string& name : text.names) {
            // A table missing from the folder is skipped. The statement may then fail to prepare,
            // which leaves stmt null.
            if (!dbc::tableExists(folder, name)) continue;
            const std::string password =
                dbc::picturePasswordByName(qelcat::passwordPictureOf(name));
            const auto image =
                dbc::detail::loadImage(dbc::tableFilePath(folder, name), name, password);
            // Each table first gets its own empty in-memory schema named after it.
            // sqlite3_deserialize then replaces that schema with the decrypted image.
            const std::string attach = "ATTACH ':memory:' AS \"" + name + "\"";
            sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
            // The const_cast is needed only because sqlite3_deserialize takes a non-const pointer.
            // The read-only flag means SQLite does not write through it.
            auto* data = const_cast<unsigned char*>(image->bytes.data());
            const auto size = sqlite3_int64(image->bytes.size());
            sqlite3_deserialize(db, name.c_str(), data, size, size, SQLITE_DESERIALIZE_READONLY);
            // mmap_size is set to the whole image size, so pages are read from the buffer instead
            // of being copied into the page cache.
            const std::string mmap = "PRAGMA \"" + name + "\".mmap_size=" + std::to_string(size);
            sqlite3_exec(db, mmap.c_str(), nullptr, nullptr, nullptr);
            images.push_back(image);
        }
        // If preparing fails, stmt is left null and run() reports -1.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }

    // Runs the statement once; returns the rows read.
    int run() const {
        // -1 means no prepared statement. The caller treats any result of 0 or less as a skip.
        if (!stmt) return -1;
        int rows = 0;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                // Each column is fetched with the accessor for its type. NULL and BLOB columns are
                // not read.
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(stmt, i)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(stmt, i)); break;
                case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(stmt, i)); break;
                default: break;
                }
            }
            ++rows;
        }
        // Resetting lets the next run() step the same prepared statement from its first row again.
        sqlite3_reset(stmt);
        return rows;
    }
};

void calculationAgainstStatement(benchmark::State& st, qel::ApplicationInput in) {
    ProgramFolder pf;
    qel::CalcState s;
    qelcat::TdmProducts dm(s);
    qel::TalixRoute profileDampers(std::string(QEL_PROGRAM_DIR) + "/talix");
    // One untimed run provides the candidate statement, which is finalStatement of the last
    // preselection, and warms the library before timing starts.
    qel::runApplication(s, in, dm, &profileDampers);
    const std::string statement = dm.lastPreselect().finalStatement;
    if (statement.empty()) {
        st.SkipWithError(("no candidate statement ran: " + dm.lastPreselect().failure).c_str());
        return;
    }
    const PlainStatement plain(std::string(QEL_PROGRAM_DIR) + "/data_DBT", statement);
    // One untimed plain run checks that the statement yields rows and warms SQLite.
    if (plain.run() <= 0) {
        st.SkipWithError("the statement reads no rows");
        return;
    }

    // CPU time of this thread: on a shared machine wall time also counts other programs.
    const auto cpuUs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
    };
    std::vector<double> calc, bare;
    for (auto _ : st) {
        // Each round times the calculation and the bare statement back to back, so both sides see
        // the same machine load.
        const double t0 = cpuUs();
        benchmark::DoNotOptimize(qel::runApplication(s, in, dm, &profileDampers).rows.size());
        const double t1 = cpuUs();
        benchmark::DoNotOptimize(plain.run());
        const double t2 = cpuUs();
        calc.push_back(t1 - t0);
        bare.push_back(t2 - t1);
    }
    // Medians: the machine is shared, single slow rounds say nothing about either side.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        // With an even count the upper middle is taken. For four values, index 2 is used.
        return v[v.size() / 2];
    };
    st.counters["calc_us"] = median(calc);
    st.counters["statement_us"] = median(bare);
    // ratio is how many times the calculation costs the bare statement. For example, a 300 us
    // median over a 100 us median gives 3.
    st.counters["ratio"] = median(calc) / median(bare);
}
BENCHMARK_CAPTURE(calculationAgainstStatement, linear, input("1", 0, 500, 100, 1))
    ->Unit(benchmark::kMicrosecond);
// The lambda is called at once. Rotary sets all of the first four values instead of the speed
// alone.
BENCHMARK_CAPTURE(calculationAgainstStatement, rotary, [] {
    qel::ApplicationInput in = input("5", 0, 100, 0, 2);
    in.values = {2, 150, 0.4, 0.8, 0};
    return in;
}())->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculationAgainstStatement, emergency_stop, input("1", 0, 0, 5000, 2))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(calculationAgainstStatement, soft_contact, input("1", 1, 600, 20, 0.8))
    ->Unit(benchmark::kMicrosecond);
// The profile damper runs in environment "0300010" with category 3.
BENCHMARK_CAPTURE(calculationAgainstStatement, profile_damper, [] {
    qel::ApplicationInput in = input("1", 3, 100, 50, 0.8);
    in.environment = "0300010";
    return in;
}())->Unit(benchmark::kMicrosecond);

} // namespace
