// SPDX-License-Identifier: MIT
#include "FileWatch.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace dbc::detail {

namespace {

// A folder on the way: entries added, removed or renamed, its permissions, itself moved.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
// The file itself: written, truncated, times or permissions or links changed, removed, moved.
constexpr uint32_t kFileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

constexpr size_t kMaxKept = 1024;
constexpr int kMaxLinks = 40; // as the kernel follows them

// File systems whose every change passes through this kernel, so that it reports them.
bool reportsAllChanges(const std::string& path) {
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:     // ext2, ext3, ext4
    case 0x58465342UL: // xfs
    case 0x9123683EUL: // btrfs
    case 0x01021994UL: // tmpfs
    case 0x858458F6UL: // ramfs
    case 0xF2F52010UL: // f2fs
    case 0x2FC12FC1UL: // zfs
    case 0x794C7630UL: // overlay
        return true;
    default:
        return false;
    }
}

struct Watch {
    std::mutex mutex;
    int fd = -1;
    bool tried = false;
    std::unordered_map<std::string, struct stat> kept; // of existing paths only
    std::unordered_map<int, std::vector<std::string>> pathsOf; // watch -> kept paths it guards
    std::atomic<uint64_t> statCalls{0};

    // A child of fork() shares the parent's notes; it must not read them, or the parent would
    // miss changes. The child starts afresh. The mutex is held across fork(), so that the child
    // finds it in a known state.
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    bool available() {
        if (!tried) {
            tried = true;
            fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            static std::once_flag once;
            std::call_once(once, [] {
                ::pthread_atfork(&Watch::beforeFork, &Watch::afterForkInParent,
                                 &Watch::afterForkInChild);
            });
        }
        return fd >= 0;
    }

    void dropAll() {
        for (const auto& [wd, paths] : pathsOf) ::inotify_rm_watch(fd, wd);
        pathsOf.clear();
        kept.clear();
    }

    void dropWatch(int wd) {
        auto it = pathsOf.find(wd);
        if (it == pathsOf.end()) return;
        for (const std::string& path : it->second) kept.erase(path);
        pathsOf.erase(it);
    }

    // Watches `path` (no link followed) for `events`; the watch's number, or -1.
    int watch(const std::string& path, uint32_t events) {
        if (!reportsAllChanges(path)) return -1;
        return ::inotify_add_watch(fd, path.c_str(), events | IN_DONT_FOLLOW | IN_MASK_ADD);
    }

    // Watches every folder resolving `path` passes through and the object it ends at, the
    // kernel's way: component by component, symbolic links followed. Empty when some part
    // cannot be watched or does not exist.
    std::vector<int> watchWay(const std::string& path) {
        std::vector<int> watches;
        std::vector<std::string> left; // components still to resolve, the next one last
        auto pushComponents = [&left](const std::string& p) {
            std::vector<std::string> parts;
            size_t i = 0;
            while (i < p.size()) {
                const size_t j = std::min(p.find('/', i), p.size());
                if (j > i) parts.emplace_back(p, i, j - i);
                i = j + 1;
            }
            left.insert(left.end(), parts.rbegin(), parts.rend());
        };
        std::string at = "/";
        auto watchFolder = [&](const std::string& folder) {
            const int wd = watch(folder, kFolderEvents);
            if (wd >= 0) watches.push_back(wd);
            return wd >= 0;
        };
        if (!watchFolder(at)) return {};
        pushComponents(path);
        int links = 0;
        while (!left.empty()) {
            const std::string name = std::move(left.back());
            left.pop_back();
            if (name == ".") continue;
            if (name == "..") {
                // `at` holds no link, so its parent is the folder above; watched already.
                const size_t slash = at.rfind('/');
                at.resize(slash == 0 ? 1 : slash);
                continue;
            }
            const std::string next = at == "/" ? "/" + name : at + "/" + name;
            struct stat st {};
            if (::lstat(next.c_str(), &st) != 0) return {};
            if (S_ISLNK(st.st_mode)) {
                if (++links > kMaxLinks) return {};
                char target[PATH_MAX];
                const ssize_t n = ::readlink(next.c_str(), target, sizeof target);
                if (n <= 0 || size_t(n) >= sizeof target) return {};
                const std::string to(target, size_t(n));
                if (to[0] == '/') at.assign(1, '/'); // the folder of `next` is watched already
                pushComponents(to);
                continue;
            }
            at = next;
            if (!left.empty()) {
                if (!S_ISDIR(st.st_mode) || !watchFolder(at)) return {};
            } else {
                const int wd =
                    watch(at, S_ISDIR(st.st_mode) ? kFolderEvents | kFileEvents : kFileEvents);
                if (wd < 0) return {};
                watches.push_back(wd);
            }
        }
        return watches;
    }
};

Watch& theWatch() {
    static Watch* w = new Watch; // never destroyed: statements may run while statics end
    return *w;
}

void Watch::beforeFork() { theWatch().mutex.lock(); }
void Watch::afterForkInParent() { theWatch().mutex.unlock(); }
void Watch::afterForkInChild() {
    Watch& w = theWatch();
    if (w.fd >= 0) ::close(w.fd); // the parent's watches stay the parent's
    w.fd = -1;
    w.tried = false;
    w.kept.clear();
    w.pathsOf.clear();
    w.mutex.unlock();
}

} // namespace

void catchUpFileChanges() {
    Watch& w = theWatch();
    std::lock_guard lock(w.mutex);
    if (w.fd < 0) return;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0 && errno != EAGAIN) w.dropAll(); // notes lost: trust nothing kept
            return;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW) {
                w.dropAll();
            } else {
                w.dropWatch(event->wd);
            }
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
}

bool watchedStat(const std::string& path, struct stat& st) {
    Watch& w = theWatch();
    std::lock_guard lock(w.mutex); // a change reported meanwhile waits for the next catch-up
    if (auto it = w.kept.find(path); it != w.kept.end()) {
        st = it->second;
        return true;
    }
    ++w.statCalls;
    const bool canWatch = !path.empty() && path[0] == '/' && w.available();
    if (canWatch && w.kept.size() >= kMaxKept) w.dropAll();
    // Watched first, then asked: a change after the question is reported.
    const std::vector<int> watches = canWatch ? w.watchWay(path) : std::vector<int>{};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists || watches.empty()) return exists;
    w.kept[path] = st;
    for (int wd : watches) {
        std::vector<std::string>& paths = w.pathsOf[wd];
        if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
    }
    return true;
}

void forgetWatched(const std::string& path) {
    Watch& w = theWatch();
    std::lock_guard lock(w.mutex);
    w.kept.erase(path);
}

uint64_t watchedStatCalls() { return theWatch().statCalls.load(); }

} // namespace dbc::detail
