#!/usr/bin/env bash
# Tests the browser build (made by `make web`): the Node build of the game against the native
# one, then the page in Debian's headless Chromium as a phone. Every step is bounded in time
# and fails loudly rather than hang.
#   scripts/test-web.sh NATIVE_BUILD_DIR WEB_BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${1:-build}
web=${2:-build-web}
deadtown=$native/app/deadtown
node_game=$web/web/deadtown_node.js
for f in "$deadtown" "$node_game" "$web/site/index.html"; do
  [ -f "$f" ] || { echo "test-web: $f is missing (make build web first)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)

# 1. Same seed, same recorded input: the same report from the Node build as from the native
#    one (walk right, fire, walk on).
{
  echo "deadtown-input 1"
  for _ in $(seq 5); do echo "f m=0,0"; done
  for _ in $(seq 40); do echo "f k=1073741903 m=0,0"; done
  echo "f k=32 m=0,0"
  for _ in $(seq 30); do echo "f k=1073741906 m=0,0"; done
  for _ in $(seq 44); do echo "f m=0,0"; done
} > "$work/input.txt"
args=(--headless --scene 3 --frames 120 --seed 7 --replay "$work/input.txt")
timeout 60 "$deadtown" "${args[@]}" --data-dir "$work/native" --report "$work/native.json"
timeout 120 node --no-experimental-fetch "$node_game" "${args[@]}" --data-dir "$work/node" --report "$work/node.json"
if ! diff -u "$work/native.json" "$work/node.json"; then
  echo "test-web: FAILED: the Node build's report differs from the native build's" >&2
  exit 1
fi
echo "test-web: ok: the Node build reports what the native build does ($(wc -l < "$work/node.json") lines, scene 3, 120 frames)"

# 2. The page in headless Chromium.
if [ ! -d "$root/web/test/node_modules/playwright-core" ] ||
   [ "$root/web/test/package-lock.json" -nt "$root/web/test/node_modules/.package-lock.json" ]; then
  (cd "$root/web/test" && timeout 300 npm ci --no-audit --no-fund --loglevel=error)
fi
WEB_TEST_TIMEOUT=${WEB_TEST_TIMEOUT:-240} timeout 300 node "$root/web/test/smoke.mjs" "$web/site" "$web/screenshots"
# 3. Every button large enough for a finger on phones held sideways and upright.
WEB_TEST_TIMEOUT=${WEB_TEST_TIMEOUT:-240} timeout 300 node "$root/web/test/touch.mjs" "$web/site" "$web/screenshots"
# 4. Installed as a web app: the manifest and its icons, and a mission played offline.
WEB_TEST_TIMEOUT=${WEB_TEST_TIMEOUT:-240} timeout 300 node "$root/web/test/offline.mjs" "$web/site"
echo "test-web: done in $(($(date +%s) - start)) s; screenshots in $web/screenshots"
