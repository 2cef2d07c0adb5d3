// SPDX-License-Identifier: MIT
#include "LibraryBinder.hpp"

#include "ElfCheck.hpp"
#include "QelAbiLists.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString shownLibraryName(const QString& file) { return QStringLiteral("./") + file; }

QString libraryMissingMessage(const QString& file) {
    return shownLibraryName(file) +
           QStringLiteral(" cannot be found/loaded. Application will terminate!");
}

// Each early return leaves nothing loaded, because release() runs first and m_lib is only set once
// the file exists and passes the ELF check. The error text, when asked for, names the path for the
// two checks made here and is the loader's own text otherwise.
bool BoundLibrary::load(const QString& path, QString* error) {
    release();
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("%1: no such file").arg(path);
        return false;
    }
    // A truncated or foreign file would crash inside the dynamic loader: look at it first.
    const std::string problem =
        qel::platform::elfLoadProblem(QFile::encodeName(path).toStdString());
    if (!problem.empty()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(problem));
        return false;
    }
    m_lib = std::make_unique<QLibrary>(path);
    // Every symbol is resolved during load(), so a library whose own dependencies lack an export
    // fails here rather than at its first call.
    m_lib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!m_lib->load()) {
        if (error)
            *error = m_lib->errorString();
        // Dropping the failed QLibrary makes isLoaded() false and makes resolve() return null for
        // every name.
        m_lib.reset();
        return false;
    }
    return true;
}

// The QLibrary object is deleted even when it was never loaded, so a later load() always starts
// afresh.
void BoundLibrary::release() {
    if (m_lib) {
        if (m_lib->isLoaded())
            m_lib->unload();
        m_lib.reset();
    }
}

// Releasing first means a second bind, even from another folder, never keeps the earlier library
// loaded.
bool QellibBinding::bind(const QString& folder, QString* error) {
    release();
    if (m_loader.load(QDir(folder).filePath(kQellibFile).toStdString()))
        return true;
    if (error)
        *error = QString::fromStdString(m_loader.error());
    return false;
}

QString QellibBinding::fileProblem(const QString& folder) {
    const QString path = QDir(folder).filePath(kQellibFile);
    // The same ELF check that BoundLibrary::load makes, run on the file alone; the library is
    // never loaded here.
    const std::string problem = qel::platform::elfLoadProblem(QFile::encodeName(path).toStdString());
    return problem.empty() ? QString()
                           : QStringLiteral("\"%1\": the library cannot be loaded (%2)")
                                 .arg(path, QString::fromStdString(problem));
}

void QellibBinding::release() { m_loader.unload(); }

QString QellibBinding::lastFailure() const {
    if (!isBound())
        return {};
    const char16_t* text = api().QelgetLastFailure();
    return text ? QString::fromUtf16(text) : QString();
}

QString QellibBinding::catalogueProblem() const {
    if (!isBound())
        return {};
    // The sort orders themselves are not needed: the list is released at once, and only the result
    // code and the failure text count.
    QelStringList* list = qel::abi::newStringList();
    const int32_t rc = api().QelgetOrderBy(list);
    list->vtbl->release(list);
    const QString failure = lastFailure();
    // rc 0 with an empty failure text passes. A non-zero rc with no text gives the fixed message,
    // and any failure text is reported even when rc is 0.
    if (rc == 0 && failure.isEmpty())
        return {};
    return failure.isEmpty() ? QStringLiteral("the catalogue settings cannot be read") : failure;
}

QellibBinding& qellib() {
    // Created on the first call and shared by every caller for the rest of the run.
    static QellibBinding binding;
    return binding;
}

// Ownership passes to this function: the list is released after copying and must not be used
// afterwards. A null entry becomes an empty string, so positions stay aligned with parallel lists.
QStringList takeStringList(QelStringList* list) {
    QStringList out;
    if (!list)
        return out;
    const int32_t n = list->vtbl->count(list);
    for (int32_t i = 0; i < n; ++i) {
        const char16_t* t = list->vtbl->at(list, i);
        out << (t ? QString::fromUtf16(t) : QString());
    }
    list->vtbl->release(list);
    return out;
}

QByteArray takeByteStream(QelByteStream* stream) {
    QByteArray out;
    if (!stream)
        return out;
    const size_t n = stream->vtbl->size(stream);
    const uint8_t* d = stream->vtbl->data(stream);
    // The bytes are copied before release(), since the data pointer belongs to the stream. A null
    // pointer or a size of 0 gives an empty array, but the stream is still released.
    if (d && n > 0)
        out = QByteArray(reinterpret_cast<const char*>(d), static_cast<qsizetype>(n));
    stream->vtbl->release(stream);
    return out;
}

