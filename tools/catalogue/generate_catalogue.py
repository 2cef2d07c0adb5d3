#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Generates the product catalogue sources under data/catalogue/ and their rows in data/tables.tsv.

The CSV files it writes are the source of truth for the build (tools/qeltables turns them into the
encrypted table files); this script documents how they were made and makes them again, byte for
byte, from the readable series tables below. Run it after changing a series table:

    tools/catalogue/generate_catalogue.py            # rewrite the CSVs and the manifest rows
    tools/catalogue/generate_catalogue.py --check    # fail when the committed CSVs differ

All values are engineering estimates of our own:
  - energy per stroke w31 grows with stroke x rated end force of the body size;
  - ratings stay below the support-force limits of the mounting threads and safety bodies that
    the program warns about (forcelimits.py); the permissible reaction force Q_max covers the
    support force 1.5 x w31 x the highest factor of its use / stroke;
  - energies per hour: w41 plain, w42 with oil tank (1.6 x w41), w43 with oil circuit (2.6 x w41),
    for the bodies that take a tank; types without a tank carry w42 = w43 = w41;
  - the hardness variants of one body split the body's effective-mass range (w31/60 .. 45 x w31)
    into geometric windows that overlap by about 10 %;
  - return time 0.1 s + stroke / 180 mm/s, at most 1 s; impact speeds 0.1 .. 5 m/s;
  - standard seals 66 to 80 C; "-HT" types 150 C with w41 rated at 105 C;
  - prices in EUR; USD = 1.09 x EUR, GBP = 0.86 x EUR; web price 5 % below list; export list +8 %.
