#!/usr/bin/env bash
# Builds the game for the web and assembles the site in build-web/site: index.html, featherfall.js,
# featherfall.wasm, featherfall.data under content-hashed names (web/hash_names.py), what
# web/site_extras.py adds (manifest, service worker, icons), and beside every file that shrinks its
# precompressed copies, NAME.gz (gzip -9) and NAME.br (brotli, where Debian's encoder is installed),
# which web/serve.py sends. Prints each file's size, gzip and brotli sizes against the 500 KB budget
# of the three game files (gzip); over it, the script fails under CI=true.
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
python3 web/hash_names.py "$site" >/dev/null
python3 web/site_extras.py "$site"

budget=500000
total=0
total_br=0
printf '%-28s %10s %10s %10s\n' file bytes gzip-9 brotli
for f in "$site"/*; do
  [ -f "$f" ] || continue
  raw=$(stat -c %s "$f")
  # -n: no name or time inside, so the same build gives the same bytes (and ETag).
  gzip -9 -n -c "$f" >"$f.gz"
  packed=$(stat -c %s "$f.gz")
  br=-
  if command -v brotli >/dev/null 2>&1; then
    brotli -q 11 -f -o "$f.br" "$f"
    br=$(stat -c %s "$f.br")
    if [ "$br" -ge "$raw" ]; then rm -f "$f.br"; fi
  fi
  # A copy that does not shrink the file (the PNGs) is not worth a header.
  if [ "$packed" -ge "$raw" ]; then rm -f "$f.gz"; fi
  case "$(basename "$f")" in
    featherfall.*.js|featherfall.*.wasm|featherfall.*.data)
      total=$((total + packed))
      [ "$br" = - ] || total_br=$((total_br + br)) ;;
  esac
  printf '%-28s %10d %10d %10s\n' "$(basename "$f")" "$raw" "$packed" "$br"
done
printf '%-28s %10s %10d %10s  (budget %d, gzip)\n' 'game (js+wasm+data)' '' "$total" "$total_br" "$budget"
echo "site: $site"
# Over the budget is a warning while working on it and a failure in CI (CI=true), so that no change
# lands that makes the game's download bigger than the budget.
if [ "$total" -gt "$budget" ]; then
  echo "build-web.sh: the game is over its download budget: $total B gzipped, budget $budget B" >&2
  if [ "${CI:-}" = true ]; then exit 1; fi
fi
