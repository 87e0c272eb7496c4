#!/usr/bin/env bash
# configure_test.sh SOURCE_DIR STEMMER_INCLUDE_DIR STEMMER_LIBRARY: with a
# dependency of the build missing, the configure step stops and names the
# Debian package to install, instead of leaving out what needs it (and with
# it tests, so that a machine without it would run fewer and stay green).
set -uo pipefail
src=$1 stemmer_include=$2 stemmer_lib_dir=$(dirname "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

expect_refusal() {  # name, package, cmake arguments...
  local name=$1 package=$2
  shift 2
  local log=$work/$name.log
  if cmake -S "$src" -B "$work/$name" -G Ninja "$@" </dev/null >"$log" 2>&1; then
    echo "configure_test: $name: the configure step went through"
    failed=1
  elif ! tr -s ' \n' '  ' <"$log" | grep -q "install the Debian package $package"; then
    echo "configure_test: $name: the configure step failed without naming the package $package:"
    cat "$log"
    failed=1
  fi
}

expect_refusal no-libstemmer libstemmer-dev "-DCMAKE_IGNORE_PATH=$stemmer_include;$stemmer_lib_dir"
expect_refusal no-googletest googletest "-DKORVAX_GTEST_SRC=$work/none"
expect_refusal no-python3 python3 -DCMAKE_DISABLE_FIND_PACKAGE_Python3=TRUE
[ "$failed" -eq 0 ] && echo "configure_test: every missing dependency was named"
exit "$failed"
