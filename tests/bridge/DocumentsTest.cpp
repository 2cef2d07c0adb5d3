// SPDX-License-Identifier: MIT
// The document names of the product information and of the notes.
#include "bridge/Documents.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace bridge;

namespace {

// The note sentences of a small table.
QString sentence(const char16_t* key) {
    // The table is built once, on the first call, and then reused by every case. Each key stands
    // for one note sentence, so the lookup handed to noteDocument can turn a key into the words it
    // searches the note for.
    static const std::map<QString, QString> texts{
        {QStringLiteral("sperrluftadapterVerwenden"), QStringLiteral("Use an air-purge adapter.")},
        {QStringLiteral("bolzenvorlagerungVerwenden"), QStringLiteral("Use a pin guide.")},
        {QStringLiteral("oeltankVerwenden"), QStringLiteral("Use an oil tank.")},
        {QStringLiteral("SchaltkopfUndSchalterAnschlaghuelseVerwenden"),
         QStringLiteral("Use a switch head and a switch stop sleeve.")},
        {QStringLiteral("SchalterAnschlaghuelseVerwenden"), QStringLiteral("Use a switch stop sleeve.")},
        {QStringLiteral("SchutzKappeVerwenden"), QStringLiteral("Use a protective cap.")},
        {QStringLiteral("AuftreffwinkelZuHoch"), QStringLiteral("Impact angle too high.")},
    };
    // An unknown key yields a null QString, so noteDocument sees no sentence to search for under
    // that key.
    const auto it = texts.find(QString::fromUtf16(key));
    return it == texts.end() ? QString() : it->second;
}

// One row of the rule table: the case name, the note text, the document name expected from it, and
// whether the information window is expected.
struct NoteCase {
    const char* name;
    const char* note;
    const char* document;
    bool information;
};

class NoteDocuments : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteDocuments, FirstSentenceFoundNamesTheDocument) {
    const NoteCase& c = GetParam();
    // The note text goes in together with the sentence lookup, so the rules are checked against
    // the English sentences above and not against the keys.
    const NoteDocument d = noteDocument(QString::fromLatin1(c.note), sentence);
    EXPECT_EQ(d.name, QString::fromLatin1(c.document));
    EXPECT_EQ(d.informationWindow, c.information);
}

// "airPurgeBeforeOilTank" expects "sp" although the oil-tank sentence comes first in the note.
// Both switch sentences lead to "psas". The angle sentence only sets the information window, so
// with a pin guide the name is still "bvl". A note with no known sentence, or an empty note, gives
// an empty name.
INSTANTIATE_TEST_SUITE_P(
    Rules, NoteDocuments,
    ::testing::Values(
        NoteCase{"airPurgeBeforeOilTank", "Use an oil tank. Use an air-purge adapter.", "sp", false},
        NoteCase{"pinGuide", "Use a pin guide.", "bvl", false},
        NoteCase{"oilTank", "W4 high. Use an oil tank.", "ao", false},
        NoteCase{"switchHead", "Use a switch head and a switch stop sleeve.", "psas", false},
        NoteCase{"switchSleeve", "Use a switch stop sleeve.", "psas", false},
        NoteCase{"cap", "Use a protective cap.", "pb", false},
        NoteCase{"angleOnly", "Impact angle too high.", "", true},
        NoteCase{"angleAndPinGuide", "Impact angle too high. Use a pin guide.", "bvl", true},
        NoteCase{"nothing", "Utilisation 80 %.", "", false},
        NoteCase{"empty", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A null catalogue gives the page name plus ".pdf" in the folder. A catalogue given replaces the
// page. A blank catalogue with no page gives a null string.
TEST(ProductDocument, FixedCatalogueBeforeThePageNothingWhenNeither) {
    const QString folder = QStringLiteral("/p/catalogUK/");
    EXPECT_EQ(productDocument(folder, QString(), QStringLiteral("kv_compact")),
              u"/p/catalogUK/kv_compact.pdf");
    EXPECT_EQ(productDocument(folder, QStringLiteral("katalog.pdf"), QStringLiteral("kv_compact")),
              u"/p/catalogUK/katalog.pdf");
    EXPECT_EQ(productDocument(folder, QStringLiteral("  "), QString()), QString());
}

} // namespace
