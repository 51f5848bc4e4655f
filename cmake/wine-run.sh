#!/bin/sh
# Runs a Windows program under wine64, in the wine prefix given first, with
# wine's own messages off: the emulator of the cross builds.
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENT...]
# The prefix is made on first use, once, whatever runs at the same time.
set -e
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
# The MinGW runtime (and whatever WINEPATH names already) is found where the
# cross compiler keeps it.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
threads=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="${WINEPATH:+$WINEPATH;}$runtime;$threads"
mkdir -p "$prefix"
if [ ! -f "$prefix/system.reg" ]; then
  # Without a display, wine's null driver: a window program's windows are
  # made, and take their messages, but are shown nowhere.
  flock "$prefix/.made" sh -c '[ -f "$WINEPREFIX/system.reg" ] || { /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1;
    /usr/lib/wine/wine64 reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d x11,null /f >/dev/null 2>&1; }
    /usr/lib/wine/wineserver -w'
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
  /usr/lib/wine/wineserver -p30 </dev/null >/dev/null 2>&1 || true
  /usr/lib/wine/wine64 cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
fi
# Now and then, on a busy machine about once in several hundred starts,
# wine64 itself ends at once with status 1, having run nothing and written
# nothing. Every program run here writes something when it fails (a test
# program its results), so an end with neither output nor success is that,
# and the program is started once more, saying so.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
  status=0
  /usr/lib/wine/wine64 "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -eq 2 ]; then
    break
  fi
  echo "wine-run.sh: wine64 ended with status $status and wrote nothing; starting it once more" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
