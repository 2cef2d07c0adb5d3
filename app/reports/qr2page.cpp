// SPDX-License-Identifier: MIT
#include "qr2page.hpp"

#include "PictureFile.hpp"
#include "StopPage.hpp"

#include "ReportLayout.hpp"
#include "ReportRules.hpp"
#include "bridge/ProductGroup.hpp"
#include "core/Translations.hpp"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr int kRight = 0x0002;
constexpr int kHCenter = 0x0004;

// The report date, in the short date format of the report's locale.
QString dateText(const ReportInput& in) { return in.locale.toString(in.date, QLocale::ShortFormat); }

// The rows of the report: those copied keep their order without gaps between them.
std::vector<int> copiedInputRows(const ReportInput& in) {
    // Returns 0-based indices of the printed input rows, by the same rule as `sheetInputRows`.
    std::vector<int> rows;
    for (int i = 0; i < 10; ++i) {
        const ShownRow& r = in.inputs[static_cast<size_t>(i)];
        const bool always = i == 0 || (i >= 2 && i <= 4);
        if (r.visible && (always || !r.value.isEmpty()))
            rows.push_back(i);
    }
    return rows;
}

// The parts of the type area both pages share.
struct TypeArea {
    QString type;
    double typeSize = 14;
    bool own = false;
    QString highlight;
    QString memo;
    AccessoryOutcome acc;
};

// Built once per report and shared by both pages. `own` follows `ownTypeShown` alone, so the type
// shrinks to 10 points even when `ownType` is empty; the own-type fields check emptiness
// themselves. With `own` the memo is the non-empty own notes, one per line, and the product and
// accessory notes are left out. Otherwise it is the product notes followed by the accessory notes,
// trimmed.
TypeArea typeArea(const ReportInput& in) {
    TypeArea t;
    const ProductText pt = productText(in, in.chosenEntry);
    t.own = in.ownTypeShown;
    t.typeSize = t.own ? 10 : 14;
    t.highlight = pt.highlight;
    QString notes = t.own ? QString() : pt.notes;
    t.acc = applyAccessories(in, in.chosenEntry);
    t.type = t.acc.type;
    notes += t.acc.notes;
    if (t.own) {
        QStringList lines;
        for (const QString& n : in.ownTypeNotes)
            if (!n.isEmpty())
                lines << n;
        t.memo = lines.join(u'\n');
    } else {
        t.memo = notes.trimmed();
    }
    return t;
}

