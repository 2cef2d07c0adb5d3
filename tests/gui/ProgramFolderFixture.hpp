// SPDX-License-Identifier: MIT
// A program folder of its own for a GUI test: the stand-in libraries (either may be left out),
// the drawn pictures, and whatever settings files the test writes.
#pragma once

#include "core/ProgramFolder.hpp"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class FakeProgramFolder {
public:
    explicit FakeProgramFolder(bool withQellib = true, bool withQellang = true,
                               bool withPictures = true) {
        const QDir libs(QStringLiteral(QEL_FAKE_LIB_DIR));
        if (withQellib)
            QFile::link(libs.filePath(QStringLiteral("libQellib.so")), path(QStringLiteral("libQellib.so")));
        if (withQellang)
            QFile::link(libs.filePath(QStringLiteral("libQellang.so")),
                        path(QStringLiteral("libQellang.so")));
        if (withPictures)
            QFile::link(QStringLiteral(QEL_PROGRAM_DIR "/pictures"), path(QStringLiteral("pictures")));
        else
            QDir(m_dir.path()).mkdir(QStringLiteral("pictures"));
        setProgramFolderOverride(m_dir.path());
    }
    ~FakeProgramFolder() { setProgramFolderOverride(QString()); }

    QString path(const QString& name = {}) const {
        return name.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(name);
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
