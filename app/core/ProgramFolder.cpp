// SPDX-License-Identifier: MIT
#include "ProgramFolder.hpp"

#include "UserFolders.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString& overrideFolder() {
    static QString folder;
    return folder;
}

QString withoutTrailingSlash(QString p) {
    // Keeps a lone '/' so that the root stays a path; "a//" becomes "a".
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

bool isAbsoluteSetting(const QString& v) {
    // A colon anywhere counts as absolute, as in "C:\data".
    return v.contains(u':') || v.startsWith(QStringLiteral("\\\\")) || v.startsWith(u'/');
}

QString resolvePath(const QString& value, const QString& base) {
    if (isAbsoluteSetting(value)) {
        QString p = value;
        p.replace(u'\\', u'/');
        return p;
    }
    QString rest = value;
    // Only one leading "./" or ".\" is dropped; "../x" stays relative as it is.
    if (rest.startsWith(QStringLiteral(".\\")) || rest.startsWith(QStringLiteral("./")))
        rest = rest.mid(2);
    rest.replace(u'\\', u'/');
    // Base "/opt/qel/" and value ".\pics\a" give "/opt/qel/pics/a".
    return withoutTrailingSlash(base) + u'/' + rest;
}

} // namespace

QString programFolder() {
    // A non-empty override wins; the override is empty until it is set.
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, the folder of the running executable, with links resolved.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

void setProgramFolderOverride(const QString& folder) {
    overrideFolder() = withoutTrailingSlash(folder);
}

QString settingsFolder() {
    return QString::fromStdString(dbc::settingsFolder(programFolder().toStdString()));
}

QString writableDataFolder() {
    return QString::fromStdString(dbc::writableDataFolder(programFolder().toStdString()));
}

bool seedUserFolders(QString* error) {
    std::string message;
    const bool ok = dbc::seedUserFolders(programFolder().toStdString(), &message);
    // The message is copied out only on failure and only when `error` is given.
    if (!ok && error)
        *error = QString::fromStdString(message);
    return ok;
}

QString inProgramFolder(const QString& relative) {
    // Trailing slashes of the program folder are removed first, so the joint never holds a doubled
    // '/'.
    return withoutTrailingSlash(programFolder()) + u'/' + relative;
}

QString ResolveFolderSetting(const QString& value, const QString& defaultFolder,
                             const QString& base) {
    QString p = value.isEmpty() ? defaultFolder : resolvePath(value, base);
    // A default folder that already ends in '/' is not given a second one.
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

QString ResolveFileSetting(const QString& value, const QString& base) {
    if (value.isEmpty())
        return {};
    return resolvePath(value, base);
}
