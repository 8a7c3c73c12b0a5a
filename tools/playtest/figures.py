"""The balance figures of a sweep, from the campaigns in DIR/runs/."""
import json
import math
import os

import pandas as pd

import timeline

MOUNT_PRICES = {2: 3000, 3: 8000}  # coins; the mount screen's prices
S2_SKILL = "novice"
S2_SHARE = 0.8
S2_FEWEST = 30  # seeds that must reach a mission before it is judged
Z95 = 1.959964
FEWEST_FOR_INTERVAL = 5  # fewer values give a mean but no interval to compare by
SKILL_ORDER = ["novice", "average", "expert", "perfect"]


def skill_rank(skill):
    return SKILL_ORDER.index(skill) if skill in SKILL_ORDER else len(SKILL_ORDER)


def wilson(wins, total):
    """The 95 % Wilson interval of a share; (0, 1) when there is nothing to go by."""
    if total <= 0:
        return 0.0, 1.0
    share = wins / total
    centre = share + Z95 * Z95 / (2 * total)
    spread = Z95 * math.sqrt(share * (1 - share) / total + Z95 * Z95 / (4 * total * total))
    scale = 1 + Z95 * Z95 / total
    # Rounding must not put the share itself outside its interval.
    return min(share, max(0.0, (centre - spread) / scale)), max(share, min(1.0, (centre + spread) / scale))


def mean_interval(values):
    values = [float(v) for v in values]
    if not values:
        return None, None, None
    mean = sum(values) / len(values)
    if len(values) < FEWEST_FOR_INTERVAL:
        return mean, None, None
    variance = sum((v - mean) ** 2 for v in values) / (len(values) - 1)
    half = Z95 * math.sqrt(variance / len(values))
    return mean, mean - half, mean + half


def load(out_dir):
    """Two tables: one row per campaign, one per mission a campaign started."""
    runs_dir = os.path.join(out_dir, "runs")
    campaigns, missions = [], []
    for name in sorted(os.listdir(runs_dir)) if os.path.isdir(runs_dir) else []:
        if not name.endswith(".json"):
            continue
        try:
            with open(os.path.join(runs_dir, name), encoding="utf-8") as file:
                result = json.load(file)
            task = result["task"]
            parsed = timeline.parse(result["report"])
        except (OSError, ValueError, KeyError, TypeError):
            continue
        key = name[:-len(".json")]
        base = {"campaign": key, "skill": task.get("skill"), "mount": task.get("mount") or 1,
                "ads_profile": task.get("ads") or "none", "seed": task.get("seed")}
        rows = parsed["missions"]
        campaigns.append(dict(base, seconds=parsed["seconds"], wall=result.get("wall_seconds", 0),
                              coins=sum(r["coins"] for r in rows), ads=sum(r["ads"] for r in rows),
                              won=sum(1 for r in rows if r["won"]),
                              coin_times=_coin_times(rows)))
        for row in rows:
            missions.append(dict(base, mission=row["mission"], won=row["won"], tries=row["tries"],
                                 seconds=row["seconds"], coins=row["coins"], ads=row["ads"],
                                 deaths=row["causes"].count("death"), causes=row["causes"]))
    return pd.DataFrame(campaigns), pd.DataFrame(missions)


def _coin_times(rows):
    """When in the session each mount's price was first earned (seconds), else None."""
    total, reached = 0, {}
    for row in rows:
        total += row["coins"]
        for mount, price in MOUNT_PRICES.items():
            if mount not in reached and total >= price:
                reached[mount] = row["end"]
    return {str(m): reached.get(m) for m in MOUNT_PRICES}


