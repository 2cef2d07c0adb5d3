#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Hostile program folders against qelcalc and libQellib.so.

Each case lays out a scratch copy of the built program folder (the program copied, so that it
finds its library and tables beside itself; everything else linked unless the case damages it),
breaks one thing the way a damaged installation, a hostile file or a parallel user would, runs
qelcalc and checks the sound outcome: a message that names what is wrong, a non-zero exit
status, no hang, no crash, nothing lost.

    hostile_cases.py PROGRAM_DIR CASE      run one case (as CTest does)
    hostile_cases.py PROGRAM_DIR --list    the names of the cases
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

CALC = ["calc", "--case", "1", "--category", "0", "--mass1", "100", "--values", "1,0,0,0,0",
        "--cycles", "500"]
TIMEOUT = 60  # seconds; a blocking read would end the case here


class Folder:
    def __init__(self, program_dir, scratch):
        self.src = program_dir
        self.dir = scratch
        shutil.copy2(os.path.join(program_dir, "qelcalc"), scratch)
        for name in os.listdir(program_dir):
            if name in ("qelcalc", "data_stats"):
                continue
            os.symlink(os.path.join(program_dir, name), os.path.join(scratch, name))

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def own(self, name):
        """Replaces the link `name` by a copy of its own, to be damaged."""
        target = self.path(name)
        os.unlink(target)
        source = os.path.join(self.src, name)
        if os.path.isdir(source):
            shutil.copytree(source, target, symlinks=False)
        else:
            shutil.copy2(source, target)
        return target

    def run(self, *args):
        return subprocess.run([self.path("qelcalc"), *args], capture_output=True, text=True,
                              timeout=TIMEOUT)


def expect(cond, what, result=None):
    if not cond:
        detail = "" if result is None else (
            f"\n  exit {result.returncode}\n  stdout: {result.stdout[-2000:]}\n"
            f"  stderr: {result.stderr[-2000:]}")
        raise AssertionError(what + detail)


def expect_failure(result, *parts, status=4):
    expect(result.returncode == status, f"exit status {status} expected", result)
    for part in parts:
        expect(part.lower() in result.stderr.lower(), f"the message names {part!r}", result)


# --- the library itself ---------------------------------------------------------------------

def truncated_library(size):
    def case(f):
        lib = f.own("libQellib.so")
        os.truncate(lib, size)
        r = f.run(*CALC)
        expect_failure(r, "libQellib.so", "cannot be loaded", "truncated", status=3)
    return case


# --- the catalogue --------------------------------------------------------------------------

