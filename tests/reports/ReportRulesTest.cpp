// SPDX-License-Identifier: MIT
// The layout rules of the prints on the plain report model: block stacking, sender lines, the
// type with accessory options, product texts, environment lines, the result-row group rules of
// the sheets, the gauges and the letterhead picture.
#include "ReportFixture.hpp"

#include "reports/CapacityGauge.hpp"
#include "reports/PictureFile.hpp"
#include "reports/ReportRules.hpp"
#include "reports/SheetRows.hpp"
#include "reports/qr2page.hpp"
#include "bridge/ProductGroup.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

using namespace reports;

namespace {

// Checks where and whether the fields of the two-page calculation report and of the offer and
// technical sheets print. Each test builds a report from sampleInput() and looks its fields up by
// name. Most tests change one part of the input, rebuild, and compare tops, lefts, texts, font
// sizes and visibility against the band origin plus a design-unit offset, scaled by the page's
// horizontal or vertical factor and rounded. The helpers for stacking, type options, accessories,
// product and environment texts, sheet rows, offers, pictures and gauges are also called directly.
// kGeometry is one default page geometry, shared by every test that passes a geometry.
const PageGeometry kGeometry;

// top and text use the lookup result directly, so the named field must exist on the page. shown
// instead answers false both for a field the page lacks and for one that is hidden.
double top(const ReportPage& p, const char* name) { return p.find(QString::fromLatin1(name))->rect.top(); }
bool shown(const ReportPage& p, const char* name) {
    const ReportField* f = p.find(QString::fromLatin1(name));
    return f && f->visible;
}
QString text(const ReportPage& p, const char* name) { return p.find(QString::fromLatin1(name))->text; }

} // namespace

// ---- address and sender blocks ----

TEST(Stacking, PresentLinesFollowEachOtherWithoutGaps) {
    // Each entry is a presence flag and a line height. A present line's top is the designed top
    // plus the rounded factor times the summed heights of the present lines above it, so absent
    // lines take no room. The two absent 10-unit lines here add nothing to either later top.
    const auto tops = stackTops({{false, 10}, {true, 10}, {false, 10}, {true, 9}, {true, 9}}, 100, 1.5);
    EXPECT_FALSE(tops[0]);
    EXPECT_EQ(*tops[1], 100);          // the first present line keeps the designed top
    EXPECT_FALSE(tops[2]);
    EXPECT_EQ(*tops[3], 100 + 15);     // round(1.5 * 10)
    EXPECT_EQ(*tops[4], 100 + 29);     // round(1.5 * 19) = 28.5 -> 29
}

// One customer variant and the fields that must print for it, each with its offset in design units
// below the block's first line.
struct CustomerCase {
    const char* name;
    ProjectData project;
    // lines expected to print, from the top, with their offsets in design units
    std::vector<std::pair<const char*, double>> lines;
};

class CustomerBlock : public ReportTest, public ::testing::WithParamInterface<CustomerCase> {};

// The block's first line sits 12 scaled, rounded units below the band top. Each listed field must
// be visible at that start plus its own offset. For example, the full case's phone line at 60
// units lands at t0 + round(60 × vertical).
TEST_P(CustomerBlock, StacksTheLinesOfTheTwoPageReport) {
    ReportInput in = sampleInput();
    in.project = GetParam().project;
    const Report r = build2PageReport(in, kGeometry);
    const ReportPage& p = r.pages[0];
    const double t0 = kGeometry.bandTop() + std::round(12 * kGeometry.vertical());
    for (const auto& [field, offset] : GetParam().lines) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(shown(p, field));
        // Only the scaled offset is rounded before it is added to t0.
        EXPECT_EQ(top(p, field), t0 + std::round(kGeometry.vertical() * offset));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Report, CustomerBlock,
    ::testing::Values(
        CustomerCase{"full", fullCustomer(),
                     {{"qrpg1firma", 0}, {"qrpg1firma1", 10}, {"qrpg1name", 20},
                      {"qrpg1abteilung", 30}, {"qrpg1strasse", 40}, {"qrpg1plz", 50},
                      {"QRpg1ort", 50}, {"qrpg1pdeFon", 60}, {"qrpg1pdeFax", 69},
                      {"qrpg1pdeEmail", 78}, {"qrpg1pdeInternet", 87}}},
        // Without firm lines the name takes the firm line's top; without department the
        // street follows the name directly.
        CustomerCase{"no firm, no department",
                     [] {
                         // fullCustomer() with both firm lines and the department emptied, so the
                         // remaining lines close up from the top.
                         ProjectData p = fullCustomer();
                         p.Firma1.clear();
                         p.Firma2.clear();
                         p.Abteilung.clear();
                         return p;
                     }(),
                     {{"qrpg1name", 0}, {"qrpg1strasse", 10}, {"qrpg1plz", 20}}},
        CustomerCase{"town without postcode",
                     [] {
                         // A bare project with only a name, a town and a phone. The town, which
                         // shares its line with the absent postcode, moves up to the line below
                         // the name, and the phone takes the line after.
                         ProjectData p;
                         p.Name = QStringLiteral("M. Weber");
                         p.Ort = QStringLiteral("Lyon");
                         p.Telefon = QStringLiteral("+33 4 1234");
                         return p;
                     }(),
                     {{"qrpg1name", 0}, {"QRpg1ort", 10}, {"qrpg1pdeFon", 20}}}),
    [](const auto& info) {
        // Every character that is not an ASCII letter becomes an underscore, so "no firm, no
        // department" gives "no_firm__no_department".
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QRegularExpression(QStringLiteral("[^A-Za-z]")), QStringLiteral("_"));
        return n.toStdString();
    });

