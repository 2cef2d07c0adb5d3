// SPDX-License-Identifier: MIT
// The accessory lists of a result list: one grid per list entry, filled from the library's
// accessory export, with the choice rules of the accessories window. The print reads the
// chosen accessories from here.
#pragma once

#include "core/ProductInfoLists.hpp"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace qelload {
struct QellibApi;
}
using QellibApi = qelload::QellibApi;

namespace bridge {

// Accessory slots the program gives every result row.
inline constexpr int kAccessorySlots = 25;

// Columns of a grid; 0 to 3 are shown, 4 to 7 are data.
enum AccessoryColumn : int {
    AccArticle = 0,
    AccDescription = 1,
    AccNote = 2,
    AccChoice = 3,
    AccPrice = 4,
    AccTypeExt = 5, // a non-empty value: one of the group of which only one may be chosen
    AccCode = 6,    // suitability code: "0" cannot be chosen
    AccPicture = 7,
    kAccessoryColumns = 8
};

// One accessory as the library lists it for a result row.
struct AccessoryRecord {
    QString article, code, description, price, priceWeb, leadTime, typeExt, picture;
};

// The library's answer for the rows of the last calculation.
struct AccessoryAnswer {
    QStringList articles;                            // designation of each result row
    std::vector<std::vector<AccessoryRecord>> rows;  // accessories of each result row
};

// Calls the accessory export (edition 0, the program's; `qelcalc` asks edition 1) for `rowCount`
// result rows with 25 slots per row. An unbound library gives empty lists.
AccessoryAnswer fetchAccessories(const QellibApi& api, const QString& currency, int rowCount,
                                 int edition = 0);

// The texts a grid is filled and judged with, in the current language.
struct AccessoryTexts {
    QString yes;          // c_ja
    QString no;           // c_Nein
    QString recommended;  // c_QelEmpfehlung
    QString specialType;  // sondertype
    std::array<QString, 4> headers; // c_Artikel, c_Bezeichnung, c_Hinweise, c_Auswahl
    static AccessoryTexts current();
};

// One chosen accessory, as the print reads it.
struct ChosenAccessory {
    QString article, description, price, typeExt, picture;
};

// One grid: row 0 holds the headers, accessory j is row j + 1.
class AccessoryGrid {
public:
    // Expands a description into the text shown (the technical-text expansion).
    using Expander = std::function<QString(const QString&)>;

    AccessoryGrid() = default;
    AccessoryGrid(QString name, const std::vector<AccessoryRecord>& records,
                  const AccessoryTexts& texts, const Expander& expand);

    const QString& name() const { return m_name; }
    int rowCount() const { return static_cast<int>(m_cells.size()); }
    // The cell text; an empty text outside the grid.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);

    // An accessory row whose suitability code is not "0".
    bool selectable(int row) const;
    bool grouped(int row) const;
    bool chosen(int row, const QString& yes) const;
    // Double click or space on `row`: a chosen row is unchosen; otherwise, for a grouped row,
    // every other grouped row is unchosen first, then the row is chosen. Rows that cannot be
    // chosen and the header row are left alone. Returns whether the row could be toggled.
    bool toggle(int row, const AccessoryTexts& texts);
    std::vector<ChosenAccessory> chosenAccessories(const QString& yes) const;
    // Makes exactly the accessories with these article numbers chosen (a stored choice taken
    // back), keeping the rules of `toggle`; returns the articles the grid cannot choose.
    QStringList choose(const QStringList& articles, const AccessoryTexts& texts);

private:
    QString m_name;
    std::vector<std::array<QString, kAccessoryColumns>> m_cells;
};

// The grids of the shown result list, kept until the next preparation.
class AccessoryLists {
public:
    // `setQelaccessories`: one grid per list entry ("sgAccessories0", ...), none when the first
    // entry is the special type. Marks the lists as prepared.
    void prepare(const AccessoryAnswer& answer, const QStringList& entries,
                 const AccessoryTexts& texts, const AccessoryGrid::Expander& expand);
    // Withdrawn with every calculation.
    void invalidate() { m_prepared = false; }
    bool prepared() const { return m_prepared; }
    int count() const { return static_cast<int>(m_grids.size()); }
    AccessoryGrid* grid(int index);
    const AccessoryGrid* grid(int index) const;
    // The chosen accessories of list entry `index` (empty when there is no such grid).
    std::vector<ChosenAccessory> chosenAccessories(int index) const;

private:
    bool m_prepared = false;
    std::vector<AccessoryGrid> m_grids;
};

// The lists of the running program.
AccessoryLists& accessoryLists();

// The description shown for an accessory: a translation key (or a quoted literal) is expanded
// as the product texts are, for the product at `articleIndex`; a description the translation
// table does not know is shown as it stands.
QString accessoryDescription(const QString& description, const ProductInfoLists& lists,
                             int articleIndex, bool imperial);

} // namespace bridge
