// SPDX-License-Identifier: MIT
// The stroke lists of the calculation window: one list per stroke-list kind and stroke unit,
// fetched once from the calculation library, each beginning with "Auto".
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

namespace qelload {
struct QellibApi;
}
using QellibApi = qelload::QellibApi;

namespace bridge {

class StrokeLists {
public:
    // The kinds the window asks for: 0 recommendation, 11 recommendation for an emergency stop,
    // 1 soft contact, 2 adjustable, 3 Talix.
    static constexpr int kKinds[] = {0, 11, 1, 2, 3};

    // Fetches every kind in millimetres ("stroke_nominal", stroke unit 1) and in inches
    // ("stroke_inchnom", stroke unit 2).
    void fetch(const QellibApi& api);
    // The list of a kind and stroke unit; empty when it was never fetched.
    QStringList list(int kind, int strokeUnit) const;
    void set(int kind, int strokeUnit, QStringList entries);

private:
    std::map<std::pair<int, int>, QStringList> m_lists;
};

// The stroke-list kind the stroke box shows for a product group; nullopt for the groups whose
// box is emptied (Korvanter, Quon and the clamping group).
std::optional<int> strokeListKind(int groupCode, bool emergencyStop);

// A sort-order menu holds at most nine entries.
inline constexpr int kMaxSortOrders = 9;

// The sort-order texts (translation keys) of the shock absorbers or of the Talix dampers; the
// first kMaxSortOrders of what the library returns.
QStringList fetchOrderBy(const QellibApi& api, bool talix);

} // namespace bridge
