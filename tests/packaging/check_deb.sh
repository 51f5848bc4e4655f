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
# module link, and CPack kept the font the window's layout is drawn for
# beside them.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libxlsxwriter4 fonts-liberation2; do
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

if command -v lintian >/dev/null; then
  # lintian warns when it runs as root; that line is no finding.
  lintian --fail-on error --display-info "$deb" >"$work/lintian.txt" 2>&1
  status=$?
  grep -v '^running with root privileges is not recommended!$' "$work/lintian.txt"
  [ $status -eq 0 ] || fail "lintian reports errors (exit status $status)"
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
echo "$(basename "$deb"): all checks passed"
