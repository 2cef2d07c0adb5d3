#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The catalogue check of product-text claims fails on a text the tables do not bear out.

Copies the catalogue sources and the product texts into a scratch folder, checks that they pass
as shipped, then changes one thing at a time and expects check_ratings.py to name it: a "low
reaction force" claim, a large-bore type claiming more than the compact of a stroke no compact
has, a safety absorber claiming the safety design its record lacks.

    claims_check.py TOOLS_CATALOGUE_DIR DATA_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile


def run(check, data):
    p = subprocess.run([sys.executable, check, "--data", data], capture_output=True, text=True)
    return p.returncode, p.stdout


def edit_products(path, article, old, new):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    hit = False
    for i, line in enumerate(lines):
        fields = line.split("\t")
        if fields[0] == article and old in fields:
            fields[fields.index(old)] = new
            lines[i] = "\t".join(fields)
            hit = True
    assert hit, "%s has no %s" % (article, old)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def edit_catalogue(path, article, column, value):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    header_at = next(i for i, l in enumerate(lines) if l and not l.startswith("#"))
    names = [h.split(":")[0] for h in lines[header_at].split(",")]
    col = names.index(column)
    hit = False
    for i in range(header_at + 1, len(lines)):
        if lines[i].startswith(article + ","):
            cells = lines[i].split(",")
            # the article and the early columns hold no quoted commas
            cells[col] = value
            lines[i] = ",".join(cells)
            hit = True
    assert hit, "no row %s" % article
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    tools, data = sys.argv[1], sys.argv[2]
    check = os.path.join(tools, "check_ratings.py")
    failures = []
    cases = [
        ("shipped", None, None),
        ("low reaction force", "KS100-100-1 says low reaction force",
         lambda d: edit_products(os.path.join(d, "lang", "Products.tsv"), "KS100-100-1",
                                 "p_largeBoreRating", "p_lowReactionForce")),
        ("more than a compact without one", "no compact of 200 mm",
         lambda d: edit_products(os.path.join(d, "lang", "Products.tsv"), "KS100-200-1",
                                 "p_largeBoreStroke", "p_largeBoreRating")),
        ("a stroke compacts have", "compacts of 100 mm exist",
         lambda d: edit_products(os.path.join(d, "lang", "Products.tsv"), "KS100-100-2",
                                 "p_largeBoreRating", "p_largeBoreStroke")),
        ("safety design not held", "ZVZ45-50-2 claims the safety design",
         lambda d: edit_catalogue(os.path.join(d, "catalogue", "Emergency.csv"), "ZVZ45-50-2",
                                  "temp_min", "-10")),
    ]
    for name, expected, change in cases:
        with tempfile.TemporaryDirectory() as tmp:
            d = os.path.join(tmp, "data")
            os.makedirs(os.path.join(d, "lang"))
            shutil.copytree(os.path.join(data, "catalogue"), os.path.join(d, "catalogue"))
            shutil.copy(os.path.join(data, "lang", "Products.tsv"), os.path.join(d, "lang"))
            if change:
                change(d)
            rc, out = run(check, d)
            if expected is None:
                if rc != 0:
                    failures.append("%s: the shipped catalogue fails:\n%s" % (name, out))
            elif rc == 0 or expected.split(" ")[0] not in out:
                failures.append("%s: expected a problem naming %r, got status %d:\n%s"
                                % (name, expected, rc, out))
            elif expected == "KS100-100-1 says low reaction force" and "low reaction" not in out:
                failures.append("%s: the problem does not name the claim:\n%s" % (name, out))
            elif expected != "KS100-100-1 says low reaction force" and expected not in out:
                failures.append("%s: expected %r in:\n%s" % (name, expected, out))
    for f in failures:
        print("FAILED " + f)
    print("%d claim cases checked" % len(cases))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
