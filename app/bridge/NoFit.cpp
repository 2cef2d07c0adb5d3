// SPDX-License-Identifier: MIT
#include "NoFit.hpp"

#include "NoFitCall.hpp"
#include "ProductGroup.hpp"
#include "QellibLoader.hpp"
#include "Results.hpp"
#include "Units.hpp"
#include "core/Translations.hpp"

#include <QStringList>

#include <cmath>

namespace bridge {

NoFitFigures askNoFit(const qelload::QellibApi& api) {
    // A field-by-field copy of the library's answer into the window's own struct.
    const qelresults::NoFit n = qelresults::askNoFit(api);
    NoFitFigures f;
    f.reason = n.reason;
    f.load = n.load;
    f.low = n.low;
    f.high = n.high;
    f.absorbers = n.absorbers;
    f.speed = n.speed;
    f.mass = n.mass;
    f.cycles = n.cycles;
    f.strokeGiven = n.strokeGiven;
    f.otherGroups = n.otherGroups;
    return f;
}

QString groupCaption(int category) {
    switch (category) {
    case kEmpfehlung: return TranslateKey(u"c_QelEmpfehlung");
    case kSoftContact: return TranslateKey(u"c_softcontact");
    case kEinstellbar: return TranslateKey(u"c_einstellbar");
    case kTalix: return TranslateKey(u"c_Talix");
    // A category with no caption is shown as its number.
    default: return QString::number(category);
    }
}

namespace {

// Declared ahead so noFitText can use it before its definition below.
QString reasonText(const NoFitFigures& f, int dataUnit, QChar separator);

} // namespace

QString noFitText(const NoFitFigures& f, int dataUnit, QChar separator) {
    QString text = reasonText(f, dataUnit, separator);
    // When the reason has no text (any reason other than 1 to 7), none of the hints below are
    // added either.
    if (text.isEmpty())
        return text;
    using units::FactorCategory;
    using units::TextCategory;
    const auto shown = [&](double si, FactorCategory factor, TextCategory unit, int decimals) {
        // A non-breaking space keeps number and unit together in the hints; reasonText uses a
        // plain space.
        return formatFixed(si / units::UnitFactor(factor, dataUnit), decimals, separator) +
               u'\u00a0' + units::UnitText(unit, dataUnit);
    };
    // The given-stroke remark follows reasons 1, 2, 4 and 7. The longer-stroke hint below leaves
    // out 7.
    if (f.strokeGiven && (f.reason == 1 || f.reason == 2 || f.reason == 4 || f.reason == 7))
        text += u' ' + TranslateKey(u"KeineLoesungMitHub");
    // Each hint that applies is collected, and the hints are joined with the translated "or" into
    // one sentence. Example: 2 absorbers and a speed above 0 give two hints.
    QStringList fits;
    if (f.absorbers > 1)
        fits << TranslateKey(u"KeineLoesungParallel").arg(f.absorbers);
    if (f.speed > 0)
        fits << TranslateKey(u"KeineLoesungMaxGeschw")
                    .arg(shown(f.speed, FactorCategory::Speed, TextCategory::Speed, 2));
    if (f.mass > 0)
        fits << TranslateKey(u"KeineLoesungMaxMasse")
                    .arg(shown(f.mass, FactorCategory::Mass, TextCategory::Mass, 1));
    // Strokes per hour are rounded down: 12.8 shows as 12. Values below 1 add no hint.
    if (f.cycles >= 1)
        fits << TranslateKey(u"KeineLoesungMaxHub").arg(formatFixed(std::floor(f.cycles), 0, separator));
    if (f.strokeGiven && (f.reason == 1 || f.reason == 2 || f.reason == 4))
        fits << TranslateKey(u"KeineLoesungLaengererHub");
    if (!fits.isEmpty())
        text += u' ' + TranslateKey(u"KeineLoesungPassen")
                           .arg(fits.join(u' ' + TranslateKey(u"KeineLoesungOder") + u' '));
    // Other groups are listed by caption, separated by commas.
    if (!f.otherGroups.empty()) {
        QStringList groups;
        for (int g : f.otherGroups)
            groups << groupCaption(g);
        text += u' ' + TranslateKey(u"KeineLoesungAndereGruppe").arg(groups.join(QStringLiteral(", ")));
    }
    return text;
}

namespace {

QString reasonText(const NoFitFigures& f, int dataUnit, QChar separator) {
    using units::FactorCategory;
    using units::TextCategory;
    // A figure in the shown unit with its unit text.
    const auto shown = [&](double si, FactorCategory factor, TextCategory text, int decimals) {
        return formatFixed(si / units::UnitFactor(factor, dataUnit), decimals, separator) +
               u' ' + units::UnitText(text, dataUnit);
    };
    switch (f.reason) {
    case 1:
    case 2: {
        // The load and the group's best with as many decimals as keep them apart.
        const double factor = units::UnitFactor(FactorCategory::Energy, dataUnit);
        const auto [load, high] = qelresults::distinctFigures(f.load / factor, f.high / factor, 0);
        const QString unit = units::UnitText(
            f.reason == 1 ? TextCategory::Energy : TextCategory::EnergyPerHour, dataUnit);
        const auto text = [&](const std::string& figure) {
            // distinctFigures writes '.' as the decimal point, which is replaced by the window's
            // separator.
            return QString::fromStdString(figure).replace(u'.', separator) + u' ' + unit;
        };
        return (f.reason == 1 ? TranslateKey(u"KeineLoesungEnergieHub")
                              : TranslateKey(u"KeineLoesungEnergieStunde"))
            .arg(text(load), text(high));
    }
    case 3:
        // Reasons 3 and 4 show the load with the lower and upper limits of the group, speed with 2
        // decimals and mass with 1.
        return TranslateKey(u"KeineLoesungGeschwindigkeit")
            .arg(shown(f.load, FactorCategory::Speed, TextCategory::Speed, 2),
                 shown(f.low, FactorCategory::Speed, TextCategory::Speed, 2),
                 shown(f.high, FactorCategory::Speed, TextCategory::Speed, 2));
    case 4:
        return TranslateKey(u"KeineLoesungMasse")
            .arg(shown(f.load, FactorCategory::Mass, TextCategory::Mass, 1),
                 shown(f.low, FactorCategory::Mass, TextCategory::Mass, 1),
                 shown(f.high, FactorCategory::Mass, TextCategory::Mass, 1));
    // Reasons 5 to 7 are fixed texts without figures.
    case 5:
        return TranslateKey(u"KeineLoesungHub");
    case 6:
        return TranslateKey(u"KeineLoesungOptionen");
    case 7:
        return TranslateKey(u"KeineLoesungKombination");
    default:
        // An unknown reason gives an empty text, and noFitText then returns it empty as well.
        return {};
    }
}

} // namespace

} // namespace bridge
