// SPDX-License-Identifier: MIT
// The case pictures of a group, decoded at the size their slots show them. The main window
// starts the group it shows first on a worker thread while it builds itself (images only:
// pixmaps belong to the GUI thread) and takes the pictures over when it shows the group.
#pragma once

#include "core/CaseCatalogue.hpp"

#include <QImage>
#include <QSize>
#include <QString>

#include <future>
#include <optional>
#include <vector>

// The size of picture slot `slot` (1..9) of group `g`; upright slots are taller than wide.
QSize caseSlotSize(CaseGroup g, int slot);
// The room a slot leaves its picture inside its frame.
inline QSize pictureRoom(QSize slotSize) { return slotSize - QSize(2, 2); }

// The picture in `file` scaled smoothly to fit `room`, its proportions kept; a null image when
// the file cannot be read.
QImage slotImage(const QString& file, QSize room);

class GroupPictures {
public:
    GroupPictures() = default;
    GroupPictures(const GroupPictures&) = delete;
    GroupPictures& operator=(const GroupPictures&) = delete;
    ~GroupPictures() { m_images = {}; } // waits for a worker still decoding

    // Starts decoding the pictures of `g` from `folder` (which ends in a slash) on a worker.
    void start(CaseGroup g, const QString& folder);
    // The pictures of `g` from `folder` in the order of casesOfGroup(g) (a null image for a file
    // that could not be read), waiting for the worker; nothing when they were not started for
    // that group and folder. Each start is taken once.
    std::optional<std::vector<QImage>> take(CaseGroup g, const QString& folder);

private:
    CaseGroup m_group = CaseGroup::Horizontal;
    QString m_folder;
    std::future<std::vector<QImage>> m_images;
};

// The pictures of `g` from `folder`, decoded on the calling thread.
std::vector<QImage> decodeGroupPictures(CaseGroup g, const QString& folder);
