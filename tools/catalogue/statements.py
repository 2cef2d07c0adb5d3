# SPDX-License-Identifier: MIT
"""The settings tables calc_settings1 (+ _obs) and calc_settings: the preselection statements, the
rating limits of every settings group and the sort orders.

Statement design (what the catalogue module and the rating rely on):

  * Every candidate statement reads its product table under the alias t1 and returns, by name:
    article, class, category, stroke, alpha_max, alpha_bv, w31, emergency_factor1,
    emergency_factor2, w41, w42, w43, we_min, we_max, time_return, Q_max, vd_min, vd_max,
    temp_max, temp_min, picname, acc_class, price, priceweb. It ends with its WHERE conditions, so that the
    order clause of the chosen sort order ("order by price, t1.stroke" ...) can follow it.
  * Price regions: a product row's category modulo 1000 is either the group's own code (0
    recommendation, 1 soft contact, 2 adjustable: sold in every region) or a range code of one
    region. The region placeholders name the ranges the region sells: _def_EUx its main range,
    _def2_EUx its second range, _def3_EUx its local range, for group x (0, 1, 2). Regions 4 and
    5 (the "_e" groups) have no local range, so their statements leave _def3_ out. 1000 + code
    marks a preferred type (framed in the result list); the modulo keeps it in its range.
  * Prices: left join of the price list on article and currency (_def_Currency); the "_e" groups
    (export regions 4 and 5) read the export list articlesintlist, all others articleslist
    (articleslist_obs for the older types).
  * Energies per hour: w41 is the plain rating, w42 with oil tank, w43 with oil circuit. The
    rating accepts a record with w42 > w41 only when the hourly energy exceeds w41, so the
    statements offer each product once with its plain rating (w42 = w43 = w41) and, when it takes
    a tank, once more with its tank ratings; at most one of the two passes any given load.
    High-temperature types ("-HT") take no tank: their plain record carries w42 = w43 = 0.
    Emergency-stop statements rate no hourly energy and offer the plain rating only.
  * Stroke: the library appends " and (t1.stroke_nominal= 25)" (stroke_inchnom in inches) for
    a chosen stroke; clamping groups compare t1.stroke (the holding force) with ">=", the plates
    compare the text column thread ('12,5') or stroke_inchnom.
  * Single hit (the "_opt" emergency groups) offers only types rated for one destructive impact
    (single_hit) and rates them with emergency_factor2.
"""

import textwrap

T, F = True, False

RATED_OUT = [
    "t1.article", "t1.class", "t1.category", "t1.stroke", "t1.alpha_max", "t1.alpha_bv",
    "t1.w31", "{ef1}", "t1.emergency_factor2", "t1.w41", "{w42}", "{w43}", "t1.we_min",
    "t1.we_max", "t1.time_return", "t1.Q_max", "t1.vd_min", "t1.vd_max", "t1.temp_max",
    "t1.temp_min", "t1.picname", "t1.acc_class", "p.price", "p.priceweb",
]

# Columns a union of product tables carries into the derived table t1.
RAW_COLUMNS = (
    "article, class, category, category2, stroke, stroke_nominal, stroke_inchnom, alpha_max, "
    "alpha_bv, w31, emergency_factor1, emergency_factor2, w41, w42, w43, we_min, we_max, "
    "time_return, Q_max, vd_min, vd_max, temp_max, temp_min, picname, acc_class, opt_lubricant, opt_dirt, "
    "opt_signal, opt_pressure"
)

OPTIONS = "_opt_lubricant _opt_dirt _opt_signal _opt_pressure _stroke"


def region_codes(group_digit, export):
    x = str(group_digit)
    codes = [x, "_def_EU" + x, "_def2_EU" + x]
    if not export:
        codes.append("_def3_EU" + x)
    return codes


def price_join(price_table):
    return ("left join %s p on ((p.article = t1.article) and (p.currency = '_def_Currency'))"
            % price_table)


# The hourly ratings beyond the plain one of a record offered without its tank: the plain rating
# again, except for high-temperature types ("-HT"), which take no tank. The rating derates only
# w41 of such a type for the temperature, so repeating w41 as w42 would leave w42 above the
# derated w41, and the record would be taken for a tank variant and dropped.
PLAIN_HOURLY = "when instr(t1.article, '-HT') > 0 then 0 else t1.w41"


