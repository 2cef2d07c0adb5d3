// SPDX-License-Identifier: MIT
// The exported calculation functions of libQellib. Every body catches everything: no exception
// crosses the C boundary, and no array is written past the highest index its caller passed.
#include "qellib.h"

#include "LastFailure.hpp"
#include "LibraryModules.hpp"
#include "OtherGroups.hpp"
#include "application.hpp"
#include "calcstate.hpp"
#include "fpguard.hpp"
#include "limits.hpp"
#include "StopCurves.hpp"
#include "Utf16.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The texts of the last calculation's rows. They stay valid until the next calculation that
// writes rows replaces them.
struct RowTexts {
    std::vector<std::u16string> articles, notes, pictures;
};

// A function-local static built on first use and shared by every call of Qelapplication. It is
// replaced only when a calculation returns valid rows, so a call without rows leaves the earlier
// texts, and the pointers into them, as they were.
RowTexts& rowTexts() {
    static RowTexts texts;
    return texts;
}

// The inputs of the last calculation, for the questions asked about it afterwards.
qel::ApplicationInput& lastInput() {
    // Qelapplication assigns this before the calculation runs, so even a calculation that throws
    // leaves its inputs here. QelnoFitOtherGroups recalculates the other groups from this copy.
    static qel::ApplicationInput input;
    return input;
}

// Case inputs a calculation reads at most.
constexpr int32_t kCaseSlots = 5;

// Number of elements of an open array: 0 for a missing array or a negative High. Counted in
// 64 bits: High = INT32_MAX holds 2^31 elements.
int64_t capacity(const void* array, int32_t high) {
    // A High of -1 is how an empty open array arrives; it gives 0 just like a null pointer, so
    // every loop that compares against the capacity writes nothing to it.
    if (array == nullptr || high < 0)
        return 0;
    return int64_t{high} + 1;
}

// An unchecked store: each caller first bounds the index by capacity() of the same array, which
// also keeps a null array (capacity 0) from ever being written.
template <typename T>
void put(T* array, int32_t row, const T& value) {
    array[row] = value;
}

// Writes a limit answer; a value that is not finite becomes 0 (no meaning, but no NaN).
void answer(double* out, double value) {
    // A null output is skipped, which lets the single-value limit exports pass nullptr for the
    // half they do not use. For example, an infinite upper limit reaches the caller as 0.
    if (out)
        *out = std::isfinite(value) ? value : 0;
}

// Runs one limit question; a row that does not exist or a fault inside answers 0.
template <typename Question>
void limitExport(Question question, double* first, double* second) {
    // Built before any work, so its destructor restores the environment on every exit, including
    // both catch branches.
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    qellib::clearLastFailure();
    try {
        const qel::LimitPair p = question(qel::calcState());
        answer(first, p.lower);
        answer(second, p.upper);
    } catch (const std::exception& e) {
        qellib::setLastFailure(e.what());
        answer(first, 0);
        answer(second, 0);
    } catch (...) {
        answer(first, 0);
        answer(second, 0);
    }
}

// The frame of an export that only computes: the caller's floating-point environment comes back
// on return, the last failure is cleared, and nothing is thrown across the interface.
template <class Body>
void plainExport(Body&& body) noexcept {
    // Any fault inside the body is swallowed without a message; outputs the body had not yet
    // written keep the caller's values.
    const qel::CallerFpEnvironment callerFp;
    qellib::clearLastFailure();
    try {
        body();
    } catch (...) {
    }
}

// The frame of an export that only reads what the last calculation left: like plainExport, but
// the last failure stays the calculation's own.
template <class Body>
void queryExport(Body&& body) noexcept {
    // There is no clearLastFailure here, so the failure text of the last calculation stays
    // readable after these queries, and a swallowed fault does not replace it.
    const qel::CallerFpEnvironment callerFp;
    try {
        body();
    } catch (...) {
    }
}

} // namespace

