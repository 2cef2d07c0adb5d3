// SPDX-License-Identifier: MIT
#include "GroupPictures.hpp"

#include <QImageReader>

#include <algorithm>

namespace {

constexpr QSize kLandscapeSlot(220, 120);

} // namespace

QSize caseSlotSize(CaseGroup g, int slot) {
    // Upright pictures: slots 1 and 2 of the Vertikal group, slot 6 of the Rotation group.
    if (g == CaseGroup::Vertikal && slot <= 2)
        return {120, 220};
    if (g == CaseGroup::Rotation && slot == 6)
        return {125, 220};
    return kLandscapeSlot;
}

QImage slotImage(const QString& file, QSize room) {
    QImageReader reader(file);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        // The pictures are stored far larger than any slot shows them (600 x 330 into 218 x
        // 118). Formats that decode at a fraction of their size (JPEG: a half, quarter or
        // eighth) are decoded at the smallest such fraction that still covers the room,
        // which saves most of the decoding; the smooth scaling below does the rest.
        const double shown = std::min({1.0, double(room.width()) / full.width(),
                                       double(room.height()) / full.height()});
        int divisor = 1;
        while (divisor < 8 && 2 * divisor * shown <= 1.0)
            divisor *= 2;
        if (divisor > 1)
            reader.setScaledSize(QSize((full.width() + divisor - 1) / divisor,
                                       (full.height() + divisor - 1) / divisor));
    }
    const QImage image = reader.read();
    if (image.isNull() || room.isEmpty())
        return image;
    return image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::vector<QImage> decodeGroupPictures(CaseGroup g, const QString& folder) {
    std::vector<QImage> images;
    for (const CaseInfo& c : casesOfGroup(g))
        images.push_back(slotImage(folder + c.picture, pictureRoom(caseSlotSize(g, c.slot))));
    return images;
}

void GroupPictures::start(CaseGroup g, const QString& folder) {
    m_group = g;
    m_folder = folder;
    m_images = std::async(std::launch::async, decodeGroupPictures, g, folder);
}

std::optional<std::vector<QImage>> GroupPictures::take(CaseGroup g, const QString& folder) {
    if (!m_images.valid() || g != m_group || folder != m_folder)
        return std::nullopt;
    return m_images.get();
}
