#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The benchmarks' larger catalogue (generate_catalogue.py --scale): every product table holds
the shipped rows and n - 1 copies of each, every copy has its prices, the copies keep what the
rating reads from a designation, and data/ stays untouched."""
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tools", "catalogue"))
import qelcsv  # noqa: E402
from generate_catalogue import copy_name  # noqa: E402

data = sys.argv[1]
generator = os.path.join(here, "..", "..", "tools", "catalogue", "generate_catalogue.py")
failures = []


def rows_of(folder, table):
    t = qelcsv.read_table(os.path.join(folder, table + ".csv"))
    names = [c for c, _ in t.columns]
    return [dict(zip(names, r)) for r in t.rows]


assert copy_name("KV33-25-2-HT", 4) == "KV33-25-2-HT-s4"
assert copy_name("KH120Wxxxx", 2) == "KH120-s2Wxxxx", copy_name("KH120Wxxxx", 2)
assert copy_name("KS50WZFxxxx", 1) == "KS50-s1WZFxxxx"

before = {n: os.path.getmtime(os.path.join(data, "catalogue", n))
          for n in os.listdir(os.path.join(data, "catalogue"))}
with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "x3")
    subprocess.run([sys.executable, generator, "--data", data, "--scale", "3", "--out", out],
                   check=True, stdout=subprocess.DEVNULL)
    scaled = os.path.join(out, "catalogue")
    prices = {(r["article"], r["currency"]) for r in rows_of(scaled, "articleslist")}
    for table in ("Recommend", "Adjust", "Softcontact", "Emergency", "Korvanter", "Clamping",
                  "Quon", "Talix"):
        shipped = rows_of(os.path.join(data, "catalogue"), table)
        big = rows_of(scaled, table)
        if len(big) != 3 * len(shipped):
            failures.append("%s: %d rows, expected %d" % (table, len(big), 3 * len(shipped)))
        if big[:len(shipped)] != shipped:
            failures.append("%s: the shipped rows are not the first ones" % table)
        names = [r["article"] for r in big]
        if len(set(names)) != len(names):
            failures.append("%s: a designation is used twice" % table)
        if table != "Talix":
            for r in big:
                for currency in ("EUR", "USD", "GBP"):
                    if (r["article"], currency) not in prices:
                        failures.append("%s: no %s price for %s" % (table, currency, r["article"]))
                        break
    manifest = qelcsv.read_manifest(os.path.join(out, "tables.tsv"))
    if {e[0] for e in manifest} != {e[0] for e in qelcsv.read_manifest(
            os.path.join(data, "tables.tsv")) if e[1].startswith("catalogue/")}:
        failures.append("the larger catalogue's table list differs from the shipped one")
after = {n: os.path.getmtime(os.path.join(data, "catalogue", n))
         for n in os.listdir(os.path.join(data, "catalogue"))}
if before != after:
    failures.append("data/catalogue was written")
for f in failures[:20]:
    print(f)
sys.exit(1 if failures else 0)