// The offer sheet is built from the same input twice, the second time without firm lines. The name
// must move up by exactly 18 scaled, rounded units.
TEST_F(ReportTest, SheetCustomerBlockStartsEighteenUnitsHigherWithoutFirmLines) {
    ReportInput in = sampleInput();
    const Report with = buildSheet(in, ReportKind::OfferSheet, kGeometry);
    in.project.Firma1.clear();
    in.project.Firma2.clear();
    const Report without = buildSheet(in, ReportKind::OfferSheet, kGeometry);
    EXPECT_EQ(top(with.pages[0], "qrname") - top(without.pages[0], "qrname"),
              std::round(18 * kGeometry.vertical()));
    // Postcode and town share one line; the town starts 4 units after the postcode's end.
    const ReportField* plz = with.pages[0].find(QStringLiteral("qrplz"));
    const ReportField* ort = with.pages[0].find(QStringLiteral("QRort"));
    EXPECT_EQ(plz->rect.top(), ort->rect.top());
    // The town's left is the postcode's left plus the postcode's text width at size 10 in bold
    // plus a rounded 4-unit gap. The tolerance absorbs floating-point width.
    EXPECT_NEAR(ort->rect.left(),
                plz->rect.left() + textWidth(plz->text, 10, true) + std::round(4 * kGeometry.horizontal()),
                0.01);
}

// With the sender's phone cleared, the phone field is still on the page but hidden and empty.
TEST_F(ReportTest, EmptyPhoneOfTheLetterheadPrintsNoPhoneLine) {
    ReportInput in = sampleInput();
    in.sender.Telefon.clear();
    const Report r = build2PageReport(in, kGeometry);
    const ReportPage& p = r.pages[0];
    EXPECT_FALSE(shown(p, "qrpg1b6"));
    EXPECT_EQ(text(p, "qrpg1b6"), QString());
    // The fax moves up to where the phone would have been.
    EXPECT_EQ(top(p, "QRpg1b7") - top(p, "qrpg1b1"), std::round(kGeometry.vertical() * 60));
    EXPECT_EQ(text(p, "QRpg1b7"), QStringLiteral("Fax +49 711 4701-199"));
}

// readLetterheadSettings runs with the switch on and then off, on the same input and file, so the
// second call must overwrite the sender fields the first call set.
TEST_F(ReportTest, LetterheadSwitchChoosesTheSection) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("QELBEREC.INI")));
    ini.writeString(QStringLiteral("Briefkopf"), QStringLiteral("Name"), QStringLiteral("Own Firm Ltd"));
    // An old settings file may still carry the maker's letterhead; the language's texts win.
    ini.writeString(QStringLiteral("Briefkopfstandard"), QStringLiteral("Name"), QStringLiteral("Qel Stossdaempfer GmbH"));
    // The stored picture path has a leading dot and a backslash. With the switch on, it must come
    // out joined to the given directory with a forward slash.
    ini.writeString(QStringLiteral("BriefkopfBild"), QStringLiteral("Datei"), QStringLiteral(".\\logo.png"));
    ReportInput in;
    readLetterheadSettings(in, ini, true, dir.path());
    EXPECT_EQ(in.sender.Name, QStringLiteral("Own Firm Ltd"));
    EXPECT_EQ(in.senderA.top, 88);
    EXPECT_EQ(in.senderT.left, 323);
    EXPECT_EQ(in.logoPath, dir.path() + QStringLiteral("/logo.png"));
    // With the switch off, the sender comes from the language's texts rather than from either
    // letterhead section of the file.
    readLetterheadSettings(in, ini, false, dir.path());
    EXPECT_EQ(in.sender.Name, QStringLiteral("Qel Shock Absorbers"));
    EXPECT_EQ(in.sender.Telefon, QStringLiteral("+49 711 4701-0"));
    EXPECT_EQ(in.sender.Email, QStringLiteral("info@qel-daempfer.example"));
}

// First the picture file does not exist, and the letterhead field must stay hidden. Then a 60 × 20
// picture is written at the same path, and a fresh build must show it on both pages.
TEST_F(ReportTest, LetterheadPictureThatCannotBeLoadedIsLeftOut) {
    QTemporaryDir dir;
    ReportInput in = sampleInput();
    // After the file name, 10, 120 and 40 are the left, width and height in design units that the
    // checks below use.
    in.logo = {QStringLiteral("logo.png"), QStringLiteral("10"), QStringLiteral("5"),
               QStringLiteral("120"), QStringLiteral("40")};
    in.logoPath = dir.filePath(QStringLiteral("logo.png")); // missing
    EXPECT_FALSE(shown(build2PageReport(in, kGeometry).pages[0], "qrpg1iBriefkopf"));
    QImage img(60, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(in.logoPath));
    const Report r = build2PageReport(in, kGeometry);
    // The loop runs over a single field name.
    for (const char* name : {"qrpg1iBriefkopf"}) {
        const ReportField* f = r.pages[0].find(QString::fromLatin1(name));
        ASSERT_TRUE(f->visible);
        // Position and size scaled by the page's factors.
        EXPECT_EQ(f->rect.left(), kGeometry.left + std::round(10 * kGeometry.horizontal()));
        EXPECT_EQ(f->rect.width(), std::round(120 * kGeometry.horizontal()));
        EXPECT_EQ(f->rect.height(), std::round(40 * kGeometry.vertical()));
    }
    // Page 2 has its own letterhead picture field, fed by the same file.
    EXPECT_TRUE(shown(r.pages[1], "QRpg2iBriefkopf"));
}

// A named pipe stands where the picture should be. build2PageReport must still return, with the
// picture hidden, and letterheadPictureProblem must name both the path and why the file was
// refused.
TEST_F(ReportTest, LetterheadPictureThatIsAFifoIsRefusedWithoutBlockingAndNamed) {
    QTemporaryDir dir;
    ReportInput in = sampleInput();
    in.logo = {QStringLiteral("logo.png"), QStringLiteral("10"), QStringLiteral("5"),
               QStringLiteral("120"), QStringLiteral("40")};
    in.logoPath = dir.filePath(QStringLiteral("logo.png"));
    // mkfifo returns 0 on success; mode 0644 lets the owner read and write and others read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(in.logoPath).constData(), 0644), 0);
    EXPECT_FALSE(shown(build2PageReport(in, kGeometry).pages[0], "qrpg1iBriefkopf"));
    const QString problem = letterheadPictureProblem(in);
    EXPECT_TRUE(problem.contains(in.logoPath)) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("not a regular file"))) << problem.toStdString();
    // No picture named: nothing to say.
    in.logoPath.clear();
    EXPECT_TRUE(letterheadPictureProblem(in).isEmpty());
}

