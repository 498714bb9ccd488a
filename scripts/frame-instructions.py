#!/usr/bin/env python3
"""Instructions per frame of the headless autoplay, a measure the machine's load cannot move.

Runs the game binary under callgrind with a dump before and after every engine frame, so each frame's
own instructions and the autopilot's look before it come apart, then prints the median, the 99th
percentile and their ratio over the frames of play (those the autopilot steered into). The dumps are
read and deleted as they come, so the disk holds only a few at a time.

  scripts/frame-instructions.py build/app/featherfall [--levels 1] [--seed 1] [--keep DIR]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def percentile(sorted_values, p):
    if not sorted_values:
        return 0
    return sorted_values[int(p * (len(sorted_values) - 1))]


def read_dump(path):
    trigger, total, steered = "", 0, False
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("desc: Trigger:"):
                trigger = line.split(":", 2)[2].strip()
            elif line.startswith("totals:"):
                total = int(line.split()[1])
            elif "Autopilot::Steer" in line:
                steered = True
    return trigger, total, steered


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--levels", type=int, default=1)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="a directory for the run's files (default: a temporary one)")
    args = ap.parse_args()
    work = args.keep or tempfile.mkdtemp(prefix="frame-instructions-")
    os.makedirs(work, exist_ok=True)
    out = os.path.join(work, "cg.out")
    cmd = ["valgrind", "--tool=callgrind", "--dump-instr=no", "--compress-strings=no",
           "--dump-before=ff::Engine::Frame(double)", "--dump-after=ff::Engine::Frame(double)",
           "--callgrind-out-file=" + out, args.binary, "--headless", "--autoplay",
           "--levels", str(args.levels), "--seed", str(args.seed),
           "--events", os.path.join(work, "events"), "--data-dir", os.path.join(work, "data")]
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pattern = re.compile(r"cg\.out\.(\d+)$")
    parts = {}
    next_part = 1

    def collect(final):
        nonlocal next_part
        while True:
            path = f"{out}.{next_part}"
            following = f"{out}.{next_part + 1}"
            # A dump is complete once the next one has been started (or the run has ended).
            if not os.path.exists(path) or (not final and not os.path.exists(following)):
                return
            parts[next_part] = read_dump(path)
            os.remove(path)
            next_part += 1

    while proc.poll() is None:
        collect(False)
        try:
            proc.wait(timeout=0.5)
        except subprocess.TimeoutExpired:
            pass
    collect(True)
    for name in os.listdir(work):
        if pattern.search(name):
            os.remove(os.path.join(work, name))

    frames, pilots = [], []
    previous = None
    for n in sorted(parts):
        trigger, total, steered = parts[n]
        if "dump-after" in trigger and previous is not None and previous[2]:
            frames.append(total)
            pilots.append(previous[1])
        previous = parts[n]
    if not frames:
        print("no frames of play found", file=sys.stderr)
        return 1
    frames_sorted, pilots_sorted = sorted(frames), sorted(pilots)
    both = sorted(f + p for f, p in zip(frames, pilots))
    med, p99 = percentile(frames_sorted, 0.5), percentile(frames_sorted, 0.99)
    print(f"{len(frames)} frames of play, instructions a frame: median {med}, p99 {p99}, "
          f"p99/median {p99 / med:.2f}; max {frames_sorted[-1]}")
    pm, pp = percentile(pilots_sorted, 0.5), percentile(pilots_sorted, 0.99)
    print(f"  the autopilot's look before each: median {pm}, p99 {pp}, mean {sum(pilots) / len(pilots):.0f}; "
          f"the frame's mean {sum(frames) / len(frames):.0f}")
    bm, bp = percentile(both, 0.5), percentile(both, 0.99)
    print(f"  frame and autopilot together: median {bm}, p99 {bp}, p99/median {bp / bm:.2f}")
    if args.keep:
        with open(os.path.join(work, "frames.txt"), "w") as f:
            for fr, pi in zip(frames, pilots):
                f.write(f"{fr} {pi}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
