# SPDX-License-Identifier: MIT
"""The accessory tables of the catalogue: accs (the accessories and their suitability codes),
accclasses (which accessory fits which accessory class or product) and accslist (prices and
delivery times per currency), each also as the "_obs" variant of the older types.

The accessory statement of calc_settings1 (statements.py) reads them once per result row with
the row's accessory class (the mounting thread, "M33x1,5") and its designation.

Suitability codes, one per operating condition (accs columns standard, pressure, electrical,
cool, dirt) and for the overload columns (sideload: side-load angle above the limit; w42 / w43:
energy per hour above the plain rating / above the oil-tank rating):
  "1" recommended, "2" possible, "0" not suitable; an empty overload column changes nothing.
Engineering rules behind the codes:
  - elastomer cushion caps (FF) and damping rings (RZ) swell in cooling lubricant and hide the
    piston rod from a switch: cool 0, electrical 0; they keep dirt off the rod seal: dirt 1;
  - steel stop collars (AH) take any environment; mounting blocks and flanges likewise;
  - pin guides (BV) are what a side load calls for (sideload 1), otherwise possible;
  - switch heads (SK) and switch sleeves (SH) are what electrical sensing calls for;
  - air-purge adapters (SLA) keep cooling lubricant and dirt out (cool 1, dirt 1), useless in a
    pressure chamber (0);
  - oil tanks (OT) serve an energy per hour above the plain rating (w42 1) but not above the
    tank rating (w43 0); oil circuits (OK) serve both;
  - rebound units (R (ZWX..)) and bellows (FB) of the crane buffers suit every environment.
Prices in EUR, with USD = 1.09 x EUR and GBP = 0.86 x EUR and a web price 5 % below list, as
the product price lists; delivery times as text.
"""

ACC_COLUMNS = [
    ("acc_id", "INTEGER"), ("article", "TEXT"), ("article_NA", "TEXT"), ("bez", "TEXT"),
    ("picname", "TEXT"), ("standard", "TEXT"), ("pressure", "TEXT"), ("electrical", "TEXT"),
    ("cool", "TEXT"), ("dirt", "TEXT"), ("sideload", "TEXT"), ("w42", "TEXT"), ("w43", "TEXT"),
]
ACCCLASS_COLUMNS = [
    ("acc_class", "TEXT"), ("type_article", "TEXT"), ("acc_id", "INTEGER"), ("typeext", "TEXT"),
    ("sort_order", "INTEGER"),
]
ACCSLIST_COLUMNS = [
    ("acc_id", "INTEGER"), ("currency", "TEXT"), ("price", "REAL"), ("priceweb", "REAL"),
    ("leadtime", "TEXT"),
]

CURRENCIES = (("EUR", 1.0), ("USD", 1.09), ("GBP", 0.86))
WEB_DISCOUNT = 0.95

# The numeric article numbers of the cushion caps FF150, FF225 and FF600 (the library's fixed
# energy rules know them, catalogue/productdata.hpp).
FF_NUMBERS = {"FF150": "1002115", "FF225": "1002116", "FF600": "1002117"}

# Suitability codes per family: standard, pressure, electrical, cool, dirt, sideload, w42, w43.
CODES = {
    "FF": ("1", "2", "0", "0", "1", "", "", ""),
    "RZ": ("2", "2", "0", "0", "2", "", "", ""),
    "AH": ("1", "1", "1", "1", "2", "", "", ""),
    "BK": ("1", "1", "1", "1", "1", "", "", ""),
    "FL": ("2", "2", "2", "2", "2", "", "", ""),
    "BV": ("2", "2", "2", "2", "2", "1", "", ""),
    "SK": ("2", "2", "1", "0", "0", "", "", ""),
    "SH": ("2", "2", "1", "2", "0", "", "", ""),
    "HF": ("1", "2", "0", "0", "2", "0", "", ""),
    "SLA": ("2", "0", "2", "1", "1", "", "", ""),
    "OT": ("2", "2", "2", "2", "2", "", "1", "0"),
    "OK": ("2", "2", "2", "2", "2", "", "2", "1"),
    "R": ("1", "1", "1", "2", "1", "", "", ""),
    "FB": ("2", "2", "2", "1", "1", "", "", ""),
    "FBI": ("2", "2", "2", "1", "1", "", "", ""),
    "FU": ("1", "1", "1", "1", "1", "", "", ""),
    "EXT": ("2", "2", "2", "2", "2", "", "", ""),
}

