#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The data sheets print every rating the selection uses, each under the heading of its use,
with the catalogue's values: per stroke (plain, emergency stop, single hit), per hour (plain,
with oil tank, with oil circuit), effective mass, impact speed and temperature range; profile
dampers their energy per stroke and their energy per hour; the North-American sheets (_na) in
inch, lbs, in·lbs, lbf and °F with the North-American designations.

    datasheet_ratings_test.py QEL_DOCUMENTS DATA_FOLDER TEXTS_FILE
"""
import csv
import os
import subprocess
import sys

QEL_DOCUMENTS, DATA, TEXTS = sys.argv[1:4]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def catalogue(name):
    with open(os.path.join(DATA, "catalogue", name + ".csv"), encoding="utf-8") as f:
        rows = list(csv.reader(l for l in f if not l.startswith("#")))
    header = [h.split(":")[0] for h in rows[0]]
    return {r[0]: dict(zip(header, r)) for r in rows[1:]}


def tables(country, document):
    out = subprocess.run([QEL_DOCUMENTS, "--tables", DATA, TEXTS, country, document],
                         capture_output=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if out.returncode != 0:
        failures.append("%s %s: %s" % (country, document, out.stderr.decode()))
        return []
    result, current = [], None
    for line in out.stdout.decode("utf-8").splitlines():
        if line.startswith("# "):
            current = {"caption": line[2:], "header": None, "rows": {}}
            result.append(current)
        elif current["header"] is None:
            current["header"] = line.split("\t")
        else:
            cells = line.split("\t")
            current["rows"][cells[0]] = dict(zip(current["header"], cells))
    return result


def cell(tabs, article, heading_start):
    """The cell of `article` under the heading that starts with `heading_start`."""
    for t in tabs:
        row = t["rows"].get(article)
        if not row:
            continue
        for h, v in row.items():
            if h.startswith(heading_start):
                return h, v
    return None, None


def number(text, decimal="."):
    return float(text.replace("\u202f", "").replace(",", "").replace(" ", "")) if decimal == "." else \
        float(text.replace("\u202f", "").replace(".", "").replace(" ", "").replace(",", "."))


# Profile dampers: energy per stroke w41 (normal use), w42 (emergency stop), per hour w43.
talix = catalogue("Talix")
tabs = tables("UK", "talix")
for article in ("GR12-5", "GV32-16"):
    r = talix[article]
    h, v = cell(tabs, article, "Energy per stroke Nm")
    check(v is not None and abs(number(v) - float(r["w41"])) < 0.01,
          "%s: energy per stroke %s, catalogue w41 %s" % (article, v, r["w41"]))
    h, v = cell(tabs, article, "Energy per stroke, emergency stop")
    check(v is not None and abs(number(v) - float(r["w42"])) < 0.01,
          "%s: emergency energy %s, catalogue w42 %s" % (article, v, r["w42"]))
    h, v = cell(tabs, article, "Energy per hour")
    check(v is not None and abs(number(v) - float(r["w43"])) < 0.5,
          "%s: energy per hour %s, catalogue w43 %s" % (article, v, r["w43"]))

# Heavy industrial absorber: every rating of the selection.
recommend = catalogue("Recommend")
r = recommend["KH100-400-3"]
tabs = tables("UK", "kh_heavy")
expect = {
    "Energy per stroke Nm": float(r["w31"]),
    "Energy per stroke, emergency stop": float(r["w31"]) * float(r["emergency_factor1"]),
    "Energy per hour Nm/h": float(r["w41"]),
    "Energy per hour with oil tank": float(r["w42"]),
    "Energy per hour with oil circuit": float(r["w43"]),
    "Max. reaction force": float(r["Q_max"]),
}
for heading, value in expect.items():
    h, v = cell(tabs, "KH100-400-3", heading)
    check(v is not None and abs(number(v) - value) <= max(0.5, value * 1e-3),
          "KH100-400-3: %s reads %s, catalogue %s" % (heading, v, value))
h, v = cell(tabs, "KH100-400-3", "Effective mass")
check(v == "87,000 – 1,300,000", "KH100-400-3: effective mass %s" % v)
h, v = cell(tabs, "KH100-400-3", "Impact speed")
check(v == "0.1 – 3", "KH100-400-3: impact speed %s" % v)
h, v = cell(tabs, "KH100-400-3", "Operating temperature")
check(v == "-25 – 70" and h.endswith("°C"), "KH100-400-3: temperature %s %s" % (h, v))

# Safety absorbers rated for a single hit.
emergency = catalogue("Emergency")
single = [a for a, r in emergency.items() if r["single_hit"] == "True"]
check(single, "no single-hit type in the catalogue")
r = emergency[single[0]]
pages = [p for p in ("zvz_safety", "zw_safety", "zwx_safety")]
found = False
for page in pages:
    h, v = cell(tables("UK", page), single[0], "Energy of a single hit")
    if v is not None:
        found = True
        check(abs(number(v) - float(r["w31"]) * float(r["emergency_factor2"])) < 0.5,
              "%s: single hit %s" % (single[0], v))
check(found, "%s: no single-hit energy on its sheet" % single[0])

# German sheet: German number format and headings.
h, v = cell(tables("Germany", "kh_heavy"), "KH100-400-3", "Energie pro Stunde mit Öltank")
check(v == "768.000", "German KH100-400-3 with oil tank: %s" % v)

# North-American sheet: the North-American part numbers, imperial units.
tabs = tables("USA", "kh_heavy_na")
r = recommend["KH100-400-3"]
h, v = cell(tabs, "KH100-400-3", "Part number")
check(v == r["article_NA"], "NA part number: %s" % v)
h, v = cell(tabs, "KH100-400-3", "Stroke")
check(h == "Stroke in" and v is not None and abs(number(v) - 400 / 25.4) < 0.05,
      "NA stroke: %s %s" % (h, v))
h, v = cell(tabs, "KH100-400-3", "Energy per stroke in·lbs")
check(v is not None and abs(number(v) - float(r["w31"]) / 0.112984829044558) < 1,
      "NA energy: %s" % v)
h, v = cell(tabs, "KH100-400-3", "Operating temperature")
check(h is not None and h.endswith("°F") and v == "-13 – 158", "NA temperature: %s %s" % (h, v))
h, v = cell(tabs, "KH100-400-3", "Max. reaction force")
check(h is not None and h.endswith("lbf"), "NA force unit: %s" % h)
h, v = cell(tabs, "KH100-400-3", "Effective mass")
check(h is not None and h.endswith("lbs"), "NA mass unit: %s" % h)

# One voice: the adviser list dials the maker's one number and mails its one domain, the same
# contact data the program's translation tables give the information window and the letterhead.
def translation(country, key):
    with open(os.path.join(DATA, "lang", "Qellang_%s.tsv" % country), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == key:
                return fields[1]
    return None


for country in ("Germany", "UK", "USA", "France"):
    phone = translation(country, "phonenumber")
    mail = translation(country, "emailaddress")
    check(phone == translation("Germany", "phonenumber") and mail == translation("Germany", "emailaddress")
          and translation(country, "Homepage") == translation("Germany", "Homepage"),
          "%s: contact data differ between languages" % country)
    advisers = tables(country, "Berater")
    for row in (advisers[0]["rows"].values() if advisers else []):
        values = list(row.values())
        check(values[1].startswith(phone[:phone.rindex("-") + 1]), "%s adviser phone %s" % (country, values[1]))
        check(values[2].endswith(mail[mail.index("@"):]), "%s adviser mail %s" % (country, values[2]))
check(translation("Germany", "lh_Name") == "Qel Stoßdämpfer GmbH", "German letterhead spelling")

# Accessory descriptions in the language of the folder.
for country, foreign in (("UK", "Gewinde"), ("France", "Gewinde"), ("USA", "für")):
    for t in tables(country, "sp"):
        for row in t["rows"].values():
            text = " ".join(row.values())
            check(foreign not in text, "%s accessory text in German: %s" % (country, text))
            if country != "France":
                check("x1,5" not in text, "%s thread with a decimal comma: %s" % (country, text))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("data sheet ratings match the catalogue")
