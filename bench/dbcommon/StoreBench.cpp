// SPDX-License-Identifier: MIT
// Cost of reading catalogue tables through the store: a first (cold) statement pays key
// derivation and decryption, later (warm) ones only SQLite.
#include "Query.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kProductPw = "bench-products";
const std::string kPricePw = "bench-prices";

// A folder with a product table of `rows` rows and its price list, created once.
const std::string& benchFolder() {
    static const std::string folder = [] {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "qeldbc-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        std::vector<std::vector<dbc::FieldValue>> products, prices;
        for (int i = 0; i < 400; ++i) {
            const std::string article = "MC" + std::to_string(1000 + i);
            products.push_back({article, int64_t(i % 3), double(10 + i % 40), 5.0 + i * 0.75,
                                int64_t(i % 2), std::string("picture_" + std::to_string(i)),
                                std::string("A product description long enough to fill pages")});
            prices.push_back({article, 50.0 + i, std::string("EUR")});
        }
        dbc::createTable(tmpl, "Recommend", kProductPw,
                         {{"article", "TEXT"},
                          {"category", "INTEGER"},
                          {"stroke_nominal", "REAL"},
                          {"w31", "REAL"},
                          {"opt_dirt", "BOOLEAN"},
                          {"picname", "TEXT"},
                          {"bez", "TEXT"}},
                         products);
        dbc::createTable(tmpl, "articleslist", kPricePw,
                         {{"article", "TEXT"}, {"price", "REAL"}, {"currency", "TEXT"}}, prices);
        std::atexit([] { std::filesystem::remove_all(benchFolder()); });
        return tmpl;
    }();
    return folder;
}

const char* kSelect = "select * from Recommend t1 where (t1.category=0) and (t1.opt_dirt= True) "
                      "and (t1.w31 >= 100) order by t1.w31";
const char* kJoin = "select t1.*, t2.price from Recommend t1 join articleslist t2 on "
                    "t2.article = t1.article where (t1.category=0) and (t1.w31 >= 100) "
                    "order by t1.w31";

int64_t runQuery(const char* sql) {
    dbc::Query q;
    q.setFolder(benchFolder());
    q.setPassword("Recommend", kProductPw);
    q.setPassword("articleslist", kPricePw);
    q.setSql(sql);
    q.open();
    int64_t n = 0;
    for (q.first(); !q.eof(); q.next()) n += 1;
    q.close();
    return n;
}

void coldQuery(benchmark::State& state, const char* sql) {
    for (auto _ : state) {
        dbc::detail::clearCaches();
        benchmark::DoNotOptimize(runQuery(sql));
    }
    state.SetLabel("key derivation + decryption + query");
}

void warmQuery(benchmark::State& state, const char* sql) {
    runQuery(sql);
    for (auto _ : state) benchmark::DoNotOptimize(runQuery(sql));
}

BENCHMARK_CAPTURE(coldQuery, select, kSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(warmQuery, select, kSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(coldQuery, join, kJoin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(warmQuery, join, kJoin)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {
const char* kOneRow = "select price from articleslist where article = 'MC1200'";
BENCHMARK_CAPTURE(warmQuery, onerow, kOneRow)->Unit(benchmark::kMicrosecond);
}
