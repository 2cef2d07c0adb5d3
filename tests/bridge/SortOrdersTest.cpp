// SPDX-License-Identifier: MIT
// The sort orders of the calculation window's two sort menus, as the library names them.
#include "bridge/StrokeLists.hpp"

#include "QelAbiLists.hpp"
#include "QellibLoader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

int g_count = 0; // how many sort orders the fake library returns

int32_t fakeOrderBy(QelStringList* list) {
    for (int i = 1; i <= g_count; ++i)
        qel::abi::addText(list, u"order" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    return 0;
}

TEST(SortOrders, AMenuTakesAtMostNineOfWhatTheLibraryReturns) {
    qelload::QellibApi api;
    api.QelgetOrderBy = &fakeOrderBy;
    api.QelgetOrderBy2 = &fakeOrderBy;
    struct Case {
        int returned;
        int shown;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{9, 9}, Case{10, 9}, Case{12, 9}}) {
        SCOPED_TRACE(c.returned);
        g_count = c.returned;
        for (bool talix : {false, true}) {
            const QStringList keys = bridge::fetchOrderBy(api, talix);
            ASSERT_EQ(keys.size(), c.shown);
            if (c.shown > 0) {
                EXPECT_EQ(keys.front(), QStringLiteral("order1"));
                EXPECT_EQ(keys.back(), QStringLiteral("order%1").arg(c.shown % 10));
            }
        }
    }
    EXPECT_EQ(bridge::kMaxSortOrders, 9);
    // A library without the export gives no entries.
    EXPECT_TRUE(bridge::fetchOrderBy(qelload::QellibApi{}, false).isEmpty());
}

} // namespace
