// SPDX-License-Identifier: MIT
// Cost of reading catalogue tables through the store: a first (cold) statement pays key
// derivation and decryption, later (warm) ones only SQLite.
#include "Locations.hpp"
#include "PicturePassword.hpp"
#include "Query.hpp"
#include "TableFile.hpp"
#include "TableStore.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Each table is created with one of these passwords and runQuery sets the same one for that table,
// so the two uses must stay equal or the tables cannot be read.
const std::string kProductPw = "bench-products";
const std::string kPricePw = "bench-prices";

// A folder with a product table of `rows` rows and its price list, created once.
const std::string& benchFolder() {
    // The static local is initialised only once, on the first call, so every benchmark shares the
    // one folder and its two tables.
    static const std::string folder = [] {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "qeldbc-bench-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX of the string's buffer in place; without a folder no
        // benchmark can run, so failure ends the program.
        if (!mkdtemp(tmpl.data())) std::abort();
        std::vector<std::vector<dbc::FieldValue>> products, prices;
        // 400 rows where w31 = 5 + 0.75*i first reaches 100 at i = 127 (100.25), and category is 0
        // only when i is a multiple of 3, so the two filters first meet at i = 129.
        for (int i = 0; i < 400; ++i) {
            const std::string article = "MC" + std::to_string(1000 + i);
            // The values follow the column order given to createTable below: article, category,
            // stroke_nominal, w31, opt_dirt, picname, bez.
            products.push_back({article, int64_t(i % 3), double(10 + i % 40), 5.0 + i * 0.75,
                                int64_t(i % 2), std::string("picture_" + std::to_string(i)),
                                std::string("A product description long enough to fill pages")});
            // Every product gets exactly one price row under the same article, so the join in
            // kJoin finds a partner for each product row.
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
        // Registered inside the initialiser, so the removal is set up once; at exit benchFolder()
        // returns the already initialised folder.
        std::atexit([] { std::filesystem::remove_all(benchFolder()); });
        return tmpl;
    }();
    return folder;
}

// Same filters as kJoin plus opt_dirt, so comparing the two isolates the cost of the join and the
// second decrypted table.
const char* kSelect = "select * from Recommend t1 where (t1.category=0) and (t1.opt_dirt= True) "
                      "and (t1.w31 >= 100) order by t1.w31";
const char* kJoin = "select t1.*, t2.price from Recommend t1 join articleslist t2 on "
                    "t2.article = t1.article where (t1.category=0) and (t1.w31 >= 100) "
                    "order by t1.w31";

// A new Query per call, so the setup of a statement is measured too; the row count is returned so
// DoNotOptimize keeps the reads.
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
        // Emptying the caches before each statement makes every iteration a first statement,
        // paying the costs the label names.
        dbc::detail::clearCaches();
        benchmark::DoNotOptimize(runQuery(sql));
    }
    state.SetLabel("key derivation + decryption + query");
}

void warmQuery(benchmark::State& state, const char* sql) {
    // One untimed run fills the caches, so the timed loop measures later statements only.
    runQuery(sql);
    for (auto _ : state) benchmark::DoNotOptimize(runQuery(sql));
}

BENCHMARK_CAPTURE(coldQuery, select, kSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(warmQuery, select, kSelect)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(coldQuery, join, kJoin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(warmQuery, join, kJoin)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// MC1200 is the article of row i = 200, so this reads one price row.
const char* kOneRow = "select price from articleslist where article = 'MC1200'";
BENCHMARK_CAPTURE(warmQuery, onerow, kOneRow)->Unit(benchmark::kMicrosecond);

// The shipped catalogue as the preselection reads it: the settings row, then its candidate
// statement completed for region 0, 20 degrees, no options, any stroke, ordered by energy.
void catalogueCalculation(benchmark::State& state) {
    const std::string folder = std::string(QEL_PROGRAM_DIR) + "/data_DBT";
    // The catalogue is checked before the override is set, so an early return leaves the program
    // folder setting untouched.
    if (!dbc::tableExists(folder, "calc_settings1")) {
        state.SkipWithError("the program folder holds no catalogue; build target qel_data first");
        return;
    }
    dbc::setProgramFolderOverride(QEL_PROGRAM_DIR);
    const std::string pw1 = dbc::picturePasswordByName("Bitmap_1");
    const std::string pw2 = dbc::picturePasswordByName("Bitmap_2");
    // Opens the statement, counts its rows and copies the named column of the first row into
    // *first while that string is still empty; a null pointer skips the copy.
    auto run = [&](const std::string& sql, const char* column, std::string* first) {
        dbc::Query q;
        q.setFolder(folder);
        for (const char* t : {"calc_settings1", "Recommend", "Adjust", "Softcontact", "Emergency"})
            q.setPassword(t, pw1);
        q.setPassword("articleslist", pw2);
        q.setSql(sql);
        q.open();
        int64_t n = 0;
        for (q.first(); !q.eof(); q.next()) {
            if (first && first->empty()) *first = q.text(column);
            ++n;
        }
        return n;
    };
    // The search resumes after the inserted text, so a replacement that contains its own
    // placeholder is not replaced again; for example "a_stroke b" with "_stroke" removed becomes
    // "a b".
    auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
        for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
            s.replace(at, from.size(), to);
        return s;
    };
    int64_t rows = 0;
    for (auto _ : state) {
        std::string statement;
        run("select sql_statement,factor1,factor2,factor3,min_capacity,min_results,max_results,"
            "check_class from calc_settings1 where ((sql_group='recommended_adj') and "
            "(active=True)and ((version=0) or (version=2)))",
            "sql_statement", &statement);
        std::string order;
        run("select sql_statement from calc_settings1 where (sql_group='order' and (active=True) "
            "and (factor1= 2))",
            "sql_statement", &order);
        // Each placeholder is replaced by the number paired with it, for all three regions.
        const char* region[][2] = {{"_def2_EU0", "70"}, {"_def3_EU0", "44"}, {"_def_EU0", "40"},
                                   {"_def2_EU1", "71"}, {"_def3_EU1", "45"}, {"_def_EU1", "41"},
                                   {"_def2_EU2", "72"}, {"_def3_EU2", "46"}, {"_def_EU2", "42"}};
        for (auto& r : region) statement = replaceAll(statement, r[0], r[1]);
        statement = replaceAll(statement, "_temperature", "20");
        // Replacing the option and stroke placeholders with nothing leaves no condition from them,
        // as the opening comment says: no options, any stroke.
        for (const char* opt : {"_opt_lubricant", "_opt_dirt", "_opt_signal", "_opt_pressure",
                                "_stroke"})
            statement = replaceAll(statement, opt, "");
        statement = replaceAll(statement, "_def_category2", "t1.category2=0");
        statement = replaceAll(statement, "_def_Currency", "EUR");
        // The order row is appended to the candidate statement, and only the rows are counted.
        rows = run(statement + " " + order, "article", nullptr);
    }
    // Rows of the last timed iteration; each iteration builds the same statement.
    state.counters["candidates"] = double(rows);
    state.SetLabel("settings row + order row + candidate statement");
    // Resets the override so that later benchmarks do not read from the program folder.
    dbc::setProgramFolderOverride("");
}
BENCHMARK(catalogueCalculation)->Unit(benchmark::kMicrosecond);

} // namespace
