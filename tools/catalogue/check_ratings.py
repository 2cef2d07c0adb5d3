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
  - a product text claims what its record does not hold: "more energy per stroke and per hour
    than the compact type of the same stroke" (p_largeBoreRating), "a stroke no compact type
    offers" (p_largeBoreStroke), the safety design "down to
    -20 degrees C, resistant to coolant and dirt, sealed for pressure chambers"
    (p_safetyDesign) where the record lacks one of them or the compact of its thread has them
    all, or a "low reaction force" for a type whose support force is the compacts';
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


def product_texts(data):
    """The text keys (bez0 to bez5) of every article of the product texts."""
    texts = {}
    path = os.path.join(data, "lang", "Products.tsv")
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or line.startswith("Artikel:"):
                continue
            fields = line.rstrip("\n").split("\t")
            texts[fields[0]] = set(fields[1:7])
    return texts


def claim_problems(texts, tables):
    """What the product texts claim about a record and its compact, checked against the tables.
    `tables` maps a table name to its rows."""
    out = []
    compacts = [r for r in tables["Recommend"]
                if r["article"].startswith("KV") and r["acc_class"] in forcelimits.THREAD_LIMIT_N
                and r["category2"] != 2]
    by_stroke, by_thread = {}, {}
    for r in compacts:
        best = by_stroke.setdefault(r["stroke"], [0.0, 0.0])
        best[0] = max(best[0], r["w31"])
        best[1] = max(best[1], r["w41"])
        by_thread.setdefault(r["acc_class"], []).append(r)

    def safety_design(r):
        return (r.get("temp_min") is not None and r["temp_min"] <= -20 and r["opt_lubricant"]
                and r["opt_dirt"] and r["opt_pressure"])

    for table, rows in tables.items():
        for r in rows:
            a = r["article"]
            keys = texts.get(a, set())
            if "p_largeBoreRating" in keys:
                w31, w41 = by_stroke.get(r["stroke"], (None, None))
                if w31 is None:
                    out.append("%s: %s claims more than the compact of its stroke, but there is "
                               "no compact of %g mm" % (table, a, r["stroke"]))
                elif r["w31"] < w31 or r["w41"] < w41:
                    out.append("%s: %s claims more energy than the compact of its stroke: "
                               "%g J, %g J/h against %g J, %g J/h"
                               % (table, a, r["w31"], r["w41"], w31, w41))
            if "p_largeBoreStroke" in keys and r["stroke"] in by_stroke:
                out.append("%s: %s claims a stroke no compact offers, but compacts of %g mm "
                           "exist" % (table, a, r["stroke"]))
            if "p_safetyDesign" in keys:
                if not safety_design(r):
                    out.append("%s: %s claims the safety design (-20 C, coolant, dirt, pressure) "
                               "its record lacks" % (table, a))
                elif any(safety_design(c) for c in by_thread.get(r["acc_class"], [])):
                    out.append("%s: %s claims a safety design the compacts of %s have too"
                               % (table, a, r["acc_class"]))
            if "p_lowReactionForce" in keys:
                # The support force is 1.5 W3 / stroke for every absorber of the rated tables:
                # no type reacts with less force than another at the same energy and stroke.
                out.append("%s: %s claims a low reaction force, but its support force is the "
                           "compacts' at the same energy and stroke" % (table, a))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Checks the ratings against the program's limits.")
    ap.add_argument("--data", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    args = ap.parse_args()
    problems, checked = [], 0
    tables = {}
    for base in TABLES:
        for table in (base, base + "_obs"):
            rows = qelcsv.read_table(os.path.join(args.data, "catalogue", table + ".csv")).dicts()
            tables[table] = rows
            for row in rows:
                if row["category2"] == 2:  # reference rows are never offered
                    continue
                checked += 1
                problems += ["%s: %s" % (table, p) for p in problems_of(table, row)]
            if table == "Recommend":
                problems += ["Recommend: " + p for p in ks_problems(rows)]
    problems += claim_problems(product_texts(args.data), tables)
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
