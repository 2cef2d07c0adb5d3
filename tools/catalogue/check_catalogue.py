#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the catalogue sources under data/ the way the program uses them.

It loads every catalogue table of data/tables.tsv into its own in-memory SQLite database,
attaches the tables a statement names under their own names (as the table store does), and:
  - checks the product data for physical sense and completeness (ratings, windows, prices);
  - selects each settings group with the library's own settings statement (active and version
    filters), completes the candidate statement exactly as the preselection does (nine region
    placeholders, temperature, options, stainless sub-category, stroke given or automatic, mm or
    inch, "." decimals, thickness with a decimal comma, air pressure, currency, appended order
    clause) and runs it: any SQL error or left-over placeholder fails, and so does a shock-absorber
    group that finds no rows for typical inputs;
  - runs the stroke-list and sort-order statements and the accessory statement;
  - prints, for typical loads, how many products cover them (w31 >= W3, we_min <= me <= we_max)
    and how many pass a simplified rating.
Exit status 0 when everything holds, 1 otherwise.
"""

import argparse
import math
import os
import re
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qelcsv  # noqa: E402

# ---------------------------------------------------------------------------------------------
# What the library does (texts and rules of the preselection)

REGION_TOKENS = ["_def_EU0", "_def2_EU0", "_def3_EU0", "_def_EU1", "_def2_EU1", "_def3_EU1",
                 "_def_EU2", "_def2_EU2", "_def3_EU2"]
REGION_TABLE = {
    "0": [40, 70, 44, 41, 71, 45, 42, 72, 46],
    "1": [30, 60, 30, 31, 61, 31, 32, 62, 32],
    "2": [50, 50, 57, 51, 51, 58, 52, 52, 59],
    "3": [40, 80, 44, 41, 81, 45, 42, 82, 46],
    "4": [150, 150, None, 151, 151, None, 152, 152, None],
    "5": [140, 180, None, 141, 181, None, 142, 182, None],
    "6": [40, 90, 57, 41, 91, 58, 42, 92, 59],
}
PLACEHOLDERS = REGION_TOKENS + ["_temperature", "_opt_lubricant", "_def_category2", "_opt_dirt",
                                "_opt_signal", "_opt_pressure", "_stroke", "_airpressure",
                                "_thread", "_def_Currency"]
ACCESSORY_TOKENS = ["_typeshock", "_classaccs"]

S1 = ("select sql_statement,factor1,factor2,factor3,min_capacity,min_results,max_results,"
      "check_class from ")
S2 = "select sql_statement,factor1,factor2,factor3,min_capacity,min_results,max_results from "

RATED_TABLES = ["Recommend", "Emergency", "Adjust", "Softcontact"]
RATED_FIELDS = ["article", "class", "category", "stroke", "alpha_max", "alpha_bv", "w31",
                "emergency_factor1", "emergency_factor2", "w41", "w42", "w43", "we_max", "we_min",
                "time_return", "Q_max", "picname", "vd_min", "vd_max", "acc_class", "temp_max",
                "temp_min", "price", "priceweb"]
FRAGMENT_COLUMNS = ["opt_lubricant", "opt_dirt", "opt_signal", "opt_pressure", "category2",
                    "stroke_nominal", "stroke_inchnom", "stroke", "article", "article_NA"]
CURRENCIES = ["EUR", "USD", "GBP"]
GREY = {2, 32, 42, 46, 52, 59, 62, 72, 82, 92, 102, 152, 182}


def num(x):
    """A number as the library writes it into statement text: shortest general form, '.'."""
    if float(x) == int(x) and abs(x) < 1e15:
        return str(int(x))
    return "%.15g" % x


class Failures:
    """Problems found; repeats of one problem under other inputs are counted, not listed."""

    def __init__(self):
        self.items = []
        self.repeats = {}

    def add(self, text):
        key = re.sub(r" \(category [^)]*\)", "", text.split("\n")[0])
        if key in self.repeats:
            self.repeats[key] += 1
            return
        self.repeats[key] = 0
        self.items.append((key, text))

    def report(self):
        for key, text in self.items:
            more = self.repeats[key]
            print("  - " + text + ("  [and %d more inputs]" % more if more else ""))

    def __bool__(self):
        return bool(self.items)


# ---------------------------------------------------------------------------------------------
# The table store: one shared in-memory database per table


class Store:
    def __init__(self, data_dir, failures):
        self.failures = failures
        self.sources = {}
        self.keepers = {}
        self.tables = {}
        manifest = qelcsv.read_manifest(os.path.join(data_dir, "tables.tsv"))
        seen = set()
        for name, source, folder, picture, indexes in manifest:
            if name.lower() in seen:
                failures.add("tables.tsv: table %s listed twice" % name)
            seen.add(name.lower())
            if folder not in ("data_DBT", "data_ACC"):
                continue
            expected = "Bitmap_2" if name in ("articleslist", "articleslist_obs",
                                              "articlesintlist", "accslist",
                                              "accslist_obs") else "Bitmap_1"
            if picture != expected:
                failures.add("tables.tsv: %s should use picture %s, not %s"
                             % (name, expected, picture))
            path = os.path.join(data_dir, source)
            if not os.path.exists(path):
                failures.add("tables.tsv: %s: source %s does not exist" % (name, source))
                continue
            try:
                src = qelcsv.read_table(path)
            except qelcsv.SourceError as e:
                failures.add(str(e))
                continue
            self.sources[name] = src
            try:
                self._load(name, src, qelcsv.parse_indexes(indexes))
            except (qelcsv.SourceError, sqlite3.Error) as e:
                failures.add("%s: %s" % (name, e))

    def _load(self, name, src, indexes):
        uri = "file:qelcheck_%s?mode=memory&cache=shared" % name
        con = sqlite3.connect(uri, uri=True)
        decl = {"TEXT": "TEXT", "MEMO": "TEXT", "REAL": "REAL", "INTEGER": "INTEGER",
                "BOOLEAN": "BOOLEAN"}
        cols = ", ".join('"%s" %s' % (c, decl[t]) for c, t in src.columns)
        con.execute('create table "%s" (%s)' % (name, cols))
        marks = ", ".join("?" for _ in src.columns)
        rows = [[(1 if v else 0) if isinstance(v, bool) else v for v in r] for r in src.rows]
        con.executemany('insert into "%s" values (%s)' % (name, marks), rows)
        for unique, index, columns in indexes:
            con.execute('create %sindex "%s" on "%s" (%s)'
                        % ("unique " if unique else "", index, name, columns))
        con.commit()
        self.keepers[name] = con
        self.tables[name] = uri

    def named_in(self, statement):
        found = []
        for name in self.tables:
            if re.search(r"(?<![A-Za-z0-9_])%s(?![A-Za-z0-9_])" % re.escape(name), statement,
                         re.IGNORECASE):
                found.append(name)
        return found

    def query(self, statement):
        """Runs a statement with every table it names attached; returns (columns, rows)."""
        con = sqlite3.connect(":memory:")
        try:
            for name in self.named_in(statement):
                con.execute("attach database ? as \"%s\"" % name, (self.tables[name],))
            cur = con.execute(statement)
            columns = [d[0] for d in cur.description] if cur.description else []
            return columns, cur.fetchall()
        finally:
            con.close()


# ---------------------------------------------------------------------------------------------
# The preselection's settings lookup and statement completion


class Call:
    """One preselection call: the inputs of preselect_data that shape the statement."""

    def __init__(self, category, env="0000010", xtmp=120, hitmode=0, orderid=1, stroke=0.0,
                 temperature=20.0, currency="EUR", old_types=False):
        self.category = category
        self.env = env
        self.xtmp = xtmp
        self.hitmode = hitmode
        self.orderid = orderid
        self.stroke = stroke
        self.temperature = temperature
        self.currency = currency
        self.old_types = old_types

    def describe(self):
        return ("category %d env %s xtmp %d hit %d order %d stroke %s T %s %s%s"
                % (self.category, self.env, self.xtmp, self.hitmode, self.orderid,
                   num(self.stroke), num(self.temperature), self.currency,
                   " older types" if self.old_types else ""))


def settings_statement(call):
    """(settings table, group, settings statement) as the preselection builds them."""
    obs = "_obs" if call.old_types else ""
    c, env = call.category, call.env
    export = env[5] in ("4", "5")
    if c in (0, 1, 2, 3):
        table = "calc_settings1" + obs
        if c == 0:
            base = "recommended" if call.xtmp != 0 else "emergency"
            suffix = "_adj" if call.xtmp > 0 else ""
            if call.hitmode == 2:
                suffix = "_opt"
            if export:
                suffix = "_e" + suffix
        else:
            base = {1: "softcontact", 2: "adjustables", 3: "talix"}[c]
            suffix = "_e" if export else ""
        group = base + suffix
        text = (S1 + table + " where ((sql_group='" + group + "') and (active=True)"
                + "and ((version=0) or (version=2))" + ")")
        return table, group, text
    table = "calc_settings"
    if c == 4:
        group = "korvanter"
    elif 5 <= c <= 8:
        group = "clamping%d" % c
    elif c == 20:
        group = "quon20"
    else:
        return table, None, None
    return table, group, S2 + table + " where ((sql_group='" + group + "') and (active=True))"


def stroke_column(call):
    col = "stroke_inchnom" if call.env[6] == "2" else "stroke_nominal"
    if call.category == 4 or 5 <= call.category <= 8:
        col = "stroke" if call.env[6] != "2" else col
    if call.category == 20:
        col = "stroke_inchnom" if call.env[6] == "2" else "thread"
    return col


def complete(statement, order_statement, call):
    """The final candidate statement, filled exactly as the preselection fills it."""
    c, env = call.category, call.env
    text = statement
    if c in (0, 1, 2):
        values = REGION_TABLE.get(env[5])
        if values:
            for token, value in zip(REGION_TOKENS, values):
                if value is not None:
                    text = text.replace(token, str(value))
    text = text.replace("_temperature", num(call.temperature))
    text = text.replace("_opt_lubricant", " and (t1.opt_lubricant= True)" if env[0] == "1" else "")
    text = text.replace("_def_category2", "t1.category2=4" if env[1] == "2" else "t1.category2=0")
    text = text.replace("_opt_dirt", " and (t1.opt_dirt= True)" if env[2] == "1" else "")
    text = text.replace("_opt_signal", " and (t1.opt_signal= True)" if env[3] == "1" else "")
    text = text.replace("_opt_pressure", " and (t1.opt_pressure= True)" if env[4] == "1" else "")
    col = stroke_column(call)
    given = call.stroke != 0
    if c <= 4:
        text = text.replace("_stroke", " and (t1." + col + "= " + num(call.stroke) + ")"
                            if given else "")
    elif c != 20:
        text = text.replace("_stroke", " and (t1." + col + ">= " + num(call.stroke) + ")"
                            if given else "")
        text = text.replace("_airpressure", "6000" if env[4] == "1" else "4000")
    else:
        if given:
            if col == "thread":
                cond = " and (t1.thread= '" + num(call.stroke).replace(".", ",") + "')"
            else:
                cond = " and (t1." + col + "= " + num(call.stroke) + ")"
        else:
            cond = ""
        text = text.replace("_thread", cond)
        order_statement = ""
    if not text.strip():
        return None
    text = text.replace("_def_Currency", call.currency)
    return text + " " + order_statement


class Preselection:
    def __init__(self, store, failures):
        self.store = store
        self.failures = failures

    def settings(self, call):
        table, group, text = settings_statement(call)
        if text is None:
            return None
        _, rows = self.store.query(text)
        if len(rows) != 1:
            self.failures.add("%s: settings group %s has %d selectable rows (need exactly one)"
                              % (table, group, len(rows)))
            if not rows:
                return None
        return table, group, rows[0]

    def order_clause(self, table, call):
        name = "ordertalix" if call.category == 3 else "order"
        _, rows = self.store.query(
            "select sql_statement from " + table + " where (sql_group='" + name
            + "' and (active=True) and (factor1= " + str(call.orderid) + "))")
        return rows[0][0] if rows else ""

    def run(self, call):
        """(group, settings row, final statement, columns, rows); failures are recorded."""
        found = self.settings(call)
        if found is None:
            return None
        table, group, settings = found
        order = self.order_clause(table, call)
        final = complete(settings[0], order, call)
        if final is None:
            return group, settings, None, [], []
        left = [t for t in PLACEHOLDERS if t in final]
        if left:
            self.failures.add("%s (%s): placeholders left in the statement: %s"
                              % (group, call.describe(), ", ".join(left)))
            return group, settings, final, [], []
        try:
            columns, rows = self.store.query(final)
        except sqlite3.Error as e:
            self.failures.add("%s (%s): %s\n    %s" % (group, call.describe(), e,
                                                       final.replace("\n", "\n    ")))
            return group, settings, final, [], []
        return group, settings, final, columns, rows


# ---------------------------------------------------------------------------------------------
# Data checks


def check_rated_tables(store, failures):
    total = 0
    for base in RATED_TABLES:
        for table in (base, base + "_obs"):
            src = store.sources.get(table)
            if src is None:
                failures.add("table %s is missing" % table)
                continue
            names = src.column_names()
            for col in FRAGMENT_COLUMNS + [f for f in RATED_FIELDS if f not in ("price",
                                                                                 "priceweb")]:
                if col not in names:
                    failures.add("%s: column %s is missing" % (table, col))
            seen = set()
            for r in src.dicts():
                a = r["article"]
                where = "%s: %s" % (table, a)
                if not a or a in seen:
                    failures.add("%s: empty or repeated designation" % where)
                seen.add(a)
                for col in ("w31", "w41", "w42", "w43", "we_min", "we_max", "stroke", "vd_min",
                            "vd_max", "temp_max", "time_return", "alpha_max",
                            "emergency_factor1", "emergency_factor2", "Q_max"):
                    if r.get(col) is None:
                        failures.add("%s: %s is NULL" % (where, col))
                if any(r.get(c) is None for c in ("w31", "w41", "w42", "w43", "we_min", "we_max",
                                                  "vd_min", "vd_max", "temp_max", "stroke")):
                    continue
                if r["w31"] <= 0 or r["stroke"] <= 0:
                    failures.add("%s: w31 and stroke must be positive" % where)
                if not (0 < r["w41"] <= r["w42"] <= r["w43"]):
                    failures.add("%s: needs 0 < w41 <= w42 <= w43" % where)
                if not (0 < r["we_min"] < r["we_max"]):
                    failures.add("%s: needs 0 < we_min < we_max" % where)
                if not (0 <= r["vd_min"] < r["vd_max"] <= 12):
                    failures.add("%s: needs 0 <= vd_min < vd_max <= 12" % where)
                if r["temp_max"] <= 21:
                    failures.add("%s: temp_max must exceed 21 C (the derating divides by "
                                 "temp_max - 21)" % where)
                if not (0 < r["time_return"] <= 1.5):
                    failures.add("%s: return time out of 0..1.5 s" % where)
                if r["emergency_factor1"] < 1 or r["emergency_factor2"] < 1:
                    failures.add("%s: emergency factors below 1" % where)
                if r["category2"] not in (0, 2, 4):
                    failures.add("%s: category2 must be 0, 2 or 4" % where)
                if (r["category2"] == 4) != a.endswith("V4A"):
                    failures.add("%s: stainless designations (V4A) and category2 4 go together"
                                 % where)
                if "-HT" in a and r["temp_max"] < 120:
                    failures.add("%s: -HT type with temp_max below 120 C" % where)
                group = {"Softcontact": 1, "Adjust": 2}.get(base, 0)
                allowed = {group} | {v for vals in REGION_TABLE.values() for v in
                                     vals[3 * group:3 * group + 3] if v is not None}
                if r["category"] % 1000 not in allowed:
                    failures.add("%s: category %d belongs to no range of group %d"
                                 % (where, r["category"], group))
                if base == "Adjust" and r["category"] % 1000 not in GREY:
                    failures.add("%s: adjustable in a category that is not drawn grey" % where)
                q = r["Q_max"] or 0
                if q and q < r["w31"] / (r["stroke"] / 1000.0):
                    failures.add("%s: Q_max below the mean force w31/stroke" % where)
            if not table.endswith("_obs") and base != "Emergency":
                total += len(src.rows)
    if total < 300:
        failures.add("only %d rated products in groups 0 to 2 (Recommend, Adjust, Softcontact)"
                     % total)
    return total


def check_columns_clear_of_tokens(store, failures):
    """A column whose name holds a placeholder (say acc_thread) would be rewritten by the
    replacement; none may."""
    for table, src in store.sources.items():
        for col in src.column_names():
            for token in PLACEHOLDERS + ACCESSORY_TOKENS:
                if token in col:
                    failures.add("%s: column %s contains the placeholder %s"
                                 % (table, col, token))


def check_prices(store, failures):
    def priced(list_name):
        src = store.sources.get(list_name)
        if src is None:
            failures.add("price list %s is missing" % list_name)
            return {}
        out = {}
        for r in src.dicts():
            key = (r["article"], r["currency"])
            if key in out:
                failures.add("%s: %s %s listed twice" % (list_name, *key))
            if r["price"] is None or r["price"] <= 0:
                failures.add("%s: %s %s has no price" % (list_name, *key))
            if r["priceweb"] is not None and r["priceweb"] > r["price"]:
                failures.add("%s: %s %s web price above list price" % (list_name, *key))
            out[key] = r
        return out

    lists = {name: priced(name) for name in ("articleslist", "articleslist_obs",
                                             "articlesintlist")}
    for table, src in store.sources.items():
        if table not in RATED_TABLES + [t + "_obs" for t in RATED_TABLES] + [
                "Korvanter", "Clamping", "Quon"]:
            continue
        domestic = "articleslist_obs" if table.endswith("_obs") else "articleslist"
        for r in src.dicts():
            for lst in (domestic, "articlesintlist"):
                for cur in CURRENCIES:
                    if (r["article"], cur) not in lists[lst]:
                        failures.add("%s: %s has no %s price in %s" % (table, r["article"], cur,
                                                                      lst))


# ---------------------------------------------------------------------------------------------
# Statement runs


def stroke_list(store, category, column, old_types):
    """The values of the stroke list of a category as getStrokes builds it."""
    obs = "_obs" if old_types else ""
    G, U = " group by ", " union select "
    K = column
    if category == 1:
        text = ("select " + K + " from Softcontact" + obs
                + " where ((category2<>2) or (category2 is null))" + G + K)
    elif category == 2:
        text = ("select " + K + " from Adjust" + obs
                + " where ((category2<>2) or (category2 is null))" + G + K)
    elif category == 3:
        text = "select " + K + " from Talix" + G + K
    elif category == 4:
        K = "stroke"
        text = "select stroke from korvanter group by stroke"
    elif category == 5:
        K = "stroke"
        text = "select stroke from clamping group by stroke"
    elif category == 11:
        text = ("select " + K + " from Recommend" + obs + G + K + U + K + " from Adjust" + obs
                + G + K + U + K + " from Emergency" + obs + G + K)
    elif category == 20:
        text = "select " + K + " from Quon" + G + K
    else:
        text = ("select " + K + " from Recommend" + obs + G + K + U + K + " from Adjust" + obs
                + G + K)
    _, rows = store.query(text)
    return [r[0] for r in rows]


def order_list(store, group):
    _, rows = store.query("select factor1,comment from calc_settings1 where ((sql_group='"
                          + group + "') and (active=True)) order by factor1")
    return rows


class Runner:
    def __init__(self, store, failures):
        self.pre = Preselection(store, failures)
        self.failures = failures
        self.runs = 0

    def run(self, call, need_rows, label=""):
        self.runs += 1
        result = self.pre.run(call)
        if result is None:
            if need_rows:
                self.failures.add("no settings for %s" % call.describe())
            return None
        group, settings, final, columns, rows = result
        if final is not None and columns and call.category in (0, 1, 2):
            missing = [f for f in RATED_FIELDS if f not in columns]
            if missing:
                self.failures.add("%s: statement does not return %s" % (group,
                                                                       ", ".join(missing)))
        if need_rows and not rows:
            self.failures.add("%s (%s)%s: no rows" % (group, call.describe(), label))
        if rows and "price" in columns and call.category in (0, 1, 2):
            pi = columns.index("price")
            ai = columns.index("article")
            unpriced = sorted({r[ai] for r in rows if r[pi] is None})
            if unpriced:
                self.failures.add("%s (%s): no price for %s" % (group, call.describe(),
                                                               ", ".join(unpriced[:5])))
        return group, settings, columns, rows


def run_statements(store, failures):
    runner = Runner(store, failures)
    env_base = "0000010"

    def env(region="1", lub="0", sub="0", dirt="0", sig="0", press="0", unit="1"):
        return lub + sub + dirt + sig + press + region + unit

    orders = [int(f) for f, _ in order_list(store, "order")]
    talix_orders = [int(f) for f, _ in order_list(store, "ordertalix")]
    for group, numbers in (("order", orders), ("ordertalix", talix_orders)):
        if numbers != list(range(1, len(numbers) + 1)):
            failures.add("sort orders %s are numbered %s; the menu numbers them 1..n"
                         % (group, numbers))
    # The menu numbers come from calc_settings1; the other settings tables must know them too.
    for table, group, expected in (("calc_settings", "order", orders),
                                   ("calc_settings1_obs", "order", orders),
                                   ("calc_settings1_obs", "ordertalix", talix_orders)):
        _, rows = store.query("select factor1 from " + table + " where ((sql_group='" + group
                              + "') and (active=True)) order by factor1")
        if [int(r[0]) for r in rows] != expected:
            failures.add("%s sort orders %s %s do not match calc_settings1 %s"
                         % (table, group, [int(r[0]) for r in rows], expected))

    rated_groups = [  # category, xtmp, hit mode, rows needed for typical inputs
        (0, 120, 0, True), (0, -1, 0, True), (0, 120, 2, True), (0, 0, 0, True),
        (0, 0, 2, True), (1, 120, 0, True), (2, 120, 0, True), (3, 120, 0, False),
    ]
    for old in (False, True):
        # every region, order and currency with the typical inputs
        for category, xtmp, hit, need in rated_groups:
            for region in "0123456":
                for order in orders + [99]:
                    for currency in CURRENCIES:
                        runner.run(Call(category, env(region), xtmp, hit, order, 0, 20.0,
                                        currency, old), need)
            # a price region the table does not know leaves the tokens: no statement runs
            pre = Preselection(store, Failures())
            res = pre.run(Call(category, env("9"), xtmp, hit, 1, 0, 20.0, "EUR", old))
            if category in (0, 1, 2) and res and res[3]:
                failures.add("an unknown price region still produced rows")
        # options, stainless, temperatures, decimals (UI region 1)
        for category, xtmp, hit, need in rated_groups:
            need_opts = need and category != 3 and not (category == 0 and hit == 2)
            variants = [
                (env(lub="1"), 20.0), (env(sub="2"), 20.0), (env(dirt="1"), 20.0),
                (env(sig="1"), 20.0), (env(press="1"), 20.0), (env(), -10.0), (env(), 35.5),
                (env(), 120.0), (env(unit="2"), 20.0),
            ]
            for e, temp in variants:
                runner.run(Call(category, e, xtmp, hit, 1, 0, temp, "EUR", old),
                           need_opts and not old)
            runner.run(Call(category, env("1", "1", "2", "1", "1", "1"), xtmp, hit, 1, 0, 20.0,
                            "EUR", old), False)
        # given strokes from the stroke lists, metric and inch
        for category, xtmp, hit, need in rated_groups:
            kind = {0: 11 if xtmp == 0 else 0}.get(category, category)
            for unit, column in (("1", "stroke_nominal"), ("2", "stroke_inchnom")):
                values = stroke_list(store, kind, column, old)
                own = set()
                if category == 0 and xtmp == 0:
                    _, rows = store.query("select %s from Emergency%s group by %s" % (
                        column, "_obs" if old else "", column))
                    own = {r[0] for r in rows}
                for value in values:
                    must = need and hit != 2 and category != 3 and (
                        category != 0 or xtmp != 0 or value in own) and not old
                    runner.run(Call(category, env(unit=unit), xtmp, hit, 1, value, 20.0, "EUR",
                                    old), must, " stroke %s" % num(value))
            runner.run(Call(category, env(), xtmp, hit, 1, 12.5, 20.0, "EUR", old), False)

    # compensating elements, clamping elements and damping plates
    for order in orders + [99]:
        runner.run(Call(4, env(), 120, 0, order), True)
        for category in (5, 6, 7, 8):
            for press in "01":
                runner.run(Call(category, "0000" + press + "11", 120, 0, order), True)
                runner.run(Call(category, "0100" + press + "11", 120, 0, order), True)
        runner.run(Call(20, "0000011", 120, 0, order), True)
    for value in stroke_list(store, 4, "stroke", False):
        runner.run(Call(4, env(), 120, 0, 1, value), True, " stroke %s" % num(value))
    for value in stroke_list(store, 4, "stroke_inchnom", False):
        runner.run(Call(4, env(unit="2"), 120, 0, 1, value), False)
    forces = stroke_list(store, 5, "stroke", False)
    for category in (5, 6, 7, 8):
        for value in forces:
            runner.run(Call(category, "0000111", 120, 0, 1, value), value == min(forces))
        runner.run(Call(category, "0000012", 120, 0, 1, 100), True)
    for value in stroke_list(store, 20, "thread", False):
        thickness = float(value.replace(",", "."))
        runner.run(Call(20, "0000011", 120, 0, 1, thickness), True, " thickness %s" % value)
    for value in stroke_list(store, 20, "stroke_inchnom", False):
        runner.run(Call(20, "0000012", 120, 0, 1, value), True, " thickness %s in" % num(value))
    runner.run(Call(20, "1000011", 120, 0, 1, 0, -10.0), True)
    runner.run(Call(12, env(), 120, 0, 1), False)
    return runner.runs


def check_stroke_lists(store, failures):
    for old in (False, True):
        for category in (0, 1, 2, 3, 4, 5, 11, 20):
            for column in ("stroke_nominal", "stroke_inchnom"):
                try:
                    values = stroke_list(store, category, column, old)
                except sqlite3.Error as e:
                    failures.add("stroke list %d %s: %s" % (category, column, e))
                    continue
                if category != 3 and not values:
                    failures.add("stroke list %d %s%s is empty" % (category, column,
                                                                   " (older types)" if old else ""))
    values = stroke_list(store, 20, "thread", False)
    if "12,5" not in values:
        failures.add("the plate thickness list has no 12,5")
    if 7 in stroke_list(store, 1, "stroke_nominal", False):
        failures.add("the soft-contact stroke list shows a reference row (category2 = 2)")


def check_accessory_statement(store, failures):
    for suffix in ("", "_obs"):
        table = "calc_settings1" + suffix
        _, rows = store.query("select sql_statement,factor1,factor2,factor3,min_capacity,"
                              "min_results,max_results,check_class from " + table
                              + " where ((sql_group='accessories') and (active=True)"
                              + "and ((version=0) or (version=2))" + ")")
        if len(rows) != 1:
            failures.add("%s: need exactly one accessories row, found %d" % (table, len(rows)))
            continue
        text = rows[0][0]
        left = [t for t in PLACEHOLDERS if t in text and t != "_def_Currency"]
        if left:
            failures.add("%s: accessory statement holds preselection placeholders %s"
                         % (table, left))
        needed = ["accclasses" + suffix, "accs" + suffix, "accslist" + suffix]
        if not all(n in store.tables for n in needed):
            print("accessory statement of %s: accessory tables not in the manifest yet, "
                  "not run" % table)
            continue
        for edition in (0, 3):
            t = text.replace("_def_Currency", "EUR")
            if edition == 3:
                t = t.replace("t1.article", "t1.article_NA")
            t = t.replace("_typeshock", "KV3325-2").replace("_classaccs", "M33x1,5")
            try:
                store.query(t)
            except sqlite3.Error as e:
                failures.add("%s: accessory statement (edition %d): %s" % (table, edition, e))
        check_accessory_coverage(store, failures, text, suffix)


def accessories_of(store, text, article, acc_class, currency="EUR", edition=0):
    """The accessory records of one product, as the library runs the statement."""
    t = text.replace("_def_Currency", currency)
    if edition == 3:
        t = re.sub(r"t1\.article(?![A-Za-z0-9_])", "t1.article_NA", t)
    quote = lambda v: v.replace("'", "''")
    t = t.replace("_typeshock", quote(article)).replace("_classaccs", quote(acc_class))
    columns, rows = store.query(t)
    return [dict(zip(columns, r)) for r in rows]


def check_accessory_coverage(store, failures, text, suffix):
    """Every product of the rated groups gets accessories with prices in every currency; the
    rules of the library find the articles they name."""
    products = ("Recommend", "Adjust", "Softcontact", "Emergency")
    seen = {}
    for product in products:
        name = product + suffix
        if name not in store.tables:
            continue
        _, rows = store.query("select article, acc_class from " + name)
        for article, acc_class in rows:
            seen.setdefault(acc_class, article)
    codes = ("0", "1", "2")
    for acc_class, article in sorted(seen.items(), key=lambda kv: str(kv[0])):
        for currency in ("EUR", "USD", "GBP"):
            recs = accessories_of(store, text, article, acc_class, currency)
            if not recs:
                failures.add("%s: no accessories for %s (class %s)" % (suffix or "current",
                                                                       article, acc_class))
                break
            for r in recs:
                if r["price"] is None or r["leadtime"] is None:
                    failures.add("accessory %s has no %s price" % (r["article"], currency))
                for col in ("standard", "pressure", "electrical", "cool", "dirt"):
                    if r[col] not in codes:
                        failures.add("accessory %s: %s code %r" % (r["article"], col, r[col]))
    if suffix:
        arts = {r["article"] for r in accessories_of(store, text, "KV150", "M20x1,5")}
        if "1002115" not in arts:
            failures.add("the older accessory list should name FF150 by its number 1002115")
        return
    expect = [("ZWX38-700-1", "ZWX38", "R (ZWX38)"), ("KV150-1", "M20x1,5", "FF150"),
              ("KV150-1", "M20x1,5", "HF (150-190)"), ("KV3325-2", "M33x1,5", "OT33"),
              ("KR150-1", "M20x1,5", "SLA20")]
    for article, acc_class, acc in expect:
        arts = [r["article"] for r in accessories_of(store, text, article, acc_class)]
        if acc not in arts:
            failures.add("accessories of %s lack %s" % (article, acc))
    na = [r["article"] for r in accessories_of(store, text, "KV150-1", "M20x1,5", edition=3)]
    if "1002115" not in na:
        failures.add("edition 3 should list FF150 under its number 1002115")


# ---------------------------------------------------------------------------------------------
# Coverage of typical loads


LOADS = [
    # label, category, xtmp (strokes per hour, 0 = emergency stop), mass kg, speed m/s
    ("100 kg at 1 m/s (50 J), 500/h", 0, 500, 100.0, 1.0),
    ("10 kg at 2 m/s (20 J), 1000/h", 0, 1000, 10.0, 2.0),
    ("2000 kg at 1.5 m/s (2250 J), 60/h", 0, 60, 2000.0, 1.5),
    ("100 kg at 1 m/s (50 J), 3000/h: oil tank", 0, 3000, 100.0, 1.0),
    ("emergency stop 5000 kg at 2 m/s (10 kJ)", 0, 0, 5000.0, 2.0),
    ("soft contact 20 kg at 0.8 m/s (6.4 J), 600/h", 1, 600, 20.0, 0.8),
    ("adjustable 300 kg at 1.2 m/s (216 J), 300/h", 2, 300, 300.0, 1.2),
]


def simplified_rating(row, settings, w3, me, vd, cycles, emergency):
    """The energy, speed, stroke-rate and mass tests of the rating for a horizontal mass
    without drive force (no reaction-force test)."""
    f1, f2 = settings[1] or 0, settings[2] or 0
    if f2 > 0 and vd > f2 or f1 > 0 and vd < f1:
        return False
    lower = row["vd_min"] if row["vd_min"] > 0.1 else 0.1
    upper = row["vd_max"] if row["vd_max"] < 12 else 12
    if vd < lower or vd > upper:
        return False
    decel = row["stroke"] / 1000.0 * 2.6 / vd
    possible = round(3600.0 / (row["time_return"] + decel))
    v_low = math.sqrt(row["w31"] * 0.1 / row["we_max"]) if row["w41"] > 0 else 0
    if not (possible > cycles and vd >= v_low):
        return False
    ef = row["emergency_factor1"] if emergency else 1.0
    if w3 > row["w31"] * ef:
        return False
    w4 = w3 * cycles
    if not emergency and not (w4 <= row["w41"] or w4 <= row["w42"] or w4 <= row["w43"]):
        return False
    if w4 <= row["w41"] and row["w42"] > row["w41"]:
        return False
    return row["we_min"] <= me <= row["we_max"]


def coverage(store, failures):
    pre = Preselection(store, failures)
    print("\nCoverage of typical loads (price region 1, EUR, 20 C, stroke automatic):")
    print("  %-46s %-16s %8s %8s %8s" % ("load", "group", "records", "W3+me", "rated"))
    for label, category, xtmp, mass, v in LOADS:
        call = Call(category, "0000010", xtmp, 0, 1, 0, 20.0, "EUR")
        result = pre.run(call)
        if result is None:
            failures.add("coverage: no settings for %s" % label)
            continue
        group, settings, _, columns, rows = result
        emergency = xtmp == 0
        cycles = 1 if emergency else xtmp
        w3 = 0.5 * mass * v * v
        me = mass
        recs = [dict(zip(columns, r)) for r in rows]
        plain = {r["article"] for r in recs
                 if r["w31"] * (r["emergency_factor1"] if emergency else 1.0) >= w3
                 and r["we_min"] <= me <= r["we_max"]}
        rated = {r["article"] for r in recs
                 if simplified_rating(r, settings, w3, me, v, cycles, emergency)}
        print("  %-46s %-16s %8d %8d %8d" % (label, group, len({r["article"] for r in recs}),
                                             len(plain), len(rated)))
        if not rated:
            failures.add("coverage: no product takes the load %s" % label)


# ---------------------------------------------------------------------------------------------


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Checks the catalogue sources.")
    ap.add_argument("--data", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    args = ap.parse_args()

    failures = Failures()
    store = Store(args.data, failures)
    if "calc_settings1" not in store.tables or "calc_settings" not in store.tables:
        failures.add("the settings tables are missing")
    else:
        total = check_rated_tables(store, failures)
        check_columns_clear_of_tokens(store, failures)
        check_prices(store, failures)
        check_stroke_lists(store, failures)
        runs = run_statements(store, failures)
        check_accessory_statement(store, failures)
        print("%d tables, %d rated products in groups 0 to 2, %d preselection statements run "
              "(SQLite %s)" % (len(store.tables), total, runs, sqlite3.sqlite_version))
        coverage(store, failures)
    if failures:
        print("\nFAILED: %d problem(s)" % len(failures.items))
        failures.report()
        return 1
    print("\ncatalogue check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
