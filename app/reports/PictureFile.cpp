// SPDX-License-Identifier: MIT
#include "PictureFile.hpp"

#include "core/ReadFile.hpp"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace reports {

PictureRead readPicture(const QString& path, QSize room) {
    PictureRead r;
    if (path.isEmpty())
        return r;
    QByteArray bytes;
    if (!readWholeFile(path, kMaxPictureBytes, &bytes, &r.error, &r.missing))
        return r;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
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

QString pictureProblem(const QString& path) {
    if (path.isEmpty())
        return {};
    const PictureRead r = readPicture(path);
    if (r.missing)
        return u'"' + path + QStringLiteral("\": no such file");
    return r.error;
}

} // namespace reports
