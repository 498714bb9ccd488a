#!/usr/bin/env python3
"""Kills the headless autoplayed game with SIGKILL at seeded random moments, restarts it on the same
player record, and checks after every kill that nothing the events logs call written was lost.

  scripts/crash-test.py                 # 10 kills (the short run in ./test)
  scripts/crash-test.py --kills 200     # the long run

The game records an event only after the store write it reports has returned, so the player record
may be one write ahead of the logs (a kill between the write and its log line) but never behind.
The checks, after every kill:
  - coin balance     == sum of "credited" over every "coins_credited" line, or that plus the credit
                        of the one session whose result screen was reached but not yet logged as credited;
  - level            == 1 + won sessions logged ("game_finished", completed), or one more when the
                        last session was won on screen and killed before its log line; and never below
                        a "level" event's level;
  - win / lose count == the logged wins / losses (the same one-write allowance);
  - launch count     == the starts: at least every run whose log shows a built level, at most every
                        process started (a kill before the record is opened counts no launch);
  - the database passes SQLite's integrity check, no run warned about a damaged record and no
    player.db.corrupt-* file appeared (a kill must never cost the player the whole record).
Exits 0 when every check held, 1 otherwise. Only the standard library is used.
"""

import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def default_binary():
    return os.environ.get("FF_FEATHERFALL_BIN") or os.path.join(REPO, "build", "app", "featherfall")


def count_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().count(b"\n")
    except FileNotFoundError:
        return 0


RESULT_SCREENS = (b'"state":"SucessLevel"', b'"state":"FailLevel"')


