// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

// The colours the drawn pictures share, so that case pictures and product pictures look like one
// catalogue: outlines, turned steel, the maker's blue and the profile dampers' orange.
namespace palette {
inline const QColor ink(30, 40, 55);
inline const QColor steel(96, 125, 160);
inline const QColor blue(25, 70, 125);
inline const QColor orange(230, 120, 20);
} // namespace palette