DESCRIPTION = {
    "FF": "Dämpfungskappe aus PU für %s, mindert das Aufprallgeräusch",
    "RZ": "Anschlaghülse mit Dämpfungsring für %s",
    "AH": "Anschlaghülse aus Stahl für %s, begrenzt den Hub",
    "BK": "Befestigungsblock für %s",
    "FL": "Flansch für %s",
    "BV": "Bolzenvorlagerung für %s, nimmt Querkräfte auf",
    "SK": "Schaltkopf für Näherungsschalter, %s",
    "SH": "Schalter-Anschlaghülse für Näherungsschalter, %s",
    "HF": "Anschlagkopf aus gehärtetem Stahl für %s",
    "SLA": "Sperrluftadapter für %s, hält Kühlschmierstoff und Schmutz fern",
    "OT": "Öltank für %s, erhöht die Energieaufnahme pro Stunde",
    "OK": "Ölkreislauf-Anschluss für %s, für höchste Taktzahlen",
    "R": "Rückholeinheit für Sicherheitsdämpfer %s",
    "FB": "Faltenbalg für Sicherheitsdämpfer %s",
    "FBI": "Faltenbalg für Industriestoßdämpfer %s",
    "FU": "Fußbefestigung für Industriestoßdämpfer %s",
}

LEADTIME = {
    "FF": "ab Lager", "RZ": "ab Lager", "AH": "ab Lager", "BK": "ab Lager", "FL": "1 Woche",
    "BV": "2 Wochen", "SK": "1 Woche", "SH": "1 Woche", "HF": "ab Lager", "SLA": "2 Wochen",
    "OT": "2 Wochen", "OK": "3 Wochen", "R": "4 Wochen", "FB": "3 Wochen", "FBI": "3 Wochen", "FU": "2 Wochen", "EXT": "3 Wochen",
}

# Accessory classes (the products' mounting threads and buffer series) and the accessories that
# fit them: (family, article, EUR list price). The order is the order of the list.
CLASSES = [
    ("M8x1", [("AH", "AH8", 9), ("SK", "SK8", 24)]),
    ("M10x1", [("AH", "AH10", 9), ("SK", "SK10", 24), ("BK", "BK10", 15)]),
    ("M12x1", [("AH", "AH12", 10), ("SK", "SK12", 26), ("BK", "BK12", 16)]),
    ("M14x1,5", [("AH", "AH14", 11), ("SK", "SK14", 27), ("HF", "HF14", 14), ("BK", "BK14", 17),
                 ("BV", "BV14", 39)]),
    ("M16x1", [("AH", "AH16", 12), ("SK", "SK16", 28), ("BK", "BK16", 18)]),
    ("M18x1", [("AH", "AH18", 12), ("SK", "SK18", 29), ("BV", "BV18", 42)]),
    ("M20x1,5", [("FF", "FF150", 8), ("AH", "AH20", 13), ("SK", "SK20", 31),
                 ("HF", "HF (150-190)", 16), ("SLA", "SLA20", 58), ("BK", "BK20", 21)]),
    ("M25x1,5", [("FF", "FF225", 9), ("AH", "AH25", 15), ("SH", "SH25", 34),
                 ("SLA", "SLA25", 62), ("BV", "BV25", 49), ("BK", "BK25", 24)]),
    ("M27x1,5", [("FF", "FF600", 10), ("AH", "AH27", 16), ("SH", "SH27", 36),
                 ("SLA", "SLA27", 66), ("BV", "BV27", 52)]),
    ("M33x1,5", [("FF", "FF33", 12), ("RZ", "RZ33", 19), ("AH", "AH33", 18), ("SH", "SH33", 39),
                 ("BK", "BK33", 29), ("FL", "FL33", 34), ("BV", "BV33", 69), ("OT", "OT33", 145),
                 ("OK", "OK33", 210)]),
    ("M45x1,5", [("FF", "FF45", 16), ("RZ", "RZ45", 24), ("AH", "AH45", 24), ("SH", "SH45", 45),
                 ("BK", "BK45", 38), ("FL", "FL45", 44), ("BV", "BV45", 89), ("OT", "OT45", 185),
                 ("OK", "OK45", 265)]),
    ("M64x2", [("FF", "FF64", 22), ("AH", "AH64", 32), ("BK", "BK64", 52), ("FL", "FL64", 59),
               ("BV", "BV64", 119), ("OT", "OT64", 245), ("OK", "OK64", 340)]),
    ("M100x2", [("AH", "AH100", 65), ("FL", "FL100", 120)]),
    ("M130x2", [("AH", "AH130", 85), ("FL", "FL130", 160)]),
    ("A11/2", [("AH", "AHA112", 28), ("FL", "FLA112", 49)]),
    ("VR4", [("FL", "FLVR4", 38)]),
    ("ZW25", [("FB", "FB ZW25", 45), ("FL", "FLZW25", 70)]),
    ("ZW32", [("FB", "FB ZW32", 52), ("FL", "FLZW32", 85)]),
    ("ZW40", [("FB", "FB ZW40", 60), ("FL", "FLZW40", 98)]),
    ("ZWF32", [("FB", "FB ZWF32", 55)]),
    ("ZWF40", [("FB", "FB ZWF40", 63)]),
    ("ZWX38", [("R", "R (ZWX38)", 390), ("FB", "FB ZWX38", 70)]),
    ("ZWX50", [("R", "R (ZWX50)", 520), ("FB", "FB ZWX50", 85)]),
    ("ZWX63", [("R", "R (ZWX63)", 690), ("FB", "FB ZWX63", 99)]),
    ("KB", [("FL", "FLKB", 75)]),
    ("KS100", [("FL", "FLKS100", 120), ("FU", "FUKS100", 140), ("FBI", "FB KS100", 65)]),
    ("KS130", [("FL", "FLKS130", 160), ("FU", "FUKS130", 185), ("FBI", "FB KS130", 80)]),
    ("KH80", [("FL", "FLKH80", 190), ("FU", "FUKH80", 220), ("FBI", "FB KH80", 95),
              ("OT", "OTKH80", 390)]),
    ("KH100", [("FL", "FLKH100", 240), ("FU", "FUKH100", 280), ("FBI", "FB KH100", 115),
               ("OT", "OTKH100", 470)]),
    ("KH120", [("FL", "FLKH120", 310), ("FU", "FUKH120", 350), ("FBI", "FB KH120", 140),
               ("OT", "OTKH120", 560)]),
]

