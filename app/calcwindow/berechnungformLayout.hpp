// SPDX-License-Identifier: MIT
// Geometry of the calculation window, shared by its source files: the case picture and the
// inputs on the left, the product group, options and calculate button in the middle, the
// results on the right.
#pragma once

namespace calclayout {

inline constexpr int kWindowWidth = 1118;
inline constexpr int kWindowHeight = 700;

// Left column: input panel below the case picture.
inline constexpr int kInputLeft = 12;
inline constexpr int kInputTop = 326;
inline constexpr int kInputWidth = 416;
inline constexpr int kInputHeight = 205;

// Middle column.
inline constexpr int kOptionsLeft = 440;
inline constexpr int kOptionsWidth = 250;
inline constexpr int kOptionsTop = 132;

// Right column.
inline constexpr int kResultsLeft = 702;
inline constexpr int kResultsWidth = 404;

// The emergency-stop box: narrow while the single-hit box stands beside it.
inline constexpr int kNotStopWideWidth = 169;
inline constexpr int kNotStopNarrowWidth = 145;

} // namespace calclayout
