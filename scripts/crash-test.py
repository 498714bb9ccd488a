#!/usr/bin/env python3
"""Kills the headless autoplayed game with SIGKILL at seeded random moments, restarts it on the same
player record, and checks after every kill that nothing the events logs call written was lost.

  scripts/crash-test.py                 # 10 kills (the short run in ./test)
  scripts/crash-test.py --kills 200     # the long run

A session's result (its coin credit, the level-up and the win or loss count) is one batch in the
store: it is committed whole or not at all, and the game records the events that report it
("coins_credited", "session_end", "game_finished") only after the commit. So the player record may be
one whole session ahead of the logs (a kill between the commit and its log lines) but never behind,
and never holds part of a session's result. The checks, after every kill:
  - coin balance, level, win / lose count == what the logs report; or, when the kill landed between a
                        session's result screen and its logged outcome, all of them that plus that
                        session's whole result (credit, level-up after a win, win or loss count).
                        Part of a result (the coins without the level-up, or the other way round) fails;
                        so does a logged credit whose level-up or count is missing;
  - level            is never below a "level" event's level;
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
        # A kill between the file's creation and its first table leaves an empty database: nothing
        # was stored yet, as when there is no file at all.
        has_table = con.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'").fetchone()
        rows = dict(con.execute("SELECT key, value FROM settings").fetchall()) if has_table else {}
    finally:
        con.close()
    return verdict, rows


KEYS = ("coin", "level", "win_count", "lose_count")


class Ledger:
    """What the logs say was written, plus the session result that may be committed but not yet
    logged at a kill."""

    def __init__(self):
        self.credited = 0
        self.wins = 0
        self.losses = 0
        self.max_level_built = 0
        self.runs_with_level = 0
        self.last_balance = None
        self.balance_mismatches = []
        # Results the store committed but no log reported (a kill between the two): adopted once seen,
        # since the next run starts from the store.
        self.unlogged = {key: 0 for key in KEYS}

    def add_run(self, events, name):
        """Adds one run's events; returns the session result in flight at the run's end, or None.
        In flight: (delta per key, whether the store must hold it), where it must once the log shows
        the credit, since the game logs that only after the whole result is committed."""
        saw_level = False
        session_coins = 0
        result = None  # "won" / "failed" once a result screen was requested, until the session is logged
        result_multiplier = 1.0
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
                result_multiplier = float(e.get("multiplier", 1))
            elif name_ == "ui_state" and e.get("state") == "FailLevel":
                result = "failed"
                result_multiplier = 1.0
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
        if result is None:
            return None
        won = result == "won"
        # The coins counted so far are the session's: the credit is taken from the same counter.
        credit = 0 if credited_pending else int(max(1.0, result_multiplier) * session_coins)
        delta = {"coin": credit, "level": 1 if won else 0, "win_count": 1 if won else 0,
                 "lose_count": 0 if won else 1}
        return delta, credited_pending


def check(ledger, in_flight, record, starts, verdict):
    """Returns (problems, whether the store held a whole session result that its log had not yet
    reported)."""
    problems = []
    logged = {
        "coin": ledger.credited,
        "level": 1 + ledger.wins,
        "win_count": ledger.wins,
        "lose_count": ledger.losses,
    }
    for key in KEYS:
        logged[key] += ledger.unlogged[key]
    defaults = {"coin": 0, "level": 1, "win_count": 0, "lose_count": 0}
    stored = {key: int(record.get(key, defaults[key])) for key in KEYS}
    ahead = False

    if verdict != "ok":
        problems.append(f"integrity check: {verdict}")
    whole = {key: logged[key] + (in_flight[0][key] if in_flight else 0) for key in KEYS}
    must_be_whole = bool(in_flight and in_flight[1])
    if in_flight and stored == whole and stored != logged:
        ahead = True
        for key in KEYS:
            ledger.unlogged[key] += in_flight[0][key]
    elif stored != logged or must_be_whole:
        def show(values):
            return ", ".join(f"{key} {values[key]}" for key in KEYS)
        if must_be_whole:
            problems.append(f"the log reports the session's credit, so the store must hold its whole result "
                            f"({show(whole)}), but holds {show(stored)}")
        elif in_flight:
            problems.append(f"the store holds part of a session's result: {show(stored)}; the logs say "
                            f"{show(logged)}, or {show(whole)} with the whole result of the session in flight")
        else:
            problems.append(f"the store holds {show(stored)}, the logs say {show(logged)}")
    if stored["level"] < ledger.max_level_built:
        problems.append(f"level is {stored['level']} in the store, but level {ledger.max_level_built} was built")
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
    before_commit = 0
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
        in_flight = ledger.add_run(events, os.path.basename(events_path))
        if os.path.exists(db_path):
            verdict, record = read_record(db_path)
        else:
            verdict, record = "ok", {}
        more, ahead = check(ledger, in_flight, record, run + 1, verdict)
        problems.extend(more)
        aside = [n for n in os.listdir(data) if ".corrupt-" in n] if os.path.isdir(data) else []
        if aside:
            problems.append(f"damaged records were moved aside: {', '.join(sorted(aside))}")
        ledger.balance_mismatches = []
        ahead_total += 1 if ahead else 0
        if in_flight and not ahead and not problems:
            before_commit += 1
        where = "at start-up" if early else (f"closing, {len(events)} events" if closing else f"after {len(events)} events")
        status = "ok" if not problems else "FAILED"
        if ahead:
            note = " (a session's whole result stored, not yet logged)"
        elif in_flight and not problems:
            note = " (after a result screen, before its result was stored)"
        else:
            note = ""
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
          f"{ahead_total + before_commit} kills landed between a result screen and its logged outcome: "
          f"{ahead_total} with the whole result stored ahead of its log, {before_commit} with none of it stored "
          f"(stored, not logged: {', '.join(f'{k} +{v}' for k, v in ledger.unlogged.items() if v) or 'nothing'})")
    if not args.keep and not args.work and failures == 0:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