# Options that become part of the designation of certain products (type extensions): the
# accessory classes they are offered for, article, type extension, description, EUR price.
TYPE_EXTENSIONS = [
    (("M33x1,5", "M45x1,5", "M64x2"), "Ausführung OK", "-OK",
     "Ausführung mit Ölkreislauf-Anschluss (Typbezeichnung mit -OK)", 95),
    (("M33x1,5", "M45x1,5", "M64x2"), "Ausführung NC", "-NC",
     "Kolbenstange vernickelt (Typbezeichnung mit -NC)", 38),
    (("ZW25", "ZW32", "ZW40", "ZWF32", "ZWF40", "ZWX38", "ZWX50", "ZWX63"), "Ausführung FB",
     "-FB", "Sicherheitsdämpfer mit angebautem Faltenbalg (Typbezeichnung mit -FB)", 120),
]

# Accessories listed for single products (type_article), on top of their class.
TYPE_ROWS = [
    ("KR150", "SLA20"), ("KV150", "SLA20"), ("KR30", "BV14"), ("KR35", "BK16"),
    ("KR50", "BV18"), ("KR225", "BV25"), ("KR600", "BV27"),
]

# Classes and accessories of the older types (their price list and numbers of that time).
OBS_CLASSES = ("M10x1", "M12x1", "M14x1,5", "M16x1", "M20x1,5", "M25x1,5", "M27x1,5", "M33x1,5",
               "M45x1,5", "M64x2", "ZW25", "ZW32", "ZW40", "ZWX38", "ZWX50")
OBS_PRICE_FACTOR = 0.92
# The older catalogue lists the miniature cushion caps under their numeric article numbers.
OBS_NUMERIC = ("FF150", "FF225", "FF600")


def _family_table():
    """[(acc_id, family, article, eur, description)] of every accessory, in a stable order."""
    accs = []
    seen = {}
    for acc_class, items in CLASSES:
        for family, article, eur in items:
            if article in seen:
                continue
            if family in ("R", "FB", "FBI"):
                thread = article.split(" ", 1)[1]
            elif acc_class.startswith(("KS", "KH")):  # flange-mounted series
                thread = "Baureihe " + acc_class
            else:
                thread = "Gewinde " + acc_class
            seen[article] = True
            accs.append([family, article, eur, DESCRIPTION[family] % thread])
    for _, article, typeext, text, eur in TYPE_EXTENSIONS:
        accs.append(["EXT", article, eur, text])
    out = []
    for i, (family, article, eur, text) in enumerate(accs):
        out.append((_acc_id(article, i), family, article, eur, text))
    return out


def _acc_id(article, index):
    # The miniature cushion caps keep the ids that their numeric article numbers end in.
    if article in FF_NUMBERS:
        return int(FF_NUMBERS[article][-3:])
    return 200 + index