// Page 1 is laid out from the band top below the letterhead. It holds the date, customer, sender,
// reference and project on the left; the case and its inputs on the right; the environment; the
// chosen type with its notes and accessories; and the page number.
void page1(Report& r, const ReportInput& in, const PageGeometry& g, const TypeArea& t) {
    ReportPage& page = r.pages.emplace_back();
    addLetterheadPicture(page, in, g, QStringLiteral("qrpg1iBriefkopf"));
    PageLayout L(page, g, g.bandTop());

    L.text(QStringLiteral("QRSysData1"), dateText(in), 354, 0, 60, 10, false, kRight);
    L.block(customerLines(in.project, true), 6, 12, 197);
    L.block(senderLines(in.sender, true), 6, 121, 197);
    L.text(QStringLiteral("Qrpg1bezug"), referenceText(in.project), 6, 220, 197);
    L.memo(QStringLiteral("QRpg1Mprojekt"), projectText(in.project, 6), 6, 234, 197, 56);

    // The case: title, picture, the input rows stacked without gaps from the first row's top.
    L.text(QStringLiteral("QRpg1Label1"), in.caseCaption, 210, 12, 207, 10, true, kHCenter);
    L.picture(QStringLiteral("QRpg1Image2"), in.casePicture, 210, 34, 207, 106);
    // Rows are stacked by `slot` but named by their own number. For example, if rows 1, 3, 4, 5
    // and 7 are copied, row 7 sits in the fifth slot at 188 and is named "qrpg17".
    int slot = 0;
    for (int i : copiedInputRows(in)) {
        const ShownRow& row = in.inputs[static_cast<size_t>(i)];
        const double top = 148 + 10 * slot++;
        const QString n = QString::number(i + 1);
        L.text(QStringLiteral("qrpg1") + n, row.description, 210, top, 110, 10);
        L.text(QStringLiteral("qrpg1f") + n, row.symbol, 323, top, 24, 10, false, kHCenter);
        L.text(QStringLiteral("qrpg1e") + n, row.value, 350, top, 42, 10, false, kRight);
        L.text(QStringLiteral("qrpg1d") + n, row.unit, 397, top, 22);
    }
    L.text(QStringLiteral("qrpg1Umgebung"), TranslateKey(u"c_Umgebung"), 210, 252, 207, 10, true);
    L.text(QStringLiteral("qrpg1Temperature"), in.temperatureHint, 210, 262, 110, 10);
    L.text(QStringLiteral("qrpg1fT"), in.temperatureLabel, 323, 262, 24, 10, false, kHCenter);
    L.text(QStringLiteral("qrpg1eT"), in.temperatureValue, 350, 262, 42, 10, false, kRight);
    L.text(QStringLiteral("qrpg1dT"), in.temperatureUnit, 397, 262, 22);
    L.memo(QStringLiteral("qrpg1UmgebungAngabe"), environmentLine(in, true), 210, 272, 207, 20, 8);
    L.line(QStringLiteral("QRShape1"), 0, 291, 417);

    // The chosen type.
    const QString heading = TranslateKey(u"c_QelTypeOnline") + u':';
    ReportField& h = L.text(QStringLiteral("qrpg1TypeHeading"), heading, 6, 298, 200, 14, true);
    // The heading field is narrowed to its text so the own type can start right after it. The gap
    // is four design units scaled by the horizontal factor and rounded.
    h.rect.setWidth(textWidth(heading, 14, true));
    ReportField& own = L.textAt(QStringLiteral("QRpg1fremdtype"), in.ownType, 0, h.rect.top(),
                                300, 14, true);
    own.rect.moveLeft(h.rect.right() + std::round(4 * g.horizontal()));
    // Shown only when the own type is on and has a text.
    own.visible = t.own && !in.ownType.isEmpty();
    L.text(QStringLiteral("QRpg1type"), t.type, 6, 312, 408, t.typeSize, true);
    L.text(QStringLiteral("qrpg1technikhighlight"), t.highlight, 6, 326, 408, 10, true);
    L.memo(QStringLiteral("QRpg1technik"), t.memo, 6, 348, 408, 31);
    // The label needs both a non-empty list and a non-blank translation of "c_Zubehoer".
    const bool listShown = !t.acc.list.isEmpty() && !TranslateKey(u"c_Zubehoer").trimmed().isEmpty();
    L.text(QStringLiteral("qrpg1Zubehoer"),
           listShown ? TranslateKey(u"c_Zubehoer") + QStringLiteral(": ") : QString(), 6, 382,
           408, 14, true);
    L.memo(QStringLiteral("qrpg1ZubehoerListe"), t.acc.list.trimmed(), 6, 396, 408, 44);
    L.memo(QStringLiteral("QRpg1mhinweise"), joinLines(in.project.noteLines, 10), 6, 446, 408, 76);
    // The page count is 3 when the stop curves add a third page, else 2.
    L.text(QStringLiteral("qrlPage1"), TranslateKey(u"c_BerechnungsReport") +
                                              QStringLiteral(" 1/%1").arg(in.stopPlots.any ? 3 : 2),
           300, 526, 114, 8, false, kRight);
}

// Result rows of page 2: which keep only the first character of their symbol, and the
// subscript beside it.
struct SymbolRule {
    int row;
    const char16_t* subscript;
};
// Row indices here are 0-based; for example index 4 (result row 5) gets "4".
constexpr SymbolRule kSubscripts[] = {{0, u"1"}, {1, u"2"}, {2, u"3"}, {4, u"4"}, {6, u"e"},
                                      {10, u"D"}};

