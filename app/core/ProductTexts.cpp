// SPDX-License-Identifier: MIT
// The product texts, read on a worker thread from start-up on. The worker holds a reference of
// its own to the language library (which the main thread releases after each use), fills
// lists of its own and hands them over when joined, so the lists of the program are only ever
// touched by its main thread.
#include "ElfCheck.hpp"
#include "LibraryBinder.hpp"
#include "ProductInfoLists.hpp"
#include "WorkerPriority.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <dlfcn.h>

namespace {

// Where a held worker waits until it may go on.
class Gate {
public:
    void close() {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }
    void pass() {
        std::unique_lock lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = true;
};

struct ProductTextsRead {
    std::mutex mutex; // guards the worker handle against two threads starting or joining
    std::thread worker;
    Gate gate; // a held worker waits here before the product texts
    ProductInfoLists read; // the worker's lists, taken over when it is joined
    ProductInfoLists lists;
    ~ProductTextsRead() {
        gate.open();
        if (worker.joinable()) // nobody asked for the lists before the program ended
            worker.join();
    }
};

ProductTextsRead& state() {
    static ProductTextsRead s;
    return s;
}

// The worker's reference to the language library at `path`: the library the program has bound
// already, else the file loaded after the same checks as a binding (a truncated or foreign
// file would crash inside the dynamic loader). Null when it cannot be loaded.
void* referenceLibrary(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    if (void* bound = ::dlopen(file.constData(), RTLD_LAZY | RTLD_NOLOAD))
        return bound;
    if (!QFileInfo::exists(path) || !qel::platform::elfLoadProblem(file.toStdString()).empty())
        return nullptr;
    return ::dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
}

// Runs on the worker; the reference it takes is dropped at the end.
void readInto(QString path, ProductInfoLists* out, const std::function<void(void*)>& first,
              Gate* gate) {
    void* library = referenceLibrary(path);
    if (first)
        first(library);
    gate->pass();
    lowerWorkerPriority(); // what the window waits for is done
    if (!library) {
        qWarning("qelprog: product texts not read: %s cannot be loaded", qPrintable(path));
        return;
    }

    using GetProducts = decltype(&::QelgetProducts);
    const auto getProducts = reinterpret_cast<GetProducts>(::dlsym(library, "QelgetProducts"));
    const int rc = getProducts ? readProducts(getProducts, &out->lists) : -1;
    if (rc != 0)
        qWarning("qelprog: product texts could not be read completely (code %d)", rc);
    ::dlclose(library);
}

// Caller holds the mutex.
void joinLocked(ProductTextsRead& s) {
    if (!s.worker.joinable())
        return;
    s.gate.open();
    s.worker.join();
    s.lists = std::move(s.read);
    s.read.clear();
}

} // namespace

void startReadingProductTexts(const QString& folder, std::function<void(void*)> first,
                              bool held) {
    ProductTextsRead& s = state();
    std::lock_guard lock(s.mutex);
    joinLocked(s);
    s.lists.clear();
    if (held)
        s.gate.close();
    s.worker = std::thread(readInto, QDir(folder).filePath(kQellangFile), &s.read,
                           std::move(first), &s.gate);
}

void resumeReadingProductTexts() { state().gate.open(); }

void finishReadingProductTexts() {
    ProductTextsRead& s = state();
    std::lock_guard lock(s.mutex);
    joinLocked(s);
}

ProductInfoLists& productInfoLists() {
    finishReadingProductTexts();
    return state().lists;
}
