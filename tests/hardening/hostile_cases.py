#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Hostile program folders against qelcalc, qelprog and libQellib.so.

Each case lays out a scratch copy of the built program folder (the programs copied, so that they
find their libraries and tables beside themselves; everything else linked unless the case
damages it), breaks one thing the way a damaged installation, a hostile file or a parallel user
would, runs qelcalc and checks the sound outcome: a message that names what is wrong, a non-zero
exit status, no hang, no crash, nothing lost. A broken catalogue is a failure on every path: the
same damage also runs through `qelcalc project` and the headless print of a stored project
(`qelprog --print-pdf`, which calculates in the calculation window), and neither may print an
offer.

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
TIMEOUT = 120  # seconds; a blocking read would end the case here

# A stored project of the same calculation as CALC (case 1, recommendation group).
PROJECT = """[Fall]
Bewegung=Horizontal
Masse=ohne Antriebskraft
[Eingabe]
EinheitDaten=0
EinheitHub=0
mmin=100
J/m=1
vD=1
x=500
n=1
Temperature=20
[Vorgabe]
Gruppe=0
NotStop=1
Hub=Auto
[Auswahl]
Type=
"""


class Folder:
    def __init__(self, program_dir, scratch):
        self.src = program_dir
        self.dir = scratch
        shutil.copy2(os.path.join(program_dir, "qelcalc"), scratch)
        for name in os.listdir(program_dir):
            if name in ("qelcalc", "qelprog", "data_stats") or name.startswith("."):
                continue
            # Settings files are copied: the programs write to them.
            if name.lower().endswith(".ini") and name != "aliases.ini":
                shutil.copy2(os.path.join(program_dir, name), os.path.join(scratch, name))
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

    def project(self):
        path = self.path("projekt.txt")
        with open(path, "w", encoding="utf-8") as p:
            p.write(PROJECT)
        return path

    def run_project(self):
        return self.run("project", self.project())

    def run_print(self):
        """The headless print of the stored project; returns the result and the PDF's path."""
        qelprog = os.path.join(self.src, "qelprog")
        if not os.path.exists(self.path("qelprog")):
            shutil.copy2(qelprog, self.dir)
        out = self.path("offer.pdf")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        r = subprocess.run([self.path("qelprog"), "--print-pdf", out, "--kind", "A",
                            self.project()], capture_output=True, text=True, timeout=TIMEOUT,
                           env=env)
        return r, out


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


def expect_failure_everywhere(f, *parts):
    """The damage is a failure of `qelcalc calc`, `qelcalc project` and the headless print of a
    stored project alike: each names it, none prints an offer."""
    expect_failure(f.run(*CALC), *parts)
    r = f.run_project()
    expect_failure(r, *parts)
    expect("row(s)" not in r.stdout and "******" not in r.stdout,
           "qelcalc project prints no rows of a failed calculation", r)
    r, pdf = f.run_print()
    expect(r.returncode == 1, "the headless print fails", r)
    for part in parts:
        expect(part.lower() in r.stderr.lower(), f"the print's message names {part!r}", r)
    expect("failed" in r.stderr, "the print says that the calculation failed", r)
    expect(not os.path.exists(pdf), "no offer is printed", r)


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
    expect_failure_everywhere(f, "Recommend")


def missing_table(f):
    os.unlink(os.path.join(f.own("data_DBT"), "Recommend.qdt"))
    expect_failure_everywhere(f, "Recommend")


def swapped_table(f):
    tables = f.own("data_DBT")
    shutil.copy2(os.path.join(tables, "Adjust.qdt"), os.path.join(tables, "Recommend.qdt"))
    expect_failure_everywhere(f, "Recommend")


def missing_password_picture(f):
    os.unlink(os.path.join(f.own("security"), "Bitmap_1.bmp"))
    expect_failure_everywhere(f, "password picture", "Bitmap_1.bmp")


def password_picture_is_dev_zero(f):
    pictures = f.own("security")
    os.unlink(os.path.join(pictures, "Bitmap_1.bmp"))
    os.symlink("/dev/zero", os.path.join(pictures, "Bitmap_1.bmp"))
    expect_failure_everywhere(f, "Bitmap_1.bmp", "not a regular file")


def missing_alias_file(f):
    os.unlink(f.path("aliases.ini"))
    expect_failure_everywhere(f, "aliases.ini", "is missing")


def alias_file_is_a_fifo(f):
    os.unlink(f.path("aliases.ini"))
    os.mkfifo(f.path("aliases.ini"))
    # Refused: a FIFO must not block the library.
    expect_failure_everywhere(f, "aliases.ini", "not a regular file")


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
    # The project and its print of the other paths succeed in an intact folder.
    r = f.run_project()
    rows = re.search(r"error code 0, (\d+) row\(s\)", r.stdout)
    expect(r.returncode == 0 and rows is not None and int(rows.group(1)) > 0,
           "the stored project calculates", r)
    r, pdf = f.run_print()
    expect(r.returncode == 0 and os.path.getsize(pdf) > 0, "the stored project prints", r)


