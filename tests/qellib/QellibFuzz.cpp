// SPDX-License-Identifier: MIT
// A fuzz harness of libQellib's C interface: random sequences of calls of every export, bound
// by file name like the programs do, with random texts (unpaired surrogates, control
// characters, SQL quotes), random numbers (NaN, infinities, denormals, extremes) and random
// array sizes within what the caller really allocated. After every call it checks what the
// library promises: no write beyond a highest index, counts and error codes in range, finite
// limit answers, a failure text, and the caller's floating-point environment unchanged.
//
//     qellib_fuzz [ITERATIONS [SEED]]     (default 2000 iterations, seed 1)
//
// It runs from the window tests' program folder, so that calculations reach the catalogue.
#include "QellibLoader.hpp"

#include "QelAbiLists.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Sentinel that fills every output cell before a call, so a cell still holding it afterwards was
// not written. It is finite, so an output the library leaves alone still passes the finiteness
// checks.
constexpr double kMark = -12345.5;
// Text sentinel compared by pointer rather than by content: a cell still equal to this pointer was
// left alone.
const char16_t* const kTextMark = u"mark";
// Extra cells allocated past each highest index; any write into them is reported as an overflow.
constexpr int kGuard = 8;

class Fuzz {
public:
    // Holds the API by reference, so the loader that owns it must outlive the harness; the seed
    // makes a run repeatable.
    Fuzz(const qelload::QellibApi& api, uint64_t seed) : m_api(api), m_rng(seed) {}

    int failures() const { return m_failures; }

    // Picks one call per step: a calculation four times in ten, then limits or stops, accessories,
    // strokes, orders, conversions and Qeloldnew (with 0 to 2) one time in ten each.
    void step() {
        switch (between(0, 9)) {
        case 0: case 1: case 2: case 3: application(); break;
        case 4: if (chance(0.5)) limits(); else stops(); break;
        case 5: accessories(); break;
        case 6: strokes(); break;
        case 7: orders(); break;
        case 8: conversions(); break;
        default: {
            const auto value = static_cast<uint8_t>(between(0, 2));
            call([&] { m_api.Qeloldnew(value); });
            break;
        }
        }
    }

private:
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

    // Four times in ten an edge value (signed zeros, denormals, near-overflow values, infinities,
    // NaN or a few round figures), otherwise a uniform value in [-2000, 2000).
    double number() {
        static const double special[] = {0.0, -0.0, 1.0, -1.0, 0.5, 1e-320, -1e-320, 1e308,
                                         -1e308, std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         std::numeric_limits<double>::quiet_NaN(), 100, 1000,
                                         2.5, 25, 50, 90, 360};
        if (chance(0.4))
            return special[between(0, int(std::size(special)) - 1)];
        return std::uniform_real_distribution<double>(-2000, 2000)(m_rng);
    }

    // Six times in ten one entry of the fixed list, which includes an empty text and a
    // quote-injection text. Otherwise up to 12 units, each either printable ASCII or an entry of a
    // set with quotes, wildcards, lone surrogates and a control character.
    std::u16string text() {
        static const std::u16string known[] = {u"1", u"2", u"2.1", u"6", u"6.1a", u"18.1", u"22",
                                               u"0000011", u"0300011", u"1111102", u"EUR",
                                               u"USD", u"stroke_nominal", u"thread", u"'; drop",
                                               u"", u"6.3"};
        if (chance(0.6))
            return known[between(0, int(std::size(known)) - 1)];
        std::u16string t;
        const int n = between(0, 12);
        for (int i = 0; i < n; ++i) {
            static const char16_t odd[] = {u'\'', u'"', u'\\', u'%', u'_', 0xD800, 0xDC00,
                                           0xFFFF, 0x00DF, 0x0001, u';', u'-'};
            t += chance(0.5) ? char16_t(between(0x20, 0x7E)) : odd[between(0, 11)];
        }
        return t;
    }

    // A highest index, and arrays of exactly that many elements behind the guard cells.
    int32_t high() { return chance(0.1) ? -1 : between(0, 24); }

    // Counts and reports a failure but never stops the run; main ends it after 20 failures.
    void fail(const char* what) {
        ++m_failures;
        std::fprintf(stderr, "qellib_fuzz: %s\n", what);
    }

