#!/usr/bin/env bash
# The layers point only down:
#
#   src/ (the shell's windows)  ->  toolkit/, src/core/, text/
#   src/core/ (its pure logic)  ->  text/
#   toolkit/ (the window layer) ->  text/
#   kx/ (the checker)           ->  text/
#   text/ (code pages, letters, the shell-checker contract) -> nothing of ours
#
# Every #include "..." in those folders must name a header of its own folder
# or of a folder below it. Prints each include that reaches elsewhere and
# fails when there is one; run from anywhere: scripts/check-layers.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# folder: the folders its includes may reach, its own first
declare -A allowed=(
  [text]="text"
  [toolkit]="toolkit text"
  [src/core]="src/core text"
  [src]="src src/core toolkit text"
  [kx]="kx kx/src text"
)
# Every folder of ours that holds headers, to tell where an include landed.
ours=(text toolkit src/core src kx kx/src tests/core tests/kx tests/gui bench fuzz tools/icon)

failures=0
for layer in text toolkit src/core src kx; do
  if [[ $layer == src ]]; then files=(src/*.cpp src/*.h)
  elif [[ $layer == kx ]]; then files=(kx/*.cpp kx/src/*.cpp kx/src/*.h)
  else files=("$layer"/*.cpp "$layer"/*.h); fi
  for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    while IFS= read -r header; do
      # Where the include would be found among our folders.
      found=""
      for dir in "$(dirname "$file")" ${allowed[$layer]}; do
        if [[ -f $dir/$header ]]; then found=ok; break; fi
      done
      [[ -n $found ]] && continue
      for dir in "${ours[@]}"; do
        if [[ -f $dir/$header ]]; then
          echo "$file: #include \"$header\" reaches up or across, into $dir/" >&2
          failures=$((failures + 1))
          break
        fi
      done
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done
done

if ((failures)); then
  echo "$failures include(s) against the layers" >&2
  exit 1
fi
echo "layers: every include points down"
