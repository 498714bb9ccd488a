#!/usr/bin/env bash
# Tests the web page in headless Chromium: builds the site and the single file, serves the site with
# web/serve.py on a free port and runs web/e2e/*.test.mjs under node's test runner. The exit code is
# the tests'. Usage: scripts/test-browser.sh [TEST FILE ...]   (default: every file in web/e2e)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh web webtest

# The lock file pins playwright-core; it drives Debian's chromium and downloads no browser.
(cd web && { npm ci --offline --no-audit --no-fund >/dev/null 2>&1 || npm ci --no-audit --no-fund >/dev/null; })

scripts/build-web.sh
python3 web/single_file.py build-web/site build-web/single/featherfall.html

log=$(mktemp)
python3 web/serve.py --dir build-web/site --port 0 --quiet >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^Serving .* at \(http:[^ ]*\)$/\1/p' "$log")
  [ -n "$url" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$url" ]; then
  echo "test-browser.sh: web/serve.py did not start:" >&2
  cat "$log" >&2
  exit 1
fi

if [ $# -gt 0 ]; then files=("$@"); else files=(web/e2e/*.test.mjs); fi
# Two files at a time: the autoplayed level is the long one, and a 2-core machine has no room for
# more browsers than that.
status=0
FF_WEB_URL=$url FF_WEB_SITE=$PWD/build-web/site FF_WEB_SINGLE=$PWD/build-web/single/featherfall.html \
  node --test --test-concurrency=2 "${files[@]}" || status=$?
exit "$status"
