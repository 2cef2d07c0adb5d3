// SPDX-License-Identifier: MIT
// Reading a picture that a setting names (the letterhead logo, the pictures of the picture
// folder) like every other data file: only a regular file, opened without blocking and read
// only up to a limit no real picture reaches, then decoded from memory. A FIFO, a device or a
// runaway file is refused with a message naming it, instead of hanging the program or
// vanishing from the print without a word.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>

namespace reports {

// Largest picture file read; a letterhead or catalogue picture holds a few hundred kilobytes.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{32} << 20;

struct PictureRead {
    QImage image;  // null when the file could not be read or decoded
    QString error; // why not, naming the file; empty when read (or when no file is named)
    bool missing = false; // no file of that name
};

// Reads and decodes the picture at `path`. With a valid `room`, formats that can decode at a
// fraction of their size do so at the smallest fraction that still covers the room.
PictureRead readPicture(const QString& path, QSize room = {});

// The picture at `path` as readPicture gives it, decoded once per process while the file stays
// as it is (same size and time of change): a print checks its letterhead and draws it on every
// page, and a picture the user replaces under the same name is read afresh. Safe to call from
// several threads. Files that are no regular file are not kept (their refusal costs nothing).
PictureRead cachedPicture(const QString& path);

// Why the picture at `path` cannot be shown, naming it; empty when it can (or when `path` is
// empty: no picture is wanted).
QString pictureProblem(const QString& path);

} // namespace reports
