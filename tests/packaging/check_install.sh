#!/usr/bin/env bash
# Installs a build into a fresh DESTDIR under the prefix /usr and checks every
# file that lands there with the tool the desktop or Debian reads it with.
# A file that no check below looks at is a failure too, so nothing new gets
# installed unchecked.
#
#   check_install.sh BUILD_DIR WORK_DIR VERSION ICON_SIZES CALC_DOCS
#     ICON_SIZES  "16 24 ..."; CALC_DOCS  1 when the build installs
#     tervalo-calc's man page and completion, else 0
set -uo pipefail
build=$1 work=$2 version=$3 icon_sizes=$4 calc_docs=$5

for tool in desktop-file-validate appstreamcli dpkg-parsechangelog file man gzip; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (./build.sh test installs it)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
if ! DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
root=$work/root/usr
cd "$root" || exit 1

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
declare -A checked=()
# need FILE: FILE is installed (a path under the prefix); marks it as checked.
need() {
  checked[$1]=1
  [ -f "$1" ] || {
    fail "$1 is not installed"
    return 1
  }
}
# quiet NAME COMMAND...: COMMAND exits 0 and prints nothing at all.
quiet() {
  local what=$1 out
  shift
  out=$("$@" 2>&1) && [ -z "$out" ] || fail "$what:"$'\n'"$out"
}

# --- programs --------------------------------------------------------------
for program in tervalo tervalo-calc; do
  need "bin/$program" || continue
  [ -x "bin/$program" ] || fail "bin/$program is not executable"
  file -b "bin/$program" | grep -q '^ELF 64-bit .* executable' || fail "bin/$program: $(file -b "bin/$program")"
done
# The installed tool runs from where it lands and answers as the window does.
if [ -x bin/tervalo-calc ]; then
  # Standard output is the window's texts; the other model's line goes to standard error.
  answer=$(bin/tervalo-calc --decimal-separator . straight DN50 Zrak 100 2 15 2>/dev/null)
  [ "$answer" = $'Pad tlaka [mbar]: 8.569\nBrzina strujanja na nazivnom promjeru [m/s]: 6.249' ] ||
    fail "installed tervalo-calc answered: $answer"
fi
# The drawing module beside it, loaded for a chart from where it lands.
if need libexec/tervalo/tervalo-report.so; then
  file -b libexec/tervalo/tervalo-report.so | grep -q '^ELF 64-bit .* shared object' ||
    fail "libexec/tervalo/tervalo-report.so: $(file -b libexec/tervalo/tervalo-report.so)"
  chart=$(DISPLAY= WAYLAND_DISPLAY= bin/tervalo-calc chart --decimal-separator . Zrak 2 15 2>&1)
  [[ $chart == *'id="curve-DN50-straight"'* ]] || fail "installed tervalo-calc drew no chart: ${chart:0:300}"
fi
# The workbook module, loaded for a workbook from where it lands.
if need libexec/tervalo/tervalo-workbook.so; then
  file -b libexec/tervalo/tervalo-workbook.so | grep -q '^ELF 64-bit .* shared object' ||
    fail "libexec/tervalo/tervalo-workbook.so: $(file -b libexec/tervalo/tervalo-workbook.so)"
  printf 'filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,2,15\n' >"$work/points.csv"
  bin/tervalo-calc batch "$work/points.csv" -o "$work/points.xlsx" >"$work/workbook.log" 2>&1 &&
    file -b "$work/points.xlsx" | grep -q 'Microsoft Excel 2007+' ||
    fail "installed tervalo-calc wrote no workbook: $(cat "$work/workbook.log") $(file -b "$work/points.xlsx" 2>&1)"
fi

# --- icons: every size in the directory of its size, and the SVG ------------
for size in $icon_sizes; do
  need "share/icons/hicolor/${size}x${size}/apps/tervalo.png"
done
while IFS= read -r png; do
  checked[$png]=1
  dir_size=$(basename "$(dirname "$(dirname "$png")")")
  description=$(file -b "$png")
  [[ $description == "PNG image data, ${dir_size/x/ x }, "* ]] || fail "$png: $description"
done < <(find share/icons -name '*.png' | sort)
need share/icons/hicolor/scalable/apps/tervalo.svg &&
  { file -b share/icons/hicolor/scalable/apps/tervalo.svg | grep -q '^SVG Scalable Vector Graphics image' ||
    fail "tervalo.svg is no SVG image: $(file -b share/icons/hicolor/scalable/apps/tervalo.svg)"; }

