// SPDX-License-Identifier: MIT
// Binding of the program's libraries by file name at run time. The program links none of them:
// each library is loaded from the program folder and every export is looked up once by name.
#pragma once

#include "qellang.h"
#include "qellangdb.h"
#include "qellib.h"
#include "QellibLoader.hpp"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

// File names of the libraries in the program folder, and the names the user is shown.
inline const QString kQellibFile = QStringLiteral("libQellib.so");
inline const QString kQellangFile = QStringLiteral("libQellang.so");
inline const QString kQellangdbFile = QStringLiteral("libQellangdb.so");
// "./libQellib.so": the name as a message shows it.
QString shownLibraryName(const QString& file);
// The start-up message for a library that cannot be bound.
QString libraryMissingMessage(const QString& file);

// A library loaded by path; unloads when released or destroyed.
class BoundLibrary {
public:
    BoundLibrary() = default;
    ~BoundLibrary() { release(); }
    BoundLibrary(const BoundLibrary&) = delete;
    BoundLibrary& operator=(const BoundLibrary&) = delete;

    // Loads the file; false with the loader's error text when it cannot be loaded.
    bool load(const QString& path, QString* error);
    void release();
    bool isLoaded() const { return m_lib && m_lib->isLoaded(); }
    // Looks an export up; records a missing one in `missing`.
    template <typename Fn> Fn resolve(const char* name, QStringList* missing) {
        QFunctionPointer p = m_lib ? m_lib->resolve(name) : nullptr;
        if (!p && missing)
            *missing << QString::fromLatin1(name);
        return reinterpret_cast<Fn>(p);
    }

private:
    std::unique_ptr<QLibrary> m_lib;
};

// The exports of libQellib: the same table the command-line program binds.
using QellibApi = qelload::QellibApi;

// The calculation library, bound from start-up until the main window closes.
class QellibBinding {
public:
    // Loads "<folder>/libQellib.so" and looks up every export. On failure nothing stays loaded
    // and `error` says why (the loader's text or the missing export names).
    bool bind(const QString& folder, QString* error);
    // The checks of bind() that need no loading: the file is there and a library of this
    // machine. Empty when it passes, else bind()'s text of why not.
    static QString fileProblem(const QString& folder);
    void release();
    bool isBound() const { return m_loader.isLoaded(); }
    // The exports; only valid while bound.
    const QellibApi& api() const { return m_loader.api(); }
    // Why the library's last call failed (empty when it did not, or when nothing is bound).
    QString lastFailure() const;
    // Reads the catalogue's sort orders, the first thing every calculation needs; an empty
    // text when that works, else why not (naming the table and folder).
    QString catalogueProblem() const;

private:
    qelload::QellibLoader m_loader;
};

// The calculation library of the running program.
QellibBinding& qellib();

// The country list of the language service.
struct CountryList {
    QStringList codes;    // code of each country's translation table ("UK")
    QStringList tables;   // second texts (the table name shown to the user)
    QStringList names;    // name of the language in that language (menu captions)
    QStringList charsets; // character-set names (not used: fonts keep the default)
    QList<QByteArray> flags; // flag picture file bytes, one per country
    int size() const { return static_cast<int>(codes.size()); }
};

// The language service library. It is bound for a call and released afterwards; every list it
// hands over is copied and released while the library is still loaded.
class LanguageService {
public:
    static constexpr int kCountrySlots = 32;

    explicit LanguageService(QString folder) : m_folder(std::move(folder)) {}
    bool bind(QString* error);
    void release();
    bool isBound() const { return m_bound; }

    // Each returns the export's result code (0 success); -1 when the library is not bound.
    // The outputs receive what the library delivered, also when it reports a failure.
    int countries(CountryList* out);
    int language(const QString& countryCode, QStringList* keys, QStringList* texts);
    int products(std::array<QStringList, QELLANG_PRODUCT_LISTS>* out);
    // Why the last call failed, naming the table (empty after a call that succeeded).
    QString lastFailure() const;

private:
    QString m_folder;
    BoundLibrary m_lib;
    bool m_bound = false;
    decltype(&::Qelgetlang) m_getlang = nullptr;
    decltype(&::Qelgetcountries) m_getcountries = nullptr;
    decltype(&::QelgetProducts) m_getproducts = nullptr;
    decltype(&::QelgetKorvanterInfo) m_getkorvanter = nullptr;
    decltype(&::QelgetLastFailure) m_lastFailure = nullptr;
};

// The country list and a translation table through the language library's exports (their
// result codes), for a caller with a binding of its own.
int readCountries(decltype(&::Qelgetcountries) getCountries, CountryList* out);
int readLanguage(decltype(&::Qelgetlang) getLang, const QString& countryCode, QStringList* keys,
                 QStringList* texts);
// The product texts through the language library's export (its result code).
int readProducts(decltype(&::QelgetProducts) getProducts,
                 std::array<QStringList, QELLANG_PRODUCT_LISTS>* out);
// Copies a string list handed over by a library and releases it (NULL gives an empty list).
QStringList takeStringList(QelStringList* list);
// Copies a byte stream handed over by a library and releases it.
QByteArray takeByteStream(QelByteStream* stream);