bool LanguageService::bind(QString* error) {
    release();
    if (!m_lib.load(QDir(m_folder).filePath(kQellangFile), error))
        return false;
    QStringList missing;
    // Every export is looked up before checking, so the error lists all missing names, not just
    // the first one.
    m_getlang = m_lib.resolve<decltype(m_getlang)>("Qelgetlang", &missing);
    m_getcountries = m_lib.resolve<decltype(m_getcountries)>("Qelgetcountries", &missing);
    m_getproducts = m_lib.resolve<decltype(m_getproducts)>("QelgetProducts", &missing);
    m_getkorvanter = m_lib.resolve<decltype(m_getkorvanter)>("QelgetKorvanterInfo", &missing);
    m_lastFailure = m_lib.resolve<decltype(m_lastFailure)>("QelgetLastFailure", &missing);
    if (!missing.isEmpty()) {
        if (error)
            *error = QStringLiteral("missing exports: ") + missing.join(QStringLiteral(", "));
        release();
        return false;
    }
    m_bound = true;
    return true;
}

// The pointers are cleared before unloading, so none is left pointing into unloaded code.
void LanguageService::release() {
    m_bound = false;
    m_getlang = nullptr;
    m_getcountries = nullptr;
    m_getproducts = nullptr;
    m_getkorvanter = nullptr;
    m_lastFailure = nullptr;
    m_lib.release();
}

int LanguageService::countries(CountryList* out) {
    if (!m_bound) {
        *out = CountryList{};
        return -1;
    }
    return readCountries(m_getcountries, out);
}

int readCountries(decltype(&::Qelgetcountries) getCountries, CountryList* out) {
    *out = CountryList{};
    // Zero-initialised, so any slot the library leaves unfilled stays null and is read as an empty
    // list or empty bytes.
    std::array<QelStringList*, QELLANG_COUNTRY_LISTS> lists{};
    std::array<QelByteStream*, LanguageService::kCountrySlots> flags{};
    const int32_t rc = getCountries(0, lists.data(), QELLANG_COUNTRY_LISTS - 1, flags.data(),
                                    LanguageService::kCountrySlots - 1);
    out->codes = takeStringList(lists[0]);
    out->tables = takeStringList(lists[1]);
    out->names = takeStringList(lists[2]);
    out->charsets = takeStringList(lists[3]);
    // All kCountrySlots streams are taken, and so released, even those past the country count;
    // flags then has 32 entries until the resize below.
    for (QelByteStream* f : flags)
        out->flags << takeByteStream(f);
    // Keep the lists parallel whatever the library delivered.
    const qsizetype n = std::min({out->codes.size(), out->tables.size(), out->names.size(),
                                  out->charsets.size(), qsizetype{LanguageService::kCountrySlots}});
    // Example: 5 codes, 5 tables, 4 names and 5 charsets give n = 4, so all five lists, flags
    // included, end with 4 entries.
    out->codes.resize(n);
    out->tables.resize(n);
    out->names.resize(n);
    out->charsets.resize(n);
    out->flags.resize(n);
    return rc;
}

int LanguageService::language(const QString& countryCode, QStringList* keys, QStringList* texts) {
    if (!m_bound) {
        keys->clear();
        texts->clear();
        return -1;
    }
    return readLanguage(m_getlang, countryCode, keys, texts);
}

int readLanguage(decltype(&::Qelgetlang) getLang, const QString& countryCode, QStringList* keys,
                 QStringList* texts) {
    keys->clear();
    texts->clear();
    std::array<QelStringList*, QELLANG_LANG_LISTS> lists{};
    // The export takes the country code behind an underscore: "UK" is passed as "_UK".
    const QString suffix = QStringLiteral("_") + countryCode;
    const int32_t rc = getLang(reinterpret_cast<const char16_t*>(suffix.utf16()), lists.data(),
                               QELLANG_LANG_LISTS - 1);
    // Lists 0 and 3 are taken only so that they are released; their contents are discarded.
    takeStringList(lists[0]);
    *texts = takeStringList(lists[1]);
    *keys = takeStringList(lists[2]);
    takeStringList(lists[3]);
    return rc;
}

QString LanguageService::lastFailure() const {
    // m_lastFailure is null while unbound, so it is only called when m_bound is set.
    const char16_t* text = m_bound ? m_lastFailure() : nullptr;
    return text ? QString::fromUtf16(text) : QString();
}

int LanguageService::products(std::array<QStringList, QELLANG_PRODUCT_LISTS>* out) {
    // Cleared before the bound check, so an unbound call also leaves every list empty.
    for (QStringList& l : *out)
        l.clear();
    if (!m_bound)
        return -1;
    return readProducts(m_getproducts, out);
}

int readProducts(decltype(&::QelgetProducts) getProducts,
                 std::array<QStringList, QELLANG_PRODUCT_LISTS>* out) {
    std::array<QelStringList*, QELLANG_PRODUCT_LISTS> lists{};
    const int32_t rc = getProducts(lists.data(), QELLANG_PRODUCT_LISTS - 1);
    for (size_t i = 0; i < lists.size(); ++i)
        (*out)[i] = takeStringList(lists[i]);
    return rc;
}
