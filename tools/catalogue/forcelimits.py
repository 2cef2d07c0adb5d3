# SPDX-License-Identifier: MIT
"""The force limits the program warns about, and the ratings that respect them.

The note builder of the library (engine/notes.cpp) warns when the support force 1.5 x W3 /
stroke of a row reaches the limit of its mounting thread ("support force too high for the
thread", shock absorbers of the call categories 0 and 2) or of a safety body ("support force too
high", ZVZ). A product offered within its rating must never carry these warnings, so every rating
(w31 times the factor of its use) stays below the limit with a small margin, and the product's
own permissible reaction force Q_max covers the support force the program shows.

The generator (generate_catalogue.py) caps the ratings with these functions and the rating check
(check_ratings.py) tests the written tables against the same limits.
"""

import math

# Support force the program shows: 1.5 x W3 / stroke.
SUPPORT_FACTOR = 1.5
# Share of a limit a rating may use at 100 % utilisation.
MARGIN = 0.97

# Permissible support force of the mounting threads, N (accessory class = thread).
THREAD_LIMIT_N = {"M33x1,5": 9600.0, "M45x1,5": 23000.0, "M64x2": 34000.0, "A11/2": 10000.0,
                  "M100x2": 15000.0, "M130x2": 15000.0, "VR4": 60000.0}
# Permissible support force of the safety bodies, N, by the beginning of the designation.
SAFETY_LIMIT_N = [
    (("ZVZ33-25", "ZVZ33-50"), 10590.0),
    (("ZVZ45-25", "ZVZ45-50", "ZVZ45-75"), 58240.0),
    (("ZVZ64-50", "ZVZ64-100", "ZVZ64-150"), 62650.0),
]
# Call categories in which the thread warning is given (standard and adjustable groups).
THREAD_RULE_TABLES = ("Recommend", "Adjust", "Emergency")


def force_limit(article, acc_class, thread_rule=True):
    """The lowest support force (N) at which the program warns for this product, or None."""
    limits = []
    if thread_rule and acc_class in THREAD_LIMIT_N:
        limits.append(THREAD_LIMIT_N[acc_class])
    for stems, limit in SAFETY_LIMIT_N:
        if any(article.startswith(s) for s in stems):
            limits.append(limit)
    return min(limits) if limits else None


def support_force(w3, stroke_mm):
    """Support force (N) the program shows for an energy per stroke w3 (J)."""
    return SUPPORT_FACTOR * w3 / (stroke_mm / 1000.0)


def energy_cap(article, acc_class, stroke_mm, thread_rule=True):
    """Highest energy per stroke (J) the product may be rated for, or None without a limit."""
    limit = force_limit(article, acc_class, thread_rule)
    if limit is None:
        return None
    return MARGIN * limit * (stroke_mm / 1000.0) / SUPPORT_FACTOR


def floor_sig(x, digits=2):
    """x rounded down to `digits` significant digits."""
    if x <= 0:
        return x
    scale = 10 ** (math.floor(math.log10(x)) - digits + 1)
    return float(math.floor(x / scale + 1e-9) * scale)


def floor_rating(x):
    """A rating rounded down to a catalogue step: 5 J below 1 kJ, 10 J below 10 kJ, 100 J
    above."""
    step = 5.0 if x < 1000 else (10.0 if x < 10000 else 100.0)
    return float(math.floor(x / step + 1e-9) * step)


def floor2(x):
    return math.floor(x * 100 + 1e-9) / 100.0


def ceil10(x):
    return float(math.ceil(x / 10.0) * 10)


def use_factors(table, row):
    """The factors on w31 under which a record of the table is rated: 1 in regular use,
    emergency_factor1 in emergency use, emergency_factor2 for a single hit (safety types).
    Soft-contact and adjustable groups can run with an emergency stop as well."""
    if table.startswith("Emergency"):
        factors = [row["emergency_factor1"]]
        if row.get("single_hit"):
            factors.append(row["emergency_factor2"])
        return sorted(set(factors))
    if table.startswith("Recommend"):
        return [1.0]
    return sorted({1.0, row["emergency_factor1"]})


def lowest_speed(row):
    """Lowest impact speed the rating accepts for the record, m/s."""
    return row["vd_min"] if row["vd_min"] > 0.1 else 0.1


def respect_limits(table, rows):
    """Caps w31, the emergency factors, Q_max and we_max of the rows of one rated table so that
    the record can be used up to 100 % of its rating without a force warning and its whole
    effective-mass range can be reached inside its speed window."""
    thread_rule = table.split("_")[0] in THREAD_RULE_TABLES
    for row in rows:
        cap = energy_cap(row["article"], row["acc_class"], row["stroke"], thread_rule)
        if cap is not None:
            # The product keeps one rating in every table; its emergency factors shrink.
            if row["w31"] > cap:
                row["w31"] = floor_rating(cap)
            for key in ("emergency_factor1", "emergency_factor2"):
                if row[key] * row["w31"] > cap:
                    row[key] = max(1.0, floor2(cap / row["w31"]))
        factors = use_factors(table, row)
        if row["Q_max"]:  # 0: a type without a reaction-force limit
            row["Q_max"] = ceil10(support_force(row["w31"] * max(factors), row["stroke"]))
        # The heaviest effective mass must fit the rating at the lowest accepted speed.
        reach = 2.0 * row["w31"] * min(factors) / lowest_speed(row) ** 2
        if row["we_max"] > reach:
            row["we_max"] = floor_sig(reach)
    return rows
