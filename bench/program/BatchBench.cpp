// SPDX-License-Identifier: MIT
// Throughput of `qelcalc batch` against the library's own warm throughput: the same calculations
// (every family, varied loads) made by a plain loop over the library's exports in this process
// (Qelapplication, then the no-fit answer and the sizing guidance with every row's margins,
// which a batch line shows), warmed first with loads no round measures, and by qelcalc batch
// over the same lines as JSON, a whole process (start, binding, first calls, parsing and writing
// JSON) counted. Both figures are calculations per CPU-second (user + system time); the loop's
// figure counts this process's time of the loop alone. Each round has loads of its own, so no
// round measures what an earlier one ran.
//
//   batch_bench [lines]          (default 3000 lines; QEL_BATCH_ROUNDS=1 prints every round)
#include "QelAbiLists.hpp"
#include "QellibLoader.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Family {
    const char* name;
    const char* caseId;
    int32_t category, cycles;
    double mass;
    std::array<double, 5> values;
    const char* environment;
};

// One calculation of each family the catalogue serves differently (as program_bench).
constexpr std::array kFamilies = {
    Family{"linear", "1", 0, 500, 100, {1, 0, 0, 0, 0}, "0000010"},
    Family{"rotary", "5", 0, 100, 0, {2, 150, 0.4, 0.8, 0}, "0000010"},
    Family{"emergency_stop", "1", 0, 0, 5000, {2, 0, 0, 0, 0}, "0000010"},
    Family{"soft_contact", "1", 1, 600, 20, {0.8, 0, 0, 0, 0}, "0000010"},
    Family{"profile_damper", "1", 3, 100, 50, {0.8, 0, 0, 0, 0}, "0300010"},
};

struct Line {
    const Family* f;
    double mass;
    std::array<double, 5> values;
};

// Line i: family i % 5 with its load scaled by one of 23 steps from `base` (base to base + 0.44).
Line lineOf(int i, double base) {
    const Family& f = kFamilies[size_t(i) % kFamilies.size()];
    const double k = base + 0.02 * double((i / 5) % 23);
    Line l{&f, f.mass * k, f.values};
    if (f.mass == 0) l.values[1] *= k; // rotary: the drive torque
    return l;
}

std::u16string u16(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

// What a batch line shows besides the rows, asked of the library's exports directly: why
// nothing fits (and what would), the sizing guidance and every row's total, accessories and
// margins. The anchor does this work too, so that both sides make the same result.
void askWhatALineShows(const qelload::QellibApi& api, int32_t rows) {
    int32_t reason = 0, given = 0, absorbers = 0, limits[8] = {};
    double load = 0, low = 0, high = 0, speed = 0, mass = 0, cycles = 0;
    api.QelnoFitReason(&reason, &load, &low, &high);
    QelStringList* near = qel::abi::newStringList();
    api.QelnoFitAdvice(&given, &absorbers, &speed, &mass, &cycles, near, limits, 7);
    near->vtbl->release(near);
    int32_t row = 0, why = 0, count = 0;
    double limit = 0, nearLimit = 0;
    api.QelsizingGuidance(&row, &why, &limit, &nearLimit, &count);
    const int32_t n = std::min(rows, count);
    if (n <= 0)
        return;
    const auto size = static_cast<size_t>(n);
    std::vector<double> total(size), decel(size), loadShare(size);
    std::vector<int32_t> flags(size);
    api.QelsizingRows(total.data(), n - 1, decel.data(), n - 1, loadShare.data(), n - 1,
                      flags.data(), n - 1);
    for (int32_t i = 1; i <= n; ++i) {
        QelStringList* list = qel::abi::newStringList();
        api.QelsizingAccessories(i, list);
        list->vtbl->release(list);
        double m = 0, v = 0, c = 0, f = 0;
        api.QelsizingMargins(i, &m, &v, &c, &f);
    }
}

void calculate(const qelload::QellibApi& api, const Line& l) {
    constexpr int32_t kRows = 20, high = kRows - 1;
    std::array<const char16_t*, kRows> article{}, notes{}, picture{}, spare{};
    std::array<std::array<double, kRows>, 17> d{};
    std::array<int32_t, kRows> category{};
    int32_t count = 0, error = 0;
    const std::u16string caseId = u16(l.f->caseId), env = u16(l.f->environment);
    api.Qelapplication(caseId.c_str(), env.c_str(), u"EUR", l.f->category, l.f->cycles, 1, 0, 0,
                       0, 1, l.mass, 0, 0, 20, l.values.data(), 4, &count, article.data(), high,
                       d[0].data(), high, d[1].data(), high, d[2].data(), high, d[3].data(),
                       high, d[4].data(), high, d[5].data(), high, d[6].data(), high,
                       d[7].data(), high, d[8].data(), high, d[9].data(), high, d[10].data(),
                       high, d[11].data(), high, d[12].data(), high, d[13].data(), high,
                       d[14].data(), high, d[15].data(), high, d[16].data(), high, notes.data(),
                       high, picture.data(), high, spare.data(), high, category.data(), high,
                       &error);
    if (error != 0) {
        std::fprintf(stderr, "%s: error %d\n", l.f->name, error);
        std::exit(3);
    }
    askWhatALineShows(api, std::min(count, kRows));
}

std::string jsonLine(const Line& l) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"case\": \"%s\", \"category\": %d, \"cycles\": %d, \"mass1\": %.17g, "
                  "\"values\": [%.17g, %.17g, %.17g, %.17g, %.17g], \"env\": \"%s\"}\n",
                  l.f->caseId, l.f->category, l.f->cycles, l.mass, l.values[0], l.values[1],
                  l.values[2], l.values[3], l.values[4], l.f->environment);
    return buf;
}

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double processCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

} // namespace

