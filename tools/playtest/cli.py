"""The command line of tools/playtest."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BINARY = os.path.join(HERE, "..", "..", "build", "default", "app", "saddle-patrol")
SKILLS = ["novice", "average", "expert", "perfect"]


def _sweep_parser():
    parser = argparse.ArgumentParser(
        prog="tools/playtest",
        description="Runs campaigns of the autopilot over seeds x skills x mounts x ad faults on a "
                    "Dask cluster and writes the balance report. Also: `report DIR` (write the "
                    "report again), `compare A B` (what moved between two sweeps).")
    parser.add_argument("--runs", type=int, required=True, help="campaigns in all")
    parser.add_argument("--workers", type=int, default=4, help="workers of the local cluster")
    parser.add_argument("--skill", action="append", choices=SKILLS, help="repeatable")
    parser.add_argument("--mount", action="append", type=int, choices=[1, 2, 3], help="repeatable")
    parser.add_argument("--ads", action="append",
                        help="an ad-fault profile passed to the game's --ads, repeatable")
    parser.add_argument("--first-seed", type=int, default=0)
    parser.add_argument("--scheduler", help="tcp://HOST:PORT of an existing Dask scheduler")
    parser.add_argument("--binary", default=DEFAULT_BINARY, help="the saddle-patrol program")
    parser.add_argument("--out", required=True, help="folder of the runs and the report")
    return parser


def main(argv):
    if argv[:1] == ["compare"]:
        if len(argv) != 3:
            print("usage: tools/playtest compare A B (sweep folders or summary.json files)",
                  file=sys.stderr)
            return 2
        import compare
        try:
            lines = compare.compare(argv[1], argv[2])
        except (OSError, ValueError, KeyError) as error:
            print(f"cannot compare: {error}", file=sys.stderr)
            return 2
        print("\n".join(lines) if lines else "nothing moved beyond its 95 % interval")
        return 0
    if argv[:1] == ["report"]:
        if len(argv) != 2:
            print("usage: tools/playtest report DIR", file=sys.stderr)
            return 2
        import report
        summary = report.write(argv[1])
        print(f"report of {summary['campaigns']} campaigns in {summary['report_seconds']:.1f} s")
        return 0
    args = _sweep_parser().parse_args(argv)
    if args.runs < 1 or args.workers < 1:
        print("--runs and --workers must be at least 1", file=sys.stderr)
        return 2
    binary = os.path.abspath(args.binary)
    if not args.scheduler and not os.access(binary, os.X_OK):
        print(f"no game program at {binary} (build it, or pass --binary)", file=sys.stderr)
        return 2
    import report
    import sweep
    tasks = sweep.plan(args.runs, args.skill or ["perfect"], args.mount, args.ads, args.first_seed)
    os.makedirs(args.out, exist_ok=True)
    figures = sweep.run(tasks, binary, args.out, args.workers, args.scheduler)
    summary = report.write(args.out)
    print(f"report of {summary['campaigns']} campaigns in {summary['report_seconds']:.1f} s: "
          f"{os.path.join(args.out, 'report.html')}")
    return 1 if figures["failed"] else 0