def hostile_currency(text):
    """A currency setting that would change a statement or a format if it were pasted in."""
    def case(f):
        settings = f.path("QELBEREC.INI")
        with open(settings, encoding="utf-8", errors="surrogateescape") as s:
            content = s.read()
        content = re.sub(r"(?im)^Waehrung=.*$", lambda m: "Waehrung=" + text, content, count=1)
        with open(settings, "w", encoding="utf-8", errors="surrogateescape") as s:
            s.write(content)
        r = f.run(*CALC, "--currency", text)
        expect(r.returncode == 4 and r.stderr.strip(), "qelcalc calc refuses the currency", r)
        r = f.run_project()
        expect(r.returncode == 4 and "failed" in r.stderr, "qelcalc project fails", r)
        expect("row(s)" not in r.stdout, "qelcalc project prints no rows", r)
        r, pdf = f.run_print()
        expect(r.returncode == 1 and "failed" in r.stderr, "the headless print fails", r)
        expect(not os.path.exists(pdf), "no offer is printed", r)
    return case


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


# --- hostile inputs and messages -------------------------------------------------------------

def project_with(f, name="projekt.txt", **inputs):
    """The stored project with some of its [Eingabe] values replaced."""
    text = PROJECT
    for key, value in inputs.items():
        text = re.sub(rf"(?m)^{key}=.*$", lambda m: f"{key}={value}", text, count=1)
    path = f.path(name)
    with open(path, "w", encoding="utf-8") as p:
        p.write(text)
    return path


def invalid_numbers_are_refused(f):
    """NaN, infinities, negative numbers and strokes per hour below one become no calculation
    on any path: each gets the complaint of its input."""
    for key, value, words in [("x", "0.4", "cycles"), ("x", "1e-300", "cycles"),
                              ("x", "nan", "cycles"), ("x", "inf", "cycles"),
                              ("x", "-3", "cycles"), ("mmin", "nan", "mass"),
                              ("mmin", "-inf", "mass"), ("mmin", "-5", "mass"),
                              ("vD", "nan", "speed"), ("vD", "-1", "speed")]:
        r = f.run("project", project_with(f, **{key: value}))
        expect(r.returncode == 1 and "not complete" in r.stderr, f"{key}={value} is refused", r)
        expect(words in r.stderr.lower(), f"the complaint of {key}={value} names the {words}", r)
        expect("******" not in r.stderr, "complaints in words, not the missing-text mark", r)
        expect("row(s)" not in r.stdout, "no rows", r)
    # qelcalc calc hands its numbers to the library, which refuses what is not finite.
    for option, value in [("--mass1", "nan"), ("--mass2", "inf"), ("--stroke", "nan")]:
        args = list(CALC)
        if option in args:
            args[args.index(option) + 1] = value
        else:
            args += [option, value]
        r = f.run(*args)
        expect(r.returncode == 4 and "not a finite number" in r.stderr and " 0 row(s)" in r.stdout,
               f"qelcalc calc refuses {option} {value}", r)


def percent_codes_in_the_file_name(f):
    path = project_with(f, name="p%1%2%3.txt")
    r = f.run("project", path)
    expect(r.returncode == 0, "the project calculates", r)
    header = r.stdout.splitlines()[0]
    expect(header.startswith(f"project {path}: case 1, category 0, "), "the header names the "
           "file as it is", r)


def print_of_a_file_that_names_no_case(f):
    path = f.path("keinfall.txt")
    with open(path, "w", encoding="utf-8") as p:
        p.write("[Fall]\nBewegung=Horizontal\nMasse=Unbekannt\n")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    shutil.copy2(os.path.join(f.src, "qelprog"), f.dir)
    out = f.path("none.pdf")
    r = subprocess.run([f.path("qelprog"), "--print-pdf", out, "--kind", "A", path],
                       capture_output=True, text=True, timeout=TIMEOUT, env=env)
    expect(r.returncode == 1 and "names no case" in r.stderr and "keinfall.txt" in r.stderr,
           "the print says that the file names no case", r)
    expect(not os.path.exists(out), "nothing is printed", r)


def letterhead_logo_is_a_fifo(f):
    """A FIFO as the letterhead picture: the print neither hangs nor loses the picture silently."""
    fifo = f.path("logo.png")
    os.mkfifo(fifo)
    settings = f.path("QELBEREC.INI")
    with open(settings, encoding="utf-8", errors="surrogateescape") as s:
        content = s.read()
    section = re.search(r"(?ims)^\[BriefkopfBild\]\s*$.*?^Datei=.*?$", content)
    expect(section is not None, "the shipped settings name a letterhead picture")
    content = (content[:section.start()] +
               re.sub(r"(?m)^Datei=.*$", lambda m: "Datei=" + fifo, section.group(0)) +
               content[section.end():])
    with open(settings, "w", encoding="utf-8", errors="surrogateescape") as s:
        s.write(content)
    r, pdf = f.run_print()
    expect(r.returncode == 0 and os.path.getsize(pdf) > 0, "the offer is printed", r)
    expect("logo.png" in r.stderr and "not a regular file" in r.stderr,
           "the refused picture is named", r)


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
    "currency_with_sql": hostile_currency("'; DROP TABLE x;--"),
    "currency_with_format_codes": hostile_currency("%s%n%x"),
    "statistics_parallel_writers": parallel_writers,
    "statistics_stale_temporary": stale_temporary_is_removed,
    "statistics_count_at_its_limit": refused_count("9223372036854775807"),
    "statistics_negative_count": refused_count("-5"),
    "statistics_file_is_a_fifo": stats_file_is_a_fifo,
    "invalid_numbers_are_refused": invalid_numbers_are_refused,
    "percent_codes_in_the_file_name": percent_codes_in_the_file_name,
    "print_of_a_file_that_names_no_case": print_of_a_file_that_names_no_case,
    "letterhead_logo_is_a_fifo": letterhead_logo_is_a_fifo,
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
