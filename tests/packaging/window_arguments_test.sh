#!/usr/bin/env bash
# What tervalo does with its arguments before any display is opened: an
# argument that is neither its own nor one of Qt's options is a usage error
# (exit status 2, the reason and the hint on standard error, nothing on
# standard output), and Qt's options, with their values, still reach Qt.
#
#   window_arguments_test.sh PROGRAM
set -uo pipefail
program=$1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
# No display, and the platform that needs one: Qt, once started, would abort
# (or, under -platform offscreen, open the window: stopped after 10 s).
run() {
  env -i PATH=/usr/bin:/bin HOME="$work" QT_QPA_PLATFORM=xcb timeout 10 "$program" "$@"
}

# ARGUMENTS | the reason
while IFS='|' read -r arguments reason; do
  read -ra words <<<"$arguments"
  run "${words[@]}" >"$work/out" 2>"$work/err"
  status=$?
  expected="tervalo: $reason"$'\n'"Try 'tervalo --help'."
  [ $status -eq 2 ] && [ "$(cat "$work/err")" = "$expected" ] && [ ! -s "$work/out" ] ||
    fail "tervalo $arguments: exit status $status, standard error '$(cat "$work/err")'"
done <<'ROWS'
-h|unknown option '-h'
--hlep|unknown option '--hlep'
--language en -v|unknown option '-v'
-platform offscreen --languages en|unknown option '--languages'
-style=Fusion -title Tervalo --stil Fusion|unknown option '--stil'
points.csv|unexpected argument 'points.csv'
-|unexpected argument '-'
--language hr -- -h|unexpected argument '-h'
ROWS

# Taken by Qt: the window opens on the offscreen platform and runs until it
# is stopped. Each set of arguments starts a window of its own, side by side.
pids=()
row=0
while IFS= read -r arguments; do
  read -ra words <<<"$arguments"
  row=$((row + 1))
  err=$work/taken.$row
  (
    env -i PATH=/usr/bin:/bin HOME="$work" timeout 3 "$program" -platform offscreen "${words[@]}" \
      >/dev/null 2>"$err"
    status=$?
    [ $status -eq 124 ] && ! grep -q "Try 'tervalo --help'" "$err" ||
      { echo "FAIL: tervalo -platform offscreen $arguments: exit status $status, '$(cat "$err")'"; exit 1; }
  ) &
  pids+=($!)
done <<'ROWS'
-reverse -style Fusion -title -h
--stylesheet=/dev/null --qwindowgeometry 442x232+10+10 -widgetcount
--language en -qwindowtitle Tervalo --
ROWS
for pid in "${pids[@]}"; do
  wait "$pid" || failures=$((failures + 1))
done

exit $((failures > 0))
