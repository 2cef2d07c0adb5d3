// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace dbc {

// Derives a table password from a picture (at least 12 x 128 pixels): for each of the columns
// 0..11 the first black pixel from the top at row y adds the character 128 - y; a column
// without black adds nothing. Reads uncompressed BMP files (24 or 32 bit, or 8 bit paletted).
// Throws DbError when the file cannot be read.
std::string PicturePassword(const std::string& picturePath);

// Where a named password picture lies: the [PasswordPictures] entry of the program folder's
// aliases.ini when set, else the shipped file programFolder()/security/<name>.bmp.
std::string passwordPicturePath(const std::string& pictureName);

// PicturePassword(passwordPicturePath(name)), cached per name for the life of the process.
std::string picturePasswordByName(const std::string& pictureName);

} // namespace dbc
