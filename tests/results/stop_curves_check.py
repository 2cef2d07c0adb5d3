#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The stop of every result row on the shipped catalogue, end to end through qelcalc --curves.

Loads: a free-moving mass (case 1), a driven one (case 2), a falling one (case 6), each on the
shock absorbers of regular use, soft contact and adjustables and in emergency use, and profile
dampers for a free and a driven mass. For every row: the five arrays are equally long (at least
20 points), start at s = 0, t = 0 and v = vD, end at v = 0, never run back in s or t, the area
below F(s) is the row's W3, the speed agrees with the work balance, and the peak force is the
support force of one absorber (shock absorbers; below it only for a strongly driven load), or
for profile dampers the load rests within the rating's 0.1 mm step of the used stroke. Then --csv: the same rows as the JSON, SI
units in the header.

Usage: stop_curves_check.py QELCALC
"""

import csv
import io
import json
import math
import subprocess
import sys


def run(qelcalc, args):
    return subprocess.run([qelcalc, "calc"] + args, check=True, capture_output=True,
                          text=True).stdout


def trapezoid(xs, ys):
    return sum((ys[i] + ys[i - 1]) * (xs[i] - xs[i - 1]) / 2 for i in range(1, len(xs)))


LOADS = [
    # label, category, arguments
    ("free 100 kg at 1 m/s", "0", ["--case", "1", "--mass1", "100", "--values", "1,0,0,0,0", "--cycles", "500"]),
    ("driven 100 kg at 0.8 m/s, 400 N", "0", ["--case", "2", "--mass1", "100", "--values", "0.8,400,0,0,0", "--cycles", "300"]),
    ("strongly driven 20 kg at 0.3 m/s, 1500 N", "0", ["--case", "2", "--mass1", "20", "--values", "0.3,1500,0,0,0", "--cycles", "60"]),
    ("falling 10 kg from 0.5 m", "0", ["--case", "6", "--mass1", "10", "--values", "0.5,0,0,0,0", "--cycles", "100"]),
    ("two absorbers, 400 kg at 1.5 m/s", "0", ["--case", "1", "--mass1", "400", "--values", "1.5,0,0,0,0", "--cycles", "100", "--absorbers", "2"]),
    ("soft contact, driven", "1", ["--case", "2", "--mass1", "30", "--values", "1,100,0,0,0", "--cycles", "600"]),
    ("adjustable, free", "2", ["--case", "1", "--mass1", "300", "--values", "1.2,0,0,0,0", "--cycles", "200"]),
    ("emergency stop, 2000 kg at 2 m/s", "0", ["--case", "1", "--mass1", "2000", "--values", "2,0,0,0,0", "--cycles", "0"]),
    ("profile damper, free 50 kg at 1.2 m/s", "3", ["--case", "1", "--mass1", "50", "--values", "1.2,0,0,0,0", "--cycles", "10", "--env", "0300011"]),
    ("profile damper, driven 50 kg at 0.4 m/s, 150 N", "3", ["--case", "2", "--mass1", "50", "--values", "0.4,150,0,0,0", "--cycles", "10", "--env", "0300011"]),
]


def check_row(label, row, absorbers, failures):
    def fail(text):
        failures.append("%s, %s: %s" % (label, row["article"], text))

    c = row["curves"]
    if c is None:
        fail("no curves: %s" % row.get("curves_problem"))
        return
    n = len(c["s"])
    if n < 20 or any(len(c[k]) != n for k in ("F", "t", "v", "a")):
        fail("arrays of %s points" % [len(c[k]) for k in ("s", "F", "t", "v", "a")])
        return
    if c["s"][0] != 0 or c["t"][0] != 0 or abs(c["v"][0] - row["vD"]) > 1e-12:
        fail("does not start at s 0, t 0, vD: %s %s %s" % (c["s"][0], c["t"][0], c["v"][0]))
    if c["v"][-1] != 0:
        fail("ends at %s m/s" % c["v"][-1])
    if any(c["s"][i] < c["s"][i - 1] or c["t"][i] < c["t"][i - 1] for i in range(1, n)):
        fail("stroke or time runs back")
    energy = trapezoid(c["s"], c["F"])
    if abs(energy - row["W3"]) > 0.01 * row["W3"]:
        fail("area below F(s) %g J, W3 %g J" % (energy, row["W3"]))
    stop = row["stop"]
    mass, drive = stop["mass"], stop["drive_force"]
    if abs(mass - 2 * (row["W3"] - row["W2"]) / row["vD"] ** 2) > 1e-9 * mass:
        fail("mass %g kg" % mass)
    absorbed = 0
    for i in range(n):
        if i:
            absorbed += (c["F"][i] + c["F"][i - 1]) * (c["s"][i] - c["s"][i - 1]) / 2
        left = 0.5 * mass * row["vD"] ** 2 + drive * c["s"][i] - absorbed
        kinetic = 0.5 * mass * c["v"][i] ** 2
        if abs(left - kinetic) > 0.01 * row["W3"]:
            fail("work balance at %g m: %g J left, %g J kinetic" % (c["s"][i], left, kinetic))
            break
        if abs((c["F"][i] - drive) / mass - c["a"][i]) > 1e-9 * max(1, abs(c["a"][i])):
            fail("deceleration at %g m" % c["s"][i])
            break
    peak = max(c["F"])
    support = row["support_force"] / absorbers
    if row["article"].startswith(("G", "JG")):
        # The rating walks the curve in 0.1 mm steps and stops at the first step past the
        # balance; the model rests at the balance itself: within that step, with the curve's
        # force there (the row's support force is the force at the step, or the cap Q_max).
        used = row["decel"] / 1000
        if abs(stop["stop_distance"] - used) > 0.1e-3 + 1e-9:
            fail("rests at %g mm, the rating's used stroke is %g mm"
                 % (stop["stop_distance"] * 1000, row["decel"]))
        if abs(peak - support) > 0.05 * support:
            fail("peak %g N, support force of one damper %g N" % (peak, support))
    elif abs(peak - support) > 1e-6 * support and not (peak < support and drive > 0):
        fail("peak %g N, support force of one absorber %g N" % (peak, support))


def main():
    qelcalc = sys.argv[1]
    failures = []
    rows_checked = 0
    for label, category, args in LOADS:
        absorbers = int(args[args.index("--absorbers") + 1]) if "--absorbers" in args else 1
        r = json.loads(run(qelcalc, ["--category", category, "--curves", "--json"] + args))
        if r["error"] != 0 or not r["rows"]:
            failures.append("%s: error %d, %d rows" % (label, r["error"], len(r["rows"])))
            continue
        for row in r["rows"]:
            check_row(label, row, absorbers, failures)
            rows_checked += 1
        # The same calculation as CSV: one line per row, the same designations and W3.
        text = run(qelcalc, ["--category", category, "--csv"] + args)
        table = list(csv.reader(io.StringIO(text)))
        header = table[0]
        for unit in ("W3 [J]", "impact speed [m/s]", "support force [N]", "stroke [m]", "price [EUR]"):
            if unit not in header:
                failures.append("%s: CSV header lacks %s" % (label, unit))
        if len(table) - 1 != len(r["rows"]):
            failures.append("%s: CSV has %d rows, JSON %d" % (label, len(table) - 1, len(r["rows"])))
            continue
        w3 = header.index("W3 [J]")
        stroke = header.index("stroke [m]")
        for line, row in zip(table[1:], r["rows"]):
            if line[0] != row["article"] or float(line[w3]) != row["W3"] or \
                    not math.isclose(float(line[stroke]), row["stroke"] / 1000):
                failures.append("%s: CSV row %s differs from the JSON" % (label, line[0]))
    # A group without a stop model says so per row instead of failing.
    r = json.loads(run(qelcalc, ["--category", "4", "--curves", "--json", "--case", "6", "--mass1", "10",
                                 "--values", "0.5,0,0,0,0", "--stroke", "0"]))
    for row in r["rows"]:
        if row["curves"] is not None or "springs" not in row.get("curves_problem", ""):
            failures.append("compensating element %s: %s" % (row["article"], row.get("curves_problem")))
    for f in failures:
        print("FAIL", f)
    print("%d rows of %d loads checked, %d failures" % (rows_checked, len(LOADS), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
