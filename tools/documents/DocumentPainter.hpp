// SPDX-License-Identifier: MIT
// Draws the catalogue documents of one country as A4 PDF files: a header band with the maker's
// logo, the title, a schematic side view, tables laid out to the page width that run over as
// many pages as they need, and a footer with the contact data and the page number.
#pragma once

#include "DocumentData.hpp"

#include <QLocale>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QPdfWriter;

namespace qeldocs {

// A table to draw: an optional caption, the header ("label\nunit") and the rows, all texts.
struct DocTable {
    QString caption;
    QStringList header;
    std::vector<QStringList> rows;
};

// What the side view shows.
enum class Drawing { Absorber, SafetyAbsorber, ProfileDamper, Compensator, RailClamp, RodClamp,
                     DampingPlate, Accessory };

// One document as texts: what write() draws and what the text check looks for in the PDF.
struct Document {
    QString heading;  // right of the logo in the header band
    QString title, subtitle, intro;
    std::optional<Drawing> drawing;
    QString accessoryKind; // the accessory document a Drawing::Accessory highlights
    std::vector<DocTable> tables;
    QString footer;
    QString contact;  // the maker's contact line of the footer
};

// Every text a document prints, each as it must read whole in the PDF.
QStringList documentTexts(const Document& d);

// Column widths (mm) and font sizes of a table laid out to `available` millimetres: every cell
// on one line at its whole width, headers wrapped at blanks; the fonts shrink (down to 5.5
// points) until the table fits.
struct TableLayout {
    std::vector<double> widths;
    double cellPoints = 8, headerPoints = 7.5;
    double headerHeight = 10, rowHeight = 5.6; // mm
};
TableLayout layoutTable(const DocTable& t, double available, QPaintDevice* device);

class DocumentPainter {
public:
    DocumentPainter(const Catalogue& cat, const Country& country, const QString& picturesFolder);

    Document dataSheet(const CataloguePage& page) const;
    Document accessoryDocument(const AccessoryDocument& doc) const;
    Document advisers() const;

    // Writes a document as PDF; throws std::runtime_error when the file cannot be written.
    void write(const QString& file, const Document& doc) const;

    // A thread in the language's number format ("M20x1,5" reads "M20x1.5" in English).
    QString thread(const std::string& metric) const;

private:
    QString text(const char* key) const;
    QString translation(const char* key) const;
    QString number(const std::optional<double>& v) const;
    // The maker's address, telephone, e-mail and web address in one line.
    QString contactLine() const;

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
