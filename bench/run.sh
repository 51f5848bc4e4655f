#!/usr/bin/env bash
# Builds the benchmarks in build-bench (Release) and runs every one of them,
# each figure beside its baseline from the same run:
#   (a)-(c) the core          build-bench/bench/core_bench
#   (d)     the window        build-bench/bench/window_bench (offscreen)
#   (e)     start-up, memory  build-bench/bench/startup_probe (under Xvfb)
#   (f)     the batch mode    build-bench/bench/batch_bench
#   (f2)    the Python module's batch from arrays   bench/python_batch_bench.py
# The whole output is also kept in build-bench/bench-results.txt.
#
#   bench/run.sh [--quick]
#   bench/run.sh --help
#
# --quick takes fewer repetitions, for a check that everything runs; quote
# figures from a full run. --help prints this text and builds nothing.
# BENCH_CPU=N pins the in-process benchmarks to processor N. Exit status 0
# when every target was met, 1 when one was missed, 2 when a benchmark could
# not run or the arguments are not these.
set -uo pipefail

usage() {
  sed -n '2,/^set -uo pipefail$/{/^set /d;s/^# \{0,1\}//;p}' "$0"
}
quick=0
case "$#:${1:-}" in
  0:) ;;
  1:--quick) quick=1 ;;
  1:--help | 1:-h)
    usage
    exit 0
    ;;
  *)
    usage >&2
    exit 2
    ;;
esac

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"

echo "== building in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVALO_BUILD_BENCH=ON \
  -DTERVALO_BUILD_TESTS=OFF >/dev/null || exit 2
cmake --build "$build" -j 6 --target core_bench window_bench bare_window bare_window_label startup_probe \
  batch_bench chart_bench startup_bench tervalo tervalo-calc _tervalo || exit 2

# gnuplot draws the chart that (g) compares with; from Debian, installed here
# only, since nothing else needs it.
if ! command -v gnuplot >/dev/null; then
  echo "== installing gnuplot-nox"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get install -y -q --no-install-recommends gnuplot-nox >/dev/null || exit 2
fi

pin=()
[ -n "${BENCH_CPU:-}" ] && pin=(taskset -c "$BENCH_CPU")
if [ $quick -eq 1 ]; then
  repetitions=(--benchmark_repetitions=3 --benchmark_report_aggregates_only=true)
  startups=5
  batches=3
  charts=3
else
  repetitions=()
  startups=15
  batches=7
  charts=15
fi

# Qt wants a private run-time directory; both window programs get the same one.
runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

status=0
note() { # the worst status so far: 2 beats 1 beats 0
  [ "$1" -gt "$status" ] && status=$1
  return 0
}

{
  echo "== machine"
  echo "processors: $(nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
  echo "kernel: $(uname -sr), $(g++ --version | head -1)"
  echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"

  echo
  echo "== (a) (b) (c) the core, against strtold and snprintf"
  "${pin[@]}" "$build/bench/core_bench" --benchmark_color=false "${repetitions[@]}"
  note $?

  echo
  echo "== (d) EditExit round trip on the window, offscreen"
  QT_QPA_PLATFORM=offscreen "${pin[@]}" "$build/bench/window_bench" --benchmark_color=false "${repetitions[@]}"
  note $?

  echo
  echo "== (e) start-up and memory, tervalo against a bare Qt window, under Xvfb"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/startup_probe" --runs "$startups" --calibrate \
    "tervalo=$build/app/tervalo" "bare window=$build/bench/bare_window" \
    "bare window + label=$build/bench/bare_window_label"
  note $?

  echo
  echo "== (f) tervalo-calc batch, one thread and four, against cat"
  "$build/bench/batch_bench" --calc "$build/cli/tervalo-calc" --data "$build/bench-data" --runs "$batches"
  note $?

  echo
  echo "== (f2) tervalo.batch from NumPy arrays, one core, against NumPy's formula"
  "${pin[@]}" /usr/bin/python3 "$root/bench/python_batch_bench.py" "$build/python" --runs "$batches"
  note $?

  echo
  echo "== (g) tervalo-calc chart against gnuplot"
  "$build/bench/chart_bench" --calc "$build/cli/tervalo-calc" --work "$build/chart-work" --runs "$charts"
  note $?

  echo
  echo "== (h) tervalo-calc start-up against /bin/true"
  "$build/bench/startup_bench" --calc "$build/cli/tervalo-calc" --work "$build/chart-work" --runs "$startups"
  note $?

  echo
  echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
  case $status in
    0) echo "== every target met" ;;
    1) echo "== some target MISSED (see the verdicts above)" ;;
    *) echo "== some benchmark could not run" ;;
  esac
  exit $status
} 2>&1 | tee "$build/bench-results.txt"
exit "${PIPESTATUS[0]}"