"""

import argparse
import filecmp
import os
import shutil
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessories  # noqa: E402
import forcelimits  # noqa: E402
import qelcsv  # noqa: E402
import statements  # noqa: E402

T, F = True, False

# =============================================================================================
# Readable series tables
# =============================================================================================

# Nominal inch strokes (stroke_inchnom) of the metric nominal strokes and plate thicknesses.
INCH_NOMINAL = {
    3: 0.125, 4: 0.16, 5: 0.2, 6: 0.25, 6.3: 0.25, 7: 0.28, 8: 0.31, 10: 0.4, 12: 0.5,
    12.5: 0.5, 15: 0.6, 16: 0.63, 20: 0.8, 25: 1, 30: 1.2, 40: 1.6, 50: 2, 75: 3, 100: 4, 150: 6,
    200: 8, 300: 12, 400: 16, 600: 24, 700: 28, 800: 32, 1000: 40, 1200: 48,
}

# Compact bodies: size (thread diameter, mm), stroke mm, w31 J, w41 J/h, list price EUR.
COMPACT = [
    (33, 25, 180, 60000, 165),
    (33, 50, 340, 75000, 189),
    (45, 25, 400, 100000, 239),
    (45, 50, 780, 125000, 265),
    (45, 75, 1100, 140000, 299),
    (45, 100, 1300, 160000, 335),
    (64, 25, 800, 170000, 399),
    (64, 50, 1500, 200000, 445),
    (64, 100, 2700, 250000, 520),
    (64, 150, 3600, 300000, 610),
]
COMPACT_THREAD = {33: "M33x1,5", 45: "M45x1,5", 64: "M64x2"}

# Side-load angles of the compact bodies by stroke: (alpha_max, alpha_bv with pin guide), degrees.
COMPACT_ALPHA = {25: (4, 12), 50: (3, 10), 75: (2.5, 8), 100: (2, 6), 150: (1.5, 5)}

# Compact series built on the bodies above.
#   prefix, hardness variants, category, w31 factor, w41 factor, extra angle, temp_max,
#   options (lubricant, dirt, signal, pressure), price factor, bodies (None = all), oil tank, picture
COMPACT_SERIES = [
    ("KV", 5, 0, 1.00, 1.00, 0, 66, (F, F, T, F), 1.00, None, T, "kv_compact.png"),
    ("KR", 5, 0, 0.95, 1.00, 1, 70, (T, T, T, T), 1.18, None, T, "kr_compact.png"),
    ("KN", 3, 60, 1.10, 0.90, 0, 80, (T, T, F, F), 0.92,
     [(33, 25), (33, 50), (45, 50), (64, 100)], F, "kn_compact.png"),
    ("KVR", 3, 30, 0.90, 1.00, 0, 66, (F, F, T, T), 1.25,
     [(33, 25), (45, 50), (64, 100)], T, "kvr_compact.png"),
    ("KRR", 3, 40, 0.90, 1.00, 1, 70, (T, T, T, T), 1.35,
     [(33, 25), (45, 50), (64, 100)], T, "krr_compact.png"),
]

# Swivel-head types: body, permissible swivel angle alpha_max in degrees.
SWIVEL = [((33, 25), 25), ((45, 25), 22), ((45, 50), 20)]

# High-temperature and stainless variants of the KV bodies: which bodies, which hardness digits.
HT_BODIES = [b[:2] for b in COMPACT]
HT_HARDNESS = (2, 3, 4)
V4A_BODIES = [(33, 25), (33, 50), (45, 25), (45, 50)]

# Custom types with an orifice tuned to the order ("Wxxxx"): KV bodies.
CUSTOM_BODIES = [(33, 50), (45, 75), (64, 100), (64, 150)]

# Miniature absorbers: code, thread, stroke mm, w31 J, w41 J/h, price EUR, alpha_max, alpha_bv,
#   temp_max, options, picture. Three hardness variants each.
MINIATURE = [
    ("KV9M", "M8x1", 4, 1.0, 4000, 39, 3, 0, 66, (F, F, T, F), "kv_mini.png"),
    ("KV10", "M10x1", 5, 2.0, 6500, 42, 3, 0, 66, (F, F, T, F), "kv_mini.png"),
    ("KV25", "M12x1", 6, 3.5, 10000, 46, 3, 0, 66, (F, F, T, F), "kv_mini.png"),
    ("KV30", "M14x1,5", 8, 6.0, 14000, 49, 3, 0, 66, (F, F, T, F), "kv_mini.png"),
    ("KV75", "M16x1", 8, 10, 18000, 55, 3, 0, 66, (F, F, T, F), "kv_mini.png"),
    ("KV150", "M20x1,5", 10, 18, 26000, 62, 3, 0, 66, (F, F, T, F), "kv_mini.png"),
    ("KV225", "M25x1,5", 12, 38, 36000, 74, 3, 0, 66, (F, F, T, F), "kv_mini.png"),
    ("KV600", "M27x1,5", 12, 70, 48000, 92, 3, 0, 66, (F, F, T, F), "kv_mini.png"),
    ("KR30", "M14x1,5", 6, 5.0, 12000, 58, 5, 15, 80, (T, F, T, F), "kr_mini.png"),
    ("KR35", "M16x1", 8, 9.0, 16000, 61, 5, 15, 80, (T, F, T, F), "kr_mini.png"),
    ("KR50", "M18x1", 8, 14, 20000, 66, 5, 15, 80, (T, F, T, F), "kr_mini.png"),
    ("KR150", "M20x1,5", 10, 18, 26000, 71, 4, 0, 80, (T, F, T, F), "kr_mini.png"),
    ("KR225", "M25x1,5", 12, 36, 36000, 84, 4, 15, 80, (T, F, T, F), "kr_mini.png"),
    ("KR600", "M27x1,5", 12, 68, 46000, 99, 4, 15, 80, (T, F, T, F), "kr_mini.png"),
    ("KR900", "M33x1,5", 12, 70, 52000, 118, 4, 12, 80, (T, F, T, F), "kr_mini.png"),
]
MINIATURE_V4A = ("KV150", "KV225", "KV600")

# Flange types with four M16 screws ("VR4x16"): stroke mm, w31 J, w41 J/h, price EUR.
FLANGE_VR4 = [(50, 2500, 220000, 690), (100, 5000, 280000, 790), (150, 7000, 330000, 910)]

# Large-bore, low-pressure types for sensitive loads: a large piston keeps the inner pressure low,
# so the force rises gently; mounted by their flange (accessory class KS<size>), rated at least
# like the compact type of the same stroke. Size, stroke, w31, w41, price, category.
LARGE_BORE = [
    (100, 100, 2400, 280000, 890, 0),
    (100, 200, 4800, 360000, 1090, 0),
    (130, 150, 3600, 330000, 1240, 44),
    (130, 300, 7200, 450000, 1590, 0),
]

# Heavy industrial shock absorbers for regular duty (flange or foot mounting, accessory class
# KH<bore>), three hardness variants each: bore, stroke, w31 J, w41 J/h, price EUR.
HEAVY = [
    (80, 100, 5000, 160000, 1290),
    (80, 200, 10000, 250000, 1490),
    (100, 200, 16000, 340000, 1790),
    (100, 400, 30000, 480000, 2290),
    (120, 400, 42000, 600000, 2890),
    (120, 600, 62000, 760000, 3490),
]

# Lowest operating temperature by product family (picture), C: the oil thickens and the seals
# stiffen below it. High-temperature types ("-HT") run on a thicker oil: HT_TEMP_MIN.
TEMP_MIN = {
    "kv_compact": -10, "kr_compact": -20, "kn_compact": -10, "kvr_compact": -10,
    "krr_compact": -20, "fkv": -10, "kv_v4a": -10, "kv_mini": -10, "kv_mini_v4a": -10,
    "kr_mini": -20, "vr4x16": -10, "ks_large": -20, "kh_heavy": -25, "ku_inch": -10,
    "zvz_safety": -20, "zw_safety": -30, "zwx_safety": -30, "kb_crane": -30, "ke_adjust": -5,
    "keh_adjust": -10, "ke_v4a": -5, "zv_soft": 0, "zv_soft_eu": 0, "zv_soft_head": 0,
    "zv_soft_v4a": 0,
}
HT_TEMP_MIN = 5

# Inch range with 1 1/2-12 thread: stroke in inches, w31 J, w41 J/h, price EUR (category 50).
INCH_SERIES = [(1, 250, 85000, 210), (2, 480, 100000, 236), (3, 700, 115000, 262)]

# Adjustable bodies: size, stroke, thread, w31, w41, price EUR.
ADJUSTABLE = [
    (14, 10, "M14x1,5", 8, 15000, 118),
    (20, 12, "M20x1,5", 18, 24000, 132),
    (25, 25, "M25x1,5", 80, 42000, 168),
    (33, 25, "M33x1,5", 160, 55000, 236),
    (33, 50, "M33x1,5", 300, 68000, 262),
    (45, 25, "M45x1,5", 360, 90000, 329),
    (45, 50, "M45x1,5", 700, 112000, 356),
    (45, 75, "M45x1,5", 1000, 126000, 389),
    (45, 100, "M45x1,5", 1200, 144000, 425),
    (64, 50, "M64x2", 1350, 180000, 590),
    (64, 100, "M64x2", 2400, 225000, 665),
    (64, 150, "M64x2", 3200, 270000, 760),
]
# Heavy-duty adjustables sold in single price regions (grey categories): body, category.
ADJUSTABLE_REGIONAL = [
    ((33, 25), 59), ((33, 50), 62), ((45, 25), 72), ((45, 50), 32), ((45, 75), 46),
    ((45, 100), 152), ((64, 50), 182), ((64, 100), 42), ((64, 150), 52),
]
# Preset adjustables from stock (framed; they hide the plain adjustable of the same class and
# stroke listed after them): body, category.
ADJUSTABLE_PRESET = [((33, 25), 1002), ((45, 50), 1042), ((64, 50), 1032), ((45, 25), 1002)]
ADJUSTABLE_V4A = [(33, 25), (45, 50)]

# Soft-contact types: code, thread, stroke, w31, w41, price EUR, alpha_max, alpha_bv.
# Hardness digits 0 to 7; the digits 0 to 4 take a switch sleeve, 5 to 7 a switch head.
SOFT_CONTACT = [
    ("ZV25", "M10x1", 6, 2.5, 6000, 58, 3, 0),
    ("ZV75", "M14x1,5", 10, 7.5, 12000, 69, 3, 0),
    ("ZV190", "M20x1,5", 15, 19, 24000, 86, 2.5, 0),
    ("ZV300", "M25x1,5", 20, 30, 34000, 104, 2.5, 0),
    ("ZV650", "M33x1,5", 30, 65, 52000, 139, 2, 8),
    ("ZV925", "M45x1,5", 40, 92, 80000, 189, 2, 8),
]
# EU-range variants with integrated stop collar: code, hardness digits, category.
SOFT_CONTACT_EU = [("ZV190", range(0, 8), 31), ("ZV75", range(5, 8), 41)]
SOFT_CONTACT_V4A = [("ZV75", range(2, 6)), ("ZV190", range(2, 6))]
SOFT_CONTACT_HT = [("ZV300", (3, 4))]

# Safety absorbers for emergency stops. w31 is the rated single-stroke energy.
#   designation stem, thread/flange class, stroke, w31 J, hardness variants, price EUR, category,
#   vd_max, emergency_factor1, emergency_factor2
SAFETY = [
    ("ZVZ33-25", "M33x1,5", 25, 300, 3, 310, 0, 5, 1.0, 1.3),
    ("ZVZ33-50", "M33x1,5", 50, 600, 3, 345, 0, 5, 1.0, 1.3),
    ("ZVZ45-25", "M45x1,5", 25, 1100, 3, 420, 0, 5, 1.0, 1.3),
    ("ZVZ45-50", "M45x1,5", 50, 2200, 3, 465, 0, 5, 1.0, 1.3),
    ("ZVZ45-75", "M45x1,5", 75, 3300, 3, 510, 0, 5, 1.0, 1.3),
    ("ZVZ64-50", "M64x2", 50, 3600, 3, 690, 0, 5, 1.0, 1.3),
    ("ZVZ64-100", "M64x2", 100, 7200, 3, 780, 0, 5, 1.0, 1.3),
    ("ZVZ64-150", "M64x2", 150, 10800, 3, 870, 0, 5, 1.0, 1.3),
    ("ZW25-100", "ZW25", 100, 5000, 2, 990, 0, 6, 1.0, 1.25),
    ("ZW25-200", "ZW25", 200, 9500, 2, 1150, 0, 6, 1.0, 1.25),
    ("ZW32-100", "ZW32", 100, 8000, 2, 1290, 0, 6, 1.0, 1.25),
    ("ZW32-200", "ZW32", 200, 15500, 2, 1490, 0, 6, 1.0, 1.25),
    ("ZW32-300", "ZW32", 300, 22000, 2, 1690, 0, 6, 1.0, 1.25),
    ("ZW40-200", "ZW40", 200, 24000, 2, 1890, 0, 6, 1.0, 1.25),
    ("ZW40-400", "ZW40", 400, 44000, 2, 2390, 0, 6, 1.0, 1.25),
    ("ZWF32-200", "ZWF32", 200, 15500, 2, 1690, 30, 6, 1.0, 1.25),
    ("ZWF40-200", "ZWF40", 200, 24000, 2, 2090, 30, 6, 1.0, 1.25),
    ("ZWF40-400", "ZWF40", 400, 44000, 2, 2590, 30, 6, 1.0, 1.25),
    ("ZWX38-700", "ZWX38", 700, 55000, 2, 4900, 0, 8, 1.0, 1.2),
    ("ZWX38-800", "ZWX38", 800, 62000, 2, 5300, 0, 8, 1.0, 1.2),
    ("ZWX50-700", "ZWX50", 700, 120000, 2, 7900, 0, 8, 1.0, 1.2),
    ("ZWX50-800", "ZWX50", 800, 135000, 2, 8400, 0, 8, 1.0, 1.2),
    ("ZWX50-1000", "ZWX50", 1000, 160000, 2, 9600, 0, 8, 1.0, 1.2),
    ("ZWX63-1200", "ZWX63", 1200, 260000, 2, 14800, 0, 8, 1.0, 1.2),
]
# Crane buffers (repeated end-stop impacts): stem, stroke, w31 J, w41 J/h, price EUR.
CRANE_BUFFERS = [
    ("KB60-100", 100, 6000, 60000, 1450),
    ("KB80-150", 150, 12000, 100000, 1980),
    ("KB100-200", 200, 22000, 160000, 2650),
    ("KB120-300", 300, 40000, 240000, 3900),
    ("KB150-400", 400, 70000, 320000, 5200),
    ("KB150-600", 600, 100000, 400000, 6400),
]

# Compensating elements: thread diameter, thread, strokes, start force N (soft grade), price EUR.
KORVANTER = [
    (10, "M10x1", (5, 8), 15, 34),
    (12, "M12x1", (6, 10), 22, 38),
    (16, "M16x1", (8, 12), 40, 45),
    (20, "M20x1,5", (10, 15), 65, 54),
    (25, "M25x1,5", (12, 20), 100, 66),
    (33, "M33x1,5", (15, 25), 170, 84),
    (45, "M45x1,5", (20, 30), 300, 118),
]

# Clamping and braking elements. Category 5 rail brakes, 6 rail positioning, 7 rod brakes,
# 8 rod positioning: prefix, category, sizes (rail width or rod diameter, mm),
# holding force at 6 bar per size (N), reaction time s, price EUR per size.
CLAMPING = [
    ("NVB", 5, (15, 20, 25, 30, 35, 45, 55), (650, 1000, 1400, 2000, 2600, 3800, 5200), 0.03,
     (410, 445, 495, 560, 640, 790, 960)),
    ("SPR", 6, (15, 20, 25, 30, 35, 45, 55), (800, 1200, 1800, 2500, 3200, 4600, 6300), 0.02,
     (360, 390, 430, 485, 545, 670, 810)),
    ("FVB", 7, (12, 16, 20, 25, 32, 40), (500, 900, 1400, 2200, 3600, 5600), 0.04,
     (330, 365, 410, 470, 560, 690)),
    ("SPS", 8, (12, 16, 20, 25, 32, 40), (650, 1100, 1800, 2800, 4500, 7000), 0.025,
     (290, 320, 355, 405, 480, 590)),
]
# Heavy-duty clamping variants that need the 6 bar supply: prefix, size.
CLAMPING_HD = [("NVB", 35), ("NVB", 45), ("NVB", 55), ("FVB", 32), ("FVB", 40)]

# Damping plates: grade prefix, Shore A hardness, energy per cm2 and mm thickness (J),
#   permissible impact angle, price EUR per 100 cm2 and mm; sizes (edge, mm); thicknesses (mm).
QUON_GRADES = [("QD", 80, 0.02, 8, 0.55), ("QH", 95, 0.032, 5, 0.72)]
QUON_SIZES = (50, 100)
QUON_THICKNESS = (3, 5, 6.3, 8, 10, 12.5, 16, 20, 25)

# Older types (used while the "older types" switch is on): factors on the current ratings.
OBS_W31, OBS_W41, OBS_PRICE = 0.85, 0.75, 1.10

CURRENCIES = (("EUR", 1.0), ("USD", 1.09), ("GBP", 0.86))
EXPORT_FACTOR = 1.08
WEB_DISCOUNT = 0.95

# =============================================================================================
# Column sets
# =============================================================================================

RATED_COLUMNS = [
    ("article", "TEXT"), ("article_NA", "TEXT"), ("class", "TEXT"), ("category", "INTEGER"),
    ("category2", "INTEGER"), ("stroke", "REAL"), ("stroke_nominal", "REAL"),
    ("stroke_inchnom", "REAL"), ("alpha_max", "REAL"), ("alpha_bv", "REAL"), ("w31", "REAL"),
    ("emergency_factor1", "REAL"), ("emergency_factor2", "REAL"), ("w41", "REAL"),
    ("w42", "REAL"), ("w43", "REAL"), ("we_min", "REAL"), ("we_max", "REAL"),
    ("time_return", "REAL"), ("Q_max", "REAL"), ("vd_min", "REAL"), ("vd_max", "REAL"),
    ("temp_max", "REAL"), ("temp_min", "REAL"), ("acc_class", "TEXT"), ("picname", "TEXT"),
    ("opt_lubricant", "BOOLEAN"), ("opt_dirt", "BOOLEAN"), ("opt_signal", "BOOLEAN"),
    ("opt_pressure", "BOOLEAN"),
]
EMERGENCY_COLUMNS = RATED_COLUMNS + [("single_hit", "BOOLEAN")]

TALIX_COLUMNS = [
    ("article", "TEXT"), ("article_NA", "TEXT"), ("class", "TEXT"), ("category", "INTEGER"),
    ("stroke", "REAL"), ("stroke_nominal", "REAL"), ("stroke_inchnom", "REAL"),
    ("max_static_F", "REAL"), ("Q_max", "REAL"), ("w41", "REAL"), ("w42", "REAL"),
    ("w43", "REAL"), ("price", "REAL"), ("priceweb", "REAL"), ("picname", "TEXT"),
    ("dyn_up_s", "MEMO"), ("dyn_up_F", "MEMO"), ("dyn_lo_s", "MEMO"), ("dyn_lo_F", "MEMO"),
    ("emr_up_s", "MEMO"), ("emr_up_F", "MEMO"), ("emr_lo_s", "MEMO"), ("emr_lo_F", "MEMO"),
    ("energy_s", "MEMO"), ("energy_E", "MEMO"),
]

KORVANTER_COLUMNS = [
    ("article", "TEXT"), ("article_NA", "TEXT"), ("class", "TEXT"), ("category", "INTEGER"),
    ("category2", "INTEGER"), ("thread_size", "TEXT"), ("stroke", "REAL"),
    ("stroke_nominal", "REAL"), ("stroke_inchnom", "REAL"), ("force_start", "REAL"),
    ("force_end", "REAL"), ("w31", "REAL"), ("w41", "REAL"), ("temp_max", "REAL"),
    ("acc_class", "TEXT"), ("picname", "TEXT"), ("opt_lubricant", "BOOLEAN"),
    ("opt_dirt", "BOOLEAN"), ("opt_signal", "BOOLEAN"), ("opt_pressure", "BOOLEAN"),
]

CLAMPING_COLUMNS = [
    ("article", "TEXT"), ("article_NA", "TEXT"), ("class", "TEXT"), ("category", "INTEGER"),
    ("category2", "INTEGER"), ("size_mm", "REAL"), ("stroke", "REAL"), ("stroke_nominal", "REAL"),
    ("stroke_inchnom", "REAL"), ("force4000", "REAL"), ("force6000", "REAL"),
    ("reaction_time", "REAL"), ("w31", "REAL"), ("temp_max", "REAL"), ("acc_class", "TEXT"),
    ("picname", "TEXT"), ("opt_lubricant", "BOOLEAN"), ("opt_dirt", "BOOLEAN"),
    ("opt_signal", "BOOLEAN"), ("opt_pressure", "BOOLEAN"),
]

QUON_COLUMNS = [
    ("article", "TEXT"), ("article_NA", "TEXT"), ("class", "TEXT"), ("category", "INTEGER"),
    ("category2", "INTEGER"), ("thread", "TEXT"), ("stroke", "REAL"), ("stroke_nominal", "REAL"),
    ("stroke_inchnom", "REAL"), ("edge_mm", "REAL"), ("shore", "REAL"), ("w31", "REAL"),
    ("Q_max", "REAL"), ("alpha_max", "REAL"), ("w41", "REAL"), ("w42", "REAL"), ("w43", "REAL"),
    ("temp_max", "REAL"), ("acc_class", "TEXT"), ("picname", "TEXT"),
    ("opt_lubricant", "BOOLEAN"), ("opt_dirt", "BOOLEAN"), ("opt_signal", "BOOLEAN"),
    ("opt_pressure", "BOOLEAN"),
]

PRICE_COLUMNS = [
    ("article", "TEXT"), ("article_NA", "TEXT"), ("currency", "TEXT"), ("price", "REAL"),
    ("priceweb", "REAL"),
]

# =============================================================================================
# Helpers
# =============================================================================================


def sig(x, digits=2):
    """x rounded to `digits` significant digits."""
    return float("%.*g" % (digits, x))


def r2(x):
    return round(x + 0.0, 2)


def inch(stroke_nominal):
    return INCH_NOMINAL[stroke_nominal]


def article_na(article):
    """North-American part number of an article: "N" and seven digits, stable per designation."""
    return "N%07d" % (zlib.crc32(article.encode("utf-8")) % 10000000)


def mass_windows(lo, hi, n):
    """n effective-mass windows that split lo..hi geometrically and overlap by about 10 %."""
    if n == 1:
        return [(sig(lo), sig(hi))]
    ratio = (hi / lo) ** (1.0 / n)
    edges = [lo * ratio ** i for i in range(n + 1)]
    out = []
    for i in range(n):
        a = edges[i] * (0.9 if i > 0 else 1.0)
        b = edges[i + 1] * (1.1 if i < n - 1 else 1.0)
        out.append((sig(a), sig(b)))
    return out


def speed_range(i, n, vd_max_light=5.0):
    """Impact-speed window of hardness variant i of n: light variants need speed, heavy ones
    stay slower."""
    p = i / (n - 1) if n > 1 else 0.5
    return r2(0.5 - 0.4 * p), r2(vd_max_light - 2.0 * p)


def return_time(stroke):
    return min(1.0, r2(0.1 + stroke / 180.0))


def q_max(w31, stroke):
    return float(round(1.35 * w31 / (stroke / 1000.0), -1))


def absorber(article, cls, category, stroke, w31, w41, we, vd, acc_class, picname, options,
             temp_max, alpha_max, alpha_bv, ef1, ef2, tank=False, category2=0,
             stroke_nominal=None, stroke_inchnom=None, qmax=None):
    """One row of a rated product table (Recommend, Emergency, Adjust, Softcontact)."""
    nominal = stroke if stroke_nominal is None else stroke_nominal
    return {
        "article": article, "article_NA": article_na(article), "class": cls,
        "category": category, "category2": category2, "stroke": stroke,
        "stroke_nominal": nominal,
        "stroke_inchnom": inch(nominal) if stroke_inchnom is None else stroke_inchnom,
        "alpha_max": alpha_max, "alpha_bv": alpha_bv, "w31": w31,
        "emergency_factor1": ef1, "emergency_factor2": ef2,
        "w41": w41, "w42": sig(w41 * 1.6, 3) if tank else w41,
        "w43": sig(w41 * 2.6, 3) if tank else w41,
        "we_min": we[0], "we_max": we[1], "time_return": return_time(stroke),
        "Q_max": q_max(w31, stroke) if qmax is None else qmax,
        "vd_min": vd[0], "vd_max": vd[1], "temp_max": temp_max,
        "temp_min": HT_TEMP_MIN if "-HT" in article else TEMP_MIN[picname[:-4]],
        "acc_class": acc_class,
        "picname": picname, "opt_lubricant": options[0], "opt_dirt": options[1],
        "opt_signal": options[2], "opt_pressure": options[3],
    }


def total_window(w31):
    return w31 / 60.0, w31 * 45.0


def single_window(w31):
    """Effective-mass range of a body sold in one variant: the middle of the family's range."""
    lo, hi = total_window(w31)
    return sig(lo * 3), sig(hi / 3)


