// SPDX-License-Identifier: MIT
// The exported catalogue functions of libQellib: accessory lists, stroke and sort-order lists
// and the usage statistics. Every body catches everything: no exception crosses the C boundary,
// and no array is written past the bounds its caller passed.
#include "qellib.h"

#include "LastFailure.hpp"
#include "QelAbiLists.hpp"
#include "Utf16.hpp"
#include "calcstate.hpp"
#include "fpguard.hpp"
#include "productdata.hpp"
#include "sqlfill.hpp"

#include <ctime>
#include <string>
#include <vector>

namespace {

// The texts of the last accessory call; the pointers handed out point into these strings.
std::vector<std::u16string>& accessoryTexts() {
    // Holds the texts of the last Qelaccessories call; the pointers written into the caller's
    // arrays stay valid only until the next such call replaces them.
    static std::vector<std::u16string> texts;
    return texts;
}

// `high` is the last valid index of a caller's array: 4 gives 5 cells, and -1 or any lower value
// gives none.
int64_t cells(int32_t high) { return high < 0 ? 0 : int64_t(high) + 1; }

// Every text is converted before the caller's list is cleared, so a failing conversion leaves the
// list as it was.
void fillList(QelStringList* list, const std::vector<std::string>& texts) {
    std::vector<std::u16string> wide;
    wide.reserve(texts.size());
    for (const std::string& t : texts)
        wide.push_back(qel::utf::toUtf16(t));
    list->vtbl->clear(list);
    for (const std::u16string& t : wide)
        list->vtbl->add(list, t.c_str());
}

// Returns 0 when the sort orders were read and 1 on any exception. A null list still runs the
// query but receives nothing.
int32_t orderList(const char* group, QelStringList* slOrderBy) {
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    qellib::clearLastFailure();
    try {
        const std::vector<std::string> comments = qelcat::dmProducts().getOrderBy(group);
        if (slOrderBy)
            fillList(slOrderBy, comments);
        return 0;
    } catch (const std::exception& e) {
        qellib::setLastFailure(e.what());
        return 1;
    } catch (...) {
        return 1;
    }
}

} // namespace

