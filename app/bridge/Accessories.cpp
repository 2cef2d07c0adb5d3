// SPDX-License-Identifier: MIT
#include "Accessories.hpp"

#include "Results.hpp"
#include "core/LibraryBinder.hpp"
#include "core/Translations.hpp"

#include <utility>

namespace bridge {

namespace {

// A null text from the library becomes a null QString, which reads as empty.
QString fromLibrary(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

AccessoryAnswer fetchAccessories(const QellibApi& api, const QString& currency, int rowCount,
                                 int edition) {
    AccessoryAnswer answer;
    // With no bound export or no rows the answer stays empty, so rows has size 0.
    if (!api.Qelaccessories || rowCount <= 0)
        return answer;
    const size_t rows = static_cast<size_t>(rowCount);
    // The cells are flattened row by row: slot j of row i is cell i * 25 + j, so row 2, slot 3 is
    // cell 53.
    const size_t cells = rows * kAccessorySlots;
    // Eight parallel arrays with one field each per cell; m[k] fills the k-th member of
    // AccessoryRecord in declaration order at the push below.
    std::array<std::vector<const char16_t*>, 8> m;
    for (auto& column : m)
        column.assign(cells, nullptr);
    std::vector<const char16_t*> articles(rows, nullptr);
    // Open arrays pass their highest index, not their length, so each count is given minus one.
    api.Qelaccessories(edition, 1, reinterpret_cast<const char16_t*>(currency.utf16()), articles.data(),
                       rowCount - 1, m[0].data(), m[1].data(), m[2].data(), m[3].data(),
                       m[4].data(), m[5].data(), m[6].data(), m[7].data(), rowCount - 1,
                       kAccessorySlots - 1);
    answer.rows.resize(rows);
    for (size_t i = 0; i < rows; ++i) {
        answer.articles << fromLibrary(articles[i]);
        for (size_t j = 0; j < kAccessorySlots; ++j) {
            const size_t c = i * kAccessorySlots + j;
            // The list of a row ends at its first empty article.
            if (!m[0][c] || !*m[0][c])
                break;
            answer.rows[i].push_back({fromLibrary(m[0][c]), fromLibrary(m[1][c]),
                                      fromLibrary(m[2][c]), fromLibrary(m[3][c]),
                                      fromLibrary(m[4][c]), fromLibrary(m[5][c]),
                                      fromLibrary(m[6][c]), fromLibrary(m[7][c])});
        }
    }
    return answer;
}

// The grid compares choice cells with these exact texts, so the texts must come from the language
// the grid was filled in.
AccessoryTexts AccessoryTexts::current() {
    AccessoryTexts t;
    t.yes = TranslateKey(u"c_ja");
    t.no = TranslateKey(u"c_Nein");
    t.recommended = TranslateKey(u"c_QelEmpfehlung");
    t.specialType = TranslateKey(u"sondertype");
    t.headers = {TranslateKey(u"c_Artikel"), TranslateKey(u"c_Bezeichnung"),
                 TranslateKey(u"c_Hinweise"), TranslateKey(u"c_Auswahl")};
    return t;
}

// ---------------------------------------------------------------- one grid

AccessoryGrid::AccessoryGrid(QString name, const std::vector<AccessoryRecord>& records,
                             const AccessoryTexts& texts, const Expander& expand)
    : m_name(std::move(name)) {
    // One extra row for the header.
    m_cells.reserve(records.size() + 1);
    std::array<QString, kAccessoryColumns> header;
    // Only the four shown columns get a header; columns 4 to 7 of row 0 stay empty.
    for (size_t c = 0; c < texts.headers.size(); ++c)
        header[c] = texts.headers[c];
    m_cells.push_back(header);
    bool groupChosen = false;
    for (const AccessoryRecord& r : records) {
        std::array<QString, kAccessoryColumns> row;
        row[AccArticle] = r.article;
        // The catalogue writes its descriptions in German; the translation tables carry each
        // one as "acc_<article>" in every language.
        const QString translated = QStringLiteral("acc_") + r.article;
        row[AccDescription] = currentTranslations().contains(translated) ? TranslateKey(translated)
                              : expand                                   ? expand(r.description)
                                                                         : r.description;
        // Code "1" marks the row as recommended and "0" leaves the note empty. Any other code
        // shows the special-type text.
        row[AccNote] = r.code == u"1" ? texts.recommended
                       : r.code == u"0" ? QString()
                                        : texts.specialType;
        // Recommended accessories start chosen; of a group (a type extension) only the first
        // recommended one, since the designation can carry one extension of a group.
        const bool grouped = !r.typeExt.trimmed().isEmpty();
        // Two grouped records with code "1": the first is chosen and sets groupChosen, the second
        // is not. Ungrouped recommended rows are always chosen.
        bool chosen = r.code == u"1";
        if (chosen && grouped) {
            chosen = !groupChosen;
            groupChosen = true;
        }
        row[AccChoice] = chosen ? texts.yes : texts.no;
        row[AccPrice] = r.price;
        row[AccTypeExt] = r.typeExt;
        row[AccCode] = r.code;
        row[AccPicture] = r.picture;
        m_cells.push_back(std::move(row));
    }
}

QString AccessoryGrid::cell(int column, int row) const {
    // An index outside the grid gives an empty text instead of a failure.
    if (row < 0 || row >= rowCount() || column < 0 || column >= kAccessoryColumns)
        return {};
    return m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void AccessoryGrid::setCell(int column, int row, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= kAccessoryColumns)
        return;
    m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = text;
}

bool AccessoryGrid::selectable(int row) const {
    // Row 0, the header, can never be chosen.
    return row >= 1 && row < rowCount() && cell(AccCode, row) != u"0";
}

bool AccessoryGrid::grouped(int row) const {
    return row >= 1 && !cell(AccTypeExt, row).trimmed().isEmpty();
}

bool AccessoryGrid::chosen(int row, const QString& yes) const {
    return row >= 1 && cell(AccChoice, row) == yes;
}

bool AccessoryGrid::toggle(int row, const AccessoryTexts& texts) {
    if (!selectable(row))
        return false;
    // The test is against "no", so any text other than that, even an empty one, counts as chosen
    // and gets unchosen.
    if (cell(AccChoice, row) != texts.no) {
        setCell(AccChoice, row, texts.no);
        return true;
    }
    // Every other grouped row in the grid is cleared, whatever its type extension. Only one
    // grouped row stays chosen.
    if (grouped(row))
        for (int r = 1; r < rowCount(); ++r)
            if (r != row && grouped(r))
                setCell(AccChoice, r, texts.no);
    setCell(AccChoice, row, texts.yes);
    return true;
}

std::vector<ChosenAccessory> AccessoryGrid::chosenAccessories(const QString& yes) const {
    std::vector<ChosenAccessory> out;
    for (int r = 1; r < rowCount(); ++r)
        if (chosen(r, yes))
            out.push_back({cell(AccArticle, r), cell(AccDescription, r), cell(AccPrice, r),
                           cell(AccTypeExt, r), cell(AccPicture, r)});
    return out;
}

QStringList AccessoryGrid::choose(const QStringList& articles, const AccessoryTexts& texts) {
    // All choices are cleared first, so only the listed articles end up chosen.
    for (int r = 1; r < rowCount(); ++r)
        if (chosen(r, texts.yes))
            setCell(AccChoice, r, texts.no);
    QStringList missing;
    for (const QString& a : articles) {
        bool found = false;
        // The first selectable row with the article wins. A later grouped article unchooses an
        // earlier one through toggle, and that earlier article is not reported as missing.
        for (int r = 1; r < rowCount() && !found; ++r)
            if (cell(AccArticle, r) == a && selectable(r))
                found = chosen(r, texts.yes) || toggle(r, texts);
        if (!found)
            missing << a;
    }
    return missing;
}

// ---------------------------------------------------------------- the lists

void AccessoryLists::prepare(const AccessoryAnswer& answer, const QStringList& entries,
                             const AccessoryTexts& texts, const AccessoryGrid::Expander& expand) {
    // The lists count as prepared even when no grid is built.
    m_prepared = true;
    m_grids.clear();
    // An empty list, or a first entry equal to the special type, leaves no grids.
    if (entries.isEmpty() || entries.front() == texts.specialType)
        return;
    m_grids.reserve(static_cast<size_t>(entries.size()));
    // Entries beyond the library's rows get a grid holding only the header.
    static const std::vector<AccessoryRecord> none;
    for (int i = 0; i < entries.size(); ++i) {
        const auto& records =
            static_cast<size_t>(i) < answer.rows.size() ? answer.rows[static_cast<size_t>(i)] : none;
        m_grids.emplace_back(QStringLiteral("sgAccessories") + QString::number(i), records, texts,
                             expand);
    }
}

AccessoryGrid* AccessoryLists::grid(int index) {
    return index >= 0 && index < count() ? &m_grids[static_cast<size_t>(index)] : nullptr;
}

const AccessoryGrid* AccessoryLists::grid(int index) const {
    return index >= 0 && index < count() ? &m_grids[static_cast<size_t>(index)] : nullptr;
}

std::vector<ChosenAccessory> AccessoryLists::chosenAccessories(int index) const {
    const AccessoryGrid* g = grid(index);
    // The grid is judged against the current language's "yes", so choices written in another
    // language's text are not returned.
    return g ? g->chosenAccessories(TranslateKey(u"c_ja")) : std::vector<ChosenAccessory>{};
}

QString accessoryDescription(const QString& description, const ProductInfoLists& lists,
                             int articleIndex, bool imperial) {
    const QString key = description.trimmed();
    // A quoted literal or a known key is expanded; the key is trimmed, but an unknown description
    // is returned untrimmed.
    if (key.startsWith(u'"') || currentTranslations().contains(key))
        return TechnicalText(key, lists, articleIndex, imperial);
    return description;
}

AccessoryLists& accessoryLists() {
    // A function-local static, built on first call and shared by every caller.
    static AccessoryLists lists;
    return lists;
}

} // namespace bridge
