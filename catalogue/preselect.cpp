// SPDX-License-Identifier: MIT
// The preselection: the settings row of the product group, its statement completed with the
// options, prices and stroke conditions of the call, and the record loop that hands every
// record to the rating.
#include "productdata.hpp"

#include "Locations.hpp"
#include "TableFile.hpp"
#include "QueryRecord.hpp"
#include "sqlfill.hpp"

#include <array>
#include <stdexcept>

namespace qelcat {

namespace {

constexpr const char* kSettingsColumns1 =
    "select sql_statement,factor1,factor2,factor3,min_capacity,min_results,max_results,"
    "check_class from ";
constexpr const char* kSettingsColumns2 =
    "select sql_statement,factor1,factor2,factor3,min_capacity,min_results,max_results from ";

char charAt(const std::string& text, size_t pos) { return pos < text.size() ? text[pos] : '\0'; }

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The region placeholders and their numbers per price region (environment position 5);
// 0 leaves the placeholder in the statement.
constexpr std::array<const char*, 9> kRegionTokens = {
    "_def_EU0", "_def2_EU0", "_def3_EU0", "_def_EU1", "_def2_EU1",
    "_def3_EU1", "_def_EU2", "_def2_EU2", "_def3_EU2"};

struct RegionRow {
    char region;
    std::array<int, 9> numbers;
};
constexpr std::array<RegionRow, 7> kRegionTable = {{
    {'0', {40, 70, 44, 41, 71, 45, 42, 72, 46}},
    {'1', {30, 60, 30, 31, 61, 31, 32, 62, 32}},
    {'2', {50, 50, 57, 51, 51, 58, 52, 52, 59}},
    {'3', {40, 80, 44, 41, 81, 45, 42, 82, 46}},
    {'4', {150, 150, 0, 151, 151, 0, 152, 152, 0}},
    {'5', {140, 180, 0, 141, 181, 0, 142, 182, 0}},
    {'6', {40, 90, 57, 41, 91, 58, 42, 92, 59}},
}};

void replaceRegions(std::string& sql, char region) {
    for (const RegionRow& row : kRegionTable) {
        if (row.region != region)
            continue;
        for (size_t i = 0; i < kRegionTokens.size(); ++i)
            if (row.numbers[i] != 0)
                replaceAll(sql, kRegionTokens[i], std::to_string(row.numbers[i]));
    }
}

const char* optionText(bool on, const char* condition) { return on ? condition : ""; }

// Tables a candidate statement may read, with the older-types variant where one exists.
std::vector<std::string> productTables(bool oldTypes) {
    std::vector<std::string> tables;
    for (const char* t : {"Recommend", "Adjust", "Softcontact", "Emergency", "Clamping", "Quon",
                          "Korvanter", "Talix", "Talix_Curves", "articleslist",
                          "articlesintlist"})
        tables.push_back(tableVariant(t, oldTypes));
    return tables;
}

} // namespace

void TdmProducts::preselect(const qel::PreselectArgs& a) {
    m_pricing = PricingLists{}; // new candidates: their accessory lists are read again
    preselect_data(a.environment, a.currency, a.category, a.xtmp, a.opttmp, a.xtmp1, a.orderid,
                   a.stroke, a.temperature);
}

void TdmProducts::loadSettingsAndStatement(const std::string& env, const std::string& currency,
                                           int category, int xtmp, int orderid, double stroke,
                                           double temperature, bool& opened) {
    qel::CalcState& s = m_state;
    dbc::Query& q = m_adsqPreselect;
    PreselectTrace& t = m_trace;
    const bool inch = charAt(env, 6) == '2';
    const char region = charAt(env, 5);
    const bool exportRegion = region == '4' || region == '5';

    std::string strokeColumn = inch ? "stroke_inchnom" : "stroke_nominal";
    const std::string suffix = s.OldTypes ? kObsSuffix : "";
    std::string folder = statementFolder(kAliasTables, kFolderTables);

    // The settings group of the category and the conditions of the call.
    std::string settingsStatement;
    bool currentSettings = false;
    if (category >= 0 && category <= 3) {
        t.settingsTable = "calc_settings1" + suffix;
        currentSettings = true;
        std::string group;
        std::string groupSuffix = exportRegion ? "_e" : "";
        switch (category) {
        case 0:
            group = xtmp != 0 ? "recommended" : "emergency";
            groupSuffix = s.AdjustGroup ? "_adj" : "";
            if (s.HitMode == 2)
                groupSuffix = "_opt";
            if (exportRegion)
                groupSuffix = "_e" + groupSuffix;
            break;
        case 1: group = "softcontact"; break;
        case 2: group = "adjustables"; break;
        default: group = "talix"; break;
        }
        settingsStatement = kSettingsColumns1 + t.settingsTable + " where ((sql_group='" + group +
                            groupSuffix + "') and (active=True)" +
                            "and ((version=0) or (version=2))" + ")";
    } else {
        t.settingsTable = "calc_settings";
        std::string group;
        if (category == 4) {
            group = "korvanter";
            folder = dbc::ResolveAliasPath(dbc::aliasPath(kAliasTables));
            if (!inch)
                strokeColumn = "stroke";
        } else if (category >= 5 && category <= 8) {
            group = "clamping" + std::to_string(category);
            if (!inch)
                strokeColumn = "stroke";
        } else if (category == 20) {
            group = "quon20";
            strokeColumn = inch ? "stroke_inchnom" : "thread";
        }
        if (!group.empty())
            settingsStatement = kSettingsColumns2 + t.settingsTable + " where ((sql_group='" +
                                group + "') and (active=True))";
    }
    t.folder = folder;
    t.settingsStatement = settingsStatement;
    if (settingsStatement.empty())
        throw std::invalid_argument("the catalogue has no settings group for category " +
                                    std::to_string(category));

    // The settings row: only the first record counts. It and the order clause are the same at
    // every calculation of the group while the settings table stays as it is, so their rows are
    // kept.
    q.close();
    q.setStreaming(false);
    struct KeepOnlyHere {
        dbc::Query& query;
        ~KeepOnlyHere() { query.setKeepResult(false); }
    } keepOnlyHere{q}; // the query serves other statements after this one
    q.setKeepResult(true);
    q.setFolder(folder);
    q.setSql(settingsStatement);
    givePasswords(q, {t.settingsTable});
    q.open();
    q.first();
    std::string candidate;
    if (!q.eof()) {
        candidate = q.text("sql_statement");
        s.Factor1 = q.number("factor1");
        s.Factor2 = q.number("factor2");
        s.Factor3 = q.number("factor3");
        s.MinCapacity = q.number("min_capacity");
        s.MinResults = static_cast<int>(q.integer("min_results"));
        s.MaxResults = static_cast<int>(q.integer("max_results"));
        if (currentSettings)
            s.CheckClass = q.logical("check_class");
    }

    // The order clause.
    const std::string orderGroup = category == 3 ? "ordertalix" : "order";
    q.close();
    q.setSql("select sql_statement,factor2 from " + t.settingsTable + " where (sql_group='" +
             orderGroup + "' and (active=True) and (factor1= " + std::to_string(orderid) + "))");
    q.open();
    q.first();
    std::string order = q.eof() ? std::string() : q.text("sql_statement");
    // factor2 = 1: the sizing guidance's recommended row goes first.
    s.RecommendedFirst = !q.eof() && q.number("factor2") == 1;
    q.close();

    // The placeholders, in this order.
    if (category >= 0 && category <= 2)
        replaceRegions(candidate, region);
    replaceAll(candidate, "_temperature", sqlNumber(temperature));
    replaceAll(candidate, "_opt_lubricant",
               optionText(charAt(env, 0) == '1', " and (t1.opt_lubricant= True)"));
    replaceAll(candidate, "_def_category2",
               charAt(env, 1) == '2' ? "t1.category2=4" : "t1.category2=0");
    replaceAll(candidate, "_opt_dirt", optionText(charAt(env, 2) == '1', " and (t1.opt_dirt= True)"));
    replaceAll(candidate, "_opt_signal",
               optionText(charAt(env, 3) == '1', " and (t1.opt_signal= True)"));
    replaceAll(candidate, "_opt_pressure",
               optionText(charAt(env, 4) == '1', " and (t1.opt_pressure= True)"));

    const bool given = stroke != 0;
    if (category >= 0 && category <= 4) {
        replaceAll(candidate, "_stroke",
                   given ? " and (t1." + strokeColumn + "= " + sqlNumber(stroke) + ")" : "");
    } else if (category != 20) {
        replaceAll(candidate, "_stroke",
                   given ? " and (t1." + strokeColumn + ">= " + sqlNumber(stroke) + ")" : "");
        replaceAll(candidate, "_airpressure", charAt(env, 4) == '1' ? "6000" : "4000");
    } else {
        std::string condition;
        if (given && strokeColumn == "thread")
            condition = " and (t1.thread= '" + displayNumber(stroke, ",") + "')";
        else if (given)
            condition = " and (t1." + strokeColumn + "= " + sqlNumber(stroke) + ")";
        replaceAll(candidate, "_thread", condition);
        order.clear();
    }
    t.candidateStatement = candidate;
    t.orderStatement = order;
    if (isBlank(candidate))
        return; // no statement: no records

    // The currency goes into the statement text: only a plain code of letters may.
    if (!isCurrencyCode(currency))
        throw std::invalid_argument("\"" + currency + "\" is not a currency code");
    replaceAll(candidate, "_def_Currency", currency);
    t.finalStatement = candidate + " " + order;

    // The candidate rows are read as the rating asks for them: it stops at its last candidate,
    // and no row is copied on the way.
    q.setKeepResult(false);
    q.setStreaming(true);
    q.setSql(t.finalStatement);
    givePasswords(q, productTables(s.OldTypes));
    q.open();
    opened = true;
}

void TdmProducts::preselect_data(const std::string& environmenttmp,
                                 const std::string& tmp_Waehrung, int categorytmp, int xtmp,
                                 int opttmp, int xtmp1, int orderid, double stroketmp,
                                 double temperaturetmp) {
    (void)opttmp; // the engine keeps what it needs of these
    (void)xtmp1;
    const dbc::StatementBatch batch; // each file checked once for all statements of the call
    qel::CalcState& s = m_state;
    m_trace = PreselectTrace{};
    m_failure.clear();
    m_adsqPreselect.close();

    s.AdjustGroup = categorytmp == 0 && xtmp > 0;
    // A settings row that cannot be read leaves the rating settings at 0 and false.
    s.Factor1 = s.Factor2 = s.Factor3 = s.MinCapacity = 0;
    s.MinResults = s.MaxResults = 0;
    s.CheckClass = false;

    bool opened = false;
    try {
        loadSettingsAndStatement(environmenttmp, tmp_Waehrung, categorytmp, xtmp, orderid,
                                 stroketmp, temperaturetmp, opened);
    } catch (const std::exception& e) {
        // A missing table or folder, a wrong password, an invalid statement: no records.
        opened = false;
        m_trace.failure = e.what();
        noteFailure(e.what());
        m_adsqPreselect.close();
    }

    qel::resetCandidates(s);
    if (categorytmp == 3 && charAt(environmenttmp, 6) == '2')
        s.TalixStroke = roundHalfEven(stroketmp * 25.4);

    // The query is closed again however the loop ends; a failure of the record evaluation
    // reaches the caller with the candidates stored so far.
    struct CloseQuery {
        dbc::Query& query;
        int& count;
        ~CloseQuery() {
            count = query.recordCount();
            query.close();
        }
    } closeQuery{m_adsqPreselect, m_trace.recordCount};

    const QueryRecord record(m_adsqPreselect);
    while (opened && !m_adsqPreselect.eof()) {
        if (s.CandidateIndex > qel::kMaxStoredCandidates || s.CandidateIndex > s.MaxResults)
            break;
        if (categorytmp >= 0 && categorytmp <= 2) {
            if (m_evaluateShockAbsorber)
                m_evaluateShockAbsorber(s, record);
        } else if (categorytmp == 3) {
            if (m_evaluateProfileDamper)
                m_evaluateProfileDamper(s, record);
        }
        m_adsqPreselect.next();
    }
}

} // namespace qelcat
