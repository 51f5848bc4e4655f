#!/usr/bin/env bash
# bench/run.sh --help prints its usage and builds nothing; an unknown argument
# is refused the same way, with exit status 2. A cmake ahead on PATH records
# any call.
#   run_help_test.sh RUN_SH
set -uo pipefail
run=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
printf '#!/bin/sh\ntouch "%s/cmake-ran"\nexit 1\n' "$work" >"$work/bin/cmake"
chmod +x "$work/bin/cmake"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for case in "--help:0" "-h:0" "--no-such-option:2" "--quick --help:2"; do
  arguments=${case%:*} expected=${case##*:}
  # shellcheck disable=SC2086 # the arguments are words
  PATH="$work/bin:$PATH" timeout 10 bash "$run" $arguments >"$work/out" 2>"$work/err"
  status=$?
  [ $status -eq "$expected" ] || fail "run.sh $arguments: exit status $status, not $expected"
  usage=$work/out
  [ "$expected" -eq 0 ] || usage=$work/err
  grep -q '^  bench/run.sh \[--quick\]$' "$usage" || fail "run.sh $arguments prints no usage"
  [ ! -e "$work/cmake-ran" ] || fail "run.sh $arguments ran cmake"
  rm -f "$work/cmake-ran"
done
exit $((failures > 0))