// A print checks its letterhead and draws it on every page from one decoding; a picture the
// user replaces under the same name, or spoils, is read afresh.
TEST_F(ReportTest, LetterheadPictureIsReadAfreshWhenTheFileChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    // Writes a square picture of the given side and colour, then reopens the file to set its
    // modification time explicitly. This gives every version its own time even when the writes
    // fall within one second.
    const auto save = [&path](int side, QColor colour, const QDateTime& when) {
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path, "PNG"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    // Starting a minute in the past keeps all three set times, 0, 10 and 20 seconds later, before
    // the present moment.
    const QDateTime first = QDateTime::currentDateTime().addSecs(-60);
    save(4, Qt::red, first);
    // The first read decodes the 4 × 4 red picture, and pictureProblem has nothing to report for
    // it.
    EXPECT_EQ(cachedPicture(path).image.size(), QSize(4, 4));
    EXPECT_EQ(cachedPicture(path).image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_TRUE(pictureProblem(path).isEmpty());

    // Same path, a bigger blue picture and a later time: the next read must give 6 × 6 blue, not
    // the earlier red image.
    save(6, Qt::blue, first.addSecs(10));
    EXPECT_EQ(cachedPicture(path).image.size(), QSize(6, 6));
    EXPECT_EQ(cachedPicture(path).image.pixelColor(0, 0), QColor(Qt::blue));

    {
        // Overwrites the file with text bytes, then reopens it to set a still later time, so the
        // spoilt content counts as a change.
        QFile spoilt(path);
        ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoilt.write("no picture at all");
        spoilt.close();
        ASSERT_TRUE(spoilt.open(QIODevice::ReadWrite));
        ASSERT_TRUE(spoilt.setFileTime(first.addSecs(20), QFileDevice::FileModificationTime));
    }
    // The spoilt file yields a null image and a problem text that names the path.
    EXPECT_TRUE(cachedPicture(path).image.isNull());
    EXPECT_TRUE(pictureProblem(path).contains(path)) << pictureProblem(path).toStdString();

    ASSERT_TRUE(QFile::remove(path));
    // After removal, the read flags the file as missing and the problem text says "no such file".
    EXPECT_TRUE(cachedPicture(path).missing);
    EXPECT_TRUE(pictureProblem(path).contains(QStringLiteral("no such file")));
}

// A picture is decoded by what its bytes are, whatever its name says: PNG and JPEG go to their
// decoder at once, other formats are still found; bytes that only begin like a PNG are said.
TEST(PictureFile, DecodesByContentWhateverTheName) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* format;
    };
    // Every name disagrees with, or lacks, the format actually written: a PNG named .jpg, a JPEG
    // named .png or with no extension, and a BMP named .png.
    for (const Case& c : {Case{"a.png", "PNG"}, Case{"b.jpg", "PNG"}, Case{"c.png", "JPEG"},
                          Case{"d", "JPEG"}, Case{"e.png", "BMP"}}) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(path, c.format)) << c.name;
        const PictureRead r = readPicture(path);
        // Every case must decode to the full 40 × 20 with an empty error text.
        EXPECT_EQ(r.image.size(), QSize(40, 20)) << c.name << " " << r.error.toStdString();
        EXPECT_TRUE(r.error.isEmpty()) << c.name;
        // A JPEG is still decoded at a fraction of its size when a small room is given.
        if (QByteArray(c.format) == "JPEG")
            EXPECT_EQ(readPicture(path, QSize(10, 5)).image.size(), QSize(10, 5)) << c.name;
    }
    const QString spoilt = dir.filePath(QStringLiteral("spoilt.png"));
    QFile f(spoilt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The eight-byte PNG signature followed by 64 filler bytes. It starts like a PNG but cannot
    // decode, so the result must be a null image whose error names the path.
    f.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    f.close();
    const PictureRead r = readPicture(spoilt);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_TRUE(r.error.contains(spoilt)) << r.error.toStdString();
}

// ---- the type line ----

struct OptionCase {
    const char* type;
    const char* option;
    const char* expected;
};
class TypeOption : public ::testing::TestWithParam<OptionCase> {};
TEST_P(TypeOption, BuildsTheOptionIntoTheDesignation) {
    // withOption puts the option into the designation, and printedType turns that into the printed
    // form; the pair is checked as a whole.
    EXPECT_EQ(printedType(withOption(QString::fromLatin1(GetParam().type),
                                     QString::fromLatin1(GetParam().option))),
              QString::fromLatin1(GetParam().expected));
}
// An option goes before a trailing X or x, and a missing dash is added, so "S" and "-S" give the
// same result. With no suffix, or a numeric one such as 880, the option is appended. An empty
// option drops an existing -B- in front of the numeric part.
INSTANTIATE_TEST_SUITE_P(Report, TypeOption,
                         ::testing::Values(OptionCase{"KR50EUM-X", "-B", "KR50EUM-B-X"},
                                           OptionCase{"KR50EUM-x", "-OK", "KR50EUM-OK-x"},
                                           OptionCase{"KV25EU-x", "S", "KV25EU-S-x"},
                                           OptionCase{"KV25EU-x", "-S", "KV25EU-S-x"},
                                           OptionCase{"KV25", "-S", "KV25-S"},
                                           OptionCase{"KR50EUM-880", "-B", "KR50EUM-880-B"},
                                           OptionCase{"KR50EUM-B-880", "", "KR50EUM-880"},
                                           OptionCase{"KR50M-B-880", "", "KR50M-880"}));

