// SPDX-License-Identifier: MIT
#include "GroupPictures.hpp"

#include "reports/PictureFile.hpp"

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
    // The pictures are stored far larger than any slot shows them (600 x 330 into 218 x 118);
    // formats that decode at a fraction of their size (JPEG) do so, the smooth scaling below
    // does the rest. The file is read like every data file: never a FIFO or a device.
    const QImage image = reports::readPicture(file, room).image;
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
