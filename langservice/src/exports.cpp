// SPDX-License-Identifier: MIT
// The exported functions of libQellang. Each export creates its lists, stores them in the
// caller's slots, then opens its table and appends one entry per row. Every body catches
// everything: no exception crosses the C boundary, and no slot beyond the highest index the
// caller passed is written.
#include "qellang.h"

#include "LangTables.hpp"
#include "PicturePassword.hpp"
#include "QelAbiLists.hpp"
#include "TableFile.hpp"
#include "Utf16.hpp"

#include <memory>
#include <string>
#include <vector>

namespace {

using qel::lang::languageFolder;

// Why the last call of this thread failed, for QelgetLastFailure; every export starts it
// afresh. Per thread: the program reads its product texts on a worker meanwhile.
std::u16string& lastFailure() {
    thread_local std::u16string text;
    return text;
}
void noteFailure(const std::string& why) {
    if (lastFailure().empty())
        lastFailure() = qel::utf::toUtf16(why);
}

// Text of the first list of a translation table: one per row, the same for every row.
constexpr const char16_t* kRowMark = u"*A***";

struct ListsOwner {
    std::vector<QelStringList*> lists;
    ~ListsOwner() {
        for (QelStringList* l : lists) l->vtbl->release(l);
    }
};

// Creates `count` empty lists and stores them in slots 0 .. count-1. When a list cannot be
// created, nothing is stored.
std::vector<QelStringList*> createLists(QelStringList** slots, int32_t count) {
    ListsOwner created;
    for (int32_t i = 0; i < count; ++i) created.lists.push_back(qel::abi::newStringList());
    std::vector<QelStringList*> lists;
    lists.swap(created.lists);
    for (int32_t i = 0; i < count; ++i) slots[i] = lists[size_t(i)];
    return lists;
}

void requireColumns(const dbc::Query& query, const std::string& table,
                    const std::vector<const char*>& columns) {
    for (const char* c : columns)
        if (c && !query.hasField(c))
            throw dbc::DbError("The table \"" + table + "\" has no column \"" + c + "\"");
}

void add(QelStringList* list, const std::u16string& text) { list->vtbl->add(list, text.c_str()); }

// Appends, for every row of the open query, column i to list i (nullptr: the row mark).
void appendRows(dbc::Query& query, const std::vector<QelStringList*>& lists,
                const std::vector<const char*>& columns) {
    for (query.first(); !query.eof(); query.next())
        for (size_t i = 0; i < columns.size(); ++i)
            add(lists[i], columns[i] ? query.unicodeText(columns[i]) : std::u16string(kRowMark));
}

// Opens an encrypted table of this library (with one repair on failure) and appends its rows.
void readEncryptedTable(const std::string& table, const std::vector<QelStringList*>& lists,
                        const std::vector<const char*>& columns) {
    const std::string password =
        dbc::picturePasswordByName(qel::lang::passwordPictureOf(table));
    dbc::Query query;
    qel::lang::openTable(query, languageFolder(), table, password, true);
    requireColumns(query, table, columns);
    appendRows(query, lists, columns);
    query.close();
}

int32_t readListTable(const std::string& table, QelStringList** slots, int32_t high,
                      const std::vector<const char*>& columns) {
    lastFailure().clear();
    const auto count = static_cast<int32_t>(columns.size());
    if (slots == nullptr || high < count - 1) return QELLANG_ARGUMENT;
    try {
        const std::vector<QelStringList*> lists = createLists(slots, count);
        readEncryptedTable(table, lists, columns);
        return QELLANG_OK;
    } catch (const std::exception& e) {
        noteFailure(e.what());
        return QELLANG_TABLE;
    } catch (...) {
        return QELLANG_TABLE;
    }
}

} // namespace

extern "C" {

QEL_EXPORT int32_t Qelgetlang(const char16_t* suffix, QelStringList** lists, int32_t lists_high) {
    lastFailure().clear();
    if (suffix == nullptr || lists == nullptr || lists_high < QELLANG_LANG_LISTS - 1)
        return QELLANG_ARGUMENT;
    try {
        const std::vector<QelStringList*> created = createLists(lists, QELLANG_LANG_LISTS);
        const std::string table = std::string(qel::lang::kTranslationPrefix) + qel::utf::toUtf8(suffix);
        if (!qel::lang::isTableNamePart(table)) {
            noteFailure("\"" + table + "\" is not the name of a translation table");
            return QELLANG_TABLE;
        }
        readEncryptedTable(table, created, {nullptr, "text", "variableformer", "forminfo"});
        return QELLANG_OK;
    } catch (const std::exception& e) {
        noteFailure(e.what());
        return QELLANG_TABLE;
    } catch (...) {
        return QELLANG_TABLE;
    }
}

QEL_EXPORT int32_t Qelgetcountries(int32_t /*unused*/, QelStringList** lists, int32_t lists_high,
                                   QelByteStream** flags, int32_t flags_high) {
    lastFailure().clear();
    if (lists == nullptr || flags == nullptr || lists_high < QELLANG_COUNTRY_LISTS - 1)
        return QELLANG_ARGUMENT;
    try {
        const std::vector<QelStringList*> created = createLists(lists, QELLANG_COUNTRY_LISTS);
        const std::string folder = languageFolder();
        dbc::Query query;
        qel::lang::openTable(query, folder, qel::lang::kCountriesTable, std::string(), false);
        const std::vector<const char*> columns = {"country", "countrytable", "language",
                                                  "charset"};
        requireColumns(query, qel::lang::kCountriesTable, columns);
        requireColumns(query, qel::lang::kCountriesTable, {"flag"});
        // One flag slot per listed country: no more countries than flag slots.
        const int64_t room = flags_high < 0 ? 0 : int64_t{flags_high} + 1;
        int32_t listed = 0;
        for (query.first(); !query.eof() && listed < room; query.next()) {
            const std::string country = query.text("country");
            const std::string table = std::string(qel::lang::kTranslationPrefix) + "_" + country;
            if (country.empty() || !qel::lang::isTableNamePart(table) ||
                !dbc::tableExists(folder, table))
                continue;
            const std::vector<uint8_t> flag = query.bytes("flag");
            QelByteStream* stream = qel::abi::newByteStream();
            try {
                stream->vtbl->assign(stream, flag.data(), flag.size());
                for (size_t i = 0; i < columns.size(); ++i)
                    add(created[i], query.unicodeText(columns[i]));
            } catch (...) {
                stream->vtbl->release(stream);
                throw;
            }
            flags[listed++] = stream;
        }
        return QELLANG_OK;
    } catch (const std::exception& e) {
        noteFailure(e.what());
        return QELLANG_TABLE;
    } catch (...) {
        return QELLANG_TABLE;
    }
}

QEL_EXPORT int32_t QelgetProducts(QelStringList** lists, int32_t lists_high) {
    return readListTable("Products", lists, lists_high,
                         {"Artikel", "bez0", "bez1", "bez2", "bez3", "bez4", "bez5", "Gewinde",
                          "Hub", "Artikel_NA", "Gewinde_NA", "Hub_NA", "catalog", "catalog_NA"});
}

QEL_EXPORT int32_t QelgetKorvanterInfo(QelStringList** lists, int32_t lists_high) {
    return readListTable("KorvanterInfo", lists, lists_high,
                         {"Artikel", "bez0", "bez1", "bez2", "bez3", "bez4", "bez5", "Gewinde",
                          "Hub"});
}

QEL_EXPORT const char16_t* QelgetLastFailure(void) { return lastFailure().c_str(); }

} // extern "C"
