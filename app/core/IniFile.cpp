// SPDX-License-Identifier: MIT
#include "IniFile.hpp"

#include "AtomicFile.hpp"
#include "RegularFile.hpp"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace {

// Characters 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes (kept as C1 codes).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString decodeCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0)
            out.append(QChar(kCp1252High[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

bool isComment(const QString& trimmed) {
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// Name of the section a "[Name]" line opens.
std::optional<QString> sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// Key of a "key=value" line.
std::optional<QString> keyOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

QString valueOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) { reload(); }

IniFile IniFile::fromBytes(const QByteArray& bytes) {
    IniFile ini;
    ini.m_exists = true;
    ini.parse(decode(bytes));
    return ini;
}

QString IniFile::text() const {
    QString text = m_lines.join(m_eol);
    if (m_finalNewline || !m_exists)
        text += m_eol;
    return text;
}

QString IniFile::decode(const QByteArray& bytes) {
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // Line by line: a settings file edited by hand and by the program may mix a Windows line
    // ("Sto\xDF") with UTF-8 ones, and one such line must not turn the others into mojibake.
    QString text;
    text.reserve(data.size());
    while (!data.isEmpty()) {
        const qsizetype nl = data.indexOf('\n');
        const QByteArrayView line = nl < 0 ? data : data.first(nl + 1);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(line);
        text += utf8.hasError() ? decodeCp1252(line.toByteArray()) : decoded;
        data = data.sliced(line.size());
    }
    return text;
}

void IniFile::reload() {
    m_lines.clear();
    m_eol = QStringLiteral("\n");
    m_finalNewline = true;
    m_error.clear();
    const qel::files::FileContents file =
        qel::files::readRegularFile(QFile::encodeName(m_path).toStdString(), kMaxFileBytes);
    m_exists = file.ok();
    if (!m_exists) {
        // A missing file is no fault: every read gives its default.
        if (file.status != qel::files::ReadStatus::Missing)
            m_error = QString::fromStdString(file.message);
        return;
    }
    parse(decode(QByteArray::fromStdString(file.bytes)));
}

void IniFile::parse(const QString& text) {
    if (text.contains(u"\r\n"))
        m_eol = QStringLiteral("\r\n");
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_finalNewline = body.isEmpty() || body.endsWith(u'\n');
    if (body.endsWith(u'\n'))
        body.chop(1);
    m_lines = body.isEmpty() ? QStringList{} : body.split(u'\n');
}

IniFile::Found IniFile::find(const QString& section, const QString& key) const {
    Found r;
    bool inside = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines[i];
        if (auto s = sectionOf(line)) {
            if (inside)
                break; // the first section of that name is the one that counts
            if (same(*s, section)) {
                inside = true;
                r.sectionLine = i;
                r.lastKeyLine = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!line.trimmed().isEmpty())
            r.lastKeyLine = i;
        if (r.keyLine < 0 && !key.isEmpty()) {
            if (auto k = keyOf(line); k && same(*k, key))
                r.keyLine = i;
        }
    }
    return r;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const Found f = find(section, key);
    if (f.keyLine < 0)
        return defaultValue;
    return valueOf(m_lines[f.keyLine]);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const Found f = find(section, key);
    if (f.keyLine < 0)
        return defaultValue;
    bool ok = false;
    const int v = valueOf(m_lines[f.keyLine]).toInt(&ok, 10);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    const Found f = find(section, key);
    if (f.keyLine < 0)
        return defaultValue;
    bool ok = false;
    const int v = valueOf(m_lines[f.keyLine]).toInt(&ok, 10);
    return ok ? v != 0 : defaultValue;
}

bool IniFile::sectionExists(const QString& section) const {
    return find(section, {}).sectionLine >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return find(section, key).keyLine >= 0;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const QString& line : m_lines)
        if (auto s = sectionOf(line))
            out << *s;
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    const Found f = find(section, {});
    if (f.sectionLine < 0)
        return out;
    for (int i = f.sectionLine + 1; i < m_lines.size(); ++i) {
        if (sectionOf(m_lines[i]))
            break;
        if (auto k = keyOf(m_lines[i]))
            out << *k;
    }
    return out;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    if (info.exists() && !info.isWritable())
        return false;
    // Read, change and write under the file's lock: two programs (or windows) writing different
    // keys at the same moment then each keep the other's key.
    const qel::files::FileLock lock(QFile::encodeName(m_path).toStdString());
    if (!lock.locked()) {
        m_writeError = QString::fromStdString(lock.message());
        return false;
    }
    reload();
    // A file that is there but could not be read (a FIFO, a device, far too large) is not
    // replaced: its contents would be lost.
    if (!m_error.isEmpty()) {
        m_writeError = m_error;
        return false;
    }
    const QStringList before = m_lines;
    setString(section, key, value);
    if (writeLocked(&m_writeError))
        return true;
    m_lines = before;
    return false;
}

void IniFile::setString(const QString& section, const QString& key, const QString& value) {
    const QString newLine = key + u'=' + value;
    const Found f = find(section, key);
    if (f.keyLine >= 0) {
        m_lines[f.keyLine] = newLine;
    } else if (f.sectionLine >= 0) {
        m_lines.insert(f.lastKeyLine + 1, newLine);
    } else {
        m_lines << u'[' + section + u']' << newLine;
    }
}

bool IniFile::save(QString* error) {
    const bool ok = writeLocked(&m_writeError);
    if (!ok && error)
        *error = m_writeError;
    return ok;
}

bool IniFile::writeLocked(QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // A file that is there but could not be read (a FIFO, a device, far too large) is not
    // replaced by what little was read of it.
    if (!m_error.isEmpty())
        return fail(m_error);
    const QFileInfo info(m_path);
    // A rename would replace a write-protected file too; its protection is respected.
    if (info.exists() && !info.isWritable())
        return fail(u'"' + m_path + QStringLiteral("\": the file is write-protected"));
    if (m_path.isEmpty())
        return fail(QStringLiteral("the text has no file"));
    const QString text = this->text();

    // Every step is checked; on a full disk the old file stays whole.
    const QByteArray bytes = text.toUtf8();
    const qel::files::WriteResult written = qel::files::writeFileAtomically(
        QFile::encodeName(m_path).toStdString(), std::string_view(bytes.constData(), bytes.size()));
    if (!written.ok)
        return fail(QString::fromStdString(written.message));
    if (error)
        error->clear();
    if (!m_exists)
        m_finalNewline = true;
    m_exists = true;
    return true;
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) {
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) {
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
