#!/usr/bin/env bash
# Builds the engine's test suites as WebAssembly and runs them under node with ctest, so the web build
# stands on the same tests as the desktop one. Usage: scripts/test-web.sh [MODULE ...]
# (default: every engine module this build has, e.g. `scripts/test-web.sh core tween`).
# The build folder is build-web, or $FF_WEB_BUILD_DIR. The exit code is ctest's, and never 0 when a
# suite failed to build: a stale program left by an earlier build must not pass for a fresh one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh webtest

# The JS optimiser finds acorn only through NODE_PATH; Debian's prebuilt library cache is used only
# while EM_CACHE is unset, otherwise every system library is rebuilt.
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE

dir=${FF_WEB_BUILD_DIR:-build-web}
jobs=$(nproc)

# emcmake puts its own emulator flag on every run, so the emulator is always given here: node's own
# fetch() breaks Emscripten 3.1.6's loader for files on disk.
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFF_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null

if [ $# -gt 0 ]; then
  suites=()
  for m in "$@"; do suites+=("test_platform_$m"); done
else
  mapfile -t suites < <(ctest --test-dir "$dir" -N | sed -n 's/^ *Test *#[0-9]*: \(test_platform_[a-z0-9_]*\)$/\1/p')
fi
if [ ${#suites[@]} -eq 0 ]; then
  echo "test-web.sh: no engine test suites found in $dir" >&2
  exit 1
fi

built=0
ninja -C "$dir" -k 0 -j "$jobs" "${suites[@]}" || built=$?

pattern="^($(IFS='|'; echo "${suites[*]}"))\$"
status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R "$pattern" || status=$?
if [ "$built" -ne 0 ]; then
  echo "test-web.sh: the build failed; results above may come from older programs" >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
