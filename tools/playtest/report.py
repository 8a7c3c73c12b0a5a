"""Writes the balance report of a sweep: DIR/report.html, its PNG plots beside it, DIR/summary.json."""
import html
import json
import os
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402

import figures  # noqa: E402

PLOTS = {
    "win_rate.png": "Win rate within three tries, by mission and skill (95 % interval)",
    "difficulty.png": "Difficulty curve: share won on the first try and mean tries to win",
    "time_to_win.png": "Time to win: median and 90th percentile (seconds)",
    "failures.png": "Causes of lost tries, by mission (all skills)",
    "coins.png": "Coins earned over the session, with the mounts' prices",
    "ads.png": "Ads shown per session, by skill",
}
SECTIONS = ["Win rate", "Difficulty curve", "Time to win", "Causes of failure", "Deaths",
            "Coin economy", "Ads", "Too hard or unreadable", "Failed tasks"]


def _by_skill(table):
    """The rows of each skill by mission, the skills from novice up."""
    frame = pd.DataFrame(table)
    if not len(frame):
        return {}
    groups = {skill: group.sort_values("mission") for skill, group in frame.groupby("skill")}
    return {skill: groups[skill] for skill in sorted(groups, key=figures.skill_rank)}


def _plot_win_rate(table, path):
    fig, ax = plt.subplots(figsize=(8, 4))
    for skill, group in _by_skill(table).items():
        low = (group["win_rate"] - group["win_low"]).clip(lower=0)
        high = (group["win_high"] - group["win_rate"]).clip(lower=0)
        ax.errorbar(group["mission"], group["win_rate"], yerr=[low, high], marker="o", capsize=3,
                    label=skill)
    ax.axhline(figures.S2_SHARE, color="grey", linestyle="--", linewidth=1)
    ax.set(xlabel="mission", ylabel="win rate", ylim=(0, 1.05), xticks=range(1, 13))
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def _plot_difficulty(table, path):
    fig, (left, right) = plt.subplots(1, 2, figsize=(10, 4))
    for skill, group in _by_skill(table).items():
        left.plot(group["mission"], group["first_try_rate"], marker="o", label=skill)
        right.plot(group["mission"], group["tries_mean"], marker="o", label=skill)
    left.set(xlabel="mission", ylabel="won on the first try", ylim=(0, 1.05), xticks=range(1, 13))
    right.set(xlabel="mission", ylabel="mean tries to win", xticks=range(1, 13))
    left.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def _plot_time(table, path):
    fig, ax = plt.subplots(figsize=(8, 4))
    for skill, group in _by_skill(table).items():
        line, = ax.plot(group["mission"], group["time_median"], marker="o", label=f"{skill} median")
        ax.plot(group["mission"], group["time_p90"], linestyle=":", color=line.get_color(),
                label=f"{skill} 90th pct")
    ax.set(xlabel="mission", ylabel="seconds", xticks=range(1, 13))
    ax.legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def _plot_failures(missions, path):
    fig, ax = plt.subplots(figsize=(8, 4))
    counts = {}
    for mission, listed in zip(missions.get("mission", []), missions.get("causes", [])):
        for cause in listed:
            counts.setdefault(cause, {}).setdefault(mission, 0)
            counts[cause][mission] += 1
    bottom = [0] * 12
    for cause, per in sorted(counts.items()):
        heights = [per.get(m, 0) for m in range(1, 13)]
        ax.bar(range(1, 13), heights, bottom=bottom, label=cause)
        bottom = [b + h for b, h in zip(bottom, heights)]
    ax.set(xlabel="mission", ylabel="lost tries", xticks=range(1, 13))
    if counts:
        ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def _plot_coins(missions, path):
    fig, ax = plt.subplots(figsize=(8, 4))
    if len(missions):
        for skill, group in sorted(missions.groupby("skill"), key=lambda kv: figures.skill_rank(kv[0])):
            per = group.groupby("mission")[["coins", "seconds"]].mean().sort_index()
            ax.plot(per["seconds"].cumsum() / 60, per["coins"].cumsum(), marker="o", label=skill)
    for mount, price in figures.MOUNT_PRICES.items():
        ax.axhline(price, color="grey", linestyle="--", linewidth=1)
        ax.text(0, price, f"mount {mount}", fontsize=7, va="bottom")
    ax.set(xlabel="minutes of play (mean per mission)", ylabel="coins earned")
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def _plot_ads(campaigns, path):
    fig, ax = plt.subplots(figsize=(8, 4))
    if len(campaigns):
        groups = sorted(((skill, group["ads"]) for skill, group in campaigns.groupby("skill")),
                        key=lambda kv: figures.skill_rank(kv[0]))
        ax.boxplot([g for _, g in groups], labels=[s for s, _ in groups])
    ax.set(ylabel="ads per session")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def _table(rows, columns):
    head = "".join(f"<th>{html.escape(c)}</th>" for c in columns)
    body = ""
    for row in rows:
        body += "<tr>" + "".join(f"<td>{html.escape(_cell(row.get(c)))}</td>" for c in columns) + "</tr>"
    return f"<table><tr>{head}</tr>{body}</table>"


