#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Sizing scenarios an application engineer runs, through qelcalc and the real libQellib.so on
the shipped catalogue: rows offered within their rating carry no blocking warning, heavy regular
duty finds a product, the large-bore KS types have their place, the cold gets its note, a dead end
names its reason, and qelcalc's defaults are the calculation window's.

usage: engineer_scenarios.py QELCALC DATA_DIR
"""

import os
import sys

from scenario_runner import Qelcalc, check, run_tests

QELCALC, DATA = sys.argv[1], sys.argv[2]
# The support-force warnings of the mounting thread and of the safety bodies.
BLOCKING = ("note__10", "note__26")
SAFETY = ("ZVZ", "ZW")


QEL = Qelcalc(QELCALC)
calc = QEL.calc


def linear(mass, speed, cycles, *more):
    return calc("--case", 1, "--category", 0, "--mass1", mass, "--values", "%g,0,0,0,0" % speed,
                "--cycles", cycles, "--order", 1, *more)


def blocking(row):
    return [n for n in BLOCKING if n in row["notes"].split()]


def test_rows_within_their_rating_carry_no_force_warning():
    offending, seen = [], 0
    for mass in (5, 20, 100, 500, 2000, 8000):
        for speed in (0.3, 1, 2, 3):
            for cycles in (0, 10, 500):
                for row in linear(mass, speed, cycles)["rows"]:
                    if row["util"] <= 100:
                        seen += 1
                        if blocking(row):
                            offending.append("%s (%g kg, %g m/s, %d/h): %s"
                                             % (row["article"], mass, speed, cycles,
                                                " ".join(blocking(row))))
    check(seen > 300, "only %d rows in the grid" % seen)
    check(not offending, "%d of %d rows: %s" % (len(offending), seen, offending[:5]))


def test_gantry_emergency_stop_puts_a_safety_type_first():
    # 2 t at 2 m/s with 2 kN drive force against an emergency stop.
    r = calc("--case", 2, "--category", 0, "--mass1", 2000, "--values", "2,2000,0,0,0",
             "--cycles", 0)
    check(r["rows"], "no product: %s" % r.get("reason"))
    first = r["rows"][0]
    check(first["article"].startswith(SAFETY), "first row %s" % first["article"])
    check(not blocking(first), "%s carries %s" % (first["article"], first["notes"]))


def test_heavy_regular_duty_finds_a_product():
    # 20 t at 2 m/s, 5 strokes per hour: 40 kJ per stroke, 200 kJ per hour.
    r = linear(20000, 2, 5)
    check(r["rows"], "nothing for 40 kJ: %s" % r.get("reason"))
    for row in r["rows"]:
        check(row["util"] <= 100 and not blocking(row), "%s: %g %%, %s"
              % (row["article"], row["util"], row["notes"]))


def test_large_bore_types_are_not_dominated():
    # 2.3 kJ on a 100 mm stroke: more than the M64 compact takes, within the KS100-100.
    r = calc("--case", 1, "--category", 0, "--mass1", 1150, "--values", "2,0,0,0,0",
             "--cycles", 10, "--stroke", 100)
    names = [row["article"] for row in r["rows"]]
    check(any(n.startswith("KS100-100") for n in names), "no KS100-100 in %s" % names)
    check(not any(n.startswith("KV64100") for n in names), "the compact takes 2.3 kJ: %s" % names)
    texts = {}
    with open(os.path.join(DATA, "lang", "Products.tsv"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            texts[fields[0]] = fields[1:7]
    check("p_largeBoreRating" in texts.get("KS100-100-1", []),
          "KS100-100-1 texts %s" % texts.get("KS100-100-1"))


def test_cold_brings_the_temperature_note():
    cold = linear(100, 1, 10, "--temperature", -40)
    check(cold["rows"], "nothing at -40 C")
    check(all("note__35" in row["notes"].split() for row in cold["rows"]),
          "rows without the cold note: %s" % [row["article"] for row in cold["rows"]
                                              if "note__35" not in row["notes"]])
    mild = linear(100, 1, 10, "--temperature", 21)
    check(not any("note__35" in row["notes"] for row in mild["rows"]), "a note at 21 C")
    # The lowest temperatures differ by series: at -15 C only some rows carry the note.
    chilly = linear(100, 1, 10, "--temperature", -15)
    marked = ["note__35" in row["notes"] for row in chilly["rows"]]
    check(any(marked) and not all(marked), "at -15 C: %s" % marked)


def test_dead_ends_name_their_reason():
    cases = [
        ("100 t at 5 m/s", linear(100000, 5, 1), "energy per stroke"),
        ("heavy load too often", linear(2000, 2, 3000), "energy per hour"),
        ("too fast", linear(1, 11, 10), "impact speed"),
        ("too slow for the heaviest", linear(200, 0.05, 10), "impact speed"),
        ("stroke nobody has", linear(100, 1, 10, "--stroke", 37), "chosen stroke"),
    ]
    for label, r, expected in cases:
        check(expected in r.get("reason", ""), "%s: reason %r" % (label, r.get("reason")))
    energy = cases[0][1]["reason"]
    check("1250000 J" in energy, "the load's energy is named: %s" % energy)
    check("reason" not in linear(100, 1, 10), "a reason while a product fits")


def test_defaults_are_those_of_the_window():
    plain = calc("--case", 1, "--category", 0, "--mass1", 100, "--values", "1,0,0,0,0",
                 "--cycles", 10)
    explicit = calc("--case", 1, "--category", 0, "--mass1", 100, "--values", "1,0,0,0,0",
                    "--cycles", 10, "--order", 1, "--temperature", 20)
    check(plain == explicit, "defaults differ from --order 1 --temperature 20")
    # Profile dampers run on their current route without an --env.
    talix = calc("--case", 1, "--category", 3, "--mass1", 100, "--values", "1,0,0,0,0",
                 "--cycles", 10)
    current = calc("--case", 1, "--category", 3, "--mass1", 100, "--values", "1,0,0,0,0",
                   "--cycles", 10, "--env", "0300011")
    check(talix == current and talix["rows"], "profile dampers: %s" % talix)


def test_a_missing_price_is_on_request():
    # Stainless types have no web price.
    r = calc("--case", 1, "--category", 0, "--mass1", 50, "--values", "1,0,0,0,0",
             "--cycles", 10, "--env", "0200011")
    check(r["rows"], "no stainless type")
    check(all(row["price_web"] is None for row in r["rows"]),
          "web prices %s" % [row["price_web"] for row in r["rows"]])
    table = QEL.run("calc", "--case", 1, "--category", 0, "--mass1", 50, "--values", "1,0,0,0,0",
                    "--cycles", 10, "--env", "0200011")
    check("on request" in table and "99999" not in table, "table output:\n" + table)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
