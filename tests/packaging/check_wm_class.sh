#!/usr/bin/env bash
# Starts the installed window on the X display it is given (tests/x_server.sh)
# and compares its WM_CLASS with the desktop entry. Under X a desktop matches a running window
# to its entry by StartupWMClass; under Wayland by the entry's file name, which
# is the app ID that Qt derives from the same program name. Both are checked:
# a mismatch shows the window without its name and icon in the dock. The
# icon the window hands the window manager (_NET_WM_ICON) must hold every
# size it is drawn at.
#
#   check_wm_class.sh PREFIX_DIR ICON_SIZES
#     PREFIX_DIR  a DESTDIR's usr/, as check_install.sh leaves it
#     ICON_SIZES  "16 24 ...": the window icon's sizes, N for N x N
set -uo pipefail
prefix=$1 icon_sizes=$2
desktop=$prefix/share/applications/tervalo.desktop
for tool in xprop xwininfo; do
  command -v "$tool" >/dev/null || {
    echo "SKIP: $tool is not installed (x11-utils; ./build.sh test installs it)"
    exit 77
  }
done
[ -f "$desktop" ] && [ -x "$prefix/bin/tervalo" ] || {
  echo "FAIL: no installed tervalo and desktop entry under $prefix"
  exit 1
}

QT_QPA_PLATFORM=xcb "$prefix/bin/tervalo" &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

wm_class=
for _ in $(seq 100); do
  for window in $(xwininfo -root -children 2>/dev/null | grep -o '^ *0x[0-9a-f]*'); do
    if xprop -id "$window" WM_NAME 2>/dev/null | grep -q '"SOLVANK .::. TERVALO .::. v1.0"'; then
      wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p')
      found=$window
    fi
  done
  [ -n "$wm_class" ] && break
  sleep 0.1
done
[ -n "$wm_class" ] || {
  echo "FAIL: the window did not appear within 10 s"
  exit 1
}

echo "WM_CLASS of the window: $wm_class"
start_wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
entry_name=$(basename "$desktop" .desktop)
# WM_CLASS is "instance", "class"; the desktops compare the class.
class=$(echo "$wm_class" | sed -n 's/^"[^"]*", "\([^"]*\)"$/\1/p')
failures=0
[ "$class" = "$start_wm_class" ] || {
  echo "FAIL: StartupWMClass=$start_wm_class, the window's class is '$class'"
  failures=1
}
[ "$class" = "$entry_name" ] || {
  echo "FAIL: the desktop entry is $entry_name.desktop, the window's class is '$class'"
  failures=1
}

# xprop draws each icon, headed "Icon (W x H):"; -len: the whole property,
# which by default it reads only in part.
icons=$(xprop -len 16000000 -id "$found" _NET_WM_ICON | grep -ao 'Icon ([0-9]* x [0-9]*)' |
  sed 's/Icon (\([0-9]*\) x \([0-9]*\))/\1x\2/' | sort -n | paste -sd ' ')
expected=$(for n in $icon_sizes; do echo "${n}x$n"; done | sort -n | paste -sd ' ')
echo "_NET_WM_ICON sizes: $icons"
[ "$icons" = "$expected" ] || {
  echo "FAIL: the window's icon comes in the sizes '$icons', not '$expected'"
  failures=1
}
exit $failures
