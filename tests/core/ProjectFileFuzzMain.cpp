// SPDX-License-Identifier: MIT
// project_file_fuzz [RUNS] [SEED]: random and mutated project files through the reader until
// RUNS files (default 200000) passed or one fails (every tenth is also written and read back);
// prints the runs per second.
#include "ProjectFileFuzz.hpp"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::atol(argv[1]) : 200000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    projectfuzz::Mutator m(seed);
    const auto start = std::chrono::steady_clock::now();
    for (long run = 0; run < runs; ++run) {
        const QByteArray bytes = m.next();
        const std::string fault = projectfuzz::checkOne(in, out, bytes, run % 10 == 0);
        if (!fault.empty()) {
            std::fprintf(stderr, "run %ld (seed %llu): %s\nfile: %s\n", run, seed, fault.c_str(),
                         bytes.left(300).toPercentEncoding().constData());
            return 1;
        }
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld project files read (every tenth written and read back) in %.1f s (%.0f per second)\n",
                runs, s, runs / s);
    return 0;
}
