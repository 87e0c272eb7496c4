#!/usr/bin/env bash
# Builds everything: the native tree (checker kx, pure logic, their tests) in
# build/native and the Windows programs (KorvaxGUI.exe, kx.exe, the window
# tests) in build/win, with build/win/out/ holding the programs side by side.
# Quiet when it succeeds; prints the compiler's output when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

run_quiet() {
  local log; log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then cat "$log" >&2; rm -f "$log"; return 1; fi
  rm -f "$log"
}

build_tree() {  # dir, extra cmake args...
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    run_quiet cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  fi
  run_quiet cmake --build "$dir" -j "$jobs"
}

build_tree build/native
build_tree build/win -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-i686.cmake"
