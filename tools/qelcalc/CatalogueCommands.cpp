// SPDX-License-Identifier: MIT
#include "CatalogueCommands.hpp"

#include "JsonText.hpp"
#include "QelAbiLists.hpp"
#include "Utf16.hpp"

#include <charconv>
#include <climits>
#include <cstdio>

namespace qelcalc {

namespace {

// Parses the whole text as a base-10 integer and checks it against lo..hi: "12x" fails because ptr
// stops before the end, and an empty text or one beyond long long fails through ec. The range
// check before the cast keeps the int conversion exact.
int parseInt(const std::string& what, const std::string& text, int lo, int hi) {
    long long v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (text.empty() || ec != std::errc() || ptr != last || v < lo || v > hi)
        throw CommandError(what + ": \"" + text + "\" is not a whole number from " +
                           std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
}

// A null pointer from the library becomes an empty text.
std::string utf8(const char16_t* t) { return t ? qel::utf::toUtf8(t) : std::string(); }


// With json the texts form one JSON array on a single line, such as ["a", "b"], or [] for none;
// otherwise each text is printed on its own line.
void printList(const std::vector<std::u16string>& texts, bool json) {
    if (json) {
        std::string out = "[";
        for (size_t i = 0; i < texts.size(); ++i)
            out += (i ? ", " : "") + qelresults::jsonString(qel::utf::toUtf8(texts[i]));
        std::printf("%s]\n", out.c_str());
        return;
    }
    for (const std::u16string& t : texts)
        std::printf("%s\n", qel::utf::toUtf8(t).c_str());
}

} // namespace

// The library fills eight parallel tables, one per field of AccessoryTexts, each holding rows ×
// kAccessorySlots pointers in row order, plus one article per row; all start null so untouched
// cells read as absent.
std::vector<RowAccessories> askAccessories(const qelload::QellibApi& api, int rows, int edition,
                                           const std::string& currency) {
    if (rows <= 0)
        return {};
    const size_t cells = size_t(rows) * kAccessorySlots;
    std::vector<const char16_t*> m[8];
    for (auto& v : m)
        v.assign(cells, nullptr);
    std::vector<const char16_t*> articles(size_t(rows), nullptr);
    const std::u16string cur = qel::utf::toUtf16(currency);
    // rows - 1 and kAccessorySlots - 1 are passed as the bounds, one less than the counts
    // allocated above.
    api.Qelaccessories(edition, 1, cur.c_str(), articles.data(), rows - 1, m[0].data(),
                       m[1].data(), m[2].data(), m[3].data(), m[4].data(), m[5].data(),
                       m[6].data(), m[7].data(), rows - 1, kAccessorySlots - 1);
    std::vector<RowAccessories> out(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        out[size_t(i)].article = utf8(articles[size_t(i)]);
        for (int j = 0; j < kAccessorySlots; ++j) {
            // Row i, slot j sits at i * 25 + j, so row 2, slot 3 is cell 53. A row's accessories
            // end at the first slot with no article text, and later slots are not read.
            const size_t cell = size_t(i) * kAccessorySlots + size_t(j);
            if (m[0][cell] == nullptr)
                break;
            AccessoryTexts t;
            for (size_t k = 0; k < 8; ++k)
                t[k] = utf8(m[k][cell]);
            out[size_t(i)].items.push_back(t);
        }
    }
    return out;
}

CatalogueCommand parseCatalogueCommand(const std::string& name, int argc, char** argv) {
    CatalogueCommand c;
    c.name = name;
    std::vector<std::string> positional;
    bool haveCategory = false;
    // argv[0] and argv[1] hold the program and the command, so options start at index 2; arg takes
    // the next argument and advances i past it.
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        const auto arg = [&]() -> std::string {
            if (i + 1 >= argc)
                throw CommandError(opt + " needs a value");
            return argv[++i];
        };
        if (opt == "--json") {
            c.json = true;
        } else if (name == "strokes" && opt == "--category") {
            c.category = parseInt(opt, arg(), INT32_MIN, INT32_MAX);
            haveCategory = true;
        } else if (name == "strokes" && opt == "--column") {
            c.column = arg();
        } else if (name == "orders" && opt == "--talix") {
            c.talix = true;
        } else if (name == "stats" && opt.rfind("--", 0) != 0) {
            positional.push_back(opt);
        } else {
            throw CommandError("unknown argument \"" + opt + "\" of " + name);
        }
    }
    if (name == "strokes" && !haveCategory)
        throw CommandError("strokes needs --category");
    if (name == "stats") {
        if (positional.size() < 3 || positional.size() > 4)
            throw CommandError("stats needs SETTING LANG PRODGRP [NAME]");
        // The three numbers are limited to -128..127 because runCatalogueCommand passes them on as
        // int8_t.
        c.setting = parseInt("SETTING", positional[0], -128, 127);
        c.lang = parseInt("LANG", positional[1], -128, 127);
        c.prodgrp = parseInt("PRODGRP", positional[2], -128, 127);
        if (positional.size() == 4)
            c.spname = positional[3];
    }
    return c;
}

std::string lastFailure(const qelload::QellibApi& api) {
    const char16_t* text = api.QelgetLastFailure();
    return text ? qel::utf::toUtf8(text) : std::string();
}

// An empty failure text means the last call did not fail, so nothing is printed and false is
// returned.
bool reportFailure(const qelload::QellibApi& api) {
    const std::string failure = lastFailure(api);
    if (failure.empty())
        return false;
    std::fprintf(stderr, "qelcalc: %s\n", failure.c_str());
    return true;
}

int runCatalogueCommand(const qelload::QellibApi& api, const CatalogueCommand& c) {
    if (c.name == "strokes" || c.name == "orders") {
        QelStringList* list = qel::abi::newStringList();
        int rc = 0;
        if (c.name == "strokes") {
            const std::u16string column = qel::utf::toUtf16(c.column);
            api.QelgetStrokes(c.category, column.c_str(), list);
        } else {
            rc = c.talix ? api.QelgetOrderBy2(list) : api.QelgetOrderBy(list);
        }
        // The texts are copied out before the list is released, since the list is not used after
        // release.
        const std::vector<std::u16string> texts = qel::abi::texts(list);
        list->vtbl->release(list);
        // For strokes rc stays 0, so only the library's failure text decides; for orders either
        // one does, and the library's reason is printed before the note about sort orders.
        if (reportFailure(api) || rc != 0) {
            if (rc != 0)
                std::fprintf(stderr, "qelcalc: the sort orders cannot be read from the settings\n");
            return kExitLibraryFailure;
        }
        printList(texts, c.json);
        return 0;
    }
    // stats
    const std::u16string name = qel::utf::toUtf16(c.spname);
    // An empty NAME is passed as a null pointer; the message then names statsosa.xml, otherwise
    // statsosaex.xml.
    api.statistics(static_cast<int8_t>(c.setting), static_cast<int8_t>(c.lang),
                   static_cast<int8_t>(c.prodgrp), c.spname.empty() ? nullptr : name.c_str());
    // A file the library cannot write stays as it was; the library says why.
    if (reportFailure(api))
        return kExitLibraryFailure;
    std::printf("statistics(%d, %d, %d%s) called: data_stats/%s\n", c.setting, c.lang, c.prodgrp,
                c.spname.empty() ? "" : (", " + c.spname).c_str(),
                c.spname.empty() ? "statsosa.xml" : "statsosaex.xml");
    return 0;
}

} // namespace qelcalc
