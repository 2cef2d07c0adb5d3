// SPDX-License-Identifier: MIT
// Whole-program timings that only a fresh process shows, each printed with its ratio:
//   - the first calculation of a fresh process against a warm one, per case family, without
//     and with the catalogue warm-up that qelprog runs after its window is shown;
//   - start to the finished main window of qelprog against an empty Qt window of the same size;
//   - the headless print of a stored project (qelprog --print-pdf, the two-page report) against
//     a program that writes one A4 page of text with QPdfWriter (whole process, all threads).
// Every figure is the median of interleaved runs in child processes (this program started
// again with a child role). The program lies in a program folder of its own (links to the
// built libraries and tables), so the libraries find their tables beside it.
//
//   program_bench [runs]          (default 7 runs per figure)
#include "QellibLoader.hpp"
#include "shell/FontSetup.hpp"
#include "core/ProcessSetUp.hpp"
#include "core/WarmUp.hpp"
#include "shell/hpform.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

int64_t clockNs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}
int64_t monotonicNs() { return clockNs(CLOCK_MONOTONIC); }
// CPU time of the calling thread (the main thread: from exec on, the loader included). On a
// shared, loaded machine it says what the work costs; wall time also says how long others ran.
int64_t threadCpuNs() { return clockNs(CLOCK_THREAD_CPUTIME_ID); }

long threadMinorFaults() {
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    return ru.ru_minflt;
}

struct Family {
    const char* name;
    const char16_t* caseId;
    int32_t category, cycles;
    double mass;
    std::array<double, 5> values;
    const char16_t* environment;
};

// One calculation of each family the catalogue serves differently.
constexpr std::array kFamilies = {
    Family{"linear", u"1", 0, 500, 100, {1, 0, 0, 0, 0}, u"0000010"},
    Family{"rotary", u"5", 0, 100, 0, {2, 150, 0.4, 0.8, 0}, u"0000010"},
    Family{"emergency_stop", u"1", 0, 0, 5000, {2, 0, 0, 0, 0}, u"0000010"},
    Family{"soft_contact", u"1", 1, 600, 20, {0.8, 0, 0, 0, 0}, u"0000010"},
    Family{"profile_damper", u"1", 3, 100, 50, {0.8, 0, 0, 0, 0}, u"0300010"},
};

void calculate(const qelload::QellibApi& api, const Family& f) {
    constexpr int32_t kRows = 20, high = kRows - 1;
    std::array<const char16_t*, kRows> article{}, notes{}, picture{}, spare{};
    std::array<std::array<double, kRows>, 17> d{};
    std::array<int32_t, kRows> category{};
    int32_t count = 0, error = 0;
    api.Qelapplication(f.caseId, f.environment, u"EUR", f.category, f.cycles, 1, 0, 0, 0, 1,
                       f.mass, 0, 0, 20, f.values.data(), 4, &count, article.data(), high, d[0].data(),
                       high, d[1].data(), high, d[2].data(), high, d[3].data(), high,
                       d[4].data(), high, d[5].data(), high, d[6].data(), high, d[7].data(),
                       high, d[8].data(), high, d[9].data(), high, d[10].data(), high,
                       d[11].data(), high, d[12].data(), high, d[13].data(), high,
                       d[14].data(), high, d[15].data(), high, d[16].data(), high,
                       notes.data(), high, picture.data(), high, spare.data(), high,
                       category.data(), high, &error);
    if (error != 0 || count == 0) { // a figure of nothing found would measure nothing
        std::fprintf(stderr, "%s: error %d, %d rows\n", f.name, error, count);
        std::exit(3);
    }
}

