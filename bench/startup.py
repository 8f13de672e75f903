#!/usr/bin/env python3
"""Start-up beside its floor, as whole processes, each ending after its first paint.

    bench/startup.py [BUILD_DIR] [--runs N]

The floor is bare_window (one 970 x 700 Qt window); the editor starts on a catalogue filled to
capacity with its register on the command line. Runs alternate between the two, so a busy
moment of the machine falls on both. Prints real time, CPU time and peak memory (min, median,
max) and the ratios of the medians. QT_QPA_PLATFORM is offscreen unless set.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(cmd, cwd, env):
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    real = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{cmd[0]} ended with status {os.waitstatus_to_exitcode(status)}")
    return {"real ms": real * 1000, "cpu ms": (usage.ru_utime + usage.ru_stime) * 1000, "peak MB": usage.ru_maxrss / 1024}


def summary(name, samples):
    line = f"{name:<12}"
    for key in samples[0]:
        values = sorted(s[key] for s in samples)
        line += f"  {key} {values[0]:7.1f} {statistics.median(values):7.1f} {values[-1]:7.1f}"
    print(line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    env = dict(os.environ, TARYFIK_BENCH_FIRST_PAINT="1")
    env.setdefault("QT_QPA_PLATFORM", "offscreen")

    with tempfile.TemporaryDirectory() as folder:
        # The editor's debug log and tag file go to a home of its own; the font cache stays the user's.
        home = os.path.join(folder, "home")
        os.mkdir(home)
        env.setdefault("XDG_CACHE_HOME", os.path.join(os.path.expanduser("~"), ".cache"))
        env["HOME"] = home
        with open(os.path.join(folder, "einit.inf"), "wb") as f:
            f.write(b"~Pelny=Kasa1#\r\n")
        subprocess.run([os.path.join(build, "make_full_catalogue"), folder, "Pelny", "Kasa1"], check=True)
        bare = [os.path.join(build, "bare_window")]
        editor = [os.path.join(build, "taryfik"), "@@x/Pelny/Kasa1"]
        run(bare, folder, env)  # the first run of each fills the file cache
        run(editor, folder, env)
        samples = {"bare window": [], "editor": []}
        for _ in range(args.runs):
            samples["bare window"].append(run(bare, folder, env))
            samples["editor"].append(run(editor, folder, env))

    print(f"{args.runs} runs each; min median max")
    for name, s in samples.items():
        summary(name, s)
    for key in samples["editor"][0]:
        ratio = statistics.median(s[key] for s in samples["editor"]) / statistics.median(s[key] for s in samples["bare window"])
        print(f"editor / bare window, {key}: {ratio:.2f}x")


if __name__ == "__main__":
    main()
