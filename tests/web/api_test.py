# SPDX-License-Identifier: MIT
"""qelweb's JSON API on the built server: status codes and security headers, every error path,
the same rows as qelcalc for a table of cases, projects both ways and the reports."""
import json
import os
import re
import socket
import subprocess
import tempfile
import unittest

import webserver

PROGRAM = webserver.program_dir()
SERVER = None

# Cases of qelcalc calc: (case, category, mass1, values, cycles, extra arguments).
CALC_CASES = [
    ("1", 0, 100, [1, 0, 0, 0, 0], 500, {}),
    ("1", 0, 100, [1, 0, 0, 0, 0], 0, {}),
    ("2.1", 0, 40, [0.4, 0, 0, 0, 0], 300, {}),
    ("6", 4, 10, [0.5, 0, 0, 0, 0], 1, {"stroke": 50}),
    ("1", 3, 200, [1.5, 0, 0, 0, 0], 100, {}),
    ("5", 0, 50, [2, 0, 1, 0, 0], 200, {"angular": 1}),
    ("1", 0, 1e6, [30, 0, 0, 0, 0], 500, {}),          # nothing fits: a reason
    ("3", 20, 80, [1, 0, 0, 0, 0], 60, {}),
]


def setUpModule():
    global SERVER
    SERVER = webserver.Server(PROGRAM)


def tearDownModule():
    SERVER.stop()


def qelcalc_text(case, category, mass1, values, cycles, extra, flags=("--json",)):
    args = [os.path.join(PROGRAM, "qelcalc"), "calc", "--case", case, "--category", str(category),
            "--mass1", repr(float(mass1)), "--values", ",".join(repr(float(v)) for v in values),
            "--cycles", str(cycles), *flags]
    for k, v in extra.items():
        args += ["--" + k.replace("_", "-"), str(v)]
    # Bytes decoded as they are: the CSV's "\r\n" line ends stay.
    return subprocess.run(args, capture_output=True, timeout=60).stdout.decode()


def qelcalc(case, category, mass1, values, cycles, extra, flags=()):
    return json.loads(qelcalc_text(case, category, mass1, values, cycles, extra, ["--json", *flags]))


def calc_body(case, category, mass1, values, cycles, extra, **flags):
    return {"case": case, "category": category, "mass1": mass1, "values": values,
            "cycles": cycles, **flags, **extra}