# --- desktop entry ---------------------------------------------------------
# Its Exec and TryExec name an installed program and its icon is in the theme.
desktop=share/applications/tervalo.desktop
if need $desktop; then
  quiet "desktop-file-validate $desktop" desktop-file-validate $desktop
  key() { sed -n "s/^$1=//p" $desktop; }
  for exec_key in Exec TryExec; do
    program=$(key $exec_key | cut -d' ' -f1)
    [ -n "$program" ] && [ -x "bin/$program" ] || fail "$exec_key=$(key $exec_key) is no installed program"
  done
  icon=$(key Icon)
  [ -f "share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no scalable icon"
  for size in $icon_sizes; do
    [ -f "share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "Icon=$icon has no ${size}x${size} icon"
  done
  [ "$(key StartupWMClass)" = tervalo ] || fail "StartupWMClass=$(key StartupWMClass), not tervalo"
  for lang in "" "[hr]"; do
    for field in Name Comment GenericName; do
      [[ $'\n'$(<$desktop) == *$'\n'"$field$lang="* ]] || fail "$desktop has no $field$lang"
    done
  done
fi

# --- AppStream metainfo ------------------------------------------------------
metainfo_count=0
for metainfo in share/metainfo/*.metainfo.xml; do
  [ -f "$metainfo" ] || continue
  metainfo_count=$((metainfo_count + 1))
  checked[$metainfo]=1
  # validate exits 0 on infos: any line it prints besides its verdict counts.
  out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
  status=$?
  if [ $status -ne 0 ] || [ "$out" != "✔ Validation was successful." ]; then
    fail "appstreamcli validate $metainfo:"$'\n'"$out"
  fi
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
  [ "$metainfo" = "share/metainfo/$id.metainfo.xml" ] || fail "$metainfo holds the ID $id"
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
  [ -f "share/applications/$launchable" ] || fail "$metainfo launches $launchable, which is not installed"
  while read -r binary; do
    [ -x "bin/$binary" ] || fail "$metainfo provides $binary, which is not installed"
  done < <(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
  grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "$metainfo has no release $version"
  grep -Eq '<image[^>]*>https://[^<]+\.png</image>' "$metainfo" || fail "$metainfo has no https screenshot"
done
[ $metainfo_count -eq 1 ] || fail "$metainfo_count metainfo files installed, not 1"
# The tree as a software centre reads it: the metainfo with the desktop entry
# it launches (which gives it its categories).
out=$(appstreamcli validate-tree --no-net --pedantic "$work/root" 2>&1)
status=$?
[ $status -eq 0 ] && [ "$out" = "✔ Validation was successful." ] ||
  fail "appstreamcli validate-tree:"$'\n'"$out"

# --- man pages -----------------------------------------------------------------
# The check lintian makes: man's own warnings, with groff's, are empty.
man_pages=(tervalo)
[ "$calc_docs" = 1 ] && man_pages+=(tervalo-calc)
for page in "${man_pages[@]}"; do
  need "share/man/man1/$page.1.gz"
done
while IFS= read -r gz; do
  checked[$gz]=1
  page=$(basename "$gz" .1.gz)
  gzip -t "$gz" || fail "$gz is no gzip file"
  [ -x "bin/$page" ] || fail "$gz documents no installed program"
  # In a UTF-8 locale and in the C one, where man renders for ASCII.
  for locale in C.UTF-8 C; do
    warnings=$(LC_ALL=$locale MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$gz" 2>&1 >/dev/null)
    [ $? -eq 0 ] && [ -z "$warnings" ] || fail "LC_ALL=$locale man --warnings $gz:"$'\n'"$warnings"
  done
  # NAME's line starts with the page's own name ("tervalo \- ..."; escapes aside).
  name_line=$(zcat "$gz" | sed -n '/^\.SH NAME/{n;p;q}')
  [[ ${name_line//\\/} == "$page - "* ]] || fail "$gz: NAME line is '$name_line'"
done < <(find share/man -type f | sort)

# The window's button as the page names it: in UTF-8 as it is, in ASCII
# without the caron, rather than without the letter.
for expected in C.UTF-8:Izračunaj C:Izracunaj; do
  locale=${expected%%:*} word=${expected#*:}
  text=$(LC_ALL=$locale MANWIDTH=80 man -l share/man/man1/tervalo.1.gz 2>/dev/null)
  [[ $text == *" $word "* ]] || fail "LC_ALL=$locale man tervalo does not say $word"
done

# --- bash completion -----------------------------------------------------------
[ "$calc_docs" = 1 ] && need share/bash-completion/completions/tervalo-calc
while IFS= read -r completion; do
  checked[$completion]=1
  command=$(basename "$completion")
  [ -x "bin/$command" ] || fail "$completion completes no installed program"
  bash -c 'source "$1" && complete -p "$2"' _ "$completion" "$command" >/dev/null 2>&1 ||
    fail "$completion registers no completion for $command"
done < <(find share/bash-completion -type f 2>/dev/null | sort)

# --- the Python module, where the build has it ----------------------------------
# In Debian's path for the system Python's packages, imported from there by
# /usr/bin/python3 with nothing of the build on its path.
package=lib/python3/dist-packages/tervalo
docs=tervalo
if [ -d "$package" ]; then
  docs="tervalo python3-tervalo"
  for file in __init__.py __init__.pyi py.typed; do
    need "$package/$file"
  done
  modules=("$package"/_tervalo.cpython-*.so)
  if need "${modules[0]}"; then
    file -b "${modules[0]}" | grep -q '^ELF 64-bit .* shared object' || fail "${modules[0]}: $(file -b "${modules[0]}")"
  fi
  answer=$(cd / && PYTHONPATH="$root/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c \
    'import tervalo; print(tervalo.__file__); print(tervalo.point("straight", "DN50", "Zrak", 100, 2, 15).pressure_drop.text)' 2>&1)
  [ "$answer" = "$root/$package/__init__.py"$'\n'"8.569" ] || fail "the installed module answered: $answer"
fi

# --- documentation: the DEP-5 copyright and the changelog of each package --------
for doc in $docs; do
  if need share/doc/$doc/copyright; then
    head -1 share/doc/$doc/copyright |
      grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
      fail "$doc's copyright is not in the machine-readable format"
    grep -q '^Files: \*$' share/doc/$doc/copyright || fail "$doc's copyright has no Files: * paragraph"
  fi
  if need share/doc/$doc/changelog.gz; then
    zcat share/doc/$doc/changelog.gz >"$work/changelog"
    parsed=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)
    [ "$parsed" = "$version" ] || fail "$doc's changelog's newest version is '$parsed', not $version"
  fi
done

# --- nothing else ----------------------------------------------------------------
while IFS= read -r installed; do
  [ -n "${checked[$installed]:-}" ] || fail "$installed is installed but no check looks at it"
done < <(find . -type f -printf '%P\n' | sort)

echo "checked ${#checked[@]} installed files"
[ $failures -eq 0 ] || {
  echo "$failures failures"
  exit 1
}
