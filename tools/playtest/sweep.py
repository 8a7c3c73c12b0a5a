"""Runs a sweep: N campaigns over seeds x skills x mounts x ad-fault profiles on a Dask cluster.

Every finished campaign is written to DIR/runs/<task>.json at once, so a sweep that is stopped
keeps what it finished and the same command later runs only the rest. A task that fails is
retried by the scheduler (also when its worker dies); one that still fails is listed in
DIR/failures.json and the sweep's exit status is 1.
"""
import itertools
import json
import os
import time

import campaign_task

RETRIES = 2


def task_key(task):
    ads = task["ads"].replace(" ", "_") if task.get("ads") else "noads"
    mount = task.get("mount") or 1
    return f"{task['skill']}-m{mount}-{ads}-s{task['seed']}"


def plan(runs, skills, mounts, ads_profiles, first_seed=0):
    """N tasks: the combinations in turn, each round on the next seed."""
    combos = list(itertools.product(skills, mounts or [None], ads_profiles or [None]))
    tasks = []
    for index in range(runs):
        skill, mount, ads = combos[index % len(combos)]
        tasks.append({"seed": first_seed + index // len(combos), "skill": skill, "mount": mount,
                      "ads": ads})
    return tasks


def _write_json(path, value):
    temporary = path + ".part"
    with open(temporary, "w", encoding="utf-8") as file:
        json.dump(value, file)
    os.replace(temporary, path)


def finished_keys(runs_dir):
    keys = set()
    if os.path.isdir(runs_dir):
        for name in os.listdir(runs_dir):
            if name.endswith(".json"):
                keys.add(name[:-len(".json")])
    return keys


def start_client(workers, scheduler):
    from distributed import Client, LocalCluster
    if scheduler:
        # An existing cluster: only connected to. Its workers get the task's code from here.
        client = Client(scheduler)
        here = os.path.dirname(os.path.abspath(__file__))
        for module in ("timeline.py", "campaign_task.py"):
            client.upload_file(os.path.join(here, module))
        return client, None
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                           dashboard_address=":0", silence_logs=40)
    return Client(cluster), cluster


def run(tasks, binary, out_dir, workers, scheduler=None, log=print, client=None):
    """Runs the tasks not yet finished in out_dir; returns a dict of figures about the run."""
    from distributed import as_completed
    runs_dir = os.path.join(out_dir, "runs")
    os.makedirs(runs_dir, exist_ok=True)
    done = finished_keys(runs_dir)
    todo = [task for task in tasks if task_key(task) not in done]
    log(f"{len(tasks)} campaigns, {len(tasks) - len(todo)} already finished, {len(todo)} to run")
    failures = []
    own = client is None
    cluster = None
    if own:
        client, cluster = start_client(workers, scheduler)
    try:
        started = time.monotonic()
        futures = {}
        for task in todo:
            future = client.submit(campaign_task.run, binary, task, key=f"campaign-{task_key(task)}",
                                   retries=RETRIES, pure=False)
            futures[future] = task
        finished = 0
        for future in as_completed(futures):
            task = futures[future]
            if future.status == "finished":
                result = future.result()
                _write_json(os.path.join(runs_dir, task_key(task) + ".json"), result)
                finished += 1
            else:
                error = future.exception()
                failures.append({"task": task, "key": task_key(task), "error": str(error)})
                log(f"failed: {task_key(task)}: {error}")
            future.release()
        seconds = time.monotonic() - started
    finally:
        if own:
            client.close()
            if cluster is not None:
                cluster.close()
    _write_json(os.path.join(out_dir, "failures.json"), failures)
    figures = {"campaigns": len(tasks), "ran": finished, "failed": len(failures),
               "seconds": seconds, "workers": workers}
    _write_json(os.path.join(out_dir, "sweep.json"), figures)
    log(f"ran {finished} campaigns in {seconds:.1f} s, {len(failures)} failed")
    return figures
