#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Sizing guidance on the shipped catalogue, through qelcalc and the real libQellib.so: a table of
loads checked against hand calculation (recommended row, total price, near-limit note, margins,
payload deceleration), and a grid of regular-duty linear loads over which every row above 90 %
carries the near-limit note, every list marks exactly one recommended row, at or below 80 %
whenever the list holds such a row, and no total price lies below its price.

usage: sizing_guidance.py QELCALC
"""

import sys

from scenario_runner import Qelcalc, check, run_tests

QEL = Qelcalc(sys.argv[1])
calc = QEL.calc

# Notes that ask for consultation or block the use: such a row is never recommended while
# another row is free of them.
CONSULT = {"note__01", "note__06", "note__07", "note__08", "note__10", "note__17", "note__18",
           "note__21", "note__22", "note__27", "note__35"}


def notes(row):
    return set(row["notes"].split())


def load(row):
    return max(row["util"], row["util_hour"])


def recommended(r):
    rows = [row for row in r["rows"] if row["recommended"]]
    check(len(rows) == 1, "%d recommended rows" % len(rows))
    return rows[0]


def near(a, b, tol, what):
    check(a is not None and abs(a - b) <= tol, "%s: %r, expected %r" % (what, a, b))


def test_small_load_takes_the_cheapest_within_80_percent():
    # 2 kg at 1 m/s, 500/h: W3 = 1 J. KV9M-2 (1 J) is at 100 % for 39 EUR, KV10-2 (2 J) at
    # 50 % for 42 EUR.
    r = calc("--case", 1, "--category", 0, "--mass1", 2, "--values", "1,0,0,0,0",
             "--cycles", 500)
    first, rec = r["rows"][0], recommended(r)
    check(first["article"] == "KV9M-2" and "note__19" in notes(first), "first %s" % first)
    check(rec["article"] == "KV10-2", "recommended %s" % rec["article"])
    near(rec["total_price"], 42, 1e-9, "total price")
    # Stroke 5 mm: FR = 1.5 x 1 J / 0.005 m = 300 N; a = 300 / 2 = 150 m/s^2 (= 0.75 v^2/s).
    near(rec["decel_payload"], 150, 1e-6, "payload deceleration")
    near(rec["decel_payload"], rec["decel"], 1e-9, "undriven: as shown")
    # Cycles: the energy per hour allows W4_max / W3 strokes, the return time 3600/(t + td):
    # W41 = 6 500 J/h -> 6 500 strokes; (0.2 s + 0.013 s) -> 16 901; 6 500 / 500 - 1 = 1 200 %.
    near(rec["margins"]["cycles"], 1200, 1e-6, "cycle margin")
    check(rec["margins"]["force"] is None, "no drive force, no force margin")
    check(rec["margins"]["mass"] > 80 and rec["margins"]["speed"] > 35,
          "margins %s" % rec["margins"])
    check(r["guidance"]["reason"] == 1 and "KV10-2" in r["guidance"]["sentence"], r["guidance"])


def test_driven_load_payload_deceleration():
    # 25 kg at 1.5 m/s driven by 1 870 N: on a 25 mm stroke FR = 4 492.5 N and the payload
    # decelerates at (4 492.5 - 1 870) / 25 = 104.9 m/s^2 while 0.75 v^2/s shows 67.5.
    r = calc("--case", 2, "--category", 0, "--mass1", 25, "--values", "1.5,1870,0,0,0",
             "--cycles", 100)
    kv = [row for row in r["rows"] if row["article"] == "KV3325-2"][0]
    near(kv["decel"], 67.5, 1e-9, "shown deceleration")
    near(kv["decel_payload"], 104.9, 1e-9, "payload deceleration")
    # KV600-2, 12 mm: W3 = 28.125 + 22.44 = 50.565 J = 72.2 % of 70 J; FR = 6 320.6 N,
    # a = (6 320.6 - 1 870) / 25 = 178.0 m/s^2. It is the cheapest row within 80 %.
    rec = recommended(r)
    check(rec["article"] == "KV600-2", "recommended %s" % rec["article"])
    near(rec["util"], 72.236, 1e-3, "utilisation")
    near(rec["decel_payload"], 178.025, 1e-6, "payload deceleration")
    near(rec["margins"]["force"], 86.1, 0.1, "force margin")


def test_oil_circuit_counts_in_the_total_price():
    # 50 kg at 1.5 m/s, 1 000/h at 50 C: the compacts need the oil circuit (note__16).
    r = calc("--case", 1, "--category", 0, "--mass1", 50, "--values", "1.5,0,0,0,0",
             "--cycles", 1000, "--temperature", 50)
    for row in r["rows"]:
        check(row["total_price"] >= row["price"], "%s total below price" % row["article"])
        if "note__16" in notes(row):
            check(any(a.startswith("OK") for a in row["required_accessories"]),
                  "%s: %s" % (row["article"], row["required_accessories"]))
            check(row["total_price"] > row["price"], row["article"])
    rec = recommended(r)
    cheaper = [row for row in r["rows"] if row["total_price"] < rec["total_price"]
               and load(row) <= 80 and not notes(row) & CONSULT]
    check(not cheaper, "cheaper within 80 %%: %s" % [row["article"] for row in cheaper])


def test_emergency_stop_takes_a_safety_type_with_margin():
    # 2 t at 2 m/s with 2 kN drive against an emergency stop: ZW25-100-1 would run at 84 %,
    # ZW25-200-1 at 46 % (W3 = 4 000 + 2 000 x 0.2 = 4 400 J of 9 500 J).
    r = calc("--case", 2, "--category", 0, "--mass1", 2000, "--values", "2,2000,0,0,0",
             "--cycles", 0)
    rec = recommended(r)
    check(rec["article"] == "ZW25-200-1", "recommended %s" % rec["article"])
    near(rec["util"], 4400 / 9500 * 100, 1e-6, "utilisation")
    # Safety factor 1.2: FR = 1.2 x 4 400 / 0.2 = 26 400 N; a = (26 400 - 2 000) / 2 000.
    near(rec["decel_payload"], 12.2, 1e-9, "payload deceleration")
    check(rec["margins"]["cycles"] is None, "no cycle margin in an emergency stop")
    check(rec["margins"]["mass"] > 0 and rec["margins"]["speed"] > 0, rec["margins"])


def test_profile_damper_cheapest_without_rating():
    r = calc("--case", 1, "--category", 3, "--mass1", 100, "--values", "1,0,0,0,0",
             "--cycles", 10)
    rec = recommended(r)
    cheapest = min(r["rows"], key=lambda row: row["total_price"])
    check(rec["article"] == cheapest["article"], "%s, cheapest %s" % (rec["article"],
                                                                      cheapest["article"]))
    check(r["guidance"]["reason"] == 4, r["guidance"])
    check(all(row["margins"]["mass"] is None for row in r["rows"]), "profile-damper margins")
    # The curve's support force less nothing: a = FR / m at the damper.
    check(all(row["decel_payload"] is not None and row["decel_payload"] > 0 for row in r["rows"]),
          [row["decel_payload"] for row in r["rows"]])
    check(abs(rec["decel_payload"] - rec["support_force"] / 100) < 1e-9, rec)


def test_cold_row_is_not_recommended_while_a_rated_one_fits():
    # 20 kg at 1.5 m/s at -15 C: the KV types (lowest temperature -10 C) carry the cold note.
    r = calc("--case", 1, "--category", 0, "--mass1", 20, "--values", "1.5,0,0,0,0",
             "--cycles", 100, "--temperature", -15)
    cold = [row["article"] for row in r["rows"] if "note__35" in notes(row)]
    check(cold and len(cold) < len(r["rows"]), "cold rows %s" % cold)
    rec = recommended(r)
    check("note__35" not in notes(rec), "recommended %s is cold" % rec["article"])
    check(rec["article"] == "KR225-2", "recommended %s" % rec["article"])
    # Only cold types: one is still recommended, and the sentence says every row asks.
    colder = calc("--case", 1, "--category", 0, "--mass1", 100, "--values", "1,0,0,0,0",
                  "--cycles", 10, "--temperature", -40)
    recommended(colder)
    check(colder["guidance"]["reason"] == 3, colder["guidance"])


def test_no_fit_leaves_no_recommendation():
    for args in (("--mass1", 100000, "--values", "5,0,0,0,0", "--cycles", 1),
                 ("--mass1", 100, "--values", "1,0,0,0,0", "--cycles", 10, "--stroke", 37)):
        r = calc("--case", 1, "--category", 0, *args)
        check(all(not row["recommended"] for row in r["rows"]), "recommended in %s" % r)
        check(r["guidance"]["recommended_row"] is None, r["guidance"])
        check("reason" in r, "no reason: %s" % r)


def test_no_fit_against_hand_calculation():
    # 100 kg at 2 m/s: W3 = 100 x 2^2 / 2 = 200 J, beyond the largest soft-contact type
    # (ZV925, 92 J). 200 / 92 = 2.17 -> 3 absorbers; v = sqrt(2 x 92 / 100) = 1.356 m/s;
    # m = 2 x 92 / 2^2 = 46 kg. The regular shock absorbers take 200 J.
    r = calc("--case", 1, "--category", 1, "--mass1", 100, "--values", "2,0,0,0,0",
             "--cycles", 10)
    check(not r["rows"], "rows %s" % r["rows"])
    reason = r.get("reason", "")
    for part in ("energy per stroke 200 J", "(92 J)", "3 absorbers in parallel",
                 "a speed of at most 1.36 m/s", "a mass of at most 46 kg",
                 "the regular shock absorbers"):
        check(part in reason, "%r not in %r" % (part, reason))
    regular = calc("--case", 1, "--category", 0, "--mass1", 100, "--values", "2,0,0,0,0",
                   "--cycles", 10)
    check(regular["rows"] and recommended(regular)["util"] <= 80, "regular: %s" % regular["guidance"])
    # 100 t at 5 m/s: W3 = 1 250 000 J; the largest regular type takes 62 000 J:
    # 1 250 000 / 62 000 = 20.2 -> 21 absorbers; v = sqrt(2 x 62 000 / 100 000) = 1.11 m/s;
    # m = 2 x 62 000 / 25 = 4 960 kg. No group takes it, so none is suggested.
    r = calc("--case", 1, "--category", 0, "--mass1", 100000, "--values", "5,0,0,0,0",
             "--cycles", 1)
    reason = r.get("reason", "")
    for part in ("energy per stroke 1250000 J", "(62000 J)", "21 absorbers in parallel",
                 "a speed of at most 1.11 m/s", "a mass of at most 4960 kg"):
        check(part in reason, "%r not in %r" % (part, reason))
    check("have products that fit" not in reason, reason)
    check(r["guidance"]["recommended_row"] is None, r["guidance"])


def test_recommended_first_order():
    args = ("--case", 1, "--category", 0, "--mass1", 2, "--values", "1,0,0,0,0", "--cycles", 500)
    plain = calc(*args, "--order", 1)
    first = calc(*args, "--order", 5)
    check(first["rows"][0]["recommended"] and first["rows"][0]["article"] == "KV10-2",
          [row["article"] for row in first["rows"]])
    check(sorted(row["article"] for row in plain["rows"]) ==
          sorted(row["article"] for row in first["rows"]), "other rows differ")
    # The limits follow the rows: row 1 is KV10-2 now.
    near(first["rows"][0]["margins"]["cycles"], 1200, 1e-6, "cycle margin of row 1")
    orders = QEL.run("orders")
    check("c_sortRecommended" in orders, orders)


def test_grid_of_regular_duty_loads():
    lists = above90 = 0
    failures = []
    for mass in (2, 10, 50, 200, 1000, 5000):
        for speed in (0.5, 1, 1.5, 2):
            for cycles in (10, 100, 500, 2000):
                r = calc("--case", 1, "--category", 0, "--mass1", mass, "--values",
                         "%g,0,0,0,0" % speed, "--cycles", cycles)
                label = "%g kg %g m/s %d/h" % (mass, speed, cycles)
                rows = r["rows"]
                for row in rows:
                    if load(row) > 90:
                        above90 += 1
                        if "note__19" not in notes(row):
                            failures.append("%s: %s at %.1f %% without note__19"
                                            % (label, row["article"], load(row)))
                    elif "note__19" in notes(row):
                        failures.append("%s: %s at %.1f %% with note__19"
                                        % (label, row["article"], load(row)))
                    if row["total_price"] is not None and row["total_price"] < row["price"]:
                        failures.append("%s: %s total below price" % (label, row["article"]))
                if not rows:
                    continue
                lists += 1
                marked = [row for row in rows if row["recommended"]]
                if len(marked) != 1:
                    failures.append("%s: %d recommended rows" % (label, len(marked)))
                    continue
                fitting = [row for row in rows if load(row) <= 80 and not notes(row) & CONSULT]
                if fitting and (load(marked[0]) > 80 or notes(marked[0]) & CONSULT):
                    failures.append("%s: %s at %.1f %% recommended, %s fits"
                                    % (label, marked[0]["article"], load(marked[0]),
                                       fitting[0]["article"]))
    check(lists > 60 and above90 > 20, "%d lists, %d rows above 90 %%" % (lists, above90))
    check(not failures, "%d failures: %s" % (len(failures), failures[:6]))


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
