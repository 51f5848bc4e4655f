#!/usr/bin/env bash
# Lays TERVALO out for Windows and packs the folder twice: as an installer
# (makensis, tervalo.nsi beside this script) and as a zip.
#
#   make_package.sh OUT_DIR VERSION SEARCH_DIRS FILE...
#
# Each FILE goes into the program folder, or with FOLDER=FILE into that
# folder of it (the Qt plugins: platforms=.../qwindows.dll). The DLLs that
# the files import are taken along from SEARCH_DIRS (':'-separated: Qt's
# bin folder, the MinGW runtime's), and theirs in turn; an import found
# there is never left out, and nothing else is copied. An import found
# nowhere there must be one of the system's own libraries (an API set, or
# one that wine provides, which stands for Windows' here), or the package is
# refused. Every program and library is copied without its debugging
# information.
# The files include tervalo.exe and tervalo.ico, which the Start-menu entry
# and the uninstall entry take.
# Writes OUT_DIR/tervalo-VERSION-win64-setup.exe and
# OUT_DIR/tervalo-VERSION-win64.zip (whose one folder, tervalo-VERSION,
# holds the files the installer installs, its uninstaller aside).
set -euo pipefail
mkdir -p "$1"
out_dir=$(cd "$1" && pwd) version=$2 search_dirs=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
strip=${STRIP:-x86_64-w64-mingw32-strip}
system_dlls=${WINE_SYSTEM_DLLS:-/usr/lib/x86_64-linux-gnu/wine/x86_64-windows}

name=tervalo-$version
work=$out_dir/package
stage=$work/$name
rm -rf "$work"
mkdir -p "$stage"

imports() {
  case $1 in
    *.exe | *.dll) "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' ;;
  esac
}

# The DLL of that name (Windows compares names without case) in SEARCH_DIRS.
find_dll() {
  local dir found
  IFS=: read -ra dirs <<<"$search_dirs"
  for dir in "${dirs[@]}"; do
    found=$(find "$dir" -maxdepth 1 -type f -iname "$1" -print -quit 2>/dev/null)
    [ -n "$found" ] && { printf '%s\n' "$found"; return 0; }
  done
  return 1
}

declare -A placed=() # lower-case name in the program folder -> 1
pending=()
for argument in "$@"; do
  folder=. file=$argument
  if [[ $argument == *=* ]]; then folder=${argument%%=*} file=${argument#*=}; fi
  mkdir -p "$stage/$folder"
  case $file in
    *.exe | *.dll) "$strip" --strip-unneeded -o "$stage/$folder/$(basename "$file")" "$file" ;;
    *) cp "$file" "$stage/$folder/" ;;
  esac
  [ "$folder" = . ] && placed[$(basename "$file" | tr '[:upper:]' '[:lower:]')]=1
  pending+=("$stage/$folder/$(basename "$file")")
done
while [ ${#pending[@]} -gt 0 ]; do
  file=${pending[0]}
  pending=("${pending[@]:1}")
  list=$(imports "$file")
  while read -r dll; do
    [ -n "$dll" ] || continue
    key=$(printf '%s' "$dll" | tr '[:upper:]' '[:lower:]')
    [ -n "${placed[$key]:-}" ] && continue
    if found=$(find_dll "$dll"); then
      "$strip" --strip-unneeded -o "$stage/$(basename "$found")" "$found"
      placed[$key]=1
      pending+=("$stage/$(basename "$found")")
    elif [[ $key == api-ms-win-* || $key == ext-ms-win-* ]] \
      || [ -n "$(find "$system_dlls" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
      placed[$key]=1 # the system's (api-ms-win-*: Windows' API sets, not files)
    else
      echo "make_package.sh: $(basename "$file") imports $dll, found neither in $search_dirs nor among the system's libraries" >&2
      exit 1
    fi
  done <<<"$list"
done

# The installer's list of files, and the uninstaller's, deepest first.
files=$work/files.nsh unfiles=$work/unfiles.nsh
: >"$files"
: >"$unfiles"
current=
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) | while read -r path; do
  windows=${path//\//\\}
  folder=$(dirname "$path")
  folder=${folder//\//\\}
  if [ "$folder" != "$current" ]; then
    if [ "$folder" = . ]; then
      echo "SetOutPath \"\$INSTDIR\"" >>"$files"
    else
      echo "SetOutPath \"\$INSTDIR\\$folder\"" >>"$files"
    fi
    current=$folder
  fi
  echo "File \"$stage/$path\"" >>"$files"
  echo "Delete \"\$INSTDIR\\$windows\"" >>"$unfiles"
done
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) | while read -r path; do
  echo "RMDir \"\$INSTDIR\\${path//\//\\}\"" >>"$unfiles"
done
echo 'SetOutPath "$INSTDIR"' >>"$files"

size_kb=$(du -sk "$stage" | cut -f1)
setup=$out_dir/$name-win64-setup.exe
makensis -V2 -WX -NOCD -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" -DUNFILES="$unfiles" \
  -DSIZE_KB="$size_kb" -DOUTFILE="$setup" "$here/tervalo.nsi"

zip=$out_dir/$name-win64.zip
rm -f "$zip"
(cd "$work" && zip -q -X -r "$zip" "$name")
echo "== $setup"
echo "== $zip"
