// SPDX-License-Identifier: MIT
#include "TestFolder.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dbctest {

TestFolder::TestFolder() {
    // mkdtemp overwrites the trailing XXXXXX in place with a unique suffix and creates the folder,
    // so the buffer must be writable; data() on a non-const string gives that.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qeldbc-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    // m_path is set only on success; a failed mkdtemp throws from the constructor, so no
    // destructor runs for a half-built folder.
    m_path = tmpl;
}

TestFolder::~TestFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails, for example
    // on files made read-only by a test.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::vector<std::string> TestFolder::entries() const {
    std::vector<std::string> out;
    // directory_iterator lists only direct children, without "." and "..", in no guaranteed order.
    for (const auto& e : std::filesystem::directory_iterator(m_path))
        out.push_back(e.path().filename().string());
    return out;
}

std::vector<uint8_t> readFile(const std::string& path) {
    // If the file cannot be opened, the stream is in a failed state and an empty vector is
    // returned.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    // trunc replaces any earlier content instead of overwriting only its first bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

void createProducts(const std::string& folder, const std::string& password) {
    using dbc::FieldValue;
    std::vector<std::vector<FieldValue>> rows;
    // article, category, stroke_nominal, w31, opt_dirt, picname
    rows.push_back({std::string("MC150"), int64_t(0), 12.0, 20.0, int64_t(1), std::string("mc.png")});
    // MC225 has a null picname while MC600 has an empty string, so tests can tell null apart from
    // empty text.
    rows.push_back({std::string("MC225"), int64_t(0), 12.0, 41.0, int64_t(0), FieldValue{}});
    rows.push_back({std::string("MC600"), int64_t(0), 25.0, 68.0, int64_t(1), std::string("")});
    rows.push_back({std::string("SC190"), int64_t(1), 16.0, 25.0, int64_t(0), std::string("sc.png")});
    dbc::createTable(folder, "Recommend", password,
                     {{"article", "TEXT"},
                      {"category", "INTEGER"},
                      {"stroke_nominal", "REAL"},
                      {"w31", "REAL"},
                      {"opt_dirt", "BOOLEAN"},
                      {"picname", "TEXT"}},
                     rows);
}

void createPrices(const std::string& folder, const std::string& password) {
    using dbc::FieldValue;
    dbc::createTable(folder, "articleslist", password,
                     {{"article", "TEXT"}, {"price", "REAL"}, {"currency", "TEXT"}},
                     {{std::string("MC150"), 101.5, std::string("EUR")},
                      {std::string("MC225"), 133.0, std::string("EUR")},
                      {std::string("MC600"), 251.25, std::string("EUR")}});
}

} // namespace dbctest
