#!/usr/bin/env bash
# The window with only the fonts that a clean Debian system may have once the
# package is installed: those of the packages the .deb depends on. No other
# font can be counted on: fontconfig asks for any one of several fonts, and
# the package's own Liberation fonts are one of them. A fontconfig
# configuration offers exactly these font files, and the window's font and
# fit tests run under it, the message boxes', tooltips' and menus' font
# among them.
#
#   window_fonts_test.sh CPACK_CONFIG WINDOW_TEST
#     CPACK_CONFIG  the build's CPackConfig.cmake, the .deb's control fields
#     WINDOW_TEST   the window test program (tform1_test)
set -uo pipefail
config=$1 window_test=$2

command -v fc-list >/dev/null || {
  echo "SKIP: fc-list is not installed (fontconfig)"
  exit 77
}
depends=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' "$config")
echo "the package depends on: ${depends:-nothing beyond its libraries}"

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/fonts"

# The font files of a package installed here, linked into the one folder the
# configuration names (a system folder may hold other packages' fonts too).
offer() { # PACKAGE
  local file
  while IFS= read -r file; do
    [ -f "$file" ] && ln -sf "$file" "$work/fonts/"
  done < <(dpkg -L "$1" 2>/dev/null | grep -E '\.(ttf|otf|ttc|pfb|pcf|pcf\.gz)$')
}
# Each dependency's name, without its version and alternatives.
while IFS= read -r package; do
  [ -n "$package" ] || continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || {
    echo "SKIP: $package, a dependency of the package, is not installed here (./build.sh test installs it)"
    exit 77
  }
  offer "$package"
done < <(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//')

# The system's rules (aliases, hinting) apply as on the clean system; only the
# folders are replaced.
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <reset-dirs/>
  <dir>$work/fonts</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf

offered=$(find "$work/fonts" -mindepth 1 -printf '%p\n' | sort)
listed=$(fc-list : file | sed 's/: *$//' | sort)
[ -n "$offered" ] && [ "$listed" = "$offered" ] || {
  echo "FAIL: fontconfig does not offer exactly the fonts linked:"
  diff <(echo "$offered") <(echo "$listed")
  exit 1
}
echo "fonts offered: $(fc-list : family | sort -u | paste -sd ';' -)"

QT_QPA_PLATFORM=offscreen "$window_test" fontIsTheFallback boxesTipsAndMenusInASansFont textsFit buttonAndTabTextsFit
