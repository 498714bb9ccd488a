#!/usr/bin/env bash
# Feeds generated content to every content decoder under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer: templates/scenes/levels, WAV clips, PNG sprites and the names text.
#   scripts/fuzz.sh short     every target for about 15 s (a minute in all)
#   scripts/fuzz.sh long N    until N inputs in all (an equal share per target, spread over the cores)
# Target names after the mode (content wav png names) limit the run to those.
# Exits non-zero on any finding: a crash, a sanitizer report, a hang (10 s per input), a leak, an
# out-of-memory, or an exception other than the content error. The reproducer lands in
# build-fuzz/fuzz/findings/<target>/; re-run it with build-fuzz/fuzz/fuzz_<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(content wav png names)
mode=${1:-short}
shift || true
case "$mode" in
  short) ;;
  long)
    total=${1:-}
    shift || true
    if ! [[ "$total" =~ ^[0-9]+$ ]] || [ "$total" -lt 4 ]; then
      echo "usage: scripts/fuzz.sh long N [target...]   (N inputs in all, at least 4)" >&2; exit 2
    fi ;;
  *) echo "usage: scripts/fuzz.sh short|long N [target...]" >&2; exit 2 ;;
esac
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "fuzz.sh: unknown target '$t'" >&2; exit 2; }
done

# A machine that cannot install clang's runtime skips below instead of failing the whole test run.
scripts/deps.sh build fuzz || echo "fuzz.sh: could not install the fuzz tools" >&2
# The fuzzer runtime ships separately from the compiler; without it there is nothing to link.
if ! command -v clang++ >/dev/null 2>&1 || \
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' | \
     clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - >/dev/null 2>&1; then
  echo "fuzz.sh: clang's libFuzzer runtime is not available; skipping the fuzz run" >&2
  exit 0
fi

build=build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFF_FUZZ=ON -DFF_TESTS=OFF -DFF_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

out=$build/fuzz
status=0
# A short run fuzzes all targets side by side; a long one gives each target a share of the cores.
workers=1
if [ "$mode" = long ]; then
  workers=$(( $(nproc) / ${#targets[@]} ))
  [ "$workers" -lt 1 ] && workers=1
fi
common=(-timeout=10 -rss_limit_mb=3072 -malloc_limit_mb=1100 -print_final_stats=1)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
for t in "${targets[@]}"; do
  # Long runs keep their corpus between runs; a short run starts from the seeds alone, since replaying
  # a grown corpus before fuzzing would eat its 15 seconds.
  corpus=$out/corpus/$t
  [ "$mode" = short ] && corpus=$out/corpus-short/$t && rm -rf "$corpus"
  mkdir -p "$corpus" "$out/findings/$t" "$out/logs/$t"
  rm -f "$out/logs/$t"/*.log
  args=("${common[@]}" "-artifact_prefix=$out/findings/$t/")
  if [ "$mode" = short ]; then
    args+=(-max_total_time=15)
  else
    per=$(( (total / ${#targets[@]} + workers - 1) / workers ))
    args+=("-runs=$per")
  fi
  for ((w = 0; w < workers; ++w)); do
    "$out/fuzz_$t" "${args[@]}" -seed=$((w + 1)) "$corpus" "$out/seeds/$t" \
      >"$out/logs/$t/worker$w.log" 2>&1 &
    pids+=($!)
  done
done
for p in "${pids[@]}"; do wait "$p" || status=1; done

grand=0
for t in "${targets[@]}"; do
  runs=0
  for log in "$out/logs/$t"/*.log; do
    # Printed on a normal end and after a finding alike, so stopped workers still count.
    n=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -1)
    runs=$((runs + ${n:-0}))
    if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|==ERROR' "$log"; then
      echo "fuzz.sh: finding in $t, see $log" >&2
      grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -5 >&2
      status=1
    fi
  done
  grand=$((grand + runs))
  corpus=$out/corpus/$t
  [ "$mode" = short ] && corpus=$out/corpus-short/$t
  echo "fuzz $t: $runs inputs, corpus $(ls "$corpus" | wc -l) files"
done
echo "fuzz: $grand inputs in all; $([ $status -eq 0 ] && echo 'no findings' || echo 'FINDINGS')"
exit $status
