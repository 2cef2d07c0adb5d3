// SPDX-License-Identifier: MIT
#include "Translations.hpp"

#include <QCoreApplication>
#include <QDate>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

// Both lists are cut to n entries before indexing, so every index value points inside m_texts.
// Keys are stored in lower case, which is what makes lookup ignore letter case.
void TranslationTable::assign(const QStringList& keys, const QStringList& texts) {
    const qsizetype n = std::min(keys.size(), texts.size());
    m_keys = keys.mid(0, n);
    m_texts = texts.mid(0, n);
    // QHash::insert replaces: walk backwards so that the first position of a key wins.
    m_index.clear();
    m_index.reserve(n);
    // Example: with keys "OK" at 0 and "ok" at 1, position 1 is inserted first and then replaced
    // by 0. An n of 0 leaves the index empty.
    for (qsizetype i = n; i-- > 0;)
        m_index.insert(m_keys[i].toLower(), static_cast<int>(i));
}

// Goes through assign so the index is emptied together with both lists.
void TranslationTable::clear() { assign({}, {}); }

// Lower-cases the key the same way assign did. `found` must point to a bool, because it is written
// on every call.
QString TranslationTable::lookup(QStringView key, bool* found) const {
    const auto it = m_index.constFind(key.toString().toLower());
    *found = it != m_index.cend();
    return *found ? m_texts[*it] : QString();
}

bool TranslationTable::contains(QStringView key) const {
    bool found = false;
    lookup(key, &found);
    return found;
}

QString TranslationTable::translate(QStringView key) const {
    bool found = false;
    const QString text = lookup(key, &found);
    // The missing text returns before the special case below, so the combined warning is built
    // only when the key exists with a blank text.
    if (!found)
        return kMissingText;
    // An empty support-force warning for rod-end mountings is made of two other texts.
    if (key.compare(u"StuetzkraftZuHochSF", Qt::CaseInsensitive) == 0 && text.trimmed().isEmpty())
        return translate(u"Clevis Mounting") + QStringLiteral(" - ") +
               translate(u"ProgrammAktualisieren3");
    return text;
}

namespace {
// Null on every thread until a ScopedTranslations sets it. Each thread sees only its own pointer.
thread_local TranslationTable* t_threadTable = nullptr;
} // namespace

TranslationTable& currentTranslations() {
    if (t_threadTable)
        return *t_threadTable;
    // Built on first use and shared by every thread that holds no scope.
    static TranslationTable table;
    return table;
}

// Keeping the previous pointer is what lets scopes nest: an inner scope's destructor puts back the
// outer table, not the program's.
ScopedTranslations::ScopedTranslations(TranslationTable& table) : m_previous(t_threadTable) {
    t_threadTable = &table;
}

ScopedTranslations::~ScopedTranslations() { t_threadTable = m_previous; }

QString TranslateKey(QStringView key) { return currentTranslations().translate(key); }

// Goes through translate, so the combined support-force text also counts as found here.
QString TranslateKeyOr(QStringView key, const QString& fallback) {
    const QString text = currentTranslations().translate(key);
    return text == kMissingText ? fallback : text;
}

QLocale countryLocale(const QString& countryCode) {
    // Codes are compared after trimming and without letter case, so " usa " gives United States
    // English.
    const QString c = countryCode.trimmed();
    if (c.compare(u"Germany", Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::German, QLocale::Germany);
    if (c.compare(u"UK", Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    if (c.compare(u"USA", Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    if (c.compare(u"France", Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::French, QLocale::France);
    if (c.compare(u"Italy", Qt::CaseInsensitive) == 0)
        return QLocale(QLocale::Italian, QLocale::Italy);
    // Every other country reads British English, whatever the machine is set to.
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

// The date is today's on the machine's clock; only the way it is written follows the country.
QString countryDate(const QString& countryCode) {
    return countryLocale(countryCode).toString(QDate::currentDate(), QLocale::ShortFormat);
}

bool installToolkitTranslations(const QString& countryCode) {
    // Owns the one installed translator, so each call first removes the earlier one. A failed load
    // or an English country leaves none installed.
    static std::unique_ptr<QTranslator> installed;
    // Without an application object nothing is installed, and nothing installed earlier is removed
    // either.
    if (!QCoreApplication::instance())
        return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    const QLocale locale = countryLocale(countryCode);
    // English returns before loading, since the toolkit's own texts are English already.
    if (locale.language() == QLocale::English)
        return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

QString namedMessage(const QString& name, const QString& text) {
    // The name alone goes through arg; the text is appended afterwards, so a '%' in the text is
    // left as it is.
    return QStringLiteral("\"%1\": ").arg(name) + text;
}
