// SPDX-License-Identifier: MIT
// Usage statistics: one record per month, region, setting, language and product group in an
// XML file of the program folder, counted up by every call.
#include "productdata.hpp"

#include "Locations.hpp"
#include "RegularFile.hpp"

#include <pugixml.hpp>

#include <cerrno>
#include <chrono>
#include <limits>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qelcat {

namespace {

// Root element of a statistics file that this library starts itself.
constexpr const char* kStatsRoot = "statsOSA";
constexpr const char* kStatsFolder = "data_stats";
// Largest statistics file read: a record takes about 300 bytes, so this is more than 100 000
// records, far beyond what years of counting produce.
constexpr std::size_t kMaxStatsBytes = std::size_t{32} << 20;
// How long a writer waits for another one to finish, at most.
constexpr auto kLockWait = std::chrono::seconds(10);

// The exclusive lock of one statistics file, held on a hidden ".<name>.lock" beside it from
// before the file is read until after it is replaced, so that parallel writers (several
// processes of a server, say) each add their count and none is lost. The lock goes with the
// process, also when it is killed.
class StatsLock {
public:
    explicit StatsLock(const std::filesystem::path& file) {
        const std::string lockPath =
            (file.parent_path() / ("." + file.filename().string() + ".lock")).string();
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (m_fd < 0)
            throw std::runtime_error("\"" + lockPath + "\" cannot be created");
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                throw std::runtime_error("\"" + lockPath + "\" cannot be locked");
            if (std::chrono::steady_clock::now() > until)
                throw std::runtime_error("\"" + file.string() +
                                         "\" is being written by another program");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~StatsLock() {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    StatsLock(const StatsLock&) = delete;
    StatsLock& operator=(const StatsLock&) = delete;

private:
    int m_fd = -1;
};

// Temporary files ".<name>.XXXXXX" of writers that were killed before their rename. Only a
// writer holding the lock creates one, so under the lock every such file is a leftover.
void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = "." + file.filename().string() + ".";
    const std::string folder = file.parent_path().string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            ::unlink((folder + "/" + name).c_str());
    }
    ::closedir(dir);
}

// The count of a record: decimal digits only, 1 to INT64_MAX - 1 so that one more still fits.
// Anything else (a sign, a fraction, an overflow) is refused: the file stays as it is.
long long checkedCount(const std::string& text, const std::string& file) {
    long long count = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto res = std::from_chars(first, last, count);
    if (text.empty() || text[0] < '0' || text[0] > '9' || res.ec != std::errc() ||
        res.ptr != last)
        throw std::runtime_error("\"" + file + "\": the count \"" + text +
                                 "\" is not a whole number");
    if (count >= std::numeric_limits<long long>::max())
        throw std::runtime_error("\"" + file + "\": the count \"" + text +
                                 "\" cannot grow any further");
    return count;
}

std::string nowText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
    return buf;
}

void setChildText(pugi::xml_node parent, const char* name, const std::string& value) {
    pugi::xml_node child = parent.child(name);
    if (!child)
        child = parent.append_child(name);
    child.text().set(value.c_str());
}

// Writes `content` to `path` so that the file holds either its old or its new contents, never a
// part: a temporary file in the same folder, flushed to disk, renamed over the old one.
void writeAtomically(const std::string& path, const std::string& content) {
    const std::filesystem::path target(path);
    std::string tmpl = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX"))
                           .string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw std::runtime_error("\"" + path + "\": a temporary file cannot be created");
    bool ok = true;
    size_t done = 0;
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmpl.c_str(), path.c_str()) != 0) {
        ::unlink(tmpl.c_str());
        throw std::runtime_error("\"" + path + "\" cannot be written");
    }
    // Make the rename itself durable.
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

std::string statisticsRegion(int setting, int lang) {
    switch (setting) {
    case 1: return "UK";
    case 14: return "Qa";
    case 15: return "Qb";
    case 6:
    case 7:
    case 8:
        switch (lang) {
        case 0: return "DE";
        case 1: return "ROW";
        case 17: return "USA";
        case 18: return "CN";
        case 21: return "UK";
        default: return "";
        }
    default: return "";
    }
}

bool TdmProducts::editOnlineStatsXML(int tmp_year, int tmp_month, const std::string& tmp_region,
                                     int tmp_setting, int tmp_lang, int tmp_prodgrp,
                                     const std::string& tmp_spname) {
    m_failure.clear();
    try {
        for (unsigned char ch : tmp_spname)
            if (ch < 0x20 || ch == 0x7f)
                throw std::runtime_error("the name holds a control character, which the "
                                         "statistics file cannot hold");
        const std::filesystem::path folder =
            std::filesystem::path(dbc::writableDataFolder()) / kStatsFolder;
        std::filesystem::create_directories(folder);
        const std::filesystem::path path =
            folder / (tmp_spname.empty() ? "statsosa.xml" : "statsosaex.xml");
        const std::string file = path.string();

        const StatsLock lock(path);
        removeStaleTemporaries(path);

        pugi::xml_document doc;
        const qel::files::FileContents old = qel::files::readRegularFile(file, kMaxStatsBytes);
        if (old.ok()) {
            const pugi::xml_parse_result parsed =
                doc.load_buffer(old.bytes.data(), old.bytes.size(),
                                pugi::parse_full & ~pugi::parse_ws_pcdata);
            if (!parsed)
                throw std::runtime_error("\"" + file + "\" is no readable XML file (" +
                                         parsed.description() + ")");
        } else if (old.status == qel::files::ReadStatus::Missing) {
            pugi::xml_node decl = doc.append_child(pugi::node_declaration);
            decl.append_attribute("version") = "1.0";
            decl.append_attribute("encoding") = "UTF-8";
            doc.append_child(kStatsRoot);
        } else {
            throw std::runtime_error(old.message);
        }
        pugi::xml_node root = doc.document_element();
        if (!root)
            throw std::runtime_error("\"" + file + "\" has no root element");

        std::string id = std::to_string(tmp_year) + "_" + std::to_string(tmp_month) + "_" +
                         tmp_region + "_" + std::to_string(tmp_setting) + "_" +
                         std::to_string(tmp_lang) + "_" + std::to_string(tmp_prodgrp);
        if (!tmp_spname.empty())
            id += "_" + tmp_spname;

        pugi::xml_node record;
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element && id == n.attribute("id").value()) {
                record = n;
                break;
            }

        const std::string now = nowText();
        if (record) {
            const long long count = checkedCount(record.child("count").text().get(), file);
            setChildText(record, "count", std::to_string(count + 1));
            setChildText(record, "lastcall", now);
        } else {
            record = root.prepend_child("recordOSA");
            record.append_attribute("id") = id.c_str();
            setChildText(record, "year", std::to_string(tmp_year));
            setChildText(record, "month", std::to_string(tmp_month));
            setChildText(record, "region", tmp_region);
            setChildText(record, "setting", std::to_string(tmp_setting));
            setChildText(record, "lang", std::to_string(tmp_lang));
            setChildText(record, "prodgrp", std::to_string(tmp_prodgrp));
            if (!tmp_spname.empty())
                setChildText(record, "spname", tmp_spname);
            setChildText(record, "count", "1");
            setChildText(record, "lastcall", now);
        }

        std::ostringstream out;
        doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration,
                 pugi::encoding_utf8);
        writeAtomically(file, out.str());
        return true;
    } catch (const std::exception& e) {
        m_failure = std::string("The usage statistics cannot be counted: ") + e.what();
        return false;
    }
}

} // namespace qelcat
