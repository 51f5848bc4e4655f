#!/usr/bin/env bash
# bench/budget.py fails a figure more than 3 % over its budget and passes one
# within it, on a real count of point.
#   budget_check_test.sh BUDGET_PY BUILD_DIR
set -uo pipefail
script=$1 build=$2
command -v valgrind >/dev/null || {
  echo "SKIP: valgrind is not installed (./build.sh test installs it)"
  exit 77
}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

budgets() { printf '{"figures": {"point": {"budget": %s}}}\n' "$1" >"$work/budgets.json"; }
budgets 1000000000
python3 "$script" --build "$build" --budgets "$work/budgets.json" --only point >"$work/out" 2>&1
status=$?
[ $status -eq 0 ] || fail "a figure far within its budget: exit status $status"$'\n'"$(cat "$work/out")"
measured=$(awk '$1 == "point" { gsub(",", "", $2); print $2 }' "$work/out")
[[ $measured =~ ^[0-9]+$ ]] && [ "$measured" -gt 100000 ] || fail "no count of point: $(cat "$work/out")"

# 3 % over is still within; just beyond it is not.
budgets $((measured * 100 / 103 + 1))
python3 "$script" --build "$build" --budgets "$work/budgets.json" --only point >"$work/out" 2>&1 ||
  fail "3 % over its budget failed: $(cat "$work/out")"
budgets $((measured * 100 / 104))
python3 "$script" --build "$build" --budgets "$work/budgets.json" --only point >"$work/out" 2>&1
status=$?
[ $status -eq 1 ] || fail "4 % over its budget: exit status $status"$'\n'"$(cat "$work/out")"
grep -q 'OVER BUDGET' "$work/out" || fail "4 % over its budget is not marked: $(cat "$work/out")"
exit $((failures > 0))