def hardness_family(stem, cls, category, stroke, w31, w41, n, acc_class, picname, options,
                    temp_max, alpha, ef, tank, digits=None, suffix="", window=None, **extra):
    """All hardness variants of one body: stem + "-" + digit + suffix."""
    lo, hi = window if window else total_window(w31)
    wins = mass_windows(lo, hi, n)
    digits = list(digits) if digits is not None else list(range(1, n + 1))
    rows = []
    for i, digit in enumerate(range(1, n + 1)):
        if digit not in digits:
            continue
        rows.append(absorber("%s-%d%s" % (stem, digit, suffix), cls, category, stroke, w31, w41,
                             wins[i], speed_range(i, n), acc_class, picname, options, temp_max,
                             alpha[0], alpha[1], ef[0], ef[1], tank=tank, **extra))
    return rows


# =============================================================================================
# Product tables
# =============================================================================================

EF_COMPACT = (1.5, 2.0)
EF_MINI = (1.2, 1.5)
EF_ADJUST = (1.3, 1.6)
EF_SOFT = (1.0, 1.0)


def recommend_rows():
    rows = []
    compact = {(s, st): (w31, w41, price) for s, st, w31, w41, price in COMPACT}
    for (prefix, n, cat, fw31, fw41, dalpha, tmax, opts, fprice, bodies, tank,
         pic) in COMPACT_SERIES:
        for size, stroke in (bodies or [b[:2] for b in COMPACT]):
            w31, w41, _ = compact[(size, stroke)]
            am, bv = COMPACT_ALPHA[stroke]
            rows += hardness_family(
                "%s%d%d" % (prefix, size, stroke), "%s%d-%d" % (prefix, size, stroke), cat,
                stroke, sig(w31 * fw31, 3), sig(w41 * fw41, 3), n, COMPACT_THREAD[size], pic,
                opts, tmax, (am + dalpha, bv + 3 * dalpha), EF_COMPACT, tank)
    for (size, stroke), angle in SWIVEL:
        w31, w41, _ = compact[(size, stroke)]
        rows += hardness_family("FKV%d%d" % (size, stroke), "FKV%d-%d" % (size, stroke), 0,
                                stroke, sig(w31 * 0.85, 3), sig(w41 * 0.9, 3), 3,
                                COMPACT_THREAD[size], "fkv.png", (F, F, F, F), 66, (angle, 0),
                                EF_COMPACT, False)
    for size, stroke in HT_BODIES:
        w31, w41, _ = compact[(size, stroke)]
        am, bv = COMPACT_ALPHA[stroke]
        # w41 rated at 105 C: at room temperature the derating gives back about the plain rating
        rows += hardness_family("KV%d%d" % (size, stroke), "KV%d-%d" % (size, stroke), 0, stroke,
                                w31, sig(w41 * 45.0 / 129.0, 3), 5, COMPACT_THREAD[size],
                                "kv_compact.png", (F, F, F, F), 150, (am, bv), EF_COMPACT, False,
                                digits=HT_HARDNESS, suffix="-HT")
    for size, stroke in V4A_BODIES:
        w31, w41, _ = compact[(size, stroke)]
        am, bv = COMPACT_ALPHA[stroke]
        rows += hardness_family("KV%d%d" % (size, stroke), "KV%d-%d" % (size, stroke), 0, stroke,
                                w31, w41, 5, COMPACT_THREAD[size], "kv_v4a.png", (T, T, T, T), 66,
                                (am, bv), EF_COMPACT, True, suffix="-V4A", category2=4)
    for code, thread, stroke, w31, w41, _, am, bv, tmax, opts, pic in MINIATURE:
        qmax = 0.0 if code in ("KV9M", "KV10") else None
        rows += hardness_family(code, code, 0, stroke, w31, w41, 3, thread, pic, opts, tmax,
                                (am, bv), EF_MINI, False, qmax=qmax)
        if code in MINIATURE_V4A:
            rows += hardness_family(code, code, 0, stroke, w31, w41, 3, thread, "kv_mini_v4a.png",
                                    (T, T, T, T), tmax, (am, bv), EF_MINI, False, suffix="-V4A",
                                    category2=4, qmax=qmax)
    for stroke, w31, w41, _ in FLANGE_VR4:
        am, bv = COMPACT_ALPHA[stroke]
        rows += hardness_family("VR4x16-%d" % stroke, "VR4x16-%d" % stroke, 0, stroke, w31, w41,
                                2, "VR4", "vr4x16.png", (T, T, F, F), 70, (am, bv), EF_COMPACT,
                                True)
        if stroke == 100:
            rows += hardness_family("JVR4x16-%d" % stroke, "JVR4x16-%d" % stroke, 150, stroke,
                                    w31, w41, 2, "VR4", "vr4x16.png", (T, T, F, F), 70, (am, bv),
                                    EF_COMPACT, True)
    for size, stroke, w31, w41, _, cat in LARGE_BORE:
        rows += hardness_family("KS%d-%d" % (size, stroke), "KS%d-%d" % (size, stroke), cat,
                                stroke, w31, w41, 3, "KS%d" % size, "ks_large.png", (T, T, F, F), 70,
                                (1.5, 4), EF_COMPACT, True)
    for bore, stroke, w31, w41, _ in HEAVY:
        rows += hardness_family("KH%d-%d" % (bore, stroke), "KH%d-%d" % (bore, stroke), 0, stroke,
                                w31, w41, 3, "KH%d" % bore, "kh_heavy.png", (T, T, F, F), 70,
                                (1.5, 4), EF_COMPACT, True)
    for stroke_in, w31, w41, _ in INCH_SERIES:
        nominal = {1: 25, 2: 50, 3: 75}[stroke_in]
        am, bv = COMPACT_ALPHA[nominal]
        rows += hardness_family("KU15x%d" % stroke_in, "KU15x%d" % stroke_in, 50,
                                r2(stroke_in * 25.4), w31, w41, 3, "A11/2", "ku_inch.png",
                                (F, F, T, F), 70, (am, bv), EF_COMPACT, True,
                                stroke_nominal=nominal, stroke_inchnom=stroke_in)
    for size, stroke in CUSTOM_BODIES:
        w31, w41, _ = compact[(size, stroke)]
        am, bv = COMPACT_ALPHA[stroke]
        lo, hi = total_window(w31)
        wins = mass_windows(lo, hi, 5)
        rows.append(absorber("KV%d%d-Wxxxx" % (size, stroke), "KV%d-%d-W" % (size, stroke), 0,
                             stroke, w31, w41, (wins[1][0], wins[3][1]), (0.1, 5.0),
                             COMPACT_THREAD[size], "kv_compact.png", (F, F, T, F), 66, am, bv,
                             EF_COMPACT[0], EF_COMPACT[1], tank=True))
    return rows