TEST_F(ReportTest, ChosenAccessoriesGoIntoTypeNotesListAndPictures) {
    ReportInput in = sampleInput();
    in.chosenEntry = QStringLiteral("KR50EUM-X");
    in.accessories.clear();
    // One option that changes the type through its "-B" text, then nine parts sharing the picture
    // name acc_test. Only the fifth part has its last flag false, and the outcome leaves that part
    // out.
    in.accessories.push_back({QStringLiteral("OPT-B"), QStringLiteral("Bellows"), QStringLiteral("-B"), {}, true});
    for (int i = 1; i <= 9; ++i)
        in.accessories.push_back({QStringLiteral("ACC%1").arg(i), QStringLiteral("Part %1").arg(i), {},
                                  QStringLiteral("acc_test"), i != 5});
    const AccessoryOutcome o = applyAccessories(in, in.chosenEntry);
    EXPECT_EQ(o.type, QStringLiteral("KR50EUM-B-X"));
    // The option's name goes into the notes with its own ". " ending.
    EXPECT_EQ(o.notes, QStringLiteral("Bellows. "));
    EXPECT_EQ(o.count, 9); // one option and eight of the nine parts
    EXPECT_TRUE(o.list.startsWith(QStringLiteral("ACC1 Part 1. ACC2 Part 2. ")));
    EXPECT_FALSE(o.list.contains(QStringLiteral("ACC5")));
    // The captions hold the option at index 0, then ACC1 to ACC4, ACC6, ACC7 and ACC8 at index 7.
    // ACC9 finds no caption slot left and goes to the further text.
    EXPECT_EQ(o.captions[0], QStringLiteral("OPT-B Bellows"));
    EXPECT_EQ(o.captions[7], QStringLiteral("ACC8 Part 8"));
    EXPECT_EQ(o.more, QStringLiteral("ACC9 Part 9. "));

    // Not offered, or the special type first in the list: nothing changes.
    in.accessoriesOffered = false;
    // With accessories not offered, nothing is counted.
    EXPECT_EQ(applyAccessories(in, in.chosenEntry).count, 0);
    in.accessoriesOffered = true;
    // A first list entry of "Special type" leaves the type unchanged, even though the option is
    // still chosen.
    in.firstEntry = QStringLiteral("Special type");
    EXPECT_EQ(applyAccessories(in, in.chosenEntry).type, QStringLiteral("KR50EUM-X"));
}

// With all nine parts chosen on the two-page report, page 2 shows eight label and picture pairs
// and puts the ninth part in the further line.
TEST_F(ReportTest, NineAccessoriesShowEightPicturesAndTheNinthInTheFurtherLine) {
    ReportInput in = sampleInput();
    in.accessories.clear();
    for (int i = 1; i <= 9; ++i)
        in.accessories.push_back({QStringLiteral("ACC%1").arg(i), QStringLiteral("Part %1").arg(i), {},
                                  QStringLiteral("acc_test"), true});
    const Report r = build2PageReport(in, kGeometry);
    const ReportPage& p2 = r.pages[1];
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(p2.find(QStringLiteral("qrpg2lblacc%1").arg(i))->visible);
        EXPECT_TRUE(p2.find(QStringLiteral("qrpg2imgacc%1").arg(i))->visible);
    }
    // The printed further line lacks the trailing space that AccessoryOutcome.more carries in the
    // previous test.
    EXPECT_EQ(text(p2, "qrpg2lblaccmore"), QStringLiteral("ACC9 Part 9."));
    EXPECT_TRUE(shown(p2, "qrpg2AuswZub"));
    // Page 1 gets an accessories line that starts with its heading.
    EXPECT_TRUE(text(r.pages[0], "qrpg1Zubehoer").startsWith(QStringLiteral("Accessories")));
}

struct ProductCase {
    const char* name;
    const char* type;
    bool emergencyStop;
    const char* highlight;
    const char* notes;
};
class ProductLine : public ReportTest, public ::testing::WithParamInterface<ProductCase> {};
TEST_P(ProductLine, ComesFromTheArticleLists) {
    ReportInput in = sampleInput();
    in.emergencyStop = GetParam().emergencyStop;
    // The product text is looked up from the type string; the emergency-stop flag is set on the
    // input first because it can change the result.
    const ProductText t = productText(in, QString::fromLatin1(GetParam().type));
    EXPECT_EQ(t.highlight, QString::fromLatin1(GetParam().highlight));
    EXPECT_EQ(t.notes, QString::fromLatin1(GetParam().notes));
}
// A listed type gives both a highlight and notes. KV600EU gives a different highlight with the
// emergency stop on. The type "ZN-12W-KF3" is found as the clamp entry through its text cut after
// W. An unlisted type gives two empty strings.
INSTANTIATE_TEST_SUITE_P(
    Report, ProductLine,
    ::testing::Values(
        ProductCase{"listed", "KV25EU", false, "Compact absorber", "Line one. Line two. "},
        ProductCase{"emergency stop KV600", "KV600EU", true, "Return spring for emergency stops", ""},
        ProductCase{"KV600 without emergency stop", "KV600EU", false, "Heavy absorber", ""},
        ProductCase{"cut after W", "ZN-12W-KF3", false, "Clamp", ""},
        ProductCase{"not listed", "XY1", false, "", ""}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.name);
        // Only spaces become underscores; these case names hold nothing else a test name refuses.
        n.replace(u' ', u'_');
        return n.toStdString();
    });

// The same KV600 return-spring text must appear in the highlight field on both report pages and on
// the technical sheet.
TEST_F(ReportTest, KV600WithEmergencyStopPrintsTheReturnSpringTextOnBothPages) {
    ReportInput in = sampleInput();
    in.chosenEntry = QStringLiteral("KV600EU");
    in.emergencyStop = true;
    const Report r = build2PageReport(in, kGeometry);
    EXPECT_EQ(text(r.pages[0], "qrpg1technikhighlight"), QStringLiteral("Return spring for emergency stops"));
    EXPECT_EQ(text(r.pages[1], "qrpg2technikhighlight"), QStringLiteral("Return spring for emergency stops"));
    const Report sheet = buildSheet(in, ReportKind::TechnicalSheet, kGeometry);
    EXPECT_EQ(text(sheet.pages[0], "qrtechnikhighlight"), QStringLiteral("Return spring for emergency stops"));
}

