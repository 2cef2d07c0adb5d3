#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the product-text tables data/lang/Products.tsv and data/lang/KorvanterInfo.tsv from
the shipped catalogue (data/catalogue/*.csv).

    tools/lang/make_products.py            write the tables (only files that change)
    tools/lang/make_products.py --check    fail when a table differs from the catalogue

One Products row per article of the product tables (an article listed in several tables once,
from the first): the description keys bez0 .. bez5 (translation keys of tools/lang/keys.tsv, or
a literal text in double quotes), the thread and stroke in millimetres and in inches, and the
catalogue page of the product family. KorvanterInfo holds the compensating elements alone.
"""
import csv
import io
import os
import sys

from generated_files import sync_generated

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CATALOGUE = os.path.join(ROOT, "data", "catalogue")
OUT = os.path.join(ROOT, "data", "lang")

TABLES = ["Recommend", "Emergency", "Adjust", "Softcontact", "Talix", "Korvanter", "Clamping", "Quon"]

PRODUCT_COLUMNS = ["Artikel", "bez0", "bez1", "bez2", "bez3", "bez4", "bez5", "Gewinde", "Hub",
                   "Artikel_NA", "Gewinde_NA", "Hub_NA", "catalog", "catalog_NA"]
KORVANTER_COLUMNS = ["Artikel", "bez0", "bez1", "bez2", "bez3", "bez4", "bez5", "Gewinde", "Hub"]

# Product family by picture name: main text key and feature key.
FAMILIES = {
    "kv_compact": ("p_compactAbsorber", "p_selfCompensating"),
    "kr_compact": ("p_compactAbsorberHeavy", "p_returnSpring"),
    "kn_compact": ("p_compactAbsorberNoSpring", ""),
    "kvr_compact": ("p_compactAbsorberReturn", "p_selfCompensating"),
    "krr_compact": ("p_compactAbsorberReturn", "p_returnSpring"),
    "fkv": ("p_flangeAbsorber", "p_selfCompensating"),
    "kv_v4a": ("p_stainlessAbsorber", "p_selfCompensating"),
    "kv_mini": ("p_miniAbsorber", "p_selfCompensating"),
    "kv_mini_v4a": ("p_stainlessAbsorber", "p_selfCompensating"),
    "kr_mini": ("p_miniAbsorber", "p_returnSpring"),
    "vr4x16": ("p_heavyAbsorber", "p_longStroke"),
    "ks_large": ("p_largeBoreAbsorber", "p_largeBoreRating"),
    "kh_heavy": ("p_heavyIndustrialAbsorber", "p_longStroke"),
    "ku_inch": ("p_inchAbsorber", "p_selfCompensating"),
    "zvz_safety": ("p_safetyAbsorber", "p_emergencyUse"),
    "zw_safety": ("p_safetyAbsorberHeavy", "p_emergencyUse"),
    "zwx_safety": ("p_safetyAbsorberHeavy", "p_emergencyUse"),
    "kb_crane": ("p_craneBuffer", "p_emergencyUse"),
    "ke_adjust": ("p_adjustableAbsorber", "p_adjustableScale"),
    "keh_adjust": ("p_adjustableAbsorberHeavy", "p_adjustableScale"),
    "ke_v4a": ("p_adjustableStainless", "p_adjustableScale"),
    "zv_soft": ("p_softContact", "p_softStart"),
    "zv_soft_eu": ("p_softContact", "p_softStart"),
    "zv_soft_head": ("p_softContactHead", "p_softStart"),
    "zv_soft_v4a": ("p_softContactStainless", "p_softStart"),
    "ko_korvanter": ("p_korvanter", "p_springForce"),
    "nvb": ("p_railBrake", "p_holdingForce"),
    "spr": ("p_railPositioning", "p_holdingForce"),
    "fvb": ("p_rodBrake", "p_holdingForce"),
    "sps": ("p_rodPositioning", "p_holdingForce"),
    "quon": ("p_dampingPlate", ""),
    "talix": ("p_profileDamper", ""),
}


def read_catalogue(name):
    """Rows of a catalogue source as dicts of texts (NULL: empty)."""
    path = os.path.join(CATALOGUE, name + ".csv")
    with open(path, encoding="utf-8-sig") as f:
        lines = [l for l in f if True]
    start = 0
    while start < len(lines) and (not lines[start].strip() or lines[start].startswith("#")):
        start += 1
    reader = csv.reader(io.StringIO("".join(lines[start:])))
    header = [h.split(":")[0] for h in next(reader)]
    return [dict(zip(header, r)) for r in reader if r]


def number(text):
    """A number as the shortest text: 25.0 -> "25", 0.25 -> "0.25"."""
    if text is None or text == "":
        return ""
    value = float(text)
    return ("%.4f" % value).rstrip("0").rstrip(".")


def thread_of(row):
    thread = row.get("thread_size") or row.get("acc_class") or ""
    return thread if thread[:1] in ("M", "A") and any(c.isdigit() for c in thread) else ""


def thread_inches(thread):
    """Outer diameter of a metric thread (M33x1,5) in inches, or of an inch thread (A11/2)."""
    if thread.startswith("M"):
        digits = ""
        for c in thread[1:]:
            if not (c.isdigit() or c == "."):
                break
            digits += c
        return "%.2f" % (float(digits) / 25.4) if digits else ""
    if thread == "A11/2":
        return "1.50"
    return ""


def family_of(row):
    stem = os.path.splitext(row.get("picname") or "")[0]
    if stem not in FAMILIES:
        raise SystemExit("make_products.py: no product family for the picture \"%s\" of %s"
                         % (stem, row.get("article")))
    return stem


def safety_design(row):
    """Whether a safety absorber has what sets it apart from the compact of its thread: rated
    down to -20 degrees C, made for coolant, dirt and pressure chambers. Its text says so
    (tools/catalogue/check_ratings.py checks the claim against the catalogue)."""
    def yes(name):
        return str(row.get(name, "")).strip().lower() in ("true", "1")
    t_min = row.get("temp_min")
    return (t_min not in (None, "") and float(t_min) <= -20 and yes("opt_lubricant")
            and yes("opt_dirt") and yes("opt_pressure"))


def product_row(table, row, compact_strokes=frozenset()):
    stem = family_of(row)
    main, feature = FAMILIES[stem]
    if stem == "zvz_safety" and safety_design(row):
        feature = "p_safetyDesign"
    if stem == "ks_large" and float(row.get("stroke") or 0) not in compact_strokes:
        # No compact has this stroke: the large bore offers the stroke itself.
        feature = "p_largeBoreStroke"
    article = row["article"]
    stainless = article.endswith("V4A") or "v4a" in stem
    thread = thread_of(row)
    clamping = table == "Clamping"
    literal = ""
    if table == "Korvanter":
        literal = '"%s - %s N"' % (number(row["force_start"]), number(row["force_end"]))
    elif clamping:
        literal = '"%s N"' % number(row["force6000"])
    elif table == "Quon":
        literal = '"Shore A %s"' % number(row["shore"])
        if float(row.get("shore") or 0) >= 90:
            main = "p_dampingPlateHard"
    bez = [
        main,
        "p_pneumaticRelease" if clamping else ("p_quonMounting" if table == "Quon" else ("p_Gewinde" if thread else "")),
        "" if clamping else "c_Hub",
        feature,
        "p_temp%s" % number(row["temp_max"]) if row.get("temp_max") else "",
        "p_materialStainless" if stainless else literal,
    ]
    stroke = "" if clamping else number(row.get("stroke_nominal"))
    stroke_na = "" if clamping else number(row.get("stroke_inchnom"))
    return {
        "Artikel": article, "bez0": bez[0], "bez1": bez[1], "bez2": bez[2], "bez3": bez[3],
        "bez4": bez[4], "bez5": bez[5], "Gewinde": thread, "Hub": stroke,
        "Artikel_NA": row.get("article_NA", ""), "Gewinde_NA": thread_inches(thread),
        "Hub_NA": stroke_na, "catalog": stem, "catalog_NA": stem + "_na",
    }


def tsv(columns, rows, title):
    lines = ["# %s, generated by tools/lang/make_products.py from data/catalogue/; do not edit." % title,
             "\t".join(c + ":TEXT" for c in columns)]
    for r in rows:
        fields = [r[c] for c in columns]
        for f in fields:
            if "\t" in f or "\n" in f or "\\" in f:
                raise SystemExit("make_products.py: a field holds a tab, line break or backslash: %r" % f)
        lines.append("\t".join(fields))
    return "\n".join(lines) + "\n"


def build():
    products, korvanter, seen = [], [], set()
    # The strokes of the compact types, which the large-bore types are compared with.
    compact_strokes = frozenset(float(r["stroke"]) for r in read_catalogue("Recommend")
                                if r.get("picname") == "kv_compact.png" and r.get("stroke"))
    for table in TABLES:
        for row in read_catalogue(table):
            article = row.get("article", "")
            if not article or article in seen:
                continue
            seen.add(article)
            p = product_row(table, row, compact_strokes)
            products.append(p)
            if table == "Korvanter":
                korvanter.append(p)
    return {
        "Products.tsv": tsv(PRODUCT_COLUMNS, products, "Product texts of every catalogue article"),
        "KorvanterInfo.tsv": tsv(KORVANTER_COLUMNS, korvanter, "Texts of the compensating elements"),
    }


def main(argv):
    check = "--check" in argv
    files = {os.path.join(OUT, name): text for name, text in build().items()}
    return sync_generated(files, check, ROOT,
                          "data/catalogue (run tools/lang/make_products.py)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
