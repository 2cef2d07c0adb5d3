// SPDX-License-Identifier: MIT
// One call of Qelapplication through the C interface with marked result arrays, for the tests
// of the library bound by file name.
#pragma once

#include "QellibLoader.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace qeltest {

inline constexpr double kMark = -777.0;       // a cell the library must not touch
inline constexpr int32_t kIntMark = -777;
inline const char16_t* const kTextMark = u"untouched";

// The result arrays of one call, each `rows` long plus guard cells behind them.
struct Call {
    static constexpr int kGuard = 4;
    int rows;
    int32_t count = kIntMark, error = kIntMark;
    std::vector<const char16_t*> article, notes, picture, spare;
    std::vector<double> W1, W2, W3, util, W4, utilHour, vD, me, support, decelTime, decel, angle,
        stroke, weMin, weMax, price, priceWeb;
    std::vector<int32_t> category;

    explicit Call(int rows_) : rows(rows_) {
        const size_t n = static_cast<size_t>(rows + kGuard);
        for (auto* v : {&article, &notes, &picture, &spare})
            v->assign(n, kTextMark);
        for (auto* v : {&W1, &W2, &W3, &util, &W4, &utilHour, &vD, &me, &support, &decelTime,
                        &decel, &angle, &stroke, &weMin, &weMax, &price, &priceWeb})
            v->assign(n, kMark);
        category.assign(n, kIntMark);
    }

    // Every cell from `from` on still holds its mark.
    bool untouchedFrom(size_t from) const {
        for (size_t i = from; i < W1.size(); ++i) {
            for (const auto* v : {&W1, &W2, &W3, &util, &W4, &utilHour, &vD, &me, &support,
                                  &decelTime, &decel, &angle, &stroke, &weMin, &weMax, &price,
                                  &priceWeb})
                if ((*v)[i] != kMark)
                    return false;
            for (const auto* v : {&article, &notes, &picture, &spare})
                if ((*v)[i] != kTextMark)
                    return false;
            if (category[i] != kIntMark)
                return false;
        }
        return true;
    }
};

struct Inputs {
    std::u16string caseId = u"6";
    std::u16string env = u"0000011";
    std::u16string currency = u"EUR";
    int32_t category = 4, xtmp = 1, number = 1, opt = 0, hitMode = 0;
    double mass1 = 10, mass2 = 0, stroke = 50, temperature = 20;
    std::vector<double> values{0.5, 0, 0, 0, 0};
};

// Qelapplication with `high` for every result array, `w1High` for resW1 alone.
inline void runApplication(const qelload::QellibApi& api, const Inputs& in, Call& c, int32_t high,
                           int32_t w1High) {
    api.Qelapplication(
        in.caseId.c_str(), in.env.c_str(), in.currency.c_str(), in.category, in.xtmp, in.number,
        in.opt, 0, in.hitMode, 0, in.mass1, in.mass2, in.stroke, in.temperature,
        in.values.data(), static_cast<int32_t>(in.values.size()) - 1, &c.count, c.article.data(),
        high, c.W1.data(), w1High, c.W2.data(), high, c.W3.data(), high, c.util.data(), high,
        c.W4.data(), high, c.utilHour.data(), high, c.vD.data(), high, c.me.data(), high,
        c.support.data(), high, c.decelTime.data(), high, c.decel.data(), high, c.angle.data(),
        high, c.stroke.data(), high, c.weMin.data(), high, c.weMax.data(), high,
        c.price.data(), high, c.priceWeb.data(), high, c.notes.data(), high, c.picture.data(),
        high, c.spare.data(), high, c.category.data(), high, &c.error);
}

} // namespace qeltest
