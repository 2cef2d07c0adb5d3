// SPDX-License-Identifier: MIT
// The one export of libQellangdb: the editor window, shown modally. Nothing escapes it: every
// failure ends up as a message or an empty window, never as an exception across the C boundary.
#include "qellangdb.h"

#include "Qellangconfigure.hpp"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <memory>

namespace {

QString textOf(const char16_t* s) {
    return s ? QString::fromUtf16(s) : QString();
}

QPixmap pictureOf(const QelByteStream* stream) {
    QPixmap p;
    if (stream && stream->vtbl && stream->vtbl->data && stream->vtbl->size) {
        const uint8_t* data = stream->vtbl->data(stream);
        const size_t size = stream->vtbl->size(stream);
        if (data && size > 0 && size < (size_t(1) << 30)) p.loadFromData(data, uint(size));
    }
    return p;
}

void runEditor(const char16_t* mode, const char16_t* startCountry, const QelByteStream* icon,
               const QelByteStream* logo) {
    // A caller without a QApplication of its own gets one for the time of the call; a caller
    // with an application object that cannot show windows gets no window.
    std::unique_ptr<QApplication> ownApp;
    if (QCoreApplication::instance() && !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "Qellangdb";
        static char* argv[] = {name, nullptr};
        ownApp = std::make_unique<QApplication>(argc, argv);
    }
    TfrmConfig window(textOf(mode), textOf(startCountry), pictureOf(logo));
    const QPixmap iconPicture = pictureOf(icon);
    if (!iconPicture.isNull()) window.setWindowIcon(QIcon(iconPicture));
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
}

} // namespace

extern "C" QEL_EXPORT void QeleditLanguage(const char16_t* mode, const char16_t* startCountry,
                                           const QelByteStream* icon, const QelByteStream* logo,
                                           uint8_t* /*flag*/) {
    try {
        runEditor(mode, startCountry, icon, logo);
    } catch (...) {
        // The window is gone; the caller goes on as after a normal close.
    }
}
