// SPDX-License-Identifier: MIT
// The editor window's own texts (captions, menus, questions) in the language of the country the
// program runs in: German for Germany, French for France, English for every other country.
// A text is named by its English wording; one without a translation stays English.
#pragma once

#include <QString>

namespace qel::langedit {

// Chooses the language of the window's texts from the country code ("Germany", "UK", ...).
void setEditorLanguage(const QString& country);
// The text in the chosen language.
QString editorText(const char* english);

} // namespace qel::langedit
