// SPDX-License-Identifier: MIT
#include "NoFit.hpp"

#include "QellibLoader.hpp"
#include "Results.hpp"
#include "Units.hpp"
#include "core/Translations.hpp"

namespace bridge {

NoFitFigures askNoFit(const qelload::QellibApi& api) {
    NoFitFigures f;
    if (!api.QelnoFitReason)
        return f;
    int32_t reason = 0;
    api.QelnoFitReason(&reason, &f.load, &f.low, &f.high);
    f.reason = reason;
    return f;
}

QString noFitText(const NoFitFigures& f, int dataUnit, QChar separator) {
    using units::FactorCategory;
    using units::TextCategory;
    // A figure in the shown unit with its unit text.
    const auto shown = [&](double si, FactorCategory factor, TextCategory text, int decimals) {
        return formatFixed(si / units::UnitFactor(factor, dataUnit), decimals, separator) +
               u' ' + units::UnitText(text, dataUnit);
    };
    switch (f.reason) {
    case 1:
        return TranslateKey(u"KeineLoesungEnergieHub")
            .arg(shown(f.load, FactorCategory::Energy, TextCategory::Energy, 0),
                 shown(f.high, FactorCategory::Energy, TextCategory::Energy, 0));
    case 2:
        return TranslateKey(u"KeineLoesungEnergieStunde")
            .arg(shown(f.load, FactorCategory::Energy, TextCategory::EnergyPerHour, 0),
                 shown(f.high, FactorCategory::Energy, TextCategory::EnergyPerHour, 0));
    case 3:
        return TranslateKey(u"KeineLoesungGeschwindigkeit")
            .arg(shown(f.load, FactorCategory::Speed, TextCategory::Speed, 2),
                 shown(f.low, FactorCategory::Speed, TextCategory::Speed, 2),
                 shown(f.high, FactorCategory::Speed, TextCategory::Speed, 2));
    case 4:
        return TranslateKey(u"KeineLoesungMasse")
            .arg(shown(f.load, FactorCategory::Mass, TextCategory::Mass, 1),
                 shown(f.low, FactorCategory::Mass, TextCategory::Mass, 1),
                 shown(f.high, FactorCategory::Mass, TextCategory::Mass, 1));
    case 5:
        return TranslateKey(u"KeineLoesungHub");
    case 6:
        return TranslateKey(u"KeineLoesungOptionen");
    case 7:
        return TranslateKey(u"KeineLoesungKombination");
    default:
        return {};
    }
}

} // namespace bridge
