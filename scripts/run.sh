#!/usr/bin/env bash
# Installs what is missing, builds, and starts Korvax GUI under Wine.
# The program opens on the X display in DISPLAY; without one it runs on a
# private Xvfb display and a screenshot of it is saved after a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh

. scripts/wine-session.sh
_ws_base   # the Wine prefix with the fonts the program asks for, built once per machine
prefix=${KORVAX_WINEPREFIX:-${XDG_DATA_HOME:-$HOME/.local/share}/korvax-gui/wine}
# The program keeps nothing in the prefix: a copy made another way is replaced.
if ! cmp -s "$prefix/.korvax-stamp" "$KORVAX_WINE_BASE/.korvax-stamp"; then
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  cp -a "$KORVAX_WINE_BASE" "$prefix"
fi
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

shot=""
if [ -z "${DISPLAY:-}" ]; then
  _ws_xvfb
  shot=$PWD/build/screenshots/run.png
  mkdir -p "$(dirname "$shot")"
  echo "run: no X display; Korvax GUI runs on the private display $DISPLAY (Ctrl+C ends it);"
  echo "run: a screenshot goes to $shot"
  trap 'kill "$KORVAX_XVFB_PID" 2>/dev/null || true' EXIT
fi

# The checker's input and report files are written to the current directory:
# the program's own folder here.
cd build/win/out
wine KorvaxGUI.exe &
pid=$!
if [ -n "$shot" ]; then
  sleep 5
  import -window root "$shot" 2>/dev/null || true
fi
wait "$pid"
