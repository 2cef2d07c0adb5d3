// SPDX-License-Identifier: MIT
// The translation table of a country as the program loads it on every country change: one
// Qelgetlang call on the shipped German table of the built program folder (decrypting the
// table, checking its indexes and copying every row into four lists), and the country list.
#include "Locations.hpp"
#include "QelAbiLists.hpp"
#include "qellang.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

void releaseAll(QelStringList** lists, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (lists[i]) lists[i]->vtbl->release(lists[i]);
}

void BM_QelgetlangGermany(benchmark::State& state) {
    dbc::setProgramFolderOverride(QEL_PROGRAM_DIR);
    int64_t rows = 0;
    for (auto _ : state) {
        std::array<QelStringList*, QELLANG_LANG_LISTS> lists{};
        const int32_t rc = Qelgetlang(u"_Germany", lists.data(), QELLANG_LANG_LISTS - 1);
        if (rc != QELLANG_OK) {
            state.SkipWithError("Qelgetlang failed: build the program folder first");
            releaseAll(lists.data(), lists.size());
            break;
        }
        rows = lists[2]->vtbl->count(lists[2]);
        releaseAll(lists.data(), lists.size());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_QelgetlangGermany)->Unit(benchmark::kMillisecond);

void BM_Qelgetcountries(benchmark::State& state) {
    dbc::setProgramFolderOverride(QEL_PROGRAM_DIR);
    for (auto _ : state) {
        std::array<QelStringList*, QELLANG_COUNTRY_LISTS> lists{};
        std::array<QelByteStream*, 32> flags{};
        const int32_t rc = Qelgetcountries(0, lists.data(), QELLANG_COUNTRY_LISTS - 1,
                                           flags.data(), int32_t(flags.size()) - 1);
        releaseAll(lists.data(), lists.size());
        for (QelByteStream* f : flags)
            if (f) f->vtbl->release(f);
        if (rc != QELLANG_OK) {
            state.SkipWithError("Qelgetcountries failed: build the program folder first");
            break;
        }
    }
}
BENCHMARK(BM_Qelgetcountries)->Unit(benchmark::kMillisecond);

} // namespace
