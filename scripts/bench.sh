#!/usr/bin/env bash
# Every benchmark of the checker and the shell in one run, so that the
# figures of a speed change can be read side by side as ratios:
#   - the whole check of the novel next to the Snowball C library stemming
#     the same words (KOI8_R and UTF_8), with the time of each stage;
#   - a short text (2 KB) from process start to exit, natively and as kx.exe
#     under Wine, next to a process that does nothing;
#   - peak memory of each text and of a 53 MB and a 128 MB text against
#     40 MB + 3x the input, natively and (128 MB) in the 32-bit kx.exe;
#   - the shell's check of the novel against kx.exe plus a bare rich edit;
#   - the reports, byte for byte: of every text against the checker built at
#     REFERENCE (by default the last commit of main merged here), and of the
#     Windows build against the native one.
# Not a test: it reads clocks. Exit code 1 when a report differs.
#
#   scripts/bench.sh [--reports] [REFERENCE]    (--reports: only compare the reports)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
only_reports=0
if [ "${1:-}" = --reports ]; then only_reports=1; shift; fi
./scripts/build.sh

native=$root/build/native
win=$root/build/win/out
shared=$(sed -n 's/^KORVAX_SHARED_DATA:PATH=//p' "$native/CMakeCache.txt")
reference=$(git rev-parse --verify "${1:-$(git merge-base HEAD main)}^{commit}")
work=$(mktemp -d /tmp/korvax-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
switches=(-l9 -s600 -c50 -a -rn)
different=0

section() { printf '\n== %s\n' "$*"; }
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# Figures with a decimal point whatever the locale (the Wine session sets a Russian one).
export LC_NUMERIC=C
mib() { LC_ALL=C awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.2f", b / 1048576 }'; }

texts=("$shared"/texts/*.txt)
[ -d data/texts ] && texts+=(data/texts/*.txt)

mkdir -p "$work/big"
for t in "${texts[@]}"; do
  "$native/bench/shell_text" "$t" "$work/big/$(basename "$t" .txt).doc" >/dev/null
done
novel=$shared/texts/dostoevsky_bratya_karamazovy.txt
"$native/bench/shell_text" "$novel" "$work/big/53.doc" $((53 * 1000 * 1000)) >/dev/null

if [ $only_reports = 0 ]; then
section "The whole check and its stages (kx_bench)"
"$native/bench/kx_bench" 9

section "Short text, process start to exit"
mkdir -p "$work/short"
"$native/bench/shell_text" "$shared/texts/chekhov_kashtanka.txt" "$work/short/KX32_Rep.doc" 2048
"$native/bench/process_bench" 51 "$work/short" "$native/bench/idle"
"$native/bench/process_bench" 51 "$work/short" "$native/kx/kx" KX32_Rep.doc "${switches[@]}"

section "Peak memory against 40 MB + 3x the input, natively"
"$native/bench/shell_text" "$novel" "$work/big/128.doc" $((128 * 1024 * 1024)) >/dev/null
memory() {  # folder file
  local line
  line=$("$native/bench/process_bench" 1 "$1" "$native/kx/kx" "$2" "${switches[@]}")
  LC_ALL=C awk -v line="$line" -v name="$(basename "$2")" -v size="$(mib "$1/$2")" 'BEGIN {
    match(line, /peak memory [0-9.]+/); peak = substr(line, RSTART + 12, RLENGTH - 12) + 0
    match(line, /median [0-9.]+ ms/); ms = substr(line, RSTART + 7, RLENGTH - 10) + 0
    bound = 40 + 3 * size
    printf "%-36s %7.2f MB in, %7.0f ms, peak %7.1f MB, bound %7.1f MB: %s\n", name, size, ms, peak, bound,
      peak <= bound ? "within" : "OVER" }'
}
for t in "${texts[@]}"; do memory "$work/big" "$(basename "$t" .txt).doc"; done
memory "$work/big" 53.doc
cp "$work/big/korvax.log" "$work/big/53.native.log"
memory "$work/big" 128.doc
cp "$work/big/korvax.log" "$work/big/128.native.log"
echo "where the memory of the 53 MB check goes:"
(cd "$work/big" && "$native/bench/kx_bench" --memory 53.doc)
fi

section "Reports against the checker built at $(git log -1 --format='%h %s' "$reference" | cut -c1-70)"
ref=$root/build/bench-reference/$reference
if [ ! -x "$ref/build/kx/kx" ]; then
  rm -rf "$ref"; mkdir -p "$ref/src"
  git archive "$reference" | tar -x -C "$ref/src"
  cmake -S "$ref/src" -B "$ref/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAX_SHARED_DATA="$shared" >/dev/null
  cmake --build "$ref/build" --target kx >/dev/null
fi
compare() {  # label, input file, switches...
  local label=$1 input=$2; shift 2
  mkdir -p "$work/ours" "$work/ref"
  cp "$input" "$work/ours/in.txt"; cp "$input" "$work/ref/in.txt"
  (cd "$work/ours" && "$native/kx/kx" in.txt "$@" >stdout.txt 2>&1 || true)
  (cd "$work/ref" && "$ref/build/kx/kx" in.txt "$@" >stdout.txt 2>&1 || true)
  for f in korvax.log stdout.txt; do
    [ -f "$work/ours/$f" ] || [ -f "$work/ref/$f" ] || continue
    if ! cmp -s "$work/ours/$f" "$work/ref/$f"; then
      echo "DIFFERENT $f: $label $*"; different=1
    fi
  done
  rm -rf "$work/ours" "$work/ref"
}
compared=0
for t in "${texts[@]}"; do
  name=$(basename "$t" .txt)
  for s in "-l9 -s600 -c50 -a -rn" "-l20 -s300 -c0 -a -p -d -rn" "-l3 -s900 -c500 -a -rn"; do
    # shellcheck disable=SC2086
    compare "$name as the shell sends it" "$work/big/$name.doc" $s
    # shellcheck disable=SC2086
    compare "$name in UTF-8" "$t" $s
    compared=$((compared + 2))
  done
  compare "$name in UTF-8, terminal form" "$t" -a -ru
  compared=$((compared + 1))
done
compare "53 MB" "$work/big/53.doc" "${switches[@]}"
compared=$((compared + 1))
echo "$compared reports compared, $([ $different = 0 ] && echo "all the same" || echo "SOME DIFFERENT")"
if [ $only_reports = 0 ]; then
  echo "the novel as the shell sends it, whole processes, ours and the reference in turns:"
  ours=() refs=()
  for k in 1 2 3 4 5; do
    ours+=("$("$native/bench/process_bench" 3 "$work/big" "$native/kx/kx" dostoevsky_bratya_karamazovy.doc "${switches[@]}")")
    refs+=("$("$native/bench/process_bench" 3 "$work/big" "$ref/build/kx/kx" dostoevsky_bratya_karamazovy.doc "${switches[@]}")")
  done
  median_of() { sed -E 's/.*median ([0-9.]+) ms.*/\1/' | sort -n | sed -n 3p; }
  a=$(printf '%s\n' "${ours[@]}" | median_of) b=$(printf '%s\n' "${refs[@]}" | median_of)
  LC_ALL=C awk -v a="$a" -v b="$b" 'BEGIN { printf "  ours %.1f ms, the reference %.1f ms: ours / reference = %.2f\n", a, b, a / b }'
fi
[ $only_reports = 0 ] || exit $different

section "Under Wine: the 32-bit kx.exe and the shell"
. scripts/wine-session.sh
wine_session_start
trap 'wine_session_stop; rm -rf "$work"' EXIT
wine "$win/process_bench.exe" 21 "$(winpath "$work/short")" "$(winpath "$win/idle.exe")"
wine "$win/process_bench.exe" 21 "$(winpath "$work/short")" "$(winpath "$win/kx.exe")" KX32_Rep.doc "${switches[@]}"
for size in 53 128; do
  line=$(wine "$win/process_bench.exe" 1 "$(winpath "$work/big")" "$(winpath "$win/kx.exe")" $size.doc "${switches[@]}")
  echo "$line ($(mib "$work/big/$size.doc") MB in, bound $(LC_ALL=C awk -v s="$(mib "$work/big/$size.doc")" 'BEGIN { print 40 + 3 * s }') MB)"
  if cmp -s "$work/big/korvax.log" "$work/big/$size.native.log"; then
    echo "  the report of kx.exe is the native one, byte for byte"
  else
    echo "  DIFFERENT: the report of kx.exe on $size.doc is not the native one"; different=1
  fi
done
for t in "${texts[@]}"; do
  name=$(basename "$t" .txt)
  wine "$win/process_bench.exe" 1 "$(winpath "$work/big")" "$(winpath "$win/kx.exe")" "$name.doc" "${switches[@]}" >/dev/null
  cp "$work/big/korvax.log" "$work/big/$name.win.log"
  "$native/bench/process_bench" 1 "$work/big" "$native/kx/kx" "$name.doc" "${switches[@]}" >/dev/null
  cmp -s "$work/big/korvax.log" "$work/big/$name.win.log" || { echo "DIFFERENT: kx.exe on $name"; different=1; }
done
echo "kx.exe and kx: $([ $different = 0 ] && echo "the same reports" || echo "SOME DIFFERENT")"
wine "$win/shell_bench.exe" 3
exit $different
