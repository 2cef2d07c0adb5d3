// SPDX-License-Identifier: MIT
#include "StrokeLists.hpp"

#include "ProductGroup.hpp"
#include "QelAbiLists.hpp"
#include "core/LibraryBinder.hpp"

namespace bridge {

// Returns at once when the library offers no QelgetStrokes, so m_lists keeps whatever it held and
// list() gives empty lists for kinds never fetched.
void StrokeLists::fetch(const QellibApi& api) {
    if (!api.QelgetStrokes)
        return;
    // Stroke unit 1 reads the column stroke_nominal and unit 2 reads stroke_inchnom; each of the
    // five kinds is fetched for both, giving ten lists.
    for (int unit : {1, 2}) {
        const char16_t* column = unit == 1 ? u"stroke_nominal" : u"stroke_inchnom";
        for (int kind : kKinds) {
            QelStringList* l = qel::abi::newStringList();
            api.QelgetStrokes(kind, column, l);
            QStringList entries = takeStringList(l);
            // "Auto" is prepended only when it is not already first, so a library list that starts
            // with it does not get it twice; an empty result becomes just ["Auto"].
            if (entries.isEmpty() || entries.front() != u"Auto")
                entries.prepend(QStringLiteral("Auto"));
            set(kind, unit, std::move(entries));
        }
    }
}

QStringList StrokeLists::list(int kind, int strokeUnit) const {
    // A missing (kind, strokeUnit) pair yields an empty list rather than inserting one, which
    // keeps list() const.
    const auto it = m_lists.find({kind, strokeUnit});
    return it == m_lists.end() ? QStringList() : it->second;
}

void StrokeLists::set(int kind, int strokeUnit, QStringList entries) {
    // Replaces any earlier list stored for the same pair.
    m_lists[{kind, strokeUnit}] = std::move(entries);
}

std::optional<int> strokeListKind(int groupCode, bool emergencyStop) {
    // Only the recommendation group looks at emergencyStop (11 with it, 0 without); unlisted group
    // codes give nullopt.
    switch (groupCode) {
    case kEmpfehlung:
        return emergencyStop ? 11 : 0;
    case kSoftContact:
        return 1;
    case kEinstellbar:
        return 2;
    case kTalix:
        return 3;
    default:
        return std::nullopt;
    }
}

QStringList fetchOrderBy(const QellibApi& api, bool talix) {
    // A missing library function gives an empty list; e.g. twelve returned keys are cut to the
    // first nine.
    const auto fn = talix ? api.QelgetOrderBy2 : api.QelgetOrderBy;
    if (!fn)
        return {};
    QelStringList* l = qel::abi::newStringList();
    fn(l);
    QStringList keys = takeStringList(l);
    if (keys.size() > kMaxSortOrders)
        keys.resize(kMaxSortOrders);
    return keys;
}

} // namespace bridge
