// SPDX-License-Identifier: MIT
#include "Documents.hpp"

namespace bridge {

// A fixed catalogue document wins over the catalogue page. Both are trimmed first, so a name of
// only spaces counts as not set. Example: folder "cat/", fixed "  ", page "A12 " gives
// "cat/A12.pdf".
QString productDocument(const QString& catalogFolder, const QString& fixedCatalog,
                        const QString& cataloguePage) {
    if (!fixedCatalog.trimmed().isEmpty())
        return catalogFolder + fixedCatalog.trimmed();
    if (!cataloguePage.trimmed().isEmpty())
        return catalogFolder + cataloguePage.trimmed() + QStringLiteral(".pdf");
    return {};
}

NoteDocument noteDocument(const QString& note,
                          const std::function<QString(const char16_t*)>& text) {
    struct Rule {
        const char16_t* key;
        const char* document;
    };
    // In this order: the first sentence found decides.
    static const Rule rules[] = {
        {u"sperrluftadapterVerwenden", "sp"},
        {u"bolzenvorlagerungVerwenden", "bvl"},
        {u"oeltankVerwenden", "ao"},
        {u"SchaltkopfUndSchalterAnschlaghuelseVerwenden", "psas"},
        {u"SchalterAnschlaghuelseVerwenden", "psas"},
        {u"SchutzKappeVerwenden", "pb"},
    };
    NoteDocument d;
    const auto holds = [&](const char16_t* key) {
        const QString sentence = text(key).trimmed();
        // A sentence that trims to empty is never looked for in the note, so a key with no text in
        // the current language matches nothing.
        return !sentence.isEmpty() && note.contains(sentence);
    };
    // Only the first rule whose sentence the note holds sets the name. The first two rules both
    // give "psas".
    for (const Rule& r : rules)
        if (holds(r.key)) {
            d.name = QString::fromLatin1(r.document);
            break;
        }
    // The impact-angle check runs apart from the rules, so one note can both name a document and
    // open the information window.
    d.informationWindow = holds(u"AuftreffwinkelZuHoch");
    return d;
}

} // namespace bridge
