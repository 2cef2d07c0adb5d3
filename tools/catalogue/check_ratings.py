#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that the ratings of the shipped catalogue agree with the program's own limits.

For every offered record of the rated tables (Recommend, Adjust, Softcontact, Emergency and their
older-types variants) it puts a load of exactly 100 % of the rating, in every use the record is
rated for (regular, emergency stop, single hit), inside the impact-speed window the record
accepts (at a given energy the support force is the same at every speed), and fails
when
  - the support force the program shows (1.5 x W3 / stroke) would bring the warning "support
    force too high" of the mounting thread or of the safety body;
  - that support force exceeds the record's own permissible reaction force Q_max;
  - the effective-mass range cannot be reached inside the record's speed window, or is so wide
    that it rejects nothing;
  - the large-bore KS types are rated below the compact type of the same stroke;
  - a record names no lowest operating temperature, or one above its highest.
Exit status 0 when everything holds, 1 otherwise.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import forcelimits  # noqa: E402
import qelcsv  # noqa: E402

TABLES = ["Recommend", "Adjust", "Softcontact", "Emergency"]
# The widest effective-mass range (we_max / we_min) a single record may claim.
MAX_MASS_SPAN = 500.0


def problems_of(table, row):
    """The problems of one record as texts."""
    out = []
    a = row["article"]
    thread_rule = table.split("_")[0] in forcelimits.THREAD_RULE_TABLES
    limit = forcelimits.force_limit(a, row["acc_class"], thread_rule)
    factors = forcelimits.use_factors(table, row)
    v_low = forcelimits.lowest_speed(row)
    v_high = min(row["vd_max"], 12.0) if row["vd_max"] > 0 else 12.0
    for factor in factors:
        # At a given energy the support force is the same at every speed of the window.
        w3 = row["w31"] * factor
        force = forcelimits.support_force(w3, row["stroke"])
        where = "%s at 100 %% x %.2f (%g J)" % (a, factor, w3)
        # the thread warning fires from the limit on, the safety-body warning above it
        if limit is not None and force >= limit:
            out.append("%s: support force %.0f N reaches the warning limit %.0f N"
                       % (where, force, limit))
        if row["Q_max"] and force > row["Q_max"]:
            out.append("%s: support force %.0f N above Q_max %.0f N"
                       % (where, force, row["Q_max"]))
    fmin = min(factors)
    if 0.5 * row["we_max"] * v_low ** 2 > row["w31"] * fmin * (1 + 1e-9):
        out.append("%s: effective mass %g kg exceeds the rating %g J already at the lowest "
                   "speed %g m/s" % (a, row["we_max"], row["w31"] * fmin, v_low))
    v_least = math.sqrt(row["w31"] * 0.1 / row["we_max"]) if row["w41"] > 0 else 0.0
    if max(v_least, v_low) > v_high:
        out.append("%s: no impact speed inside %g..%g m/s is accepted" % (a, v_low, v_high))
    if row["we_max"] > MAX_MASS_SPAN * row["we_min"]:
        out.append("%s: effective-mass range %g..%g kg rejects nothing (more than 1:%g)"
                   % (a, row["we_min"], row["we_max"], MAX_MASS_SPAN))
    t_min = row.get("temp_min")
    if t_min is None:
        out.append("%s: no lowest operating temperature (temp_min)" % a)
    elif t_min >= row["temp_max"]:
        out.append("%s: temp_min %g not below temp_max %g" % (a, t_min, row["temp_max"]))
    return out


def ks_problems(recommend):
    """The large-bore KS types must not be dominated by the compact type of the same stroke."""
    out = []
    compact = {}
    for r in recommend:
        if r["article"].startswith("KV") and r["acc_class"] in forcelimits.THREAD_LIMIT_N:
            compact[r["stroke"]] = max(compact.get(r["stroke"], 0.0), r["w31"])
    for r in recommend:
        if r["article"].startswith("KS") and r["w31"] < compact.get(r["stroke"], 0.0):
            out.append("%s: %g J below the compact type of the same stroke (%g J)"
                       % (r["article"], r["w31"], compact[r["stroke"]]))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Checks the ratings against the program's limits.")
    ap.add_argument("--data", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    args = ap.parse_args()
    problems, checked = [], 0
    for base in TABLES:
        for table in (base, base + "_obs"):
            rows = qelcsv.read_table(os.path.join(args.data, "catalogue", table + ".csv")).dicts()
            for row in rows:
                if row["category2"] == 2:  # reference rows are never offered
                    continue
                checked += 1
                problems += ["%s: %s" % (table, p) for p in problems_of(table, row)]
            if table == "Recommend":
                problems += ["Recommend: " + p for p in ks_problems(rows)]
    print("%d rated records checked at 100 %% of their rating" % checked)
    if problems:
        print("FAILED: %d problem(s)" % len(problems))
        for p in problems:
            print("  - " + p)
        return 1
    print("ratings agree with the program's limits")
    return 0


if __name__ == "__main__":
    sys.exit(main())
