// SPDX-License-Identifier: MIT
// The languages as the program starts: the country list and the translation table of the
// country it starts in. The language worker reads them (key derivation and decryption included)
// before the product texts, while the main window is built; the first activation takes them.
#pragma once

#include "LibraryBinder.hpp"
#include "Translations.hpp"

#include <QString>
#include <QStringList>

#include <future>
#include <optional>

// A translation table as the language library delivered it.
struct LanguageTable {
    QString code;      // country code of the table ("UK")
    int rc = -1;       // the library's result code
    QStringList keys;  // what it delivered, also when it reports a failure
    QStringList texts;
    QString failure;   // why it failed (the library's last failure on the reading thread)
    // The table as the program looks texts up in it, when built already (by the reading worker).
    std::optional<TranslationTable> built;
};

struct StartLanguage {
    bool read = false; // false: the library could not be loaded, nothing was read
    int countriesRc = -1;
    CountryList countries;
    LanguageTable table; // of the start country
};

// The position of the country the program starts in: the saved one, else "UK", else the first
// offered; -1 when none is offered.
int startCountryIndex(const QStringList& codes, const QString& savedCode);

// Reads the country list and the table of the start country through `library` (a handle of the
// language library held by the caller; null: nothing is read) on the calling thread.
StartLanguage readStartLanguage(void* library, const QString& savedCode);

// The hand-over from the worker to the main window: each part is taken once.
class StartLanguageRead {
public:
    void expect(std::future<StartLanguage> f) { m_read = std::move(f); m_table.reset(); }
    // The country list read at start (waiting for it); nothing when none is expected.
    std::optional<std::pair<int, CountryList>> takeCountries();
    // The table of `code` read at start; nothing when none was read for that country. Any
    // table read at start is given up by this call: later applications read afresh.
    std::optional<LanguageTable> takeTable(const QString& code);

private:
    std::future<StartLanguage> m_read;
    std::optional<LanguageTable> m_table;
};
