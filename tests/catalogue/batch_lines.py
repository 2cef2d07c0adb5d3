#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""qelcalc batch over the shipped catalogue: every line gives one JSON result in the input's
order, the same document calc (or project) gives for the same arguments, an error object for a
bad line, and the batch goes on.

usage: batch_lines.py QELCALC
"""

import json
import os
import subprocess
import sys
import tempfile

from scenario_runner import Qelcalc, check, run_tests

QELCALC = sys.argv[1]
QEL = Qelcalc(QELCALC)

CASE1 = ["--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
         "--cycles", "500"]
CASE6_TALIX = ["--case", "6", "--category", "3", "--mass1", "10", "--values", "0.5,0,0,0,0"]

PROJECT = """[Fall]
Bewegung=Horizontal
Masse=ohne Antriebskraft
[Eingabe]
EinheitDaten=0
EinheitHub=0
mmin=100
vD=1
x=500
n=1
[Vorgabe]
Gruppe=0
NotStop=2
"""


def batch(text, *args):
    """(exit status, result objects, standard error) of a batch over `text` on standard input,
    or over the file named in `args`."""
    out = subprocess.run([QELCALC, "batch"] + list(args), input=text, capture_output=True,
                         text=True, timeout=120)
    lines = out.stdout.splitlines()
    return out.returncode, [json.loads(line) for line in lines], out.stderr, lines


def without_line(obj):
    return {k: v for k, v in obj.items() if k != "line"}


def test_lines_give_calcs_documents_in_order_and_bad_lines_an_error_each():
    with tempfile.TemporaryDirectory() as d:
        project = os.path.join(d, "projekt.txt")
        with open(project, "w", encoding="utf-8") as f:
            f.write(PROJECT)
        lines = [
            '{"case": "1", "category": 0, "mass1": 100, "values": [1, 0, 0, 0, 0], '
            '"cycles": 500}',
            '{"case": "6", "category": 3, "mass1": "10", "values": "0.5,0,0,0,0"}',
            '{"case": "1", "category": 0, "mass1": 100',                   # cut short
            '',                                                            # empty
            '{"case": "1", "category": 0, "mass": 100}',                   # unknown name
            '{"case": "1", "category": 0.5}',                              # no whole number
            '{"case": "1", "category": 0, "values": {"v0": 1}}',           # nested object
            '{"case": "1", "category": 0, "limits": "yes"}',               # flag as text
            '{"project": %s}' % json.dumps(project),
            json.dumps(os.path.join(d, "missing.txt")),                   # project not there
            '{"case": "1", "category": 0, "mass1": 100, "values": [1,0,0,0,0], "cycles": 500, '
            '"order": 1, "limits": true, "mass2": null}',
        ]
        path = os.path.join(d, "lines.jsonl")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\r\n".join(lines))  # Windows line ends, no newline after the last line
        status, results, err, raw = batch("", path)

        check(status == 2, "a batch with bad lines ends with status 2, not %d" % status)
        check(len(results) == len(lines), "%d results for %d lines" % (len(results), len(lines)))
        check(all("\n" not in r for r in raw), "one result per line")
        check([r["line"] for r in results] == list(range(1, len(lines) + 1)),
              "results in the input's order")
        check(without_line(results[0]) == QEL.calc(*CASE1), "line 1 differs from calc --json")
        check(without_line(results[1]) == QEL.calc(*CASE6_TALIX),
              "line 2 differs from calc --json")
        for i, word in [(2, "ends too early"), (3, "empty line"), (4, "--mass"),
                        (5, "not a whole number"), (6, "object inside"),
                        (7, "true or false"), (9, "does not exist")]:
            check(set(results[i]) == {"line", "input_error"},
                  "line %d: %s is no error object" % (i + 1, results[i]))
            check(word in results[i]["input_error"],
                  "line %d: %r does not say %r" % (i + 1, results[i]["input_error"], word))
        proj = json.loads(QEL.run("project", project, "--json"))
        check(without_line(results[8]) == proj, "the project line differs from project --json")
        check(results[8]["rows"] and results[8]["error"] == 0, "the project calculates")
        # Every calculation starts from empty case inputs: the drive-force and torque limits of
        # case 1 (which reads neither) are calc's too, whatever the lines before it read.
        alone = QEL.calc(*(CASE1 + ["--order", "1", "--limits"]))
        for row in results[10]["rows"] + alone["rows"]:
            check(set(row["limits"]) >= {"force_max", "torque_max"}, "limits asked")
        check(without_line(results[10]) == alone, "line 11 differs from calc --json --limits")
        check(err == "", "a short batch writes no progress: %r" % err)


def test_standard_input_and_a_clean_batch_end_with_status_zero():
    text = "\n".join(['{"case": "1", "category": 0, "mass1": %d, "values": [1, 0, 0, 0, 0]}'
                      % m for m in (10, 100, 1000)]) + "\n"
    for args in ([], ["-"]):
        status, results, err, _ = batch(text, *args)
        check(status == 0, "status %d: %s" % (status, err))
        check(len(results) == 3, "three lines, %d results" % len(results))
        for r, m in zip(results, (10, 100, 1000)):
            expected = QEL.calc("--case", "1", "--category", "0", "--mass1", m,
                                "--values", "1,0,0,0,0")
            check(without_line(r) == expected, "mass %d differs from calc" % m)


def test_an_input_that_cannot_be_opened_is_a_bad_argument():
    status, results, err, _ = batch("", "/nonexistent/lines.jsonl")
    check(status == 2 and not results, "status %d, %d results" % (status, len(results)))
    check("cannot be opened" in err, err)
    status, _, err, _ = batch("", "a.jsonl", "b.jsonl")
    check(status == 2 and "unexpected argument" in err, err)


def test_a_line_with_the_escapes_and_numbers_of_json():
    line = ('{"case": "\\u0031", "category": 0, "mass1": 1e2, "values": [1.0, 0, 0, 0, -0],'
            ' "currency": "EUR"}\n')
    status, results, err, _ = batch(line)
    check(status == 0, err)
    check(without_line(results[0]) == QEL.calc(*CASE1[:4], "--mass1", "100",
                                                "--values", "1,0,0,0,0"),
          "escaped case and exponent numbers read as calc reads them")
    for bad, word in [('{"case": "1", "case": "2", "category": 0}', "twice"),
                      ('{"case": "1", "category": 0} x', "after the line"),
                      ('[1, 2]', "JSON object"),
                      ('{"case": "\\ud800", "category": 0}', "surrogate"),
                      ('{"case": "1", "category": 01}', "expected"),
                      ('{"case": "1", "category": 0, "json": true}', "results are JSON")]:
        status, results, _, _ = batch(bad + "\n")
        check(status == 2 and len(results) == 1 and word in results[0].get("input_error", ""),
              "%s: %s" % (bad, results))


sys.exit(run_tests(globals()))