def count_results(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return 0
    return sum(data.count(marker) for marker in RESULT_SCREENS)


def read_events(path):
    """The events of one run. A last line without its newline was cut by the kill and is not counted:
    the game had not finished reporting it."""
    events = []
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\n")
    complete = lines[:-1]  # the part after the last newline is either empty or cut short
    for number, raw in enumerate(complete, 1):
        if not raw.strip():
            continue
        try:
            events.append(json.loads(raw))
        except ValueError as e:
            raise SystemExit(f"{path}:{number}: not a JSON line ({e}): {raw[:120]!r}")
    return events


def read_record(db_path):
    con = sqlite3.connect(db_path)
    try:
        verdict = con.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(con.execute("SELECT key, value FROM settings").fetchall())
    finally:
        con.close()
    return verdict, rows


class Ledger:
    """What the logs say was written, plus the one write that may be in flight at a kill."""

    def __init__(self):
        self.credited = 0
        self.wins = 0
        self.losses = 0
        self.max_level_built = 0
        self.runs_with_level = 0
        self.last_balance = None
        self.balance_mismatches = []
        # Writes the store took but no log reported (a kill between the two): adopted once seen, since
        # the next run starts from the store.
        self.unlogged = {"coin": 0, "level": 0, "win_count": 0, "lose_count": 0}

    def add_run(self, events, name):
        """Adds one run's events; returns the in-flight allowance of its end: (coins, won, lost)."""
        saw_level = False
        session_coins = 0
        result = None  # "won" / "failed" once a result screen was requested, until the session is logged
        result_coins, result_multiplier = 0, 1.0
        credited_pending = False  # coins_credited seen, game_finished not yet
        for e in events:
            name_ = e.get("event")
            if name_ == "level":
                saw_level = True
                self.max_level_built = max(self.max_level_built, int(e.get("level", 0)))
                session_coins, result, credited_pending = 0, None, False
            elif name_ == "coin":
                session_coins = int(e.get("total", session_coins))
            elif name_ == "ui_state" and e.get("state") == "SucessLevel":
                result = "won"
                result_coins = int(e.get("coins", session_coins))
                result_multiplier = float(e.get("multiplier", 1))
            elif name_ == "ui_state" and e.get("state") == "FailLevel":
                result = "failed"
                result_coins, result_multiplier = session_coins, 1.0
            elif name_ == "coins_credited":
                self.credited += int(e["credited"])
                balance = int(e.get("balance", self.credited))
                expected = self.credited + self.unlogged["coin"]
                if balance != expected:
                    self.balance_mismatches.append(f"{name}: t={e.get('t')} balance {balance} but credits sum to {expected}")
                self.last_balance = balance
                credited_pending = True
            elif name_ == "analytics" and e.get("name") == "game_finished":
                if e.get("completed"):
                    self.wins += 1
                else:
                    self.losses += 1
                result, credited_pending = None, False
        if saw_level:
            self.runs_with_level += 1
        # A kill inside the closing of a session leaves the store up to one write ahead of the log.
        coins_in_flight = 0
        won_in_flight = lost_in_flight = False
        if result is not None:
            if not credited_pending:
                coins_in_flight = int(max(1.0, result_multiplier) * result_coins)
            won_in_flight = result == "won"
            lost_in_flight = result == "failed"
        return coins_in_flight, won_in_flight, lost_in_flight


def check(ledger, allowance, record, starts, verdict):
    coins_in_flight, won_in_flight, lost_in_flight = allowance
    problems = []
    ahead = []

    def within(key, value, logged, in_flight):
        logged += ledger.unlogged[key]
        if value == logged:
            return
        if in_flight and value == logged + in_flight:
            ahead.append(key)
            ledger.unlogged[key] += in_flight
            return
        problems.append(f"{key} is {value} in the store, the logs say {logged}"
                        + (f" (with {in_flight} in flight)" if in_flight else ""))

    if verdict != "ok":
        problems.append(f"integrity check: {verdict}")
    within("coin", int(record.get("coin", 0)), ledger.credited, coins_in_flight)
    within("level", int(record.get("level", 1)), 1 + ledger.wins, 1 if won_in_flight else 0)
    if int(record.get("level", 1)) < ledger.max_level_built:
        problems.append(f"level is {record.get('level', 1)} in the store, but level {ledger.max_level_built} was built")
    within("win_count", int(record.get("win_count", 0)), ledger.wins, 1 if won_in_flight else 0)
    within("lose_count", int(record.get("lose_count", 0)), ledger.losses, 1 if lost_in_flight else 0)
    launches = int(record.get("launch_count", 0))
    if not (ledger.runs_with_level <= launches <= starts):
        problems.append(f"launch_count is {launches}, expected between {ledger.runs_with_level} (runs that built a level)"
                        f" and {starts} (processes started)")
    # The first few are enough to see the fault.
    problems.extend(ledger.balance_mismatches[:3])
    if len(ledger.balance_mismatches) > 3:
        problems.append(f"... and {len(ledger.balance_mismatches) - 3} more balance mismatches")
    return problems, ahead


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kills", type=int, default=10, help="runs killed with SIGKILL (default 10)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the kill moments and the game seeds (default 1)")
    parser.add_argument("--bin", default=default_binary(), help="the featherfall binary (default: $FF_FEATHERFALL_BIN or build/app/featherfall)")
    parser.add_argument("--max-events", type=int, default=3000,
                        help="a kill lands after a random number of event lines up to this (default 3000, about eight levels)")
    parser.add_argument("--closing-window", type=float, default=0.03,
                        help="wall seconds after a result screen within which a closing kill lands (default 0.03)")
    parser.add_argument("--timeout", type=float, default=120.0, help="wall seconds a run may take to reach its kill point")
    parser.add_argument("--work", help="folder for the data dir and the events logs (default: a fresh temporary folder)")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    args = parser.parse_args()

    if not os.access(args.bin, os.X_OK):
        print(f"crash-test: no game binary at {args.bin} (build it, or pass --bin)", file=sys.stderr)
        return 2
    work = args.work or tempfile.mkdtemp(prefix="ff-crash-")
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    db_path = os.path.join(data, "player.db")
    rng = random.Random(args.seed)
    ledger = Ledger()
    failures = 0
    ahead_total = 0
    env = dict(os.environ)
    env.setdefault("FF_RESOURCES", os.path.join(REPO, "resources"))

    print(f"crash-test: {args.kills} kills, seed {args.seed}, binary {args.bin}, work {work}")
    for run in range(args.kills):
        events_path = os.path.join(work, f"events-{run:04d}.jsonl")
        stderr_path = os.path.join(work, f"stderr-{run:04d}.txt")
        # Three kinds of moment, all seeded: within the first moments, while the record is opened and
        # the launch counted; a few milliseconds after a result screen appears, when the session's
        # credit, level and counters are being written; or after a random number of event lines, any
        # phase of play.
        kind = rng.random()
        early = kind < 0.15
        closing = 0.15 <= kind < 0.45
        target_lines = 0 if (early or closing) else rng.randint(1, args.max_events)
        target_results = rng.randint(1, 3)
        early_delay = rng.uniform(0.0, 0.25)
        closing_delay = rng.uniform(0.0, args.closing_window)
        results_seen_at = None
        # No natural end: every run is ended by the kill.
        cmd = [args.bin, "--headless", "--autoplay", "--levels", "100000", "--seed", str(args.seed * 100003 + run),
               "--data-dir", data, "--events", events_path]
        with open(stderr_path, "wb") as err:
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=env)
            started = time.monotonic()
            exited_alone = False
            while True:
                if proc.poll() is not None:
                    exited_alone = True
                    break
                elapsed = time.monotonic() - started
                if early and elapsed >= early_delay:
                    break
                if closing:
                    if results_seen_at is None and count_results(events_path) >= target_results:
                        results_seen_at = time.monotonic()
                    if results_seen_at is not None and time.monotonic() - results_seen_at >= closing_delay:
                        break
                if not early and not closing and count_lines(events_path) >= target_lines:
                    break
                if elapsed > args.timeout:
                    print(f"  run {run}: no kill point after {args.timeout} s; killing it anyway")
                    break
                time.sleep(0.001)
            if not exited_alone:
                proc.send_signal(signal.SIGKILL)
            rc = proc.wait()
        problems = []
        if exited_alone:
            problems.append(f"the game exited by itself with status {rc} before it was killed")
        with open(stderr_path, "r", errors="replace") as f:
            warnings = [line.strip() for line in f if "warning" in line or "error" in line.lower()]
        problems.extend(f"stderr: {w}" for w in warnings)

        events = read_events(events_path) if os.path.exists(events_path) else []
        allowance = ledger.add_run(events, os.path.basename(events_path))
        if os.path.exists(db_path):
            verdict, record = read_record(db_path)
        else:
            verdict, record = "ok", {}
        more, ahead = check(ledger, allowance, record, run + 1, verdict)
        problems.extend(more)
        aside = [n for n in os.listdir(data) if ".corrupt-" in n] if os.path.isdir(data) else []
        if aside:
            problems.append(f"damaged records were moved aside: {', '.join(sorted(aside))}")
        ledger.balance_mismatches = []
        ahead_total += 1 if ahead else 0
        where = "at start-up" if early else (f"closing, {len(events)} events" if closing else f"after {len(events)} events")
        status = "ok" if not problems else "FAILED"
        note = f" (store one write ahead of the log: {', '.join(ahead)})" if ahead else ""
        print(f"  kill {run + 1:4d} {where:>18}: level {record.get('level', 1)}, coins {record.get('coin', 0)}, "
              f"launches {record.get('launch_count', 0)} — {status}{note}")
        for p in problems:
            print(f"      {p}")
        if problems:
            failures += 1

    # The record every kill left behind must still open cleanly and carry on.
    final_err = os.path.join(work, "stderr-final.txt")
    with open(final_err, "wb") as err:
        rc = subprocess.call([args.bin, "--headless", "--autoplay", "--seconds", "2", "--data-dir", data],
                             stdout=subprocess.DEVNULL, stderr=err, env=env)
    with open(final_err, "r", errors="replace") as f:
        final_warnings = [line.strip() for line in f if line.strip()]
    if rc != 0 or final_warnings:
        failures += 1
        print(f"  final run: status {rc}; {' | '.join(final_warnings) or 'no output'} — FAILED")

    survived = args.kills - failures if failures <= args.kills else 0
    print(f"crash-test: {survived} of {args.kills} kills survived with nothing lost; "
          f"{ledger.wins} wins, {ledger.losses} losses, {ledger.credited} coins credited in the logs; "
          f"{ahead_total} kills left the store one write ahead of its log "
          f"(written, not logged: {', '.join(f'{k} +{v}' for k, v in ledger.unlogged.items() if v) or 'nothing'})")
    if not args.keep and not args.work and failures == 0:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
