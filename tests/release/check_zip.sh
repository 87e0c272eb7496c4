#!/usr/bin/env bash
# check_zip.sh ZIP OUT_DIR: the release zip holds exactly the built
# KorvaxGUI.exe and kx.exe, the checker's thesaurus with its read-me and
# licence as they lie beside kx.exe, and the Russian read-me, the read-me in
# Windows-1251 with CR LF line ends and with what a user must know.
set -uo pipefail
zip=$1 out=$2
failed=0
fail() { echo "check_zip: $*"; failed=1; }

names=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
[ "$names" = "KorvaxGUI.exe LGPL-2.1.txt README-ru.txt kx.exe th_ru_RU_v2-README.txt th_ru_RU_v2.dat " ] || fail "zip holds: $names"
for f in KorvaxGUI.exe kx.exe th_ru_RU_v2.dat th_ru_RU_v2-README.txt LGPL-2.1.txt; do
  unzip -p "$zip" "$f" | cmp -s - "$out/$f" || fail "$f in the zip is not the built one"
done

readme=$(mktemp)
trap 'rm -f "$readme"' EXIT
unzip -p "$zip" README-ru.txt >"$readme"
[ -s "$readme" ] || fail "README-ru.txt is empty"
# Every line feed comes after a carriage return, and the file ends with one.
[ "$(tr -cd '\n' <"$readme" | wc -c)" = "$(grep -c $'\r$' "$readme")" ] || fail "README-ru.txt has lines without CR LF"
[ "$(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "README-ru.txt does not end with CR LF"
text=$(iconv -f CP1251 -t UTF-8 "$readme") || fail "README-ru.txt is not Windows-1251"
for phrase in "KorvaxGUI.exe" "в той же папке" "kx.exe" "CC BY-SA 4.0" "hermitdave/FrequencyWords" "OpenSubtitles 2018" "th_ru_RU_v2.dat" "LGPL-2.1"; do
  grep -qF "$phrase" <<<"$text" || fail "README-ru.txt does not say \"$phrase\""
done

[ $failed -eq 0 ] && echo "check_zip: $zip is complete"
exit $failed
