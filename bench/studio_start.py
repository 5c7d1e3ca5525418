#!/usr/bin/python3
"""Times the studio's start to its first painted frame against a minimal Qt Widgets window.

    bench/studio_start.py BUILD_DIR [--rounds N] [--platform offscreen|xcb|both] [--display N]

Both programs quit once their window has painted its first frame: bench/studio_start's
minimal_window by itself, orlanda3d when ORLANDA_QUIT_AFTER_FIRST_FRAME=1. Both then print
"first-frame MONOTONIC_NS CPU_NS": the steady clock when the frame was done and the processor
time spent until then, so the start is measured to its first frame (from just before the
process is spawned) as well as over the whole process, exit included. Quitting right after
the first frame, the studio never does the work it leaves until after that frame (asking the
icon theme, giving the window its icon): neither measure counts it. Each round runs
both once, alternating which goes first, so a machine that is busy now and then slows both
alike. Each side has a HOME, XDG_CONFIG_HOME and TMPDIR of its own (the studio's settings
and its single-instance socket stay out of the user's). For xcb an Xvfb of our own runs on
display :N (default 97). Prints, for both measures, the median wall and CPU time (user +
system) of each side and the median of the per-round ratios studio / minimal, next to the
target.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TARGET = 1.3


def run(argv, env):
    """Runs one process; returns ((wall, CPU) to the first frame, (wall, CPU) of the whole
    process), in seconds."""
    # The errors go to a file: a pipe read only at the end could fill and stall the program.
    with tempfile.TemporaryFile() as error_file:
        spawned = time.monotonic_ns()
        start = time.perf_counter()
        process = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=error_file)
        out = process.stdout.read().decode(errors="replace")
        process.stdout.close()
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        error_file.seek(0)
        err = error_file.read().decode(errors="replace")
    code = os.waitstatus_to_exitcode(status)
    process.returncode = code  # reaped by wait4, not by Popen
    if code != 0:
        sys.exit(f"failed ({code}): {' '.join(argv)}\n{err}")
    frame = [line.split() for line in out.splitlines() if line.startswith("first-frame ")]
    if not frame:
        sys.exit(f"no first-frame line from {' '.join(argv)}")
    frame_clock, frame_cpu = int(frame[0][1]), int(frame[0][2])
    return ((frame_clock - spawned) / 1e9, frame_cpu / 1e9), (wall, usage.ru_utime + usage.ru_stime)


def side_env(root, name, platform, display):
    home = os.path.join(root, name)
    for sub in ("config", "tmp"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               TMPDIR=os.path.join(home, "tmp"), QT_QPA_PLATFORM=platform,
               ORLANDA_QUIT_AFTER_FIRST_FRAME="1")
    env.pop("XDG_RUNTIME_DIR", None)
    if display is not None:
        env["DISPLAY"] = f":{display}"
    else:
        env.pop("DISPLAY", None)
    return env


def start_xvfb(display):
    socket = f"/tmp/.X11-unix/X{display}"
    if os.path.exists(socket):
        sys.exit(f"display :{display} is in use; pick another with --display")
    server = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists(socket):
            return server
        time.sleep(0.05)
    server.kill()
    sys.exit(f"Xvfb did not start on :{display}")


def measure(studio, minimal, platform, display, rounds, root):
    sides = {
        "studio": ([studio], side_env(root, f"studio-{platform}", platform, display)),
        "minimal": ([minimal], side_env(root, f"minimal-{platform}", platform, display)),
    }
    for argv, env in sides.values():  # warm the page cache and the font cache
        run(argv, env)
    times = {name: [] for name in sides}
    for n in range(rounds):
        order = ["studio", "minimal"] if n % 2 == 0 else ["minimal", "studio"]
        for name in order:
            times[name].append(run(*sides[name]))
    print(f"{platform}: {rounds} rounds")
    for measure, label in ((0, "to the first frame"), (1, "whole process")):
        print(f"  {label}")
        studio = [t[measure] for t in times["studio"]]
        minimal = [t[measure] for t in times["minimal"]]
        for name, side in (("studio", studio), ("minimal", minimal)):
            wall = statistics.median(t[0] for t in side) * 1000
            cpu = statistics.median(t[1] for t in side) * 1000
            print(f"    {name:8} wall {wall:7.1f} ms   cpu {cpu:7.1f} ms")
        wall_ratio = statistics.median(s[0] / m[0] for s, m in zip(studio, minimal))
        cpu_ratio = statistics.median(s[1] / m[1] for s, m in zip(studio, minimal))
        print(f"    studio / minimal: wall {wall_ratio:.2f}x   cpu {cpu_ratio:.2f}x   "
              f"(target <= {TARGET}x)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--platform", choices=["offscreen", "xcb", "both"], default="both")
    parser.add_argument("--display", type=int, default=97)
    args = parser.parse_args()
    studio = os.path.join(args.build_dir, "app", "orlanda3d")
    minimal = os.path.join(args.build_dir, "bench", "studio_start", "minimal_window")
    for program in (studio, minimal):
        if not os.access(program, os.X_OK):
            sys.exit(f"missing {program}: build the project first")
    print(f"load average before: {os.getloadavg()[0]:.2f} on {os.cpu_count()} cores")
    root = tempfile.mkdtemp(prefix="studio-start-")
    try:
        if args.platform in ("offscreen", "both"):
            measure(studio, minimal, "offscreen", None, args.rounds, root)
        if args.platform in ("xcb", "both"):
            if not shutil.which("Xvfb"):
                sys.exit("Xvfb is missing (Debian package xvfb)")
            server = start_xvfb(args.display)
            try:
                measure(studio, minimal, "xcb", args.display, args.rounds, root)
            finally:
                server.terminate()
                server.wait()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print(f"load average after: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
