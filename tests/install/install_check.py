#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Installs the built program into a scratch prefix and uses it as an installed program:
the whole program folder in lib/qel (read-only), start links in bin, desktop entry, icons and
AppStream metadata; a calculation from the installed qelcalc, whose usage statistics land in the
user's data folder and never in the program folder.

usage: install_check.py CMAKE BUILD_DIR SOURCE_DIR
"""

import json
import os
import shutil
import stat
import subprocess
import sys
import tempfile

CMAKE, BUILD, SOURCE = sys.argv[1], sys.argv[2], sys.argv[3]
APP_ID = "example.qel_daempfer.qelprog"
PROGRAM_DIR = os.path.join(BUILD, "bin")
# What a run or the build leaves in the build's program folder that an installation never ships.
NOT_SHIPPED = {"settings.ini", "data_stats", "qeltables"}
failures = []


def check(cond, message):
    if not cond:
        failures.append(message)


def run(args, **kw):
    out = subprocess.run(args, capture_output=True, text=True, timeout=120, **kw)
    if out.returncode != 0:
        raise AssertionError("%s failed (%d): %s%s" % (" ".join(args), out.returncode,
                                                       out.stdout, out.stderr))
    return out.stdout


def make_read_only(folder):
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            if not os.path.islink(path):
                mode = os.stat(path).st_mode
                os.chmod(path, mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))
    os.chmod(folder, os.stat(folder).st_mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))


def make_writable(folder):
    for root, dirs, _ in os.walk(folder):
        os.chmod(root, os.stat(root).st_mode | stat.S_IWUSR)


def main():
    scratch = tempfile.mkdtemp(prefix="qel-install-")
    prefix = os.path.join(scratch, "usr")
    program = os.path.join(prefix, "lib", "qel")
    try:
        # Files someone left in the build's program folder are never packaged: the install
        # copies the program's files by name and kind, not the folder.
        strays = [os.path.join(PROGRAM_DIR, "left-by-a-test.txt"),
                  os.path.join(PROGRAM_DIR, "pictures", "left-by-a-test.txt"),
                  os.path.join(PROGRAM_DIR, "data_DBT", "old-copy.qdt.bak")]
        for stray in strays:
            with open(stray, "w") as f:
                f.write("not part of the program\n")
        try:
            run([CMAKE, "--install", BUILD, "--prefix", prefix])
        finally:
            for stray in strays:
                os.remove(stray)
        for stray in strays:
            installed = os.path.join(program, os.path.relpath(stray, PROGRAM_DIR))
            check(not os.path.exists(installed), "a stray file was installed: " + installed)

        # The program folder: every entry the program needs, and nothing a run writes there.
        for entry in sorted(os.listdir(PROGRAM_DIR)):
            if entry.lower() in NOT_SHIPPED or entry.startswith("."):
                check(not os.path.exists(os.path.join(program, entry)),
                      "installed although a run or the build writes it: " + entry)
        for entry in ("installation.ini", "QELBEREC.INI", "libQellib.so", "libQellang.so",
                      "libQelcalcProject.so",
                      "data_DBT", "data_ACC", "DLM", "pictures/1_600.jpg", "security",
                      "aliases.ini", "licenceUK.rtf", "talix/models.csv",
                      "help/Germany/index.html", "catalogGermany/Berater.pdf",
                      "catalogUSA/Berater.pdf", "pictures/sha", "pictures/acc"):
            check(os.path.exists(os.path.join(program, entry)), "missing in lib/qel: " + entry)
        with open(os.path.join(SOURCE, "data", "program", "QELBEREC.INI"), "rb") as f:
            shipped = f.read()
        with open(os.path.join(program, "QELBEREC.INI"), "rb") as f:
            check(f.read() == shipped, "QELBEREC.INI is not the shipped default")

        for name in ("qelprog", "qelcalc"):
            link = os.path.join(prefix, "bin", name)
            check(os.path.islink(link) and os.readlink(link) == "../lib/qel/" + name,
                  "bin/%s is not a relative link into lib/qel" % name)
            check(os.access(os.path.join(program, name), os.X_OK), name + " is not executable")

        share = os.path.join(prefix, "share")
        desktop = os.path.join(share, "applications", APP_ID + ".desktop")
        metainfo = os.path.join(share, "metainfo", APP_ID + ".metainfo.xml")
        check(os.path.isfile(desktop), "no desktop entry")
        check(os.path.isfile(metainfo), "no AppStream metadata")
        for size in (16, 32, 48, 256):
            check(os.path.isfile(os.path.join(share, "icons", "hicolor", "%dx%d" % (size, size),
                                              "apps", APP_ID + ".png")),
                  "no %d pixel icon" % size)
        if shutil.which("desktop-file-validate"):
            run(["desktop-file-validate", desktop])
        if shutil.which("appstreamcli"):
            run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo])

        # Used as installed: a read-only program folder, a user with an empty home.
        make_read_only(program)
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env["HOME"] = home
        qelcalc = os.path.join(prefix, "bin", "qelcalc")
        result = json.loads(run([qelcalc, "calc", "--json", "--case", "1", "--category", "0",
                                 "--mass1", "100", "--values", "1,0,0,0,0", "--cycles", "500"],
                                env=env))
        check(result.get("error") == 0 and len(result.get("rows", [])) > 0,
              "the installed qelcalc calculated nothing: %s" % str(result)[:300])
        run([qelcalc, "stats", "7", "0", "3"], env=env)
        stats = os.path.join(home, ".local", "share", "qel", "data_stats", "statsosa.xml")
        check(os.path.isfile(stats), "statistics not written to the user's data folder")
        check(not os.path.exists(os.path.join(program, "data_stats")),
              "statistics written into the program folder")
    finally:
        if os.path.isdir(program):
            make_writable(program)
        shutil.rmtree(scratch, ignore_errors=True)

    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print("installed program folder, links, desktop files and user folders: ok")


main()