extern "C" {

QEL_EXPORT void Qelaccessories(int32_t edition, int32_t unused, const char16_t* currency,
                               const char16_t** articles, int32_t articles_high,
                               const char16_t** accArticle, const char16_t** accCode,
                               const char16_t** accDescription, const char16_t** accPrice,
                               const char16_t** accPriceWeb, const char16_t** accLeadTime,
                               const char16_t** accTypeExt, const char16_t** accPicture,
                               int32_t row_high, int32_t slot_high) {
    (void)unused;
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    qellib::clearLastFailure();
    try {
        qelcat::TdmProducts& dm = qelcat::dmProducts();
        const std::vector<qelcat::AccessoryList> rows = dm.accessoriesOfRows(
            edition, currency ? qel::utf::toUtf8(currency) : std::string(),
            qelcat::localeDecimalSeparator());
        // The catalogue's own failure is recorded before the arrays are filled; an exception below
        // can only add its text when that one is empty.
        qellib::setLastFailure(dm.lastFailure());

        const int64_t rowCells = cells(row_high);
        const int64_t slotCells = cells(slot_high);
        // Each count is clipped to the caller's bounds below, so no array is written past the high
        // index it passed.
        const int64_t articleCells = cells(articles_high);
        const int64_t rowCount = int64_t(rows.size());

        // Every text first; pointers are handed out once the strings no longer move.
        std::vector<std::u16string> texts;
        std::vector<std::u16string> rowArticles;
        for (int64_t i = 0; i < rowCount && i < articleCells; ++i)
            rowArticles.push_back(
                qel::utf::toUtf16(dm.state().slot(int(i) + 1).CandArticle));
        for (int64_t i = 0; i < rowCount && i < rowCells; ++i) {
            const qelcat::AccessoryList& list = rows[size_t(i)];
            for (int64_t j = 0; j < int64_t(list.size()) && j < slotCells; ++j) {
                const qelcat::AccessoryEntry& e = list[size_t(j)];
                // Each entry adds eight texts, always in this order; the pointer walk below relies
                // on that order to match the matrices.
                for (const std::string* t : {&e.article, &e.code, &e.description, &e.price,
                                             &e.priceWeb, &e.leadTime, &e.typeExt, &e.picture})
                    texts.push_back(qel::utf::toUtf16(*t));
            }
        }
        // The row articles are appended after all entry texts, so their first index is the value
        // `next` reaches at the end of the matrix walk.
        texts.insert(texts.end(), rowArticles.begin(), rowArticles.end());
        // The texts are stored before any pointer is taken, and nothing resizes them until the
        // next call.
        accessoryTexts() = std::move(texts);
        const std::vector<std::u16string>& stored = accessoryTexts();

        const char16_t** matrices[8] = {accArticle,  accCode,     accDescription, accPrice,
                                        accPriceWeb, accLeadTime, accTypeExt,     accPicture};
        // Every cell of each matrix passed is nulled first, so slots without an accessory read as
        // null. Each matrix is rowCells × slotCells, row-major.
        for (const char16_t** m : matrices)
            if (m)
                for (int64_t c = 0; c < rowCells * slotCells; ++c)
                    m[c] = nullptr;
        size_t next = 0;
        for (int64_t i = 0; i < rowCount && i < rowCells; ++i) {
            const qelcat::AccessoryList& list = rows[size_t(i)];
            for (int64_t j = 0; j < int64_t(list.size()) && j < slotCells; ++j) {
                for (const char16_t** m : matrices) {
                    if (m)
                        m[i * slotCells + j] = stored[next].c_str();
                    // `next` advances for all eight kinds, even when a matrix is null, to stay
                    // aligned with the texts. For example, with slotCells 3, row 1 slot 0 lands in
                    // cell 3.
                    ++next;
                }
            }
        }
        // Fills at most min(rows, articles_high + 1) entries.
        if (articles)
            for (size_t i = 0; i < rowArticles.size(); ++i)
                articles[i] = stored[next + i].c_str();
    } catch (const std::exception& e) {
        qellib::setLastFailure(e.what()); // no accessories
    } catch (...) {
    }
}

QEL_EXPORT void QelgetStrokes(int32_t categorytmp, const char16_t* column,
                              QelStringList* slStrokes) {
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    qellib::clearLastFailure();
    try {
        // A null list returns before the catalogue is queried.
        if (!slStrokes)
            return;
        const std::vector<std::string> strokes = qelcat::dmProducts().getStrokes(
            categorytmp, column ? qel::utf::toUtf8(column) : std::string(),
            qelcat::localeDecimalSeparator());
        qellib::setLastFailure(qelcat::dmProducts().lastFailure());
        fillList(slStrokes, strokes);
    } catch (const std::exception& e) {
        qellib::setLastFailure(e.what());
    } catch (...) {
    }
}

// Unlike the other exports, this one leaves the last-failure text untouched; any exception simply
// yields 0.
QEL_EXPORT int32_t Qelwarmup(void) {
    try {
        return qelcat::warmUpTables();
    } catch (...) {
        return 0;
    }
}

// The sort orders of the shock-absorber groups; QelgetOrderBy2 reads those of group "ordertalix".
QEL_EXPORT int32_t QelgetOrderBy(QelStringList* slOrderBy) { return orderList("order", slOrderBy); }

QEL_EXPORT int32_t QelgetOrderBy2(QelStringList* slOrderBy) {
    return orderList("ordertalix", slOrderBy);
}

QEL_EXPORT void statistics(int8_t tmp_setting, int8_t tmp_lang, int8_t tmp_prodgrp,
                           const char16_t* tmp_spname) {
    const qel::CallerFpEnvironment callerFp; // the caller's environment comes back on return
    qellib::clearLastFailure();
    try {
        // The local year and month are derived from the current time; tm_year counts from 1900 and
        // tm_mon from 0, hence the corrections below. A false result records the catalogue's
        // failure text.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        qelcat::TdmProducts& dm = qelcat::dmProducts();
        if (!dm.editOnlineStatsXML(local.tm_year + 1900, local.tm_mon + 1,
                                   qelcat::statisticsRegion(tmp_setting, tmp_lang), tmp_setting,
                                   tmp_lang, tmp_prodgrp,
                                   tmp_spname ? qel::utf::toUtf8(tmp_spname) : std::string()))
            qellib::setLastFailure(dm.lastFailure());
    } catch (const std::exception& e) {
        qellib::setLastFailure(e.what());
    } catch (...) {
    }
}

} // extern "C"
