#!/usr/bin/env bash
# --help and --version of a program, as GNU programs answer them: on standard
# output, exit status 0, without a display (with none to open, a program that
# started Qt's xcb platform for them would abort), and a full disk reported.
# With PAGE, every option the help lists is in that manual page as well.
#
#   help_version_test.sh PROGRAM VERSION [PAGE]
set -uo pipefail
program=$1 version=$2 page=${3:-}
name=$(basename "$program")
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# No display, and the platform that needs one.
run() {
  env -i PATH=/usr/bin:/bin HOME="$work" QT_QPA_PLATFORM=xcb "$program" "$@"
}

for option in --help --version; do
  run "$option" >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq 0 ] || fail "$name $option: exit status $status"
  [ -s "$work/err" ] && fail "$name $option wrote to standard error: $(head -3 "$work/err")"
  run "$option" >/dev/full 2>"$work/err"
  status=$?
  [ $status -ne 0 ] && grep -q "^$name: .*No space left on device" "$work/err" ||
    fail "$name $option onto a full disk: exit status $status, '$(cat "$work/err")'"
  cp "$work/out" "$work/$option"
done
grep -q "^Usage: $name " "$work/--help" || fail "$name --help has no 'Usage: $name' line"
[ "$(head -1 "$work/--version")" = "$name (TERVALO) $version" ] ||
  fail "$name --version begins '$(head -1 "$work/--version")', not '$name (TERVALO) $version'"
grep -q '^Copyright ' "$work/--version" || fail "$name --version names no copyright"
# The help and the version come before any other argument is looked at.
run --version --no-such-option >/dev/null 2>&1 || fail "$name --version --no-such-option fails"
# The whole help is read (grep -q would stop at the first line, and the
# tool's later writes then fail on the closed pipe, which pipefail reports).
run --no-such-option --help 2>/dev/null | grep "^Usage: $name " >/dev/null || fail "$name --no-such-option --help gives no help"

if [ -n "$page" ]; then
  text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
  for option in $(grep -o '^ *\(-[a-zA-Z],\)\{0,1\}--[a-z-]*' "$work/--help" | sed 's/.*--/--/'); do
    [[ $text == *"$option"* ]] || fail "$option is not in $(basename "$page")"
  done
fi

exit $((failures > 0))
