"""One campaign of a sweep, run on a Dask worker as its own game process."""
import os
import shutil
import subprocess
import tempfile
import time

import timeline

# A campaign that is still playing after this long is stuck: the task fails and is retried.
TIMEOUT_SECONDS = 600


class CampaignFailed(RuntimeError):
    """The game could not play the campaign to its end (bad arguments, a crash, no report)."""


def command(binary, task, report, data_dir):
    """The game's command line: a list of arguments, never a shell line."""
    args = [binary, "campaign", "--seed", str(task["seed"]), "--skill", task["skill"],
            "--report", report, "--data-dir", data_dir]
    if task.get("mount"):
        args += ["--mount", str(task["mount"])]
    if task.get("ads"):
        args += ["--ads", task["ads"]]
    return args


def run(binary, task):
    """Plays one campaign in a fresh data folder of its own; returns its report and figures.

    Exit status 0 (all won) and 1 (a mission lost) are results; anything else, a report without
    its end line, or a run past the timeout raises, so that the scheduler retries the task."""
    work = tempfile.mkdtemp(prefix="sp-playtest-")
    try:
        report = os.path.join(work, "report.jsonl")
        data_dir = os.path.join(work, "data")
        started = time.monotonic()
        try:
            done = subprocess.run(command(binary, task, report, data_dir), stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=TIMEOUT_SECONDS, check=False)
        except subprocess.TimeoutExpired as error:
            raise CampaignFailed(f"still playing after {TIMEOUT_SECONDS} s") from error
        except OSError as error:
            raise CampaignFailed(f"cannot start {binary}: {error}") from error
        wall = time.monotonic() - started
        output = done.stdout.decode("utf-8", "replace")
        if done.returncode not in (0, 1):
            tail = output.strip().splitlines()[-3:]
            raise CampaignFailed(f"exit status {done.returncode}: {' / '.join(tail)}")
        try:
            with open(report, encoding="utf-8", errors="replace") as file:
                text = file.read()
        except OSError as error:
            raise CampaignFailed(f"no report: {error}") from error
        parsed = timeline.parse(text)
        if not parsed["finished"]:
            raise CampaignFailed("the report has no end line")
        return {"task": task, "exit": done.returncode, "wall_seconds": wall, "report": text}
    finally:
        shutil.rmtree(work, ignore_errors=True)