def damaged_table(f):
    tables = f.own("data_DBT")
    path = os.path.join(tables, "Recommend.qdt")
    size = os.path.getsize(path)
    with open(path, "r+b") as t:  # random damage in the middle of the sealed image
        t.seek(size // 2)
        t.write(os.urandom(64))
    expect_failure(f.run(*CALC), "Recommend")


def missing_table(f):
    os.unlink(os.path.join(f.own("data_DBT"), "Recommend.qdt"))
    expect_failure(f.run(*CALC), "Recommend")


def swapped_table(f):
    tables = f.own("data_DBT")
    shutil.copy2(os.path.join(tables, "Adjust.qdt"), os.path.join(tables, "Recommend.qdt"))
    expect_failure(f.run(*CALC), "Recommend")


def missing_password_picture(f):
    os.unlink(os.path.join(f.own("security"), "Bitmap_1.bmp"))
    expect_failure(f.run(*CALC), "password picture", "Bitmap_1.bmp")


def password_picture_is_dev_zero(f):
    pictures = f.own("security")
    os.unlink(os.path.join(pictures, "Bitmap_1.bmp"))
    os.symlink("/dev/zero", os.path.join(pictures, "Bitmap_1.bmp"))
    expect_failure(f.run(*CALC), "Bitmap_1.bmp", "not a regular file")


def missing_alias_file(f):
    os.unlink(f.path("aliases.ini"))
    expect_failure(f.run(*CALC), "aliases.ini", "is missing")


def alias_file_is_a_fifo(f):
    os.unlink(f.path("aliases.ini"))
    os.mkfifo(f.path("aliases.ini"))
    # Refused: a FIFO must not block the library.
    expect_failure(f.run(*CALC), "aliases.ini", "not a regular file")


def model_table_is_a_fifo(f):
    models = f.own("talix")
    os.unlink(os.path.join(models, "models.csv"))
    os.mkfifo(os.path.join(models, "models.csv"))
    r = f.run("calc", "--case", "1", "--category", "3", "--mass1", "100", "--values",
              "1,0,0,0,0", "--env", "0000011")
    expect_failure(r, "models.csv", "not a regular file")


def intact_folder_succeeds(f):
    r = f.run(*CALC, "--accessories", "--limits")
    expect(r.returncode == 0 and r.stderr == "", "an intact folder calculates quietly", r)
    rows = re.search(r"error code 0, (\d+) row\(s\)", r.stdout)
    expect(rows is not None and int(rows.group(1)) > 0, "rows of the intact catalogue", r)


# --- usage statistics -----------------------------------------------------------------------

def stats_file(f, name="statsosa.xml"):
    return f.path("data_stats", name)


def current_id(setting=7, lang=0, prodgrp=3, region="DE"):
    now = time.localtime()
    return f"{now.tm_year}_{now.tm_mon}_{region}_{setting}_{lang}_{prodgrp}"


def count_of(f):
    import xml.etree.ElementTree as ET
    root = ET.parse(stats_file(f)).getroot()
    for record in root:
        if record.get("id") == current_id():
            return int(record.findtext("count"))
    return None


def parallel_writers(f):
    procs = [subprocess.Popen([f.path("qelcalc"), "stats", "7", "0", "3"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
             for _ in range(20)]
    errors = [p.communicate(timeout=TIMEOUT)[1] for p in procs]
    expect(all(p.returncode == 0 for p in procs), f"every writer counts: {errors}")
    expect(count_of(f) == 20, f"20 parallel writers add exactly 20, not {count_of(f)}")
    leftovers = [n for n in os.listdir(f.path("data_stats")) if n.startswith(".statsosa.xml.")
                 and not n.endswith(".lock")]
    expect(not leftovers, f"no temporary files left: {leftovers}")


def stale_temporary_is_removed(f):
    os.mkdir(f.path("data_stats"))
    stale = stats_file(f, ".statsosa.xml.Ab12Cd")  # left by a writer killed before its rename
    with open(stale, "w") as t:
        t.write("<statsOSA>")
    r = f.run("stats", "7", "0", "3")
    expect(r.returncode == 0, "the count goes on", r)
    expect(not os.path.exists(stale), "the killed writer's temporary file is gone")
    expect(count_of(f) == 1, "one count")


def refused_count(text):
    def case(f):
        os.mkdir(f.path("data_stats"))
        content = (f'<statsOSA>\n  <recordOSA id="{current_id()}">\n    <count>{text}</count>\n'
                   '  </recordOSA>\n</statsOSA>\n')
        with open(stats_file(f), "w") as s:
            s.write(content)
        expect_failure(f.run("stats", "7", "0", "3"), "statsosa.xml", "count")
        with open(stats_file(f)) as s:
            expect(s.read() == content, "the file stays as it was")
    return case


def stats_file_is_a_fifo(f):
    os.mkdir(f.path("data_stats"))
    os.mkfifo(stats_file(f))
    expect_failure(f.run("stats", "7", "0", "3"), "statsosa.xml", "not a regular file")


CASES = {
    "truncated_library_100kB": truncated_library(100 * 1024),
    "truncated_library_1kB": truncated_library(1024),
    "damaged_catalogue_table": damaged_table,
    "missing_catalogue_table": missing_table,
    "swapped_catalogue_table": swapped_table,
    "missing_password_picture": missing_password_picture,
    "password_picture_is_dev_zero": password_picture_is_dev_zero,
    "missing_alias_file": missing_alias_file,
    "alias_file_is_a_fifo": alias_file_is_a_fifo,
    "model_table_is_a_fifo": model_table_is_a_fifo,
    "intact_folder_succeeds": intact_folder_succeeds,
    "statistics_parallel_writers": parallel_writers,
    "statistics_stale_temporary": stale_temporary_is_removed,
    "statistics_count_at_its_limit": refused_count("9223372036854775807"),
    "statistics_negative_count": refused_count("-5"),
    "statistics_file_is_a_fifo": stats_file_is_a_fifo,
}


def main():
    program_dir, name = sys.argv[1], sys.argv[2]
    if name == "--list":
        print(";".join(CASES))
        return 0
    with tempfile.TemporaryDirectory(prefix="qel_hostile_") as scratch:
        CASES[name](Folder(program_dir, scratch))
    print(f"{name}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
