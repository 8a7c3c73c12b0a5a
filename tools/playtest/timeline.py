"""Reads one campaign's JSON Lines report into per-mission rows.

The report gains fields over time; only the fields named here are read, each with a default, and
lines that are not JSON objects are counted and skipped rather than trusted.
"""
import json


def _number(value, default=0.0):
    if isinstance(value, bool):
        return default
    return value if isinstance(value, (int, float)) else default


def parse(text):
    """Returns {"missions": one dict per mission started, in order, "finished": whether the end
    line came, "bad_lines": lines skipped, "seconds": the clock at the last line}."""
    missions = {}
    order = []
    finished = False
    bad = 0
    last = 0.0
    for line in text.splitlines():
        if not line.strip():
            continue
        try:
            event = json.loads(line)
        except ValueError:
            bad += 1
            continue
        if not isinstance(event, dict):
            bad += 1
            continue
        kind = event.get("event")
        t = _number(event.get("t"), last)
        last = max(last, t)
        if kind == "end":
            finished = True
            continue
        mission = event.get("mission")
        if not isinstance(mission, int) or isinstance(mission, bool):
            continue
        row = missions.get(mission)
        # A mission played again (say to earn a mount's price) starts a row of its own.
        if kind == "mission start" and (row is None or row["closed"]):
            row = {"mission": mission, "won": False, "tries": 0, "start": t, "end": t,
                   "causes": [], "coins": 0, "ads": 0, "kills": None, "closed": False}
            missions[mission] = row
            order.append(row)
        if row is None:
            continue
        if kind == "mission start":
            row["tries"] = max(row["tries"], int(_number(event.get("try"), 1)))
        elif kind == "mission complete":
            row["won"] = True
            row["end"] = t
            if "kills" in event:
                row["kills"] = _number(event.get("kills"), None)
        elif kind == "mission failed":
            row["end"] = t
            cause = event.get("cause")
            row["causes"].append(cause if isinstance(cause, str) else "unknown")
        elif kind == "coins":
            row["coins"] = _number(event.get("earned"))
            row["ads"] = _number(event.get("ads"))
            row["closed"] = True
    rows = order
    for row in rows:
        row["seconds"] = max(0.0, row["end"] - row["start"])
    return {"missions": rows, "finished": finished, "bad_lines": bad, "seconds": last}