def recommend_prices():
    """EUR list price and whether a web price exists, per article of the Recommend table."""
    prices = {}
    compact = {(s, st): price for s, st, _, _, price in COMPACT}
    for prefix, n, _, _, _, _, _, _, fprice, bodies, _, _ in COMPACT_SERIES:
        for size, stroke in (bodies or [b[:2] for b in COMPACT]):
            for d in range(1, n + 1):
                prices["%s%d%d-%d" % (prefix, size, stroke, d)] = (
                    round(compact[(size, stroke)] * fprice), True)
    for (size, stroke), _ in SWIVEL:
        for d in range(1, 4):
            prices["FKV%d%d-%d" % (size, stroke, d)] = (round(compact[(size, stroke)] * 1.45), True)
    for size, stroke in HT_BODIES:
        for d in HT_HARDNESS:
            prices["KV%d%d-%d-HT" % (size, stroke, d)] = (round(compact[(size, stroke)] * 1.4), F)
    for size, stroke in V4A_BODIES:
        for d in range(1, 6):
            prices["KV%d%d-%d-V4A" % (size, stroke, d)] = (round(compact[(size, stroke)] * 1.7), F)
    for code, _, _, _, _, price, *_ in MINIATURE:
        for d in range(1, 4):
            prices["%s-%d" % (code, d)] = (price, True)
            if code in MINIATURE_V4A:
                prices["%s-%d-V4A" % (code, d)] = (round(price * 1.7), F)
    for stroke, _, _, price in FLANGE_VR4:
        for d in range(1, 3):
            prices["VR4x16-%d-%d" % (stroke, d)] = (price, True)
            if stroke == 100:
                prices["JVR4x16-%d-%d" % (stroke, d)] = (round(price * 1.05), F)
    for size, stroke, _, _, price, _ in LARGE_BORE:
        for d in range(1, 4):
            prices["KS%d-%d-%d" % (size, stroke, d)] = (price, True)
    for bore, stroke, _, _, price in HEAVY:
        for d in range(1, 4):
            prices["KH%d-%d-%d" % (bore, stroke, d)] = (price, True)
    for stroke_in, _, _, price in INCH_SERIES:
        for d in range(1, 4):
            prices["KU15x%d-%d" % (stroke_in, d)] = (price, True)
    for size, stroke in CUSTOM_BODIES:
        prices["KV%d%d-Wxxxx" % (size, stroke)] = (round(compact[(size, stroke)] * 1.3), F)
    return prices


