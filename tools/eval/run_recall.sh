#!/usr/bin/env bash
# Measures the checker's recall against Az.js on the literary and the
# structured texts. Installs the npm package az into this folder only (it is
# no part of the product), then runs recall_az.js.
#
#   tools/eval/run_recall.sh [KX]      (default: build/native/kx/kx)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
kx=${1:-$root/build/native/kx/kx}
[ -d "$here/node_modules/az" ] || (cd "$here" && npm install --no-audit --no-fund --silent)
shared=$root/../shared/data/texts
echo "literary:"
node "$here/recall_az.js" "$kx" "$shared"/*.txt
echo "structured:"
node "$here/recall_az.js" "$kx" "$root"/data/texts/*.txt
