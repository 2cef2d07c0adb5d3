// SPDX-License-Identifier: MIT
// Usage statistics: one record per month, region, setting, language and product group in an
// XML file of the program folder, counted up by every call.
#include "productdata.hpp"

#include "Locations.hpp"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qelcat {

namespace {

// Root element of a statistics file that this library starts itself.
constexpr const char* kStatsRoot = "statsOSA";
constexpr const char* kStatsFolder = "data_stats";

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
    try {
        for (unsigned char ch : tmp_spname)
            if (ch < 0x20 || ch == 0x7f)
                return false; // XML cannot hold it: the file would become unreadable
        const std::filesystem::path folder =
            std::filesystem::path(dbc::programFolder()) / kStatsFolder;
        std::filesystem::create_directories(folder);
        const std::string file =
            (folder / (tmp_spname.empty() ? "statsosa.xml" : "statsosaex.xml")).string();

        pugi::xml_document doc;
        if (std::filesystem::exists(file)) {
            const pugi::xml_parse_result parsed =
                doc.load_file(file.c_str(), pugi::parse_full & ~pugi::parse_ws_pcdata);
            if (!parsed)
                return false;
        } else {
            pugi::xml_node decl = doc.append_child(pugi::node_declaration);
            decl.append_attribute("version") = "1.0";
            decl.append_attribute("encoding") = "UTF-8";
            doc.append_child(kStatsRoot);
        }
        pugi::xml_node root = doc.document_element();
        if (!root)
            return false;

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
            const std::string countText = record.child("count").text().get();
            long long count = 0;
            const auto res =
                std::from_chars(countText.data(), countText.data() + countText.size(), count);
            if (countText.empty() || res.ec != std::errc() ||
                res.ptr != countText.data() + countText.size())
                return false;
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
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qelcat
