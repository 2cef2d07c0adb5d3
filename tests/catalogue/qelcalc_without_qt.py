#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""qelcalc's calculation, limit and list commands load no Qt library; the project command binds
its module (with QtCore) only when asked, and calculates through it.

usage: qelcalc_without_qt.py QELCALC [HAVE_PROJECT_MODULE]   (1 in a build with the program)
"""

import os
import subprocess
import sys
import tempfile

from scenario_runner import check, run_tests

QELCALC = sys.argv[1]
HAVE_MODULE = len(sys.argv) < 3 or sys.argv[2] == "1"


def loaded_libraries(*args, stdin=None):
    """(exit status, the shared objects the dynamic loader opened) of one qelcalc run."""
    env = dict(os.environ, LD_DEBUG="files")
    out = subprocess.run([QELCALC] + list(args), input=stdin, capture_output=True, text=True,
                         env=env, timeout=60)
    libs = set()
    for line in out.stderr.splitlines():
        if "file=" in line and "[0];" in line and ("needed by" in line or "dynamically loaded" in line):
            libs.add(os.path.basename(line.split("file=", 1)[1].split()[0]))
    return out.returncode, libs


def test_calculation_limits_and_lists_load_no_qt():
    commands = [
        ["calc", "--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0"],
        ["calc", "--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
         "--limits", "--accessories", "--json"],
        ["strokes", "--category", "0"],
        ["orders"],
        ["vtoh", "2"],
    ]
    for args in commands:
        status, libs = loaded_libraries(*args)
        check(status == 0, "%s: status %d" % (args, status))
        check("libQellib.so" in libs, "%s: the loader trace names no libQellib.so" % args)
        qt = sorted(l for l in libs if l.startswith("libQt"))
        check(not qt, "%s loads %s" % (" ".join(args[:1]), qt))
    status, libs = loaded_libraries(
        "batch", stdin='{"case": "1", "category": 0, "mass1": 100, "values": [1, 0, 0, 0, 0]}\n')
    check(status == 0 and not any(l.startswith("libQt") for l in libs),
          "a batch without project lines loads Qt")


def test_the_project_command_binds_its_module_with_qt():
    with tempfile.TemporaryDirectory() as d:
        project = os.path.join(d, "p.txt")
        with open(project, "w", encoding="utf-8") as f:
            f.write("[Fall]\nBewegung=Horizontal\nMasse=ohne Antriebskraft\n[Eingabe]\n"
                    "mmin=100\nvD=1\nx=500\nn=1\n[Vorgabe]\nGruppe=0\nNotStop=2\n")
        status, libs = loaded_libraries("project", project)
        if not HAVE_MODULE:  # a build without the program has no project module
            check(status == 3, "project without its module: status %d" % status)
            return
        check(status == 0, "project: status %d" % status)
        check("libQelcalcProject.so" in libs and "libQt6Core.so.6" in libs,
              "project did not bind its module: %s" % sorted(libs))


sys.exit(run_tests(globals()))
