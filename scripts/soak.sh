#!/usr/bin/env bash
# Soak run: N autoplayed levels in a row in one process. Fails on a sanitizer report, a leak, a
# non-zero exit, or resident memory after level N more than 5% above that after level 10 (a steady
# game must not grow with play time).
#
#   scripts/soak.sh 30            # the short soak (./test), normal build
#   scripts/soak.sh 1000 --asan   # the long soak, AddressSanitizer + UndefinedBehaviorSanitizer build
#
# The binary is build/app/featherfall; with --asan it is build-soak-asan/app/featherfall, an optimised
# build with the sanitizers (configured and built here when missing: the Debug sanitizer build of
# ./test plays a level in about 19 s, this one in 2-5 s). FF_FEATHERFALL_BIN overrides both.
# Memory is read from /proc/PID/status (VmRSS) when the events log shows the 10th and the Nth session
# ended; the process plays one level more so the last sample is taken while it still runs. Every
# level's sample goes to rss.txt in the run's folder (kept with --keep or on failure).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

usage() { echo "usage: scripts/soak.sh N [--asan] [--seed S] [--keep]" >&2; exit 2; }
[ $# -ge 1 ] || usage
levels=$1; shift
[[ $levels =~ ^[0-9]+$ ]] && [ "$levels" -ge 11 ] || { echo "soak: N must be a number of at least 11" >&2; exit 2; }
asan=0; seed=7; keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --asan) asan=1 ;;
    --seed) seed=${2:?}; shift ;;
    --keep) keep=1 ;;
    *) usage ;;
  esac
  shift
done

if [ -n "${FF_FEATHERFALL_BIN:-}" ]; then bin=$FF_FEATHERFALL_BIN
elif [ $asan = 1 ]; then
  bin=$repo/build-soak-asan/app/featherfall
  if [ ! -f "$repo/build-soak-asan/build.ninja" ]; then
    cmake -S "$repo" -B "$repo/build-soak-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFF_SANITIZE=ON \
      -DFF_BENCH=OFF >/dev/null
  fi
  cmake --build "$repo/build-soak-asan" --target featherfall -j "$(nproc)" >/dev/null
else bin=$repo/build/app/featherfall
fi
[ -x "$bin" ] || { echo "soak: no game binary at $bin (build it first)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/ff-soak.XXXXXX")
events=$work/events.jsonl
: >"$events"
export FF_RESOURCES=${FF_RESOURCES:-$repo/resources}
# Leaks are reported at exit; any report makes the run fail rather than merely print. The default
# 256 MB quarantine of freed memory is still filling after level 10 and would read as growth; 64 MB
# is full within the first level and still holds freed blocks for thousands of frames. The sanitizer's
# allocator hands free pages back to the system at most every 5 s by default, so one sample could land
# before or after a hand-back and read several MB apart from the next; every 100 ms, resident memory
# follows the memory in use.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:abort_on_error=1:quarantine_size_mb=64:allocator_release_to_os_interval_ms=100}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "soak: $levels levels, seed $seed, $bin"
start=$(date +%s)
"$bin" --headless --autoplay --levels $((levels + 1)) --seed "$seed" --data-dir "$work/data" --events "$events" \
  >"$work/results.jsonl" 2>"$work/stderr.txt" &
pid=$!

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true; }
# In the sanitizer build most of the resident memory is the sanitizer's own (the quarantine, its
# allocator's free room, shadow memory); what the game itself holds is asked of the sanitizer's
# allocator through gdb, when gdb is there. The game stops for a moment; its time is not the clock's.
heap() {
  [ $asan = 1 ] && command -v gdb >/dev/null || return 0
  timeout 60 gdb -p "$pid" -batch -ex 'call (unsigned long)__sanitizer_get_current_allocated_bytes()' \
    -ex 'call (unsigned long)__sanitizer_get_heap_size()' 2>/dev/null |
    awk '/^\$1 =/ { live = $3 } /^\$2 =/ { mapped = $3 }
         END { if (live != "") printf "soak: after level %s: the game holds %d kB; the sanitizer'"'"'s allocator has %d kB mapped\n", n, live / 1024, mapped / 1024 }' n="$1" || true
}

# A progress line now and then: the sanitizer build plays about twenty times slower.
every=100; [ $asan = 1 ] && every=10
rss10=""; rssN=""; ended=0
# tail follows the log until the game exits; each finished session is one line here.
while read -r _; do
  ended=$((ended + 1))
  echo "$ended $(rss)" >>"$work/rss.txt"  # level and VmRSS in kB after it, for the curve
  if [ $ended -eq 10 ]; then rss10=$(rss); echo "soak: after level 10: VmRSS ${rss10:-?} kB"; heap 10; fi
  if [ $((ended % every)) -eq 0 ]; then echo "soak: $ended levels, VmRSS $(rss) kB"; fi
  if [ $ended -eq "$levels" ]; then rssN=$(rss); echo "soak: after level $levels: VmRSS ${rssN:-?} kB"; heap "$levels"; fi
done < <(tail -n +1 -F --pid=$pid "$events" 2>/dev/null | grep --line-buffered '"event":"session_end"')

status=0
wait $pid || status=$?
elapsed=$(( $(date +%s) - start ))
failed=0
if [ $status -ne 0 ]; then echo "soak: the game exited with status $status" >&2; failed=1; fi
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' "$work/stderr.txt"; then
  echo "soak: sanitizer report:" >&2; head -n 40 "$work/stderr.txt" >&2; failed=1
fi
sessions=$(wc -l <"$work/results.jsonl")
if [ "$sessions" -lt "$levels" ]; then echo "soak: only $sessions of $levels levels finished" >&2; failed=1; fi
won=$(grep -c '"result":"won"' "$work/results.jsonl" || true)
if [ -z "$rss10" ] || [ -z "$rssN" ]; then
  echo "soak: resident memory was not sampled (level 10: '${rss10}', level $levels: '${rssN}')" >&2; failed=1
else
  # Within 5%: rssN * 100 <= rss10 * 105, in integers.
  growth=$(awk -v a="$rss10" -v b="$rssN" 'BEGIN { printf "%+.1f", (b - a) * 100.0 / a }')
  echo "soak: memory at level 10: $rss10 kB, at level $levels: $rssN kB ($growth%)"
  if [ $((rssN * 100)) -gt $((rss10 * 105)) ]; then echo "soak: resident memory grew more than 5%" >&2; failed=1; fi
fi
echo "soak: $sessions sessions ($won won) in ${elapsed} s; stderr: $(wc -l <"$work/stderr.txt") lines"
if [ $failed -ne 0 ] || [ $keep = 1 ]; then echo "soak: files kept in $work"; else rm -rf "$work"; fi
[ $failed -eq 0 ] && echo "soak: passed" || echo "soak: FAILED" >&2
exit $failed
