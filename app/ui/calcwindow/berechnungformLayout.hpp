// SPDX-License-Identifier: MIT
// Sizes of the calculation window, shared by its source files: the case picture and the inputs
// on the left, the product group, options and calculate button in the middle, the results on
// the right. The window and its columns take more room when their texts need it.
#pragma once

namespace calclayout {

// The window's normal size.
inline constexpr int kWindowWidth = 1118;
inline constexpr int kWindowHeight = 700;

// Margin of the columns, and the width of the input panel below the case picture.
inline constexpr int kInputLeft = 12;
inline constexpr int kInputWidth = 416;

// Least widths of the middle and right columns.
inline constexpr int kOptionsWidth = 250;
inline constexpr int kResultsWidth = 404;

// The emergency-stop box: narrow while the single-hit box stands beside it.
inline constexpr int kNotStopWideWidth = 169;
inline constexpr int kNotStopNarrowWidth = 145;

} // namespace calclayout
