# SPDX-License-Identifier: MIT
"""Many clients at once, each with its own load: every answer holds the rows and limits of its
own load, as the same request gets when it is alone, on one process with many connection
threads and on several worker processes."""
import threading
import unittest

import webserver

PROGRAM = webserver.program_dir()
CLIENTS = 32
ROUNDS = 4


def load(i):
    """A different load per client; every fourth one a profile damper, every fifth with a
    stroke, so that rows and limits of different routes meet."""
    body = {"case": ["1", "2.1", "6", "1"][i % 4], "category": [0, 0, 4, 3][i % 4],
            "mass1": 20 + 7.5 * i, "values": [0.3 + 0.05 * i, 0, 0, 0, 0], "cycles": 50 + i,
            "limits": True, "accessories": i % 2 == 0}
    if i % 5 == 0 and body["category"] == 4:
        body["stroke"] = 50
    return body


def project(i):
    return {"country": ["UK", "Germany", "France", "USA"][i % 4],
            "project": {"case": "1", "inputs": [str(30 + 11 * i), "", "1.2", str(100 + i), "1"],
                        "emergency_stop": "no"}}


class Concurrency(unittest.TestCase):
    def run_clients(self, server):
        expected = {}
        for i in range(CLIENTS):
            status, doc = server.json("POST", "/api/calculate", load(i))
            self.assertEqual(status, 200)
            status, pdoc = server.json("POST", "/api/project/calculate", project(i))
            self.assertEqual(status, 200)
            expected[i] = (doc, pdoc)
        mismatches = []
        failures = []

        def client(i):
            conn = server.connection()
            try:
                for _ in range(ROUNDS):
                    status, doc = server.json("POST", "/api/calculate", load(i), conn=conn)
                    if status != 200 or doc != expected[i][0]:
                        mismatches.append((i, "calculate", status))
                    status, pdoc = server.json("POST", "/api/project/calculate", project(i),
                                               conn=conn)
                    if status != 200 or pdoc != expected[i][1]:
                        mismatches.append((i, "project", status))
            except Exception as e:  # a dropped connection is a failure too
                failures.append((i, repr(e)))
            finally:
                conn.close()

        threads = [threading.Thread(target=client, args=(i,)) for i in range(CLIENTS)]
        for t in threads:
            t.start()
        for t in threads:
            t.join(300)
        self.assertEqual(failures, [])
        self.assertEqual(mismatches, [])
        # The loads differ, and so do most answers: a mix-up would have been seen.
        self.assertGreater(len({str(expected[i][0]["rows"]) for i in range(CLIENTS)}), CLIENTS // 2)

    def test_one_process_many_threads(self):
        server = webserver.Server(PROGRAM, "--threads", "8")
        try:
            self.run_clients(server)
            self.assertTrue(server.alive())
        finally:
            server.stop()

    def test_several_worker_processes(self):
        server = webserver.Server(PROGRAM, "--threads", "4", "--workers", "2")
        try:
            self.run_clients(server)
            self.assertTrue(server.alive())
        finally:
            self.assertEqual(server.stop(), 0)


if __name__ == "__main__":
    unittest.main()
