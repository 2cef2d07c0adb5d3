// SPDX-License-Identifier: MIT
// What a translator waits for in the language editor, on a scratch copy of the shipped tables:
// posting one text, posting a German row in intern mode (carried into three more tables), the
// database update check over every table, and creating a new language table.
#include "EditorTables.hpp"
#include "LanguageTable.hpp"
#include "MasterSync.hpp"
#include "NewTable.hpp"
#include "PicturePassword.hpp"
#include "TableFile.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace qel::langedit;

namespace {

// A copy of the shipped language tables, removed at the end.
struct Scratch {
    std::string root;
    TableAccess access;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "qellangdb-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
        root = pattern;
        for (const auto& e : fs::directory_iterator(QEL_PROGRAM_DIR "/DLM"))
            if (e.path().extension() == ".qdt") fs::copy_file(e.path(), root + "/" + e.path().filename().string());
        access.folder = root;
        access.europePassword = dbc::PicturePassword(QEL_PROGRAM_DIR "/security/imgEurope.bmp");
        access.langPassword = dbc::PicturePassword(QEL_PROGRAM_DIR "/security/imgLang.bmp");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void BM_PostText(benchmark::State& state) {
    Scratch s;
    LanguageTable fr(s.access, "France");
    fr.load();
    const std::string key = fr.rows().at(10).key;
    int n = 0;
    for (auto _ : state) fr.saveText(key, "Texte " + std::to_string(++n));
}
BENCHMARK(BM_PostText)->Unit(benchmark::kMillisecond);

void BM_PostGermanRowCarried(benchmark::State& state) {
    Scratch s;
    LanguageTable de(s.access, kGermany);
    de.load();
    TextRow row = de.rows().at(10);
    int n = 0;
    for (auto _ : state) {
        row.text = "Text " + std::to_string(++n);
        de.saveText(row.key, row.text);
        carryGermanRow(s.access, {"UK", "USA", "France"}, row);
    }
}
BENCHMARK(BM_PostGermanRowCarried)->Unit(benchmark::kMillisecond);

void BM_UpdateCheck(benchmark::State& state) {
    Scratch s;
    for (auto _ : state) runUpdateCheck(s.access, {"Germany", "UK", "USA", "France"});
}
BENCHMARK(BM_UpdateCheck)->Unit(benchmark::kMillisecond);

void BM_NewLanguageTable(benchmark::State& state) {
    Scratch s;
    for (auto _ : state) {
        createLanguageTable(s.access, kGermany, "Poland");
        state.PauseTiming();
        fs::remove(dbc::tableFilePath(s.access.folder, "Qellang_Poland"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewLanguageTable)->Unit(benchmark::kMillisecond);

} // namespace
