// SPDX-License-Identifier: MIT
// A scratch folder per test, removed afterwards, and small helpers to fill it with tables.
#pragma once

#include "TableFile.hpp"

#include <string>
#include <vector>

namespace dbctest {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Names of the files in the folder, hidden ones included.
    std::vector<std::string> entries() const;

private:
    std::string m_path;
};

std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& data);

// A small product table and a price list, as the catalogue has them.
void createProducts(const std::string& folder, const std::string& password);
void createPrices(const std::string& folder, const std::string& password);

} // namespace dbctest
