# SPDX-License-Identifier: MIT
"""A short fuzz run of the JSON API: malformed JSON, wrong types, huge numbers and strings,
deep nesting and random mutations of valid requests. Every answer is a JSON 4xx (or a 200 for a
mutation that is still a valid request); the server never answers 5xx and never goes away.
  fuzz_test.py [PROGRAM_DIR] [RUNS] [SEED]"""
import json
import random
import sys

import webserver

PROGRAM = webserver.program_dir()
RUNS = int(sys.argv[1]) if len(sys.argv) > 1 else 1500
SEED = int(sys.argv[2]) if len(sys.argv) > 2 else 20261215

VALID = {
    "/api/calculate": {"case": "1", "category": 0, "mass1": 100, "values": [1, 0, 0, 0, 0],
                       "cycles": 500, "limits": True, "accessories": True},
    "/api/project/calculate": {"country": "Germany",
                               "project": {"case": "2.1", "inputs": ["40", "", "0,4", "300", "1"],
                                           "emergency_stop": "no", "group": 0,
                                           "environment": {"dirt": True},
                                           "project_data": {"name": "x", "note_lines": ["a"]}}},
    "/api/project/file": {"project": {"case": "5", "inputs": ["10", "", "2"], "jm": 0}},
    "/api/project/read": {"file": "[Fall]\nBewegung=Horizontal\nMasse=ohne Antriebskraft\n"
                                  "[Eingabe]\nmmin=100\nvD=1\nx=10\nn=1\n"},
    "/api/report": {"kind": "T", "project": {"case": "1", "inputs": ["100", "", "1", "10", "1"]}},
}

WEIRD_VALUES = [None, True, False, 0, -1, 1e308, -1e308, 1e-308, 2 ** 63, -(2 ** 63), 3.5,
                "", "x" * 100000, "\u0000", "\ud7ff\ue000", "1e400", "NaN", "../../etc/passwd",
                "' OR 1=1 --", "%s%n", [], {}, [1] * 1000, {"a": {"b": {"c": []}}},
                "١٢٣", "12,5", "Auto"]

RAW_BODIES = [b"", b"{", b"}", b"[", b"{\"a\":", b"{\"case\":\"1\",}", b"{'case':'1'}",
              b"\xff\xfe\xfd", b"{\"case\":\"\\ud800\"}", b"[" * 5000 + b"]" * 5000,
              b"{\"a\":" * 3000 + b"1" + b"}" * 3000, b"1e999999", b"{\"mass1\":1e999999}",
              b"null", b"true",
              b"{\"case\":\"1\",\"case\":2}", b" " * 200000]


def mutate(value, rng, depth=0):
    if isinstance(value, dict) and value and rng.random() < 0.8:
        value = dict(value)
        key = rng.choice(list(value))
        r = rng.random()
        if r < 0.15:
            del value[key]
        elif r < 0.25:
            value["x" * rng.randint(1, 300)] = rng.choice(WEIRD_VALUES)
        else:
            value[key] = mutate(value[key], rng, depth + 1)
        return value
    if isinstance(value, list) and value and rng.random() < 0.7:
        value = list(value)
        i = rng.randrange(len(value))
        if rng.random() < 0.2:
            value.extend(rng.choice(WEIRD_VALUES) for _ in range(rng.randint(1, 20)))
        else:
            value[i] = mutate(value[i], rng, depth + 1)
        return value
    if isinstance(value, (int, float)) and not isinstance(value, bool) and rng.random() < 0.5:
        return rng.choice([value * 1e200, -value, value + 0.5, 10 ** rng.randint(5, 400), 0])
    return rng.choice(WEIRD_VALUES)


def main():
    rng = random.Random(SEED)
    server = webserver.Server(PROGRAM)
    counts = {}
    bad = []
    try:
        conn = server.connection(timeout=60)
        for run in range(RUNS):
            path = rng.choice(list(VALID))
            kind = rng.random()
            if kind < 0.15:
                body = rng.choice(RAW_BODIES)
                expect_4xx = True
            else:
                doc = mutate(VALID[path], rng)
                try:
                    body = json.dumps(doc, allow_nan=False).encode("utf-8", "surrogatepass")
                except (ValueError, OverflowError):
                    body = json.dumps(doc).encode("utf-8", "surrogatepass")
                expect_4xx = False
            try:
                status, headers, data = server.request("POST", path, body,
                                                       {"Content-Type": "application/json"},
                                                       conn=conn)
            except Exception as e:
                conn.close()
                conn = server.connection(timeout=60)
                if not server.alive():
                    bad.append((run, path, "server died", repr(e)))
                    break
                # A connection the server closed after an error answer is fine; the next one
                # must work.
                status, headers, data = server.request("POST", path, body,
                                                       {"Content-Type": "application/json"},
                                                       conn=conn)
            counts[status] = counts.get(status, 0) + 1
            ok = status == 200 or (400 <= status < 500)
            if expect_4xx and status == 200:
                ok = False
            if status >= 400:
                try:
                    ok = ok and "error" in json.loads(data)
                except ValueError:
                    ok = False
            if not ok:
                bad.append((run, path, status, body[:200], data[:300]))
            if headers.get("connection", "").lower() == "close":
                conn.close()
                conn = server.connection(timeout=60)
        status, _ = server.json("GET", "/api/health")
        if status != 200:
            bad.append(("end", "health", status))
    finally:
        alive = server.alive()
        server.stop()
    print("fuzz: %d requests, seed %d, statuses %s" % (RUNS, SEED, dict(sorted(counts.items()))))
    if bad or not alive:
        for b in bad[:20]:
            print("fault:", b)
        print("server alive at the end:", alive)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
