// SPDX-License-Identifier: MIT
// The catalogue at one, ten and a hundred times its size: per case family, the warm
// calculation (Qelapplication, as a program calls it), its candidate statement prepared once
// and run by plain SQLite on the same decrypted tables (every row and column read), the first
// calculation of the process, and the process's peak memory after its calculations. Each figure
// is the median of runs in fresh child processes; the ratios are against the shipped catalogue.
//
// The larger catalogues are made by the catalogue generator (--scale, a benchmark option that
// never reaches the program folder) and its table build, into build/bench-catalogue/x10 and
// x100 (target qel_scaled_catalogues). Their program folders link everything else of the
// build's program folder.
//
//   scale_bench [runs]          (default 5 runs per figure)
#include "Locations.hpp"
#include "PicturePassword.hpp"
#include "Query.hpp"
#include "SqlText.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"
#include "Talix.hpp"
#include "application.hpp"
#include "productdata.hpp"
#include "qellib.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Like the clock in the other benchmark, this measures only the calling thread's CPU time, here in
// milliseconds.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// name picks the family from the child's command line. The UTF-16 case id and environment are what
// Qelapplication receives.
struct Family {
    const char* name;
    const char16_t* caseId;
    const char* caseText;
    int32_t category, cycles;
    double mass;
    std::array<double, 5> values;
    const char16_t* environment;
    const char* environmentText;
};

constexpr std::array kFamilies = {
    Family{"linear", u"1", "1", 0, 500, 100, {1, 0, 0, 0, 0}, u"0000010", "0000010"},
    Family{"rotary", u"5", "5", 0, 100, 0, {2, 150, 0.4, 0.8, 0}, u"0000010", "0000010"},
    Family{"emergency_stop", u"1", "1", 0, 0, 5000, {2, 0, 0, 0, 0}, u"0000010", "0000010"},
    Family{"soft_contact", u"1", "1", 1, 600, 20, {0.8, 0, 0, 0, 0}, u"0000010", "0000010"},
    Family{"profile_damper", u"1", "1", 3, 100, 50, {0.8, 0, 0, 0, 0}, u"0300010", "0300010"},
};

// Runs one calculation with room for 20 rows and a fixed temperature of 20. It returns -1 on any
// error, otherwise the number of rows filled.
int calculate(const Family& f) {
    constexpr int32_t kRows = 20, high = kRows - 1;
    std::array<const char16_t*, kRows> article{}, notes{}, picture{}, spare{};
    std::array<double, kRows> d[17]{};
    std::array<int32_t, kRows> category{};
    int32_t count = 0, error = 0;
    Qelapplication(f.caseId, f.environment, u"EUR", f.category, f.cycles, 1, 0, 0, 0, 1, f.mass,
                   0, 0, 20, f.values.data(), 4, &count, article.data(), high, d[0].data(), high,
                   d[1].data(), high, d[2].data(), high, d[3].data(), high, d[4].data(), high,
                   d[5].data(), high, d[6].data(), high, d[7].data(), high, d[8].data(), high,
                   d[9].data(), high, d[10].data(), high, d[11].data(), high, d[12].data(), high,
                   d[13].data(), high, d[14].data(), high, d[15].data(), high, d[16].data(),
                   high, notes.data(), high, picture.data(), high, spare.data(), high,
                   category.data(), high, &error);
    return error != 0 ? -1 : count;
}

