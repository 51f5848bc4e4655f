#!/usr/bin/env bash
# Builds the .deb with CPack and checks what Debian reads in it: the control
# fields, stripped programs, compressed man pages and changelog, and lintian's
# verdict (no error).
#
#   check_deb.sh BUILD_DIR WORK_DIR VERSION
set -uo pipefail
build=$1 work=$2 version=$3

for tool in cpack dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (./build.sh test installs it)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
if ! (cd "$build" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/tervalo_${version}_${arch}.deb
[ -f "$deb" ] || {
  ls "$work"
  echo "FAIL: cpack made no $(basename "$deb")"
  exit 1
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
field() { dpkg-deb -f "$deb" "$1"; }

[ "$(field Package)" = tervalo ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
# dpkg-shlibdeps found the libraries the two programs and the workbook
# module link, and CPack kept the fonts the window is drawn in beside them.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxlsxwriter4 fonts-liberation2 fonts-dejavu-core; do
  [[ ", $depends," =~ ", $package"[\ ,] ]] || fail "Depends has no $package: $depends"
done
# The synopsis is a phrase, the extended description follows it.
synopsis=$(field Description | head -1)
[ ${#synopsis} -le 80 ] && [[ $synopsis != *. ]] && [[ $synopsis != tervalo* ]] ||
  fail "synopsis: $synopsis"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no extended description"

dpkg-deb -x "$deb" "$work/root"
for program in tervalo tervalo-calc; do
  description=$(file -b "$work/root/usr/bin/$program")
  [[ $description == *", stripped"* ]] || fail "usr/bin/$program is not stripped: $description"
done
for module in tervalo-report.so tervalo-workbook.so; do
  description=$(file -b "$work/root/usr/libexec/tervalo/$module")
  [[ $description == *", stripped"* ]] || fail "usr/libexec/tervalo/$module is not stripped: $description"
done
while IFS= read -r page; do
  [[ $page == *.gz ]] || fail "$page is not compressed"
done < <(cd "$work/root" && find usr/share/man -type f)
[ -f "$work/root/usr/share/doc/tervalo/copyright" ] || fail "no usr/share/doc/tervalo/copyright"
[ -f "$work/root/usr/share/doc/tervalo/changelog.gz" ] || fail "no usr/share/doc/tervalo/changelog.gz"
# Files and directories as root owns them, world-readable.
while read -r mode owner _; do
  [ "$owner" = root/root ] || fail "an entry owned by $owner"
  [[ $mode == ?r??r??r?? ]] || fail "an entry with mode $mode"
done < <(dpkg-deb -c "$deb")

# The Python module is a package of its own, not in the programs'.
dpkg-deb -c "$deb" | grep -q 'dist-packages' && fail "$(basename "$deb") holds the Python module"
debs=("$deb")

# --- the Python module's package, where the build has the module ----------------
if [ -f "$build/CPackConfig-python.cmake" ]; then
  if ! (cd "$build" && cpack --config CPackConfig-python.cmake -G DEB -B "$work/python") >"$work/cpack-python.log" 2>&1; then
    cat "$work/cpack-python.log"
    fail "cpack --config CPackConfig-python.cmake"
  fi
  python_deb=$work/python/python3-tervalo_${version}_${arch}.deb
  if [ -f "$python_deb" ]; then
    debs+=("$python_deb")
    pfield() { dpkg-deb -f "$python_deb" "$1"; }
    [ "$(pfield Package)" = python3-tervalo ] || fail "Package: $(pfield Package)"
    [ "$(pfield Version)" = "$version" ] || fail "python3-tervalo's Version: $(pfield Version)"
    [ "$(pfield Section)" = python ] || fail "python3-tervalo's Section: $(pfield Section)"
    python=$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')
    depends=$(pfield Depends)
    for package in "python3 (>= $python~)" python3-numpy libc6 libstdc++6; do
      [[ ", $depends," == *", $package"[\ ,]* ]] || fail "python3-tervalo's Depends has no $package: $depends"
    done
    dpkg-deb -x "$python_deb" "$work/python-root"
    modules=("$work"/python-root/usr/lib/python3/dist-packages/tervalo/_tervalo.cpython-*.so)
    description=$(file -b "${modules[0]}")
    [[ $description == *", stripped"* ]] || fail "the module is not stripped: $description"
    [ "$(cd "$work/python-root" && find usr -type f | sort | sed 's:_tervalo\.cpython-[^/]*\.so$:_tervalo.so:')" = \
      "$(printf '%s\n' usr/lib/python3/dist-packages/tervalo/__init__.py usr/lib/python3/dist-packages/tervalo/__init__.pyi \
        usr/lib/python3/dist-packages/tervalo/_tervalo.so usr/lib/python3/dist-packages/tervalo/py.typed \
        usr/share/doc/python3-tervalo/changelog.gz usr/share/doc/python3-tervalo/copyright)" ] ||
      fail "python3-tervalo holds: $(cd "$work/python-root" && find usr -type f | sort)"
    answer=$(cd / && PYTHONPATH="$work/python-root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 \
      /usr/bin/python3 -c 'import tervalo; print(tervalo.point("straight", "DN50", "Zrak", 100, 2, 15).velocity.text)' 2>&1)
    [ "$answer" = 6.249 ] || fail "the packaged module answered: $answer"
  else
    fail "cpack made no $(basename "$python_deb")"
  fi
fi

if command -v lintian >/dev/null; then
  for package in "${debs[@]}"; do
    # lintian warns when it runs as root; that line is no finding.
    lintian --fail-on error --display-info "$package" >"$work/lintian.txt" 2>&1
    status=$?
    grep -v '^running with root privileges is not recommended!$' "$work/lintian.txt"
    [ $status -eq 0 ] || fail "lintian reports errors on $(basename "$package") (exit status $status)"
  done
else
  echo "lintian is not installed: the package's files were checked, lintian was not run"
fi

[ $failures -eq 0 ] || {
  echo "$failures failures"
  exit 1
}
command -v lintian >/dev/null || {
  echo "SKIP: lintian is not installed (./build.sh test installs it)"
  exit 77
}
echo "$(for d in "${debs[@]}"; do basename "$d"; done | paste -sd ' '): all checks passed"
