#!/usr/bin/env bash
# Runs a command on a virtual X server of its own. Xvfb picks a display
# number that no other server holds (-displayfd) and writes it once it
# accepts clients, so that servers started side by side, by other tests or
# by anyone else on the machine, never race for a number and a client never
# connects before its server is up. The cookie in XAUTHORITY admits this
# server's clients only. The server ends with the command, or with this
# script if it is killed.
#
#   x_server.sh [-s "XVFB ARGS"] COMMAND [ARG...]
#     XVFB ARGS  default: -screen 0 1280x1024x24
set -uo pipefail
server_args="-screen 0 1280x1024x24"
if [ "${1:-}" = -s ]; then
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || {
  echo "usage: $0 [-s \"XVFB ARGS\"] COMMAND [ARG...]" >&2
  exit 2
}

work=$(mktemp -d "${TMPDIR:-/tmp}/x-server.XXXXXX") || exit 1
server=
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A cookie for any display number (family ffff, no number), since the
# number is known only once the server has picked it.
export XAUTHORITY=$work/Xauthority
: >"$XAUTHORITY"
cookie=$(mcookie) || exit 1
name=$(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n')
echo "ffff 0000  0000  0012 $name 0010 $cookie" | xauth -q nmerge - || exit 1

mkfifo "$work/display" || exit 1
# shellcheck disable=SC2086 # the server's arguments are words
setpriv --pdeathsig TERM Xvfb -displayfd 3 $server_args -nolisten tcp -auth "$XAUTHORITY" \
  3>"$work/display" >"$work/server.log" 2>&1 &
server=$!
number=
read -r -t 60 number <"$work/display"
case "$number" in
  '' | *[!0-9]*)
    echo "x_server.sh: Xvfb did not start:" >&2
    cat "$work/server.log" >&2
    exit 1
    ;;
esac

DISPLAY=:$number "$@"
status=$?
# A failure that may be the server's: what it said, and whether it still runs.
if [ $status -ne 0 ]; then
  kill -0 "$server" 2>/dev/null || echo "x_server.sh: Xvfb on :$number has ended" >&2
  if [ -s "$work/server.log" ]; then
    echo "x_server.sh: Xvfb on :$number said:" >&2
    cat "$work/server.log" >&2
  fi
fi
exit $status