void page2(Report& r, const ReportInput& in, const PageGeometry& g, const TypeArea& t) {
    ReportPage& page = r.pages.emplace_back();
    addLetterheadPicture(page, in, g, QStringLiteral("QRpg2iBriefkopf"));
    PageLayout L(page, g, g.bandTop());
    const int grp = in.groupCode;
    const bool talix = bridge::isTalixOrQuon(grp);
    const bool clamping = bridge::isClampingGroup(grp);

    L.text(QStringLiteral("QRSysData2"), dateText(in), 354, 0, 60, 10, false, kRight);
    L.text(QStringLiteral("qrpg2Heading"), TranslateKey(u"qrLabel2.Caption"), 6, 7, 408, 10, true,
           kHCenter);
    QString heading = TranslateKey(u"c_QelTypeOnline") + u'/' + in.listCaption;
    heading += in.mmaxText.isEmpty() ? QStringLiteral(":")
                                     : QStringLiteral(" (") + in.mmaxText + QStringLiteral("):");
    L.text(QStringLiteral("qrpg2TypeHeading"), heading, 6, 30, 204, 14, true);
    ReportField& own = L.text(QStringLiteral("QRpg2fremdtype"), in.ownType, 6, 44, 204, 14, true);
    own.visible = t.own && !in.ownType.isEmpty();
    L.text(QStringLiteral("QRpg2type"), t.type, 6, 58, 204, t.typeSize, true);
    L.memo(QStringLiteral("qrpg2technikhighlight"), t.highlight, 6, 76, 204, 22, 10, true);
    L.memo(QStringLiteral("QRpg2technik"), t.memo, 6, 100, 202, 48, 8);
    L.picture(QStringLiteral("qrpg2imgstd"),
              catalogPicturePath(in.pictureFolder, QStringLiteral("sha"), in.productPicture), 214,
              30, 200, 118);
    L.line(QStringLiteral("QRShape2"), 0, 150, 417);

    // Indexed from 0: result rows 4, 6, 7, 8 and 10 are bold unless the group rules below override
    // this.
    static const bool kBold[12] = {false, false, false, true, false, true,
                                   true,  true,  false, true, false, false};
    for (int i = 0; i < 12; ++i) {
        ShownRow row = in.results[static_cast<size_t>(i)];
        // Result rows 5, 6 and 9 print nothing when the window hides them.
        const bool perHour = i == 4 || i == 5 || i == 8;
        if (perHour && !row.visible)
            row = ShownRow{};
        if (talix && (i == 3 || i == 5 || i == 6))
            row = ShownRow{};
        // Result row 12 needs both its own visibility and the angle value switched on.
        if (i == 11 && (!row.visible || !in.angleValueShown))
            row = ShownRow{};
        bool bold = kBold[i];
        // The group rules replace the table: this group bolds only result row 5, and clamping
        // groups bold none.
        if (talix)
            bold = i == 4;
        if (clamping)
            bold = false;
        QString symbol = row.symbol;
        QString subscript;
        // Clamping groups and this group's row 5 keep their whole symbol. An empty symbol gets no
        // subscript either.
        for (const SymbolRule& s : kSubscripts)
            if (s.row == i && !clamping && !(talix && i == 4) && !symbol.isEmpty()) {
                symbol = symbol.left(1);
                subscript = QString::fromUtf16(s.subscript);
            }
        // Rows keep fixed slots, ten units apart, so blanked rows leave gaps, unlike page 1's
        // inputs.
        const double top = 156 + 10 * i;
        const QString n = QString::number(i + 1);
        // Every description prints at 10 points unless it does not fit its field.
        L.text(QStringLiteral("qrpg2desc") + n, row.description, 6, top, 132, 10, bold);
        const ReportField& sym = L.text(QStringLiteral("qrpg2sym") + n, symbol, 140, top,
                                        subscript.isEmpty() ? 26 : 8, 10, bold);
        ReportField& sub = L.text(QStringLiteral("qrpg2sub") + n, subscript, 148, top + 3, 10, 7);
        // The subscript is moved to sit right after the measured width of the symbol's letter.
        sub.rect.moveLeft(sym.rect.left() + textWidth(symbol, 10, bold));
        // Hidden for blanked rows, which have no description.
        sub.visible = !subscript.isEmpty() && !row.description.isEmpty();
        L.text(QStringLiteral("qrpg2val") + n, row.value, 166, top, 42, 10, bold, kRight);
        L.text(QStringLiteral("qrpg2unit") + n, row.unit, 212, top, 32, 10, bold);
    }
    // Gauges of the utilisations: not for profile dampers, damping plates and clamping units.
    const bool gauges = !talix && !clamping && !in.noFit;
    L.gauge(QStringLiteral("QRimgW3"), in.utilisation, false, 246, 184, 144, 14).visible = gauges;
    // The hourly gauge also needs result row 6 (index 5) to be visible.
    L.gauge(QStringLiteral("QRimgW4"), in.utilisationHour, true, 244, 204, 144, 14).visible =
        gauges && in.hourUtilisationShown && in.results[5].visible;

    // The sizing guidance beside the result rows, under the gauges.
    L.memo(QStringLiteral("qrpg2Auslegung"), sizingText(in, true), 248, 224, 166, 66, 8);
    L.memo(QStringLiteral("qrpg2Hinweis"), noteText(in), 5, 292, 411, 50, 9, true);
    L.text(QStringLiteral("qrpg2AuswZub"),
           t.acc.count > 0 ? TranslateKey(u"c_AuswahlZubehoer") + u':' : QString(), 6, 345, 408,
           14, true);
    // Eight accessory slots in two rows of four, 100 units apart. Pictures and captions are read
    // at indices 0 to 7.
    for (int i = 0; i < 8; ++i) {
        const double left = 6 + 100 * (i % 4);
        const double top = i < 4 ? 360 : 442;
        const QString n = QString::number(i + 1);
        L.picture(QStringLiteral("qrpg2imgacc") + n, t.acc.pictures[static_cast<size_t>(i)], left,
                  top, 80, 58);
        L.memo(QStringLiteral("qrpg2lblacc") + n, t.acc.captions[static_cast<size_t>(i)], left,
               top + 60, 96, 20, 7);
    }
    L.memo(QStringLiteral("qrpg2lblaccmore"), t.acc.more.trimmed(), 6, 524, 290, 22, 7);
    L.text(QStringLiteral("qrlPage2"), TranslateKey(u"c_BerechnungsReport") +
                                              QStringLiteral(" 2/%1").arg(in.stopPlots.any ? 3 : 2),
           300, 526, 114, 8, false, kRight);
}

} // namespace

