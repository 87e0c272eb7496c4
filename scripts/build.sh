#!/usr/bin/env bash
# Builds everything: the native tree (checker kx, pure logic, their tests) in
# build/native and the Windows programs (KorvaxGUI.exe, kx.exe, the window
# tests) in build/win, with build/win/out/ holding the programs side by side.
# Quiet when it succeeds; prints the compiler's output when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}

run_quiet() {
  local log; log=$(mktemp)
  if ! "$@" >"$log" 2>&1; then cat "$log" >&2; rm -f "$log"; return 1; fi
  rm -f "$log"
}

build_tree() {  # dir, stamp, extra cmake args...
  local dir=$1 stamp=$2; shift 2
  # A tree configured with another toolchain keeps its old compilers: start it afresh.
  if [ -f "$dir/build.ninja" ] && [ "$(cat "$dir/.korvax-stamp" 2>/dev/null)" != "$stamp" ]; then
    rm -rf "$dir"
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    run_quiet cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    echo "$stamp" >"$dir/.korvax-stamp"
  fi
  run_quiet cmake --build "$dir" -j "$jobs"
}

toolchain=$PWD/cmake/mingw-i686.cmake
build_tree build/native native
build_tree build/win "$(sha1sum <"$toolchain")" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
