"""Playtest sweeps: many campaigns of the autopilot on a Dask cluster, and their balance report.

    python3 tools/playtest --runs N --workers W --skill S [--skill S ...] --out DIR
    python3 tools/playtest report DIR
    python3 tools/playtest compare A B

See docs/playtest.md.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