def adjust_rows():
    rows, prices = [], {}
    bodies = {(s, st): (thread, w31, w41, price) for s, st, thread, w31, w41, price in ADJUSTABLE}
    for size, stroke, thread, w31, w41, price in ADJUSTABLE:
        am, bv = COMPACT_ALPHA.get(stroke, (3, 0))
        tank = size >= 33
        pic = "ke_adjust.png"
        lo, hi = total_window(w31)
        mid = (lo * hi) ** 0.5
        for suffix, win, vd in (("L", (sig(lo), sig(mid * 1.5)), (0.3, 5.0)),
                                ("H", (sig(mid / 1.5), sig(hi)), (0.1, 3.5))):
            art = "KE%d%d-%s" % (size, stroke, suffix)
            rows.append(absorber(art, "KE%d-%d" % (size, stroke), 2, stroke, w31, w41, win, vd,
                                 thread, pic, (T, F, T, F), 70, am, bv, EF_ADJUST[0],
                                 EF_ADJUST[1], tank=tank))
            prices[art] = (price, True)
    for (size, stroke), cat in ADJUSTABLE_REGIONAL:
        thread, w31, w41, price = bodies[(size, stroke)]
        am, bv = COMPACT_ALPHA[stroke]
        art = "KEH%d%d" % (size, stroke)
        rows.append(absorber(art, "KEH%d-%d" % (size, stroke), cat, stroke, sig(w31 * 1.15, 3),
                             sig(w41 * 1.1, 3), single_window(w31), (0.1, 4.5),
                             thread, "keh_adjust.png", (T, T, T, T), 70, am + 1, bv,
                             EF_ADJUST[0], EF_ADJUST[1], tank=True))
        prices[art] = (round(price * 1.25), True)
    for (size, stroke), cat in ADJUSTABLE_PRESET:
        thread, w31, w41, price = bodies[(size, stroke)]
        am, bv = COMPACT_ALPHA[stroke]
        art = "KEP%d%d-M" % (size, stroke)
        # same class as the plain adjustable (hyphens differ; the rating removes them)
        rows.append(absorber(art, "KE-%d%d" % (size, stroke), cat, stroke, w31, w41,
                             single_window(w31), (0.1, 4.5), thread,
                             "ke_adjust.png", (T, F, T, F), 70, am, bv, EF_ADJUST[0],
                             EF_ADJUST[1], tank=True))
        prices[art] = (round(price * 0.93), True)
    for size, stroke in ADJUSTABLE_V4A:
        thread, w31, w41, price = bodies[(size, stroke)]
        am, bv = COMPACT_ALPHA[stroke]
        lo, hi = total_window(w31)
        mid = (lo * hi) ** 0.5
        for suffix, win in (("L", (sig(lo), sig(mid * 1.5))), ("H", (sig(mid / 1.5), sig(hi)))):
            art = "KE%d%d-%s-V4A" % (size, stroke, suffix)
            rows.append(absorber(art, "KE%d-%d" % (size, stroke), 2, stroke, w31, w41, win,
                                 (0.1, 4.0), thread, "ke_v4a.png", (T, T, T, T), 70, am, bv,
                                 EF_ADJUST[0], EF_ADJUST[1], tank=True, category2=4))
            prices[art] = (round(price * 1.7), False)
    thread, w31, w41, price = bodies[(45, 50)]
    lo, hi = total_window(w31)
    art = "KE4550-H-HT"
    rows.append(absorber(art, "KE45-50", 2, 50, w31, sig(w41 * 45.0 / 129.0, 3),
                         (sig((lo * hi) ** 0.5 / 1.5), sig(hi)), (0.1, 3.5), thread,
                         "ke_adjust.png", (F, F, F, F), 150, 3, 10, EF_ADJUST[0], EF_ADJUST[1]))
    prices[art] = (round(price * 1.4), False)
    # replacement insert, not offered by the preselection nor in the stroke lists
    art = "KE1608-L"
    rows.append(absorber(art, "KE16-08", 2, 8, 5, 10000, (0.1, 60), (0.3, 4.0), "M16x1",
                         "ke_adjust.png", (T, F, T, F), 70, 3, 0, EF_ADJUST[0], EF_ADJUST[1],
                         category2=2))
    prices[art] = (98, False)
    return rows, prices


def softcontact_rows():
    rows, prices = [], {}
    by_code = {}
    for code, thread, stroke, w31, w41, price, am, bv in SOFT_CONTACT:
        by_code[code] = (thread, stroke, w31, w41, price, am, bv)
    lo_hi = {code: (w31 / 40.0, w31 * 60.0) for code, (_, _, w31, *_) in by_code.items()}

    def family(code, digits, infix, category, pic, opts, tmax, suffix, price_factor, web,
               category2=0, w41_factor=1.0):
        thread, stroke, w31, w41, price, am, bv = by_code[code]
        wins = mass_windows(*lo_hi[code], 8)
        out = []
        for d in digits:
            art = "%s%sM-%d%s" % (code, infix, d, suffix)
            vd = (0.1, r2(2.5 - 0.15 * d))
            out.append(absorber(art, "%s%sM" % (code, infix), category, stroke, w31,
                                sig(w41 * w41_factor, 3), wins[d], vd, thread, pic, opts, tmax,
                                am, bv, EF_SOFT[0], EF_SOFT[1], category2=category2))
            prices[art] = (round(price * price_factor), web)
        return out

    for code, *_ in SOFT_CONTACT:
        # switch-head variants (5 to 7) take purge air against coolant
        rows += family(code, range(0, 5), "", 1, "zv_soft.png", (F, F, T, F), 70, "", 1.0, T)
        rows += family(code, range(5, 8), "", 1, "zv_soft_head.png", (T, F, T, T), 70, "", 1.08, T)
    for code, digits, cat in SOFT_CONTACT_EU:
        rows += family(code, digits, "EU", cat, "zv_soft_eu.png", (F, T, T, F), 70, "", 1.05, T)
    for code, digits in SOFT_CONTACT_V4A:
        rows += family(code, digits, "", 1, "zv_soft_v4a.png", (T, T, T, T), 70, "-V4A", 1.7, F,
                       category2=4)
    for code, digits in SOFT_CONTACT_HT:
        rows += family(code, digits, "", 1, "zv_soft.png", (F, F, F, F), 150, "-HT", 1.4, F,
                       w41_factor=45.0 / 129.0)
    thread, stroke, w31, w41, price, am, bv = by_code["ZV650"]
    wins = mass_windows(*lo_hi["ZV650"], 8)
    art = "ZV650M-Wxxxx"
    rows.append(absorber(art, "ZV650M-W", 1, stroke, w31, w41, (wins[2][0], wins[5][1]),
                         (0.1, 2.5), thread, "zv_soft.png", (F, F, T, F), 70, am, bv,
                         EF_SOFT[0], EF_SOFT[1]))
    prices[art] = (round(price * 1.3), F)
    # prototype size kept for reference: not offered, not in the stroke lists
    for d in (1, 2):
        art = "ZV40M-%d" % d
        rows.append(absorber(art, "ZV40M", 1, 7, 4.0, 8000, (0.1 * d, 40 * d), (0.1, 2.0),
                             "M12x1", "zv_soft.png", (F, F, T, F), 70, 3, 0, 1.0, 1.0,
                             category2=2))
        prices[art] = (64, F)
    return rows, prices


