// SPDX-License-Identifier: MIT
#include "StartLanguage.hpp"

#include "Settings.hpp"

#include <dlfcn.h>

int startCountryIndex(const QStringList& codes, const QString& savedCode) {
    qsizetype index = codes.indexOf(savedCode);
    if (index < 0)
        index = codes.indexOf(settings::kDefaultCountry);
    if (index < 0 && !codes.isEmpty())
        index = 0; // neither the saved country nor "UK" is offered: the first one is
    return static_cast<int>(index);
}

StartLanguage readStartLanguage(void* library, const QString& savedCode) {
    StartLanguage r;
    if (!library)
        return r; // not read: the first activation reads for itself
    r.read = true;
    const auto getCountries =
        reinterpret_cast<decltype(&::Qelgetcountries)>(::dlsym(library, "Qelgetcountries"));
    const auto getLang = reinterpret_cast<decltype(&::Qelgetlang)>(::dlsym(library, "Qelgetlang"));
    const auto lastFailure =
        reinterpret_cast<decltype(&::QelgetLastFailure)>(::dlsym(library, "QelgetLastFailure"));
    if (getCountries)
        r.countriesRc = readCountries(getCountries, &r.countries);
    const int index = startCountryIndex(r.countries.codes, savedCode);
    r.table.code = index >= 0 ? r.countries.codes[index] : savedCode;
    if (getLang)
        r.table.rc = readLanguage(getLang, r.table.code, &r.table.keys, &r.table.texts);
    // The library keeps its last failure per thread: it is fetched here, on the reading thread.
    if (r.table.rc != 0 && lastFailure)
        if (const char16_t* text = lastFailure())
            r.table.failure = QString::fromUtf16(text);
    // Its look-up index is built here too, not on the main thread.
    r.table.built.emplace().assign(r.table.keys, r.table.texts);
    return r;
}

std::optional<std::pair<int, CountryList>> StartLanguageRead::takeCountries() {
    if (!m_read.valid())
        return std::nullopt;
    StartLanguage read = m_read.get();
    if (!read.read)
        return std::nullopt;
    m_table = std::move(read.table);
    return std::make_pair(read.countriesRc, std::move(read.countries));
}

std::optional<LanguageTable> StartLanguageRead::takeTable(const QString& code) {
    std::optional<LanguageTable> table;
    table.swap(m_table);
    if (table && table->code != code)
        table.reset();
    return table;
}
