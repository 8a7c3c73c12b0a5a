"""Tests of the playtest sweep: the report's reading, its figures, the sweep on a local cluster
(with a stand-in game, a failing one and a worker killed mid-sweep) and the compare."""
import json
import os
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import compare  # noqa: E402
import figures  # noqa: E402
import report  # noqa: E402
import sweep  # noqa: E402
import timeline  # noqa: E402

# A stand-in for the game: writes a campaign report from its arguments. The novice loses
# mission 3 twice by death, then wins it; SP_FAKE_SLEEP makes each campaign take that long;
# SP_FAKE_FAIL_SEED makes that seed's campaign exit with status 2 every time.
FAKE_GAME = r'''
import json, os, sys, time
args = sys.argv[1:]
value = lambda name: args[args.index(name) + 1]
seed, skill = int(value("--seed")), value("--skill")
time.sleep(float(os.environ.get("SP_FAKE_SLEEP", "0")))
if os.environ.get("SP_FAKE_FAIL_SEED") == str(seed):
    sys.exit(2)
os.makedirs(value("--data-dir"), exist_ok=True)
t = 0.0
with open(value("--report"), "w") as out:
    def line(**fields):
        out.write(json.dumps(fields) + "\n")
    for mission in range(1, 13):
        tries = 3 if skill == "novice" and mission == 3 else 1
        for attempt in range(1, tries + 1):
            line(t=t, event="mission start", mission=mission, **{"try": attempt})
            t += 10 + mission
            if attempt < tries:
                line(t=t, event="mission failed", mission=mission, cause="death", **{"try": attempt})
        line(t=t, event="mission complete", mission=mission, kills=2, mount=1)
        line(t=t, event="coins", mission=mission, earned=100 * mission, ads=1)
    line(event="end", hash="%016x" % seed, version="test")
'''


