#!/usr/bin/env bash
# The short reliability runs for ./test: 10 SIGKILLs against the autoplayed game with the player record
# checked after each, then a 30-level soak. Uses build/app/featherfall (FF_FEATHERFALL_BIN overrides
# it); exits non-zero when either run fails. The long runs are documented in docs/RELIABILITY.md.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
echo "== crash test (10 kills)"
python3 scripts/crash-test.py --kills 10 || status=1
echo "== soak (30 levels)"
scripts/soak.sh 30 || status=1
exit $status
