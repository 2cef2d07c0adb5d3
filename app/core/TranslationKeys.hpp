// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

// Translation keys the program asks for that do not appear in the sources as a literal
// argument of TranslateKey(u"..."): keys made from control names (label + ".Caption"), the keys
// of the case-group and input-row tables, and the keys a translation falls back to. Every other
// key is written as TranslateKey(u"key") where it is used.
const QStringList& computedTranslationKeys();
