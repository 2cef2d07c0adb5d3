// SPDX-License-Identifier: MIT
#include "EngineCall.hpp"

#include "core/LibraryBinder.hpp"
#include "core/Translations.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bridge {

namespace {

QString text(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

} // namespace

QString argumentComplaint(const EngineArguments& a) {
    // A value is refused when it is NaN, infinite or negative. 0 passes, so a mass of 0 still
    // reaches the library.
    const auto bad = [](double v) { return !std::isfinite(v) || v < 0; };
    // %1 is the translated argument name and %2 the value written with up to 17 significant
    // digits.
    const auto say = [](const QString& what, double v) {
        return TranslateKeyOr(u"k_KeinRechenwertFeld",
                              QStringLiteral("%1: %2 is no value a calculation takes"))
            .arg(what, QString::number(v, 'g', 17));
    };
    // The checks run in a fixed order and only the first complaint is returned, so when both
    // masses are bad only the first is named.
    if (bad(a.mass1))
        return say(TranslateKeyOr(u"k_WertMasse", QStringLiteral("Mass")), a.mass1);
    if (bad(a.mass2))
        return say(TranslateKeyOr(u"k_WertMasse2", QStringLiteral("Second mass")), a.mass2);
    // Case inputs are numbered from 1 in the complaint: values[2] = -1 is reported as case input
    // 3.
    for (std::size_t i = 0; i < a.values.size(); ++i)
        if (bad(a.values[i]))
            return say(TranslateKeyOr(u"k_WertFall",
                                      QStringLiteral("Case input %1 (speed, height, force, "
                                                     "power, torque or length)"))
                           .arg(i + 1),
                       a.values[i]);
    if (bad(a.stroke))
        return say(TranslateKeyOr(u"k_WertHub", QStringLiteral("Stroke")), a.stroke);
    // A temperature may be negative; it only has to be finite.
    if (!std::isfinite(a.temperature))
        return say(TranslateKeyOr(u"k_WertTemperatur", QStringLiteral("Temperature")), a.temperature);
    if (a.cycles < 0)
        return say(TranslateKeyOr(u"k_WertHubzahl", QStringLiteral("Strokes per hour")), a.cycles);
    if (a.absorbers < 1)
        return say(TranslateKeyOr(u"k_WertAnzahl", QStringLiteral("Number of absorbers")), a.absorbers);
    return {};
}

RawAnswer runRawCalculation(const QellibApi& api, const EngineArguments& a) {
    // A refused call returns count 0 and error 0 with a failure text, so failed() holds once
    // copyIntoTable copies it.
    if (const QString complaint = argumentComplaint(a); !complaint.isEmpty()) {
        RawAnswer refused;
        refused.failure = complaint;
        return refused;
    }
    constexpr int N = kEngineRows;
    // The library is given the highest index of each array (N - 1), not its length. The five case
    // values are passed the same way, as size - 1 = 4.
    constexpr int High = N - 1;
    // The string pointer arrays start null, so a cell the library leaves unwritten reads as an
    // empty QString through text().
    std::array<const char16_t*, N> article{}, notes{}, picture{}, spare{};
    // Cells the library does not write stay "not a number" (categories: kNotWritten), so a
    // caller can tell them from a written 0.
    std::array<double, N> w1, w2, w3, util, w4, utilHour, vd, me, support, decelTime, decel, angle,
        stroke, weMin, weMax, price, priceWeb;
    for (std::array<double, N>* column : {&w1, &w2, &w3, &util, &w4, &utilHour, &vd, &me, &support,
                                          &decelTime, &decel, &angle, &stroke, &weMin, &weMax,
                                          &price, &priceWeb})
        column->fill(std::numeric_limits<double>::quiet_NaN());
    std::array<int32_t, N> category;
    category.fill(kNotWritten);
    int32_t count = 0;
    int32_t error = 0;

    // These UTF-16 copies must outlive the call, because only their c_str() pointers are passed.
    const std::u16string caseId = a.caseId.toStdU16String();
    const std::u16string env = a.environment.toStdU16String();
    const std::u16string currency = a.currency.toStdU16String();
    api.Qelapplication(caseId.c_str(), env.c_str(), currency.c_str(), a.category, a.cycles,
                       a.absorbers, a.angular, 0, a.hitMode, a.orderId, a.mass1, a.mass2,
                       a.stroke, a.temperature, a.values.data(),
                       static_cast<int32_t>(a.values.size()) - 1, &count, article.data(), High,
                       w1.data(), High, w2.data(), High, w3.data(), High, util.data(), High,
                       w4.data(), High, utilHour.data(), High, vd.data(), High, me.data(), High,
                       support.data(), High, decelTime.data(), High, decel.data(), High,
                       angle.data(), High, stroke.data(), High, weMin.data(), High, weMax.data(),
                       High, price.data(), High, priceWeb.data(), High, notes.data(), High,
                       picture.data(), High, spare.data(), High, category.data(), High, &error);

    RawAnswer answer;
    answer.error = error;
    if (error != 0) {
        // The rows of a failed calculation are kept as the library wrote them (qelcalc prints
        // them), but copyIntoTable lets none of them reach a table: they are no offer.
        const char16_t* why = api.QelgetLastFailure ? api.QelgetLastFailure() : nullptr;
        answer.failure = why && *why ? QString::fromUtf16(why)
                                     : QStringLiteral("the calculation library reports error "
                                                      "code %1")
                                           .arg(error);
    }
    // The count is clamped to 0..N, so a negative or too large count from the library never
    // indexes past the rows.
    answer.count = std::clamp(count, 0, N);
    for (int i = 0; i < answer.count; ++i) {
        const auto k = static_cast<size_t>(i);
        RawRow& raw = answer.rows[k];
        // The library's strings are copied into QStrings here, one per written row.
        raw.article = text(article[k]);
        raw.notes = text(notes[k]);
        raw.priceWeb = priceWeb[k];
        ResultRow& r = raw.figures;
        // The raw designation stays empty; copyIntoTable builds it from the article with the
        // special-type marker replaced.
        r.designation.clear();
        r.W1 = w1[k];
        r.W2 = w2[k];
        r.W3 = w3[k];
        r.util = util[k];
        r.W4 = w4[k];
        r.utilHour = utilHour[k];
        r.impactSpeed = vd[k];
        r.effectiveMass = me[k];
        r.supportForce = support[k];
        r.decelTime = decelTime[k];
        r.price = price[k];
        r.deceleration = decel[k];
        r.angle = angle[k];
        r.stroke = stroke[k];
        r.weMin = weMin[k];
        r.weMax = weMax[k];
        r.category = category[k];
        r.picture = text(picture[k]);
    }
    return answer;
}

EngineAnswer runCalculation(const QellibApi& api, const EngineArguments& a, int dataUnit,
                            ResultTable& table) {
    // The same as runRawCalculation followed by copyIntoTable, with the absorber count that was
    // passed to the engine.
    return copyIntoTable(runRawCalculation(api, a), a.absorbers, dataUnit, table);
}

EngineAnswer copyIntoTable(const RawAnswer& raw, int absorbers, int dataUnit, ResultTable& table) {
    // The table is reset before the failure check, so a failed or refused calculation leaves no
    // rows from an earlier one.
    ResetResultTable(table);
    EngineAnswer answer;
    answer.error = raw.error;
    answer.failure = raw.failure;
    if (answer.failed())
        return answer;
    answer.count = raw.count;
    for (int i = 0; i < raw.count; ++i) {
        const RawRow& from = raw.rows[static_cast<size_t>(i)];
        // Table rows are 1-based: raw row 0 goes to table row 1.
        ResultRow& r = table.row(i + 1);
        r = from.figures;
        // The window's table holds 0 where the library wrote nothing.
        for (double* v : {&r.W1, &r.W2, &r.W3, &r.util, &r.W4, &r.utilHour, &r.impactSpeed,
                          &r.effectiveMass, &r.supportForce, &r.decelTime, &r.price,
                          &r.deceleration, &r.angle, &r.stroke, &r.weMin, &r.weMax})
            if (std::isnan(*v))
                *v = 0;
        if (r.category == kNotWritten)
            r.category = 0;
        r.designation = replaceSpecialTypeMarker(from.article);
        r.noteMarkers = from.notes;
        r.absorberCount = absorbers;
        // The note text is built from the support force after NaN has been turned into 0, in unit
        // system dataUnit and for the given absorber count.
        r.notes = replaceNoteMarkers(from.notes, r.supportForce, dataUnit, absorbers);
    }
    return answer;
}

// args is taken by value, so the stroke probes below leave the caller's arguments unchanged.
ResultRow knownLoadFigures(const QellibApi& api, EngineArguments args, int dataUnit) {
    constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    ResultRow out;
    for (double* v : {&out.W1, &out.W2, &out.W3, &out.util, &out.W4, &out.utilHour,
                      &out.impactSpeed, &out.effectiveMass, &out.supportForce, &out.decelTime,
                      &out.deceleration, &out.angle})
        *v = kUnknown;
    const int c = args.category;
    // Only categories 0, 1, 2 and 4 are probed. Any other category returns every figure unknown
    // without calling the library.
    if (c != 0 && c != 1 && c != 2 && c != 4)
        return out;
    // Two strokes far apart in the window's stroke unit.
    ResultTable first, second;
    // The two runs differ only in stroke, so any figure that changes between them depends on the
    // stroke.
    args.stroke = 10;
    runCalculation(api, args, dataUnit, first);
    args.stroke = 50;
    runCalculation(api, args, dataUnit, second);
    // Only the first table row of each probe is compared.
    const ResultRow& a = first.row(1);
    const ResultRow& b = second.row(1);
    // A product found at a given stroke (not expected when none fits "Auto") says nothing about
    // the load alone.
    const QString special = TranslateKey(u"sondertype");
    // Both probes must give the special-type designation in row 1. If either found a product,
    // every figure stays NaN.
    if (a.designation != special || b.designation != special)
        return out;
    // A figure is kept only when it is finite and equal at both strokes. Example: impact speed 1.2
    // at both is kept; deceleration 30 against 6 becomes NaN.
    const auto same = [&](double x, double y) { return x == y && std::isfinite(x) ? x : kUnknown; };
    out.W1 = same(a.W1, b.W1);
    out.W2 = same(a.W2, b.W2);
    out.W3 = same(a.W3, b.W3);
    out.W4 = same(a.W4, b.W4);
    out.impactSpeed = same(a.impactSpeed, b.impactSpeed);
    out.effectiveMass = same(a.effectiveMass, b.effectiveMass);
    out.supportForce = same(a.supportForce, b.supportForce);
    out.decelTime = same(a.decelTime, b.decelTime);
    out.deceleration = same(a.deceleration, b.deceleration);
    out.angle = same(a.angle, b.angle);
    return out;
}

// Any finite value counts as known, including 0; only NaN and the infinities are unknown.
bool figureKnown(double v) { return std::isfinite(v); }

} // namespace bridge