extern "C" {

// Copies the inputs into an ApplicationInput, runs the calculation on the shared calcState, then
// writes at most as many rows as the smallest result array holds. The error code, count and last
// failure are set on every path, the catch-all included.
QEL_EXPORT void Qelapplication(
    const char16_t* casetmp, const char16_t* environmenttmp, const char16_t* tmp_Waehrung,
    int32_t categorytmp, int32_t xtmp, int32_t numbertmp, int32_t opttmp, int32_t sparetmp,
    int32_t xtmp1, int32_t orderid, double mass1tmp, double mass2tmp, double stroketmp,
    double temperaturetmp, const double* valuestmp, int32_t valuestmp_high, int32_t* counttmp,
    const char16_t** resArticle, int32_t resArticle_high, double* resW1, int32_t resW1_high,
    double* resW2, int32_t resW2_high, double* resW3, int32_t resW3_high, double* resUtil,
    int32_t resUtil_high, double* resW4, int32_t resW4_high, double* resUtilHour,
    int32_t resUtilHour_high, double* resVD, int32_t resVD_high, double* resMe,
    int32_t resMe_high, double* resSupportForce, int32_t resSupportForce_high,
    double* resDecelTime, int32_t resDecelTime_high, double* resDecel, int32_t resDecel_high,
    double* resAngle, int32_t resAngle_high, double* resStroke, int32_t resStroke_high,
    double* resWeMin, int32_t resWeMin_high, double* resWeMax, int32_t resWeMax_high,
    double* resPrice, int32_t resPrice_high, double* resPriceWeb, int32_t resPriceWeb_high,
    const char16_t** resNotes, int32_t resNotes_high, const char16_t** resPicture,
    int32_t resPicture_high, const char16_t** resSpare, int32_t resSpare_high,
    int32_t* resCategory, int32_t resCategory_high, int32_t* errortmp) {
    (void)resSpare;
    (void)resSpare_high;
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    qellib::clearLastFailure();
    try {
        qel::ApplicationInput in;
        in.caseId = qel::utf::toUtf8(casetmp);
        in.environment = qel::utf::toUtf8(environmenttmp);
        in.currency = qel::utf::toUtf8(tmp_Waehrung);
        in.category = categorytmp;
        in.xtmp = xtmp;
        in.number = numbertmp;
        in.opttmp = opttmp;
        in.sparetmp = sparetmp;
        in.xtmp1 = xtmp1;
        in.orderid = orderid;
        in.mass1 = mass1tmp;
        in.mass2 = mass2tmp;
        in.stroke = stroketmp;
        in.temperature = temperaturetmp;
        // Only slots 0 to 4 are case inputs; nothing beyond them is read.
        const auto valueCount =
            static_cast<int32_t>(std::min<int64_t>(capacity(valuestmp, valuestmp_high), kCaseSlots));
        // Example: valuestmp_high = 9 gives capacity 10 and 5 values are read; valuestmp_high = 2
        // gives 3 values; a null array assigns an empty range.
        in.values.assign(valuestmp, valuestmp + valueCount);
        // The sizing limits are fetched again for every calculation and travel with the input, so
        // lastInput() keeps the ones this calculation used.
        in.limits = qellib::sizingLimits();
        lastInput() = in;

        // runApplication leaves its results in the shared calcState, which the limit, no-fit and
        // sizing exports read afterwards.
        const qel::ApplicationResult result =
            qel::runApplication(qel::calcState(), in, qellib::catalogueSelector(),
                                qellib::profileDamperRoute(), &qellib::accessoryPricer());

        if (result.rowsValid) {
            // The smallest array decides how many rows fit.
            int64_t room = capacity(resArticle, resArticle_high);
            // resSpare is left out of the minimum because it is never written. Example:
            // resArticle_high 49 and resW1_high 19 give room 20; a result of 35 rows then writes
            // 20 and reports 20 in counttmp.
            for (int64_t c : {capacity(resW1, resW1_high), capacity(resW2, resW2_high),
                              capacity(resW3, resW3_high), capacity(resUtil, resUtil_high),
                              capacity(resW4, resW4_high), capacity(resUtilHour, resUtilHour_high),
                              capacity(resVD, resVD_high), capacity(resMe, resMe_high),
                              capacity(resSupportForce, resSupportForce_high),
                              capacity(resDecelTime, resDecelTime_high),
                              capacity(resDecel, resDecel_high), capacity(resAngle, resAngle_high),
                              capacity(resStroke, resStroke_high),
                              capacity(resWeMin, resWeMin_high), capacity(resWeMax, resWeMax_high),
                              capacity(resPrice, resPrice_high),
                              capacity(resPriceWeb, resPriceWeb_high),
                              capacity(resNotes, resNotes_high),
                              capacity(resPicture, resPicture_high),
                              capacity(resCategory, resCategory_high)})
                room = std::min(room, c);
            const auto rows = static_cast<int32_t>(
                std::min<int64_t>(room, static_cast<int64_t>(result.rows.size())));

            // Build every text first, then hand out pointers: the strings do not move after.
            RowTexts fresh;
            // The texts are built in a local set and moved in at once, so a conversion that throws
            // leaves the earlier texts and their pointers untouched.
            for (int32_t r = 0; r < rows; ++r) {
                const qel::ResultRow& row = result.rows[static_cast<size_t>(r)];
                fresh.articles.push_back(qel::utf::toUtf16(row.article));
                fresh.notes.push_back(qel::utf::toUtf16(row.notes));
                fresh.pictures.push_back(qel::utf::toUtf16(row.picture));
            }
            rowTexts() = std::move(fresh);
            // Pointers are taken from the static after the move, so they point into the strings
            // that stay until the next replacement.
            const RowTexts& texts = rowTexts();

            for (int32_t r = 0; r < rows; ++r) {
                const qel::ResultRow& row = result.rows[static_cast<size_t>(r)];
                const auto i = static_cast<size_t>(r);
                put(resW1, r, row.W1);
                put(resW2, r, row.W2);
                put(resW3, r, row.W3);
                put(resUtil, r, row.util);
                put(resW4, r, row.W4);
                put(resUtilHour, r, row.utilHour);
                put(resVD, r, row.vD);
                put(resMe, r, row.me);
                put(resSupportForce, r, row.supportForce);
                put(resDecelTime, r, row.decelTime);
                put(resDecel, r, row.decel);
                put(resAngle, r, row.angle);
                put(resStroke, r, row.stroke);
                // Only the three text columns hand out pointers; every other column receives a
                // copy of the row's value.
                put(resNotes, r, texts.notes[i].c_str());
                put(resPicture, r, texts.pictures[i].c_str());
                put(resWeMin, r, row.weMin);
                put(resWeMax, r, row.weMax);
                put(resArticle, r, texts.articles[i].c_str());
                // A row without price and category leaves the caller's resCategory, resPrice and
                // resPriceWeb elements holding whatever the caller had put there.
                if (row.hasPriceAndCategory) {
                    put(resCategory, r, static_cast<int32_t>(row.category));
                    put(resPrice, r, row.price);
                    put(resPriceWeb, r, row.priceWeb);
                }
            }
            // The count equals the number of rows written, never the size of the result.
            if (counttmp)
                *counttmp = rows;
        } else if (counttmp) {
            // The count is an out-parameter: a call that took no inputs over returns no rows.
            *counttmp = 0;
        }
        // A catalogue that could not be read (a table that cannot be opened, a missing password
        // picture or alias file) is a failure of the preselection, not "nothing fits": it
        // carries the preselection's error code, so that no caller mistakes it for an answer.
        const std::string& catalogue = qellib::catalogueFailure();
        // Example: result.error is kErrorNone and the catalogue text is non-empty, so kErrorRating
        // is returned. Any error the calculation reported itself is passed on unchanged, even when
        // the catalogue also failed.
        const int32_t error = result.error == qel::kErrorNone && !catalogue.empty()
                                  ? qel::kErrorRating
                                  : result.error;
        if (errortmp)
            *errortmp = error;
        // The calculation's own message takes precedence; otherwise the catalogue failure text is
        // recorded as it stands.
        qellib::setLastFailure(result.error != qel::kErrorNone ? result.message : catalogue);
    } catch (...) {
        // Rows already written stay in the caller's arrays, but count 0 and kErrorRating mark them
        // as no answer.
        qellib::setLastFailure("an unexpected fault ended the calculation");
        if (errortmp)
            *errortmp = qel::kErrorRating;
        if (counttmp)
            *counttmp = 0;
    }
}

QEL_EXPORT void Qellimits(int32_t row, double* lower, double* upper) {
    // Both halves of the mass limit pair are written, each through answer().
    limitExport([row](qel::CalcState& s) { return qel::limitsMass(s, row); }, lower, upper);
}

QEL_EXPORT void Qellimits2(int32_t row, double* first, double* second) {
    limitExport([row](qel::CalcState& s) { return qel::limitsValue(s, row); }, first, second);
}

QEL_EXPORT void Qellimitsx(int32_t row, double* value) {
    // The single-value limits return their answer as the upper half of a LimitPair. The lower half
    // goes to nullptr, which answer() skips.
    limitExport([row](qel::CalcState& s) { return qel::LimitPair{0, qel::limitsCycles(s, row)}; },
                nullptr, value);
}

QEL_EXPORT void QellimitsF(int32_t row, double* force) {
    limitExport([row](qel::CalcState& s) { return qel::LimitPair{0, qel::limitsForce(s, row)}; },
                nullptr, force);
}

QEL_EXPORT void QellimitsM(int32_t row, double* torque) {
    limitExport([row](qel::CalcState& s) { return qel::LimitPair{0, qel::limitsTorque(s, row)}; },
                nullptr, torque);
}

// Returns 0 when the curves were written, 1 when the model refused the row, 2 for a High out of
// range, and 3 for any other fault. Each non-zero code comes with a last-failure text.
QEL_EXPORT int32_t QelstopCurves(int32_t row, double* s, double* F, double* t, double* v,
                                 double* a, int32_t high, QelStopFigures* figures) {
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    qellib::clearLastFailure();
    try {
        // High = 1 asks for 2 points and High = 9999 for 10 000. Outside that range the call
        // returns 2 before touching the state or any output.
        if (high < 1 || high > 9999) {
            qellib::setLastFailure("the curves need 2 to 10000 points");
            return 2;
        }
        // The model is asked for exactly high + 1 points.
        const qel::StopCurves c = qel::candidateStop(qel::calcState(), row, high + 1);
        // The model gives exactly the points asked for; never more than the arrays hold.
        const size_t n = std::min(c.s.size(), static_cast<size_t>(high) + 1);
        // A null output array is skipped, so a caller may request only the curves it draws.
        const auto copy = [n](double* out, const std::vector<double>& from) {
            if (out)
                std::copy_n(from.begin(), n, out);
        };
        copy(s, c.s);
        copy(F, c.F);
        copy(t, c.t);
        copy(v, c.v);
        copy(a, c.a);
        if (figures) {
            figures->characteristic = static_cast<int32_t>(c.characteristic);
            // Reports n, the count actually copied, rather than the count requested.
            figures->points = static_cast<int32_t>(n);
            figures->mass = c.mass;
            figures->driveForce = c.driveForce;
            figures->energy = c.energy;
            figures->peakForce = c.peakForce;
            figures->peakDeceleration = c.peakDeceleration;
            figures->stopTime = c.stopTime;
            figures->stopDistance = c.stopDistance;
            figures->endSpeed = c.endSpeed;
        }
        return 0;
    } catch (const qel::StopModelError& e) {
        qellib::setLastFailure(e.what());
        return 1;
    } catch (const std::exception& e) {
        qellib::setLastFailure(std::string("the stop model failed: ") + e.what());
        return 3;
    } catch (...) {
        qellib::setLastFailure("an unexpected fault ended the stop model");
        return 3;
    }
}

QEL_EXPORT void Qelvtoh(double v, double* h) {
    plainExport([&] {
        // Example: v = 3 gives h = 9 / 19.62 ≈ 0.459.
        if (h)
            *h = v * v / 19.62;
    });
}

QEL_EXPORT void Qelhtov(double h, double* v) {
    plainExport([&] {
        // A negative height yields NaN explicitly rather than reaching sqrt. Example: h = 1 gives
        // about 4.429.
        if (v)
            *v = h < 0 ? std::nan("") : std::sqrt(h * 19.62);
    });
}

QEL_EXPORT void Qelforce(double d1, double d2, double p, double* F) {
    plainExport([&] {
        // Diameters are divided by 1000 before squaring. Example: d1 100, d2 40, p 10 gives (0.01
        // - 0.0016) * 10 * 314159 / 4 ≈ 6597.3. A d2 larger than d1 gives a negative result.
        if (F)
            *F = ((d1 / 1000) * (d1 / 1000) - (d2 / 1000) * (d2 / 1000)) * p * 314159 / 4;
    });
}

QEL_EXPORT void Qelvd(double a, double b, double c, double* x) {
    plainExport([&] {
        // Example: a 2, b 4, c 500 gives 0.25. A b of 0 produces infinity or NaN by floating-point
        // division, not an exception.
        if (x)
            *x = a / b * c / 1000;
    });
}

QEL_EXPORT void Qeloldnew(uint8_t oldTypes) {
    plainExport([&] {
        // Only exactly 1 selects the older types; 0, 2 or 255 select the current ones. The flag
        // lives in calcState and is read by later calculations and by QelnoFitOtherGroups.
        qel::calcState().OldTypes = oldTypes == 1;
    });
}

QEL_EXPORT void QelnoFitReason(int32_t* reason, double* load, double* low, double* high) {
    // No guard frame or clearing here. On any fault the default NoFitAnswer is written out, so
    // every non-null output is always set.
    qel::NoFitAnswer a;
    try {
        a = qel::explainNoFit(qel::calcState());
    } catch (...) {
        a = qel::NoFitAnswer{};
    }
    if (reason)
        *reason = static_cast<int32_t>(a.reason);
    if (load)
        *load = a.load;
    if (low)
        *low = a.low;
    if (high)
        *high = a.high;
}

QEL_EXPORT int32_t QelnoFitAdvice(int32_t* strokeGiven, int32_t* absorbers, double* speed,
                                  double* mass, double* cycles, QelStringList* nearArticles,
                                  int32_t* nearLimits, int32_t nearLimits_high) {
    // Set only when the body runs to its end, so a fault anywhere returns 0.
    int32_t near = 0;
    queryExport([&] {
        const qel::NoFitAdvice a = qel::adviseNoFit(qel::calcState());
        if (strokeGiven)
            *strokeGiven = a.strokeGiven ? 1 : 0;
        if (absorbers)
            *absorbers = a.absorbers;
        if (speed)
            *speed = a.speed;
        if (mass)
            *mass = a.mass;
        if (cycles)
            *cycles = a.cycles;
        // Designations are converted before the list is cleared, so a conversion that throws
        // leaves the caller's list unchanged.
        std::vector<std::u16string> texts;
        for (int i = 0; i < a.nearCount; ++i)
            texts.push_back(qel::utf::toUtf16(a.near[static_cast<size_t>(i)].article));
        if (nearArticles) {
            nearArticles->vtbl->clear(nearArticles);
            for (const std::u16string& t : texts)
                nearArticles->vtbl->add(nearArticles, t.c_str());
        }
        // Every near designation goes to the list, but the limit bits stop at the array's
        // capacity. Example: nearCount 3 with nearLimits_high 1 writes 2 entries and still returns
        // 3.
        for (int i = 0; i < a.nearCount && i < capacity(nearLimits, nearLimits_high); ++i)
            put(nearLimits, i, static_cast<int32_t>(a.near[static_cast<size_t>(i)].limits));
        near = a.nearCount;
    });
    return near;
}

QEL_EXPORT int32_t QelnoFitOtherGroups(int32_t* categories, int32_t categories_high) {
    int32_t written = 0;
    queryExport([&] {
        // Only a dead end of the last calculation asks the other groups.
        if (qel::explainNoFit(qel::calcState()).reason == qel::NoFitReason::None)
            return;
        const std::vector<int> fit =
            qellib::groupsThatFit(lastInput(), qel::calcState().OldTypes);
        for (int g : fit) {
            // Groups beyond the caller's capacity are dropped; the return value counts only those
            // written.
            if (written >= capacity(categories, categories_high))
                break;
            put(categories, written++, static_cast<int32_t>(g));
        }
    });
    return written;
}

QEL_EXPORT void QelsizingGuidance(int32_t* recommendedRow, int32_t* reason,
                                  double* guidanceLimit, double* nearLimit, int32_t* count) {
    queryExport([&] {
        const qel::SizingGuidance& g = qel::calcState().Sizing;
        if (recommendedRow)
            *recommendedRow = g.recommendedRow;
        if (reason)
            *reason = static_cast<int32_t>(g.reason);
        if (guidanceLimit)
            *guidanceLimit = g.limits.guidance;
        if (nearLimit)
            *nearLimit = g.limits.nearLimit;
        if (count)
            *count = static_cast<int32_t>(g.rows.size());
    });
}

QEL_EXPORT int32_t QelsizingRows(double* totalPrice, int32_t totalPrice_high,
                                 double* decelPayload, int32_t decelPayload_high, double* load,
                                 int32_t load_high, int32_t* flags, int32_t flags_high) {
    int32_t rows = 0;
    queryExport([&] {
        const qel::SizingGuidance& g = qel::calcState().Sizing;
        const int64_t n = static_cast<int64_t>(g.rows.size());
        // The full row count is returned regardless of capacity; each array below is cut at its
        // own High.
        rows = static_cast<int32_t>(n);
        for (int64_t i = 0; i < n; ++i) {
            const qel::RowSizing& r = g.rows[static_cast<size_t>(i)];
            const auto r32 = static_cast<int32_t>(i);
            if (i < capacity(totalPrice, totalPrice_high))
                put(totalPrice, r32, r.totalPrice);
            if (i < capacity(decelPayload, decelPayload_high))
                put(decelPayload, r32, r.decelPayload);
            if (i < capacity(load, load_high))
                put(load, r32, r.load);
            if (i < capacity(flags, flags_high))
                put(flags, r32,
                    static_cast<int32_t>((r.consult ? 1 : 0) | (r.nearLimit ? 2 : 0) |
                                         (g.recommendedRow == i + 1 ? 4 : 0)));
        }
    });
    return rows;
}

QEL_EXPORT void QelsizingAccessories(int32_t row, QelStringList* list) {
    queryExport([&] {
        if (!list)
            return;
        const qel::SizingGuidance& g = qel::calcState().Sizing;
        std::vector<std::u16string> texts;
        // Rows are 1-based; a row out of range leaves texts empty, yet the list is still cleared,
        // so the caller sees an empty list.
        if (row >= 1 && row <= static_cast<int32_t>(g.rows.size()))
            for (const std::string& a : g.rows[static_cast<size_t>(row - 1)].accessories)
                texts.push_back(qel::utf::toUtf16(a));
        list->vtbl->clear(list);
        for (const std::u16string& t : texts)
            list->vtbl->add(list, t.c_str());
    });
}

QEL_EXPORT void QelsizingMargins(int32_t row, double* mass, double* speed, double* cycles,
                                 double* force) {
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    qellib::clearLastFailure();
    qel::SizingMargins m;
    try {
        // On a fault all four margins fall back to the default SizingMargins; only a
        // std::exception leaves a failure text.
        m = qel::sizingMargins(qel::calcState(), row);
    } catch (const std::exception& e) {
        qellib::setLastFailure(e.what());
        m = qel::SizingMargins{};
    } catch (...) {
        m = qel::SizingMargins{};
    }
    // Not finite: the margin does not apply.
    const auto out = [](double* p, double v) {
        if (p)
            *p = std::isfinite(v) ? v : std::nan("");
    };
    out(mass, m.mass);
    out(speed, m.speed);
    out(cycles, m.cycles);
    out(force, m.force);
}

} // extern "C"