QString reportDate(const ReportInput& in) { return dateText(in); }

// Empty when the logo file is fine. Otherwise returns the translated message with the problem
// filled in, falling back to the given English text.
QString letterheadPictureProblem(const ReportInput& in) {
    const QString problem = pictureProblem(in.logoPath);
    if (problem.isEmpty())
        return {};
    return TranslateKeyOr(u"k_BriefkopfBildFehlt",
                          QStringLiteral("The letterhead picture is left out of the print: %1")).arg(problem);
}

// The logo's stored position and size are scaled by the page's horizontal and vertical factors,
// rounded, and offset by the page's left and top margins. The field is always added, even when
// hidden.
void addLetterheadPicture(ReportPage& page, const ReportInput& in, const PageGeometry& g,
                          const QString& name) {
    ReportField f;
    f.name = name;
    f.kind = FieldKind::Picture;
    f.file = in.logoPath;
    const double h = g.horizontal();
    const double v = g.vertical();
    f.rect = QRectF(g.left + std::round(settings::pictureInt(in.logo.left) * h),
                    g.top + std::round(settings::pictureInt(in.logo.top) * v),
                    std::round(settings::pictureInt(in.logo.width) * h),
                    std::round(settings::pictureInt(in.logo.height) * v));
    // Left out when there is no size or the file is no picture we can read; the print says
    // so (letterheadPictureProblem). The file is read like every data file: never a FIFO.
    f.visible = !f.file.isEmpty() && f.rect.width() > 0 && f.rect.height() > 0 &&
                pictureProblem(f.file).isEmpty();
    page.add(std::move(f));
}

// The type area is computed once for both pages. Page 2 must be added before the stop page,
// because the stop page reads page 2's number field.
Report build2PageReport(const ReportInput& in, const PageGeometry& g) {
    Report r;
    r.kind = ReportKind::TwoPage;
    r.title = in.reportTitle;
    const TypeArea t = typeArea(in);
    page1(r, in, g, t);
    page2(r, in, g, t);
    if (in.stopPlots.any) {
        StopPageInput curves;
        curves.title = TranslateKey(u"k_KurvenTitel");
        curves.subtitle = in.chosenEntry + QStringLiteral(" - ") + in.caseCaption;
        curves.plots = in.stopPlots;
        // The page number where page 2 has its own, and the curves end above it.
        const ReportField* number = r.pages.back().find(QStringLiteral("qrlPage2"));
        if (number)
            curves.contentBottom = number->rect.top() - 4;
        ReportPage page = stopPage(curves, &in, g);
        if (number) {
            // A copy of page 2's number, so the third number has the same place, size and
            // alignment.
            ReportField third = *number;
            third.name = QStringLiteral("qrlPage3");
            third.text = TranslateKey(u"c_BerechnungsReport") + QStringLiteral(" 3/3");
            page.add(std::move(third));
        }
        r.pages.push_back(std::move(page));
    }
    return r;
}

// `TwoPage` builds the report; every other kind goes to the one-page sheets.
Report buildReport(const ReportInput& in, ReportKind kind, const PageGeometry& g) {
    return kind == ReportKind::TwoPage ? build2PageReport(in, g) : buildSheet(in, kind, g);
}

} // namespace reports