TEST_F(ReportTest, OwnTypeShrinksTheTypeAndTakesItsNotes) {
    ReportInput in = sampleInput();
    in.ownTypeShown = true;
    in.ownType = QStringLiteral("Buffer B-17");
    in.ownTypeNotes = {QStringLiteral("Store item 4711"), QString(), QStringLiteral("Order via plant")};
    const Report r = build2PageReport(in, kGeometry);
    const ReportPage& p = r.pages[0];
    // Showing an own type drops the type field from 14 points (checked at the end) to 10.
    EXPECT_EQ(p.find(QStringLiteral("QRpg1type"))->fontSize, 10);
    EXPECT_TRUE(shown(p, "QRpg1fremdtype"));
    const ReportField* heading = p.find(QStringLiteral("qrpg1TypeHeading"));
    EXPECT_EQ(p.find(QStringLiteral("QRpg1fremdtype"))->rect.left(),
              heading->rect.right() + std::round(4 * kGeometry.horizontal()));
    // The own notes replace the technique text, joined by newlines, with the empty middle note
    // left out.
    EXPECT_EQ(text(p, "QRpg1technik"), QStringLiteral("Store item 4711\nOrder via plant"));
    // The customer sheet shows no own designation.
    EXPECT_FALSE(buildSheet(in, ReportKind::OfferSheet, kGeometry).pages[0].find(QStringLiteral("QRfremdtype")));
    in.ownTypeShown = false;
    EXPECT_EQ(build2PageReport(in, kGeometry).pages[0].find(QStringLiteral("QRpg1type"))->fontSize, 14);
}

// ---- environment and temperature ----

struct EnvironmentCase {
    const char* name;
    int group;
    bool twoPage;
    const char* expected;
};
class Environment : public ReportTest, public ::testing::WithParamInterface<EnvironmentCase> {};
TEST_P(Environment, LineFollowsTheGroup) {
    ReportInput in = sampleInput();
    in.groupCode = GetParam().group;
    // All three environment options are ticked, so the group and the print kind alone decide what
    // the line holds.
    in.cooling.checked = true;
    in.stainless.checked = true;
    in.media.checked = true;
    EXPECT_EQ(environmentLine(in, GetParam().twoPage), QString::fromLatin1(GetParam().expected));
}
// For absorbers, aggressive media is left out. The Korvanter sheet keeps only coolant, while the
// Korvanter report also keeps stainless steel. Talix keeps only aggressive media. The positioning
// and brake groups print mode and pressure instead of the ticked options, and the brake case adds
// a reaction time.
INSTANTIATE_TEST_SUITE_P(
    Report, Environment,
    ::testing::Values(
        EnvironmentCase{"absorbers", bridge::kEmpfehlung, false, "Coolant, Stainless steel"},
        EnvironmentCase{"Korvanter sheet", bridge::kKorvanter, false, "Coolant"},
        EnvironmentCase{"Korvanter report", bridge::kKorvanter, true, "Coolant, Stainless steel"},
        EnvironmentCase{"Talix", bridge::kTalix, true, "Aggressive media"},
        EnvironmentCase{"positioning", bridge::kNVPositionieren, true,
                        "Mode: dry. Pressure: 6bar. "},
        EnvironmentCase{"brake", bridge::kFVBremsen, false,
                        "Mode: dry. Pressure: 6bar. Reaction time 20 ms. "}),
    [](const auto& info) {
        QString n = QString::fromLatin1(info.param.name);
        n.replace(u' ', u'_');
        return n.toStdString();
    });

TEST_F(ReportTest, TemperatureFollowsItsHintOnTheSheet) {
    const ReportInput in = sampleInput();
    // The sample's 20 °C is printed with a "T: " prefix.
    EXPECT_EQ(temperatureText(in), QStringLiteral("T: 20 °C"));
    const Report r = buildSheet(in, ReportKind::OfferSheet, kGeometry);
    const ReportField* hint = r.pages[0].find(QStringLiteral("qrlTemperature"));
    const ReportField* value = r.pages[0].find(QStringLiteral("qrstdTemp"));
    EXPECT_EQ(value->rect.top(), hint->rect.top());
    // The value shares the hint's top and starts after the hint's right edge by twice the rounded
    // horizontal factor. Here the factor is rounded before doubling, unlike the other offsets.
    EXPECT_EQ(value->rect.left(), hint->rect.right() + 2 * std::round(kGeometry.horizontal()));
}

// ---- input and result rows ----

TEST_F(ReportTest, EmptyDriveForceLeavesItsRowOff) {
    ReportInput in = sampleInput();
    // Row 5 is shown but holds no value, so the sheet leaves it off; once it holds 300, it prints.
    // Row 0 prints from the sample.
    in.inputs[5] = {QStringLiteral("Drive force"), QStringLiteral("F"), QString(), QStringLiteral("N"), true};
    const auto rows = sheetInputRows(in);
    EXPECT_TRUE(rows[0].printed);
    EXPECT_FALSE(rows[5].printed);
    in.inputs[5].value = QStringLiteral("300");
    EXPECT_TRUE(sheetInputRows(in)[5].printed);
    // Rows 3 to 5 print whenever they are shown, also without a value.
    in.inputs[3] = {QStringLiteral("Absorbers"), QStringLiteral("n"), QString(), QString(), true};
    EXPECT_TRUE(sheetInputRows(in)[3].printed);
}