    // Every output column gets h+1 cells plus the guard cells, all pre-filled with sentinels. For
    // example, h = 4 gives 13-cell columns whose cells 5..12 must stay marked.
    void application() {
        const std::u16string caseId = text(), env = text(), currency = text();
        // Zero to six input values; an empty list is passed as a null pointer with highest index
        // -1.
        std::vector<double> values(size_t(between(0, 6)));
        for (double& v : values)
            v = number();
        const int32_t h = high();
        const size_t n = size_t(h + 1) + kGuard;
        std::vector<std::vector<double>> d(17, std::vector<double>(n, kMark));
        std::vector<std::vector<const char16_t*>> t(4, std::vector<const char16_t*>(n, kTextMark));
        std::vector<int32_t> cat(n, -7);
        // -7 marks an unwritten value. An untouched count is not range-checked, but an untouched
        // error code fails the range check below, so the error must always be written.
        int32_t count = -7, error = -7;
        // The ranges include negative values, so inputs the library refuses are drawn as well.
        const int32_t category = between(-2, 21), cycles = between(-1, 3000),
                      absorbers = between(-1, 4), angular = between(0, 1), hit = between(0, 2),
                      order = between(0, 5);
        const double mass1 = number(), mass2 = number(), stroke = chance(0.5) ? 0 : number(),
                     temperature = number();
        call([&] {
            m_api.Qelapplication(
                caseId.c_str(), env.c_str(), currency.c_str(), category, cycles, absorbers,
                angular, 0, hit, order, mass1, mass2, stroke, temperature,
                values.empty() ? nullptr : values.data(), int32_t(values.size()) - 1, &count,
                t[0].data(), h, d[0].data(), h, d[1].data(), h, d[2].data(), h, d[3].data(), h,
                d[4].data(), h, d[5].data(), h, d[6].data(), h, d[7].data(), h, d[8].data(), h,
                d[9].data(), h, d[10].data(), h, d[11].data(), h, d[12].data(), h, d[13].data(),
                h, d[14].data(), h, d[15].data(), h, d[16].data(), h, t[1].data(), h,
                t[2].data(), h, t[3].data(), h, cat.data(), h, &error);
        });
        if (error < 0 || error > 3)
            fail("error code out of range");
        // A written count must fit both the arrays and a cap of 12 rows. With h = 3, a count of 5
        // fails even though the cap would allow it.
        if (count != -7 && (count < 0 || count > h + 1 || count > 12))
            fail("row count out of range");
        // Every guard cell of every number, text and category column must still hold its sentinel.
        for (size_t i = size_t(h + 1); i < n; ++i) {
            for (const auto& col : d)
                if (col[i] != kMark)
                    fail("a number was written beyond the highest index");
            for (const auto& col : t)
                if (col[i] != kTextMark)
                    fail("a text was written beyond the highest index");
            if (cat[i] != -7)
                fail("a category was written beyond the highest index");
        }
        // Only the first 13 number columns of the returned rows must be finite; the other four are
        // not checked. The bound r <= h keeps the reads inside the arrays when the count exceeds
        // h+1.
        for (int32_t r = 0; r < count && r <= h; ++r)
            for (size_t c = 0; c < 13; ++c)
                if (!std::isfinite(d[c][size_t(r)]))
                    fail("a result row holds a value that is not finite");
        // A nonzero error code must leave a nonempty last-failure text.
        if (error != 0 && *m_api.QelgetLastFailure() == u'\0')
            fail("an error code without a failure text");
        // The row count of the last calculation that returned rows steers the row draws in
        // limits() and stops().
        m_rows = count > 0 ? count : m_rows;
    }

    void limits() {
        // Mostly a value from 0 to m_rows+1, which covers the returned rows plus 0 and the row
        // after them; otherwise anything in -5..100000.
        const int32_t row = chance(0.8) ? between(0, m_rows + 1) : between(-5, 100000);
        // a starts at 0, so the variants that write only b still pass its check. b starts at the
        // finite kMark, so a call that writes nothing also passes.
        double a = 0, b = kMark;
        const int which = between(0, 4);
        call([&] {
            switch (which) {
            case 0: m_api.Qellimits(row, &a, &b); break;
            case 1: m_api.Qellimits2(row, &a, &b); break;
            case 2: m_api.Qellimitsx(row, &b); break;
            case 3: m_api.QellimitsF(row, &b); break;
            default: m_api.QellimitsM(row, &b); break;
            }
        });
        if (!std::isfinite(a) || !std::isfinite(b))
            fail("a limit answer is not finite");
    }

    // The stop of a row: never past the highest index, only finite values, nothing on refusal.
    void stops() {
        const int32_t row = chance(0.8) ? between(0, m_rows + 1) : between(-5, 100000);
        // The highest index is drawn from three bands. One time in ten it is -3..1, around the
        // lower limit. Of the rest, about one in twenty is 9999..10001, around the upper limit,
        // because 2..10000 points are accepted. Otherwise it is 1..300.
        const int32_t h = chance(0.1) ? between(-3, 1) : chance(0.05) ? 9999 + between(0, 2) : between(1, 300);
        // A negative highest index still gets one cell plus the guards, so the arrays are never
        // empty.
        const size_t cells = size_t(std::max(h, 0)) + 1 + kGuard;
        std::vector<std::vector<double>> a(5, std::vector<double>(cells, kMark));
        QelStopFigures f{};
        int32_t rc = -1;
        QelStopFigures* figures = chance(0.8) ? &f : nullptr; // drawn outside the checked call
        call([&] {
            rc = m_api.QelstopCurves(row, a[0].data(), a[1].data(), a[2].data(), a[3].data(),
                                     a[4].data(), h, figures);
        });
        for (const auto& column : a) {
            // On success the check starts after index h; on any refusal it starts at 0, so a
            // refused call that wrote even its first point is reported.
            for (size_t i = rc == 0 ? size_t(h) + 1 : 0; i < cells; ++i)
                if (column[i] != kMark)
                    fail("the stop curves were written beyond the highest index or on a refusal");
            if (rc == 0)
                for (int32_t i = 0; i <= h; ++i)
                    if (!std::isfinite(column[size_t(i)]))
                        fail("a stop curve holds a value that is not finite");
        }
        if (rc != 0 && *m_api.QelgetLastFailure() == u'\0')
            fail("a refused stop without a failure text");
    }