// Child: the first calculation of this process and the tenth, in nanoseconds.
// `warmUp`: 0 none, 1 the worker's pass alone, 2 the worker's and the calling thread's.
int calcChild(const std::string& family, int warmUp) {
    const auto f = std::find_if(kFamilies.begin(), kFamilies.end(),
                                [&](const Family& x) { return family == x.name; });
    if (f == kFamilies.end()) return 2;
    qelload::QellibLoader loader;
    if (!loader.load(qelload::QellibLoader::defaultPath())) {
        std::fprintf(stderr, "%s\n", loader.error().c_str());
        return 2;
    }
    if (warmUp != 0) {
        // The tables, then one calculation of every family, on qelprog's own warm-up worker
        // (with the currency and stroke unit of its settings), then the same calculations on
        // the calculating thread.
        CatalogueWarmUp catalogueWarmUp;
        catalogueWarmUp.start(QString::fromStdString(qelload::QellibLoader::defaultPath()),
                              QStringLiteral("EUR"), false);
        if (!catalogueWarmUp.started()) return 2;
        catalogueWarmUp.join();
        // What qelprog's main thread runs when the worker is done (it waits for the worker).
        if (warmUp == 2)
            catalogueWarmUp.warmCallingThread();
    }
    // Fresh pages cost this machine far more than the instructions of a small calculation, so
    // the first call's page faults are printed beside its time.
    int64_t first = 0, tenth = 0;
    long firstFaults = 0;
    for (int i = 1; i <= 10; ++i) {
        const long faults0 = threadMinorFaults();
        const int64_t t0 = threadCpuNs();
        calculate(loader.api(), *f);
        const int64_t t = threadCpuNs() - t0;
        if (i == 1) {
            first = t;
            firstFaults = threadMinorFaults() - faults0;
        }
        if (i == 10) tenth = t;
    }
    std::printf("%lld %lld %ld\n", static_cast<long long>(first), static_cast<long long>(tenth),
                firstFaults);
    return 0;
}

// Child: from the parent's start mark to the finished, idle main window (or an empty one).
int windowChild(const std::string& which, int64_t startNs, int argc, char** argv) {
    const int64_t beforeMainNs = threadCpuNs(); // the dynamic loader's part, on this thread alone
    if (which == "qelprog")
        startFontSetup(); // as qelprog's main() does
    QApplication app(argc, argv);
    std::unique_ptr<QMainWindow> window;
    if (which == "qelprog") {
        auto main = std::make_unique<Thauptformular>();
        if (main->terminationRequested()) return 2;
        window = std::move(main);
    } else {
        window = std::make_unique<QMainWindow>();
        window->setFixedSize(792, 572);
    }
    window->show();
    QTimer::singleShot(0, [startNs, beforeMainNs] {
        QCoreApplication::processEvents(); // the first paint and whatever else is waiting
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru); // every thread's, the start workers' included
        const auto ns = [](const timeval& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_usec * 1000; };
        std::printf("%lld %lld %lld %lld\n", static_cast<long long>(monotonicNs() - startNs),
                    static_cast<long long>(threadCpuNs()),
                    static_cast<long long>(ns(ru.ru_utime) + ns(ru.ru_stime)),
                    static_cast<long long>(beforeMainNs));
        std::fflush(stdout);
        std::_Exit(0); // no close question, no warm-up to wait for
    });
    return QApplication::exec();
}

double median(std::vector<double> v);

// Child: one A4 page of text written with QPdfWriter, the simplest program that prints a page.
int pdfPageChild(const char* out, int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QPdfWriter writer(QString::fromLocal8Bit(out));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter p(&writer);
    QFont heading(QStringLiteral("DejaVu Sans Condensed"), 14, QFont::Bold);
    p.setFont(heading);
    p.drawText(QPointF(200, 300), QStringLiteral("Calculation Report"));
    p.setFont(QFont(QStringLiteral("DejaVu Sans Condensed"), 9));
    for (int i = 0; i < 40; ++i)
        p.drawText(QPointF(200, 450 + i * 55),
                   QStringLiteral("Line %1: energy per stroke 50 J, per hour 25000 J/h").arg(i + 1));
    p.drawLine(QPointF(200, 380), QPointF(2280, 380));
    return p.end() ? 0 : 1;
}

// Runs `program` with `args` in a fresh process and returns its whole CPU time (all threads,
// user and system) and its wall time in milliseconds.
std::pair<double, double> timedRun(const std::string& program, const std::vector<std::string>& args) {
    const int64_t t0 = monotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    const double wall = double(monotonicNs() - t0) / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.c_str());
        std::exit(1);
    }
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(ru.ru_utime) + ms(ru.ru_stime), wall};
}

