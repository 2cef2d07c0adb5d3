// SPDX-License-Identifier: MIT
// Reading a whole data file in the program (settings, project files, conditions of use): only
// a regular file, and only up to a limit that no real file of its kind reaches, so that a FIFO
// or a link to a device never blocks the program or fills its memory.
#pragma once

#include "RegularFile.hpp"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>

// The bytes of the regular file `path` when it holds at most `maxBytes`. Otherwise false, with
// a message naming the file in `error` (also for a missing file; `missing` tells that case).
inline bool readWholeFile(const QString& path, std::size_t maxBytes, QByteArray* bytes,
                          QString* error = nullptr, bool* missing = nullptr) {
    const qel::files::FileContents file =
        qel::files::readRegularFile(QFile::encodeName(path).toStdString(), maxBytes);
    if (missing)
        *missing = file.status == qel::files::ReadStatus::Missing;
    if (!file.ok()) {
        if (bytes)
            bytes->clear();
        if (error)
            *error = QString::fromStdString(file.message);
        return false;
    }
    if (bytes)
        *bytes = QByteArray::fromStdString(file.bytes);
    return true;
}
