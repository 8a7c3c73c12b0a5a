"""CTest's entry to the playtest sweep: `check.py unit` runs its tests, `check.py sweep GAME OUT`
a small sweep of the real game (4 campaigns, 2 workers on a local cluster) and checks that the
report has every section. Exits 77 (skipped) when the Python packages are missing."""
import os
import shutil
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
SKIPPED = 77


def _packages_missing():
    missing = []
    for name in ("distributed", "pandas", "matplotlib"):
        try:
            __import__(name)
        except ImportError:
            missing.append(name)
    return missing


def _sweep(game, out):
    import cli
    import report
    shutil.rmtree(out, ignore_errors=True)
    status = cli.main(["--runs", "4", "--workers", "2", "--skill", "novice", "--skill", "expert",
                       "--binary", game, "--out", out])
    if status != 0:
        print(f"the sweep ended with status {status}")
        return 1
    with open(os.path.join(out, "report.html"), encoding="utf-8") as file:
        page = file.read()
    missing = [s for s in report.SECTIONS if f">{s}</h2>" not in page]
    missing += [p for p in report.PLOTS if not os.path.getsize(os.path.join(out, p))]
    if missing:
        print(f"the report lacks {', '.join(missing)}")
        return 1
    print(f"report with every section in {out}")
    return 0


def main(argv):
    missing = _packages_missing()
    if missing:
        print(f"skipped: Python lacks {', '.join(missing)} (scripts/setup playtest)")
        return SKIPPED
    if argv[:1] == ["unit"]:
        suite = unittest.defaultTestLoader.discover(HERE, pattern="test_*.py")
        return 0 if unittest.TextTestRunner(verbosity=1).run(suite).wasSuccessful() else 1
    if argv[:1] == ["sweep"] and len(argv) == 3:
        return _sweep(argv[1], argv[2])
    print("usage: check.py unit | check.py sweep GAME OUT")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
