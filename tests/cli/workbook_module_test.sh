#!/usr/bin/env bash
# The workbook libraries are loaded only for a workbook: tervalo-calc names
# neither libxlsxwriter nor libcrypto among the libraries it needs, and a copy
# of it without the module beside it still answers everything else, while a
# workbook fails with the module named and leaves no file behind.
#   workbook_module_test.sh TERVALO_CALC
set -uo pipefail
calc=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

needed=$(readelf -d "$calc" | grep NEEDED)
[[ $needed != *xlsxwriter* && $needed != *crypto* && $needed != *minizip* ]] ||
  fail "tervalo-calc links the workbook libraries itself:"$'\n'"$needed"

mkdir "$work/alone"
cp "$calc" "$work/alone/tervalo-calc"
printf 'filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,2,15\n' >"$work/points.csv"
answer=$("$work/alone/tervalo-calc" batch --decimal-separator . "$work/points.csv" 2>&1) ||
  fail "a CSV batch without the module failed: $answer"
[[ $answer == *'8.569'* ]] || fail "a CSV batch without the module answered: $answer"

(cd "$work/alone" && ./tervalo-calc batch ../points.csv -o out.xlsx >"$work/out" 2>"$work/err")
status=$?
[ $status -ne 0 ] || fail "a workbook without the module succeeded"
grep -q "cannot write 'out.xlsx': cannot load the workbook module tervalo-workbook.so" "$work/err" ||
  fail "a workbook without the module said: $(cat "$work/err")"
leftover=$(cd "$work/alone" && ls -A | grep -v '^tervalo-calc$')
[ -z "$leftover" ] || fail "a workbook without the module left: $leftover"

# With the module beside it, the same copy writes the workbook.
cp "$(dirname "$calc")/tervalo-workbook.so" "$work/alone/"
(cd "$work/alone" && ./tervalo-calc batch ../points.csv -o out.xlsx) ||
  fail "a workbook with the module beside the program failed"
[ "$(head -c 2 "$work/alone/out.xlsx" 2>/dev/null)" = PK ] || fail "no workbook written with the module"
exit $((failures > 0))
