#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Generates the Talix profile-damper data: the catalogue rows and the model tables.

Writes
  data/catalogue/Talix.csv   the profile dampers of the catalogue (category 3) with their force
                             curves for normal use and for emergency stops, their energy curve,
                             ratings and prices;
  data/talix/models.csv      the evaluation table of the older calculation route: 84 models of the
                             families GR, GZ, GY and GV, one or two data sets each;
  data/talix/hold.csv        the hold-test table of the older route: static force curve and
                             static spring rate of every model.

Every curve comes from one shape per family, scaled to the damper's stroke H and rated energy:

  GR  progressive round profile      g(u) = f0 + (1 - f0) (0.45 u + 0.55 u^3)
  GZ  near-linear cylinder           g(u) = f0 + (1 - f0) (0.75 u + 0.25 u^4)
  GY  stiff, degressive start        g(u) = f0 + (1 - f0) (0.7 (2u - u^2) + 0.3 u^5)
  GV  buckling column, force plateau g(u) = f0 + (1 - f0) (0.75 (1 - e^(-u/0.08)) + 0.25 u^8)

with u = s / H and f0 the starting force as a fraction of the end force. Upper curves (force
while compressed) rise monotonically; lower curves (force while springing back) lie below them,
starting at 0; the energy curve is the trapezoid integral of the stored upper curve, point by
point (s in mm, F in N, E in J), so that it is exactly the integral of the curve the program
reads. Emergency-stop curves are stiffer (elastomers stiffen at higher strain rates).

Usage: generate_talix.py [--data DIR] [--check]
  --check compares the generated files with the committed ones and checks the committed curves
          (ascending strokes, rising upper curves, lower curves below them, energy curves that
          integrate them, ratings within the curves); exit status 1 on any difference or fault.