TEST_F(ReportTest, ResultRowsOfTheSheetsFollowTheGroupRules) {
    ReportInput in = sampleInput();
    {
        // The sample's rows split each symbol into W plus a subscript: 1, 4, e and D at rows 0, 4,
        // 6 and 10. Rows 3, 5 and 6 are bold.
        const auto rows = sheetResultRows(in);
        EXPECT_EQ(rows[0].symbol, QStringLiteral("W"));
        EXPECT_EQ(rows[0].subscript, QStringLiteral("1"));
        EXPECT_EQ(rows[4].subscript, QStringLiteral("4"));
        EXPECT_EQ(rows[6].subscript, QStringLiteral("e"));
        EXPECT_EQ(rows[10].subscript, QStringLiteral("D"));
        EXPECT_TRUE(rows[3].bold && rows[5].bold && rows[6].bold);
        EXPECT_FALSE(rows[4].bold);
    }
    {
        // Emergency stop: no per-hour rows, and W4 shows neither value nor subscript.
        ReportInput e = in;
        // An emergency stop is stood in for by hiding the two per-hour results, 4 and 5.
        e.results[4].visible = false;
        e.results[5].visible = false;
        const auto rows = sheetResultRows(e);
        EXPECT_FALSE(rows[4].printed);
        EXPECT_FALSE(rows[5].printed);
        EXPECT_EQ(rows[4].subscript, QString());
    }
    {
        ReportInput t = in;
        t.groupCode = bridge::kTalix;
        t.results[3].visible = false;
        t.results[5].visible = false;
        t.results[6].visible = false;
        // For Talix, with rows 3, 5 and 6 hidden, row 4 becomes the bold Wmax row carrying the
        // sample's 123.0, and rows 0 and 7 lose their bold.
        const auto rows = sheetResultRows(t);
        EXPECT_FALSE(rows[3].printed || rows[5].printed || rows[6].printed);
        EXPECT_EQ(rows[4].symbol, QStringLiteral("Wmax"));
        EXPECT_EQ(rows[4].value, QStringLiteral("123.0"));
        EXPECT_TRUE(rows[4].bold);
        EXPECT_FALSE(rows[0].bold || rows[7].bold);
    }
    {
        ReportInput c = in;
        c.groupCode = bridge::kNVBremsen;
        // The braking group copies each symbol whole, so W1 has no subscript. Row 3 loses its
        // unit, row 5 does not print, and no row is bold.
        const auto rows = sheetResultRows(c);
        EXPECT_EQ(rows[0].symbol, QStringLiteral("W1")); // copied whole
        EXPECT_EQ(rows[0].subscript, QString());
        EXPECT_EQ(rows[3].unit, QString());
        EXPECT_FALSE(rows[5].printed);
        for (const SheetRow& r : rows)
            EXPECT_FALSE(r.bold);
    }
    {
        ReportInput a = in;
        a.angleValueShown = false;
        // Row 11 follows angleValueShown.
        EXPECT_FALSE(sheetResultRows(a)[11].printed);
    }
}

TEST_F(ReportTest, PageTwoDrawsGaugesOnlyForAbsorbers) {
    ReportInput in = sampleInput();
    // r is reassigned below, after the group changes.
    Report r = build2PageReport(in, kGeometry);
    EXPECT_TRUE(shown(r.pages[1], "QRimgW3"));
    EXPECT_TRUE(shown(r.pages[1], "QRimgW4"));
    // The W3 gauge carries the sample's figure of 85 as its value.
    EXPECT_EQ(r.pages[1].find(QStringLiteral("QRimgW3"))->value, 85);
    in.hourUtilisationShown = false;
    // Hiding the hour utilisation drops the W4 gauge.
    EXPECT_FALSE(shown(build2PageReport(in, kGeometry).pages[1], "QRimgW4"));
    in.groupCode = bridge::kTalix;
    r = build2PageReport(in, kGeometry);
    EXPECT_FALSE(shown(r.pages[1], "QRimgW3"));
    // In the Talix group the W3 gauge is hidden. Row 5 shows W4 whole and bold, while value 4 is
    // hidden.
    EXPECT_EQ(text(r.pages[1], "qrpg2sym5"), QStringLiteral("W4")); // whole symbol, bold
    EXPECT_TRUE(r.pages[1].find(QStringLiteral("qrpg2val5"))->bold);
    EXPECT_FALSE(shown(r.pages[1], "qrpg2val4"));
}

TEST_F(ReportTest, FootersHeadingsAndScaleFactors) {
    const ReportInput in = sampleInput();
    const Report r = build2PageReport(in, kGeometry);
    // The two-page report has exactly two pages, each numbered in its footer; the offer sheet has
    // one page.
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(text(r.pages[0], "qrlPage1"), QStringLiteral("Calculation report 1/2"));
    EXPECT_EQ(text(r.pages[1], "qrlPage2"), QStringLiteral("Calculation report 2/2"));
    EXPECT_EQ(text(r.pages[1], "qrpg2TypeHeading"),
              QStringLiteral("Qel type/Calculated absorbers (m max 500 kg):"));
    EXPECT_EQ(buildSheet(in, ReportKind::OfferSheet, kGeometry).pages.size(), 1u);
    // Factors: band width / 419 and band height / 559; positions rounded.
    EXPECT_NEAR(kGeometry.horizontal() * 419, kGeometry.bandWidth(), 1e-9);
    EXPECT_NEAR(kGeometry.vertical() * 559, kGeometry.bandHeight(), 1e-9);
    const ReportField* type = r.pages[0].find(QStringLiteral("QRpg1type"));
    // The type field at design position (6, 312) lands at the band top and page left plus the
    // scaled, rounded offsets.
    EXPECT_EQ(type->rect.top(), kGeometry.bandTop() + std::round(312 * kGeometry.vertical()));
    EXPECT_EQ(type->rect.left(), kGeometry.left + std::round(6 * kGeometry.horizontal()));
}

TEST_F(ReportTest, AdaptFontSizeShrinksWideTextsToEight) {
    // A text that fits in 110 keeps size 10; the long one drops to 8.
    EXPECT_EQ(adaptFontSize(QStringLiteral("Mass"), 110), 10);
    EXPECT_EQ(adaptFontSize(QStringLiteral("Antriebskraft des Zylinders gesamt"), 110), 8);
}

// ---- gauges ----

