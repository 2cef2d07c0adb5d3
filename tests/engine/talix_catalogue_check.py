#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Profile dampers of the shipped catalogue, end to end through qelcalc and libQellib.so.

For a grid of loads (case 1 and case 2, masses, speeds, normal use and emergency stop, one and
two dampers) the current route must offer profile dampers whose balance point (the "decel"
column, mm) lies in the upper half of their curve stroke ("stroke"), at most two of one size,
and none beyond their catalogue stroke; a stroke request offers only that stroke and then any
balance point up to the stroke; the wagon cases "19" and "21" offer nothing.

Usage: talix_catalogue_check.py QELCALC
"""

import json
import subprocess
import sys


def calc(qelcalc, *args):
    out = subprocess.run([qelcalc, "calc", "--category", "3", "--json"] + list(args),
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def size_class(article):
    return article.split("-")[0]


def main():
    qelcalc = sys.argv[1]
    failures = []
    offered = set()
    loads = 0

    def fail(text):
        failures.append(text)

    for case, force in (("1", 0), ("2", 150)):
        for mass in (8, 50, 400, 2500):
            for speed in (0.4, 1.2):
                for cycles in ("10", "0"):
                    for absorbers in ("1", "2"):
                        loads += 1
                        values = "%g,%g,0,0,0" % (speed, force) if case == "2" else "%g,0,0,0,0" % speed
                        base = ["--case", case, "--env", "0300011", "--mass1", str(mass),
                                "--values", values, "--cycles", cycles, "--absorbers", absorbers]
                        label = " ".join(base)
                        r = calc(qelcalc, *base)
                        if r["error"] != 0:
                            fail("%s: error code %d" % (label, r["error"]))
                        per_class = {}
                        for row in r["rows"]:
                            a = row["article"]
                            offered.add(a)
                            per_class[size_class(a)] = per_class.get(size_class(a), 0) + 1
                            x, stroke = row["decel"], row["stroke"]
                            if not (0.5 * stroke <= x <= stroke):
                                fail("%s: %s balances at %g mm of %g mm" % (label, a, x, stroke))
                            if not a.startswith("G"):
                                fail("%s: %s is not a profile damper" % (label, a))
                        for cls, n in per_class.items():
                            if n > 2:
                                fail("%s: %d types of size %s" % (label, n, cls))
                        if len(r["rows"]) > 12:
                            fail("%s: %d rows" % (label, len(r["rows"])))
                        # a stroke request: only that stroke, balance anywhere up to it
                        for stroke in sorted({row["stroke"] for row in r["rows"]})[:1]:
                            rs = calc(qelcalc, *(base + ["--stroke", "%g" % stroke]))
                            if not rs["rows"]:
                                fail("%s --stroke %g: nothing offered" % (label, stroke))
                            for row in rs["rows"]:
                                if row["stroke"] != stroke or not row["decel"] <= stroke:
                                    fail("%s --stroke %g: %s with stroke %g, balance %g"
                                         % (label, stroke, row["article"], row["stroke"],
                                            row["decel"]))

    # The acceptance example: 6.25 J at 0.5 m/s, ten strokes an hour.
    r = calc(qelcalc, "--case", "1", "--env", "0300011", "--mass1", "50", "--values",
             "0.5,0,0,0,0", "--cycles", "10")
    if not r["rows"]:
        fail("case 1, 50 kg at 0.5 m/s: no profile damper offered")
    for case, values in (("19", "0.5,0,0,0,0"), ("21", "0.5,0,0.5,0,0")):
        r = calc(qelcalc, "--case", case, "--env", "0300011", "--mass1", "50", "--mass2", "50",
                 "--values", values, "--cycles", "10")
        if r["rows"] or r["error"] != 0:
            fail("case %s: %d rows, error code %d" % (case, len(r["rows"]), r["error"]))

    families = {a[:2] for a in offered}
    if families != {"GR", "GZ", "GY", "GV"}:
        fail("only the families %s were ever offered" % sorted(families))
    for f in failures[:40]:
        print(f)
    print("%d loads, %d types offered, %d failures" % (loads, len(offered), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
