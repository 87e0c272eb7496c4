#!/usr/bin/env bash
# check_window_icons.sh KORVAXGUI_EXE CHECKER_EXE: the running shell's
# application window and main window carry the program's icon, as the
# desktop sees it: Wine hands a window's icon to X as _NET_WM_ICON, which
# must hold the 16 and 32 pixel images with the red letter in its place and
# a transparent corner. Needs the Wine session of scripts/wine-session.sh.
set -uo pipefail
exe=$1 checker=$2
failed=0
fail() { echo "check_window_icons: $*"; failed=1; }

dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
cp "$exe" "$dir/KorvaxGUI.exe" && cp "$checker" "$dir/kx.exe" || exit 1
(cd "$dir" && exec timeout 60 wine KorvaxGUI.exe >/dev/null 2>&1) &
pid=$!

# The X window of a Wine window, by its exact title, once it has an icon.
window_of() {
  local name=$1 w
  for _ in $(seq 100); do
    w=$(xdotool search --name "^$name\$" 2>/dev/null | head -n1)
    if [ -n "$w" ] && xprop -id "$w" _NET_WM_ICON 2>/dev/null | grep -q '='; then
      echo "$w"; return 0
    fi
    sleep 0.1
  done
  [ -n "$w" ] && echo "$w"
  [ -n "$w" ]
}

# Prints "size corner letter" for each image in _NET_WM_ICON: the image's
# size, the ARGB of its top left pixel and of a pixel in the letter's stem.
icon_images() {
  xprop -notype -id "$1" 32c _NET_WM_ICON | cut -d= -f2 | tr -d ' ' | tr ',' '\n' |
    awk '{ v[n++] = $1 }
         END { for (p = 0; p + 1 < n; p += 2 + v[p] * v[p + 1]) {
                 s = v[p]; x = int(0.28 * s); y = int(0.30 * s)
                 printf "%s %s %s\n", s, v[p + 2], v[p + 2 + y * s + x] } }'
}

red() {  # ARGB: opaque, red well above green and blue
  local c=$1
  (( (c >> 24 & 255) == 255 && (c >> 16 & 255) > 0x90 && (c >> 8 & 255) < 0x60 && (c & 255) < 0x60 ))
}

for title in "KorvaxGUI" "Korvax GUI"; do
  w=$(window_of "$title") || { fail "no window \"$title\""; continue; }
  images=$(icon_images "$w")
  for size in 16 32; do
    line=$(awk -v s=$size '$1 == s' <<<"$images" | head -n1)
    [ -n "$line" ] || { fail "window \"$title\": no $size-pixel icon (has: $(cut -d' ' -f1 <<<"$images" | tr '\n' ' '))"; continue; }
    read -r _ corner letter <<<"$line"
    (( (corner >> 24 & 255) == 0 )) || fail "window \"$title\": $size-pixel icon's corner is not transparent"
    red "$letter" || fail "window \"$title\": $size-pixel icon lacks the red letter (pixel $(printf '%08x' "$letter"))"
  done
done

[ $failed -eq 0 ] && echo "check_window_icons: both windows carry the program's icon"
exit $failed
