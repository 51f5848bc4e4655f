#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   ./build.sh run    install what is missing, build, start the calculator
#   ./build.sh test   install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

# What building and starting the calculator needs.
packages=(
  cmake ninja-build g++
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools
  libcli11-dev nlohmann-json3-dev pkg-config libxlsxwriter-dev libminizip-dev
  fonts-liberation2
)

# What the tests need besides.
test_packages=(
  clang libclang-rt-14-dev
  poppler-utils chromium
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev locales
  fontconfig xvfb xauth x11-utils libxcb-damage0-dev
  at-spi2-core python3-pyatspi dbus adwaita-qt6 librsvg2-bin
  groff-base python3-pint python3-fluids
  python3-openpyxl libreoffice-calc-nogui
  desktop-file-utils appstream man-db file dpkg-dev lintian
  g++-mingw-w64-x86-64-posix wine64
)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "== installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  echo "== building ($1)"
  cmake --preset "$1" "${@:2}" >/dev/null
  cmake --build --preset "$1"
}

case "${1:-}" in
  run)
    install_missing "${packages[@]}"
    build default -DTERVALO_BUILD_TESTS=OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "== no display to open the window on: set DISPLAY, or run it with xvfb-run -a ./build/app/tervalo" >&2
      exit 1
    fi
    echo "== starting tervalo"
    exec ./build/app/tervalo
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}"
    build default -DTERVALO_BUILD_TESTS=ON
    echo "== testing (default)"
    ctest --preset default -j "$(nproc)"
    build windows-cli
    echo "== testing (Windows: core and tervalo-calc under wine)"
    ctest --preset windows-cli -j "$(nproc)"
    build asan
    echo "== testing (AddressSanitizer, UndefinedBehaviorSanitizer)"
    ctest --preset asan -j "$(nproc)"
    echo "== fuzzing (number entry, batch CSV reader: ${FUZZ_SECONDS:-60} s each)"
    fuzz/smoke.sh build-fuzz "${FUZZ_SECONDS:-60}"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