class Basics(unittest.TestCase):
    def test_security_headers_on_every_answer(self):
        for method, path, body in [("GET", "/", None), ("GET", "/api/health", None),
                                   ("GET", "/nothing", None), ("POST", "/api/calculate", "{")]:
            status, headers, _ = SERVER.request(method, path, body,
                                                {"Content-Type": "application/json"})
            with self.subTest(path=path, status=status):
                self.assertIn("frame-ancestors 'none'", headers["content-security-policy"])
                self.assertIn("default-src 'self'", headers["content-security-policy"])
                self.assertEqual(headers["x-content-type-options"], "nosniff")
                self.assertEqual(headers["x-frame-options"], "DENY")

    def test_page_and_api_description(self):
        status, headers, body = SERVER.request("GET", "/")
        self.assertEqual(status, 200)
        self.assertTrue(headers["content-type"].startswith("text/html"))
        self.assertIn(b"/app.js", body)
        status, doc = SERVER.json("GET", "/openapi.json")
        self.assertEqual(status, 200)
        self.assertEqual(doc["openapi"], "3.0.3")
        # Every route of the description answers (no 404).
        for path, ops in doc["paths"].items():
            path = path.replace("{name}", "case/1_600.jpg").replace("{country}", "UK")
            for method in ops:
                status, _, _ = SERVER.request(method.upper(), path, {} if method == "post" else None)
                with self.subTest(path=path):
                    self.assertNotIn(status, (404, 405))

    def test_unknown_address_and_wrong_method(self):
        status, doc = SERVER.json("GET", "/api/nothing")
        self.assertEqual(status, 404)
        self.assertIn("message", doc["error"])
        for method, path, allowed in [("GET", "/api/calculate", "POST"),
                                      ("DELETE", "/api/countries", "GET, HEAD"),
                                      ("POST", "/", "GET, HEAD"),
                                      ("PUT", "/api/pictures/case/1_600.jpg", "GET, HEAD")]:
            status, headers, body = SERVER.request(method, path, b"{}" if method != "GET" else None)
            with self.subTest(method=method, path=path):
                self.assertEqual(status, 405)
                self.assertEqual(headers["allow"], allowed)
                self.assertEqual(json.loads(body)["error"]["status"], 405)

    def test_no_file_path_from_a_request(self):
        status, headers, body = SERVER.request("GET", "/api/pictures/case/1_600.jpg")
        self.assertEqual(status, 200)
        self.assertEqual(headers["content-type"], "image/jpeg")
        for path in ["/api/pictures/../QELBEREC.INI", "/api/pictures/case/../../QELBEREC.INI",
                     "/api/pictures/%2e%2e/QELBEREC.INI", "/api/pictures//etc/passwd",
                     "/api/pictures/case/%2Fetc%2Fpasswd", "/../QELBEREC.INI", "/web/app.js",
                     "/api/flags/../../QELBEREC.INI", "/api/pictures/%zz"]:
            status, _, body = SERVER.request("GET", path)
            with self.subTest(path=path):
                self.assertIn(status, (400, 404))
                self.assertNotIn(b"[", body[:1])

    def test_access_gated_functions_are_not_reachable(self):
        for path in ["/api/letterhead", "/api/logo", "/api/languages", "/api/settings",
                     "/api/language-editor"]:
            for method in ("GET", "POST"):
                status, _, _ = SERVER.request(method, path, b"{}" if method == "POST" else None)
                with self.subTest(path=path, method=method):
                    self.assertEqual(status, 404)

    def test_oversized_body_and_header(self):
        status, headers, body = SERVER.request("POST", "/api/calculate", b"x" * (300 * 1024),
                                               {"Content-Type": "application/json"})
        self.assertEqual(status, 413)
        self.assertEqual(json.loads(body)["error"]["status"], 413)
        status, _, body = SERVER.request("GET", "/api/health", None, {"X-Long": "y" * 10000})
        self.assertEqual(status, 431)

    def test_slow_client_is_cut_off(self):
        # A request that never ends is dropped after the request time-out; the server serves
        # others meanwhile.
        s = socket.create_connection(("127.0.0.1", SERVER.port))
        s.sendall(b"GET /api/health HTTP/1.1\r\nHost: x\r\n")
        status, _ = SERVER.json("GET", "/api/health")
        self.assertEqual(status, 200)
        s.settimeout(20)
        self.assertEqual(s.recv(100), b"")
        s.close()

    def test_malformed_http(self):
        s = socket.create_connection(("127.0.0.1", SERVER.port))
        s.sendall(b"THIS IS NOT HTTP\r\n\r\n")
        s.settimeout(10)
        answer = s.recv(4096)
        s.close()
        self.assertTrue(answer.startswith(b"HTTP/1.1 400"), answer[:40])


