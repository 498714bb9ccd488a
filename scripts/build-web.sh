#!/usr/bin/env bash
# Builds the game for the web and assembles the site in build-web/site: index.html, featherfall.js,
# featherfall.wasm, featherfall.data, plus what web/site_extras.py adds (manifest, service worker,
# icons). Prints each file's size and its gzip -9 size against the 1 MB budget of the three game files.
# The build folder is build-web (shared with scripts/test-web.sh, so ./test configures it once), or
# $FF_WEB_BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh webtest

# The JS optimiser finds acorn only through NODE_PATH; Debian's prebuilt library cache is used only
# while EM_CACHE is unset, otherwise every system library is rebuilt.
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE

dir=${FF_WEB_BUILD_DIR:-build-web}
site="$dir/site"

# The same settings as scripts/test-web.sh: one configuration serves the tests and the site.
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFF_BENCH=OFF \
  -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
ninja -C "$dir" -j "$(nproc)" featherfall

rm -rf "$site"
mkdir -p "$site"
cp web/index.html "$site/"
for f in featherfall.js featherfall.wasm featherfall.data; do
  cp "$dir/app/$f" "$site/"
done
if [ -f web/site_extras.py ]; then
  python3 web/site_extras.py "$site"
fi

budget=1000000
total=0
printf '%-28s %10s %10s\n' file bytes gzip-9
for f in "$site"/*; do
  [ -f "$f" ] || continue
  raw=$(stat -c %s "$f")
  packed=$(gzip -9 -c "$f" | wc -c)
  case "$(basename "$f")" in
    featherfall.js|featherfall.wasm|featherfall.data) total=$((total + packed)) ;;
  esac
  printf '%-28s %10d %10d\n' "$(basename "$f")" "$raw" "$packed"
done
printf '%-28s %10s %10d  (budget %d)\n' 'game (js+wasm+data)' '' "$total" "$budget"
if [ "$total" -gt "$budget" ]; then
  echo "build-web.sh: the game is over its download budget" >&2
fi
echo "site: $site"
