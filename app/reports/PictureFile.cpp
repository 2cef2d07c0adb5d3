// SPDX-License-Identifier: MIT
#include "PictureFile.hpp"

#include "core/ReadFile.hpp"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <algorithm>
#include <mutex>

namespace reports {

namespace {

// The format named by a picture's first bytes, for the two formats the program's pictures come
// in. The reader then takes that format's decoder at once; without it, it asks every image
// plugin whether it knows the bytes, which loads them all (and the SVG module with one). Other
// bytes are left to the reader's own detection.
QByteArray knownFormat(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    return {};
}

} // namespace

PictureRead readPicture(const QString& path, QSize room) {
    PictureRead r;
    if (path.isEmpty())
        return r;
    QByteArray bytes;
    if (!readWholeFile(path, kMaxPictureBytes, &bytes, &r.error, &r.missing))
        return r;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, knownFormat(bytes));
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (room.isValid() && !room.isEmpty() && full.isValid() && !full.isEmpty() &&
        reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const double shown = std::min({1.0, double(room.width()) / full.width(),
                                       double(room.height()) / full.height()});
        int divisor = 1;
        while (divisor < 8 && 2 * divisor * shown <= 1.0)
            divisor *= 2;
        if (divisor > 1)
            reader.setScaledSize(QSize((full.width() + divisor - 1) / divisor,
                                       (full.height() + divisor - 1) / divisor));
    }
    r.image = reader.read();
    if (r.image.isNull())
        r.error = u'"' + path + QStringLiteral("\": not a picture that can be read (") +
                  reader.errorString() + u')';
    return r;
}

PictureRead cachedPicture(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile())
        return readPicture(path);
    struct Kept {
        qint64 size = -1;
        QDateTime changed;
        PictureRead read;
    };
    static std::mutex mutex;
    static QHash<QString, Kept> kept;
    const qint64 size = info.size();
    const QDateTime changed = info.lastModified();
    {
        const std::lock_guard lock(mutex);
        const auto it = kept.constFind(path);
        if (it != kept.cend() && it->size == size && it->changed == changed)
            return it->read;
    }
    // Decoded outside the lock: two threads that miss at once both decode, and either result
    // is kept.
    PictureRead read = readPicture(path);
    const std::lock_guard lock(mutex);
    kept.insert(path, Kept{size, changed, read});
    return read;
}

QString pictureProblem(const QString& path) {
    if (path.isEmpty())
        return {};
    const PictureRead r = cachedPicture(path);
    if (r.missing)
        return u'"' + path + QStringLiteral("\": no such file");
    return r.error;
}

} // namespace reports
