// SPDX-License-Identifier: MIT
// Accessory lists of the result rows: the accessory statement of the settings table, run once
// per row with the row's designation and accessory class, and the suitability code of every
// accessory under the operating conditions of the calculation.
#include "productdata.hpp"

#include "Locations.hpp"
#include "TableFile.hpp"
#include "sqlfill.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace qelcat {

namespace {

// True for an empty text and for one made only of spaces, tabs, carriage returns and line feeds,
// so "" and " \t" both count as blank.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Compares only the prefix's length of characters, so an empty prefix matches any text; this is
// how rules with "" apply to every product.
bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Accessories that a product cannot carry above an energy per stroke (J). An empty prefix
// applies to every product.
struct EnergyRule {
    const char* accessory;
    const char* productPrefix;
    double maxW3;
};
// Checked in order, and the first rule whose accessory equals the article exactly, whose product
// prefix matches and whose limit is exceeded excludes the accessory.
constexpr std::array<EnergyRule, 14> kEnergyRules = {{
    {"R (ZWX38)", "ZWX38-700", 42000},
    {"R (ZWX38)", "ZWX38-800", 37100},
    {"R (ZWX50)", "ZWX50-700", 98000},
    {"R (ZWX50)", "ZWX50-800", 88000},
    {"R (ZWX50)", "ZWX50-1000", 73600},
    {"R (ZWX63)", "ZWX63-1200", 181100},
    {"FF150", "", 14},
    {kFF150Number, "", 14},
    {"FF225", "", 33},
    {kFF225Number, "", 33},
    {"FF600", "", 68},
    {kFF600Number, "", 68},
    {"HF14", "", 17},
    {"HF (150-190)", "", 17},
}};

} // namespace

// Builds the code in five steps, where "0" means unsuitable. The article only seeds the code so
// that it is not "0"; step 3 then replaces it with a column of the record, and later steps may
// narrow it.
std::string suitabilityCode(const qel::CalcState& s, int row, const AccessoryRecord& record) {
    const qel::Candidate& c = s.slot(row);
    const std::string& product = c.CandArticle;
    std::string code = record.article;

    // 1. Energy limits of single accessories.
    for (const EnergyRule& rule : kEnergyRules) {
        // Example: "R (ZWX50)" on product "ZWX50-800…" with CandW3 of 90000 exceeds 88000 and
        // gives "0"; at 88000 exactly it passes, since the test is strict.
        if (record.article == rule.accessory && startsWith(product, rule.productPrefix) &&
            c.CandW3 > rule.maxW3) {
            code = "0";
            break;
        }
    }
    // 2. Temperature ranges of the cushion caps and the rebound collars.
    const std::string& a = record.article;
    // The bounds are exclusive: at 80 or -20 degrees an FF cap is kept, and at 81 it gets "0".
    if ((a == "FF33" || a == "FF45" || a == "FF64") && (s.Temperature > 80 || s.Temperature < -20))
        code = "0";
    if ((a == "RZ33" || a == "RZ45") && (s.Temperature > 70 || s.Temperature < -20))
        code = "0";

    // 3. The options of the calculation.
    if (code != "0") {
        // With neither coolant nor dirt, sensing wins over the pressure chamber, and the standard
        // column applies only when both are off.
        if (!s.EnvCoolant && !s.EnvDirt) {
            if (s.EnvSensing)
                code = record.electrical;
            else if (s.EnvPressureChamber)
                code = record.pressure;
            else
                code = record.standard;
        } else {
            bool settled = false;
            // With coolant on, the cool column applies unless dirt is also on and the record's
            // dirt column is "0". With coolant and dirt both on and dirt "0", the code always ends
            // as "0" through the next branch.
            if (s.EnvCoolant && (record.dirt != "0" || !s.EnvDirt)) {
                code = record.cool;
                settled = true;
            }
            // Dirt alone takes the dirt column. With coolant also on, a cool column of "0"
            // excludes the accessory.
            if (!settled && s.EnvDirt)
                code = (record.cool != "0" || !s.EnvCoolant) ? record.dirt : std::string("0");
        }
    }
    // 4. Side load beyond the permissible angle.
    if (code != "0") {
        const double angle = c.CandSwingAngle;
        // Applies only when the swing angle exceeds either limit. A blank sideload column leaves
        // the code as it stands.
        if ((angle > c.CandAlphaMax || angle > c.CandAlphaLimit) && !isBlank(record.sideload)) {
            // Beyond a positive CandAlphaBv, a sideload value of "1" becomes "0"; otherwise the
            // sideload column's own code is used.
            if (angle > c.CandAlphaBv && c.CandAlphaBv > 0 && record.sideload == "1")
                code = "0";
            else
                code = record.sideload;
        }
    }
    // 5. Energy per hour beyond the plain rating.
    if (code != "0" && c.CandW4 > c.CandW41) {
        // Between CandW41 and CandW42 the w42 column decides, and above CandW42 the w43 column
        // does; a blank column keeps the earlier code.
        const std::string& byLoad = c.CandW4 > c.CandW42 ? record.w43 : record.w42;
        if (!isBlank(byLoad))
            code = byLoad;
    }
    return code;
}

