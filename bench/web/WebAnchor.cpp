// SPDX-License-Identifier: MIT
// The anchor of the web benchmark: the calculation that POST /api/calculate makes for the
// benchmark's request, done the simplest way, in one thread of one process without HTTP: bind
// libQellib.so from the program folder and call the engine in a loop. Prints calculations per
// second and the time of one.
//   web_anchor PROGRAM_FOLDER [SECONDS]
#include "bridge/EngineCall.hpp"
#include "bridge/NoFit.hpp"

#include "QellibLoader.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: web_anchor PROGRAM_FOLDER [SECONDS]\n");
        return 2;
    }
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    qelload::QellibLoader loader;
    if (!loader.load(std::string(argv[1]) + "/libQellib.so")) {
        std::fprintf(stderr, "web_anchor: %s\n", loader.error().c_str());
        return 3;
    }
    // The benchmark's request: case 1, 100 kg at 1 m/s, 500 strokes per hour.
    bridge::EngineArguments a;
    a.caseId = QStringLiteral("1");
    a.environment = QStringLiteral("0000011");
    a.currency = QStringLiteral("EUR");
    a.category = 0;
    a.cycles = 500;
    a.absorbers = 1;
    a.orderId = 1;
    a.mass1 = 100;
    a.temperature = 20;
    a.values = {1, 0, 0, 0, 0};
    using Clock = std::chrono::steady_clock;
    long n = 0;
    int rows = 0;
    // One untimed call reads the tables; a library that finds no tables calculates nothing and
    // would make a meaningless anchor.
    rows = bridge::runRawCalculation(loader.api(), a).count;
    if (rows == 0) {
        std::fprintf(stderr, "web_anchor: the calculation gives no rows (no tables beside %s?)\n",
                     argv[1]);
        return 1;
    }
    const auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < seconds) {
        const bridge::RawAnswer r = bridge::runRawCalculation(loader.api(), a);
        bridge::askNoFit(loader.api());
        rows = r.count;
        ++n;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("anchor: %ld calculations in %.2f s = %.0f per second, %.3f ms each (%d rows)\n", n,
                elapsed, n / elapsed, elapsed / n * 1000, rows);
    return 0;
}