def rated_statement(tables, price_table, group_digits, export, tank=True, single_hit=False):
    """Candidate statement over one product table or the union of several."""
    out = ", ".join(RATED_OUT).format(
        ef1="t1.emergency_factor2 as emergency_factor1" if single_hit else "t1.emergency_factor1",
        w42=("case when h.tank = 1 then t1.w42 %s end as w42" if tank
             else "case %s end as w42") % PLAIN_HOURLY,
        w43=("case when h.tank = 1 then t1.w43 %s end as w43" if tank
             else "case %s end as w43") % PLAIN_HOURLY)
    if len(tables) == 1:
        source = "%s t1" % tables[0]
    else:
        source = "(%s) t1" % " union all ".join(
            "select %s from %s" % (RAW_COLUMNS, t) for t in tables)
    lines = ["select " + out, "from " + source]
    if tank:
        lines.append("join (select 0 as tank union all select 1 as tank) h "
                     "on ((h.tank = 0) or (t1.w42 > t1.w41))")
    lines.append(price_join(price_table))
    codes = []
    for digit in group_digits:
        codes += region_codes(digit, export)
    where = ("where ((t1.category %% 1000) in (%s)) and (_def_category2) "
             "and (t1.temp_max >= _temperature)" % ", ".join(codes))
    if single_hit:
        where += " and (t1.single_hit = True)"
    lines.append(where + " " + OPTIONS)
    return "\n".join(lines)


def talix_statement(price_table):
    cols = ("t1.article, t1.class, t1.category, t1.stroke, t1.max_static_F, t1.Q_max, t1.w41, "
            "t1.w42, t1.w43, t1.picname, t1.dyn_up_s, t1.dyn_up_F, t1.dyn_lo_s, t1.dyn_lo_F, "
            "t1.emr_up_s, t1.emr_up_F, t1.emr_lo_s, t1.emr_lo_F, t1.energy_s, t1.energy_E")
    price = ("case when p.article is not null then p.%s "
             "when '_def_Currency' = 'EUR' then t1.%s end as %s")
    return "\n".join([
        "select %s, %s, %s" % (cols, price % ("price", "price", "price"),
                               price % ("priceweb", "priceweb", "priceweb")),
        "from Talix t1",
        price_join(price_table),
        "where (t1.category = 3) _stroke",
    ])


def korvanter_statement():
    return "\n".join([
        "select t1.article, t1.class, t1.category, t1.stroke, t1.thread_size, t1.force_start, "
        "t1.force_end, t1.w31, t1.w41, t1.temp_max, t1.picname, t1.acc_class, p.price, "
        "p.priceweb",
        "from Korvanter t1",
        price_join("articleslist"),
        "where (t1.category = 4) and (_def_category2) and (t1.temp_max >= _temperature) "
        + OPTIONS,
    ])


def clamping_statement(category):
    return "\n".join([
        "select t1.article, t1.class, t1.category, t1.stroke, t1.size_mm, "
        "t1.force_airpressure as holding_force, t1.reaction_time, t1.w31, t1.temp_max, "
        "t1.picname, t1.acc_class, p.price, p.priceweb",
        "from Clamping t1",
        price_join("articleslist"),
        "where (t1.category = %d) and (_def_category2) and (t1.force_airpressure > 0) "
        "and (t1.temp_max >= _temperature) _stroke" % category,
    ])


def quon_statement():
    return "\n".join([
        "select t1.article, t1.class, t1.category, t1.thread, t1.stroke, t1.edge_mm, t1.shore, "
        "t1.w31, t1.Q_max, t1.alpha_max, t1.w41, t1.w42, t1.w43, t1.temp_max, t1.picname, "
        "t1.acc_class, p.price, p.priceweb",
        "from Quon t1",
        price_join("articleslist"),
        "where (t1.category = 20) and (_def_category2) and (t1.temp_max >= _temperature) "
        "_opt_lubricant _thread",
    ])


def accessory_statement(suffix):
    """Accessories of one product: those of its accessory class and those listed for the
    article itself. Edition 3 turns every t1.article into t1.article_NA, so the accessory table
    is t1 and the joins use its acc_id."""
    return "\n".join([
        "select t1.article as article, t1.bez, l.price, l.priceweb, l.leadtime, c.typeext, "
        "t1.picname, t1.standard, t1.pressure, t1.electrical, t1.cool, t1.dirt, t1.sideload, "
        "t1.w42, t1.w43",
        "from accclasses%s c" % suffix,
        "join accs%s t1 on (t1.acc_id = c.acc_id)" % suffix,
        "left join accslist%s l on ((l.acc_id = t1.acc_id) and (l.currency = '_def_Currency'))"
        % suffix,
        "where ((c.acc_class = '_classaccs') or (c.type_article = '_typeshock'))",
        "order by c.sort_order",
    ])