class Errors(unittest.TestCase):
    BAD_CALC = [
        ({"category": 0}, "case", "required"),
        ({"case": "1"}, "category", "required"),
        ({"case": 1, "category": 0}, "case", "text"),
        ({"case": "99", "category": 0}, "case", "case"),
        ({"case": "1", "category": 9}, "category", "group"),
        ({"case": "1", "category": "0"}, "category", "whole number"),
        ({"case": "1", "category": 0.5}, "category", "whole number"),
        ({"case": "1", "category": 0, "mass1": -1}, "mass1", "between"),
        ({"case": "1", "category": 0, "mass1": 1e300}, "mass1", "between"),
        ({"case": "1", "category": 0, "mass1": "100"}, "mass1", "number"),
        ({"case": "1", "category": 0, "values": [1, 2, 3, 4, 5, 6]}, "values", "more than 5"),
        ({"case": "1", "category": 0, "values": [1, "x"]}, "values[1]", "number"),
        ({"case": "1", "category": 0, "values": 5}, "values", "array"),
        ({"case": "1", "category": 0, "env": "00000x1"}, "env", "characters"),
        ({"case": "1", "category": 0, "env": "000"}, "env", "seven"),
        ({"case": "1", "category": 0, "currency": "E'R"}, "currency", "characters"),
        ({"case": "1", "category": 0, "cycles": 2 ** 40}, "cycles", "between"),
        ({"case": "1", "category": 0, "limits": 1}, "limits", "true or false"),
        ({"case": "1", "category": 0, "country": "Atlantis"}, "country", "country"),
        ({"case": "1", "category": 0, "massl": 3}, "massl", "no field"),
    ]

    def test_calculate_errors_name_field_and_reason(self):
        for body, field, reason in self.BAD_CALC:
            status, doc = SERVER.json("POST", "/api/calculate", body)
            with self.subTest(body=body):
                self.assertEqual(status, 400)
                self.assertEqual(doc["error"]["field"], field)
                self.assertIn(reason, doc["error"]["message"])

    def test_body_that_is_no_json_object(self):
        for body in [b"", b"{", b"[1,2]", b"\"text\"", b"{\"case\": }", b"\xff\xfe", b"nul"]:
            status, headers, data = SERVER.request("POST", "/api/calculate", body,
                                                   {"Content-Type": "application/json"})
            with self.subTest(body=body):
                self.assertEqual(status, 400)
                self.assertTrue(headers["content-type"].startswith("application/json"))
                self.assertIn("error", json.loads(data))
        status, _, _ = SERVER.request("POST", "/api/calculate", b"case=1",
                                      {"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 415)

    def test_project_errors(self):
        cases = [
            ({"project": {"case": "1"}, "file": "x"}, "project"),
            ({}, "project"),
            ({"project": {"case": "77"}}, "project.case"),
            ({"project": {"case": "1", "inputs": ["abc", "", "1"]}}, "project.inputs"),
            ({"project": {"case": "1", "inputs": ["0", "", "0"]}}, "project.inputs"),
            ({"project": {"case": "1", "inputs": ["1" * 21]}}, "project.inputs[0]"),
            ({"project": {"case": "1", "emergency_stop": "maybe"}}, "project.emergency_stop"),
            ({"project": {"case": "1", "group": 12}}, "project.group"),
            ({"project": {"case": "1", "environment": {"heat": True}}}, "project.environment.heat"),
            ({"project": {"case": "1", "project_data": {"name": 5}}}, "project.project_data.name"),
            ({"file": "[Fall]\nBewegung=Nirgends\n"}, "file"),
        ]
        for body, field in cases:
            status, doc = SERVER.json("POST", "/api/project/calculate", body)
            with self.subTest(body=body):
                self.assertEqual(status, 400)
                self.assertEqual(doc["error"]["field"], field)
                self.assertTrue(doc["error"]["message"])

    def test_query_errors(self):
        for path, field in [("/api/texts?country=Nowhere", "country"),
                            ("/api/cases?units=furlongs", "units")]:
            status, doc = SERVER.json("GET", path)
            with self.subTest(path=path):
                self.assertEqual(status, 400)
                self.assertEqual(doc["error"]["field"], field)

    def test_report_errors(self):
        project = {"case": "1", "inputs": ["100", "", "1", "500", "1"]}
        for body, field in [({"project": project, "kind": "B"}, "kind"),
                            ({"project": project, "row": 0}, "row"),
                            ({"project": project, "row": 99}, "row")]:
            status, doc = SERVER.json("POST", "/api/report", body)
            with self.subTest(body=body):
                self.assertEqual(status, 400)
                self.assertEqual(doc["error"]["field"], field)


class SameAsQelcalc(unittest.TestCase):
    def assertSame(self, got, expected, where):
        """Every key of qelcalc's answer, numbers to the last bit but one, in nested objects too."""
        if isinstance(expected, dict):
            self.assertIsInstance(got, dict, where)
            for key, value in expected.items():
                self.assertIn(key, got, where + "." + key)
                self.assertSame(got[key], value, where + "." + key)
        elif isinstance(expected, list):
            self.assertIsInstance(got, list, where)
            self.assertEqual(len(got), len(expected), where)
            for i, (g, e) in enumerate(zip(got, expected)):
                self.assertSame(g, e, "%s[%d]" % (where, i))
        elif isinstance(expected, float) and got is not None:
            self.assertAlmostEqual(got, expected, delta=abs(expected) * 1e-12, msg=where)
        else:
            self.assertEqual(got, expected, where)

    def test_rows_equal_qelcalc(self):
        # Every key qelcalc prints: the rows, their limits and accessories, and the sizing
        # guidance (recommended row, total price, payload deceleration, margins).
        for case, category, mass1, values, cycles, extra in CALC_CASES:
            expected = qelcalc(case, category, mass1, values, cycles, extra,
                               ["--limits", "--accessories"])
            body = calc_body(case, category, mass1, values, cycles, extra, limits=True,
                             accessories=True)
            status, got = SERVER.json("POST", "/api/calculate", body)
            with self.subTest(case=case, category=category, mass1=mass1):
                self.assertEqual(status, 200)
                for key in ("case", "category", "error", "count", "reason", "failure"):
                    self.assertEqual(got.get(key), expected.get(key), key)
                self.assertSame(got["guidance"], expected["guidance"], "guidance")
                self.assertSame(got["rows"], expected["rows"], "rows")

    def test_guidance_is_there_to_compare(self):
        # The table holds a recommendation, total prices, a payload deceleration and margins,
        # so the comparison above compares figures and not only nulls.
        answers = [qelcalc(*c) for c in CALC_CASES]
        self.assertTrue(any(a["guidance"]["recommended_row"] for a in answers))
        rows = [r for a in answers for r in a["rows"]]
        self.assertTrue(any(r["recommended"] for r in rows))
        self.assertTrue(any(r["total_price"] for r in rows))
        self.assertTrue(any(r["decel_payload"] is not None for r in rows))
        self.assertTrue(any(r["margins"] and r["margins"]["mass"] is not None for r in rows))

    def test_stop_curves_equal_qelcalc(self):
        for case, category, mass1, values, cycles, extra in CALC_CASES:
            expected = qelcalc(case, category, mass1, values, cycles, extra, ["--curves"])
            body = calc_body(case, category, mass1, values, cycles, extra, curves=True)
            status, got = SERVER.json("POST", "/api/calculate", body)
            with self.subTest(case=case, category=category, mass1=mass1):
                self.assertEqual(status, 200)
                self.assertSame(got["rows"], expected["rows"], "rows")
        # Without the flag no row carries curves.
        status, got = SERVER.json("POST", "/api/calculate", calc_body(*CALC_CASES[0]))
        self.assertNotIn("curves", got["rows"][0])

    def test_csv_equals_qelcalc(self):
        for case, category, mass1, values, cycles, extra in CALC_CASES:
            expected = qelcalc_text(case, category, mass1, values, cycles, extra, ["--csv"])
            status, headers, body = SERVER.request(
                "POST", "/api/calculate/csv", calc_body(case, category, mass1, values, cycles, extra))
            with self.subTest(case=case, category=category, mass1=mass1):
                self.assertEqual(status, 200)
                self.assertTrue(headers["content-type"].startswith("text/csv"))
                self.assertIn("attachment", headers["content-disposition"])
                self.assertEqual(body.decode(), expected)
        status, doc = SERVER.json("POST", "/api/calculate/csv",
                                  calc_body(*CALC_CASES[0], limits=True))
        self.assertEqual(status, 400)
        self.assertEqual(doc["error"]["field"], "limits")

    def test_project_rows_equal_qelcalc_project(self):
        project = {"case": "2.1", "inputs": ["40", "", "0.4", "300", "1"], "emergency_stop": "no",
                   "group": 0, "type": ""}
        status, headers, text = SERVER.request("POST", "/api/project/file", {"project": project})
        self.assertEqual(status, 200)
        self.assertIn("attachment", headers["content-disposition"])
        with tempfile.NamedTemporaryFile("wb", suffix=".txt", delete=False) as f:
            f.write(text)
        try:
            out = subprocess.run([os.path.join(PROGRAM, "qelcalc"), "project", f.name, "--json"],
                                 capture_output=True, text=True, timeout=60)
            expected = json.loads(out.stdout)
        finally:
            os.unlink(f.name)
        status, got = SERVER.json("POST", "/api/project/calculate",
                                  {"country": "UK", "file": text.decode()})
        self.assertEqual(status, 200)
        self.assertEqual(got["environment"], expected["environment"])
        self.assertEqual([r["entry"] for r in got["rows"]], [r["article"] for r in expected["rows"]])
        for g, e in zip(got["rows"], expected["rows"]):
            for key in ("W1", "W3", "util", "vD", "me", "stroke", "price"):
                self.assertAlmostEqual(g["si"][key] or 0, e[key] or 0, places=9)


class Projects(unittest.TestCase):
    PROJECT = {"case": "5", "data_unit": 1, "inputs": ["12,5", "", "2", "120", "1", "20", "300",
                                                       "400", "", ""],
               "jm": 0, "temperature": "35", "group": 2, "emergency_stop": "no", "stroke": "Auto",
               "type": "", "environment": {"dirt": True, "stainless": True},
               "project_data": {"company1": "Müller & Söhne \"Ost\"", "city": "Köln",
                                "project_lines": ["Linie 1"], "note_lines": ["", "zwei"]}}

    def test_file_round_trip(self):
        status, _, text = SERVER.request("POST", "/api/project/file", {"project": self.PROJECT})
        self.assertEqual(status, 200)
        self.assertIn("[Fall]", text.decode())
        status, doc = SERVER.json("POST", "/api/project/read", {"file": text.decode()})
        self.assertEqual(status, 200)
        p = doc["project"]
        self.assertEqual(p["case"], "5")
        self.assertEqual(p["inputs"][0], "12.5")
        self.assertEqual(p["jm"], 0)
        self.assertEqual(p["group"], 2)
        self.assertEqual(p["emergency_stop"], "no")
        self.assertEqual(p["environment"]["dirt"], True)
        self.assertEqual(p["environment"]["stainless"], True)
        self.assertEqual(p["project_data"]["company1"], "Müller & Söhne \"Ost\"")
        self.assertEqual(p["project_data"]["note_lines"][1], "zwei")

    def test_project_result_in_two_languages(self):
        answers = {}
        for country in ("UK", "Germany"):
            status, doc = SERVER.json("POST", "/api/project/calculate",
                                      {"country": country, "project": self.PROJECT})
            self.assertEqual(status, 200)
            answers[country] = doc
        uk, de = answers["UK"], answers["Germany"]
        self.assertGreater(len(uk["rows"]), 0)
        self.assertEqual([r["si"] for r in uk["rows"]], [r["si"] for r in de["rows"]])
        self.assertNotEqual(uk["panel"][0]["description"], de["panel"][0]["description"])
        row = uk["rows"][0]
        self.assertEqual(len(row["values"]), 12)
        self.assertIn("mass", row["limits"])
        self.assertEqual([l["kind"] for l in row["limits"]["mass"]], ["lower", "value", "upper"])
        # Sizing guidance and stop of every row, the same in every language.
        self.assertEqual(uk["guidance"]["recommended_row"], de["guidance"]["recommended_row"])
        self.assertEqual(sum(r["recommended"] for r in uk["rows"]),
                         1 if uk["guidance"]["recommended_row"] else 0)
        for r, d in zip(uk["rows"], de["rows"]):
            for key in ("recommended", "total_price", "decel_payload", "margins", "curves", "stop"):
                self.assertEqual(r.get(key), d.get(key), key)
        self.assertTrue(any(r["curves"] for r in uk["rows"]))
        curves = next(r["curves"] for r in uk["rows"] if r["curves"])
        self.assertEqual({len(curves[k]) for k in ("s", "F", "t", "v", "a")}, {121})

    def test_curves_and_payload_in_the_units_of_the_project(self):
        # The stop curves (axes and figures) and the payload's deceleration are shown in the
        # project's unit system, as the window shows them: a US user's imperial project in lbs,
        # inches and ft/sec², a metric one in N, mm and m/s², whatever the language.
        metric = {"s": ("mm", 1000), "F": ("N", 1), "t": ("ms", 1000), "v": ("m/s", 1),
                  "a": ("m/s\u00b2", 1)}
        imperial = {"s": ("inches", 1000 / 25.4), "F": ("lbs", 1 / 4.4482216152605),
                    "t": ("ms", 1000), "v": ("ft/sec", 1 / 0.3048), "a": ("ft/sec\u00b2", 1 / 0.3048)}
        table = [("USA", 2, ["90", "", "1.3", "300", "1"], imperial),
                 ("USA", 1, ["40", "", "0.4", "300", "1"], metric),
                 ("UK", 1, ["40", "", "0.4", "300", "1"], metric),
                 ("Germany", 2, ["90", "", "1.3", "300", "1"], imperial)]

        def figure(text, sep):
            return float(text.replace("\u2212", "-").replace(sep, "."))

        for country, unit, inputs, expected in table:
            project = {"case": "2.1", "data_unit": unit, "inputs": inputs, "emergency_stop": "no"}
            status, doc = SERVER.json("POST", "/api/project/calculate",
                                      {"country": country, "project": project})
            with self.subTest(country=country, data_unit=unit):
                self.assertEqual(status, 200)
                sep = doc["decimal_separator"]
                axes = doc["stop_axes"]
                for key, (name, factor) in expected.items():
                    self.assertEqual(axes[key]["unit"], name, key)
                    self.assertAlmostEqual(axes[key]["factor"], factor, delta=factor * 1e-4)
                    self.assertTrue(axes[key]["title"] and "*" not in axes[key]["title"], key)
                stopped = [r for r in doc["rows"] if r["curves"]]
                self.assertTrue(stopped)
                for r in stopped:
                    si, shown = r["stop"], r["stop_shown"]
                    for key, axis in (("peak_force", "F"), ("peak_deceleration", "a"),
                                      ("stop_time", "t"), ("stop_distance", "s")):
                        want = si[key] * expected[axis][1]
                        self.assertAlmostEqual(figure(shown[key], sep), want, delta=abs(want) * 0.006,
                                               msg=(r["entry"], key, shown[key]))
                payloads = [r for r in doc["rows"] if r["decel_payload"] is not None]
                self.assertTrue(payloads)
                for r in payloads:
                    text = r["sizing_shown"]["decel_payload"]
                    number, unit_text = text.split("\u00a0")[:2]
                    self.assertTrue(unit_text.startswith(expected["a"][0] + " ("), text)
                    want = r["decel_payload"] * expected["a"][1]
                    self.assertAlmostEqual(figure(number, sep), want, delta=0.051 + abs(want) * 1e-9)

    def test_numbers_follow_the_countrys_decimal_separator(self):
        # Every figure the page shows (panel, m max, notes, limits, stop figures, total price,
        # payload deceleration, the reason nothing fits) is written with the country's decimal
        # separator: no "1.5" on a German page, no "1,5" on a British one.
        projects = [self.PROJECT,
                    {"case": "2.1", "data_unit": 2, "inputs": ["90", "", "1.3", "300", "1"],
                     "emergency_stop": "no"},
                    {"case": "1", "inputs": ["100", "", "1", "500", "1"], "emergency_stop": "no"},
                    {"case": "1", "inputs": ["1000000", "", "30", "500", "1"]},
                    {"case": "6", "inputs": ["10", "", "0.5", "1", "1"], "group": 3}]
        shown_keys = ("values", "mmax", "highlight", "eye_catcher", "utilisation_warning", "notes",
                      "limits", "stop_shown", "sizing_shown")

        def texts(doc):
            out = [("reason", doc.get("reason", ""))]
            for r in doc["rows"]:
                for key in shown_keys:
                    stack = [(key, r.get(key))]
                    while stack:
                        where, v = stack.pop()
                        if isinstance(v, dict):
                            stack += [(where + "." + k, x) for k, x in v.items()]
                        elif isinstance(v, list):
                            stack += [(where, x) for x in v]
                        elif isinstance(v, str):
                            out.append((r["entry"] + " " + where, v))
            return out

        status, doc = SERVER.json("GET", "/api/countries")
        separators = {c["code"]: c["decimal_separator"] for c in doc["countries"]}
        self.assertEqual(separators, {"Germany": ",", "France": ",", "UK": ".", "USA": "."})
        for country, wrong in (("Germany", r"\d\.\d"), ("France", r"\d\.\d"), ("UK", r"\d,\d")):
            decimals = 0
            for project in projects:
                status, doc = SERVER.json("POST", "/api/project/calculate",
                                          {"country": country, "project": project})
                with self.subTest(country=country, case=project["case"]):
                    self.assertEqual(status, 200)
                    self.assertEqual(doc["decimal_separator"], separators[country])
                    for where, text in texts(doc):
                        self.assertNotRegex(text, wrong, where)
                        decimals += bool(re.search(r"\d" + re.escape(separators[country]) + r"\d", text))
            self.assertGreater(decimals, 50, country)
        # A project file read for a German page gives its numbers with the decimal comma; they
        # are taken either way.
        status, _, text = SERVER.request("POST", "/api/project/file", {"project": self.PROJECT})
        status, doc = SERVER.json("POST", "/api/project/read", {"country": "Germany", "file": text.decode()})
        self.assertEqual(status, 200)
        self.assertEqual(doc["project"]["inputs"][0], "12,5")
        answers = [SERVER.json("POST", "/api/project/calculate", {"country": "Germany", "project": p})[1]
                   for p in (doc["project"], self.PROJECT)]
        self.assertEqual([r["si"] for r in answers[0]["rows"]], [r["si"] for r in answers[1]["rows"]])

    def test_limits_show_the_users_own_value(self):
        # As in the limits window: the lower limit (mass and speed only), the user's own value
        # of that input row ("Your value", as typed, in the page's number format) and the upper
        # limit; no own line where the row is left empty (the drive force here).
        for country, unit, mass, speed in (("UK", 1, "40", "0.4"), ("Germany", 1, "40", "0.4"),
                                           ("USA", 2, "90", "1.3")):
            status, texts = SERVER.json("GET", "/api/texts?country=%s&keys=c_IhrWert" % country)
            own = texts["texts"]["c_IhrWert"]
            project = {"case": "2.1", "data_unit": unit, "inputs": [mass, "", speed, "300", "1"],
                       "emergency_stop": "no"}
            status, doc = SERVER.json("POST", "/api/project/calculate",
                                      {"country": country, "project": project})
            with self.subTest(country=country):
                self.assertEqual(status, 200)
                sep = doc["decimal_separator"]
                expected = {"mass": [("lower", "m"), ("value", "m", mass), ("upper", "m")],
                            "speed": [("lower", "v"), ("value", "v", speed.replace(".", sep)),
                                      ("upper", "v")],
                            "cycles": [("value", "x", "300"), ("upper", "x")],
                            "drive": [("upper", "F")]}
                self.assertTrue(doc["rows"])
                for row in doc["rows"]:
                    for kind, lines in expected.items():
                        got = row["limits"][kind]
                        self.assertEqual([l["kind"] for l in got], [e[0] for e in lines],
                                         (row["entry"], kind))
                        for line, e in zip(got, lines):
                            self.assertTrue(line["symbol"].startswith(e[1]), line)
                            if e[0] == "value":
                                self.assertEqual(line["description"], own)
                                self.assertEqual(line["value"], e[2])
                                self.assertEqual(line["unit"], got[-1]["unit"])
                            else:
                                self.assertNotEqual(line["description"], own)
                self.assertEqual(doc["rows"][0]["limits"]["mass"][1]["unit"],
                                 "lbs" if unit == 2 else "kg")

    def test_project_list_as_csv(self):
        status, doc = SERVER.json("POST", "/api/project/calculate",
                                  {"country": "Germany", "project": self.PROJECT})
        self.assertEqual(status, 200)
        status, headers, body = SERVER.request("POST", "/api/project/csv",
                                               {"country": "Germany", "project": self.PROJECT})
        self.assertEqual(status, 200)
        self.assertTrue(headers["content-type"].startswith("text/csv"))
        lines = body.decode().split("\r\n")
        self.assertEqual(lines[-1], "")
        self.assertTrue(lines[0].startswith("designation") or "," in lines[0])
        # One line per product under the header, in the list's order, "." decimals.
        self.assertEqual(len(lines) - 2, len(doc["rows"]))
        for line, row in zip(lines[1:], doc["rows"]):
            self.assertTrue(line.startswith(row["entry"].split(" ")[0]), (line, row["entry"]))

    def test_report_pdfs(self):
        # The two-page report has a third page with the stop of the chosen row, as the window's.
        for kind, pages in [("A", 1), ("T", 1), ("A1", 3)]:
            status, headers, pdf = SERVER.request("POST", "/api/report",
                                                  {"country": "France", "project": self.PROJECT,
                                                   "kind": kind})
            with self.subTest(kind=kind):
                self.assertEqual(status, 200)
                self.assertEqual(headers["content-type"], "application/pdf")
                self.assertTrue(pdf.startswith(b"%PDF"))
                self.assertIn(kind + ".pdf", headers["content-disposition"])
                info = subprocess.run(["pdfinfo", "-"], input=pdf, capture_output=True, timeout=60)
                self.assertRegex(info.stdout.decode(), r"(?m)^Pages:\s+%d$" % pages)


    def test_reports_carry_the_sizing_guidance(self):
        # The prints carry the sizing guidance as the window prints it: the recommended type,
        # the chosen type's total price, the payload's deceleration and the margins, in the
        # request's language and number format.
        project = {"case": "1", "inputs": ["100", "", "1", "500", "1"], "emergency_stop": "no"}
        for country in ("UK", "Germany"):
            status, doc = SERVER.json("POST", "/api/project/calculate",
                                      {"country": country, "project": project})
            row = doc["rows"][doc["chosen"]]
            recommended = doc["rows"][doc["guidance"]["recommended_row"] - 1]["entry"]
            status, _, pdf = SERVER.request("POST", "/api/report",
                                            {"country": country, "project": project, "kind": "T"})
            with self.subTest(country=country):
                self.assertEqual(status, 200)
                text = subprocess.run(["pdftotext", "-", "-"], input=pdf, capture_output=True,
                                      timeout=60).stdout.decode().replace("\u00a0", " ")
                self.assertIn(recommended, text)
                for key in ("total_price", "decel_payload"):
                    self.assertIn(row["sizing_shown"][key].replace("\u00a0", " "), text, key)
                self.assertIn(row["sizing_shown"]["margins"]["mass"].replace("\u00a0", " "), text)

class Catalogue(unittest.TestCase):
    def test_countries_texts_and_cases(self):
        status, doc = SERVER.json("GET", "/api/countries")
        self.assertEqual(status, 200)
        codes = [c["code"] for c in doc["countries"]]
        self.assertEqual(sorted(codes), ["France", "Germany", "UK", "USA"])
        usa = next(c for c in doc["countries"] if c["code"] == "USA")
        self.assertEqual(usa["units"], "imperial")
        status, headers, png = SERVER.request("GET", usa["flag"])
        self.assertEqual((status, png[:4]), (200, b"\x89PNG"))
        status, de = SERVER.json("GET", "/api/texts?country=Germany&keys=c_Start,w_Vergleich,nokey")
        self.assertEqual(de["texts"]["c_Start"], "Berechnung starten")
        self.assertEqual(de["texts"]["nokey"], "******")
        status, cases = SERVER.json("GET", "/api/cases?country=USA")
        self.assertEqual(cases["units"], "imperial")
        self.assertEqual(len(cases["groups"]), 5)
        first = cases["groups"][0]["cases"][0]
        self.assertEqual(len(first["rows"]), 10)
        self.assertEqual(first["rows"][0]["unit"], "lbs")
        status, metric = SERVER.json("GET", "/api/cases?country=USA&units=metric")
        self.assertEqual(metric["groups"][0]["cases"][0]["rows"][0]["unit"], "kg")
        # The usual temperature in the unit the page shows: 20 °C is 68 °F.
        self.assertEqual((cases["temperature"]["unit"], cases["temperature"]["default"]), ("\u00b0F", 68))
        self.assertEqual((metric["temperature"]["unit"], metric["temperature"]["default"]), ("\u00b0C", 20))
        for g in cases["groups"]:
            for c in g["cases"]:
                status, _, _ = SERVER.request("GET", c["picture"])
                with self.subTest(case=c["id"]):
                    self.assertEqual(status, 200)


if __name__ == "__main__":
    unittest.main()
