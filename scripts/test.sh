#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the native
# tests (pure logic, the checker) and the Windows programs under Wine on a
# private Xvfb display with a fresh Wine prefix. Exit code 0 only if all pass.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

status=0
ctest --test-dir build/native --output-on-failure -j "$jobs" --timeout 600 | tee "$log/native" || status=1

# The window tests share one display and the input focus: one at a time.
# The clean-up is set first, so that a start that fails halfway leaves
# neither the display nor a Wine server behind.
. scripts/wine-session.sh
trap 'wine_session_stop; rm -rf "$log"' EXIT
wine_session_start
ctest --test-dir build/win --output-on-failure -j 1 --timeout 600 | tee "$log/win" || status=1

# One closing line for both runs.
passed=0; failed=0
for f in "$log/native" "$log/win"; do
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$f" | tail -n1 || true)
  [ -n "$line" ] || continue
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$status" -eq 0 ]