def mission_table(missions):
    """Per mission and skill: win rate and interval, tries, time, failures, deaths."""
    out = []
    if missions.empty:
        return out
    for (skill, mission), group in missions.groupby(["skill", "mission"]):
        wins = int(group["won"].sum())
        total = len(group)
        low, high = wilson(wins, total)
        won = group[group["won"]]
        causes = {}
        for listed in group["causes"]:
            for cause in listed:
                causes[cause] = causes.get(cause, 0) + 1
        tries_mean, tries_low, tries_high = mean_interval(won["tries"])
        time_mean, time_low, time_high = mean_interval(won["seconds"])
        out.append({
            "skill": skill, "mission": int(mission), "campaigns": total, "wins": wins,
            "win_rate": wins / total, "win_low": low, "win_high": high,
            "first_try_rate": float((won["tries"] == 1).sum()) / total,
            "tries_mean": tries_mean, "tries_low": tries_low, "tries_high": tries_high,
            "time_median": float(won["seconds"].median()) if len(won) else None,
            "time_p90": float(won["seconds"].quantile(0.9)) if len(won) else None,
            "time_mean": time_mean, "time_low": time_low, "time_high": time_high,
            "failures": causes, "deaths": int(group["deaths"].sum()),
            "deaths_per_campaign": float(group["deaths"].sum()) / total,
        })
    return sorted(out, key=lambda row: (skill_rank(row["skill"]), row["mission"]))


def economy(campaigns):
    out = []
    if campaigns.empty:
        return out
    for skill, group in campaigns.groupby("skill"):
        hours = group["seconds"].sum() / 3600.0
        per_hour = [c / (s / 3600.0) for c, s in zip(group["coins"], group["seconds"]) if s > 0]
        ads_hour = [a / (s / 3600.0) for a, s in zip(group["ads"], group["seconds"]) if s > 0]
        coin_mean, coin_low, coin_high = mean_interval(per_hour)
        ads_mean, ads_low, ads_high = mean_interval(group["ads"])
        ads_hour_mean, _, _ = mean_interval(ads_hour)
        affordable = {}
        for mount in MOUNT_PRICES:
            times = [t[str(mount)] for t in group["coin_times"] if t.get(str(mount)) is not None]
            affordable[str(mount)] = {
                "price": MOUNT_PRICES[mount], "share": len(times) / len(group),
                "median_seconds": float(pd.Series(times).median()) if times else None}
        out.append({"skill": skill, "campaigns": len(group), "hours": hours,
                    "coins_per_hour": coin_mean, "coins_per_hour_low": coin_low,
                    "coins_per_hour_high": coin_high, "ads_per_session": ads_mean,
                    "ads_per_session_low": ads_low, "ads_per_session_high": ads_high,
                    "ads_per_hour": ads_hour_mean, "mount_affordable": affordable})
    return sorted(out, key=lambda row: skill_rank(row["skill"]))


def s2_verdicts(missions):
    """Missions the novice does not win within three tries in S2_SHARE of the seeds reaching
    them: "too hard" when most of the lost tries were deaths, else "unreadable" (the way or the
    goal was not found before the clock ran out)."""
    out = []
    for row in missions:
        if row["skill"] != S2_SKILL or row["win_rate"] >= S2_SHARE:
            continue
        deaths = row["failures"].get("death", 0)
        lost = sum(row["failures"].values())
        out.append({"mission": row["mission"], "win_rate": row["win_rate"],
                    "verdict": "too hard" if lost and deaths * 2 > lost else "unreadable",
                    "failures": row["failures"]})
    return out


def s2_undecided(missions):
    """Missions the novice wins often enough but that too few seeds reached to tell."""
    return [{"mission": row["mission"], "campaigns": row["campaigns"], "win_rate": row["win_rate"]}
            for row in missions
            if row["skill"] == S2_SKILL and row["win_rate"] >= S2_SHARE and
            row["campaigns"] < S2_FEWEST]


def summarise(out_dir):
    campaigns, missions = load(out_dir)
    table = mission_table(missions)
    failures_path = os.path.join(out_dir, "failures.json")
    try:
        with open(failures_path, encoding="utf-8") as file:
            failed = json.load(file)
    except (OSError, ValueError):
        failed = []
    skills = sorted(campaigns["skill"].unique(), key=skill_rank) if not campaigns.empty else []
    summary = {
        "campaigns": int(len(campaigns)),
        "skills": skills,
        "failed_tasks": failed,
        "missions": table,
        "economy": economy(campaigns),
        "s2": {"skill": S2_SKILL, "share": S2_SHARE, "below": s2_verdicts(table),
               "undecided": s2_undecided(table),
               "met": S2_SKILL in skills and not s2_verdicts(table) and not s2_undecided(table)
               and len([r for r in table if r["skill"] == S2_SKILL]) == 12},
    }
    return summary, campaigns, missions
