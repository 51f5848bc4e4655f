#!/bin/sh
# Runs a Windows program under wine64, in the wine prefix given first, with
# wine's own messages off: the emulator of the cross builds.
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENT...]
# The prefix is made on first use, once, whatever runs at the same time.
set -e
# wine's own programs (TERVALO_WINE_DIR stands in for them in the runner's test)
wine_dir=${TERVALO_WINE_DIR:-/usr/lib/wine}
prefix=$1
shift
# Without wine's Mono and Gecko, and without its menu builder, which would
# write the prefix's Start-menu entries into the user's desktop menus.
export WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
# The MinGW runtime (and whatever WINEPATH names already) is found where the
# cross compiler keeps it.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
threads=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="${WINEPATH:+$WINEPATH;}$runtime;$threads"
mkdir -p "$prefix"
if [ ! -f "$prefix/system.reg" ]; then
  # Without a display, wine's null driver: a window program's windows are
  # made, and take their messages, but are shown nowhere.
  flock "$prefix/.made" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { "$1/wine64" wineboot -i >/dev/null 2>&1;
    "$1/wine64" reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d x11,null /f >/dev/null 2>&1; }
    "$1/wineserver" -w' sh "$wine_dir"
fi
# The first program of a wine session starts wine's own services, which
# inherit its standard output and error and keep them open long after it
# ends: whoever reads them would wait. So a session starts with a program of
# its own, its output nowhere, and stays a while after the last program.
server=server-$(printf '%x-%x' "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")
# Its socket is in a folder of /tmp that wine names; a session runs while
# any of them holds one.
running=
for socket in /tmp/wine-*/"$server"/socket /tmp/.wine-"$(id -u)"/"$server"/socket; do
  if [ -S "$socket" ]; then
    running=yes
  fi
done
if [ -z "$running" ]; then
  "$wine_dir/wineserver" -p30 </dev/null >/dev/null 2>&1 || true
  "$wine_dir/wine64" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
fi
# Now and then, on a busy machine about once in several hundred starts,
# wine64 itself fails: it ends at once with status 1, having run nothing and
# written nothing, or the program ends as it should (a test program having
# written that it passed) and wine, losing its server, says "wine client
# error" and ends with a status of its own. Every program run here writes
# something when it fails (a test program its results), so an end with
# neither output nor success is the first, and a failure with wine's own
# error the second: whatever the program did is unknown, and it is started
# once more, saying so.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  status=0
  "$wine_dir/wine64" "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -eq 0 ] || [ "$attempt" -eq 2 ]; then
    break
  elif [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "wine-run.sh: wine64 ended with status $status and wrote nothing; starting it once more" >&2
  elif grep -q 'wine client error' "$err"; then
    echo "wine-run.sh: wine64 ended with status $status after an error of its own ($(grep -m1 -o 'wine client error.*' "$err")); starting it once more" >&2
  else
    break
  fi
done
cat "$out"
cat "$err" >&2
exit "$status"
