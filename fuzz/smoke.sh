#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a while from the
# corpus kept in fuzz/corpus/<target>/. A crash or a broken property fails the
# run and leaves the input in <build-dir>/fuzz-artifacts/.
#
#   fuzz/smoke.sh [build-dir] [seconds-per-target]   (defaults: build-fuzz, 60)
#
# What the run finds goes to a scratch corpus in the build directory; the kept
# corpus is not touched. To keep new finds, merge them (small, -merge=1):
#   <build-dir>/fuzz/<target>_fuzz -merge=1 fuzz/corpus/<target> <build-dir>/fuzz-corpus/<target>
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-fuzz}")"
seconds="${2:-60}"

echo "== configuring and building the fuzz targets with clang in $build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DTERVALO_BUILD_FUZZ=ON -DTERVALO_BUILD_UI=OFF -DTERVALO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "${JOBS:-6}"

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
for corpus in "$root"/fuzz/corpus/*/; do
  target="$(basename "$corpus")"
  binary="$build/fuzz/${target}_fuzz"
  if [ ! -x "$binary" ]; then
    echo "== $target: no target built, skipped"
    continue
  fi
  scratch="$build/fuzz-corpus/$target"
  mkdir -p "$scratch"
  options=(-max_total_time="$seconds" -artifact_prefix="$artifacts/$target-" -print_final_stats=1)
  [ -f "$root/fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  echo "== $target: $seconds s"
  if "$binary" "${options[@]}" "$scratch" "$corpus" >"$build/fuzz-$target.log" 2>&1; then
    grep -E '^Done' "$build/fuzz-$target.log" || true
  else
    status=1
    echo "== $target FAILED; the log follows, the input is in $artifacts"
    grep -v '^INFO:' "$build/fuzz-$target.log" | tail -40
  fi
done
exit $status
