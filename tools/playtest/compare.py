"""Says which figures moved beyond their 95 % intervals between two sweeps' summaries."""
import json
import os

# (label, value, low, high) of each figure compared, per mission and skill.
MISSION_FIGURES = [("win rate", "win_rate", "win_low", "win_high"),
                   ("tries to win", "tries_mean", "tries_low", "tries_high"),
                   ("time to win (mean s)", "time_mean", "time_low", "time_high")]
ECONOMY_FIGURES = [("coins per hour", "coins_per_hour", "coins_per_hour_low", "coins_per_hour_high"),
                   ("ads per session", "ads_per_session", "ads_per_session_low",
                    "ads_per_session_high")]


def _load(path):
    if os.path.isdir(path):
        path = os.path.join(path, "summary.json")
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def _moved(before, after, value, low, high):
    """Whether the two intervals do not overlap; None when either lacks the figure."""
    figures = [before.get(k) for k in (value, low, high)] + [after.get(k) for k in (value, low, high)]
    if any(f is None for f in figures):
        return None
    gap = max(after[low] - before[high], before[low] - after[high])
    # Sums in another order differ in the last digits: that is not a move.
    return gap > 1e-6 * max(1.0, abs(before[value]), abs(after[value]))


def compare(a, b):
    """Returns the lines that say what moved; an empty list when nothing did."""
    before, after = _load(a), _load(b)
    lines = []
    index = {(r["skill"], r["mission"]): r for r in before.get("missions", [])}
    for row in after.get("missions", []):
        old = index.get((row["skill"], row["mission"]))
        if old is None:
            continue
        for label, value, low, high in MISSION_FIGURES:
            if _moved(old, row, value, low, high):
                lines.append(f"mission {row['mission']} {row['skill']}: {label} "
                             f"{old[value]:.3g} -> {row[value]:.3g} "
                             f"({'up' if row[value] > old[value] else 'down'})")
    economy = {r["skill"]: r for r in before.get("economy", [])}
    for row in after.get("economy", []):
        old = economy.get(row["skill"])
        if old is None:
            continue
        for label, value, low, high in ECONOMY_FIGURES:
            if _moved(old, row, value, low, high):
                lines.append(f"{row['skill']}: {label} {old[value]:.3g} -> {row[value]:.3g}")
    return lines
