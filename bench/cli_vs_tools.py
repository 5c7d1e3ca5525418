#!/usr/bin/python3
"""Times whole orlanda-cli processes against the common tools doing the same work.

    bench/cli_vs_tools.py BUILD_DIR [--rounds N] [CASE...]

Each round runs our side and the other side once, alternating which goes first, so a
machine that is busy now and then slows both alike. Prints, per case, the median wall and
CPU time (user + system of the process and its children) of each side and the median of
the per-round ratios ours / theirs, next to the target. Cases:

  resave    o2d resave of a 100-layer 256x256 picture project   vs  zip -6 of its entries
  info      o2d info of that project                            vs  unzip -p of the archive
  ico-info  ico info of a five-size icon                         vs  ImageMagick identify
  ico-make  ico make of a five-size icon from PNG files          vs  ImageMagick convert
  batch     batch making 20 five-size icons in one process       vs  a convert loop, and
                                                                     Pillow in one process
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from PIL import Image

SIZES = [16, 24, 32, 48, 255]


def run(argv, cwd=None, stdout=subprocess.DEVNULL):
    """Runs one process; returns (wall seconds, CPU seconds)."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    err = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        sys.exit(f"failed ({process.returncode}): {' '.join(argv)}\n{err}")
    return wall, usage.ru_utime + usage.ru_stime


def run_all(commands, cwd=None):
    wall = cpu = 0.0
    for argv in commands:
        w, c = run(argv, cwd)
        wall += w
        cpu += c
    return wall, cpu


def make_pictures(folder, count=1):
    """Five PNG pictures per set, in sizes 16 to 255, with some transparent pixels."""
    sets = []
    for n in range(count):
        names = []
        for size in SIZES:
            picture = Image.new("RGBA", (size, size))
            pixels = picture.load()
            for y in range(size):
                for x in range(size):
                    alpha = 0 if (x + y + n) % 7 == 0 else 255
                    pixels[x, y] = (x * 255 // size, y * 255 // size, (x ^ y ^ n) & 255, alpha)
            name = os.path.join(folder, f"p{n}_{size}.png")
            picture.save(name)
            names.append(name)
        sets.append(names)
    return sets


PILLOW_MANY = r"""
import sys
from PIL import Image
out, sets = sys.argv[1], [s.split(",") for s in sys.argv[2:]]
for n, names in enumerate(sets):
    pictures = [Image.open(p) for p in names]
    pictures[-1].save(f"{out}/pil{n}.ico", sizes=[p.size for p in pictures],
                      append_images=pictures[:-1], bitmap_format="bmp")
"""


def cases(build, work):
    cli = os.path.join(build, "app", "orlanda-cli")
    sample_tool = os.path.join(build, "bench", "projectfile", "bench_sample_o2d")
    convert = shutil.which("convert-im6.q16") or shutil.which("convert")
    identify = shutil.which("identify-im6.q16") or shutil.which("identify")

    project = os.path.join(work, "sample.o2d")
    run([sample_tool, project, "100"])
    entries = os.path.join(work, "entries")
    os.mkdir(entries)
    run(["unzip", "-q", project, "-d", entries])
    names = sorted(os.listdir(entries))
    pictures = make_pictures(work, 20)
    icon = os.path.join(work, "ours.ico")
    run([cli, "ico", "make", icon] + pictures[0])

    batch_file = os.path.join(work, "batch.txt")
    with open(batch_file, "w") as f:
        for n, names_n in enumerate(pictures):
            f.write(" ".join(["ico", "make", os.path.join(work, f"b{n}.ico")] + names_n) + "\n")

    def resave_zip():
        target = os.path.join(work, "out.zip")
        if os.path.exists(target):
            os.remove(target)
        return run(["zip", "-6", "-q", "-X", target] + names, cwd=entries)

    return {
        "resave": ("<= 0.6", lambda: run([cli, "o2d", "resave", project,
                                          os.path.join(work, "out.o2d")]),
                   {"zip -6": resave_zip}),
        "info": ("<= 0.5", lambda: run([cli, "o2d", "info", project]),
                 {"unzip -p": lambda: run(["unzip", "-p", project])}),
        "ico-info": ("<= 1.0", lambda: run([cli, "ico", "info", icon]),
                     {"identify": lambda: run([identify, icon])}),
        "ico-make": ("<= 1.0", lambda: run([cli, "ico", "make", os.path.join(work, "m.ico")]
                                           + pictures[0]),
                     {"convert": lambda: run([convert] + pictures[0]
                                             + [os.path.join(work, "c.ico")])}),
        "batch": ("<= 0.33", lambda: run([cli, "batch", batch_file]),
                  {"convert loop": lambda: run_all(
                      [[convert] + p + [os.path.join(work, f"c{n}.ico")]
                       for n, p in enumerate(pictures)]),
                   "Pillow": lambda: run([sys.executable, "-c", PILLOW_MANY, work]
                                         + [",".join(p) for p in pictures])}),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("case", nargs="*")
    options = parser.parse_intermixed_args()
    with tempfile.TemporaryDirectory(prefix="orlanda-bench-") as work:
        table = cases(os.path.abspath(options.build), work)
        for name in options.case or table:
            target, ours, others = table[name]
            for other, theirs in others.items():
                rows = []
                for r in range(options.rounds):
                    if r % 2:
                        b = theirs()
                        a = ours()
                    else:
                        a = ours()
                        b = theirs()
                    rows.append((a, b))
                wall_a = statistics.median(a[0] for a, _ in rows)
                wall_b = statistics.median(b[0] for _, b in rows)
                cpu_a = statistics.median(a[1] for a, _ in rows)
                cpu_b = statistics.median(b[1] for _, b in rows)
                wall_ratio = statistics.median(a[0] / b[0] for a, b in rows)
                cpu_ratio = statistics.median(a[1] / max(b[1], 1e-4) for a, b in rows)
                print(f"{name:9} vs {other:13} wall {wall_a * 1000:7.1f} / {wall_b * 1000:7.1f} ms"
                      f" = {wall_ratio:5.2f}x   CPU {cpu_a * 1000:7.1f} / {cpu_b * 1000:7.1f} ms"
                      f" = {cpu_ratio:5.2f}x   (target {target})", flush=True)


if __name__ == "__main__":
    main()
