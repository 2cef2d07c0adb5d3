#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The profile-damper rows against the catalogue: case 6, 10 kg dropped 0.5 m. Every row takes
a W3 within the permissible energy per stroke of its catalogue record (w41), and the figure the
window shows beside it under c_Gesamtenergietalix is the energy the damper turns into heat
(absorbed minus returned, at most W3) — so its label must not call it the capacity.

    talix_rows_test.py QELCALC DATA_FOLDER
"""
import csv
import json
import os
import subprocess
import sys

QELCALC, DATA = sys.argv[1:3]
failures = []

with open(os.path.join(DATA, "catalogue", "Talix.csv"), encoding="utf-8") as f:
    rows = list(csv.reader(l for l in f if not l.startswith("#")))
header = [h.split(":")[0] for h in rows[0]]
catalogue = {r[0]: dict(zip(header, r)) for r in rows[1:]}

out = subprocess.run([QELCALC, "calc", "--case", "6", "--category", "3", "--env", "0300011",
                      "--mass1", "10", "--values", "0.5,0,0,0,0", "--json"],
                     capture_output=True, check=True)
answer = json.loads(out.stdout.decode("utf-8"))
articles = [r["article"] for r in answer["rows"]]
if "GV32-16" not in articles:
    failures.append("GV32-16 is not among the rows: %s" % articles)
for r in answer["rows"]:
    record = catalogue.get(r["article"])
    if record is None:
        failures.append("%s is no catalogue record" % r["article"])
        continue
    capacity = float(record["w41"])
    if not r["W3"] <= capacity * 1.000001:
        failures.append("%s: W3 %.3f above the catalogue's energy per stroke %.3f"
                        % (r["article"], r["W3"], capacity))
    if not 0 <= r["W4"] <= r["W3"] * 1.000001:
        failures.append("%s: dissipated energy %.3f outside 0 .. W3 %.3f" % (r["article"], r["W4"], r["W3"]))

# The label of that figure in every language: the dissipated energy, not the capacity.
for country in ("Germany", "UK", "USA", "France"):
    texts = {}
    with open(os.path.join(DATA, "lang", "Qellang_%s.tsv" % country), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) > 1:
                texts[fields[0]] = fields[1]
    label = texts.get("c_Gesamtenergietalix", "")
    symbol = texts.get("c_Gesamtenergietalix1", "")
    if symbol == "Wmax" or any(w in label.lower() for w in ("capacity", "aufnehmbar", "absorbable")):
        failures.append("%s labels the dissipated energy as the capacity: %s %s" % (country, label, symbol))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("profile-damper rows within their catalogue ratings")
