# Sourced by the test and screenshot scripts: a private Wine session for the
# window tests. wine_session_start exports DISPLAY, WINEPREFIX, WINEDEBUG and
# LANG for a fresh Xvfb display and a fresh copy of a Wine prefix that is built
# once per machine; wine_session_stop ends both and removes the copy.
# Quiet when all is well; every step that could wait has a time limit.

KORVAX_WINE_BASE=${KORVAX_WINE_BASE:-/var/tmp/korvax-wine-base}
KORVAX_SOURCE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Bump when the way the base prefix is made changes, so old caches are rebuilt.
KORVAX_WINE_STAMP="korvax-prefix-4 $(wine --version 2>/dev/null)"

_ws_log() { echo "wine-session: $*" >&2; }

# Runs a command with a time limit and its output kept aside; prints the
# output only when it fails.
_ws_quiet() {  # seconds, command...
  local secs=$1; shift
  local out; out=$(mktemp)
  if ! timeout -k 5 "$secs" "$@" </dev/null >"$out" 2>&1; then
    _ws_log "failed: $*"; cat "$out" >&2; rm -f "$out"; return 1
  fi
  rm -f "$out"
}

# Wine's bitmap "MS Sans Serif" and friends live in /usr/share/wine/fonts, where
# Debian's Wine does not look; "Courier New" is not shipped at all and is
# replaced by the metric-compatible Liberation Mono.
_ws_fonts() {  # prefix
  local p=$1 f
  mkdir -p "$p/drive_c/windows/Fonts"
  for f in /usr/share/wine/fonts/*; do
    [ -e "$f" ] && ln -sf "$f" "$p/drive_c/windows/Fonts/$(basename "$f")"
  done
  local reg=$p/drive_c/korvax-fonts.reg
  # Wine loads only the bitmap faces of the system's own code page; the
  # Cyrillic "MS Sans Serif" is registered as well, so that a prefix under
  # any locale draws the program's captions in the face it asks for.
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"Courier New"="Liberation Mono"\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n"MS Sans Serif Cyrillic"="sserifer.fon"\r\n\r\n' >"$reg"
  WINEPREFIX=$p _ws_quiet 120 wine regedit /S 'C:\korvax-fonts.reg' || return 1
  rm -f "$reg"
}

# One string as a REG_MULTI_SZ value of a Wine registry file.
_ws_multi_sz() {  # string
  local hex
  hex=$(printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',')
  printf 'hex(7):%s00,00,00,00' "${hex#,}"
}

# Wine's winebrowser opens the links that a program hands to the shell with
# the first program of its Browsers and Mailers settings that starts, and
# without them it tries /usr/bin/open first, a real browser on a desktop.
# The test prefix names only the stand-ins of tests/gui/openers, by absolute
# path (quoted, as winebrowser splits each entry like a command line).
_ws_openers() {  # prefix
  local dir=$KORVAX_SOURCE_ROOT/tests/gui/openers
  {
    printf '\n[Software\\\\Wine\\\\WineBrowser] 0\n'
    printf '"Browsers"=%s\n' "$(_ws_multi_sz "\"$dir/xdg-open\"")"
    printf '"Mailers"=%s\n' "$(_ws_multi_sz "\"$dir/xdg-email\"")"
  } >>"$1/user.reg"
}

_ws_base_current() {
  [ -f "$KORVAX_WINE_BASE/.korvax-stamp" ] && [ "$(cat "$KORVAX_WINE_BASE/.korvax-stamp")" = "$KORVAX_WINE_STAMP" ]
}

# Builds the base prefix when it is missing or was made another way; a lock
# keeps two sessions that start at once from building it over each other.
_ws_base() {
  _ws_base_current && return 0
  mkdir -p "$(dirname "$KORVAX_WINE_BASE")"
  local lock rc=0
  exec {lock}>"$KORVAX_WINE_BASE.lock"
  flock -w 600 "$lock" || { _ws_log "could not lock $KORVAX_WINE_BASE.lock"; exec {lock}>&-; return 1; }
  _ws_base_current || _ws_base_build || rc=1
  exec {lock}>&-
  return $rc
}

_ws_base_build() {
  local base=$KORVAX_WINE_BASE
  local tmp="$base.new.$$"
  rm -rf "$tmp"; mkdir -p "$(dirname "$base")"
  (
    export WINEPREFIX=$tmp WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    _ws_quiet 300 wineboot -i && _ws_fonts "$tmp" && _ws_quiet 60 wineserver -w
  ) || { rm -rf "$tmp"; return 1; }
  echo "$KORVAX_WINE_STAMP" >"$tmp/.korvax-stamp"
  rm -rf "$base"; mv "$tmp" "$base"
}

_ws_xvfb() {
  local fifo; fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 </dev/null &
  KORVAX_XVFB_PID=$!
  local n=""
  read -r -t 10 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    _ws_log "Xvfb did not start"; kill "$KORVAX_XVFB_PID" 2>/dev/null; return 1
  fi
  export DISPLAY=":$n"
}

# Whatever a start that fails halfway has begun is ended again.
wine_session_start() {
  _ws_session_start && return 0
  wine_session_stop
  return 1
}

_ws_session_start() {
  _ws_base || return 1
  KORVAX_WINE_RUN=$(mktemp -d /tmp/korvax-wine.XXXXXX)
  cp -a "$KORVAX_WINE_BASE" "$KORVAX_WINE_RUN/prefix" || return 1
  # No window manager runs on the test display, and Wine waits about 2 s for
  # one as each managed window goes away: the tests' windows are unmanaged.
  # (Only this copy: the base prefix also serves scripts/run.sh on a desktop.)
  printf '\n[Software\\\\Wine\\\\X11 Driver] 0\n"Managed"="N"\n' >>"$KORVAX_WINE_RUN/prefix/user.reg"
  _ws_openers "$KORVAX_WINE_RUN/prefix"
  export WINEPREFIX=$KORVAX_WINE_RUN/prefix WINEARCH=win32 WINEDEBUG=-all
  # No menu entries on the user's desktop for the shortcuts that the
  # installer test makes inside the prefix.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export LANG=ru_RU.UTF-8
  unset LC_ALL
  _ws_xvfb || return 1
  # A server that stays up between the tests spares each of them Wine's start-up.
  wineserver -p
  _ws_quiet 60 wine cmd /c exit
}

wine_session_stop() {
  if [ -n "${WINEPREFIX:-}" ] && [ -n "${KORVAX_WINE_RUN:-}" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    timeout 10 wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "${KORVAX_XVFB_PID:-}" ]; then
    kill "$KORVAX_XVFB_PID" 2>/dev/null || true
    wait "$KORVAX_XVFB_PID" 2>/dev/null || true
    KORVAX_XVFB_PID=
  fi
  if [ -n "${KORVAX_WINE_RUN:-}" ]; then
    rm -rf "$KORVAX_WINE_RUN"; KORVAX_WINE_RUN=
  fi
}
