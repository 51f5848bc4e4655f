#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   ./build.sh run    install what is missing, build, start the calculator
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh windows  install what is missing, build Qt for Windows once,
#                     build the Windows programs, test them under wine
set -euo pipefail
cd "$(dirname "$0")"

# What building and starting the calculator needs.
packages=(
  cmake ninja-build g++ python3
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools
  libcli11-dev nlohmann-json3-dev pkg-config libxlsxwriter-dev libminizip-dev
  fonts-liberation2 fonts-dejavu-core
  pybind11-dev python3-dev
)

# What the tests need besides.
test_packages=(
  clang libclang-rt-14-dev
  poppler-utils chromium
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev locales
  fontconfig xvfb xauth x11-utils libxcb-damage0-dev
  at-spi2-core python3-pyatspi dbus adwaita-qt6 librsvg2-bin
  groff-base python3-pint python3-fluids
  python3-pytest python3-numpy python3-pandas
  python3-openpyxl libreoffice-calc-nogui
  desktop-file-utils appstream man-db file dpkg-dev lintian
  g++-mingw-w64-x86-64-posix wine64
  valgrind
)

# What the Windows build and its tests under wine need besides the above.
windows_packages=(
  g++-mingw-w64-x86-64-posix wine64 nsis xvfb xauth
  dpkg-dev libgtest-dev
  icoutils zip unzip x11-utils x11-apps netpbm poppler-utils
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

# The libraries the Windows build needs that Debian has for Linux only, built
# with MinGW-w64 from Debian's own source packages, once, into a cache
# outside the repository (a second run finds them there).
windows_cache="$HOME/.cache/tervalo-windows"

enable_source_packages() {
  local list=/etc/apt/sources.list.d/tervalo-deb-src.sources
  [ -f "$list" ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "== adding Debian's source packages to apt ($list)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | "${sudo[@]}" tee "$list" >/dev/null
  else
    # one-line sources.list: its deb lines as deb-src, in deb822 form
    grep -E '^deb ' /etc/apt/sources.list | while read -r _ uri suite components; do
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$components"
    done | "${sudo[@]}" tee "$list" >/dev/null
  fi
  "${sudo[@]}" apt-get update -q
}

# zlib, its minizip and libxlsxwriter (the workbook output), static, for
# tervalo-calc.
windows_libraries() {
  local prefix="$windows_cache/libraries"
  [ -f "$prefix/.built" ] && return 0
  enable_source_packages
  echo "== building zlib, minizip and libxlsxwriter for Windows into $prefix"
  local work toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"
  work=$(mktemp -d)
  (
    cd "$work"
    apt-get source -q zlib/bookworm libxlsxwriter/bookworm >/dev/null
    cmake -G Ninja -S zlib-*/ -B zlib-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release >/dev/null
    # the static library alone: the DLL's resource file wants a preprocessor by another name
    cmake --build zlib-build --target zlibstatic >/dev/null
    mkdir -p "$prefix/lib" "$prefix/include"
    cp zlib-build/libzlibstatic.a "$prefix/lib/libz.a"
    cp zlib-*/zlib.h zlib-build/zconf.h "$prefix/include/"
    mkdir -p minizip-build "$prefix/include/minizip" "$prefix/lib/pkgconfig"
    for source in ioapi zip unzip mztools; do
      x86_64-w64-mingw32-gcc-posix -O2 -I"$prefix/include" -c zlib-*/contrib/minizip/$source.c -o minizip-build/$source.o
    done
    x86_64-w64-mingw32-ar rcs "$prefix/lib/libminizip.a" minizip-build/*.o
    cp zlib-*/contrib/minizip/{ioapi,zip,unzip,mztools}.h "$prefix/include/minizip/"
    printf 'prefix=%s\nName: minizip\nDescription: zip files\nVersion: 1.2.13\nCflags: -I${prefix}/include\nLibs: -L${prefix}/lib -lminizip -lz\n' \
      "$prefix" >"$prefix/lib/pkgconfig/minizip.pc"
    cmake -G Ninja -S libxlsxwriter-*/ -B xlsx-build -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DTERVALO_TARGET_PREFIXES="$prefix" -DZLIB_ROOT="$prefix" -DBUILD_SHARED_LIBS=OFF >/dev/null
    cmake --build xlsx-build >/dev/null
    cmake --install xlsx-build >/dev/null
  )
  rm -rf "$work"
  touch "$prefix/.built"
}

# Qt's qtbase for MinGW-w64, built once from Debian's own source package into
# a cache outside the repository; the stamp holds what it was built from, so
# a second run builds no Qt. Without Qt's SQL, D-Bus, OpenGL, network,
# concurrent, XML and print support, which TERVALO does not use; without
# tablet events, because the source package leaves out their Windows
# library. Qt's tools (moc, uic, rcc) are the system's Qt of the same
# version. Debian's qt6-svg source cannot be had from every mirror, so there
# is no Qt Svg for Windows (see docs/windows.md).
windows_qt_cache="$HOME/.cache/tervalo-windows-qt"
windows_qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF
)

# windows_qt CACHE: qtbase's sources in CACHE/src, its build in
# CACHE/build-qtbase, the Qt in CACHE/qt. Builds on one account share it
# through CACHE/.lock: each holds the lock, shared, until this script ends
# (by a process of its own, so that no program it starts, such as wine's
# server, keeps the lock after it), and one that must build the Qt waits
# until it holds the lock alone.
windows_qt() {
  local cache=$1
  local prefix="$cache/qt"
  local wanted="qt6-base/bookworm ${windows_qt_options[*]}"
  local lock
  mkdir -p "$cache"
  exec {lock}>>"$cache/.lock"
  flock -s "$lock"
  if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$wanted" ]; then
    echo "== Qt for Windows: $prefix"
  else
    if ! flock -n -x "$lock"; then
      echo "== waiting for the other builds that use $prefix to end"
      flock -x "$lock"
    fi
    # Another build may have built it meanwhile.
    if [ -f "$prefix/.built" ] && [ "$(cat "$prefix/.built")" = "$wanted" ]; then
      echo "== Qt for Windows: $prefix"
    else
      windows_qt_build "$cache" "$wanted"
    fi
    flock -s "$lock"
  fi
  coproc windows_qt_holder { flock -s "$cache/.lock" sh -c "echo; exec tail --pid=$$ -f /dev/null"; }
  read -r _ <&"${windows_qt_holder[0]}"
  exec {lock}>&-
}

windows_qt_build() {
  local cache=$1 wanted=$2
  local prefix="$cache/qt"
  enable_source_packages
  echo "== building Qt's qtbase for Windows into $prefix ($jobs jobs; about 45 CPU-minutes)"
  rm -rf "$cache/src" "$cache/build-qtbase" "$prefix"
  mkdir -p "$cache/src"
  (cd "$cache/src" && apt-get source -q qt6-base/bookworm >/dev/null)
  local source
  source=$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
  cmake -G Ninja -S "$source" -B "$cache/build-qtbase" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${windows_qt_options[@]}" >/dev/null
  cmake --build "$cache/build-qtbase" -j "$jobs" >/dev/null
  cmake --install "$cache/build-qtbase" >/dev/null
  echo "$wanted" >"$prefix/.built"
}

# The installer and the zip of the Windows build (nsis, icoutils' icotool,
# zip), then tried under wine on a virtual X server: installed into a wine
# prefix of their own, both programs run, uninstalled (unzip, xwininfo,
# xwd and netpbm for the window's picture, poppler's pdftotext).
windows_package() {
  local version
  version=$(sed -n 's/^project(tervalo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  echo "== packing (Windows installer and zip)"
  cmake --build --preset windows --target windows-package
  echo "== testing (Windows installer and zip under wine)"
  tests/x_server.sh tests/packaging/windows_package_test.sh "build-windows/tervalo-$version-win64-setup.exe" \
    "build-windows/tervalo-$version-win64.zip" build-windows/installed-window.png
}

# As many jobs as processors, unless CMake's and CTest's own variables say
# otherwise (CMAKE_BUILD_PARALLEL_LEVEL=4 ./build.sh test).
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
test_jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}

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
    ctest --preset default -j "$test_jobs"
    echo "== instruction budgets (callgrind, bench/budgets.json)"
    python3 bench/budget.py --build build
    windows_libraries
    build windows-cli
    echo "== testing (Windows: core and tervalo-calc under wine)"
    ctest --preset windows-cli -j "$test_jobs"
    build asan
    echo "== testing (AddressSanitizer, UndefinedBehaviorSanitizer)"
    ctest --preset asan -j "$test_jobs"
    echo "== fuzzing (number entry, batch CSV reader: ${FUZZ_SECONDS:-60} s each)"
    fuzz/smoke.sh build-fuzz "${FUZZ_SECONDS:-60}"
    ;;
  windows)
    install_missing "${packages[@]}" "${windows_packages[@]}"
    windows_libraries
    windows_qt "$windows_qt_cache"
    build windows
    echo "== testing (Windows: the window, tervalo-calc and the drawing module under wine)"
    ctest --preset windows -j "$test_jobs"
    windows_package
    ;;
  *)
    echo "usage: $0 run|test|windows" >&2
    exit 2
    ;;
esac