struct GaugeCase {
    const char* name;
    double percent;
    bool hourly;
    bool markerInRed;
};
class Gauge : public ::testing::TestWithParam<GaugeCase> {};
TEST_P(Gauge, MarkerLandsInItsZone) {
    // The marker starts 2 pixels in and spans the remaining 140 of a 144-wide gauge. So 85 % gives
    // 2 + lround(119) = 121, 5 % gives 9, and 50 % gives 72.
    constexpr int W = 144;
    const int x = gaugeMarkerX(GetParam().percent, W);
    EXPECT_EQ(x, 2 + static_cast<int>(std::lround(GetParam().percent / 100 * 140)));
    EXPECT_EQ(gaugeColourAt(x, W, GetParam().hourly) == kGaugeRed, GetParam().markerInRed);
}
// On the plain gauge both ends are red, so 5 % and 85 % both mark red. On the hourly gauge a low
// use is green and only the high end is red.
INSTANTIATE_TEST_SUITE_P(Report, Gauge,
                         ::testing::Values(GaugeCase{"high", 85, false, true},
                                           GaugeCase{"low", 5, false, true},
                                           GaugeCase{"low_hourly", 5, true, false},
                                           GaugeCase{"good", 50, false, false},
                                           GaugeCase{"high_hourly", 85, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GaugePicture, PixelsLeftMiddleAndRightHaveTheirColours) {
    // The arguments are width 144, height 14, 50 percent and not hourly. The samples are taken on
    // the middle row, y = 7: x = 8 lies in the low zone, 40 in the middle, 120 in the high zone,
    // and x = 1 in the white margin.
    const QImage g = capacityGauge(144, 14, 50, false);
    const int y = 7;
    // 10 % of the scale lies at x = 2 + 14, 80 % at x = 2 + 112.
    EXPECT_EQ(g.pixelColor(8, y), kGaugeRed);
    EXPECT_EQ(g.pixelColor(40, y), kGaugeGreen);
    EXPECT_EQ(g.pixelColor(120, y), kGaugeRed);
    EXPECT_EQ(g.pixelColor(1, y), QColor(Qt::white));
    const QImage hourly = capacityGauge(144, 14, 50, true);
    // The hourly gauge keeps its low zone green.
    EXPECT_EQ(hourly.pixelColor(8, y), kGaugeGreen);
    EXPECT_EQ(hourly.pixelColor(120, y), kGaugeRed);
    // The marker: black ticks above and below the scale.
    const int x = gaugeMarkerX(50, 144);
    EXPECT_EQ(g.pixelColor(x, 1), QColor(Qt::black));
    EXPECT_EQ(g.pixelColor(x, 13), QColor(Qt::black));
}

// ---- what the prints tell ----

TEST_F(ReportTest, LoadNothingFitsPrintsItsFiguresDashesAndNoGauges) {
    ReportInput in = sampleInput();
    in.noFit = true;
    // A calculation with no fitting product: the special type is both first and chosen, two result
    // values are dashes, and the eye-catcher carries the reason.
    in.chosenEntry = in.firstEntry = QStringLiteral("Special type");
    in.results[1].value = QStringLiteral("–"); // W2 needs a stroke
    in.results[3].value = QStringLiteral("–");
    in.eyeCatcher = QStringLiteral("No product fits: energy per stroke 1 250 707 Nm");
    in.infoPrint = false; // the reason prints all the same
    const Report r = build2PageReport(in, kGeometry);
    const ReportPage& p = r.pages[1];
    // Neither gauge prints, but existing figures such as the sample's 562.5 still print, and the
    // dashes print as given.
    EXPECT_FALSE(shown(p, "QRimgW3"));
    EXPECT_FALSE(shown(p, "QRimgW4"));
    EXPECT_EQ(text(p, "qrpg2val1"), QStringLiteral("562.5"));
    EXPECT_EQ(text(p, "qrpg2val2"), QStringLiteral("–"));
    EXPECT_EQ(text(p, "qrpg2val4"), QStringLiteral("–"));
    // The reason reaches the note field even though infoPrint is off.
    EXPECT_TRUE(text(p, "qrpg2Hinweis").contains(QStringLiteral("1 250 707")));
}

TEST_F(ReportTest, ReferenceAndProjectCarryTheirLabels) {
    const ReportInput in = sampleInput();
    const Report two = build2PageReport(in, kGeometry);
    // The reference and project labels prefix the project's own texts.
    EXPECT_EQ(text(two.pages[0], "Qrpg1bezug"), QStringLiteral("Reference: Your enquiry of 3 March"));
    EXPECT_TRUE(text(two.pages[0], "QRpg1Mprojekt").startsWith(QStringLiteral("Project: Conveyor line 4")));
    // Below the sender block, not run into it.
    const ReportField* last = two.pages[0].find(QStringLiteral("qrpg1kInternet"));
    const ReportField* below = two.pages[0].find(QStringLiteral("qrpg1Email"));
    // The last sender-side line is qrpg1kInternet when that is visible, otherwise qrpg1Email;
    // either must lie above the reference.
    EXPECT_LT((last->visible ? last : below)->rect.top(), top(two.pages[0], "Qrpg1bezug"));
    // Both sheets carry the same reference label and a project label.
    for (ReportKind kind : {ReportKind::OfferSheet, ReportKind::TechnicalSheet}) {
        const Report s = buildSheet(in, kind, kGeometry);
        EXPECT_EQ(text(s.pages[0], "Qrbezug"), QStringLiteral("Reference: Your enquiry of 3 March"));
        EXPECT_TRUE(text(s.pages[0], "QRMprojekt").startsWith(QStringLiteral("Project: ")));
    }
    ReportInput none = in;
    none.project.Bezug.clear();
    // Without a reference text, the reference field is hidden.
    EXPECT_FALSE(shown(build2PageReport(none, kGeometry).pages[0], "Qrpg1bezug"));
}

TEST_F(ReportTest, EnvironmentHeadingStandsAboveTheTemperatureAndRowsKeepTheirSize) {
    ReportInput in = sampleInput(); // no option ticked: the environment line is empty
    for (ReportKind kind : {ReportKind::OfferSheet, ReportKind::TechnicalSheet}) {
        const Report r = buildSheet(in, kind, kGeometry);
        // Even with no option ticked, the environment heading is shown and stands above the
        // temperature hint.
        EXPECT_TRUE(shown(r.pages[0], "qrlUmgebung"));
        EXPECT_LT(top(r.pages[0], "qrlUmgebung"), top(r.pages[0], "qrlTemperature"));
        // "Total energy per hour" prints at the size of its neighbours.
        for (const ReportField& f : r.pages[0].fields) {
            // Every visible result description on both sheets must be at 10 points, and so must
            // description 5 on page 2.
            if (f.name.startsWith(u"qrres") && f.name.endsWith(u"desc") && f.visible)
                EXPECT_EQ(f.fontSize, 10) << f.text.toStdString();
        }
    }
    const Report two = build2PageReport(in, kGeometry);
    EXPECT_EQ(two.pages[1].find(QStringLiteral("qrpg2desc5"))->fontSize, 10);
}

TEST_F(ReportTest, OfferTableIsASettingOffByDefault) {
    ReportInput in = sampleInput();
    EXPECT_FALSE(in.offerTable);
    // With the setting off, the offer sheet has no offer-heading field at all.
    EXPECT_EQ(buildSheet(in, ReportKind::OfferSheet, kGeometry).pages[0].find(QStringLiteral("qrOfferHeading")), nullptr);
    in.offerTable = true;
    in.currency = QStringLiteral("EUR");
    in.price = 120.5;
    in.quantity = 2;
    in.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    in.accessories[0].price = QStringLiteral("12.25");
    // Each line is its price times the quantity: 120.5 × 2 = 241.00 EUR for the product and 12.25
    // × 2 = 24.50 EUR for the first accessory. The sum is 265.50 EUR. All amounts are formatted in
    // the UK locale with two decimals and the currency after.
    Offer o = offerOf(in);
    ASSERT_EQ(o.lines.size(), 2u);
    EXPECT_EQ(o.lines[0].article, QStringLiteral("KV25EU"));
    EXPECT_EQ(o.lines[0].quantity, QStringLiteral("2"));
    EXPECT_EQ(o.lines[0].unitPrice, QStringLiteral("120.50 EUR"));
    EXPECT_EQ(o.lines[0].total, QStringLiteral("241.00 EUR"));
    EXPECT_EQ(o.lines[1].article, QStringLiteral("AH25"));
    EXPECT_EQ(o.lines[1].total, QStringLiteral("24.50 EUR"));
    EXPECT_EQ(o.sum, QStringLiteral("265.50 EUR"));
    const Report r = buildSheet(in, ReportKind::OfferSheet, kGeometry);
    // The sheet prints the same sum that offerOf computed.
    EXPECT_EQ(text(r.pages[0], "qrOfferSum"), QStringLiteral("265.50 EUR"));
    // The catalogue's "no price" marker: on request, and so is the sum.
    in.price = 99999;
    o = offerOf(in);
    EXPECT_EQ(o.lines[0].unitPrice, QStringLiteral("on request"));
    EXPECT_EQ(o.sum, QStringLiteral("on request"));
}

TEST_F(ReportTest, InfoPrintOffLeavesTheNoteOut) {
    ReportInput in = sampleInput();
    // The sample prints the note; with infoPrint off, it is gone from page 2 and from the offer
    // sheet.
    EXPECT_TRUE(shown(build2PageReport(in, kGeometry).pages[1], "qrpg2Hinweis"));
    in.infoPrint = false;
    EXPECT_FALSE(shown(build2PageReport(in, kGeometry).pages[1], "qrpg2Hinweis"));
    EXPECT_FALSE(shown(buildSheet(in, ReportKind::OfferSheet, kGeometry).pages[0], "qrHinweis"));
}

// The prints name the recommended type and the chosen type's total price; the technical sheet
// and the two-page report add the payload's deceleration and the margins; a calculation without
// guidance prints none of it.
TEST_F(ReportTest, PrintsNameTheRecommendedTypeAndTheTwoPagesItsMargins) {
    ReportInput in = sampleInput();
    in.recommendedType = QStringLiteral("KV10-2");
    in.recommendedReason = QStringLiteral("Lowest total within 80 %.");
    in.totalPrice = QStringLiteral("42.00 EUR");
    in.payloadDeceleration = QStringLiteral("150.0 m/s² (15.3 g)");
    in.margins = QStringLiteral("Margin of KV10-2 (recommended): mass +100 %");
    const auto text = [](const Report& r, const char* name) {
        for (const ReportPage& p : r.pages)
            if (const ReportField* f = p.find(QString::fromLatin1(name)))
                return f->text;
        return QStringLiteral("<none>");
    };
    const QString two = text(build2PageReport(in), "qrpg2Auslegung");
    // Four lines: the recommendation with its reason after an en dash, the total price, the
    // payload's deceleration and the margins.
    EXPECT_EQ(two, QStringLiteral("Recommended type: KV10-2 \u2013 Lowest total within 80 %.\n"
                                  "Total price: 42.00 EUR\n"
                                  "Peak deceleration of the payload: 150.0 m/s² (15.3 g)\n"
                                  "Margin of KV10-2 (recommended): mass +100 %"));
    // The customer sheet keeps it to one line.
    EXPECT_EQ(text(buildSheet(in, ReportKind::OfferSheet), "qrAuslegung"),
              QStringLiteral("Recommended type: KV10-2; Total price: 42.00 EUR"));
    // The technical sheet must include the margin and the deceleration; its exact wording is not
    // checked here.
    const QString technical = text(buildSheet(in, ReportKind::TechnicalSheet), "qrAuslegung");
    EXPECT_TRUE(technical.contains(QStringLiteral("Margin of KV10-2")));
    EXPECT_TRUE(technical.contains(QStringLiteral("15.3 g")));
    // What the accessories add replaces the plain total.
    in.totalPriceIncludes = QStringLiteral("Total price 61.00 EUR with OK-20");
    // The plain "Total price: 42.00 EUR" after the semicolon gives way to the accessory text.
    EXPECT_TRUE(sizingText(in, false).endsWith(QStringLiteral("; Total price 61.00 EUR with OK-20")));
    // No guidance: nothing printed, and the sheet's note follows the type block directly.
    const ReportInput plain = sampleInput();
    // The plain sample has no guidance, so both fields exist but stay empty.
    EXPECT_TRUE(text(build2PageReport(plain), "qrpg2Auslegung").isEmpty());
    EXPECT_TRUE(text(buildSheet(plain, ReportKind::OfferSheet), "qrAuslegung").isEmpty());
}

