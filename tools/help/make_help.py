#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the user guide of every country into the program folder: help/<Country>/index.html.

    tools/help/make_help.py PROGRAM_FOLDER

The guides are written once per language (data/help/guide_<lang>.html) and name the controls of
the program by their translation keys: "{{c_Start}}" becomes the text of c_Start in the
country's translation table (tools/lang/keys.tsv), so the guide always calls a button what the
button says. "{{cases}}" becomes the case catalogue with its pictures (../../pictures/). A key
without a text in a language stops the build.
"""
import html
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MASTER = os.path.join(ROOT, "tools", "lang", "keys.tsv")
GUIDES = os.path.join(ROOT, "data", "help")

# Country, guide language, key-table column (en_US falls back to en_GB where empty).
COUNTRIES = [("Germany", "de", "de"), ("UK", "en", "en_GB"), ("USA", "en", "en_US"),
             ("France", "fr", "fr")]

# The case catalogue: group caption key, then (case number, picture, caption label) per case.
CASE_GROUPS = [
    ("c_Horizontal", [("1", "1_600", "ch1"), ("2", "2_600", "ch2"), ("3", "3_600", "ch3"),
                      ("4", "4_600", "ch4")]),
    ("c_Vertikal", [("2.1", "2_1_600", "cv1"), ("2.2", "2_2_600", "cv2"), ("6", "6_600", "cv3"),
                    ("10", "10_600", "cv4")]),
    ("c_schiefeEbene", [("6.1", "6_1_600", "cs1"), ("6.1a", "6_1A_600", "cs2"),
                        ("6.1b", "6_1B_600", "cs3")]),
    ("c_Rotation", [("5", "5_600", "cr1"), ("6.2", "6_2_600", "cr2"), ("7", "7_600", "cr3"),
                    ("8", "8_600", "cr4"), ("9", "9_600", "cr5"), ("6.2a", "6_2_a_600", "cr6")]),
    ("c_Krananwendungen", [("19", "19_600", "ckr1"), ("20", "20_600", "ckr2"),
                           ("21", "21_600", "ckr3"), ("22", "22_600", "ckr4")]),
]
PLACEHOLDER = re.compile(r"\{\{([^{}]+)\}\}")


def read_texts(column):
    texts = {}
    with open(MASTER, encoding="utf-8") as f:
        header = None
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if header is None:
                header = cells
                continue
            row = dict(zip(header, cells + [""] * (len(header) - len(cells))))
            text = row.get(column) or (row.get("en_GB") if column == "en_US" else "")
            texts[row["key"].lower()] = text.replace("\\n", " ")
    return texts


def case_table(texts):
    out = []
    for group_key, cases in CASE_GROUPS:
        out.append("<h3>%s</h3>" % html.escape(texts[group_key.lower()]))
        out.append('<table cellspacing="6">')
        for start in range(0, len(cases), 3):
            out.append("<tr>")
            for number, picture, label in cases[start:start + 3]:
                caption = texts[(label + ".Caption").lower()]
                out.append('<td valign="top" width="260"><img src="../../pictures/%s.jpg" '
                           'height="150"><br><b>%s</b> %s</td>'
                           % (picture, number, html.escape(caption)))
            out.append("</tr>")
        out.append("</table>")
    return "\n".join(out)


def render(template, texts, where):
    missing = []

    def replace(match):
        name = match.group(1).strip()
        if name == "cases":
            return case_table(texts)
        text = texts.get(name.lower())
        if not text:
            missing.append(name)
            return ""
        return html.escape(text, quote=False)

    result = PLACEHOLDER.sub(replace, template)
    if missing:
        raise SystemExit("make_help: %s: no text for %s" % (where, ", ".join(sorted(set(missing)))))
    return result


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    program = sys.argv[1]
    for country, language, column in COUNTRIES:
        guide = os.path.join(GUIDES, "guide_%s.html" % language)
        with open(guide, encoding="utf-8") as f:
            text = render(f.read(), read_texts(column), "%s (%s)" % (guide, country))
        folder = os.path.join(program, "help", country)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
            f.write(text)


main()
