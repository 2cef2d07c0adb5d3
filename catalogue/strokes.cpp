// SPDX-License-Identifier: MIT
// The stroke list of a product group and the sort-order lists of the calculation window.
#include "productdata.hpp"

#include "Locations.hpp"
#include "TableFile.hpp"
#include "sqlfill.hpp"

#include <stdexcept>

namespace qelcat {

namespace {

// The stroke columns a caller may name; any other name would go into the statement as it is.
bool isStrokeColumn(const std::string& column) {
    return column == "stroke_nominal" || column == "stroke_inchnom" || column == "thread" ||
           column == "stroke";
}

bool isGroupName(const std::string& group) {
    if (group.empty())
        return false;
    for (char c : group)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            return false;
    return true;
}

} // namespace

std::vector<std::string> TdmProducts::getStrokes(int categorytmp, const std::string& column,
                                                 const std::string& separator) {
    const dbc::StatementBatch batch; // each file checked once for all statements of the call
    // The query is shared with the preselection and the sort-order list, so an earlier statement
    // is closed before this one reuses it.
    dbc::Query& q = m_adsqPreselect;
    q.close();
    m_failure.clear();
    const bool old = m_state.OldTypes;
    const std::string suffix = old ? kObsSuffix : "";
    const std::string G = " group by ";
    const std::string U = " union select ";
    std::string K = column;

    std::string sql;
    switch (categorytmp) {
    // Categories 4 and 5 always read the "stroke" column, whatever column the caller passed.
    case 4:
        K = "stroke";
        sql = "select " + K + " from korvanter" + G + K;
        break;
    case 5:
        K = "stroke";
        sql = "select " + K + " from clamping" + G + K;
        break;
    case 1:
    case 2:
        sql = "select " + K + " from " + (categorytmp == 1 ? "Softcontact" : "Adjust") + suffix +
              " where ((category2<>2) or (category2 is null))" + G + K;
        break;
    case 3:
        sql = "select " + K + " from Talix" + G + K;
        break;
    case 11:
        sql = "select " + K + " from Recommend" + suffix + G + K + U + K + " from Adjust" +
              suffix + G + K + U + K + " from Emergency" + suffix + G + K;
        break;
    case 20:
        sql = "select " + K + " from Quon" + G + K;
        break;
    default:
        // Strokes from both tables are combined with UNION, which in SQL drops rows that both
        // selects return.
        sql = "select " + K + " from Recommend" + suffix + G + K + U + K + " from Adjust" +
              suffix + G + K;
        break;
    }

    std::vector<std::string> list{"Auto"};
    try {
        // The column is checked only here, inside the try, after the statement text is built. An
        // unknown column therefore ends in "Auto" alone, with lastFailure saying why.
        if (!isStrokeColumn(K))
            throw std::invalid_argument("\"" + K + "\" is not a stroke column");
        q.setFolder(dbc::ResolveAliasPath(dbc::aliasPath(kAliasTables)));
        q.setSql(sql);
        std::vector<std::string> tables;
        // Passwords go to all eight tables, with the older-types names where they exist, whichever
        // tables the chosen statement names.
        for (const char* t : {"Recommend", "Adjust", "Softcontact", "Emergency"})
            tables.push_back(tableVariant(t, old));
        for (const char* t : {"Clamping", "Quon", "Korvanter", "Talix"})
            tables.push_back(t);
        givePasswords(q, tables);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            // Thread values are read as text, and only their first comma becomes `separator`.
            // Other columns are numbers formatted by displayNumber; for example, 12.5 with ","
            // gives "12,5".
            if (K == "thread") {
                std::string value = q.text(K);
                const size_t comma = value.find(',');
                if (comma != std::string::npos)
                    value.replace(comma, 1, separator);
                list.push_back(value);
            } else {
                list.push_back(displayNumber(q.number(K), separator));
            }
        }
    } catch (const std::exception& e) {
        // Strokes read before the failure are dropped, so a failure midway still gives "Auto"
        // alone.
        list.assign(1, "Auto");
        noteFailure(e.what());
    }
    q.close();
    return list;
}

std::vector<std::string> TdmProducts::getOrderBy(const std::string& sqlGroup) {
    dbc::Query& q = m_adsqPreselect;
    q.close();
    m_failure.clear();
    // The group name is spliced between quotes in the statement, so only letters, digits and '_'
    // are allowed. This check throws before the try, so lastFailure stays empty for a refused
    // name.
    if (!isGroupName(sqlGroup))
        throw dbc::DbError("\"" + sqlGroup + "\" is not a settings group");
    try {
        // The folder comes from the location rule, while getStrokes resolves the tables alias
        // path.
        q.setFolder(dbc::locationFolder(kAliasTables, kFolderTables));
        q.setSql("select factor1,comment from calc_settings1 where ((sql_group='" + sqlGroup +
                 "') and (active=True)) order by factor1");
        givePasswords(q, {"calc_settings1"});
        q.open();
        std::vector<std::string> comments;
        for (q.first(); !q.eof(); q.next())
            comments.push_back(q.text("comment"));
        q.close();
        return comments;
    } catch (const std::exception& e) {
        // The failure reaches the caller, and lastFailure() says why.
        q.close();
        noteFailure(e.what());
        // The query is closed and the failure noted before the exception goes on, so the next use
        // of the shared query starts from a closed state.
        throw;
    }
}

} // namespace qelcat
