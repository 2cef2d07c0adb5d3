// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// One INI text file: "[Section]" lines followed by "key=value" lines.
//
// Section and key names match without regard to letter case; every read names the default that
// applies when the file, the section or the key is missing. A write replaces the value of that
// one key in place (creating the file, the section or the key as needed) and leaves every other
// line of the file as it was. Each line is read as UTF-8 when it is valid UTF-8 and as
// Windows-1252 otherwise; files are written as UTF-8, keeping the file's line-ending style.
// Only a regular file of at most kMaxFileBytes is read; anything else (a FIFO, a device, a
// runaway file) reads as missing, error() says why, and writes leave it alone.
//
// The object holds the text read when it was constructed (or reloaded); a write first reads the
// file again, so that a value written meanwhile by somebody else survives.
class IniFile {
public:
    // Largest settings or project file read; real ones hold a few kilobytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    explicit IniFile(QString path);
    // An INI text held in memory alone (a project file sent to a server): reads work as on a
    // file; it has no path, so `save` fails and writes change nothing on any disk.
    static IniFile fromBytes(const QByteArray& bytes);
    // The text as `save` would write it.
    QString text() const;

    const QString& path() const { return m_path; }
    // Whether the file existed and could be read when it was last loaded.
    bool exists() const { return m_exists; }
    // Why a file that is there could not be read, naming it; empty when it was read or is
    // simply missing.
    const QString& error() const { return m_error; }
    void reload();

    // Text value: trimmed; one pair of enclosing double quotes is removed. A key present with
    // an empty value yields the empty text, not the default.
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // Decimal integer (optional sign); anything else yields the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Integer read where 0 is false and any other number is true; anything else: the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Names of all sections / of all keys of one section, in file order.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Replace one value and write the file: the file is read again, changed and replaced under
    // its lock (a hidden ".<name>.lock" beside it), so that a key another program writes at the
    // same moment is kept. Returns false when the file could not be written (read-only file or
    // folder, a full disk); the file is then unchanged and writeError() says why.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    // Written as "1" or "0".
    bool writeBool(const QString& section, const QString& key, bool value);

    // Staged writing: `setString` changes the value in the text held in memory only; `save`
    // then writes the whole text at once through a temporary file beside the target and a
    // rename, so that a failed save (read-only file or folder, full disk) leaves the file on
    // disk exactly as it was. On failure `save` returns false and, when `error` is given, a
    // description of the cause.
    void setString(const QString& section, const QString& key, const QString& value);
    bool save(QString* error = nullptr);
    // Why the last write or save failed, naming the file; empty after a successful one.
    const QString& writeError() const { return m_writeError; }

    // Decodes INI bytes line by line: a line that is valid UTF-8 as UTF-8, any other line as
    // Windows-1252; a leading byte-order mark is dropped.
    static QString decode(const QByteArray& bytes);

private:
    IniFile() = default;
    struct Found {
        int sectionLine = -1; // line of the "[Section]" header, -1 when absent
        int keyLine = -1;     // line of the key, -1 when absent
        int lastKeyLine = -1; // last non-blank line belonging to the section
    };
    Found find(const QString& section, const QString& key) const;
    void parse(const QString& text);
    // Writes the text held in memory; the caller holds the file's lock.
    bool writeLocked(QString* error);

    QString m_path;
    QStringList m_lines;
    QString m_eol = QStringLiteral("\n");
    bool m_finalNewline = true;
    bool m_exists = false;
    QString m_error;
    QString m_writeError;
};
