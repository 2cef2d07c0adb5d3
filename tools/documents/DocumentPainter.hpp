// SPDX-License-Identifier: MIT
// Draws the catalogue documents of one country as A4 PDF files: a header band with the maker's
// logo, the title, a schematic side view, a table that runs over as many pages as it needs and
// a footer with the page number.
#pragma once

#include "DocumentData.hpp"

#include <QLocale>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QPdfWriter;

namespace qeldocs {

// A table to draw: the header and the rows, all texts; the widths in millimetres.
struct DocTable {
    QStringList header;
    std::vector<double> widths;
    std::vector<QStringList> rows;
};

// What the side view shows.
enum class Drawing { Absorber, SafetyAbsorber, ProfileDamper, Compensator, RailClamp, RodClamp,
                     DampingPlate, Accessory };

class DocumentPainter {
public:
    DocumentPainter(const Catalogue& cat, const Country& country, const QString& picturesFolder);

    // Each writes one PDF file and returns 1; throws std::runtime_error when the file cannot
    // be written.
    int dataSheet(const CataloguePage& page, const QString& file);
    int accessoryDocument(const AccessoryDocument& doc, const QString& file);
    int advisers(const QString& file);

private:
    QString text(const char* key) const;
    QString number(const std::optional<double>& v) const;
    // Writes a document: the title block, the drawing (or none), an introduction and the table.
    void write(const QString& file, const QString& heading, const QString& title,
               const QString& subtitle, const QString& intro, const std::optional<Drawing>& drawing,
               const QString& accessoryKind, const DocTable& table);

    const Catalogue& m_cat;
    Country m_country;
    QLocale m_locale;
    QPixmap m_logo;
};

// The drawing of a catalogue page's product category.
Drawing drawingFor(int category, const std::string& pageName);
// Draws a side view into `box` (device units); `accessory` names the highlighted accessory
// document for Drawing::Accessory ("sp", "bvl", ...).
void drawSideView(QPainter& p, const QRectF& box, Drawing d, const QString& accessory);

} // namespace qeldocs
