#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Calculations on the shipped catalogue through the real libQellib.so, run by qelcalc from the
program folder: loads an engineer knows the answer to, checked against the catalogue sources.

usage: end_to_end.py QELCALC DATA_DIR
"""

import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "catalogue"))
import qelcsv  # noqa: E402
from scenario_runner import Qelcalc, check, run_tests  # noqa: E402

QELCALC, DATA = sys.argv[1], sys.argv[2]


def table(name):
    return {r["article"]: r for r in qelcsv.read_table(
        os.path.join(DATA, "catalogue", name + ".csv")).dicts()}


def settings(group, name="calc_settings1"):
    for r in qelcsv.read_table(os.path.join(DATA, "catalogue", name + ".csv")).dicts():
        if r["sql_group"] == group and r["active"] and r.get("version", 0) in (0, 2):
            return r
    raise AssertionError("no settings row " + group)


RECOMMEND, ADJUST, EMERGENCY, SOFT = (table("Recommend"), table("Adjust"), table("Emergency"),
                                      table("Softcontact"))


QEL = Qelcalc(QELCALC)
qelcalc, calc = QEL.run, QEL.calc


def base_article(article):
    """The catalogue designation of a result row (custom endings come back as -1xxxx)."""
    return article.replace("-1xxxx", "Wxxxx").replace("--1xxxx", "-Wxxxx")


def check_rows_rated(result, w3, group, tables):
    """Every row absorbs W3, lies within its rating and the gate of its settings row."""
    rows = result["rows"]
    check(result["error"] == 0, "error code %d" % result["error"])
    s = settings(group)
    for i, row in enumerate(rows):
        art = base_article(row["article"])
        rec = next((t[art] for t in tables if art in t), None)
        check(rec is not None, "%s is not a product of %s" % (row["article"], group))
        check(math.isclose(row["W3"], w3, rel_tol=1e-9), "%s: W3 %g" % (art, row["W3"]))
        check(0 < row["util"] <= 100.0 + 1e-9, "%s: utilisation %g" % (art, row["util"]))
        if i >= s["min_results"]:
            check(row["util"] > s["min_capacity"],
                  "%s: %g %% after the first %d rows" % (art, row["util"], s["min_results"]))
        check(rec["we_min"] <= row["me"] <= rec["we_max"] or art.endswith("xxxx"),
              "%s: effective mass %g outside %g..%g" % (art, row["me"], rec["we_min"],
                                                       rec["we_max"]))
    check(len(rows) <= min(12, s["max_results"]), "%d rows" % len(rows))
    return rows


def test_light_load_sorted_by_price():
    # 100 kg at 1 m/s: 50 J per stroke, 500 strokes per hour.
    r = calc("--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
             "--cycles", "500", "--order", "1")
    rows = check_rows_rated(r, 50, "recommended_adj", (RECOMMEND, ADJUST))
    check(len(rows) >= 5, "only %d candidates" % len(rows))
    prices = [row["price"] for row in rows]
    check(prices == sorted(prices), "not in price order: %s" % prices)
    check(all(row["W4"] == 25000 for row in rows), "W4 is 50 J x 500/h")


def test_medium_load_sorted_by_type_size():
    # 2000 kg at 1.5 m/s: 2250 J, 60 strokes per hour; sort order 2 = smallest type first.
    r = calc("--case", "1", "--category", "0", "--mass1", "2000", "--values", "1.5,0,0,0,0",
             "--cycles", "60", "--order", "2")
    rows = check_rows_rated(r, 2250, "recommended_adj", (RECOMMEND, ADJUST))
    check(len(rows) >= 5, "only %d candidates" % len(rows))
    w31 = [(RECOMMEND.get(base_article(x["article"])) or ADJUST[base_article(x["article"])])["w31"]
           for x in rows]
    check(w31 == sorted(w31), "not smallest type first: %s" % w31)


def test_heavy_load_emergency_stop():
    # 5000 kg at 2 m/s against an emergency stop: 10 kJ once.
    r = calc("--case", "1", "--category", "0", "--mass1", "5000", "--values", "2,0,0,0,0",
             "--cycles", "0", "--order", "1")
    rows = check_rows_rated(r, 10000, "emergency", (EMERGENCY,))
    check(len(rows) >= 3, "only %d candidates" % len(rows))


def test_emergency_stop_offers_emergency_types():
    r = calc("--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
             "--cycles", "0", "--order", "1")
    rows = check_rows_rated(r, 50, "emergency", (EMERGENCY,))
    check(len(rows) >= 1, "no emergency type for 50 J")


def test_two_masses_rate_the_heavier():
    r = calc("--case", "1", "--category", "0", "--mass1", "80", "--mass2", "100", "--values",
             "1,0,0,0,0", "--cycles", "500", "--order", "1")
    rows = check_rows_rated(r, 50, "recommended_adj", (RECOMMEND, ADJUST))
    check(len(rows) >= 3, "only %d candidates" % len(rows))
    for row in rows:
        rec = RECOMMEND.get(row["article"]) or ADJUST[row["article"]]
        check(rec["we_min"] <= 80, "%s does not take the lighter mass" % row["article"])


def test_high_temperature_takes_heat_resistant_types():
    r = calc("--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
             "--cycles", "200", "--order", "1", "--temperature", "120")
    rows = check_rows_rated(r, 50, "recommended_adj", (RECOMMEND, ADJUST))
    check(len(rows) >= 2, "only %d candidates" % len(rows))
    for row in rows:
        rec = RECOMMEND.get(row["article"]) or ADJUST[row["article"]]
        check(rec["temp_max"] >= 120, "%s is rated to %g C" % (row["article"], rec["temp_max"]))


def test_soft_contact():
    r = calc("--case", "1", "--category", "1", "--mass1", "20", "--values", "0.8,0,0,0,0",
             "--cycles", "600", "--order", "1")
    rows = check_rows_rated(r, 6.4, "softcontact", (SOFT,))
    check(len(rows) >= 2, "only %d candidates" % len(rows))


def test_currency_prices_and_a_bad_code():
    eur = calc("--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
               "--cycles", "500", "--order", "3")
    usd = calc("--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
               "--cycles", "500", "--order", "3", "--currency", "USD")
    check([x["article"] for x in eur["rows"]] == [x["article"] for x in usd["rows"]],
          "the currency changes the candidates")
    for a, b in zip(eur["rows"], usd["rows"]):
        check(abs(b["price"] - a["price"] * 1.09) <= 1, "%s: %g EUR, %g USD"
              % (a["article"], a["price"], b["price"]))
    # A currency that is no code runs no statement, and says so: the library's "cannot be
    # opened" code, a reason that is no "nothing fits", exit status 4.
    out = subprocess.run([QELCALC, "calc", "--json", "--case", "1", "--category", "0", "--mass1",
                          "100", "--values", "1,0,0,0,0", "--cycles", "500", "--currency",
                          "EUR') or ('1'='1"], capture_output=True, text=True, timeout=60)
    bad = json.loads(out.stdout)
    check(bad["count"] == 0 and bad["error"] == 3 and "failed" in bad["reason"],
          "a currency that is no code ran: %s" % bad)
    check(out.returncode == 4 and "is not a currency code" in out.stderr,
          "the refused currency is reported: %d %s" % (out.returncode, out.stderr))


def test_negative_inputs_are_refused():
    # A minus sign the window's edits never take: no calculation, the option named, status 2.
    base = ["calc", "--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
            "--cycles", "500"]
    for option, value in [("--mass1", "-5"), ("--mass2", "-1"), ("--stroke", "-5"),
                          ("--cycles", "-3"), ("--values", "-1,0,0,0,0"), ("--absorbers", "0"),
                          ("--absorbers", "-2")]:
        out = subprocess.run([QELCALC, *base, option, value], capture_output=True, text=True,
                             timeout=60)
        check(out.returncode == 2 and option in out.stderr and out.stdout == "",
              "%s %s: status %d, %s" % (option, value, out.returncode, out.stderr[:200]))
    # Zero strokes per hour stays the emergency stop.
    out = subprocess.run([QELCALC, *base, "--cycles", "0"], capture_output=True, text=True,
                         timeout=60)
    check(out.returncode == 0, "--cycles 0: %s" % out.stderr[:200])


def test_accessories_of_every_row():
    r = calc("--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
             "--cycles", "500", "--order", "1", "--accessories")
    check(len(r["rows"]) >= 5, "rows")
    for row in r["rows"]:
        acc = row["accessories"]
        check(acc, "%s has no accessories" % row["article"])
        ext = [a for a in acc if a["type_ext"].strip()]
        check(acc[:len(ext)] == ext, "%s: type extensions not first" % row["article"])
        codes = [a["code"] for a in acc[len(ext):]]
        rank = {"1": 0, "2": 1, "0": 2}
        check(all(c in rank for c in codes), "%s: codes %s" % (row["article"], codes))
        check([rank[c] for c in codes] == sorted(rank[c] for c in codes),
              "%s: codes not in the order 1, 2, 0: %s" % (row["article"], codes))
        for a in acc:
            check(a["price"].count(".") == 1 and len(a["price"].split(".")[1]) == 2,
                  "price text %r" % a["price"])
    # A miniature type at 50 J cannot carry its cushion cap (FF600 up to 68 J, FF150 up to 14 J).
    kv600 = next((x for x in r["rows"] if x["article"].startswith("KV600")), None)
    if kv600:
        ff = [a for a in kv600["accessories"] if a["article"] == "FF600"]
        check(ff and ff[0]["code"] == "1", "FF600 at 50 J: %s" % ff)
    hot = calc("--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
               "--cycles", "200", "--order", "1", "--temperature", "100", "--accessories")
    for row in hot["rows"]:
        for a in row["accessories"]:
            if a["article"] in ("FF33", "FF45", "FF64"):
                check(a["code"] == "0", "%s at 100 C: %s" % (a["article"], a["code"]))


def test_emergency_buffer_accessories():
    r = calc("--case", "1", "--category", "0", "--mass1", "20000", "--values", "2,0,0,0,0",
             "--cycles", "0", "--order", "2", "--accessories")
    zwx = [x for x in r["rows"] if x["article"].startswith("ZWX")]
    check(zwx, "no crane buffer for 40 kJ: %s" % [x["article"] for x in r["rows"]])
    for row in zwx:
        names = [a["article"] for a in row["accessories"]]
        check(any(n.startswith("R (ZWX") for n in names), "%s: %s" % (row["article"], names))


def test_stroke_and_sort_order_lists():
    strokes = json.loads(qelcalc("strokes", "--category", "0", "--json"))
    check(strokes[0] == "Auto" and "25" in strokes and "50" in strokes, "strokes %s" % strokes)
    check(len(strokes) == len(set(strokes)), "duplicate strokes %s" % strokes)
    plates = json.loads(qelcalc("strokes", "--category", "20", "--column", "thread", "--json"))
    check("12.5" in plates, "plate thicknesses %s" % plates)
    orders = json.loads(qelcalc("orders", "--json"))
    check(orders[:2] == ["c_sortPrice", "c_sortUtil"], "orders %s" % orders)
    talix = json.loads(qelcalc("orders", "--talix", "--json"))
    check(talix and talix[0] == "c_sortPrice", "talix orders %s" % talix)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