def emergency_rows():
    rows, prices = [], {}
    compact = {(s, st): (w31, w41, price) for s, st, w31, w41, price in COMPACT}
    for size, stroke, w31, w41, price in COMPACT:
        am, bv = COMPACT_ALPHA[stroke]
        fam = hardness_family("KV%d%d" % (size, stroke), "KV%d-%d" % (size, stroke), 0, stroke,
                              w31, w41, 5, COMPACT_THREAD[size], "kv_compact.png", (F, F, T, F),
                              66, (am, bv), EF_COMPACT, True)
        for r in fam:
            r["single_hit"] = False
        rows += fam
    for (stem, acc, stroke, w31, n, price, cat, vdmax, ef1, ef2) in SAFETY:
        w41 = sig(w31 * 4, 3)  # a few emergency stops per hour
        lo, hi = w31 / 25.0, w31 * 60.0
        wins = mass_windows(lo, hi, n)
        pic = "zwx_safety.png" if stem.startswith("ZWX") else (
            "zw_safety.png" if stem.startswith("ZW") else "zvz_safety.png")
        for i in range(n):
            art = "%s-%d" % (stem, i + 1)
            # the ZVZ bodies take switch sleeves; all safety types are sealed for pressure
            opts = (T, T, T, T) if stem.startswith("ZVZ") else (T, T, F, T)
            row = absorber(art, stem, cat, stroke, w31, w41, wins[i],
                           (0.3, vdmax - (1.0 if i == n - 1 else 0.0)), acc, pic, opts,
                           80, 2 if stroke <= 100 else 1, 0, ef1, ef2)
            row["single_hit"] = True
            rows.append(row)
            prices[art] = (price, not stem.startswith("ZWX"))
    # one high-temperature and one stainless safety type
    row = absorber("ZVZ45-50-2-HT", "ZVZ45-50", 0, 50, 2200, sig(2200 * 4 * 45.0 / 129.0, 3),
                   mass_windows(2200 / 25.0, 2200 * 60.0, 3)[1], (0.3, 5.0), "M45x1,5",
                   "zvz_safety.png", (F, F, F, F), 150, 2, 0, 1.0, 1.3)
    row["single_hit"] = True
    rows.append(row)
    prices[row["article"]] = (round(465 * 1.4), F)
    row = absorber("ZVZ33-25-2-V4A", "ZVZ33-25", 0, 25, 300, 1200,
                   mass_windows(300 / 25.0, 300 * 60.0, 3)[1], (0.3, 5.0), "M33x1,5",
                   "zvz_safety.png", (T, T, T, T), 80, 2, 0, 1.0, 1.3, category2=4)
    row["single_hit"] = True
    rows.append(row)
    prices[row["article"]] = (round(310 * 1.7), F)
    for stem, stroke, w31, w41, price in CRANE_BUFFERS:
        art = stem
        row = absorber(art, stem, 0, stroke, w31, w41, (sig(w31 / 20.0), sig(w31 * 30.0)),
                       (0.3, 4.0), "KB", "kb_crane.png", (T, T, F, F), 80, 1, 0, 1.0, 1.25)
        row["single_hit"] = False
        rows.append(row)
        prices[art] = (price, F)
    # custom safety types for a single hit, tuned to the order
    for stem, acc, stroke, w31, price in (("ZVZ64-100", "M64x2", 100, 7200, 780),
                                          ("ZWX50-800", "ZWX50", 800, 135000, 8400)):
        art = stem + "-WZFxxxx"
        row = absorber(art, stem + "-WZF", 0, stroke, w31, sig(w31 * 4, 3),
                       (sig(w31 / 5.0), sig(w31 * 60.0)), (0.3, 6.0), acc, "zvz_safety.png",
                       (T, T, F, F), 80, 1, 0, 1.0, 1.4)
        row["single_hit"] = True
        rows.append(row)
        prices[art] = (round(price * 1.35), F)
    art = "ZW32-200-Wxxxx"
    row = absorber(art, "ZW32-200-W", 0, 200, 15500, sig(15500 * 4, 3),
                   (sig(15500 / 25.0 * 3), sig(15500 * 20.0)), (0.3, 6.0), "ZW32", "zw_safety.png",
                   (T, T, F, F), 80, 1, 0, 1.0, 1.25)
    row["single_hit"] = False
    rows.append(row)
    prices[art] = (round(1490 * 1.3), F)
    return rows, prices


def obsolete_tables():
    """Older types: the previous generation of the compact, miniature, adjustable, soft-contact
    and safety ranges, with lower ratings and two-digit hardness codes."""
    rec, adj, soft, emr, prices = [], [], [], [], {}
    for size, stroke, w31, w41, price in COMPACT:
        am, bv = COMPACT_ALPHA[stroke]
        for prefix, opts, fprice, pic in (("KV", (F, F, T, F), 1.0, "kv_compact.png"),
                                          ("KR", (T, T, T, F), 1.18, "kr_compact.png")):
            fam = hardness_family("%s%d%d" % (prefix, size, stroke), "%s%d-%d" % (prefix, size,
                                  stroke), 0, stroke, sig(w31 * OBS_W31, 3),
                                  sig(w41 * OBS_W41, 3), 3, COMPACT_THREAD[size], pic, opts, 66,
                                  (am, bv), EF_COMPACT, False)
            for r in fam:
                r["article"] = r["article"][:-1] + "0" + r["article"][-1]
                r["article_NA"] = article_na(r["article"])
                prices[r["article"]] = (round(price * fprice * OBS_PRICE), F)
            rec += fam
            if prefix == "KV":
                for r in fam:
                    e = dict(r)
                    e["single_hit"] = False
                    emr.append(e)
    for code, thread, stroke, w31, w41, price, am, bv, tmax, opts, pic in MINIATURE:
        if code not in ("KV25", "KV75", "KV150", "KV225", "KV600"):
            continue
        fam = hardness_family(code, code, 0, stroke, sig(w31 * OBS_W31, 3), sig(w41 * OBS_W41, 3),
                              2, thread, pic, opts, tmax, (am, bv), EF_MINI, False)
        for r in fam:
            r["article"] = r["article"][:-1] + "0" + r["article"][-1]
            r["article_NA"] = article_na(r["article"])
            prices[r["article"]] = (round(price * OBS_PRICE), F)
        rec += fam
    for size, stroke, thread, w31, w41, price in ADJUSTABLE:
        if size < 33:
            continue
        am, bv = COMPACT_ALPHA[stroke]
        art = "KE%d%d-A" % (size, stroke)
        adj.append(absorber(art, "KE%d-%d" % (size, stroke), 2, stroke, sig(w31 * OBS_W31, 3),
                            sig(w41 * OBS_W41, 3), single_window(w31), (0.1, 4.0),
                            thread, "ke_adjust.png", (T, F, T, F), 70, am, bv, EF_ADJUST[0],
                            EF_ADJUST[1]))
        prices[art] = (round(price * OBS_PRICE), F)
    for code, thread, stroke, w31, w41, price, am, bv in SOFT_CONTACT:
        if code not in ("ZV75", "ZV190", "ZV300", "ZV650"):
            continue
        wins = mass_windows(w31 / 40.0, w31 * 60.0, 4)
        for d in range(1, 5):
            art = "%s-%d" % (code, d)
            soft.append(absorber(art, code, 1, stroke, sig(w31 * OBS_W31, 3),
                                 sig(w41 * OBS_W41, 3), wins[d - 1], (0.1, 2.0), thread,
                                 "zv_soft.png", (F, F, T, F), 70, am, bv, 1.0, 1.0))
            prices[art] = (round(price * OBS_PRICE), F)
    for (stem, acc, stroke, w31, n, price, cat, vdmax, ef1, ef2) in SAFETY:
        if not stem.startswith("ZVZ"):
            continue
        wins = mass_windows(w31 / 25.0, w31 * 60.0, 2)
        for i in range(2):
            art = "%s-0%d" % (stem, i + 1)
            row = absorber(art, stem, 0, stroke, sig(w31 * OBS_W31, 3), sig(w31 * 4, 3), wins[i],
                           (0.3, 5.0), acc, "zvz_safety.png", (T, T, F, F), 80, 2, 0, ef1, ef2)
            row["single_hit"] = True
            emr.append(row)
            prices[art] = (round(price * OBS_PRICE), F)
    return rec, adj, soft, emr, prices


def korvanter_rows():
    rows, prices = [], {}
    for dia, thread, strokes, f0, price in KORVANTER:
        for stroke in strokes:
            for grade, fgrade, fprice in (("S", 1.0, 1.0), ("H", 2.2, 1.12)):
                art = "KO%d-%d-%s" % (dia, stroke, grade)
                start = sig(f0 * fgrade, 2)
                end = sig(start * (2.0 + stroke / 25.0), 2)
                rows.append({
                    "article": art, "article_NA": article_na(art), "class": "KO%d-%d" % (dia,
                                                                                         stroke),
                    "category": 4, "category2": 0, "thread_size": thread, "stroke": stroke,
                    "stroke_nominal": stroke, "stroke_inchnom": inch(stroke),
                    "force_start": start, "force_end": end,
                    "w31": r2((start + end) / 2.0 * stroke / 1000.0),
                    "w41": sig((start + end) / 2.0 * stroke / 1000.0 * 3600, 2),
                    "temp_max": 80, "acc_class": thread, "picname": "ko_korvanter.png",
                    "opt_lubricant": grade == "H", "opt_dirt": True, "opt_signal": False,
                    "opt_pressure": False,
                })
                prices[art] = (round(price * fprice * (1 + stroke / 100.0)), True)
    return rows, prices


def lbf(newton):
    return float(round(newton / 4.448 / 5.0) * 5)


def clamping_rows():
    rows, prices = [], {}
    for prefix, cat, sizes, forces, t_react, price_list in CLAMPING:
        for size, force, price in zip(sizes, forces, price_list):
            variants = [("", force, round(force * 0.6), 1.0)]
            if (prefix, size) in CLAMPING_HD:
                variants.append(("-HD", float(round(force * 1.5 / 100.0) * 100), 0, 1.3))
            for suffix, f6, f4, fprice in variants:
                art = "%s%d%s" % (prefix, size, suffix)
                braking = cat in (5, 7)
                rows.append({
                    "article": art, "article_NA": article_na(art),
                    "class": "%s%d" % (prefix, size), "category": cat, "category2": 0,
                    "size_mm": size, "stroke": f6, "stroke_nominal": f6, "stroke_inchnom": lbf(f6),
                    "force4000": f4, "force6000": f6, "reaction_time": t_react,
                    "w31": float(round(f6 * 0.012)) if braking else 0.0, "temp_max": 60,
                    "acc_class": "%s%d" % (prefix, size),
                    "picname": "%s.png" % prefix.lower(), "opt_lubricant": True, "opt_dirt": False,
                    "opt_signal": True, "opt_pressure": False,
                })
                prices[art] = (round(price * fprice), True)
    return rows, prices


