#!/usr/bin/env bash
# Starts Korvax GUI on a private Xvfb display with a fresh Wine prefix and
# saves screenshots to build/screenshots/: main.png (the main window) and
# about.png (the screen after a click on "О программе"). Prints their paths.
# Expects a built build/win/out/KorvaxGUI.exe (./scripts/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
exe=${1:-$root/build/win/out/KorvaxGUI.exe}
shots=$root/build/screenshots
[ -f "$exe" ] || { echo "screenshot: $exe is missing; run ./scripts/build.sh" >&2; exit 1; }
mkdir -p "$shots"

find=$root/build/win/out/findcontrol.exe
[ -f "$find" ] || { echo "screenshot: $find is missing; run ./scripts/build.sh" >&2; exit 1; }

. scripts/wine-session.sh
work=$(mktemp -d)
trap 'wine_session_stop; rm -rf "$work"' EXIT
wine_session_start
cp "$exe" "$work/KorvaxGUI.exe"
(cd "$work" && exec timeout 120 wine KorvaxGUI.exe </dev/null >/dev/null 2>&1) &

# The main window once it is mapped, within 30 s.
win=""
for _ in $(seq 300); do
  win=$(xdotool search --onlyvisible --name '^Korvax GUI$' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "screenshot: the main window did not appear" >&2; exit 1; }
sleep 1  # let it paint
import -window "$win" "$shots/main.png"
echo "$shots/main.png"

# "О программе" where the window has laid it out, clicked in its middle.
read -r left top width height < <(timeout 30 wine "$find" 'Korvax GUI' '&О программе' </dev/null 2>/dev/null | tr -d '\r') ||
  { echo "screenshot: no button \"О программе\" in the main window" >&2; exit 1; }
xdotool mousemove $((left + width / 2)) $((top + height / 2)) click 1
sleep 1.5
import -window root "$shots/about.png"
echo "$shots/about.png"
