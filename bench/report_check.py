#!/usr/bin/env python3
"""Checks bench/report against stand-in benchmark programs that write prepared results."""

import json
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

REPORT = Path(__file__).resolve().parent / "report"
EVERY_GOAL = ["P1", "P2", "P3", "P5", "P6", "P7", "C1", "C2"]


def passing(goal):
    if goal == "C1":
        return {"name": "Goal_C1_Speed", "ratio": 1500.0, "goal": 1000.0, "higher_is_better": 1}
    return {"name": f"Goal_{goal}_Thing", "ratio": 1.0, "goal": 2.0}


class ReportTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory(prefix="sp-report-check-")
        self.dir = Path(self.work.name)

    def tearDown(self):
        self.work.cleanup()

    def program(self, name, results=None, shell=None):
        """A stand-in `bench_<name>` that writes `results` as its JSON, or runs `shell`."""
        path = self.dir / f"bench_{name}"
        if shell is not None:
            path.write_text(f"#!/bin/sh\n{shell}\n")
        else:
            for entry in results:
                entry.setdefault("run_type", "iteration")
            path.write_text(
                f"#!{sys.executable}\nimport sys\n"
                "out = [a.split('=', 1)[1] for a in sys.argv if a.startswith('--benchmark_out=')]\n"
                f"open(out[0], 'w').write({json.dumps(json.dumps({'benchmarks': results}))})\n")
        path.chmod(path.stat().st_mode | stat.S_IXUSR)

    def report(self):
        done = subprocess.run([sys.executable, str(REPORT), "--bench-dir", str(self.dir),
                               "--timeout", "5"], capture_output=True, text=True, check=False)
        rows = {}
        for line in done.stdout.splitlines():
            cells = line.split()
            if cells and cells[0] != "ID" and len(cells[0]) == 2:
                rows.setdefault(cells[0], []).append(line)
        return done.returncode, rows, done.stdout

    def test_every_goal_passing_exits_zero(self):
        self.program("a", [passing(g) for g in EVERY_GOAL[:4]])
        self.program("b", [passing(g) for g in EVERY_GOAL[4:]])
        self.program("none", [])  # a program without goals adds no row
        status, rows, out = self.report()
        self.assertEqual(status, 0, out)
        self.assertEqual(sorted(rows), sorted(EVERY_GOAL))
        self.assertIn(">= 1000", rows["C1"][0])
        self.assertIn("8 of 8 goals pass", out)

    def test_rows_that_do_not_pass(self):
        results = [passing(g) for g in EVERY_GOAL if g not in ("P1", "P3", "C1", "C2")]
        results += [
            {"name": "Goal_P1_Loop/1000", "ratio": 1.2, "goal": 1.5},
            {"name": "Goal_P1_Loop/100000", "ratio": 2.3, "goal": 1.5},
            {"name": "Goal_P1_Loop/1000_mean", "run_type": "aggregate", "ratio": 9, "goal": 1},
            {"name": "Goal_C1_Speed", "ratio": 900, "goal": 1000, "higher_is_better": 1},
            {"name": "Goal_C2_Frame"},
            {"name": "Goal_W1_Fps", "error_occurred": True, "error_message": "no display"},
        ]
        self.program("a", results)
        status, rows, out = self.report()
        self.assertEqual(status, 1, out)
        self.assertEqual(len(rows["P1"]), 2)  # one row per argument; aggregates left out
        self.assertTrue(rows["P1"][0].endswith("pass") and rows["P1"][1].endswith("fail"), out)
        self.assertTrue(rows["P3"][0].endswith("missing"), out)
        self.assertTrue(rows["C1"][0].endswith("fail"), out)
        self.assertIn("no ratio or goal counter", rows["C2"][0])
        self.assertIn("skipped: no display", rows["W1"][0])

    def test_failing_programs_are_listed_and_fail(self):
        self.program("good", [passing(g) for g in EVERY_GOAL])
        self.program("broken", shell="echo boom >&2; exit 3")
        self.program("hung", shell="sleep 30 & sleep 30")
        status, _, out = self.report()
        self.assertEqual(status, 1, out)
        self.assertIn("bench_broken: exit status 3: boom", out)
        self.assertIn("bench_hung: timed out", out)


if __name__ == "__main__":
    unittest.main()