// The candidate statement the library ran last, run by plain SQLite on its decrypted tables:
// prepared once, every row and column read.
struct PlainStatement {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    // The images are kept for the whole life of the connection, because the deserialized schemas
    // read their buffers in place.
    std::vector<dbc::detail::ImagePtr> images;
    ~PlainStatement() {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    // Tables missing from the folder are skipped. The result is false only when the statement
    // fails to prepare.
    bool open(const std::string& folder, const std::string& statement) {
        const dbc::detail::PreparedText text = dbc::detail::prepareSqlText(statement);
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Sorts in memory, as the library's connections do.
        sqlite3_exec(db, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
        for (const std::string& name : text.names) {
            if (!dbc::tableExists(folder, name)) continue;
            const std::string password =
                dbc::picturePasswordByName(qelcat::passwordPictureOf(name));
            auto image = dbc::detail::loadImage(dbc::tableFilePath(folder, name), name, password);
            const std::string attach = "ATTACH ':memory:' AS \"" + name + "\"";
            sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
            auto* data = const_cast<unsigned char*>(image->bytes.data());
            const auto size = sqlite3_int64(image->bytes.size());
            sqlite3_deserialize(db, name.c_str(), data, size, size, SQLITE_DESERIALIZE_READONLY);
            const std::string mmap = "PRAGMA \"" + name + "\".mmap_size=" + std::to_string(size);
            sqlite3_exec(db, mmap.c_str(), nullptr, nullptr, nullptr);
            images.push_back(std::move(image));
        }
        return sqlite3_prepare_v2(db, text.sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK;
    }
    // The statement and SQLite's plan for it, on standard error (QEL_SCALE_PLAN=1).
    void printPlan(const std::string& statement) const {
        std::fprintf(stderr, "%s\n", statement.c_str());
        sqlite3_stmt* plan = nullptr;
        // sqlite3_sql returns the text as prepared. Column 3 of the EXPLAIN QUERY PLAN output is
        // the detail line printed for each step.
        const std::string sql = "EXPLAIN QUERY PLAN " + std::string(sqlite3_sql(stmt));
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &plan, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(plan) == SQLITE_ROW)
            std::fprintf(stderr, "  plan: %s\n",
                         reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
    }
    // Steps to the first row only: what any reader of the statement pays before its first row
    // (for an ordered statement: every matching row found, joined and sorted).
    void firstRow() {
        // The step result is ignored. Only the time taken to reach the first row matters.
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    int run() {
        int rows = 0;
        const int columns = sqlite3_column_count(stmt);
        // The volatile sum keeps every column read from being optimised away. Text columns add
        // their byte length.
        volatile double sink = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER: sink = sink + double(sqlite3_column_int64(stmt, i)); break;
                case SQLITE_FLOAT: sink = sink + sqlite3_column_double(stmt, i); break;
                case SQLITE_TEXT: sink = sink + double(sqlite3_column_bytes(stmt, i)); break;
                default: break;
                }
            }
            ++rows;
        }
        sqlite3_reset(stmt);
        return rows;
    }
};

// An empty list gives 0. With an even count the upper middle value is taken.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Child: first call, warm calls, peak memory, then the bare statement.
int child(const std::string& folder, const std::string& family) {
    const auto f = std::find_if(kFamilies.begin(), kFamilies.end(),
                                [&](const Family& x) { return family == x.name; });
    // An unknown family name ends the child with status 2.
    if (f == kFamilies.end()) return 2;
    // The override lasts for the whole child process. Each measurement runs in a fresh child, so
    // no catalogue state carries over.
    dbc::setProgramFolderOverride(folder);
    // The first calculation is timed on its own because it includes everything the library does on
    // its first use in the process.
    const double t0 = cpuMs();
    const int rows = calculate(*f);
    const double first = cpuMs() - t0;
    // A calculation with no rows, or with an error, ends the child with status 3 after printing
    // the library's last failure.
    if (rows <= 0) {
        std::fprintf(stderr, "%s in %s: no rows (%s)\n", f->name, folder.c_str(),
                     qelcat::dmProducts().lastFailure().c_str());
        return 3;
    }
    std::vector<double> warm;
    // Fifteen warm calls follow, and their median is reported.
    for (int i = 0; i < 15; ++i) {
        const double a = cpuMs();
        calculate(*f);
        warm.push_back(cpuMs() - a);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // ru_maxrss is in KiB on Linux. It is read before the plain statement opens its own copies of
    // the tables, so those copies do not count.
    const long peakKiB = ru.ru_maxrss;
    // The trace of the last preselection provides the statement to replay and the number of rows
    // the calculation read.
    const qelcat::PreselectTrace trace = qelcat::dmProducts().lastPreselect();

    PlainStatement plain;
    // If the statement fails to prepare, the child ends with status 4.
    if (!plain.open(folder + "/data_DBT", trace.finalStatement)) return 4;
    if (std::getenv("QEL_SCALE_PLAN"))
        plain.printPlan(trace.finalStatement);
    // The first plain run gives the statement's row count and warms SQLite before the timed
    // rounds.
    const int statementRows = plain.run();
    std::vector<double> bare;
    for (int i = 0; i < 15; ++i) {
        const double a = cpuMs();
        plain.run();
        bare.push_back(cpuMs() - a);
    }
    std::vector<double> toFirst;
    for (int i = 0; i < 15; ++i) {
        const double a = cpuMs();
        plain.firstRow();
        toFirst.push_back(cpuMs() - a);
    }
    size_t imageBytes = 0; // the decrypted tables the statement reads
    for (const auto& image : plain.images) imageBytes += image->bytes.size();
    // Nine space-separated fields are written in exactly the order main's sscanf reads them. Any
    // change here must be made there too.
    std::printf("%f %f %f %ld %d %d %d %zu %f\n", first, median(warm), median(bare), peakKiB,
                rows, statementRows, trace.recordCount, imageBytes, median(toFirst));
    return 0;
}

// Forks, sends the child's standard output into a pipe, and re-executes this same program through
// /proc/self/exe with args. A failed exec exits with 127. The parent collects everything the child
// prints.
std::string runChild(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>("/proc/self/exe")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    // The parent closes its write end so that read() returns 0 once the child has exited.
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n = 0;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // Any child that fails ends the whole program with status 1, whether it exited with 2, 3, 4 or
    // 127 or was killed by a signal. args[1] and args[2] are the folder and the family.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child %s %s failed\n", args[1].c_str(), args[2].c_str());
        std::exit(1);
    }
    return text;
}

// A program folder for a larger catalogue: its own tables, everything else linked from the
// build's program folder.
bool linkProgramFolder(const fs::path& folder) {
    // The error_code overloads report failures instead of throwing.
    std::error_code ec;
    // A folder without Recommend.qdt among its tables counts as having no catalogue.
    if (!fs::exists(folder / "data_DBT" / "Recommend.qdt", ec)) return false;
    for (const auto& entry : fs::directory_iterator(QEL_PROGRAM_DIR, ec)) {
        const std::string name = entry.path().filename().string();
        // The folder's own data_DBT and data_ACC are never linked. Names that already exist are
        // left alone, so running the program again does not fail.
        if (name == "data_DBT" || name == "data_ACC" || fs::exists(folder / name)) continue;
        // A failed link is only recorded in ec and does not stop the loop.
        fs::create_symlink(entry.path(), folder / name, ec);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Child mode: argv[2] is the program folder and argv[3] the family name.
    if (argc >= 4 && std::strcmp(argv[1], "child") == 0) return child(argv[2], argv[3]);
    // The run count is at least 1. A non-numeric argument reads as 0 and becomes 1.
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;

    struct Scale {
        int factor;
        std::string folder;
    };
    // The 1x scale uses the build's own program folder directly.
    std::vector<Scale> scales{{1, QEL_PROGRAM_DIR}};
    for (int factor : {10, 100}) {
        const fs::path folder =
            fs::path(QEL_SCALED_DIR) / ("x" + std::to_string(factor)) / "bin";
        if (!linkProgramFolder(folder)) {
            std::fprintf(stderr, "%s has no catalogue: build the target qel_scaled_catalogues\n",
                         folder.c_str());
            return 1;
        }
        scales.push_back({factor, folder.string()});
    }

    std::printf("Catalogue at 1, 10 and 100 times its size (CPU time of the calculating thread, "
                "median of %d fresh processes)\n",
                runs);
    std::printf("%-15s %5s %9s %7s %9s %7s %8s %9s %8s %6s %9s %9s %7s\n", "family", "size",
                "warm ms", "x 1x", "stmt ms", "calc/st", "1st row", "first ms", "peak MB", "x 1x",
                "tables MB", "stmt rows", "read");
    for (const Family& f : kFamilies) {
        // The scales are ordered 1, 10, 100, so warm1 and peak1 are set before they are divided
        // by. The 1x row always shows ratios of 1.
        double warm1 = 0, peak1 = 0;
        for (const Scale& s : scales) {
            std::vector<double> first, warm, bare, peak;
            int rows = 0, readRows = 0;
            double tables = 0;
            std::vector<double> toFirst;
            for (int r = 0; r < runs; ++r) {
                double a = 0, b = 0, c = 0;
                long kib = 0;
                int n = 0, st = 0, rd = 0;
                size_t bytes = 0;
                double fr = 0;
                // Fields missing from a short child output stay at the zeros set above.
                std::sscanf(runChild({"child", s.folder, f.name}).c_str(),
                            "%lf %lf %lf %ld %d %d %d %zu %lf", &a, &b, &c, &kib, &n, &st, &rd,
                            &bytes, &fr);
                toFirst.push_back(fr);
                // Table size, statement rows and read rows are taken from the last run, not as
                // medians.
                tables = double(bytes) / (1024 * 1024);
                first.push_back(a);
                warm.push_back(b);
                bare.push_back(c);
                // KiB are turned into MB. For example, 204800 KiB becomes 200.0.
                peak.push_back(double(kib) / 1024);
                rows = st;
                readRows = rd;
            }
            if (s.factor == 1) {
                warm1 = median(warm);
                peak1 = median(peak);
            }
            // calc/st is the warm median over the bare median. For example, 2.0 ms over 0.5 ms
            // prints 4.00.
            std::printf("%-15s %4dx %9.3f %7.1f %9.3f %7.2f %8.3f %9.3f %8.1f %6.2f %9.1f %9d %7d\n",
                        f.name, s.factor, median(warm), median(warm) / warm1, median(bare),
                        median(warm) / median(bare), median(toFirst), median(first), median(peak),
                        median(peak) / peak1, tables, rows, readRows);
        }
    }
    std::printf("(goals at 100x: warm at most 40 times the 1x figure, peak memory at most 3 times. "
                "\"stmt\": the candidate statement alone, prepared once, on the same tables; \"1st row\": "
                "that statement up to its first row, which every reader pays (all matching rows "
                "found, priced and sorted); "
                "\"tables\": the decrypted tables it reads, which a sealed table needs whole in memory; "
                "\"stmt rows\": the rows it gives, \"read\": the rows the calculation read before "
                "its candidates were complete)\n");
    return 0;
}
