#!/usr/bin/env bash
# Installs, once, what building and testing Korvax GUI needs on Debian 12:
# the MinGW-w64 cross compiler, Wine with 32-bit support, Xvfb and input tools,
# fonts, the Russian locale, the libraries the checker's benchmark and fuzzer use,
# hunspell-ru, whose dictionary is compiled into the checker, and mythes-ru,
# whose thesaurus ships beside it.
# Quiet and quick when everything is already there.
set -euo pipefail

need_root() {
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then exec sudo -n "$0" "$@"; fi
    echo "install-deps: run as root (or with sudo) to install packages" >&2
    exit 1
  fi
}

PKGS=(cmake ninja-build g++ make pkg-config git python3
      g++-mingw-w64-i686 mingw-w64-i686-dev
      wine wine32:i386 wine64
      xvfb xdotool xclip xsel x11-utils imagemagick
      fonts-wine fonts-liberation locales
      googletest libstemmer-dev clang libclang-rt-14-dev hunspell-ru
      nsis zip unzip mythes-ru)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${db:Status-Status}\n' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
done

locale_ok=1
locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' || locale_ok=0

if [ ${#missing[@]} -eq 0 ] && [ $locale_ok -eq 1 ]; then exit 0; fi
need_root "$@"
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -ne 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq </dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  echo "install-deps: generating the ru_RU.UTF-8 locale"
  sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi
