#!/usr/bin/env bash
# The layout table: the autopilot plays each of the four layouts over a run of seeds, and the table
# gives per layout the wins, the races a bot finished first, and the median session length and
# multiplier. Usage: scripts/layout-table.sh [seeds (20)] [game binary (build/app/featherfall)]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds="${1:-20}"
binary="${2:-$here/build/app/featherfall}"
if [[ ! -x "$binary" ]]; then
  echo "layout-table: no game binary at $binary (build it with: ninja -C build featherfall)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One fresh player record per race, started at the layout's level; races run side by side.
play() {
  local layout="$1" seed="$2"
  local run="$work/$layout-$seed"
  mkdir -p "$run"
  "$binary" --headless --autoplay --levels 1 --start-level "$layout" --seed "$seed" \
    --data-dir "$run" --events "$run/events.jsonl" >"$run/result.json" 2>"$run/err.txt" || true
}
export -f play
export work binary
for layout in 1 2 3 4; do
  for seed in $(seq 1 "$seeds"); do echo "$layout $seed"; done
done | xargs -P "$(nproc)" -n 2 bash -c 'play "$0" "$1"' 2>/dev/null

python3 - "$work" "$seeds" <<'PY'
import json, os, statistics, sys

work, seeds = sys.argv[1], int(sys.argv[2])
print("| layout | wins | bot first | a bot finished | median length (s) | median multiplier | bots knocked out | runs that broke |")
print("|---|---|---|---|---|---|---|---|")
for layout in (1, 2, 3, 4):
    wins = botFirst = broken = botAny = knocked = racers = 0
    lengths, multipliers = [], []
    for seed in range(1, seeds + 1):
        run = os.path.join(work, "%d-%d" % (layout, seed))
        lines = [l for l in open(os.path.join(run, "result.json")) if l.strip()]
        if not lines:
            broken += 1
            continue
        result = json.loads(lines[0])
        wins += result["result"] == "won"
        lengths.append(result["seconds"])
        if result["result"] == "won":
            multipliers.append(result["multiplier"])
        # A bot was first when one crossed the line before the player reached it (or never did).
        first = None
        for line in open(os.path.join(run, "events.jsonl")):
            e = json.loads(line)
            if e["event"] in ("bot_finished", "bonus_stage", "win", "death"):
                first = e["event"]
                break
        botFirst += first == "bot_finished"
        events = [json.loads(l) for l in open(os.path.join(run, "events.jsonl"))]
        botAny += any(e["event"] == "bot_finished" for e in events)
        # Every bot either reaches the line, is knocked out, or is still racing when the player wins.
        knocked += sum(e["event"] == "bot_knocked_out" for e in events)
        racers += len({e["bot"] for e in events if e["event"] in ("bot_finished", "bot_knocked_out")} |
                      {e["runner"] for e in events if e.get("runner", "").startswith("Bot")})
    median = lambda v: ("%.1f" % statistics.median(v)) if v else "-"
    print("| %d | %d/%d | %d/%d | %d/%d | %s | %s | %d/%d | %d |" % (
        layout, wins, seeds, botFirst, seeds, botAny, seeds, median(lengths),
        ("%g" % statistics.median(multipliers)) if multipliers else "-", knocked, racers, broken))
PY
