#!/usr/bin/env bash
# The README's three pictures, drawn by the game itself under Xvfb: the level map (main menu), a glide
# with a full wing stack among the bots, and the success screen. Each run starts from a fresh player
# record, so the first level plays, and a fixed seed, so the pictures come out the same every time.
#   scripts/screenshots.sh [BUILD_DIR]     (default: build; the game binary is BUILD_DIR/app/featherfall)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
game="$build/app/featherfall"
[[ -x "$game" ]] || { echo "screenshots: $game is not built (cmake --build $build)" >&2; exit 1; }
command -v xvfb-run > /dev/null || { echo "screenshots: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"

# name, game time, extra options. The autopilot plays level 1: at about 14 s it glides over the first
# gap among the bots, and the success screen is up from about 59 s.
shot() {
  local name="$1" at="$2"
  shift 2
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --screenshot "$root/docs/$name.png" --at "$at" \
    --seed 7 --data-dir "$work/$name" "$@"
  echo "docs/$name.png (game time $at s)"
}

shot menu 2
shot glide 14 --autoplay
shot success 63 --autoplay