// A stored project (case 1, recommendation group, 100 kg at 1 m/s, 500 strokes per hour).
constexpr const char* kPrintProject = "[Fall]\nBewegung=Horizontal\nMasse=ohne Antriebskraft\n"
                                      "[Eingabe]\nEinheitDaten=0\nEinheitHub=0\nmmin=100\nJ/m=1\n"
                                      "vD=1\nx=500\nn=1\nTemperature=20\n[Vorgabe]\nGruppe=0\n"
                                      "NotStop=1\nHub=Auto\n[Auswahl]\nType=\n";

void printAgainstPdfPage(int runs) {
    char folder[] = "/tmp/qel_print_bench_XXXXXX";
    if (!mkdtemp(folder)) return;
    const std::string dir = folder;
    const std::string project = dir + "/project.txt";
    std::ofstream(project) << kPrintProject;
    std::vector<double> printCpu, printWall, pageCpu, pageWall;
    for (int r = 0; r < runs; ++r) {
        const auto [pc, pw] = timedRun(QEL_QELPROG, {"--print-pdf", dir + "/report.pdf", "--kind",
                                                     "A1", project});
        const auto [ac, aw] = timedRun("/proc/self/exe", {"pdfpage", dir + "/page.pdf"});
        printCpu.push_back(pc);
        printWall.push_back(pw);
        pageCpu.push_back(ac);
        pageWall.push_back(aw);
    }
    std::printf("Headless print of a stored project (report kind A1) against one QPdfWriter page "
                "(whole process, median of %d)\n",
                runs);
    std::printf("%-28s %14s %12s\n", "", "CPU ms (all)", "wall ms");
    std::printf("%-28s %14.1f %12.1f\n", "qelprog --print-pdf --kind A1", median(printCpu),
                median(printWall));
    std::printf("%-28s %14.1f %12.1f\n", "one QPdfWriter page", median(pageCpu), median(pageWall));
    std::printf("%-28s %14.2f %12.2f   (goal: at most 2)\n\n", "ratio",
                median(printCpu) / median(pageCpu), median(printWall) / median(pageWall));
    std::filesystem::remove_all(dir);
}

