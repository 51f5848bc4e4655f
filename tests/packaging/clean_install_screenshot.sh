#!/usr/bin/env bash
# A manual check, not part of ctest (it needs root, the network and a few
# minutes): installs the .deb into a minimal Debian 12 made with debootstrap,
# with nothing but what apt pulls for it, starts the window there on a
# virtual X server of this machine, and takes a screenshot of it beside one
# of this machine's own build on the same server.
#
#   sudo tests/packaging/clean_install_screenshot.sh DEB TERVALO OUT_DIR [ROOT]
#     DEB      the package (cd build && cpack -G DEB)
#     TERVALO  this machine's window to compare with (build/app/tervalo)
#     OUT_DIR  gets clean-install.png, this-machine.png, apt.log, fonts.txt
#     ROOT     the minimal system: made there with debootstrap when it does
#              not exist yet, else used as it is (kept afterwards either way)
#
# Exit status 0 when both screenshots are the same pixels, 1 when they
# differ (look at them), 2 when the check could not run. Needs debootstrap,
# xvfb, x11-utils (xwininfo), x11-apps (xwd) and netpbm (xwdtopnm, pnmtopng);
# with xdotool installed, the worked example (DN50, Zrak, 100, 2, 15) is typed
# into the window first, so that the results show. The minimal system comes
# from deb.debian.org.
set -uo pipefail

[ $# -ge 3 ] || {
  sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0" >&2
  exit 2
}
deb=$(realpath "$1") tervalo=$(realpath "$2") out=$3
root=${4:-$(mktemp -d /tmp/tervalo-bookworm.XXXXXX)}
[ "$(id -u)" -eq 0 ] || {
  echo "needs root (debootstrap, chroot)" >&2
  exit 2
}
for tool in debootstrap unshare Xvfb xwininfo xwd xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || {
    echo "$tool is not installed" >&2
    exit 2
  }
done
mkdir -p "$out" || exit 2
out=$(realpath "$out")

if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "== debootstrap --variant=minbase bookworm $root"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$out/debootstrap.log" 2>&1 || {
    tail "$out/debootstrap.log"
    exit 2
  }
fi

# A display of this machine, its socket shared with the minimal system.
display=:$((90 + RANDOM % 100))
DISPLAY=$display
export DISPLAY
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do
  xwininfo -display "$display" -root >/dev/null 2>&1 && break
  sleep 0.1
done

# Runs a command in the minimal system with /proc, /dev and the X socket, in
# place of the calling (sub)shell; the mounts end with the private mount
# namespace, the command when unshare is ended.
in_root() {
  exec unshare --mount --fork --kill-child bash -c '
    root=$1; shift
    mount -t proc proc "$root/proc" && mount --bind /dev "$root/dev" &&
      mkdir -p "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" &&
      exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"' \
    _ "$root" "$@"
}

echo "== apt install ./$(basename "$deb") in the minimal system"
cp "$deb" "$root/tmp/" || exit 2
(in_root sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/$(basename "$deb")") \
  >"$out/apt.log" 2>&1 || {
  tail "$out/apt.log"
  exit 2
}
(in_root fc-list : family file) >"$out/fonts.txt" 2>&1
echo "fonts there: $(cut -d: -f2 "$out/fonts.txt" | sort -u | paste -sd, -)"

# Runs a command on this machine in place of the calling subshell.
on_host() {
  exec "$@"
}

# Starts a window (with in_root or on_host), waits for it, saves it as PNG; the process is left running
# until the screenshot is taken.
shoot() { # PNG COMMAND...
  local png=$1 pid window=
  shift
  ("$@") &
  pid=$!
  for _ in $(seq 100); do
    window=$(xwininfo -display "$display" -name 'SOLVANK .::. TERVALO .::. v1.0' 2>/dev/null |
      sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 1 # the first paint
  if [ -n "$window" ] && command -v xdotool >/dev/null; then
    # The worked example typed in from the tab strip, where the focus starts:
    # DN50, Zrak, 100 m3/h, 2 bar, 15 C, and Tab onto the button calculates.
    xdotool windowfocus --sync "$window" key --window "$window" --delay 50 \
      Tab Down Down Tab Down Tab 1 0 0 Tab 2 Tab 1 5 Tab
    sleep 1
  fi
  if [ -n "$window" ]; then
    xwd -display "$display" -id "$window" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$png"
  fi
  kill -KILL $pid 2>/dev/null # unshare ignores SIGTERM; its child goes with it
  wait $pid 2>/dev/null
  [ -n "$window" ] || {
    echo "the window did not appear: $*" >&2
    return 1
  }
}

echo "== the window, in the minimal system and on this machine"
shoot "$out/clean-install.png" in_root env DISPLAY="$display" QT_QPA_PLATFORM=xcb tervalo || exit 2
shoot "$out/this-machine.png" on_host env DISPLAY="$display" QT_QPA_PLATFORM=xcb "$tervalo" || exit 2
if cmp -s <(pngtopnm "$out/clean-install.png") <(pngtopnm "$out/this-machine.png"); then
  echo "the same pixels: $out/clean-install.png, $out/this-machine.png"
else
  echo "the screenshots differ: look at $out/clean-install.png and $out/this-machine.png"
  exit 1
fi