def _cell(value):
    if value is None:
        return "–"
    if isinstance(value, float):
        return f"{value:.3g}"
    if isinstance(value, dict):
        return ", ".join(f"{k}: {_cell(v)}" for k, v in value.items()) or "–"
    return str(value)


def _html(summary):
    missions = summary["missions"]
    for row in missions:
        row["win rate (95 %)"] = f"{row['win_rate']:.2f} ({row['win_low']:.2f}–{row['win_high']:.2f})"
    parts = [f"<h1>Balance report</h1><p>{summary['campaigns']} campaigns; skills "
             f"{html.escape(', '.join(summary['skills']))}.</p>"]
    sections = {
        "Win rate": _table(missions, ["skill", "mission", "campaigns", "win rate (95 %)"]),
        "Difficulty curve": _table(missions, ["skill", "mission", "first_try_rate", "tries_mean"]),
        "Time to win": _table(missions, ["skill", "mission", "time_median", "time_p90"]),
        "Causes of failure": _table(missions, ["skill", "mission", "failures"]),
        "Deaths": _table(missions, ["skill", "mission", "deaths", "deaths_per_campaign"]),
        "Coin economy": _table(summary["economy"], ["skill", "campaigns", "hours", "coins_per_hour",
                                                    "mount_affordable"]),
        "Ads": _table(summary["economy"], ["skill", "ads_per_session", "ads_per_hour"]),
        "Too hard or unreadable": _table(summary["s2"]["below"], ["mission", "win_rate", "verdict",
                                                                   "failures"])
        if summary["s2"]["below"] else "<p>None of the missions judged.</p>",
        "Failed tasks": _table(summary["failed_tasks"], ["key", "error"])
        if summary["failed_tasks"] else "<p>None.</p>",
    }
    images = {"Win rate": "win_rate.png", "Difficulty curve": "difficulty.png",
              "Time to win": "time_to_win.png", "Causes of failure": "failures.png",
              "Coin economy": "coins.png", "Ads": "ads.png"}
    undecided = summary["s2"]["undecided"]
    if undecided:
        sections["Too hard or unreadable"] += (
            f"<p>Reached by fewer than {figures.S2_FEWEST} seeds, not judged: " +
            ", ".join(f"mission {r['mission']} ({r['campaigns']})" for r in undecided) + ".</p>")
    for name in SECTIONS:
        parts.append(f'<h2 id="{name.lower().replace(" ", "-")}">{html.escape(name)}</h2>')
        if name in images:
            parts.append(f'<img src="{images[name]}" alt="{html.escape(PLOTS[images[name]])}">')
        parts.append(sections[name])
    style = "body{font-family:sans-serif}table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:2px 6px}"
    return (f"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Balance report</title>"
            f"<style>{style}</style></head><body>{''.join(parts)}</body></html>\n")


def write(out_dir):
    """Writes the report; returns the summary and the seconds it took."""
    started = time.monotonic()
    summary, campaigns, missions = figures.summarise(out_dir)
    table = summary["missions"]
    _plot_win_rate(table, os.path.join(out_dir, "win_rate.png"))
    _plot_difficulty(table, os.path.join(out_dir, "difficulty.png"))
    _plot_time(table, os.path.join(out_dir, "time_to_win.png"))
    _plot_failures(missions, os.path.join(out_dir, "failures.png"))
    _plot_coins(missions, os.path.join(out_dir, "coins.png"))
    _plot_ads(campaigns, os.path.join(out_dir, "ads.png"))
    summary["report_seconds"] = time.monotonic() - started
    with open(os.path.join(out_dir, "summary.json"), "w", encoding="utf-8") as file:
        json.dump(summary, file, indent=1)
    with open(os.path.join(out_dir, "report.html"), "w", encoding="utf-8") as file:
        file.write(_html(summary))
    return summary
