#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the translation table sources data/lang/Qellang_<country>.tsv from the master table
tools/lang/keys.tsv (one row per key with the texts of every language).

    tools/lang/make_lang_tables.py            write the tables (only files that change)
    tools/lang/make_lang_tables.py --check    fail when a table differs from the master

The master is checked first: keys unique without regard to letter case (the program looks
keys up that way), keys and texts within the column sizes of the translation tables, every
text present, unit and symbol rows ("unit", "sign") the same in every language.

The accessory descriptions of the catalogue (data/catalogue/accs.csv, accs_obs.csv) become the
keys "acc_<article>" in every language, translated by the patterns of
tools/lang/accessory_texts.tsv; a description no pattern matches whole stops the run.
"""
import csv
import re
import os
import sys

from generated_files import sync_generated

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MASTER = os.path.join(HERE, "keys.tsv")
ACCESSORY_TEXTS = os.path.join(HERE, "accessory_texts.tsv")
ACCESSORY_SOURCES = [os.path.join(ROOT, "data", "catalogue", name)
                     for name in ("accs.csv", "accs_obs.csv")]
OUT = os.path.join(ROOT, "data", "lang")

# Country (suffix of the table name) and the master column of its texts.
COUNTRIES = [("Germany", "de"), ("UK", "en_GB"), ("USA", "en_US"), ("France", "fr")]
COLUMNS = ["key", "forminfo", "category", "de", "en_GB", "en_US", "fr"]
HEADER = "variableformer:TEXT\ttext:TEXT\tforminfo:TEXT\tcategory:TEXT\ttextutf:TEXT"
KEY_SIZE, TEXT_SIZE, FORMINFO_SIZE, CATEGORY_SIZE = 60, 250, 60, 20
CATEGORIES = {"", "internal", "online"}


def unescaped_length(text):
    """Length of a TSV field once its escapes are resolved."""
    return len(text.replace("\\\\", "\0").replace("\\n", "\n").replace("\\t", "\t"))


def read_master(path=MASTER):
    rows, errors, seen = [], [], {}
    header_seen = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or (not header_seen and line.startswith("#")):
                continue
            fields = line.split("\t")
            where = "%s:%d" % (os.path.relpath(path, ROOT), number)
            if not header_seen:
                if fields != COLUMNS:
                    errors.append("%s: the header must be %s" % (where, "\\t".join(COLUMNS)))
                header_seen = True
                continue
            if len(fields) != len(COLUMNS):
                errors.append("%s: %d fields instead of %d" % (where, len(fields), len(COLUMNS)))
                continue
            row = dict(zip(COLUMNS, fields))
            if not row["en_US"]:
                row["en_US"] = row["en_GB"]
            key = row["key"]
            if not key or key != key.strip():
                errors.append("%s: the key \"%s\" is empty or has blanks around it" % (where, key))
            if len(key) > KEY_SIZE:
                errors.append("%s: the key \"%s\" is longer than %d" % (where, key, KEY_SIZE))
            if key.lower() in seen:
                errors.append("%s: the key \"%s\" is already in line %d" % (where, key, seen[key.lower()]))
            seen[key.lower()] = number
            if len(row["forminfo"]) > FORMINFO_SIZE:
                errors.append("%s: forminfo longer than %d" % (where, FORMINFO_SIZE))
            if row["category"] not in CATEGORIES or len(row["category"]) > CATEGORY_SIZE:
                errors.append("%s: unknown category \"%s\"" % (where, row["category"]))
            for _, column in COUNTRIES:
                text = row[column]
                if not text.strip():
                    errors.append("%s: \"%s\" has no %s text" % (where, key, column))
                if unescaped_length(text) > TEXT_SIZE:
                    errors.append("%s: the %s text of \"%s\" is longer than %d" % (where, column, key, TEXT_SIZE))
            if row["forminfo"] in ("unit", "sign"):
                texts = {row[c] for _, c in COUNTRIES}
                if len(texts) != 1:
                    errors.append("%s: the %s row \"%s\" differs between languages" % (where, row["forminfo"], key))
            rows.append(row)
    if not header_seen:
        errors.append("%s: no header" % path)
    return rows, errors


def english_thread(text):
    """The decimal comma of metric threads as a point: M20x1,5 reads M20x1.5."""
    return re.sub(r"(M\d+x\d+),(\d)", r"\1.\2", text)


def accessory_rows():
    """One row per accessory article: the German catalogue text and its translations."""
    patterns, errors = [], []
    with open(ACCESSORY_TEXTS, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    header = lines[0].split("\t")
    for line in lines[1:]:
        fields = dict(zip(header, line.split("\t")))
        patterns.append((re.compile(fields["pattern"] + "$"), fields))
    rows, seen = [], set()
    for source in ACCESSORY_SOURCES:
        with open(source, encoding="utf-8") as f:
            data = list(csv.DictReader(l for l in f if not l.startswith("#")))
        for record in data:
            article = record["article:TEXT"]
            german = record["bez:TEXT"]
            if not article or article in seen:
                continue
            seen.add(article)
            row = {"key": "acc_" + article, "forminfo": "accessory", "category": "", "de": german}
            for pattern, texts in patterns:
                m = pattern.match(german)
                if not m:
                    continue
                for column in ("en_GB", "en_US", "fr"):
                    template = texts.get(column) or texts["en_GB"]
                    text = m.expand(template)
                    row[column] = english_thread(text) if column.startswith("en") else text
                break
            else:
                errors.append("%s: the accessory text of %s matches no pattern of %s: %s" % (
                    os.path.relpath(source, ROOT), article, os.path.relpath(ACCESSORY_TEXTS, ROOT), german))
                continue
            rows.append(row)
    return rows, errors


def table_text(rows, column, country):
    lines = ["# Translation table Qellang_%s, generated by tools/lang/make_lang_tables.py from" % country,
             "# tools/lang/keys.tsv; edit the master, not this file.",
             HEADER]
    for row in rows:
        lines.append("\t".join([row["key"], row[column], row["forminfo"], row["category"], ""]))
    return "\n".join(lines) + "\n"


def main(argv):
    check = "--check" in argv
    rows, errors = read_master()
    accessories, accessory_errors = accessory_rows()
    errors += accessory_errors
    known = {row["key"].lower() for row in rows}
    errors += ["the key %s of an accessory is also in the master" % r["key"]
               for r in accessories if r["key"].lower() in known]
    rows += accessories
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    os.makedirs(OUT, exist_ok=True)
    files = {os.path.join(OUT, "Qellang_%s.tsv" % country): table_text(rows, column, country)
             for country, column in COUNTRIES}
    return sync_generated(files, check, ROOT,
                          "tools/lang/keys.tsv (run tools/lang/make_lang_tables.py)")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
