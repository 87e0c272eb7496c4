#!/usr/bin/env bash
# Builds the checker's fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build/fuzz and runs it for N seconds
# (default 60) from the small seed corpus in fuzz/corpus. New units go to a
# temporary folder, so the corpus in git stays small; a crash is saved as
# build/fuzz/crash-* and makes the script fail.
# Usage: fuzz/run.sh [seconds] [extra libFuzzer options...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
dir=build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -g"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
fi
cmake --build "$dir" --target kx_fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$dir/fuzz/kx_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$dir/" -print_final_stats=1 "$@" "$work" fuzz/corpus
