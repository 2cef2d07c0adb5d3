// SPDX-License-Identifier: MIT
// Plain text of a rich-text (RTF) document: paragraphs and line breaks, tabs, escaped
// characters (\'hh in Windows-1252, \uN with its fallback skipped); font, colour and style
// tables, pictures and other destinations are left out.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

// Largest conditions-of-use document read; the shipped ones hold a few kilobytes.
inline constexpr std::size_t kMaxRtfBytes = std::size_t{8} << 20;

QString rtfToPlainText(const QByteArray& rtf);