    // Eight text matrices of (rowHigh+1)×(slotHigh+1) cells are followed by one guard block. For
    // example, rowHigh 2 and slotHigh 3 give 12 cells and 8 guards, and a highest index of -1
    // leaves only the guards.
    void accessories() {
        const int32_t rowHigh = high(), slotHigh = high(), articleHigh = high();
        const size_t cells = size_t(rowHigh + 1) * size_t(slotHigh + 1) + kGuard;
        std::vector<std::vector<const char16_t*>> m(
            8, std::vector<const char16_t*>(cells, kTextMark));
        std::vector<const char16_t*> articles(size_t(articleHigh + 1) + kGuard, kTextMark);
        const std::u16string currency = text();
        const int32_t edition = between(0, 4);
        call([&] {
            m_api.Qelaccessories(edition, 1, currency.c_str(), articles.data(), articleHigh,
                                 m[0].data(), m[1].data(), m[2].data(), m[3].data(),
                                 m[4].data(), m[5].data(), m[6].data(), m[7].data(), rowHigh,
                                 slotHigh);
        });
        // Only the trailing guards are checked; cells inside the matrix may be written or not.
        for (const auto& col : m)
            for (size_t i = cells - kGuard; i < cells; ++i)
                if (col[i] != kTextMark)
                    fail("an accessory cell was written beyond the matrix");
        for (size_t i = size_t(articleHigh + 1); i < articles.size(); ++i)
            if (articles[i] != kTextMark)
                fail("an accessory article was written beyond the highest index");
    }

    // Each list comes from newStringList and is released after the call. The stroke list must hold
    // at least one entry for any category or column text.
    void strokes() {
        QelStringList* list = qel::abi::newStringList();
        const std::u16string column = text();
        const int32_t category = between(-1, 21);
        call([&] { m_api.QelgetStrokes(category, column.c_str(), list); });
        if (list->vtbl->count(list) < 1)
            fail("a stroke list without \"Auto\"");
        list->vtbl->release(list);
    }

    void orders() {
        QelStringList* list = qel::abi::newStringList();
        const bool talix = chance(0.5);
        // Only the floating-point side effects are checked here; the return value and the contents
        // of the list are ignored.
        call([&] { (void)(talix ? m_api.QelgetOrderBy2(list) : m_api.QelgetOrderBy(list)); });
        list->vtbl->release(list);
    }

    // Run only for their floating-point side effects; x itself is not checked.
    void conversions() {
        double x = kMark;
        const double a = number(), b = number(), c = number();
        const int which = between(0, 3);
        call([&] {
            switch (which) {
            case 0: m_api.Qelvtoh(a, &x); break;
            case 1: m_api.Qelhtov(a, &x); break;
            case 2: m_api.Qelforce(a, b, c, &x); break;
            default: m_api.Qelvd(a, b, c, &x); break;
            }
        });
    }

    // One library call between clear flags and a check: the library must leave the flags
    // (and the rounding mode) as it found them. The harness's own arithmetic stays outside.
    template <typename Call>
    void call(Call&& c) {
        // Clearing the flags first keeps any flags raised by the harness's own random draws from
        // being blamed on the library.
        std::feclearexcept(FE_ALL_EXCEPT);
        c();
        if (std::fetestexcept(FE_ALL_EXCEPT) != 0)
            fail("the library left floating-point flags raised");
        // The check expects round-to-nearest on entry, which is the default of a program that
        // never changes the rounding mode.
        if (std::fegetround() != FE_TONEAREST)
            fail("the library changed the rounding mode");
    }

    const qelload::QellibApi& m_api;
    std::mt19937_64 m_rng;
    int m_failures = 0;
    // Row count of the last calculation that returned rows; it stays 0 until one does.
    int m_rows = 0;
};

} // namespace

int main(int argc, char** argv) {
    // A non-numeric argument parses as 0, which runs no iterations.
    const long iterations = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    qelload::QellibLoader loader;
    // Exit code 2 tells a load failure apart from failed checks, which return 1.
    if (!loader.load(qelload::QellibLoader::defaultPath())) {
        std::fprintf(stderr, "qellib_fuzz: %s\n", loader.error().c_str());
        return 2;
    }
    Fuzz fuzz(loader.api(), seed);
    // Stops early once 20 failures have been counted.
    for (long i = 0; i < iterations && fuzz.failures() < 20; ++i)
        fuzz.step();
    std::printf("qellib_fuzz: %ld calls, seed %llu, %d failure(s)\n", iterations, seed,
                fuzz.failures());
    return fuzz.failures() == 0 ? 0 : 1;
}
