# SPDX-License-Identifier: MIT
"""Writes generated text files, or with --check only reports the ones that differ."""

import os
import sys


def sync_generated(files, check, root, hint):
    """files: {path: text}. Writes each changed file; with check, writes nothing and names
    the files that differ. Returns the exit status (1 when a checked file differs)."""
    differ = []
    for path, text in files.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            differ.append(os.path.relpath(path, root))
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if differ:
        print("not generated from %s: %s" % (hint, ", ".join(differ)), file=sys.stderr)
        return 1
    return 0