// Runs this program with `args` and returns its first line of output.
std::string runChild(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        static std::string self = "/proc/self/exe";
        argv.push_back(self.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n = 0;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "child %s failed\n", args.empty() ? "" : args[0].c_str());
        std::exit(1);
    }
    return text;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    setUpProcess(); // as qelprog starts, for the children that play its part
    if (argc >= 3 && std::strcmp(argv[1], "calc") == 0)
        return calcChild(argv[2], argc < 4                                   ? 0
                                  : std::strcmp(argv[3], "worker-warm-up") == 0 ? 1
                                  : std::strcmp(argv[3], "warm-up") == 0        ? 2
                                                                                : 0);
    if (argc >= 4 && std::strcmp(argv[1], "window") == 0)
        return windowChild(argv[2], std::atoll(argv[3]), 1, argv);
    if (argc >= 3 && std::strcmp(argv[1], "pdfpage") == 0)
        return pdfPageChild(argv[2], 1, argv);

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 7;
    setenv("QT_QPA_PLATFORM", getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "offscreen",
           1);

    std::printf("First calculation in a fresh process against the tenth (CPU time of the "
                "calling thread, median of %d)\n",
                runs);
    std::printf("%-16s %10s %10s %8s %8s   %12s %8s   %12s %8s %11s %8s\n", "family", "first ms",
                "tenth ms", "ratio", "faults", "worker only", "ratio", "no warm-up ms", "ratio",
                "penalty ms", "faults");
    for (const Family& f : kFamilies) {
        std::vector<double> cold, tenth, warmed, faults, workerOnly, coldFaults;
        for (int r = 0; r < runs; ++r) {
            long long a = 0, b = 0;
            long n = 0;
            std::sscanf(runChild({"calc", f.name, "warm-up"}).c_str(), "%lld %lld %ld", &a, &b, &n);
            warmed.push_back(double(a) / 1e6);
            tenth.push_back(double(b) / 1e6);
            faults.push_back(double(n));
            std::sscanf(runChild({"calc", f.name, "worker-warm-up"}).c_str(), "%lld %lld", &a, &b);
            workerOnly.push_back(double(a) / 1e6);
            tenth.push_back(double(b) / 1e6);
            std::sscanf(runChild({"calc", f.name}).c_str(), "%lld %lld %ld", &a, &b, &n);
            cold.push_back(double(a) / 1e6);
            coldFaults.push_back(double(n));
            tenth.push_back(double(b) / 1e6);
        }
        const double t = median(tenth);
        std::printf("%-16s %10.3f %10.3f %8.2f %8.0f   %12.3f %8.2f   %12.3f %8.2f %11.3f %8.0f\n",
                    f.name, median(warmed), t, median(warmed) / t, median(faults),
                    median(workerOnly), median(workerOnly) / t, median(cold), median(cold) / t,
                    median(cold) - t, median(coldFaults));
    }
    std::printf(
        "(goal: first at most 3 times the tenth. \"first\": the program's path, after the "
        "catalogue warm-up that qelprog runs on a worker thread once its window is shown, then "
        "again on the calling thread; \"faults\": fresh pages the first call touched; "
        "\"worker only\": the first call after the worker's pass alone. \"no warm-up\": a process "
        "that "
        "calculates at once, as qelcalc does, which also derives the catalogue's keys; "
        "\"penalty\": "
        "its first call's CPU time above the tenth, goal at most 3 ms; its \"faults\": the fresh "
        "pages that first call touched)\n\n");

    printAgainstPdfPage(runs);

    std::vector<double> programWall, emptyWall, programCpu, emptyCpu, programAll, emptyAll;
    std::vector<double> programBound;
    const double processors = double(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
    for (int r = 0; r < runs; ++r) {
        for (const char* which : {"qelprog", "empty"}) {
            long long wall = 0, cpu = 0, all = 0, beforeMain = 0;
            std::sscanf(runChild({"window", which, std::to_string(monotonicNs())}).c_str(),
                        "%lld %lld %lld %lld", &wall, &cpu, &all, &beforeMain);
            if (std::strcmp(which, "qelprog") == 0)
                programBound.push_back(
                    (double(beforeMain) + std::max(double(cpu - beforeMain),
                                                   double(all - beforeMain) / processors)) /
                    1e6);
            const bool program = std::strcmp(which, "qelprog") == 0;
            (program ? programWall : emptyWall).push_back(double(wall) / 1e6);
            (program ? programCpu : emptyCpu).push_back(double(cpu) / 1e6);
            (program ? programAll : emptyAll).push_back(double(all) / 1e6);
        }
    }
    std::printf("Start to finished main window (median of %d, platform %s)\n", runs,
                getenv("QT_QPA_PLATFORM"));
    std::printf("%-22s %12s %18s %18s\n", "", "wall ms", "main-thread CPU ms",
                "all threads CPU ms");
    std::printf("%-22s %12.1f %18.1f %18.1f\n", "qelprog", median(programWall),
                median(programCpu), median(programAll));
    std::printf("%-22s %12.1f %18.1f %18.1f\n", "empty Qt window", median(emptyWall),
                median(emptyCpu), median(emptyAll));
    std::printf("%-22s %12.2f %18.2f %18.2f   (goal: at most 1.5)\n", "ratio",
                median(programWall) / median(emptyWall), median(programCpu) / median(emptyCpu),
                median(programAll) / median(emptyAll));
    // The dynamic loader runs on one thread before main(); after it, even a perfect spread of
    // the work over the machine's processors cannot finish before the main thread's own work.
    std::printf("(qelprog cannot finish before %.1f ms, %.2f times the empty window: its loading, "
                "then the larger of its main thread's work and all its work over %.0f "
                "processors)\n",
                median(programBound), median(programBound) / median(emptyWall), processors);
    return 0;
}
