#!/usr/bin/env bash
# The Windows installer and zip, tried as a user would: the installer run
# silently in a wine prefix made for the test, both programs started from
# where it put them, then the uninstaller, after which the prefix must hold
# no file and no registry value of ours.
#
#   windows_package_test.sh SETUP.exe ZIP [SCREENSHOT.png]
#
# Needs an X display for the window (run it under tests/x_server.sh). With
# SCREENSHOT.png, the installed window's picture, in Croatian, is kept there.
# No WINEPATH reaches the programs: every library they load comes from the
# program folder or from the system's own.
set -uo pipefail
setup=$(realpath "$1") zip=$(realpath "$2") screenshot=${3:+$(realpath "$3")}
source=$(cd "$(dirname "$0")/../.." && pwd)
: "${DISPLAY:?windows_package_test.sh needs an X display (tests/x_server.sh)}"

work=$(mktemp -d "${TMPDIR:-/tmp}/windows-package.XXXXXX") || exit 1
# Without wine's menu builder, which would turn the Start-menu entry into
# one of the user's desktop menus; where wine's programs would write those
# is a folder of the test's, which must stay empty.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
unset WINEPATH
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
cleanup() {
  "$wineserver" -k 2>/dev/null
  "$wineserver" -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# wine's own programs end their lines with CR LF
run() { "$wine" "$@" 2>>"$work/wine.log" | tr -d '\r'; }
# Every program of the prefix ended, so that the next one starts a new
# session, which takes its environment (PATH) from the registry again.
settle() { "$wineserver" -w; }

# What the prefix holds of files and of the registry keys an installer
# writes to, but for the values wine and the shell change on their own.
snapshot() {
  (cd "$WINEPREFIX" && find . -path ./dosdevices -prune -o -print | LC_ALL=C sort) >"$1.files"
  {
    run reg query 'HKCU\Environment' /s
    run reg query 'HKCU\Software' /s
    run reg query 'HKLM\Software' /s
  } >"$1.registry"
}

echo "== a fresh wine prefix in $WINEPREFIX"
"$wine" wineboot -i >/dev/null 2>&1
# A PATH of the user's own, with a variable in it, which the installer adds
# to and the uninstaller must give back as it was.
run reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d '%USERPROFILE%\bin;C:\tools' /f >/dev/null
settle
snapshot "$work/before"

echo "== installing silently: $(basename "$setup") /S"
"$wine" "$setup" /S 2>>"$work/wine.log" || fail "the installer ended with status $?"
settle
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TERVALO'
location=$(run reg query "$uninstall_key" /v InstallLocation | sed -n 's/.*REG_SZ[[:space:]]*//p')
[ -n "$location" ] || {
  fail "no InstallLocation under $uninstall_key"
  exit 1
}
folder=$(run winepath -u "$location")
echo "   installed into $location"
for file in tervalo.exe tervalo-calc.exe uninstall.exe tervalo.ico platforms/qwindows.dll \
  licences/TERVALO.txt licences/Qt.txt licences/LGPL-3.txt licences/Liberation-fonts.txt; do
  [ -f "$folder/$file" ] || fail "$file is not in $location"
done
grep -q "SIL Open Font License" "$folder/licences/Liberation-fonts.txt" || fail "the fonts' licence names no OFL"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$folder/licences/LGPL-3.txt" || fail "licences/LGPL-3.txt holds no LGPL"
# Each program's version resource: what Properties and Task Manager show.
for file in tervalo.exe tervalo-calc.exe tervalo-report.dll; do
  strings=$(wrestool -x --raw --type=16 "$folder/$file" 2>/dev/null | strings -e l -n 3)
  for text in "TERVALO" "FileDescription" "$(sed -n 's/^project(tervalo VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" \
    "Copyright (C) 2026 The TERVALO developers"; do
    grep -q -F -e "$text" <<<"$strings" \
      || fail "$file's version resource has no '$text'"
  done
done
profile=$(run winepath -u "$(run cmd /c echo %APPDATA%)")
link="$profile/Microsoft/Windows/Start Menu/Programs/TERVALO.lnk"
if [ ! -f "$link" ]; then
  fail "no Start-menu entry ($link)"
elif ! strings -e l "$link" | grep -q -F "$location\\tervalo.ico"; then
  fail "the Start-menu entry does not take the installed icon"
fi
run reg query 'HKCU\Environment' /v Path | grep -q -i -F "$location" \
  || fail "the program folder is not on the user's PATH"

echo "== the zip holds the files the installer installed"
mkdir "$work/zip"
unzip -q "$zip" -d "$work/zip"
sums() { (cd "$1" && find . -type f ! -path ./uninstall.exe -exec sha256sum {} + | LC_ALL=C sort -k2); }
diff <(sums "$work/zip"/tervalo-*) <(sums "$folder") >&2 || fail "the zip's files and the installed ones differ"

echo "== tervalo-calc from a command prompt, found on PATH"
expected=$'Pad tlaka [mbar]: 8.569\nBrzina strujanja na nazivnom promjeru [m/s]: 6.249'
answer=$(run cmd /c 'cd /d %USERPROFILE% && tervalo-calc point --decimal-separator . straight DN50 Zrak 100 2 15')
[ "$answer" = "$expected" ] || fail "the worked example gave \"$answer\""
settle

echo "== a chart and a report"
out=$work/out
mkdir "$out"
calc="$folder/tervalo-calc.exe"
run "$calc" chart --flow 100 straight Zrak 2 15 -o "$(run winepath -w "$out/chart.png")" >&2 \
  || fail "chart ended with an error"
# a drawing, not an empty canvas: a picture of the chart's size in many colours
size=$(pngtopnm "$out/chart.png" 2>/dev/null | pnmfile | sed -n 's/.*, \([0-9]* by [0-9]*\) .*/\1/p')
colours=$(pngtopnm "$out/chart.png" 2>/dev/null | ppmhist -noheader | wc -l)
[ "$size" = "1000 by 700" ] && [ "$colours" -gt 100 ] \
  || fail "the chart is no 1000 by 700 drawing (${size:-no PNG}, $colours colours)"
run "$calc" report --language en --decimal-separator . straight Zrak 100 2 15 -o "$(run winepath -w "$out/report.pdf")" >&2 \
  || fail "report ended with an error"
if pages=$(pdfinfo "$out/report.pdf" 2>/dev/null | sed -n 's/^Pages: *//p') && [ "${pages:-0}" -ge 1 ]; then
  # its text in fonts the PDF names (without them each letter is a box)
  pdftotext "$out/report.pdf" - | grep -F 'straight DN50, the smallest size within the limits:' | grep -F '8.569' | grep -q -F '6.249' \
    || fail "the report does not give DN50's answer as text"
else
  fail "the report is no PDF"
fi
settle

echo "== the window"
"$wine" "$folder/tervalo.exe" --language hr 2>>"$work/wine.log" &
window=$!
id=
for _ in $(seq 120); do
  id=$(xwininfo -root -tree 2>/dev/null | grep -F '"SOLVANK .::. TERVALO .::. v1.0"' | awk '{print $1; exit}')
  [ -n "$id" ] && break
  kill -0 "$window" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$id" ]; then
  fail "the window did not open"
else
  sleep 2 # its first paint
  if [ -n "$screenshot" ]; then
    xwd -id "$id" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$screenshot" || fail "no screenshot"
  fi
  # Uninstalling while it runs stops before deleting anything (run in
  # place, _?=, so that its status is the uninstaller's own).
  "$wine" "$folder/uninstall.exe" /S "_?=$location" 2>>"$work/wine.log"
  status=$?
  [ "$status" -ne 0 ] || fail "uninstalling while the window runs ended with status 0"
  diff <(sums "$work/zip"/tervalo-*) <(sums "$folder") >&2 \
    || fail "uninstalling while the window runs deleted files (above)"
  [ -f "$folder/uninstall.exe" ] || fail "uninstalling while the window runs deleted the uninstaller"
  # wine's reg, run while the window holds the prefix, once failed here on
  # a loaded machine with every file still in place; asked up to three
  # times, an entry that is gone still fails every time
  entry=
  for _ in 1 2 3; do
    run reg query "$uninstall_key" /v InstallLocation | grep -q -F InstallLocation && { entry=yes; break; }
    sleep 1
  done
  [ -n "$entry" ] || fail "uninstalling while the window runs took its entry"
  run taskkill /im tervalo.exe >/dev/null
fi
for _ in $(seq 40); do
  kill -0 "$window" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$window" 2>/dev/null; then
  fail "the window did not close when asked"
  kill "$window"
fi
wait "$window" 2>/dev/null
settle

echo "== uninstalling silently"
"$wine" "$folder/uninstall.exe" /S 2>>"$work/wine.log" || fail "the uninstaller ended with status $?"
settle
# The uninstaller runs from a copy of itself in Temp, which Windows deletes
# at the next restart, as the copy asks it to: restart.
"$wine" wineboot -r >/dev/null 2>&1
settle
snapshot "$work/after"
diff "$work/before.files" "$work/after.files" >&2 || fail "files left behind or taken (above: < before, > after)"
diff "$work/before.registry" "$work/after.registry" >&2 || fail "registry changed (above: < before, > after)"
grep -i -l tervalo "$WINEPREFIX"/*.reg >&2 && fail "the registry still names tervalo (above)"
menus=$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -mindepth 1 -print)
[ -z "$menus" ] || fail "wine wrote into the desktop's menus: $menus"

echo "== a PATH too long for the installer to read whole is left as it is"
long="%USERPROFILE%\\bin"
while [ ${#long} -lt 1259 ]; do long="$long;C:\\tools\\folder-${#long}"; done
run reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$long" /f >/dev/null
settle
path_now() { run reg query 'HKCU\Environment' /v Path | sed -n 's/.*REG_EXPAND_SZ[[:space:]]*//p'; }
[ "$(path_now)" = "$long" ] || fail "the long PATH was not set up (${#long} characters)"
"$wine" "$setup" /S 2>>"$work/wine.log" || fail "the installer ended with status $? beside a long PATH"
settle
[ -f "$folder/tervalo-calc.exe" ] || fail "nothing installed beside a long PATH"
[ "$(path_now)" = "$long" ] || fail "the installer changed a PATH of ${#long} characters: now $(path_now | wc -c) bytes"
"$wine" "$folder/uninstall.exe" /S 2>>"$work/wine.log" || fail "the uninstaller ended with status $? beside a long PATH"
settle
[ "$(path_now)" = "$long" ] || fail "the uninstaller changed a PATH of ${#long} characters: now $(path_now | wc -c) bytes"
[ -e "$folder/tervalo-calc.exe" ] && fail "the uninstaller left tervalo-calc.exe beside a long PATH"
# and one that grew too long after the installation keeps the folder
run reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\tools' /f >/dev/null
settle
"$wine" "$setup" /S 2>>"$work/wine.log" || fail "the installer ended with status $?"
settle
grown="$long;$location"
run reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$grown" /f >/dev/null
settle
"$wine" "$folder/uninstall.exe" /S 2>>"$work/wine.log" || fail "the uninstaller ended with status $?"
settle
[ "$(path_now)" = "$grown" ] || fail "the uninstaller changed a PATH that grew to ${#grown} characters: now $(path_now | wc -c) bytes"

if [ $failures -gt 0 ]; then
  echo "== $failures failures; wine said:" >&2
  tail -n 30 "$work/wine.log" >&2
  exit 1
fi
echo "== the installer, both programs, the zip and the uninstaller work"
