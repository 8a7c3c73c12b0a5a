#!/usr/bin/env python3
"""Checks bench/report against stand-in benchmark programs that write prepared results."""

import json
import re
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPORT = HERE / "report"
GOALS = HERE / "goals.json"
DOCS = HERE.parent / "docs" / "benchmarks.md"
EVERY_GOAL = ["P1", "P2", "P3", "P5", "P6", "P7", "C1", "C2"]


def passing(goal):
    if goal == "C1":
        return {"name": "Goal_C1_Speed", "ratio": 1500.0}
    if goal == "C2":
        return {"name": "Goal_C2_Frame", "ratio": 0.01}
    return {"name": f"Goal_{goal}_Thing", "ratio": 1.0}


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
        goals = self.dir / "goals.json"
        goals.write_text(json.dumps([
            {"id": "P1", "measures": "m", "goal": 1.5}, {"id": "P2", "measures": "m", "goal": 4},
            {"id": "P3", "measures": "m", "goal": 1.5}, {"id": "P5", "measures": "m", "goal": 1.1},
            {"id": "P6", "measures": "m", "goal": 2}, {"id": "P7", "measures": "m", "goal": 1.5},
            {"id": "C1", "measures": "m", "goal": 1000, "higher_is_better": True},
            {"id": "C2", "measures": "m", "goal": 0.02},
            {"id": "W1", "measures": "m", "goal": 60, "higher_is_better": True, "optional": True},
        ]))
        done = subprocess.run([sys.executable, str(REPORT), "--bench-dir", str(self.dir),
                               "--goals", str(goals), "--timeout", "5"],
                              capture_output=True, text=True, check=False)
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
            {"name": "Goal_P1_Loop/1000", "ratio": 1.2},
            # A limit the benchmark sets itself is not the table's: 2.3 still fails P1's 1.5.
            {"name": "Goal_P1_Loop/100000", "ratio": 2.3, "goal": 10},
            {"name": "Goal_P1_Loop/1000_mean", "run_type": "aggregate", "ratio": 9},
            {"name": "Goal_C1_Speed", "ratio": 900, "goal": 500, "higher_is_better": 0},
            {"name": "Goal_C2_Frame"},
            {"name": "Goal_Q9_Unknown", "ratio": 1.0},
            {"name": "Goal_W1_Fps", "error_occurred": True, "error_message": "no display"},
        ]
        self.program("a", results)
        status, rows, out = self.report()
        self.assertEqual(status, 1, out)
        self.assertEqual(len(rows["P1"]), 2)  # one row per argument; aggregates left out
        self.assertTrue(rows["P1"][0].endswith("pass") and rows["P1"][1].endswith("fail"), out)
        self.assertTrue(rows["P3"][0].endswith("missing"), out)
        self.assertTrue(rows["C1"][0].endswith("fail"), out)
        self.assertIn("no ratio counter", rows["C2"][0])
        self.assertIn("skipped: no display", rows["W1"][0])
        self.assertIn("no such goal in the table", rows["Q9"][0])

    def test_failing_programs_are_listed_and_fail(self):
        self.program("good", [passing(g) for g in EVERY_GOAL])
        self.program("broken", shell="echo boom >&2; exit 3")
        self.program("hung", shell="sleep 30 & sleep 30")
        status, _, out = self.report()
        self.assertEqual(status, 1, out)
        self.assertIn("bench_broken: exit status 3: boom", out)
        self.assertIn("bench_hung: timed out", out)


class GoalTableTest(unittest.TestCase):
    def test_docs_show_the_goal_table(self):
        """docs/benchmarks.md's goal table says what bench/goals.json holds, row for row."""
        documented = {}
        for line in DOCS.read_text().splitlines():
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) == 3 and re.fullmatch(r"[A-Z]\d", cells[0]):
                documented[cells[0]] = (cells[1], cells[2])
        table = {}
        for entry in json.loads(GOALS.read_text()):
            sign = ">=" if entry.get("higher_is_better") else "<="
            table[entry["id"]] = (entry["measures"], f"{sign} {entry['goal']:g}")
        self.assertEqual(documented, table)


if __name__ == "__main__":
    unittest.main()
