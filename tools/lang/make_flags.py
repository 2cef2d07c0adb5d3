#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the country flags of the language menu as small 24-bit BMP files.

    tools/lang/make_flags.py [OUTPUT_FOLDER]      (default: data/lang/flags)

Each flag is 36 x 24 pixels, drawn from simple geometry: stripes, crosses, a saltire and a
canton with dots. The files are written only when their content changes, so that running the
script again leaves a clean tree. `--check` compares instead of writing and fails on a
difference (used by the tests).
"""
import os
import struct
import sys

WIDTH, HEIGHT = 36, 24

BLACK = (0, 0, 0)
RED = (221, 0, 0)
GOLD = (255, 206, 0)
WHITE = (255, 255, 255)
NAVY = (1, 33, 105)
UK_RED = (200, 16, 46)
US_RED = (178, 34, 52)
US_BLUE = (60, 59, 110)
FR_BLUE = (0, 35, 149)
FR_RED = (237, 41, 57)
IT_GREEN = (0, 146, 70)
IT_RED = (206, 43, 55)


def horizontal(colours):
    def pixel(x, y):
        return colours[y * len(colours) // HEIGHT]
    return pixel


def vertical(colours):
    def pixel(x, y):
        return colours[x * len(colours) // WIDTH]
    return pixel


def union_flag(x, y):
    """Blue field, white saltire with a red diagonal, white cross with a red cross."""
    cx, cy = (WIDTH - 1) / 2, (HEIGHT - 1) / 2
    if abs(x - cx) <= 1.5 or abs(y - cy) <= 1.5:
        return UK_RED
    if abs(x - cx) <= 3.5 or abs(y - cy) <= 3.5:
        return WHITE
    # distance to the two diagonals, in pixels across the flag's aspect
    u, v = x / (WIDTH - 1), y / (HEIGHT - 1)
    d1 = abs(u - v) * HEIGHT
    d2 = abs(u + v - 1) * HEIGHT
    if min(d1, d2) <= 0.9:
        return UK_RED
    if min(d1, d2) <= 2.4:
        return WHITE
    return NAVY


def us_flag(x, y):
    """Thirteen stripes (red first) and a blue canton with white dots."""
    canton_w, canton_h = 15, 13
    if x < canton_w and y < canton_h:
        # a staggered grid of dots
        if y % 3 == 1 and x % 3 == 1:
            return WHITE
        if y % 3 == 2 and x % 3 == 2 and x < canton_w - 1 and y < canton_h - 1:
            return WHITE
        return US_BLUE
    stripe = y * 13 // HEIGHT
    return US_RED if stripe % 2 == 0 else WHITE


FLAGS = {
    "Germany": horizontal([BLACK, RED, GOLD]),
    "UK": union_flag,
    "USA": us_flag,
    "France": vertical([FR_BLUE, WHITE, FR_RED]),
    "Italy": vertical([IT_GREEN, WHITE, IT_RED]),
}


def bmp(pixel):
    """A bottom-up 24-bit BMP of WIDTH x HEIGHT."""
    stride = (WIDTH * 3 + 3) // 4 * 4
    rows = []
    for y in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = b"BM" + struct.pack("<IHHI", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    here = os.path.dirname(os.path.abspath(__file__))
    out = args[0] if args else os.path.join(here, "..", "..", "data", "lang", "flags")
    os.makedirs(out, exist_ok=True)
    differ = []
    for name, pixel in FLAGS.items():
        path = os.path.join(out, name + ".bmp")
        data = bmp(pixel)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if check:
            differ.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if differ:
        print("flags differ from the drawing script: " + ", ".join(differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
