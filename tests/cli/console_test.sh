#!/usr/bin/env bash
# A program in wine's console, on a pseudo-terminal as a terminal window
# would give it. tervalo-calc.exe: its letters beyond ASCII (m³/h, °C, Ž)
# arrive whole on standard output and standard error, where the C runtime's
# byte-by-byte writes showed each as two replacement characters.
# tervalo.exe, a program without a console of its own: its help and version
# reach the console it was started from, in Windows' words.
#
#   console_test.sh WINE-RUN.sh PREFIX PROGRAM.exe
set -uo pipefail
wine_run=$1 prefix=$2 calc=$3
# The prefix made and a wine session running, as for every other test.
"$wine_run" "$prefix" "$calc" --version >/dev/null || exit 1
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
threads=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="${WINEPATH:+$WINEPATH;}$runtime;$threads"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
failures=0
# what the console shows of a run, its cursor movements taken out
shown() {
  script -qec "$(printf '%q ' /usr/lib/wine/wine64 "$calc" "$@")" /dev/null </dev/null \
    | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r'
}
expect() {
  local what=$1 text=$2
  shift 2
  local out
  out=$(shown "$@")
  if ! grep -q -F -e "$text" <<<"$out" || grep -q $'\xef\xbf\xbd' <<<"$out"; then
    echo "FAIL: $what: the console shows" >&2
    printf '%s\n' "$out" | head -5 >&2
    failures=$((failures + 1))
  fi
}
# absent: the text must not show
absent() {
  local what=$1 text=$2
  shift 2
  if shown "$@" | grep -q -F -e "$text"; then
    echo "FAIL: $what: the console shows '$text'" >&2
    failures=$((failures + 1))
  fi
}
case $(basename "$calc") in
  tervalo-calc.exe)
    expect "a table's header" "[m³/h]" max-flow --decimal-separator . Zrak 2 15
    expect "a warning on standard error" "°C" point --decimal-separator . straight DN50 Propan 100 2 -60
    expect "an answer's message" "'Žrak'" table --decimal-separator . Žrak 100 2 15
    expect "an error naming a file" "Žč.json" --case Žč.json
    expect "a usage error of CLI11" "--bogus-č" point --bogus-č
    ;;
  tervalo.exe)
    expect "--version" "tervalo (TERVALO) " --version
    expect "--help" "Usage: tervalo " --help
    absent "--help" "-display" --help
    absent "--help" "xcb" --help
    expect "a language refused" ", not 'xx'" --language xx
    ;;
esac
[ "$failures" -eq 0 ] && echo "== the console shows the texts whole"
exit $((failures > 0))