// Reads the accessory statement from the first matching settings row and fills in the currency.
// Edition 3 renames the article column. The result goes to both tmp_sql and m_accessorySql.
void TdmProducts::preselect_accessories(int tmp_PROG_VERSION, const std::string& tmp_Waehrung,
                                        std::string& tmp_sql) {
    dbc::Query& q = m_adsqPreselect;
    q.close();
    tmp_sql.clear();
    m_accessorySql.clear();
    const bool old = m_state.OldTypes;
    // The same suffix selects the accessory tables whose passwords accessoryList gives.
    m_accessorySuffix = old ? kObsSuffix : "";
    try {
        const std::string settingsTable = "calc_settings1" + m_accessorySuffix;
        q.setFolder(statementFolder(kAliasTables, kFolderTables));
        q.setSql(std::string("select sql_statement,factor1,factor2,factor3,min_capacity,"
                             "min_results,max_results,check_class from ") +
                 settingsTable + " where ((sql_group='accessories') and (active=True)" +
                 "and ((version=0) or (version=2))" + ")");
        givePasswords(q, {settingsTable});
        q.open();
        q.first();
        // Only the first record counts; with none, the statement stays empty and every later
        // accessoryList returns an empty list.
        std::string sql = q.eof() ? std::string() : q.text("sql_statement");
        q.close();
        // Checked only after the settings read, so a bad currency also ends with an empty
        // statement and a noted failure.
        if (!isCurrencyCode(tmp_Waehrung))
            throw std::invalid_argument("\"" + tmp_Waehrung + "\" is not a currency code");
        replaceAll(sql, "_def_Currency", tmp_Waehrung);
        if (tmp_PROG_VERSION == 3)
            replaceColumn(sql, "t1.article", "t1.article_NA");
        tmp_sql = sql;
    } catch (const std::exception& e) {
        tmp_sql.clear();
        q.close();
        noteFailure(e.what());
    }
    // Assigned after the try, so any failure leaves the stored statement empty.
    m_accessorySql = tmp_sql;
    m_adsqAccessories.close();
    m_adsqAccessories.setFolder(dbc::locationFolder(kAliasAccessories, kFolderAccessories));
}

// Fills the statement with the slot's designation and class, then reads one entry per record and
// grades each with suitabilityCode. Any exception empties the whole list; only the first failure
// is kept.
AccessoryList TdmProducts::accessoryList(int row, const std::string& separator) {
    const qel::Candidate* c = m_state.slotOrNull(row);
    if (c == nullptr || isBlank(m_accessorySql))
        return {};
    AccessoryList list;
    dbc::Query& q = m_adsqAccessories;
    try {
        // The designation and the class are the catalogue's own, but they still enter the
        // statement only as quoted text values.
        std::string sql = m_accessorySql;
        replaceWithLiteral(sql, "_typeshock", c->CandArticle);
        replaceWithLiteral(sql, "_classaccs", c->CandAccClass);
        if (isBlank(sql))
            return {};
        q.close();
        q.setSql(sql);
        givePasswords(q, {"accclasses" + m_accessorySuffix, "accs" + m_accessorySuffix,
                          "accslist" + m_accessorySuffix});
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            AccessoryEntry e;
            e.article = q.text("article");
            // The first record with an empty article ends the list, and the records after it are
            // dropped.
            if (e.article.empty())
                break;
            e.description = q.text("bez");
            e.price = displayPrice(q.number("price"), separator);
            // -1 marks a missing price; priced() in accessoryFor treats it as no price.
            e.listPrice = q.isNull("price") ? -1 : q.number("price");
            e.priceWeb =
                q.isNull("priceweb") ? "99999" : displayPrice(q.number("priceweb"), separator);
            e.leadTime = q.text("leadtime");
            e.typeExt = q.text("typeext");
            e.picture = q.text("picname");
            AccessoryRecord r;
            r.article = e.article;
            r.standard = q.text("standard");
            r.pressure = q.text("pressure");
            r.electrical = q.text("electrical");
            r.cool = q.text("cool");
            r.dirt = q.text("dirt");
            r.sideload = q.text("sideload");
            r.w42 = q.text("w42");
            r.w43 = q.text("w43");
            e.code = suitabilityCode(m_state, row, r);
            list.push_back(std::move(e));
        }
    } catch (const std::exception& e) {
        list.clear();
        noteFailure(e.what());
    }
    q.close();
    return list;
}

