// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// The loaded translation table of the current country: keys and, at the same positions, the
// texts. It is replaced as a whole each time a country is applied.
class TranslationTable {
public:
    // Replaces the table. Lists of different lengths are cut to the shorter one.
    void assign(const QStringList& keys, const QStringList& texts);
    void clear();
    int size() const { return static_cast<int>(m_keys.size()); }
    const QStringList& keys() const { return m_keys; }
    const QStringList& texts() const { return m_texts; }

    // The text of `key`; the first entry whose key equals it without regard to letter case
    // counts. A key that is not in the table gives "******".
    QString translate(QStringView key) const;
    // Whether the table holds `key` (letter case ignored).
    bool contains(QStringView key) const;

private:
    QString lookup(QStringView key, bool* found) const;

    QStringList m_keys;
    QStringList m_texts;
    QHash<QString, int> m_index; // lower-case key -> first position
};

// What a missing key shows.
inline const QString kMissingText = QStringLiteral("******");

// The table of the running program; on a thread that holds a ScopedTranslations, that one's.
TranslationTable& currentTranslations();

// While it lives, the texts of the calling thread come from `table` instead of the program's
// table: a server answers each request in the language the request asks for, on any thread,
// without one request's language reaching another's texts. They nest; `table` must outlive it.
class ScopedTranslations {
public:
    explicit ScopedTranslations(TranslationTable& table);
    ~ScopedTranslations();
    ScopedTranslations(const ScopedTranslations&) = delete;
    ScopedTranslations& operator=(const ScopedTranslations&) = delete;

private:
    TranslationTable* m_previous;
};

// The text of a translation key in the current language ("******" when missing).
// Call it with the key as a literal, TranslateKey(u"c_Horizontal"); keys made up at run time
// are listed in TranslationKeys.cpp.
QString TranslateKey(QStringView key);
// The same, with `fallback` where the table has no such key: for messages that carry a reason,
// which a table from before the key was added must not hide behind "******".
QString TranslateKeyOr(QStringView key, const QString& fallback);

class QLocale;

// The locale of a country of the language menu ("Germany", "UK", "USA", "France", "Italy"): its
// language and territory, for dates and the toolkit's own texts. Another code gives the
// locale of British English. The decimal separator of the inputs stays the machine's.
QLocale countryLocale(const QString& countryCode);
// A short date as the chosen country writes it (the status bars).
QString countryDate(const QString& countryCode);
// '"%s": ' + text, the form of every message that names a file, folder or type.
QString namedMessage(const QString& name, const QString& text);
// Loads the toolkit's translations (file, print and preview dialogs, standard buttons) for the
// country's language, replacing the ones loaded before; English needs none. Returns whether
// a translation was loaded.
bool installToolkitTranslations(const QString& countryCode);
