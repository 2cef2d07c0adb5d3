# SPDX-License-Identifier: MIT
"""What the catalogue's scenario scripts share: qelcalc from the program folder, a check, and a
runner of every test_ function of a script with one summary line."""

import json
import subprocess


class Qelcalc:
    def __init__(self, path):
        self.path = path

    def run(self, *args):
        """qelcalc's standard output; a non-zero exit fails the test with its message."""
        args = [str(a) for a in args]
        out = subprocess.run([self.path] + args, capture_output=True, text=True, timeout=60)
        if out.returncode != 0:
            raise AssertionError("qelcalc %s failed: %s" % (" ".join(args), out.stderr))
        return out.stdout

    def calc(self, *args):
        return json.loads(self.run("calc", "--json", *args))


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def run_tests(namespace):
    """Runs every test_ function of `namespace` in name order; the exit status of the script."""
    tests = [(n, f) for n, f in sorted(namespace.items()) if n.startswith("test_")]
    failed = 0
    for name, fn in tests:
        try:
            fn()
            print("ok      " + name)
        except AssertionError as e:
            failed += 1
            print("FAILED  %s: %s" % (name, e))
    print("%d passed, %d failed" % (len(tests) - failed, failed))
    return 1 if failed else 0
