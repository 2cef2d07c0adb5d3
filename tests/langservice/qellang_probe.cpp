// SPDX-License-Identifier: MIT
// Binds libQellang.so by file name, calls one export and prints what it stored in each slot.
// The library finds its program folder from the running executable, so the tests copy this
// probe into a scratch program folder and run it there.
//
//   qellang_probe LIB lang SUFFIX HIGH      (SUFFIX "null": no suffix)
//   qellang_probe LIB countries HIGH FLAGS_HIGH
//   qellang_probe LIB products HIGH
//   qellang_probe LIB korvanter HIGH
// HIGH "null" passes no array (and the highest index the export needs).
//
// Output: "rc N", then per slot "list I untouched|null|COUNT" followed by one line per entry
// ("  " + text, with backslash, tab and line breaks escaped), and for countries per flag slot
// "flag J untouched|null|SIZE HEX".
#include "qellang.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stands in every slot before the call; a slot that still holds it was not written.
QelStringList g_listSentinel{nullptr, nullptr};
QelByteStream g_streamSentinel{nullptr, nullptr};
constexpr int kExtraSlots = 4;

std::string utf8(const char16_t* s) {
    std::string out;
    for (; s && *s; ++s) {
        char32_t c = *s;
        if (c >= 0xD800 && c <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
            ++s;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string utf16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = b;
        size_t n = 1;
        if (b >= 0xF0) { c = b & 0x07; n = 4; }
        else if (b >= 0xE0) { c = b & 0x0F; n = 3; }
        else if (b >= 0xC0) { c = b & 0x1F; n = 2; }
        for (size_t k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

void printLists(const std::vector<QelStringList*>& slots) {
    for (size_t i = 0; i < slots.size(); ++i) {
        QelStringList* l = slots[i];
        if (l == &g_listSentinel) {
            std::printf("list %zu untouched\n", i);
            continue;
        }
        if (l == nullptr) {
            std::printf("list %zu null\n", i);
            continue;
        }
        const int32_t n = l->vtbl->count(l);
        std::printf("list %zu %d\n", i, n);
        for (int32_t k = 0; k < n; ++k) std::printf("  %s\n", escaped(utf8(l->vtbl->at(l, k))).c_str());
        l->vtbl->release(l);
    }
}

void printFlags(const std::vector<QelByteStream*>& slots) {
    for (size_t j = 0; j < slots.size(); ++j) {
        QelByteStream* s = slots[j];
        if (s == &g_streamSentinel) {
            std::printf("flag %zu untouched\n", j);
            continue;
        }
        if (s == nullptr) {
            std::printf("flag %zu null\n", j);
            continue;
        }
        const size_t n = s->vtbl->size(s);
        const uint8_t* d = s->vtbl->data(s);
        std::string hex;
        for (size_t k = 0; k < n; ++k) {
            static const char digits[] = "0123456789ABCDEF";
            hex += digits[d[k] >> 4];
            hex += digits[d[k] & 15];
        }
        std::printf("flag %zu %zu %s\n", j, n, hex.c_str());
        s->vtbl->release(s);
    }
}

// Slots for an array argument: room for `high` + 1 and a few more, all holding the sentinel.
std::vector<QelStringList*> listSlots(int32_t high, int32_t needed) {
    return std::vector<QelStringList*>(size_t(std::max(high + 1, needed) + kExtraSlots),
                                       &g_listSentinel);
}

int usage() {
    std::fprintf(stderr, "usage: qellang_probe LIB lang|countries|products|korvanter ARGS\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    const std::string command = argv[2];
    const auto highOf = [](const char* text, int32_t needed, bool* null) {
        *null = std::strcmp(text, "null") == 0;
        return *null ? needed - 1 : int32_t(std::atoi(text));
    };
    int32_t rc = -1;
    bool nullArray = false;
    if (command == "lang" && argc == 5) {
        auto fn = reinterpret_cast<decltype(&Qelgetlang)>(dlsym(lib, "Qelgetlang"));
        const int32_t high = highOf(argv[4], QELLANG_LANG_LISTS, &nullArray);
        auto slots = listSlots(high, QELLANG_LANG_LISTS);
        const std::u16string suffix = utf16(argv[3]);
        const bool nullSuffix = std::strcmp(argv[3], "null") == 0;
        rc = fn(nullSuffix ? nullptr : suffix.c_str(), nullArray ? nullptr : slots.data(), high);
        std::printf("rc %d\n", rc);
        printLists(slots);
    } else if (command == "countries" && argc == 5) {
        auto fn = reinterpret_cast<decltype(&Qelgetcountries)>(dlsym(lib, "Qelgetcountries"));
        bool nullFlags = false;
        const int32_t high = highOf(argv[3], QELLANG_COUNTRY_LISTS, &nullArray);
        const int32_t flagsHigh = highOf(argv[4], 1, &nullFlags);
        auto slots = listSlots(high, QELLANG_COUNTRY_LISTS);
        std::vector<QelByteStream*> flags(size_t(std::max(flagsHigh + 1, 0) + kExtraSlots),
                                          &g_streamSentinel);
        rc = fn(0, nullArray ? nullptr : slots.data(), high, nullFlags ? nullptr : flags.data(),
                flagsHigh);
        std::printf("rc %d\n", rc);
        printLists(slots);
        printFlags(flags);
    } else if ((command == "products" || command == "korvanter") && argc == 4) {
        const bool products = command == "products";
        const int32_t needed = products ? QELLANG_PRODUCT_LISTS : QELLANG_KORVANTER_LISTS;
        const int32_t high = highOf(argv[3], needed, &nullArray);
        auto slots = listSlots(high, needed);
        auto fn = reinterpret_cast<decltype(&QelgetProducts)>(
            dlsym(lib, products ? "QelgetProducts" : "QelgetKorvanterInfo"));
        rc = fn(nullArray ? nullptr : slots.data(), high);
        std::printf("rc %d\n", rc);
        printLists(slots);
    } else {
        return usage();
    }
    // Everything received was released above, before the library goes.
    dlclose(lib);
    return 0;
}
