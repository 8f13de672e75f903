#!/usr/bin/env python3
"""Start-up beside its floor, as whole processes, each ending after its first paint on screen.

    bench/startup.py [BUILD_DIR] [--runs N] [--platform offscreen|xcb|both]

The floor is bare_window (one 970 x 700 Qt window); the editor starts on a catalogue filled to
capacity with its register on the command line, in a workspace that holds a year of history
(make_year_history: as yesterday's use left it, so the start's opening of the store, its
checks and the day's thinning all have their work). Runs alternate between the two, so a busy
moment of the machine falls on both; the history is put back as it was before each editor run.

Both programs tell the moment of their first paint, their CPU time and peak memory then; the
figures "to first paint" are those, against the moment the script started the process. On
xcb the paint counts once the window is mapped and exposed (a private Xvfb, started here).
The "whole process" figures add the exit. Prints min, median and max of each and the ratios
of the medians. The default platform is both, one after the other (xcb only where Xvfb is).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(cmd, cwd, env):
    start = time.monotonic_ns()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(proc.pid, 0)
    end = time.monotonic_ns()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{cmd[0]} ended with status {os.waitstatus_to_exitcode(status)}")
    line = next((l for l in out.splitlines() if l.startswith("first paint: ")), None)
    if line is None:
        sys.exit(f"{cmd[0]} told no first paint")
    # "first paint: <monotonic> ns, cpu <ms> ms, peak <MB> MB"
    fields = line[len("first paint: "):].replace(",", "").split()
    painted, cpu, peak = int(fields[0]), float(fields[3]), float(fields[6])
    return {
        "paint real ms": (painted - start) / 1e6,
        "paint cpu ms": cpu,
        "paint peak MB": peak,
        "whole real ms": (end - start) / 1e6,
        "whole cpu ms": (usage.ru_utime + usage.ru_stime) * 1000,
        "whole peak MB": usage.ru_maxrss / 1024,
    }


def summary(name, samples):
    for group in ("paint", "whole"):
        line = f"{name:<12} {'to first paint' if group == 'paint' else 'whole process':<15}"
        for key in samples[0]:
            if not key.startswith(group):
                continue
            values = sorted(s[key] for s in samples)
            line += f"  {key[len(group) + 1:]} {values[0]:6.1f} {statistics.median(values):6.1f} {values[-1]:6.1f}"
        print(line)


def start_xvfb():
    """A private X server; returns (process, display) or (None, None) without Xvfb."""
    if not shutil.which("Xvfb"):
        return None, None
    r, w = os.pipe()
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.strip():
        proc.kill()
        return None, None
    return proc, ":" + number.decode().strip()


def measure(platform, args, build, folder, base_env, history, saved):
    env = dict(base_env, QT_QPA_PLATFORM=platform)
    xvfb = None
    if platform == "xcb":
        xvfb, display = start_xvfb()
        if xvfb is None:
            print("xcb: no Xvfb here, not measured")
            return
        env["DISPLAY"] = display
    try:
        bare = [os.path.join(build, "bare_window")]
        editor = [os.path.join(build, "taryfik"), "@@x/Pelny/Kasa1"]

        def editor_run():
            for suffix in ("-wal", "-shm"):
                if os.path.exists(history + suffix):
                    os.remove(history + suffix)
            shutil.copyfile(saved, history)
            return run(editor, folder, env)

        run(bare, folder, env)  # the first run of each fills the file cache
        editor_run()
        samples = {"bare window": [], "editor": []}
        for _ in range(args.runs):
            samples["bare window"].append(run(bare, folder, env))
            samples["editor"].append(editor_run())
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()

    print(f"{platform}: {args.runs} runs each; min median max")
    for name, s in samples.items():
        summary(name, s)
    for key in samples["editor"][0]:
        ratio = statistics.median(s[key] for s in samples["editor"]) / statistics.median(
            s[key] for s in samples["bare window"])
        print(f"{platform} editor / bare window, {key}: {ratio:.2f}x")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--platform", choices=("offscreen", "xcb", "both"), default="both")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    env = dict(os.environ, TARYFIK_BENCH_FIRST_PAINT="1")
    env.pop("DISPLAY", None)

    with tempfile.TemporaryDirectory() as folder:
        # The editor's debug log and tag file go to a home of its own; the font cache stays the user's.
        home = os.path.join(folder, "home")
        os.mkdir(home)
        env.setdefault("XDG_CACHE_HOME", os.path.join(os.path.expanduser("~"), ".cache"))
        env["HOME"] = home
        with open(os.path.join(folder, "einit.inf"), "wb") as f:
            f.write(b"~Pelny=Kasa1#\r\n")
        subprocess.run([os.path.join(build, "make_full_catalogue"), folder, "Pelny", "Kasa1"], check=True)
        subprocess.run([os.path.join(build, "make_year_history"), folder, "Pelny", "Kasa1"], check=True)
        history = os.path.join(folder, "historia.db")
        saved = os.path.join(folder, "historia.db.rok")
        shutil.copyfile(history, saved)
        print(f"history: {os.path.getsize(history) / 1e6:.1f} MB")
        for platform in (("offscreen", "xcb") if args.platform == "both" else (args.platform,)):
            measure(platform, args, build, folder, env, history, saved)


if __name__ == "__main__":
    main()
