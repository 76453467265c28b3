#!/usr/bin/env python3
"""Start-up of the program against a one-window floor, alternated in one run.

Each launch runs with CORVALUME_FIRST_PAINT set, so the process prints the
monotonic clock at the first paint of its first window and ends there. Time is
from just before exec to that paint; memory is the child's peak resident size.
Under Xvfb (DISPLAY set) the xcb platform is used, offscreen otherwise.

  bench/startup_vs_floor.py [--pairs 25] [--bin build/bin]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def launch(exe, cwd, env):
    t0 = time.monotonic_ns()
    p = subprocess.Popen([exe], cwd=cwd, env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
    out = p.stdout.read().decode()
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    stamp = [l for l in out.splitlines() if l.startswith("first-paint ")]
    if not stamp:
        sys.exit(f"{exe}: no first paint (exit {p.returncode})")
    return (int(stamp[0].split()[1]) - t0) / 1e6, usage.ru_maxrss / 1024.0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--pairs", type=int, default=25)
    ap.add_argument("--bin", default=os.path.join(here, "..", "build", "bin"))
    args = ap.parse_args()
    program = os.path.abspath(os.path.join(args.bin, "corvalume"))
    floor = os.path.abspath(os.path.join(args.bin, "startup_floor"))

    env = dict(os.environ, CORVALUME_FIRST_PAINT="1")
    env.setdefault("LANG", "it_IT.UTF-8")
    env.setdefault("LC_ALL", "it_IT.UTF-8")
    env["QT_QPA_PLATFORM"] = "xcb" if env.get("DISPLAY") else "offscreen"

    # The program runs from a copy of its folder, so that nothing it keeps
    # there (the password store among it) is touched by the measurement.
    with tempfile.TemporaryDirectory(prefix="corvalume-startup-") as tmp:
        folder = os.path.join(tmp, "bin")
        shutil.copytree(os.path.dirname(program), folder,
                        ignore=shutil.ignore_patterns("tst_*", "bench_*"))
        program_copy = os.path.join(folder, "corvalume")
        launch(floor, tmp, env)  # warm the caches for both
        launch(program_copy, folder, env)
        rows = []
        for _ in range(args.pairs):
            f = launch(floor, tmp, env)
            c = launch(program_copy, folder, env)
            rows.append((f, c))

    ft = statistics.median(r[0][0] for r in rows)
    ct = statistics.median(r[1][0] for r in rows)
    fm = statistics.median(r[0][1] for r in rows)
    cm = statistics.median(r[1][1] for r in rows)
    rt = statistics.median(r[1][0] / r[0][0] for r in rows)
    rm = statistics.median(r[1][1] / r[0][1] for r in rows)
    print(f"platform {env['QT_QPA_PLATFORM']}, {args.pairs} pairs")
    print(f"first paint  floor {ft:7.1f} ms  corvalume {ct:7.1f} ms  ratio {rt:.2f}")
    print(f"peak memory  floor {fm:7.1f} MB  corvalume {cm:7.1f} MB  ratio {rm:.2f}")


if __name__ == "__main__":
    main()