def thickness_text(t):
    return ("%g" % t).replace(".", ",")


def quon_rows():
    rows, prices = [], {}
    for grade, shore, e_spec, alpha, p_spec in QUON_GRADES:
        for edge in QUON_SIZES:
            area_cm2 = (edge / 10.0) ** 2
            for t in QUON_THICKNESS:
                art = "%s%03d-%03d" % (grade, edge, round(t * 10))
                w31 = r2(e_spec * area_cm2 * t)
                rows.append({
                    "article": art, "article_NA": article_na(art),
                    "class": "%s%03d" % (grade, edge), "category": 20, "category2": 0,
                    "thread": thickness_text(t), "stroke": t, "stroke_nominal": t,
                    "stroke_inchnom": INCH_NOMINAL[t], "edge_mm": edge, "shore": shore,
                    "w31": w31, "Q_max": float(round(w31 / (0.5 * t / 1000.0) * 1.5, -1)),
                    "alpha_max": alpha, "w41": sig(area_cm2 * 60, 2),
                    "w42": sig(area_cm2 * 60, 2), "w43": sig(area_cm2 * 60, 2),
                    "temp_max": 80 if grade == "QD" else 90, "acc_class": "",
                    "picname": "quon.png", "opt_lubricant": grade == "QH", "opt_dirt": True,
                    "opt_signal": False, "opt_pressure": False,
                })
                prices[art] = (max(9, round(p_spec * area_cm2 / 100.0 * t * 10)), True)
    return rows, prices


def price_rows(prices, export=False):
    out = []
    for article in sorted(prices):
        eur, web = prices[article]
        for currency, factor in CURRENCIES:
            price = float(round(eur * factor * (EXPORT_FACTOR if export else 1.0)))
            out.append({"article": article, "article_NA": article_na(article),
                        "currency": currency, "price": price,
                        "priceweb": r2(price * WEB_DISCOUNT) if (web and not export) else None})
    return out


# =============================================================================================
# Comments of the table sources
# =============================================================================================

RATED_COMMENT = """Columns (units): stroke, stroke_nominal mm, stroke_inchnom in; alpha_max, alpha_bv degrees
(alpha_bv: with pin guide, 0 = none); w31 J per stroke; w41 J/h plain, w42 J/h with oil tank,
w43 J/h with oil circuit (types without a tank repeat w41); we_min/we_max effective mass kg;
time_return s; Q_max permissible reaction force N (0 = no limit); vd_min/vd_max m/s;
temp_max C (highest, derates the energies per hour), temp_min C (lowest operating
temperature: below it the result carries a note); emergency_factor1 on w31 for emergency stops, emergency_factor2 for a single hit.
category: 0/1/2 every price region; other codes belong to one region's range (see calc_settings1);
1000 + code marks a preferred type (framed in the result list).
category2: 0 standard, 4 stainless (V4A), 2 reference rows never offered.
opt_*: suitable for cooling lubricant, dirt, electrical sensing, pressure-chamber installation."""


def comments_for(table):
    generated = "Generated by tools/catalogue/generate_catalogue.py; edit the series tables there."
    texts = {
        "Recommend": "Shock absorbers for regular operation (category 0): miniature, compact "
                     "(KV/KR/KN/KVR/KRR), swivel (FKV), flange (VR4x16), large-bore (KS), heavy "
                     "industrial (KH), inch (KU), high-temperature (-HT), stainless (-V4A) and custom (Wxxxx) types.",
        "Recommend_obs": "Older shock absorbers for regular operation (category 0).",
        "Adjust": "Adjustable shock absorbers (category 2); regional heavy-duty types carry grey "
                  "categories, preset stock types 1000 + category.",
        "Adjust_obs": "Older adjustable shock absorbers (category 2).",
        "Softcontact": "Soft-contact shock absorbers (category 1): ZV series, hardness digits 0 "
                       "to 7 after the M.",
        "Softcontact_obs": "Older soft-contact shock absorbers (category 1).",
        "Emergency": "Shock absorbers for emergency stops (category 0): the compact KV types, "
                     "safety absorbers (ZVZ, ZW, ZWF, ZWX), crane buffers (KB) and custom types. "
                     "single_hit: rated for a single destructive impact (factor "
                     "emergency_factor2).",
        "Emergency_obs": "Older shock absorbers for emergency stops (category 0).",
    }
    if table in texts:
        return [texts[table], RATED_COMMENT, generated]
    other = {
        "Talix": ["Talix profile dampers (category 3). Curves: one number per line, '.' decimals. "
                  "price/priceweb are EUR prices, used when the price list has no row for the "
                  "article.", "Rows are maintained outside the catalogue generator."],
        "Korvanter": ["Compensating elements (category 4): thread_size, stroke mm, force_start "
                      "and force_end N (spring force at start and end of stroke), w31 J per "
                      "stroke, w41 J/h, temp_max C.", generated],
        "Clamping": ["Clamping and braking elements: category 5 rail brakes, 6 rail positioning, "
                     "7 rod brakes, 8 rod positioning. stroke = holding force at 6 bar (N, the "
                     "clamping-force list), stroke_inchnom the same in lbf; force4000/force6000 "
                     "holding force N at 4000/6000 mbar supply (0: needs 6 bar); size_mm rail "
                     "width or rod diameter; reaction_time s; w31 braking energy per cycle J.",
                     generated],
        "Quon": ["Quon damping plates (category 20): thread = thickness in mm as text with a "
                 "decimal comma (the thickness list and condition read it), stroke/"
                 "stroke_nominal thickness mm, stroke_inchnom in; edge_mm square plate edge; "
                 "shore hardness A; w31 J per impact; Q_max N; alpha_max permissible impact "
                 "angle degrees; w41..w43 J/h; opt_lubricant: resists aggressive media.",
                 generated],
        "articleslist": ["Price list (domestic): one row per article and currency (EUR, USD, "
                         "GBP); priceweb NULL = no web price.", generated],
        "articleslist_obs": ["Price list of the older types.", generated],
        "articlesintlist": ["Export price list (price regions 4 and 5, the _e settings groups); "
                            "no web prices.", generated],
    }
    return other[table]


# =============================================================================================
# Writing
# =============================================================================================

BITMAP_2 = ("articleslist", "articleslist_obs", "articlesintlist", "accslist", "accslist_obs")
# Tables of the accessory folder (alias qelacc); every other table lies in data_DBT.
ACCESSORY_TABLES = ("accs", "accclasses", "accslist", "accs_obs", "accclasses_obs",
                    "accslist_obs")


# =============================================================================================
# Larger catalogues for the benchmarks (never shipped)
# =============================================================================================

CUSTOM_SUFFIXES = ("WZFxxxx", "Wxxxx")


def copy_name(article, k):
    """Designation of copy k of an article in a larger catalogue. The rating reads the start of
    a designation (series), "-HT" anywhere and a custom suffix at its end, so the copy number
    goes in front of a custom suffix and at the end otherwise."""
    for suffix in CUSTOM_SUFFIXES:
        if article.endswith(suffix):
            return "%s-s%d%s" % (article[:-len(suffix)], k, suffix)
    return "%s-s%d" % (article, k)


def scaled_rows(rows, n, article_key="article"):
    """The rows and n - 1 copies of each under new designations and classes, the copies after
    the originals. The copies carry the same ratings; their prices (scaled_prices) rise with the
    copy number, so a larger catalogue offers more types at every load, as a real one would."""
    out = list(rows)
    for k in range(1, n):
        for row in rows:
            copy = dict(row)
            copy[article_key] = copy_name(row[article_key], k)
            if copy.get("class"):  # a series of its own: the rating limits types per class
                copy["class"] = "%s-s%d" % (copy["class"], k)
            if "article_NA" in copy:
                copy["article_NA"] = article_na(copy[article_key])
            out.append(copy)
    return out


def copy_price(eur, k, n):
    return round(eur * (1.0 + 0.5 * k / n), 2)


def scaled_prices(prices, n):
    out = dict(prices)
    for k in range(1, n):
        for article, (eur, web) in prices.items():
            out[copy_name(article, k)] = (copy_price(eur, k, n), web)
    return out


def scaled_talix(source, n):
    """The profile dampers of data/catalogue/Talix.csv with n - 1 copies of each."""
    table = qelcsv.read_table(source)
    names = [c for c, _ in table.columns]
    rows = [dict(zip(names, r)) for r in table.rows]
    out = scaled_rows(rows, n)
    for i, row in enumerate(out):
        k = i // len(rows)
        if k and row.get("price") is not None:
            row["price"] = copy_price(row["price"], k, n)
        if k and row.get("priceweb") is not None:
            row["priceweb"] = copy_price(row["priceweb"], k, n)
    return table.comments, table.columns, out


