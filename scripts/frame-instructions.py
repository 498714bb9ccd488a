#!/usr/bin/env python3
"""Instructions per frame of the headless autoplay, a measure the machine's load cannot move.

Runs the game binary under callgrind with a dump before and after every engine frame, so each frame's
own instructions and the autopilot's look before it come apart, then prints the median, the 99th
percentile and their ratio over the frames of play (those the autopilot steered into). The dumps are
read and deleted as they come, so the disk holds only a few at a time.

  scripts/frame-instructions.py build/app/featherfall [--levels 1] [--seed 1] [--keep DIR] [--slowest N]

With --slowest N it also reads every function's instructions in each frame and prints the N functions
whose cost a frame grows most from the median frames (the middle tenth) to the slowest 1%, inclusive
("I": with what they call) and self ("S"): what the slow frames do more of.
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


def read_dump(path, functions=False):
    """The dump's trigger, its total, whether the autopilot steered in it and, with `functions`, each
    function's self and inclusive instructions (keys "S name" and "I name")."""
    trigger, total, steered = "", 0, False
    costs = {}
    fn = callee = None
    call_line = False
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("desc: Trigger:"):
                trigger = line.split(":", 2)[2].strip()
            elif line.startswith("totals:"):
                total = int(line.split()[1])
            elif "Autopilot::Steer" in line:
                steered = True
            if not functions:
                continue
            if line.startswith("fn="):
                fn = line[3:].strip()
            elif line.startswith("cfn="):
                callee = line[4:].strip()
            elif line.startswith("calls="):
                call_line = True
            elif line[:1].isdigit() or line[:1] in "+-*":
                parts = line.split()
                if len(parts) < 2 or fn is None:
                    call_line = False
                    continue
                cost = int(parts[1])
                if call_line:  # the inclusive cost of a call: the caller's, unless it calls itself
                    call_line = False
                    if callee != fn:
                        costs["I " + fn] = costs.get("I " + fn, 0) + cost
                else:
                    costs["S " + fn] = costs.get("S " + fn, 0) + cost
                    costs["I " + fn] = costs.get("I " + fn, 0) + cost
    return trigger, total, steered, costs


def print_slowest(frames, frame_costs, count):
    order = sorted(range(len(frames)), key=lambda i: frames[i])
    n = len(order)
    slowest = order[int(0.99 * (n - 1)):]
    middle = order[int(0.45 * n):int(0.55 * n)] or order[n // 2:n // 2 + 1]

    def mean(group):
        sums = {}
        for i in group:
            for key, cost in frame_costs[i].items():
                sums[key] = sums.get(key, 0) + cost
        return {key: cost / len(group) for key, cost in sums.items()}

    slow, mid = mean(slowest), mean(middle)
    print(f"  the slowest 1% ({len(slowest)} frames, mean {sum(frames[i] for i in slowest) / len(slowest):.0f}) "
          f"against the middle tenth ({len(middle)} frames, mean {sum(frames[i] for i in middle) / len(middle):.0f}), "
          f"instructions a frame:")
    # Leave out what holds the whole frame (main, the runtime's and the engine's frame).
    whole = 0.99 * sum(frames[i] for i in slowest) / len(slowest)
    keys = [k for k in set(slow) | set(mid) if not (k.startswith("I ") and slow.get(k, 0) >= whole)]
    grown = sorted(((slow.get(k, 0) - mid.get(k, 0), k) for k in keys), reverse=True)
    for extra, key in grown[:count]:
        print(f"  {extra:+10.0f}  slowest {slow.get(key, 0):10.0f}  middle {mid.get(key, 0):10.0f}  {key[:140]}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--levels", type=int, default=1)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="a directory for the run's files (default: a temporary one)")
    ap.add_argument("--slowest", type=int, default=0, metavar="N",
                    help="print the N functions that grow most from the median frames to the slowest 1%%")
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
            trigger, total, steered, costs = read_dump(path, functions=args.slowest > 0)
            # Only a frame's own dump keeps its functions (the autopilot's are not compared).
            parts[next_part] = (trigger, total, steered, costs if "dump-after" in trigger else None)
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

    frames, pilots, frame_costs = [], [], []
    previous = None
    for n in sorted(parts):
        trigger, total, steered, costs = parts[n]
        if "dump-after" in trigger and previous is not None and previous[2]:
            frames.append(total)
            pilots.append(previous[1])
            frame_costs.append(costs)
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
    if args.slowest > 0:
        print_slowest(frames, frame_costs, args.slowest)
    if args.keep:
        with open(os.path.join(work, "frames.txt"), "w") as f:
            for fr, pi in zip(frames, pilots):
                f.write(f"{fr} {pi}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