"""

import argparse
import filecmp
import math
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "catalogue"))
import qelcsv  # noqa: E402

START_FORCE = 0.02  # f0: starting force as a fraction of the end force
EMERGENCY_STIFFENING = 1.25  # emergency curves: forces of the normal curve times this
# Lower curve: fraction of the upper force while springing back, from u = 0 to u = 1.
RETURN_LOW, RETURN_HIGH = 0.25, 0.80


def shape(family, u):
    f0 = START_FORCE
    if family == "GR":
        g = 0.45 * u + 0.55 * u ** 3
    elif family == "GZ":
        g = 0.75 * u + 0.25 * u ** 4
    elif family == "GY":
        g = 0.7 * (2 * u - u * u) + 0.3 * u ** 5
    elif family == "GV":
        g = 0.75 * (1 - math.exp(-u / 0.08)) + 0.25 * u ** 8
    else:
        raise ValueError(family)
    return f0 + (1 - f0) * g


def fmt(x):
    """A curve number: at most 6 significant digits, '.' as decimal separator."""
    x = float("%.6g" % x)
    if x == int(x):
        return str(int(x))
    return ("%.6f" % x).rstrip("0").rstrip(".")


def grid(points):
    """Fractions of the stroke at which an upper curve of `points` points is tabulated. The
    first steps are finer, where the plateau and degressive shapes bend most."""
    if points < 4:
        raise ValueError("a curve needs at least 4 points")
    fine = [0.0, 0.025, 0.05]
    rest = points - len(fine)
    return fine + [0.1 + 0.9 * i / (rest - 1) for i in range(rest)]


def even(points):
    """`points` evenly spaced fractions of the stroke from 0 to 1."""
    return [i / (points - 1) for i in range(points)]


# Catalogue curves: fine steps up to 10 % of the stroke, then every 5 %; lower curves every 10 %.
CATALOGUE_UPPER = [0.0, 0.025, 0.05, 0.075] + [0.1 + 0.05 * k for k in range(19)]
CATALOGUE_LOWER = even(11)


def integral(family, points=4001):
    """Fill factor of a shape: the integral of g over 0..1 (fine trapezoid rule)."""
    h = 1.0 / (points - 1)
    vals = [shape(family, i * h) for i in range(points)]
    return h * (sum(vals) - (vals[0] + vals[-1]) / 2)


class Curves:
    """Upper, lower and energy curve of one data set, as number texts."""

    def __init__(self, family, stroke, end_force, us, ls):
        self.up_s = [fmt(stroke * u) for u in us]
        self.up_F = [fmt(end_force * shape(family, u)) for u in us]
        self.lo_s = [fmt(stroke * u) for u in ls]
        lower = []
        for u in ls:
            ratio = RETURN_LOW + (RETURN_HIGH - RETURN_LOW) * u
            lower.append(0.0 if u == 0 else end_force * shape(family, u) * ratio)
        self.lo_F = [fmt(f) for f in lower]
        # energy: trapezoid integral of the stored upper curve
        s = [float(v) for v in self.up_s]
        f = [float(v) for v in self.up_F]
        e = [0.0]
        for k in range(1, len(s)):
            e.append(e[-1] + (s[k] - s[k - 1]) * (f[k] + f[k - 1]) / 2 / 1000)
        self.energy_s = list(self.up_s)
        self.energy_E = [fmt(v) for v in e]
        self.end_energy = e[-1]

    @staticmethod
    def memo(values):
        return "\n".join(values)

    @staticmethod
    def array(values):
        return " ".join(values)


def end_force_for(family, stroke, energy):
    """End force (N) of a curve whose energy over the whole stroke is `energy` (J)."""
    return energy * 1000 / (stroke * integral(family))


def round_down(x, digits=2):
    """x rounded down to `digits` significant digits (a rating never exceeds the curve)."""
    if x <= 0:
        return 0.0
    scale = 10 ** (digits - 1 - math.floor(math.log10(x)))
    return math.floor(x * scale) / scale


# Energy per unit of D^2 * H (J per mm^3), by family: GY stiffest, GZ softest.
ENERGY_DENSITY = {"GR": 0.0028, "GZ": 0.0022, "GY": 0.0036, "GV": 0.0031}
FAMILY_TEXT = {"GR": "progressive round profile", "GZ": "cylindrical, near-linear",
               "GY": "stiff, degressive start", "GV": "buckling column with force plateau"}


def inch(stroke):
    value = round(stroke / 25.4, 2)
    if round(value * 25.4) != stroke:
        raise SystemExit("inch stroke %.2f does not round back to %g mm" % (value, stroke))
    return value


# ---------------------------------------------------------------------------------------------
# Catalogue rows

CATALOGUE = {
    "GR": [(12, 5), (16, 6), (20, 8), (25, 10), (25, 15), (32, 12), (40, 16), (40, 25), (50, 20),
           (63, 25), (63, 40), (80, 32), (100, 40)],
    "GZ": [(16, 5), (20, 6), (25, 8), (32, 10), (32, 16), (40, 12), (50, 16), (50, 25),
           (63, 20), (80, 25), (100, 32), (125, 40)],
    "GY": [(20, 5), (25, 6), (32, 8), (40, 10), (50, 12), (63, 16), (80, 20), (100, 25),
           (25, 10), (50, 20)],
    "GV": [(12, 6), (16, 8), (20, 10), (25, 12), (32, 16), (40, 20), (50, 25), (63, 32), (80, 40), (100, 50), (125, 63)],
}


def catalogue_rows():
    rows = []
    for family, sizes in CATALOGUE.items():
        for size, stroke in sizes:
            article = "%s%d-%d" % (family, size, stroke)
            energy = ENERGY_DENSITY[family] * size * size * stroke
            f_end = end_force_for(family, stroke, energy)
            normal = Curves(family, stroke, f_end, CATALOGUE_UPPER, CATALOGUE_LOWER)
            emergency = Curves(family, stroke, f_end * EMERGENCY_STIFFENING, CATALOGUE_UPPER,
                               CATALOGUE_LOWER)
            w41 = round_down(normal.end_energy, 3)
            w42 = round_down(emergency.end_energy, 3)
            price = round(9.5 + 0.016 * size * size + 0.35 * stroke, 2)
            row = {
                "article": article,
                "article_NA": "J" + article,
                "class": "%s%d" % (family, size),
                "category": 3,
                "stroke": float(stroke),
                "stroke_nominal": float(stroke),
                "stroke_inchnom": inch(stroke),
                # static load the damper carries permanently: a third of its dynamic end force
                "max_static_F": float(round(f_end / 3, -1)),
                # the stiff GY types limit the reaction force on their mounting
                "Q_max": float(round(f_end * 1.1, -1)) if family == "GY" else 0.0,
                "w41": w41,
                "w42": w42,
                # energy per hour that the elastomer sheds as heat
                "w43": float(round(w41 * 120, -1)),
                "price": price,
                # web prices for the stocked sizes only
                "priceweb": round(price * 0.94, 2) if size <= 63 else None,
                "picname": "talix.png",
                "dyn_up_s": Curves.memo(normal.up_s),
                "dyn_up_F": Curves.memo(normal.up_F),
                "dyn_lo_s": Curves.memo(normal.lo_s),
                "dyn_lo_F": Curves.memo(normal.lo_F),
                "emr_up_s": Curves.memo(emergency.up_s),
                "emr_up_F": Curves.memo(emergency.up_F),
                "emr_lo_s": Curves.memo(emergency.lo_s),
                "emr_lo_F": Curves.memo(emergency.lo_F),
                "energy_s": Curves.memo(normal.energy_s),
                "energy_E": Curves.memo(normal.energy_E),
            }
            rows.append(row)
    return rows


# The Talix table layout is the catalogue generator's, so both always write the same columns.
from generate_catalogue import TALIX_COLUMNS  # noqa: E402

TALIX_COMMENTS = [
    "Talix profile dampers (category 3). Curves: one number per line, '.' decimals. "
    "price/priceweb are EUR prices, used when the price list has no row for the article.",
    "Generated by tools/talix/generate_talix.py (not by the catalogue generator); edit the "
    "series there.",
    "stroke = stroke_nominal = last point of the upper curves (mm); class = family and size "
    "(at most two types of one class are offered without a stroke request).",
    "dyn_* normal use, emr_* emergency stop; energy_s/energy_E the integral of the normal upper "
    "curve; w41/w42 permissible energy per stroke (J) in normal use / emergency stop; "
    "max_static_F permissible static force (N); Q_max cap of the reaction force (N, 0 = none).",
]


# ---------------------------------------------------------------------------------------------
# Model tables of the older route

MODELS = {
    "GR": ["GR8-3", "GR10-4", "GR12-5", "GR12-8", "GR16-6", "GR16-10", "GR20-8", "GR20-12",
           "GR25-10", "GR25-15", "GR32-12", "GR32-20", "GR40-16", "GR40-25", "GR50-20",
           "GR50-30", "GR63-25", "GR63-40", "GR80-32", "GR80-50", "GR100-40", "GR100-63",
           "GR125-50"],
    "GZ": ["GZ10-3", "GZ12-4", "GZ16-5", "GZ16-5-S", "GZ20-6", "GZ20-6-S", "GZ25-8",
           "GZ25-8-S", "GZ32-10", "GZ32-10-S", "GZ40-12", "GZ40-12-S", "GZ50-16", "GZ50-16-S",
           "GZ63-20", "GZ63-20-S", "GZ80-25", "GZ80-25-S", "GZ100-32", "GZ100-32-S",
           "GZ125-40", "GZ160-50"],
    "GY": ["GY16-5", "GY16-5H", "GY20-6", "GY20-6H", "GY25-8", "GY25-8H", "GY32-10",
           "GY32-10H", "GY40-12", "GY40-12H", "GY50-16", "GY50-16H", "GY63-20", "GY63-20H",
           "GY80-25", "GY80-25H", "GY100-32", "GY100-32H", "GY125-40", "GY125-40H",
           "GY160-50", "GY160-50H"],
    "GV": ["GV16-8", "GV20-10", "GV25-12", "GV32-16", "GV40-20", "GV50-25", "GV63-32",
           "GV80-40", "GV100-50", "GV125-63", "GV160-80", "GV25-20", "GV40-32", "GV63-50",
           "GV100-80", "GV125-100", "GV160-125"],
}

# Energies and static forces fixed by the data revision; all others follow the size rule.
FIXED = {"GR12-5": (2.2, 804.0)}

MODEL_COLUMNS = ["designation", "use", "stroke", "energy", "force", "up_s", "up_F", "lo_s",
                 "lo_F", "energy_s", "energy_E"]
HOLD_COLUMNS = ["designation", "stroke", "energy", "force", "static_s", "static_F",
                "rate_s", "rate_V"]


def parse_designation(name):
    """(family, size, stroke, suffix) of "GR12-5", "GZ16-5-S", "GY25-8H"."""
    family = name[:2]
    body = name[2:]
    suffix = ""
    if body.endswith("-S"):
        body, suffix = body[:-2], "-S"
    elif body.endswith("H"):
        body, suffix = body[:-1], "H"
    size, stroke = body.split("-")
    return family, int(size), int(stroke), suffix


def single_set(name):
    family, _, _, suffix = parse_designation(name)
    return family == "GV" or (family == "GY" and suffix == "H")


def model_rows():
    models, hold = [], []
    for family in ("GR", "GZ", "GY", "GV"):
        for i, name in enumerate(MODELS[family]):
            fam, size, stroke, suffix = parse_designation(name)
            assert fam == family
            factor = {"": 1.0, "-S": 0.7, "H": 1.4}[suffix]
            energy = ENERGY_DENSITY[family] * size * size * stroke * factor
            energy = round(energy, 2 if energy < 10 else 1)
            f_end = end_force_for(family, stroke, energy)
            force = round(f_end * 0.685)
            if name in FIXED:
                energy, force = FIXED[name]
                f_end = end_force_for(family, stroke, energy)
            # point counts vary between 8 and 14 (upper, energy) and 5 and 8 (lower)
            up_points = 8 + (i * 5) % 7
            lo_points = 5 + (i * 3) % 4
            sets = [("both", 1.0, energy)] if single_set(name) else [
                ("normal", 1.0, energy), ("emergency", EMERGENCY_STIFFENING,
                                          round(energy * 1.3, 2))]
            for use, stiff, rated in sets:
                c = Curves(family, stroke, f_end * stiff, grid(up_points), even(lo_points))
                models.append([name, use, fmt(stroke), fmt(rated), fmt(force),
                               Curves.array(c.up_s), Curves.array(c.up_F), Curves.array(c.lo_s),
                               Curves.array(c.lo_F), Curves.array(c.energy_s),
                               Curves.array(c.energy_E)])
            # Static curve: the family shape without its starting force (no preload), softer
            # than the dynamic curve and ending at the permissible static force at 80 % of the
            # stroke. Rate curve: its slope dF/ds (N/mm) over the same stroke.
            n = 6 + i % 3
            us = [0.8 * k / (n - 1) for k in range(n)]

            def static(u):
                return force * (shape(family, u) - START_FORCE) / (shape(family, 0.8)
                                                                   - START_FORCE)

            static_s = [stroke * u for u in us]
            static_F = [static(u) for u in us]
            rate = []
            for u in us:
                du = 1e-4
                lo, hi = max(u - du, 0.0), u + du
                rate.append((static(hi) - static(lo)) / ((hi - lo) * stroke))
            hold.append([name, fmt(stroke), fmt(energy), fmt(force),
                         " ".join(fmt(v) for v in static_s), " ".join(fmt(v) for v in static_F),
                         " ".join(fmt(v) for v in static_s), " ".join(fmt(v) for v in rate)])
    return models, hold


MODEL_COMMENT = [
    "# Evaluation table of the older profile-damper route (one or two data sets per model).",
    "# Generated by tools/talix/generate_talix.py. Models are evaluated in file order.",
    "# use: normal, emergency (emergency stop) or both (a single set); stroke mm; energy J",
    "# (permissible per stroke); force N (permissible static force); curves: numbers separated",
    "# by blanks, '.' decimals: upper (up_s mm, up_F N), lower (lo_s, lo_F), energy (energy_s,",
    "# energy_E J, the integral of the upper curve).",
]
HOLD_COMMENT = [
    "# Hold-test table of the older profile-damper route, one row per model.",
    "# Generated by tools/talix/generate_talix.py.",
    "# static_s/static_F: static force curve (mm, N) ending at the permissible static force;",
    "# rate_s/rate_V: static spring rate over stroke (mm, N/mm).",
]


def write_plain_csv(path, comment, columns, rows):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(comment) + "\n")
        f.write(",".join(columns) + "\n")
        for r in rows:
            for v in r:
                if "," in v or '"' in v or "\n" in v:
                    raise SystemExit("field needs quoting: %r" % v)
            f.write(",".join(r) + "\n")


def build(out):
    """Writes the three files below `out` (catalogue/ and talix/); returns their paths."""
    os.makedirs(os.path.join(out, "catalogue"), exist_ok=True)
    os.makedirs(os.path.join(out, "talix"), exist_ok=True)
    talix = os.path.join("catalogue", "Talix.csv")
    qelcsv.write_table(os.path.join(out, talix), TALIX_COMMENTS, TALIX_COLUMNS,
                       catalogue_rows())
    models, hold = model_rows()
    counts = {f: len(v) for f, v in MODELS.items()}
    if counts != {"GR": 23, "GZ": 22, "GY": 22, "GV": 17}:
        raise SystemExit("model counts %s" % counts)
    write_plain_csv(os.path.join(out, "talix", "models.csv"), MODEL_COMMENT, MODEL_COLUMNS,
                    models)
    write_plain_csv(os.path.join(out, "talix", "hold.csv"), HOLD_COMMENT, HOLD_COLUMNS, hold)
    return [talix, os.path.join("talix", "models.csv"), os.path.join("talix", "hold.csv")]


def check_sound(data_dir):
    """Problems of physical sense in the committed files (an empty list when all is well)."""
    problems = []

    def curve(where, s, v):
        s = [float(x) for x in s]
        v = [float(x) for x in v]
        if len(v) < len(s) or len(s) < 2:
            problems.append("%s: %d ordinates for %d points" % (where, len(v), len(s)))
            return None
        if any(b <= a for a, b in zip(s, s[1:])):
            problems.append("%s: stroke points not ascending" % where)
            return None
        return s, v[:len(s)]

    def value(c, y):
        s, v = c
        i = 1
        while i < len(s) - 1 and not y <= s[i]:
            i += 1
        return v[i - 1] + (y - s[i - 1]) * (v[i] - v[i - 1]) / (s[i] - s[i - 1])

    def check_set(where, stroke, rating, up, lo, en):
        """en None: the set has no energy curve of its own."""
        if not (up and lo):
            return
        if up[0][-1] != stroke:
            problems.append("%s: stroke %g is not the end of the upper curve" % (where, stroke))
        if any(b <= a for a, b in zip(up[1], up[1][1:])):
            problems.append("%s: upper curve does not rise" % where)
        for s, f in zip(*lo):
            if not (0 <= f < value(up, s)):
                problems.append("%s: lower curve not below the upper one at %g mm" % (where, s))
                break
        e = 0.0
        for k in range(1, len(up[0])):
            e += (up[0][k] - up[0][k - 1]) * (up[1][k] + up[1][k - 1]) / 2000
            if en and (en[0][k] != up[0][k] or abs(en[1][k] - e) > 1e-5 + 1e-5 * e):
                problems.append("%s: energy curve is not the integral of the upper curve" % where)
                break
        if rating is not None and rating > e * 1.0000001:
            problems.append("%s: rating %g J above the curve's %g J" % (where, rating, e))

    src = qelcsv.read_table(os.path.join(data_dir, "catalogue", "Talix.csv"))
    families = {}
    for r in src.dicts():
        a = r["article"]
        families[a[:2]] = families.get(a[:2], 0) + 1
        if r["stroke"] != r["stroke_nominal"] or round(r["stroke_inchnom"] * 25.4) != r["stroke"]:
            problems.append("%s: stroke, nominal stroke and inch stroke disagree" % a)
        if r["price"] is None or r["price"] <= 0 or not r["picname"]:
            problems.append("%s: no price or picture" % a)
        en = curve(a + " energy", r["energy_s"].split(), r["energy_E"].split())
        ups = {}
        for use, rating in (("dyn", r["w41"]), ("emr", r["w42"])):
            up = curve(a + " " + use + "_up", r[use + "_up_s"].split(), r[use + "_up_F"].split())
            lo = curve(a + " " + use + "_lo", r[use + "_lo_s"].split(), r[use + "_lo_F"].split())
            ups[use] = up
            # the energy curve integrates the normal upper curve
            check_set(a + " " + use, r["stroke"], rating, up, lo, en if use == "dyn" else None)
        if ups.get("dyn") and ups.get("emr") and any(
                e < d for d, e in zip(ups["dyn"][1], ups["emr"][1])):
            problems.append("%s: emergency curve below the normal one" % a)
    if len(src.rows) < 40 or sorted(families) != ["GR", "GV", "GY", "GZ"]:
        problems.append("Talix.csv: %d types in %s; at least 40 over GR, GZ, GY, GV"
                        % (len(src.rows), sorted(families)))

    for line in open(os.path.join(data_dir, "talix", "models.csv"), encoding="utf-8"):
        if line.startswith("#") or line.startswith("designation,"):
            continue
        f = line.rstrip("\n").split(",")
        up = curve(f[0] + " up", f[5].split(), f[6].split())
        lo = curve(f[0] + " lo", f[7].split(), f[8].split())
        en = curve(f[0] + " energy", f[9].split(), f[10].split())
        if en is None:
            continue
        check_set(f[0] + " " + f[1], float(f[2]), None, up, lo, en)
    return problems


def main():
    default_data = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--data", default=default_data)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        written = build(tmp)
        if args.check:
            differ = [p for p in written
                      if not os.path.exists(os.path.join(args.data, p))
                      or not filecmp.cmp(os.path.join(tmp, p), os.path.join(args.data, p),
                                         shallow=False)]
            for p in differ:
                print("differs from the generator: data/%s" % p)
            problems = check_sound(args.data)
            for p in problems:
                print(p)
            if not differ and not problems:
                print("Talix data match the generator and are physically sound")
            return 1 if differ or problems else 0
        for p in written:
            os.makedirs(os.path.dirname(os.path.join(args.data, p)), exist_ok=True)
            shutil.copyfile(os.path.join(tmp, p), os.path.join(args.data, p))
    print("wrote %s" % ", ".join("data/" + p for p in written))
    return 0


if __name__ == "__main__":
    sys.exit(main())
