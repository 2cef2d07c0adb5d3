// SPDX-License-Identifier: MIT
// qelweb: the calculation program served to a browser. It binds the program's libraries from its
// own folder, as qelprog does, and answers the page and the JSON API described by openapi.json.
//
//   qelweb [--listen HOST:PORT] [--threads N] [--workers N]
//
// One worker process holds one instance of the calculation library and calculates one thing at
// a time on it; --workers starts that many processes on one listening socket (the kernel hands
// each connection to one of them). --threads sets the connection threads of each process.
#include "Api.hpp"
#include "HttpServer.hpp"
#include "Service.hpp"

#include "QellibLoader.hpp"

#include <QGuiApplication>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: qelweb [--listen HOST:PORT] [--threads N] [--workers N]\n"
    "  --listen   address to listen on (default 127.0.0.1:8080; port 0 picks a free one)\n"
    "  --threads  connection threads per process (default 4)\n"
    "  --workers  processes, each with its own calculation library (default 1)\n";

struct Options {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    int threads = 4;
    int workers = 1;
};

bool parseCount(const char* text, int max, int* out) {
    const std::string t = text;
    int v = 0;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || v < 1 || v > max)
        return false;
    *out = v;
    return true;
}

// Runs one worker: its own Qt application (fonts and PDF writer for the reports), its own
// library instance, its own threads on the shared socket.
int runWorker(int argc, char** argv, int fd, const Options& o, bool announce) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromStdString(qelload::QellibLoader::programFolder());
    web::Service service;
    QString error;
    if (!service.start(folder, &error)) {
        std::fprintf(stderr, "qelweb: %s\n", qPrintable(error));
        return 3;
    }
    web::Api api(service, folder + QStringLiteral("/web"), &error);
    if (!api.ok()) {
        std::fprintf(stderr, "qelweb: the page cannot be read: %s\n", qPrintable(error));
        return 3;
    }
    if (announce) {
        std::printf("qelweb: listening on http://%s:%u/\n",
                    o.host.find(':') != std::string::npos ? ("[" + o.host + "]").c_str()
                                                           : o.host.c_str(),
                    web::boundPort(fd));
        std::fflush(stdout);
    }
    web::serve(fd, o.threads, web::ServerLimits{},
               [&api](const web::Request& r) { return api.handle(r); });
    return 0;
}

volatile std::sig_atomic_t g_stop = 0;
void onStop(int) { g_stop = 1; }

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--listen" && hasValue) {
            if (!web::parseListenAddress(argv[++i], &o.host, &o.port)) {
                std::fprintf(stderr, "qelweb: \"%s\" is no address HOST:PORT\n%s", argv[i], kUsage);
                return 2;
            }
        } else if (a == "--threads" && hasValue) {
            if (!parseCount(argv[++i], 256, &o.threads)) {
                std::fprintf(stderr, "qelweb: --threads needs 1 to 256\n");
                return 2;
            }
        } else if (a == "--workers" && hasValue) {
            if (!parseCount(argv[++i], 64, &o.workers)) {
                std::fprintf(stderr, "qelweb: --workers needs 1 to 64\n");
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "qelweb: unknown argument \"%s\"\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    std::string error;
    const int fd = web::openListeningSocket(o.host, o.port, &error);
    if (fd < 0) {
        std::fprintf(stderr, "qelweb: %s\n", error.c_str());
        return 1;
    }
    if (o.workers == 1)
        return runWorker(argc, argv, fd, o, true);

    // Several workers: this process only starts them, starts a new one for one that ended
    // unexpectedly, and ends them all on SIGTERM or SIGINT.
    // Without SA_RESTART, so that the wait below returns for the signal.
    struct sigaction stop {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    std::vector<pid_t> children;
    const auto startWorker = [&](bool announce) -> pid_t {
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            std::signal(SIGTERM, SIG_DFL);
            std::signal(SIGINT, SIG_DFL);
            std::_Exit(runWorker(argc, argv, fd, o, announce));
        }
        return pid;
    };
    for (int i = 0; i < o.workers; ++i)
        children.push_back(startWorker(i == 0));
    while (!g_stop) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (pid_t& child : children)
            if (child == pid && !g_stop) {
                // A worker that could not start (exit status 3) is not started again and again.
                if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
                    std::fprintf(stderr, "qelweb: a worker cannot start; stopping\n");
                    g_stop = 1;
                    break;
                }
                std::fprintf(stderr, "qelweb: worker %d ended; starting another\n", int(pid));
                sleep(1);
                child = startWorker(false);
            }
    }
    for (pid_t child : children)
        if (child > 0)
            kill(child, SIGTERM);
    for (pid_t child : children)
        if (child > 0)
            waitpid(child, nullptr, 0);
    return 0;
}