def _na_number(acc_id):
    return "1002%03d" % acc_id


def _picname(family, article):
    return "acc_" + "".join(c for c in article.lower() if c.isalnum()) + ".png"


def _prices(acc_id, eur, factor=1.0):
    rows = []
    for currency, rate in CURRENCIES:
        price = float(round(eur * rate * factor, 2))
        rows.append({"acc_id": acc_id, "currency": currency, "price": price,
                     "priceweb": round(price * WEB_DISCOUNT, 2), "leadtime": None})
    return rows


def accessory_tables():
    """[(table, columns, rows, comments)] of the accessory tables and their _obs variants."""
    table = _family_table()
    by_article = {article: (acc_id, family, eur, text)
                  for acc_id, family, article, eur, text in table}

    accs, prices = [], []
    for acc_id, family, article, eur, text in table:
        codes = CODES[family]
        accs.append({"acc_id": acc_id, "article": article, "article_NA": _na_number(acc_id),
                     "bez": text, "picname": _picname(family, article),
                     "standard": codes[0], "pressure": codes[1], "electrical": codes[2],
                     "cool": codes[3], "dirt": codes[4], "sideload": codes[5] or None,
                     "w42": codes[6] or None, "w43": codes[7] or None})
        for row in _prices(acc_id, eur):
            row["leadtime"] = LEADTIME[family]
            prices.append(row)

    classes = []
    for acc_class, items in CLASSES:
        order = 10
        for ext_classes, article, typeext, _, _ in TYPE_EXTENSIONS:
            if acc_class in ext_classes:
                classes.append({"acc_class": acc_class, "type_article": None,
                                "acc_id": by_article[article][0], "typeext": typeext,
                                "sort_order": order})
                order += 10
        for _, article, _ in items:
            classes.append({"acc_class": acc_class, "type_article": None,
                            "acc_id": by_article[article][0], "typeext": None,
                            "sort_order": order})
            order += 10
    for product, article in TYPE_ROWS:
        classes.append({"acc_class": None, "type_article": product,
                        "acc_id": by_article[article][0], "typeext": None, "sort_order": 500})

    # The older types: fewer classes, older prices, numeric numbers for the miniature caps.
    accs_o, prices_o, classes_o, used = [], [], [], set()
    for row in classes:
        if row["acc_class"] in OBS_CLASSES and not row["typeext"]:
            classes_o.append(dict(row))
            used.add(row["acc_id"])
    for row in accs:
        if row["acc_id"] in used:
            old = dict(row)
            if old["article"] in OBS_NUMERIC:
                old["article"] = FF_NUMBERS[old["article"]]
            accs_o.append(old)
    for acc_id, family, article, eur, _ in table:
        if acc_id in used:
            for row in _prices(acc_id, eur, OBS_PRICE_FACTOR):
                row["leadtime"] = "auf Anfrage"
                prices_o.append(row)

    generated = "Generated by tools/catalogue/generate_catalogue.py (accessories.py)."
    acc_comment = ("Accessories: article (article_NA: North-American number, read by edition 3), "
                   "bez description, picname picture; suitability codes per condition "
                   "(standard, pressure, electrical = signal option, cool = lubricant option, "
                   "dirt) and for overloads (sideload, w42, w43; empty = no change): 1 "
                   "recommended, 2 possible, 0 not suitable.")
    class_comment = ("Which accessory fits which product: by accessory class (acc_class, the "
                     "mounting thread or buffer series) or by designation (type_article); "
                     "typeext = type extension that becomes part of the designation (listed "
                     "first); sort_order = order of the list.")
    list_comment = ("Accessory prices per currency (EUR, USD, GBP), web price, delivery time.")
    return [
        ("accs", ACC_COLUMNS, sorted(accs, key=lambda r: r["acc_id"]), [acc_comment, generated]),
        ("accclasses", ACCCLASS_COLUMNS, classes, [class_comment, generated]),
        ("accslist", ACCSLIST_COLUMNS, sorted(prices, key=lambda r: (r["acc_id"], r["currency"])),
         [list_comment, generated]),
        ("accs_obs", ACC_COLUMNS, sorted(accs_o, key=lambda r: r["acc_id"]),
         ["Accessories of the older types.", generated]),
        ("accclasses_obs", ACCCLASS_COLUMNS, classes_o,
         ["Accessory classes of the older types.", generated]),
        ("accslist_obs", ACCSLIST_COLUMNS,
         sorted(prices_o, key=lambda r: (r["acc_id"], r["currency"])),
         ["Accessory prices of the older types.", generated]),
    ]