# Sort orders of the shock absorbers (group "order") and the profile dampers ("ordertalix"):
#   number, order clause, translation key of the menu text, active, recommended row first.
# The program numbers the active orders by position from 1, so the active ones come first.
# "Recommended first" (factor2 = 1) rates the candidates in price order and then puts the row
# the sizing guidance recommends at the top.
ORDERS = [
    (1, "order by price, t1.stroke", "c_sortPrice", T, F),
    (2, "order by t1.w31, price", "c_sortUtil", T, F),
    (3, "order by t1.stroke, price", "c_sortStroke", T, F),
    (4, "order by t1.stroke desc, price", "c_sortStrokeDesc", T, F),
    (5, "order by price, t1.stroke", "c_sortRecommended", T, T),
    (6, "order by t1.we_max, price", "c_sortMass", F, F),
]
ORDERS_TALIX = [
    (1, "order by price, t1.stroke", "c_sortPrice", T, F),
    (2, "order by t1.stroke, price", "c_sortStroke", T, F),
    (3, "order by t1.w41 desc, price", "c_sortEnergy", T, F),
    (4, "order by price, t1.stroke", "c_sortRecommended", T, T),
]
# The same numbers for the groups of calc_settings (compensating elements, clamping): they have
# no energy rating, so "capacity" sorts by stroke (holding force) as well.
ORDERS_OTHER = [
    (1, "order by price, t1.stroke", "c_sortPrice", T, F),
    (2, "order by t1.stroke, price", "c_sortUtil", T, F),
    (3, "order by t1.stroke, price", "c_sortStroke", T, F),
    (4, "order by t1.stroke desc, price", "c_sortStrokeDesc", T, F),
    (5, "order by price, t1.stroke", "c_sortRecommended", T, T),
]

SETTINGS1_COLUMNS = [
    ("sql_group", "TEXT"), ("sql_statement", "MEMO"), ("factor1", "REAL"), ("factor2", "REAL"),
    ("factor3", "REAL"), ("min_capacity", "REAL"), ("min_results", "INTEGER"),
    ("max_results", "INTEGER"), ("check_class", "BOOLEAN"), ("active", "BOOLEAN"),
    ("version", "INTEGER"), ("comment", "TEXT"),
]
SETTINGS_COLUMNS = [c for c in SETTINGS1_COLUMNS if c[0] != "check_class"]


def row(group, statement, f1=0.0, f2=0.0, f3=0.0, min_cap=0.0, min_res=0, max_res=12,
        check=True, active=True, version=0, comment=""):
    return {"sql_group": group, "sql_statement": statement, "factor1": f1, "factor2": f2,
            "factor3": f3, "min_capacity": min_cap, "min_results": min_res,
            "max_results": max_res, "check_class": check, "active": active,
            "version": version, "comment": comment}


def settings1_rows(obs):
    s = "_obs" if obs else ""
    rec, adj, soft, emr = ("Recommend" + s, "Adjust" + s, "Softcontact" + s, "Emergency" + s)
    plist = "articleslist" + s
    rows = []
    for e in ("", "_e"):
        export = e == "_e"
        price = "articlesintlist" if export else plist
        rows += [
            row("recommended" + e, rated_statement([rec], price, [0], export),
                f2=5.0, min_cap=20.0, min_res=3, max_res=10,
                comment="regular operation, fixed types (strokes per hour below zero)"),
            row("recommended%s_adj" % e, rated_statement([rec, adj], price, [0, 2], export),
                f2=5.0, min_cap=20.0, min_res=4, max_res=12, version=2,
                comment="regular operation: fixed and adjustable types"),
            row("recommended%s_opt" % e, rated_statement([rec], price, [0], export),
                f2=5.0, min_cap=10.0, min_res=3, max_res=8,
                comment="single hit in regular operation: fixed types"),
            row("emergency" + e, rated_statement([emr], price, [0], export, tank=False),
                min_cap=30.0, min_res=3, max_res=12, comment="emergency stop"),
            row("emergency%s_opt" % e,
                rated_statement([emr], price, [0], export, tank=False, single_hit=True),
                min_cap=30.0, min_res=2, max_res=8, comment="emergency stop, single hit"),
            row("softcontact" + e, rated_statement([soft], price, [1], export),
                min_cap=15.0, min_res=3, max_res=12, comment="soft contact"),
            row("adjustables" + e, rated_statement([adj], price, [2], export),
                f2=5.0, min_cap=10.0, min_res=5, max_res=12, comment="adjustable"),
            row("talix" + e, talix_statement(price), check=False, max_res=12,
                comment="Talix profile dampers"),
        ]
    # Rows the filters must pass over: a retired statement (inactive) and a revision that is
    # not released yet (version 1).
    rows.append(row("recommended_adj", "select article from Recommend_1998 t1 where 0",
                    min_res=1, max_res=1, active=False, version=0,
                    comment="retired: table of an earlier data revision"))
    rows.append(row("recommended_adj", rated_statement([rec], plist, [0], False),
                    f2=5.0, min_cap=40.0, min_res=2, max_res=6, version=1,
                    comment="next revision, not released"))
    rows.append(row("emergency", "select article from Emergency_1998 t1 where 0", min_res=1,
                    max_res=1, active=False, comment="retired: table of an earlier data revision"))
    for number, clause, key, active, first in ORDERS:
        rows.append(row("order", clause, f1=float(number), f2=1.0 if first else 0.0,
                        check=False, active=active, comment=key))
    for number, clause, key, active, first in ORDERS_TALIX:
        rows.append(row("ordertalix", clause, f1=float(number), f2=1.0 if first else 0.0,
                        check=False, active=active, comment=key))
    rows.append(row("accessories", accessory_statement(s), check=False, max_res=25,
                    comment="accessories of one result row"))
    return rows


