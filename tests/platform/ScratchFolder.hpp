// SPDX-License-Identifier: MIT
// A scratch folder below /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qeltest {

class ScratchFolder {
public:
    ScratchFolder() {
        char tmpl[] = "/tmp/qel_platform_XXXXXX";
        m_dir = ::mkdtemp(tmpl);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_dir); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
};

} // namespace qeltest