def build(out_dir, scale=1):
    """Writes every generated table source into out_dir; returns [(table, file name)]. With
    scale n > 1 every current product table and its prices hold n times the rows."""
    written = []

    def emit(table, columns, rows, comments=None):
        name = table + ".csv"
        qelcsv.write_table(os.path.join(out_dir, name),
                           comments if comments is not None else comments_for(table),
                           columns, rows)
        written.append((table, name))

    rec = recommend_rows()
    prices = dict(recommend_prices())
    adj, p = adjust_rows()
    prices.update(p)
    soft, p = softcontact_rows()
    prices.update(p)
    emr, p = emergency_rows()
    prices.update(p)
    korv, p = korvanter_rows()
    prices.update(p)
    clamp, p = clamping_rows()
    prices.update(p)
    quon, p = quon_rows()
    prices.update(p)
    for row in emr:  # the compact KV types of the emergency table share the Recommend prices
        if row["article"] not in prices:
            raise SystemExit("no price for %s" % row["article"])
    for rows in (rec, adj, soft, emr, korv, clamp, quon):
        for row in rows:
            if row["article"] not in prices:
                raise SystemExit("no price for %s" % row["article"])
    rec_o, adj_o, soft_o, emr_o, prices_o = obsolete_tables()
    for table, rows in (("Recommend", rec), ("Adjust", adj), ("Softcontact", soft),
                        ("Emergency", emr), ("Recommend_obs", rec_o), ("Adjust_obs", adj_o),
                        ("Softcontact_obs", soft_o), ("Emergency_obs", emr_o)):
        forcelimits.respect_limits(table, rows)
    if scale > 1:
        rec, adj, soft, emr, korv, clamp, quon = (
            scaled_rows(rows, scale) for rows in (rec, adj, soft, emr, korv, clamp, quon))
        prices = scaled_prices(prices, scale)

    emit("Recommend", RATED_COLUMNS, rec)
    emit("Adjust", RATED_COLUMNS, adj)
    emit("Softcontact", RATED_COLUMNS, soft)
    emit("Emergency", EMERGENCY_COLUMNS, emr)
    emit("Recommend_obs", RATED_COLUMNS, rec_o)
    emit("Adjust_obs", RATED_COLUMNS, adj_o)
    emit("Softcontact_obs", RATED_COLUMNS, soft_o)
    emit("Emergency_obs", EMERGENCY_COLUMNS, emr_o)
    emit("Korvanter", KORVANTER_COLUMNS, korv)
    emit("Clamping", CLAMPING_COLUMNS, clamp)
    emit("Quon", QUON_COLUMNS, quon)
    emit("articleslist", PRICE_COLUMNS, price_rows(prices))
    emit("articleslist_obs", PRICE_COLUMNS, price_rows(prices_o))
    export_prices = dict(prices_o)
    export_prices.update(prices)
    emit("articlesintlist", PRICE_COLUMNS, price_rows(export_prices, export=True))
    for table, columns, rows, comments in statements.settings_tables():
        emit(table, columns, rows, comments)
    for table, columns, rows, comments in accessories.accessory_tables():
        emit(table, columns, rows, comments)
    return written


# Tables whose source the generator creates once (header only) and then leaves to others.
SEEDED = {"Talix": TALIX_COLUMNS}


# Indexes the table build creates (qeltables: NAME(columns), "unique " in front for unique).
INDEXES = {
    "articleslist": "unique ARTICLE_CURRENCY(article,currency)",
    "articleslist_obs": "unique ARTICLE_CURRENCY(article,currency)",
    "articlesintlist": "unique ARTICLE_CURRENCY(article,currency)",
    "calc_settings1": "SQL_GROUP(sql_group)",
    "calc_settings1_obs": "SQL_GROUP(sql_group)",
    "calc_settings": "SQL_GROUP(sql_group)",
}
# The rated statements choose their rows by "(t1.category % 1000) in (...)"; SQLite finds them
# through an index on that very expression (also inside the union of two tables).
for _table in ("Recommend", "Adjust", "Softcontact", "Emergency", "Korvanter", "Clamping",
               "Quon"):
    INDEXES[_table] = "unique ARTICLE(article)"
    if _table not in ("Korvanter", "Clamping", "Quon"):
        INDEXES[_table] += ";CATEGORY_RANGE(category % 1000)"
        INDEXES[_table + "_obs"] = "unique ARTICLE(article);CATEGORY_RANGE(category % 1000)"

for _suffix in ("", "_obs"):
    INDEXES["accs" + _suffix] = "unique ACC_ID(acc_id)"
    INDEXES["accclasses" + _suffix] = "ACC_CLASS(acc_class);TYPE_ARTICLE(type_article)"
    INDEXES["accslist" + _suffix] = "unique ACC_CURRENCY(acc_id,currency)"

MANIFEST_COMMENT = [
    "# Tables that the build writes into the program folder (see README.md in this folder).",
    "# Columns, separated by one TAB: table name, source CSV below data/, output folder below "
    "the",
    "# program folder, password picture name (data/security/<name>.bmp) or \"-\" for a plain "
    "table,",
    "# and optionally the indexes: \"NAME(columns)\" separated by \";\", \"unique \" in front "
    "for unique.",
]


def manifest_rows(written):
    rows = []
    for table, name in written + [(t, t + ".csv") for t in SEEDED]:
        picture = "Bitmap_2" if table in BITMAP_2 else "Bitmap_1"
        folder = "data_ACC" if table in ACCESSORY_TABLES else "data_DBT"
        rows.append((table, "catalogue/" + name, folder, picture, INDEXES.get(table, "")))
    return rows


def update_manifest(path, rows):
    """Replaces this generator's rows of the table list and keeps every other line."""
    head, body = [], []
    if os.path.exists(path):
        with open(path, "r", encoding="utf-8") as f:
            lines = [l.rstrip("\n") for l in f]
        seen_header = False
        for line in lines:
            if not seen_header:
                head.append(line)
                if line.strip() and not line.lstrip().startswith("#"):
                    seen_header = True
            else:
                body.append(line)
        if not seen_header:
            head = []
    if not head:
        head = MANIFEST_COMMENT + ["\t".join(qelcsv.MANIFEST_HEADER)]
    columns = len(head[-1].split("\t"))
    mine = {r[0] for r in rows}
    kept = [l for l in body if l.strip() and l.split("\t")[0] not in mine]
    out = head + kept + ["\t".join(r[:columns]) for r in rows]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_data = os.path.normpath(os.path.join(here, "..", "..", "data"))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--data", default=default_data, help="the data/ folder (default: %(default)s)")
    ap.add_argument("--check", action="store_true",
                    help="compare with the committed sources instead of writing them")
    ap.add_argument("--scale", type=int, default=1, metavar="N",
                    help="benchmarks only: write a catalogue with N times the products into "
                         "--out (catalogue/ and its tables.tsv); data/ stays as it is")
    ap.add_argument("--out", help="the folder of a --scale catalogue")
    args = ap.parse_args()
    if args.scale != 1 or args.out:
        return write_scaled(args)
    cat_dir = os.path.join(args.data, "catalogue")

    with tempfile.TemporaryDirectory() as tmp:
        written = build(tmp)
        if args.check:
            differ = [name for _, name in written
                      if not os.path.exists(os.path.join(cat_dir, name))
                      or not filecmp.cmp(os.path.join(tmp, name), os.path.join(cat_dir, name),
                                         shallow=False)]
            manifest = qelcsv.read_manifest(os.path.join(args.data, "tables.tsv"))
            listed = {e[0]: e[1:] for e in manifest}
            missing = [r[0] for r in manifest_rows(written) if listed.get(r[0]) != r[1:]]
            if differ or missing:
                for name in differ:
                    print("differs from the generator: data/catalogue/%s" % name)
                for table in missing:
                    print("missing or different manifest row: %s" % table)
                return 1
            print("catalogue sources match the generator (%d tables)" % len(written))
            return 0
        os.makedirs(cat_dir, exist_ok=True)
        for _, name in written:
            shutil.copyfile(os.path.join(tmp, name), os.path.join(cat_dir, name))
    for table, columns in SEEDED.items():
        path = os.path.join(cat_dir, table + ".csv")
        if not os.path.exists(path):
            qelcsv.write_table(path, comments_for(table), columns, [])
    update_manifest(os.path.join(args.data, "tables.tsv"), manifest_rows(written))
    print("wrote %d catalogue tables to %s" % (len(written) + len(SEEDED), cat_dir))
    return 0


def write_scaled(args):
    """A catalogue args.scale times as large, for the benchmarks: every current product table,
    the profile dampers and their prices scaled, the other tables as shipped."""
    if args.scale < 1 or not args.out:
        print("--scale needs a number of at least 1 and --out", file=sys.stderr)
        return 2
    cat_dir = os.path.join(args.out, "catalogue")
    os.makedirs(cat_dir, exist_ok=True)
    written = build(cat_dir, args.scale)
    comments, columns, rows = scaled_talix(
        os.path.join(args.data, "catalogue", "Talix.csv"), args.scale)
    qelcsv.write_table(os.path.join(cat_dir, "Talix.csv"), comments, columns, rows)
    update_manifest(os.path.join(args.out, "tables.tsv"), manifest_rows(written))
    print("wrote a catalogue of %d times the products to %s" % (args.scale, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
