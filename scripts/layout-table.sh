#!/usr/bin/env bash
# The layout table: the autopilot plays levels 1 to 8 (both cycles of the four layouts) over a run of
# seeds, and the table gives per layout the wins, the races a bot finished first, the median session
# length and multiplier, the chasers' strikes and what became of the bots.
# Usage: scripts/layout-table.sh [seeds (20)] [game binary (build/app/featherfall)]
# Environment: LEVELS (default "1 2 3 4 5 6 7 8"), PLAYER (the player's option, default
# "--autoplay"; "--autoplay=person" for the person-like player; extra options of the game may follow
# it, e.g. PLAYER="--autoplay --ignore-chasers"), FPS (the headless frame rate, default 60).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds="${1:-20}"
binary="${2:-$here/build/app/featherfall}"
levels="${LEVELS:-1 2 3 4 5 6 7 8}"
player="${PLAYER:---autoplay}"
fps="${FPS:-60}"
if [[ ! -x "$binary" ]]; then
  echo "layout-table: no game binary at $binary (build it with: ninja -C build featherfall)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One fresh player record per race, started at the level; races run side by side.
play() {
  local level="$1" seed="$2"
  local run="$work/$level-$seed"
  mkdir -p "$run"
  # shellcheck disable=SC2086
  "$binary" --headless $player --fps "$fps" --levels 1 --start-level "$level" --seed "$seed" \
    --data-dir "$run" --events "$run/events.jsonl" >"$run/result.json" 2>"$run/err.txt" || true
}
export -f play
export work binary player fps
for level in $levels; do
  for seed in $(seq 1 "$seeds"); do echo "$level $seed"; done
done | xargs -P "$(nproc)" -n 2 bash -c 'play "$0" "$1"' 2>/dev/null

python3 - "$work" "$seeds" "$levels" <<'PY'
import json, os, statistics, sys

work, seeds, levels = sys.argv[1], int(sys.argv[2]), [int(l) for l in sys.argv[3].split()]
print("| layout | races | wins | bot first | bonus stage in wins | a bot finished | median length (s) | "
      "median multiplier | struck by a chaser | bots knocked out | runs that broke |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for layout in (1, 2, 3, 4):
    races = wins = botFirst = bonusWins = broken = botAny = knocked = racers = struck = 0
    lengths, multipliers = [], []
    for level in (l for l in levels if (l - 1) % 4 + 1 == layout):
        for seed in range(1, seeds + 1):
            races += 1
            run = os.path.join(work, "%d-%d" % (level, seed))
            lines = [l for l in open(os.path.join(run, "result.json")) if l.strip()]
            if not lines:
                broken += 1
                continue
            result = json.loads(lines[0])
            events = [json.loads(l) for l in open(os.path.join(run, "events.jsonl"))]
            won = result["result"] == "won"
            wins += won
            lengths.append(result["seconds"])
            if won:
                multipliers.append(result["multiplier"])
                bonusWins += any(e["event"] == "bonus_stage" for e in events)
            # A bot was first when one crossed the line before the player reached it (or never did).
            first = next((e["event"] for e in events
                          if e["event"] in ("bot_finished", "bonus_stage", "win", "death")), None)
            botFirst += first == "bot_finished"
            botAny += any(e["event"] == "bot_finished" for e in events)
            struck += any(e["event"] == "death" and e.get("cause") == "strike" for e in events)
            # Every bot either reaches the line, is knocked out, or is still racing when the player wins.
            knocked += sum(e["event"] == "bot_knocked_out" for e in events)
            racers += len({e["bot"] for e in events if e["event"] in ("bot_finished", "bot_knocked_out")} |
                          {e["runner"] for e in events if e.get("runner", "").startswith("Bot")})
    if races == 0:
        continue
    median = lambda v: ("%.1f" % statistics.median(v)) if v else "-"
    print("| %d | %d | %d | %d | %d/%d | %d | %s | %s | %d | %d/%d | %d |" % (
        layout, races, wins, botFirst, bonusWins, wins, botAny, median(lengths),
        ("%g" % statistics.median(multipliers)) if multipliers else "-", struck, knocked, racers, broken))
PY