int main(int argc, char** argv) {
    const int lines = argc >= 2 ? std::max(50, std::atoi(argv[1])) : 3000;

    // The anchor: the library's own warm loop.
    qelload::QellibLoader loader;
    if (!loader.load(qelload::QellibLoader::defaultPath())) {
        std::fprintf(stderr, "%s\n", loader.error().c_str());
        return 2;
    }
    // The warm-up's loads (0.3 to 0.74) lie below every round's.
    for (int i = 0; i < 200; ++i)
        calculate(loader.api(), lineOf(i, 0.3));

    char path[] = "/tmp/qel_batch_benchXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 2;
    close(fd);

    // Rounds of both, one after the other, and the median of their ratios: the machine is
    // shared, and a round of one side alone would compare two different moments of it. Round r
    // scales the loads from 0.8 + 0.5 r.
    constexpr int kRounds = 5;
    std::vector<double> loops, batches, ratios;
    for (int round = 0; round < kRounds; ++round) {
        const double base = 0.8 + 0.5 * round;
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += jsonLine(lineOf(i, base));
        FILE* file = std::fopen(path, "w");
        const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (!file || std::fclose(file) != 0 || !written) {
            unlink(path);
            return 2;
        }

        // The anchor: the library's own warm loop.
        const double t0 = processCpu();
        for (int i = 0; i < lines; ++i)
            calculate(loader.api(), lineOf(i, base));
        loops.push_back(processCpu() - t0);

        // qelcalc batch over the same calculations, one whole process.
        const pid_t child = fork();
        if (child == 0) {
            if (!freopen("/dev/null", "w", stdout))
                _exit(127);
            execl(QEL_QELCALC, QEL_QELCALC, "batch", path, static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage u{};
        wait4(child, &status, 0, &u);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            unlink(path);
            std::fprintf(stderr, "qelcalc batch failed (status %d)\n", status);
            return 3;
        }
        batches.push_back(seconds(u.ru_utime) + seconds(u.ru_stime));
        ratios.push_back(loops.back() / batches.back());
        if (std::getenv("QEL_BATCH_ROUNDS"))
            std::fprintf(stderr, "round %d: loop %.3f s, batch %.3f s\n", round, loops.back(),
                         batches.back());
    }
    unlink(path);
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double loopCpu = median(loops), batchCpu = median(batches);

    const double loopRate = lines / loopCpu, batchRate = lines / batchCpu;
    std::printf("Calculations per CPU-second, %d lines of five families (median of %d rounds)\n",
                lines, kRounds);
    std::printf("%-40s %10.0f  (%.3f ms each)\n", "library, warm loop (the anchor)", loopRate,
                1e3 * loopCpu / lines);
    std::printf("%-40s %10.0f  (%.3f ms each, whole process)\n", "qelcalc batch", batchRate,
                1e3 * batchCpu / lines);
    std::printf("%-40s %10.2f  (median of the rounds' ratios; goal: at least 0.90)\n",
                "batch / library", median(ratios));
    return 0;
}