def settings_rows():
    rows = [row("korvanter", korvanter_statement(), min_res=0, max_res=12,
                comment="compensating elements")]
    rows.append(row("korvanter", "select article from korvanter_1998 t1 where 0", active=False,
                    comment="retired"))
    for category in (5, 6, 7, 8):
        rows.append(row("clamping%d" % category, clamping_statement(category), max_res=12,
                        comment={5: "rail brakes", 6: "rail positioning", 7: "rod brakes",
                                 8: "rod positioning"}[category]))
    rows.append(row("quon20", quon_statement(), max_res=12, comment="damping plates"))
    for number, clause, key, active, first in ORDERS_OTHER:
        rows.append(row("order", clause, f1=float(number), f2=1.0 if first else 0.0,
                        active=active, comment=key))
    for r in rows:
        del r["check_class"]
    return rows


SETTINGS1_COMMENT = textwrap.dedent("""\
    Preselection settings of product categories 0 to 3 and of the accessories.
    One active row with version 0 or 2 per sql_group; inactive rows and version 1 rows are skipped.
    factor1/factor2: lowest/highest accepted impact speed m/s (0 = no test); min_capacity %;
    min_results: candidates accepted whatever their utilisation; max_results: candidates at most.
    Region placeholders (price region = environment position 5): a row is offered when its
    category modulo 1000 is the group's own code (0, 1, 2) or one of the region's range codes:
    _def_EUx main range, _def2_EUx second range, _def3_EUx local range (regions 4 and 5, the _e
    groups, have none). The _e groups take their prices from the export list articlesintlist.
    Each product with an oil tank (w42 > w41) is offered twice: plain (w42 = w43 = w41) and with
    its tank ratings; the rating lets at most one of them pass.
    Sort orders (sql_group order / ordertalix): factor1 = number shown in the menu, comment =
    translation key of its text, sql_statement = the order clause appended to the statement:
      c_sortPrice      price, then stroke
      c_sortUtil       smallest sufficient type first (ascending w31, i.e. highest utilisation)
      c_sortStroke     shortest stroke first
      c_sortStrokeDesc longest stroke first
      c_sortRecommended price order, then the recommended row first (factor2 = 1)
      c_sortMass       ascending upper effective-mass limit (inactive)
      c_sortEnergy     (profile dampers) highest permissible energy per hour first
    Accessories: run once per result row with _typeshock = its article, _classaccs = its
    accessory class; expects accclasses(acc_class, type_article, acc_id, typeext, sort_order),
    accs(acc_id, article, article_NA, bez, picname, standard, pressure, electrical, cool, dirt,
    sideload, w42, w43) and accslist(acc_id, currency, price, priceweb, leadtime).""")

SETTINGS_COMMENT = textwrap.dedent("""\
    Preselection settings of compensating elements (korvanter), clamping elements (clamping5 to
    clamping8) and damping plates (quon20). No record rating runs for these groups.
    _airpressure becomes 4000 or 6000 (mbar): t1.force_airpressure names force4000 or force6000.
    _stroke compares the holding force (clamping, ">=") or the stroke (korvanter, "=");
    _thread compares the plate thickness text ('12,5') or stroke_inchnom.
    Sort orders: the numbers of the shock-absorber sort orders (calc_settings1); without an
    energy rating c_sortUtil sorts by stroke as well. The plates get no order clause.""")

GENERATED = "Generated by tools/catalogue/generate_catalogue.py (statements.py)."


def settings_tables():
    return [
        ("calc_settings1", SETTINGS1_COLUMNS, settings1_rows(False),
         [SETTINGS1_COMMENT, GENERATED]),
        ("calc_settings1_obs", SETTINGS1_COLUMNS, settings1_rows(True),
         ["Settings of the older types (used while the older-types switch is on); same groups "
          "as calc_settings1 over the _obs tables.", GENERATED]),
        ("calc_settings", SETTINGS_COLUMNS, settings_rows(), [SETTINGS_COMMENT, GENERATED]),
    ]
