// SPDX-License-Identifier: MIT
#include "MasterSync.hpp"

#include "Query.hpp"

namespace qel::langedit {

namespace {

bool hasKey(const TableAccess& access, const std::string& table, const std::string& key) {
    dbc::Query q;
    q.setFolder(access.folder);
    q.setSql("select variableformer from " + table + " where variableformer = :key");
    q.setPassword(table, access.passwordOf(table));
    q.setParam("key", key);
    q.open();
    return q.recordCount() > 0;
}

} // namespace

void carryGermanRow(const TableAccess& access, const std::vector<std::string>& others,
                    const TextRow& row) {
    // Only unit and sign texts are the same in every language, so only they are copied. Any other
    // row keeps its translation.
    const bool withText = isUnitOrSign(row);
    const std::vector<std::pair<std::string, std::string>> params = {
        {"key", row.key}, {"forminfo", row.forminfo}, {"category", row.category},
        {"text", row.text}};
    // Tables are handled one after another; a throw stops the loop, and tables done before keep
    // their change.
    for (const std::string& country : others) {
        if (country == kGermany) continue;
        // An unusable country name throws here, before any statement touches that country's table.
        const std::string table = translationTable(country);
        std::string sql;
        // For example, a German row "mm" with forminfo "unit" updates forminfo, category and text
        // where the key exists, and is inserted with its text where it does not. A missing row
        // with another forminfo is inserted without text, so its text is NULL.
        if (hasKey(access, table, row.key))
            sql = "update " + table + " set forminfo = :forminfo, category = :category" +
                  (withText ? ", text = :text" : "") + " where variableformer = :key";
        else if (withText)
            sql = "insert into " + table +
                  " (variableformer, forminfo, category, text) values (:key, :forminfo, "
                  ":category, :text)";
        else
            sql = "insert into " + table +
                  " (variableformer, forminfo, category) values (:key, :forminfo, :category)";
        runStatement(access, {table}, sql, params);
    }
}

void carryGermanDelete(const TableAccess& access, const std::vector<std::string>& others,
                       const std::string& key) {
    for (const std::string& country : others) {
        // Germany is skipped, so the German table keeps the row.
        if (country == kGermany) continue;
        const std::string table = translationTable(country);
        runStatement(access, {table}, "delete from " + table + " where variableformer = :key",
                     {{"key", key}});
    }
}

std::vector<UpdateCounts> runUpdateCheck(const TableAccess& access,
                                         const std::vector<std::string>& countries) {
    // This also checks the German name once, before any table is touched.
    const std::string german = translationTable(kGermany);
    std::vector<UpdateCounts> out;
    for (const std::string& country : countries) {
        if (country == kGermany) continue;
        const std::string c = translationTable(country);
        // Naming both tables makes runStatement set both passwords, because every statement below
        // reads Qellang_Germany.
        const std::vector<std::string> tables = {c, german};
        UpdateCounts n;
        n.table = c;
        // Unit and sign rows the table lacks, with their texts.
        n.insertedUnits = runStatement(
            access, tables,
            "INSERT INTO " + c + " (variableformer,forminfo,category,text) " +
                "select variableformer,forminfo,category,text from Qellang_Germany where " +
                "((Qellang_Germany.variableformer not in (select " + c + ".variableformer from " +
                c + ")) and ((Qellang_Germany.forminfo='unit') or "
                "(Qellang_Germany.forminfo='sign')))");
        // Every other row the table lacks, without a text; a row without forminfo is one of
        // them too.
        n.insertedVariables = runStatement(
            access, tables,
            "INSERT INTO " + c + " (variableformer,forminfo,category) " +
                "select variableformer,forminfo,category from Qellang_Germany where " +
                "((Qellang_Germany.variableformer not in (select " + c + ".variableformer from " +
                c + ")) and ((ISNULL(Qellang_Germany.forminfo,'')<>'unit') and "
                "(ISNULL(Qellang_Germany.forminfo,'')<>'sign')))");
        // This runs after both inserts, which copied forminfo and category, so fresh rows already
        // match and are not counted. ISNULL treats NULL and '' as equal, so that difference alone
        // is not counted.
        n.updatedInfo = runStatement(
            access, tables,
            "UPDATE t1 SET t1.forminfo= t2.forminfo, t1.category= t2.category from " + c +
                " t1, Qellang_Germany t2 where ((t2.variableformer= t1.variableformer) and "
                "((ISNULL(t2.forminfo,'')<> ISNULL(t1.forminfo,'')) or "
                "(ISNULL(t2.category,'')<> ISNULL(t1.category,''))))");
        // English tables keep their own symbols; the others take the German ones as well. A
        // unit or sign row that lost its text gets it back.
        const std::string which = (country == "UK" || country == "USA")
                                      ? "((t2.forminfo= 'unit')) and "
                                      : "((t2.forminfo= 'sign') or (t2.forminfo= 'unit')) and ";
        // Because updatedInfo already aligned forminfo and category, a row counts here only when
        // its text differs from the German one. An English sign row never counts.
        n.updatedUnitTexts = runStatement(
            access, tables,
            "UPDATE t1 SET t1.forminfo= t2.forminfo, t1.category= t2.category, t1.text= "
            "t2.text from " + c + " t1, Qellang_Germany t2 where "
            "((t2.variableformer= t1.variableformer) and " + which +
                "((ISNULL(t2.forminfo,'')<> ISNULL(t1.forminfo,'')) or "
                "(ISNULL(t2.category,'')<> ISNULL(t1.category,'')) or "
                "(ISNULL(t2.text,'')<> ISNULL(t1.text,''))))");
        // A table's counts are added only after all four statements for it succeed.
        out.push_back(n);
    }
    return out;
}

std::string updateReport(const std::vector<UpdateCounts>& counts) {
    std::string report;
    // Each table gives one paragraph followed by a blank line; an empty list gives an empty
    // report.
    for (const UpdateCounts& n : counts)
        report += n.table + ": " + std::to_string(n.insertedUnits) +
                  " inserted units or signs; " + std::to_string(n.insertedVariables) +
                  " inserted variables which have still to be translated; " +
                  std::to_string(n.updatedInfo) +
                  " updated internal information on existing variables; " +
                  std::to_string(n.updatedUnitTexts) + " updated descriptions for units or signs" +
                  "\n\n";
    return report;
}

} // namespace qel::langedit
