// SPDX-License-Identifier: MIT
// The catalogue data module of libQellib. It knows where the catalogue tables lie, which
// variant of a table the older-types switch selects and how each table's password is found,
// and it runs the statements of the preselection, the accessory lists, the stroke and
// sort-order lists and the usage statistics. The library keeps one instance, dmProducts.
#pragma once

#include "Preselector.hpp"
#include "Query.hpp"
#include "RecordView.hpp"
#include "calcstate.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qelcat {

// Suffix of the older-types variant of a table name.
inline constexpr const char* kObsSuffix = "_obs";
// Aliases of the catalogue folders and their fixed folders in an online installation.
inline constexpr const char* kAliasTables = "qeldbt";
inline constexpr const char* kFolderTables = "data_DBT";
inline constexpr const char* kAliasAccessories = "qelacc";
inline constexpr const char* kFolderAccessories = "data_ACC";

// Table name with the older-types suffix where the table has such a variant: the current
// settings table calc_settings1, the shock-absorber tables, the price list articleslist and
// the accessory tables. Every other name stays as it is.
std::string tableVariant(const std::string& table, bool oldTypes);

// Name of the picture ("Bitmap_1" or "Bitmap_2") that holds the password of a table.
std::string passwordPictureOf(const std::string& table);

// Reads every table of the current catalogue once into the table store's process cache (keys
// derived, files decrypted), so that the first calculation finds them ready. Touches no
// calculation state and may run on a worker thread. Returns the number of tables read; a table
// that cannot be read is skipped, its statement reports it.
int warmUpTables();

// One accessory of a result row, as the accessory window shows it. Prices are display texts.
struct AccessoryEntry {
    std::string article, code, description, price, priceWeb, leadTime, typeExt, picture;
    double listPrice = -1; // the price as a number; -1 when the list has none
};
using AccessoryList = std::vector<AccessoryEntry>;

// What the last preselection did, for diagnostics and tests.
struct PreselectTrace {
    std::string folder;            // folder the statements ran on
    std::string settingsTable;     // SettingsTable
    std::string settingsStatement; // statement that read the settings row
    std::string candidateStatement; // the settings row's statement after the replacements
    std::string orderStatement;    // the order clause
    std::string finalStatement;    // what ran: candidate statement + " " + order clause
    // Records of the candidate statement read: all of them, unless the candidates were
    // complete before its last record.
    int recordCount = 0;
    std::string failure;           // why no records were read (empty when nothing failed)
};

class TdmProducts final : public qel::Preselector, public qel::AccessoryPricer {
public:
    // Rates one catalogue record into the calculation state.
    using RecordEvaluation = std::function<void(qel::CalcState&, const qel::RecordView&)>;

    // A data module working on `state` (the library's own calculation state by default).
    explicit TdmProducts(qel::CalcState& state = qel::calcState());
    ~TdmProducts() override;
    TdmProducts(const TdmProducts&) = delete;
    TdmProducts& operator=(const TdmProducts&) = delete;

    qel::CalcState& state() { return m_state; }

    // The record evaluations of the preselection's loop: categories 0 to 2 (by default the
    // engine's candidate rating) and category 3 (by default the profile-damper evaluation).
    // An empty function rates nothing.
    void setShockAbsorberEvaluation(RecordEvaluation evaluation);
    void setProfileDamperEvaluation(RecordEvaluation evaluation);

    // --- Preselection ---
    // Chooses the settings row of the category and conditions, completes its statement, runs it
    // and hands every record to the record evaluation until twelve (or max_results) candidates
    // are stored. A failure to build or run the statement leaves no candidates; a failure of the
    // record evaluation is thrown to the caller with the candidates stored so far.
    void preselect_data(const std::string& environmenttmp, const std::string& tmp_Waehrung,
                        int categorytmp, int xtmp, int opttmp, int xtmp1, int orderid,
                        double stroketmp, double temperaturetmp);
    void preselect(const qel::PreselectArgs& args) override;
    const PreselectTrace& lastPreselect() const { return m_trace; }

    // --- Stroke and sort-order lists ---
    // "Auto" followed by the distinct strokes of a product group in column `column`, written with
    // the locale's decimal separator `separator`. Any failure gives "Auto" alone.
    std::vector<std::string> getStrokes(int categorytmp, const std::string& column,
                                        const std::string& separator);
    // The display texts (translation keys) of the sort orders of `sqlGroup` ("order" or
    // "ordertalix") in ascending order number. Throws dbc::DbError when the settings cannot be
    // read.
    std::vector<std::string> getOrderBy(const std::string& sqlGroup);