class Fixture(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory(prefix="sp-playtest-test-")
        self.dir = self.work.name
        self.game = os.path.join(self.dir, "fake-game")
        with open(self.game, "w") as file:
            file.write(f"#!{sys.executable}\n{FAKE_GAME}")
        os.chmod(self.game, os.stat(self.game).st_mode | stat.S_IXUSR)
        self.out = os.path.join(self.dir, "out")
        self.environ = dict(os.environ)

    def tearDown(self):
        os.environ.clear()
        os.environ.update(self.environ)
        self.work.cleanup()

    def sweep(self, tasks, workers=2, client=None):
        return sweep.run(tasks, self.game, self.out, workers, log=lambda *_: None, client=client)


class TimelineTest(unittest.TestCase):
    def test_reads_only_known_fields_and_skips_bad_lines(self):
        text = "\n".join([
            '{"t":0,"event":"scene","name":"Boot"}',
            'not json',
            '[1, 2]',
            '{"t":1,"event":"mission start","mission":1,"try":1,"mount":2,"new":"field"}',
            '{"t":5,"event":"mission failed","mission":1,"try":1}',
            '{"t":6,"event":"mission start","mission":1,"try":2}',
            '{"t":9.5,"event":"mission complete","mission":1,"kills":"many"}',
            '{"t":9.5,"event":"coins","mission":1,"earned":300,"ads":"x"}',
            '{"t":"soon","event":"mission start","mission":true}',
            '{"event":"end","hash":"00"}',
        ])
        parsed = timeline.parse(text)
        self.assertTrue(parsed["finished"])
        self.assertEqual(parsed["bad_lines"], 2)
        [row] = parsed["missions"]
        self.assertEqual((row["won"], row["tries"], row["coins"], row["ads"]), (True, 2, 300, 0))
        self.assertEqual(row["causes"], ["unknown"])
        self.assertAlmostEqual(row["seconds"], 8.5)

    def test_a_mission_played_again_is_a_row_of_its_own(self):
        text = "\n".join([
            '{"t":0,"event":"mission start","mission":1,"try":1}',
            '{"t":9,"event":"mission complete","mission":1}',
            '{"t":9,"event":"coins","mission":1,"earned":300,"ads":1}',
            '{"t":20,"event":"mount unlocked","mount":2,"coins":-3000}',
            '{"t":30,"event":"mission start","mission":1,"try":1}',
            '{"t":35,"event":"mission failed","mission":1,"try":1,"cause":"river"}',
            '{"t":36,"event":"coins","mission":1,"earned":0,"ads":0}',
        ])
        rows = timeline.parse(text)["missions"]
        self.assertEqual([(r["won"], r["coins"], r["causes"]) for r in rows],
                         [(True, 300, []), (False, 0, ["river"])])

    def test_a_cut_report_is_not_finished(self):
        self.assertFalse(timeline.parse('{"t":1,"event":"mission start","mission":1}')["finished"])


class FiguresTest(unittest.TestCase):
    def test_wilson_interval(self):
        for wins, total, low, high in [(8, 10, 0.490, 0.943), (0, 10, 0.0, 0.278),
                                       (10, 10, 0.722, 1.0)]:
            got = figures.wilson(wins, total)
            self.assertAlmostEqual(got[0], low, places=3)
            self.assertAlmostEqual(got[1], high, places=3)
        self.assertEqual(figures.wilson(0, 0), (0.0, 1.0))

    def test_s2_names_missions_below_as_too_hard_or_unreadable(self):
        def row(mission, rate, failures, campaigns=100, skill="novice"):
            return {"skill": skill, "mission": mission, "win_rate": rate, "failures": failures,
                    "campaigns": campaigns}
        table = [row(1, 0.95, {}), row(2, 0.5, {"death": 30, "other": 10}),
                 row(3, 0.7, {"timeout": 20, "death": 5}), row(4, 0.1, {}, skill="expert"),
                 row(5, 1.0, {}, campaigns=4)]
        self.assertEqual([(v["mission"], v["verdict"]) for v in figures.s2_verdicts(table)],
                         [(2, "too hard"), (3, "unreadable")])
        self.assertEqual([u["mission"] for u in figures.s2_undecided(table)], [5])

    def test_plan_covers_the_combinations_seed_by_seed(self):
        tasks = sweep.plan(5, ["novice", "expert"], [1, 2], None, first_seed=7)
        self.assertEqual([(t["skill"], t["mount"], t["seed"]) for t in tasks],
                         [("novice", 1, 7), ("novice", 2, 7), ("expert", 1, 7), ("expert", 2, 7),
                          ("novice", 1, 8)])
        self.assertEqual(len({sweep.task_key(t) for t in sweep.plan(40, ["a"], [1], ["x y"])}), 40)


class SweepTest(Fixture):
    def test_small_sweep_writes_every_section_of_the_report(self):
        tasks = sweep.plan(4, ["novice", "expert"], None, None)
        self.assertEqual(self.sweep(tasks)["failed"], 0)
        summary = report.write(self.out)
        for name in report.PLOTS:
            self.assertGreater(os.path.getsize(os.path.join(self.out, name)), 1000, name)
        with open(os.path.join(self.out, "report.html")) as file:
            page = file.read()
        for section in report.SECTIONS:
            self.assertIn(f">{section}</h2>", page)
        self.assertEqual(summary["campaigns"], 4)
        novice3 = [r for r in summary["missions"] if r["skill"] == "novice" and r["mission"] == 3]
        self.assertEqual(novice3[0]["tries_mean"], 3)
        self.assertEqual(novice3[0]["failures"], {"death": 4})
        self.assertEqual(novice3[0]["time_median"], 39)
        with open(os.path.join(self.out, "summary.json")) as file:
            self.assertEqual(json.load(file)["campaigns"], 4)

    def test_a_failing_campaign_is_retried_listed_and_the_rest_resume(self):
        os.environ["SP_FAKE_FAIL_SEED"] = "1"
        tasks = sweep.plan(3, ["expert"], None, None)
        figures_ = self.sweep(tasks)
        self.assertEqual((figures_["ran"], figures_["failed"]), (2, 1))
        with open(os.path.join(self.out, "failures.json")) as file:
            [failure] = json.load(file)
        self.assertEqual(failure["key"], "expert-m1-noads-s1")
        self.assertIn("exit status 2", failure["error"])
        # Resumed once the fault is gone: only the failed campaign runs again.
        del os.environ["SP_FAKE_FAIL_SEED"]
        figures_ = self.sweep(tasks)
        self.assertEqual((figures_["ran"], figures_["failed"]), (1, 0))
        self.assertEqual(len(os.listdir(os.path.join(self.out, "runs"))), 3)

    def test_a_worker_killed_mid_sweep_loses_no_campaign(self):
        from distributed import Client, LocalCluster
        os.environ["SP_FAKE_SLEEP"] = "0.5"
        tasks = sweep.plan(8, ["average"], None, None)
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                          dashboard_address=":0", silence_logs=50) as cluster, \
                Client(cluster) as client:
            pids = list(client.run(os.getpid).values())

            def kill_one():
                time.sleep(1.0)
                os.kill(pids[0], signal.SIGKILL)

            killer = threading.Thread(target=kill_one)
            killer.start()
            figures_ = self.sweep(tasks, client=client)
            killer.join()
        self.assertEqual((figures_["ran"], figures_["failed"]), (8, 0))
        self.assertEqual(len(os.listdir(os.path.join(self.out, "runs"))), 8)

    def test_the_game_gets_its_arguments_as_a_list(self):
        task = {"seed": 3, "skill": "novice", "mount": 2, "ads": "primary no-fill; rm -rf /"}
        args = __import__("campaign_task").command("/bin/game", task, "r.jsonl", "data")
        self.assertEqual(args[-2:], ["--ads", "primary no-fill; rm -rf /"])
        self.assertEqual(args[:6], ["/bin/game", "campaign", "--seed", "3", "--skill", "novice"])


class CompareTest(Fixture):
    def summary(self, name, wins):
        low, high = figures.wilson(wins, 100)
        path = os.path.join(self.dir, name)
        with open(path, "w") as file:
            json.dump({"missions": [{"skill": "novice", "mission": 7, "win_rate": wins / 100,
                                     "win_low": low, "win_high": high, "tries_mean": None}],
                       "economy": []}, file)
        return path

    def test_names_only_figures_beyond_their_intervals(self):
        before = self.summary("a.json", 80)
        self.assertEqual(compare.compare(before, self.summary("b.json", 75)), [])
        self.assertEqual(compare.compare(before, self.summary("c.json", 40)),
                         ["mission 7 novice: win rate 0.8 -> 0.4 (down)"])

    def test_rounding_in_a_figure_without_spread_is_no_move(self):
        def exact(name, seconds):
            path = os.path.join(self.dir, name)
            with open(path, "w") as file:
                json.dump({"missions": [{"skill": "perfect", "mission": 1, "time_mean": seconds,
                                         "time_low": seconds, "time_high": seconds}]}, file)
            return path
        self.assertEqual(compare.compare(exact("a.json", 10.217000000000061),
                                         exact("b.json", 10.216999999999928)), [])
        self.assertEqual(len(compare.compare(exact("c.json", 10.2), exact("d.json", 10.5))), 1)

    def test_the_command_line_reports_a_missing_sweep(self):
        done = subprocess.run([sys.executable, HERE, "compare", "/nonexistent/a", "/nonexistent/b"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("cannot compare", done.stderr)


if __name__ == "__main__":
    unittest.main()
