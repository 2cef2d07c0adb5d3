// SPDX-License-Identifier: MIT
// Which document the calculation window opens: the product information of the chosen type
// (a catalogue page of the catalogue folder) and the accessory document a note names.
#pragma once

#include <QString>

#include <functional>

namespace bridge {

// The product information file of a type: the fixed catalogue document when one is set,
// otherwise the type's catalogue page + ".pdf", both in `catalogFolder` (ending in '/'). Empty
// when neither is known.
QString productDocument(const QString& catalogFolder, const QString& fixedCatalog,
                        const QString& cataloguePage);

// What a click on a note opens.
struct NoteDocument {
    QString name;            // "sp", "bvl", "ao", "psas", "pb"; empty for none
    bool informationWindow = false; // the note says the impact angle is too high
};
// Looks the note text up with `text(key)`, the note sentences in the current language: the
// first accessory sentence the note holds names the document.
NoteDocument noteDocument(const QString& note, const std::function<QString(const char16_t*)>& text);

// The accessory documents that notes can name.
inline constexpr const char* kNoteDocuments[] = {"sp", "bvl", "ao", "psas", "pb"};

} // namespace bridge
