#!/usr/bin/env bash
# The wine runner of the cross builds' tests (cmake/wine-run.sh) with a
# stand-in for wine's programs: which ends it starts a program once more
# after, and that it then passes on the second run's output and status.
#
#   wine_runner_test.sh WINE-RUN.sh
set -uo pipefail
runner=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/wine-runner.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/prefix"
touch "$work/prefix/system.reg"
# wine64 PROGRAM: the session's own start (cmd.exe) quietly; otherwise the
# next of the ends listed in $work/ends, one a line: "status|out|err".
cat >"$work/bin/wine64" <<'STUB'
#!/bin/sh
[ "$1" = cmd.exe ] && exit 0
here=$(dirname "$0")
n=$(($(cat "$here/runs" 2>/dev/null || echo 0) + 1))
echo "$n" >"$here/runs"
line=$(sed -n "${n}p" "$here/ends")
status=${line%%|*} rest=${line#*|}
out=${rest%%|*} err=${rest#*|}
[ -n "$out" ] && printf '%s\n' "$out"
[ -n "$err" ] && printf '%s\n' "$err" >&2
exit "$status"
STUB
printf '#!/bin/sh\nexit 0\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine64" "$work/bin/wineserver"

failures=0
# case NAME STATUS RUNS OUTPUT ENDS...: the runner's status, how often it
# started the program, and its standard output.
case_() {
  local name=$1 status=$2 runs=$3 output=$4
  shift 4
  printf '%s\n' "$@" >"$work/bin/ends"
  rm -f "$work/bin/runs"
  local out got=0
  out=$(TERVALO_WINE_DIR="$work/bin" "$runner" "$work/prefix" test.exe 2>"$work/err") || got=$?
  local started
  started=$(cat "$work/bin/runs" 2>/dev/null)
  if [ "$got" != "$status" ] || [ "$started" != "$runs" ] || [ "$out" != "$output" ]; then
    echo "FAIL: $name: status $got (not $status), started $started times (not $runs), output '$out'" >&2
    sed 's/^/  stderr: /' "$work/err" >&2
    failures=$((failures + 1))
  fi
}
passed='[  PASSED  ] 1 test.'
case_ "passed" 0 1 "$passed" "0|$passed|"
case_ "wine ended at once, writing nothing" 0 2 "$passed" "1||" "0|$passed|"
case_ "passed, then wine's client error" 0 2 "$passed" \
  "3|$passed|wine client error:d4: write: Bad file descriptor" "0|$passed|"
case_ "a test that failed is not run again" 1 1 "[  FAILED  ] 1 test" "1|[  FAILED  ] 1 test|"
case_ "twice wine's error: the second end stands" 3 2 "$passed" \
  "3|$passed|wine client error:d4: write: Bad file descriptor" "3|$passed|wine client error:d4: write: Bad file descriptor"
[ "$failures" -eq 0 ] && echo "== the wine runner starts a program again after wine's own failures only"
exit $((failures > 0))