std::vector<AccessoryList> TdmProducts::accessoriesOfRows(int edition, const std::string& currency,
                                                          const std::string& separator) {
    // Alive for the whole row loop, so every accessoryList call shares it.
    const dbc::StatementBatch batch; // each file checked once for all statements of the call
    m_failure.clear();
    std::string sql;
    preselect_accessories(edition, currency, sql);
    std::vector<AccessoryList> rows;
    // The rows the last calculation returned; limit calls move CandidateIndex but not these.
    const int count = std::clamp(m_state.CandidateRows, 0, qel::kCandidateSlots);
    for (int row = 1; row <= count; ++row) {
        // Each group keeps the read order. Entries without a type extension whose code is not "1",
        // "2" or "0" are left out.
        const AccessoryList all = accessoryList(row, separator);
        // Type extensions first, then the suitable grades "1" and "2", then the unsuitable "0".
        AccessoryList ordered;
        for (const AccessoryEntry& e : all)
            if (!isBlank(e.typeExt))
                ordered.push_back(e);
        for (const char* grade : {"1", "2", "0"})
            for (const AccessoryEntry& e : all)
                if (isBlank(e.typeExt) && e.code == grade)
                    ordered.push_back(e);
        rows.push_back(std::move(ordered));
    }
    m_adsqAccessories.close();
    return rows;
}

std::optional<qel::PricedAccessory> TdmProducts::accessoryFor(qel::CalcState& s, int slot,
                                                             qel::AccessoryNeed need,
                                                             const std::string& currency) {
    // Answers only for this module's own state and an existing slot.
    if (&s != &m_state || m_state.slotOrNull(slot) == nullptr)
        return std::nullopt;
    // The statement is prepared once per currency. preselect resets m_pricing, so new candidates
    // are read again.
    if (!m_pricing.ready || m_pricing.currency != currency) {
        const std::string failure = m_failure;
        std::string sql;
        // Called for its effect on m_accessorySql; the filled sql string itself is not used.
        preselect_accessories(1, currency, sql);
        m_pricing = PricingLists{};
        m_pricing.ready = true;
        m_pricing.currency = currency;
        m_failure = failure; // the calculation's own failure stays the one reported
    }
    auto found = m_pricing.rows.find(slot);
    if (found == m_pricing.rows.end()) {
        const std::string failure = m_failure;
        // Each slot's list is read once and cached; its failure note is discarded so that the
        // calculation's own failure stays the one reported.
        found = m_pricing.rows.emplace(slot, accessoryList(slot, ".")).first;
        m_failure = failure;
    }
    const char* family = "";
    switch (need) {
    case qel::AccessoryNeed::OilTank: family = "OT"; break;
    case qel::AccessoryNeed::OilCircuit: family = "OK"; break;
    case qel::AccessoryNeed::AirPurgeAdapter: family = "SLA"; break;
    case qel::AccessoryNeed::PinGuide: family = "BV"; break;
    case qel::AccessoryNeed::ProtectiveCap: family = "FF"; break;
    case qel::AccessoryNeed::SwitchHead: family = "SK"; break;
    case qel::AccessoryNeed::SwitchSleeve: family = "SH"; break;
    case qel::AccessoryNeed::Flange: family = "FL"; break;
    }
    // Lower is better: "1" gives 0, "2" gives 1, and anything else gives 2.
    const auto grade = [](const std::string& code) {
        return code == "1" ? 0 : code == "2" ? 1 : 2;
    };
    const auto priced = [](double p) { return p >= 0 && p != qel::kPriceOnRequest; };
    const AccessoryEntry* best = nullptr;
    // A better grade always wins; within a grade, the lowest real price wins, and ties keep the
    // earlier entry. Example: FF codes "2" at 10 and "1" at 50 give the "1" entry; two "1" entries
    // at 50 and 30 give the one at 30.
    for (const AccessoryEntry& e : found->second) {
        if (!isBlank(e.typeExt) || !startsWith(e.article, family))
            continue;
        if (best == nullptr) {
            best = &e;
            continue;
        }
        const int g = grade(e.code), bg = grade(best->code);
        if (g != bg) {
            if (g < bg)
                best = &e;
            continue;
        }
        if (priced(e.listPrice) && (!priced(best->listPrice) || e.listPrice < best->listPrice))
            best = &e;
    }
    if (best == nullptr)
        return std::nullopt;
    // A best entry without a real price is returned with kPriceOnRequest.
    return qel::PricedAccessory{best->article,
                                priced(best->listPrice) ? best->listPrice : qel::kPriceOnRequest};
}

} // namespace qelcat