    // --- Accessories ---
    // The accessory statement of the settings table, with the currency (and for edition 3 the
    // North-American article column); empty when it cannot be read.
    void preselect_accessories(int tmp_PROG_VERSION, const std::string& tmp_Waehrung,
                               std::string& tmp_sql);
    // The accessories of candidate slot `row` (1-based) in record order, with their suitability
    // codes, run with the statement of the last preselect_accessories. Any failure to run the
    // statement gives an empty list.
    AccessoryList accessoryList(int row, const std::string& separator);
    // The accessories of every stored candidate, each list in the order the accessory window
    // shows: type extensions first, then codes "1", "2" and "0"; other codes are left out.
    std::vector<AccessoryList> accessoriesOfRows(int edition, const std::string& currency,
                                                 const std::string& separator);

    // --- Accessories the notes of a row ask for (the sizing guidance's total price) ---
    // The accessory of a kind (by the catalogue's accessory families: oil tanks OT, oil-circuit
    // connections OK, air-purge adapters SLA, pin guides BV, protective caps FF, switch heads
    // SK, switch sleeves SH, flanges FL) among the accessories of candidate slot `slot`: the
    // recommended ones before the possible ones before the unsuitable ones, the cheapest first.
    // The lists are read once per slot and calculation; a failure gives none.
    std::optional<qel::PricedAccessory> accessoryFor(qel::CalcState& s, int slot,
                                                     qel::AccessoryNeed need,
                                                     const std::string& currency) override;

    // --- Usage statistics ---
    // Counts one call in data_stats/statsosa.xml (statsosaex.xml with a name) of the program
    // folder (of the user's data folder when the program is installed). Returns false, leaving the file as it was, when anything fails.
    bool editOnlineStatsXML(int tmp_year, int tmp_month, const std::string& tmp_region,
                            int tmp_setting, int tmp_lang, int tmp_prodgrp,
                            const std::string& tmp_spname);

    // Why the last operation (preselection, accessories, strokes, sort orders, statistics)
    // came back empty or changed nothing for a reason other than "nothing fits": a table that
    // cannot be opened and why, a missing password picture or alias file, a statistics file
    // that cannot be written. Empty when nothing failed; each operation starts it afresh.
    const std::string& lastFailure() const { return m_failure; }

private:
    // Records the first failure of an operation, with a hint when the alias file is missing.
    void noteFailure(const std::string& why);
    // Folder of the preselection and accessory statements: the location rule, or while the
    // older types are on the alias path made absolute.
    std::string statementFolder(const char* alias, const char* fixedFolder) const;
    void givePasswords(dbc::Query& query, const std::vector<std::string>& tables) const;
    void loadSettingsAndStatement(const std::string& environment, const std::string& currency,
                                  int category, int xtmp, int orderid, double stroke,
                                  double temperature, bool& opened);

    qel::CalcState& m_state;
    dbc::Query m_adsqPreselect;
    dbc::Query m_adsqAccessories;
    RecordEvaluation m_evaluateShockAbsorber;
    RecordEvaluation m_evaluateProfileDamper;
    PreselectTrace m_trace;
    // The accessory statement of the last preselect_accessories and its table suffix.
    std::string m_accessorySql;
    std::string m_accessorySuffix;
    // The accessory lists read for the total prices of the current calculation, by slot.
    struct PricingLists {
        bool ready = false;
        std::string currency;
        std::map<int, AccessoryList> rows;
    } m_pricing;
    std::string m_failure;
};

// The library's one data module, working on the library's calculation state. libQellib
// creates it when it is loaded (its load hook calls this once); it is destroyed with the
// library's other static objects when the library is unloaded.
TdmProducts& dmProducts();

// Region code of the usage statistics for a setting and language ("DE", "UK", ...; may be "").
std::string statisticsRegion(int setting, int lang);

// Suitability code of one accessory record for candidate slot `row`, by the fixed product
// rules, the temperature rules, the options, the side load and the energy per hour.
struct AccessoryRecord {
    std::string article;
    std::string standard, pressure, electrical, cool, dirt, sideload, w42, w43;
};
std::string suitabilityCode(const qel::CalcState& s, int row, const AccessoryRecord& record);

// The numeric article numbers under which the cushion caps FF150, FF225 and FF600 are also
// listed.
inline constexpr const char* kFF150Number = "1002115";
inline constexpr const char* kFF225Number = "1002116";
inline constexpr const char* kFF600Number = "1002117";

} // namespace qelcat
