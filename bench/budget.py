#!/usr/bin/env python3
"""Instruction budgets: counts callgrind's instructions for the runs below and
compares each with its budget in bench/budgets.json.

    bench/budget.py [--build DIR] [--budgets FILE] [--only NAME,...] [--write]

--build      the build tree whose programs are measured (default: build)
--budgets    the budgets (default: bench/budgets.json beside this script)
--only       measure these figures alone
--write      write the figures measured into the budgets file as the new
             budgets (each figure's "why" kept), instead of checking them

Exit status: 0 when every figure is within its budget and 3 % more, 1 when one
exceeds that, 2 when a run failed or the arguments are wrong.

Callgrind counts the instructions a program executes, which the machine's
load does not move. What a run counts is made the same on every machine: the
environment is a fixed one (C.UTF-8, a home, configuration, cache and runtime
folder of the run's own, no display), every program runs once unmeasured
first so that fontconfig has written whatever cache of its own it writes, and
the input files are generated here from a fixed seed and fixed lists.
"""

import argparse
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOLERANCE = 0.03  # a figure may exceed its budget by this share

FILTERS = {
    "straight": ["DN25", "DN50", "DN80", "DN100", "DN150"],
    "angled": ["DN25", "DN50", "DN80", "DN100"],
}
MEDIA = ["Zrak", "Zemni plin", "Metan", "Propan", "Butan"]
BATCH_ROWS = 100_000


class Failure(Exception):
    pass


def generate_rows(path, rows):
    """Rows as spreadsheets write them: both filters, every size and medium,
    flows 1-5000 with 0-3 decimals, pressures 1-16 bar, temperatures -20 to
    60 degC; one row in fifty with its medium quoted, one in a hundred with
    the pressure left empty, one in a thousand with a flow that is no
    number. A linear congruential generator of its own, so that the file is
    the same whatever the Python."""
    state = 20240611

    def draw(count):
        nonlocal state
        state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (state >> 33) % count

    def number(low, high, decimals):
        value = low + (high - low) * draw(1 << 30) / (1 << 30)
        return f"{value:.{decimals}f}"

    names = sorted(FILTERS)
    lines = ["filter,size,medium,flow,pressure,temperature"]
    for row in range(rows):
        name = names[draw(len(names))]
        size = FILTERS[name][draw(len(FILTERS[name]))]
        flow = number(1, 5000, draw(4))
        pressure = number(1, 16, draw(3))
        temperature = number(-20, 60, draw(2))
        if row % 100 == 37:
            pressure = ""
        if row % 1000 == 501:
            flow += "x"
        medium = MEDIA[draw(len(MEDIA))]
        if row % 50 == 3:
            medium = f'"{medium}"'
        lines.append(",".join([name, size, medium, flow, pressure, temperature]))
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


class Runner:
    def __init__(self, build, work):
        self.build = build
        self.work = work
        self.calc = build / "cli" / "tervalo-calc"
        self.window = build / "app" / "tervalo"
        home = work / "home"
        runtime = work / "runtime"
        for folder in (home, runtime, work / "out"):
            folder.mkdir(parents=True, exist_ok=True)
        runtime.chmod(0o700)
        self.env = {
            "PATH": "/usr/bin:/bin",
            "HOME": str(home),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_DATA_HOME": str(home / ".local/share"),
            "XDG_RUNTIME_DIR": str(runtime),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        self.warmed = set()

    def out(self, name):
        return str(self.work / "out" / name)

    def callgrind(self, command, name, env=None, threads=False, dump_after=None):
        """The instructions of command; with threads, a list of each
        thread's. With dump_after, the count up to the first return from that
        function, the program then ended."""
        environment = dict(self.env, **(env or {}))
        key = tuple(command)
        if key not in self.warmed and dump_after is None:
            # Unmeasured: fontconfig's cache and the page cache warmed.
            subprocess.run(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
            self.warmed.add(key)
        prefix = self.work / f"callgrind-{name}"
        for old in self.work.glob(f"callgrind-{name}*"):
            old.unlink()
        valgrind = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={prefix}.out"]
        if threads:
            valgrind.append("--separate-threads=yes")
        if dump_after:
            valgrind.append(f"--dump-after={dump_after}")
        log = self.work / f"valgrind-{name}.log"
        with open(log, "w") as errors:
            process = subprocess.Popen(valgrind + command, env=environment, stdout=subprocess.DEVNULL, stderr=errors)
            if dump_after:
                first = pathlib.Path(f"{prefix}.out.1")
                deadline = time.monotonic() + 300
                while not first.exists() and process.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.2)
                if process.poll() is None:
                    # The dump is complete once callgrind has closed it.
                    time.sleep(1.0)
                    process.send_signal(signal.SIGTERM)
                process.wait(timeout=60)
                if not first.exists():
                    raise Failure(f"{name}: {dump_after} was never reached (see {log})")
                return totals(first)
            status = process.wait(timeout=1200)
        if status not in (0, 1):
            raise Failure(f"{name}: {' '.join(command)} exited with {status} (see {log})")
        if threads:
            # One file a thread, "-01" the main one's.
            files = sorted(self.work.glob(f"callgrind-{name}.out-*"))
            if not files:
                raise Failure(f"{name}: callgrind wrote nothing (see {log})")
            return [totals(file) for file in files]
        return totals(pathlib.Path(f"{prefix}.out"))


def totals(path):
    for line in path.read_text(errors="replace").splitlines():
        if line.startswith("totals:") or line.startswith("summary:"):
            return int(line.split()[1])
    raise Failure(f"no totals in {path}")


def measure(runner, only):
    data = runner.work / "data"
    data.mkdir(exist_ok=True)
    one_row = data / "one-row.csv"
    one_row.write_text("filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,2,15\n")
    rows = data / f"rows-{BATCH_ROWS}.csv"
    calc = str(runner.calc)
    figures = {}

    def wanted(*names):
        return only is None or any(name in only for name in names)

    if wanted("true"):
        figures["true"] = runner.callgrind(["/bin/true"], "true")
    if wanted("point"):
        figures["point"] = runner.callgrind(
            [calc, "point", "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2", "15"], "point")
    if wanted("batch_one_row", "batch_row", "batch_jobs4_main_row", "batch_jobs4_workers_row"):
        figures["batch_one_row"] = runner.callgrind(
            [calc, "batch", "--jobs", "1", "--decimal-separator", ".", str(one_row)], "batch-one-row")
    if wanted("batch_row", "batch_jobs4_main_row", "batch_jobs4_workers_row"):
        generate_rows(rows, BATCH_ROWS)
        whole = runner.callgrind([calc, "batch", "--jobs", "1", "--decimal-separator", ".", str(rows)], "batch-rows")
        figures["batch_row"] = round((whole - figures["batch_one_row"]) / (BATCH_ROWS - 1))
        # Four threads: the main thread's share (reading, cutting the file
        # into parts, writing the answers in order) and the workers'. With
        # four processors, rows per second are at most the one thread's
        # times its instructions over the larger of the main thread's and a
        # quarter of the workers'.
        threads = runner.callgrind([calc, "batch", "--jobs", "4", "--decimal-separator", ".", str(rows)],
            "batch-jobs4", threads=True)
        main, workers = threads[0], sum(threads[1:])
        figures["batch_jobs4_main_row"] = round(main / BATCH_ROWS)
        figures["batch_jobs4_workers_row"] = round(workers / BATCH_ROWS)
        figures["batch_jobs4_speedup"] = round(whole / max(main, workers / 4), 2)
    for kind in ("svg", "png", "pdf"):
        if wanted(f"chart_{kind}"):
            figures[f"chart_{kind}"] = runner.callgrind(
                [calc, "chart", "--decimal-separator", ".", "Zrak", "2", "15", "-o", runner.out(f"chart.{kind}")],
                f"chart-{kind}")
    if shutil.which("gnuplot") and wanted("gnuplot_svg", "gnuplot_png", "gnuplot_pdf"):
        # For comparison only: gnuplot drawing the same nine curves (the
        # benchmarks' chart_bench does the same by time; gnuplot-nox is not
        # among build.sh's packages, and without it these are left out).
        script_data = gnuplot_data(runner, calc, data)
        for kind, terminal in (("svg", "svg size 1000,700"), ("png", "pngcairo size 1000,700"),
                ("pdf", "pdfcairo size 10.4167in,7.2917in")):
            if wanted(f"gnuplot_{kind}"):
                script = data / f"chart.{kind}.gp"
                script.write_text(f"set terminal {terminal}\nset output '{runner.out('gnuplot.' + kind)}'\n"
                    "set title 'Zrak, 2 bar absolute, 15 °C'\nset logscale xy\n"
                    "set grid xtics ytics mxtics mytics\nset xlabel 'Flow [m³/h at normal conditions]'\n"
                    "set ylabel 'Pressure drop [mbar]'\nset key outside right\n"
                    f"plot for [i=0:8] '{script_data}' index i using 1:2 with lines linewidth 2 title columnheader(1)\n",
                    encoding="utf-8")
                figures[f"gnuplot_{kind}"] = runner.callgrind(["gnuplot", str(script)], f"gnuplot-{kind}")
    if wanted("report_pdf"):
        figures["report_pdf"] = runner.callgrind(
            [calc, "report", "--decimal-separator", ".", "straight", "Zrak", "100", "2", "15", "-o",
                runner.out("report.pdf")], "report-pdf")
    if wanted("window_first_paint") and runner.window.exists():
        # Offscreen: no X server's timing; up to the end of the first paint
        # and flush of the window's backing store. One unmeasured start first.
        env = {"QT_QPA_PLATFORM": "offscreen"}
        warm = subprocess.Popen([str(runner.window)], env=dict(runner.env, **env), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        time.sleep(3)
        warm.send_signal(signal.SIGTERM)
        warm.wait(timeout=60)
        figures["window_first_paint"] = runner.callgrind([str(runner.window)], "window", env=env,
            dump_after="QWidgetRepaintManager::paintAndFlush*")
    return figures


def gnuplot_data(runner, calc, data):
    """The chart's nine curves, 96 flows each from 0.5 to 5000 m3/h, air at 2
    bar and 15 degC, answered by tervalo-calc batch, as gnuplot data blocks."""
    points = data / "chart-points.csv"
    lines = ["filter,size,medium,flow,pressure,temperature"]
    for name in ("straight", "angled"):
        for size in FILTERS[name]:
            for i in range(96):
                lines.append(f"{name},{size},Zrak,{10 ** (4.0 * i / 95) * 0.5:.6g},2,15")
    points.write_text("\n".join(lines) + "\n")
    answered = subprocess.run([calc, "batch", "--decimal-separator", ".", str(points)], env=runner.env,
        capture_output=True, text=True, check=True).stdout.splitlines()[1:]
    blocks, curve = [], None
    for line in answered:
        fields = line.split(",")
        name = f"{fields[1]} {fields[0]}"
        if name != curve:
            blocks.append(f'"{name}"')
            curve = name
        blocks[-1] += f"\n{fields[3]} {fields[6]}"
    path = data / "chart-data.txt"
    path.write_text("\n\n\n".join(blocks) + "\n")
    return path


# A figure below its budget is better; these are better above it.
HIGHER_IS_BETTER = {"batch_jobs4_speedup"}
# Printed for comparison, never checked.
UNCHECKED = {"true", "gnuplot_svg", "gnuplot_png", "gnuplot_pdf"}


def check(figures, budgets):
    worst = 0
    print(f"{'figure':28} {'measured':>14} {'budget':>14} {'ratio':>7}")
    for name, value in figures.items():
        entry = budgets.get(name)
        if name in UNCHECKED or entry is None:
            note = "" if name in UNCHECKED else "  (no budget)"
            print(f"{name:28} {value:>14,} {'':>14} {'':>7}{note}")
            continue
        budget = entry["budget"]
        ratio = value / budget if budget else float("inf")
        if name in HIGHER_IS_BETTER:
            over = value < budget * (1 - TOLERANCE)
        else:
            over = value > budget * (1 + TOLERANCE)
        verdict = "OVER BUDGET" if over else "ok"
        print(f"{name:28} {value:>14,} {budget:>14,} {ratio:>7.3f}  {verdict}")
        if over:
            worst = 1
    return worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--budgets", default=str(pathlib.Path(__file__).with_name("budgets.json")))
    parser.add_argument("--only")
    parser.add_argument("--write", action="store_true")
    arguments = parser.parse_args()
    build = pathlib.Path(arguments.build).resolve()
    if not (build / "cli" / "tervalo-calc").exists():
        print(f"budget.py: no {build}/cli/tervalo-calc", file=sys.stderr)
        return 2
    if shutil.which("valgrind") is None:
        print("budget.py: valgrind is not installed (./build.sh test installs it)", file=sys.stderr)
        return 2
    only = set(arguments.only.split(",")) if arguments.only else None
    budgets_path = pathlib.Path(arguments.budgets)
    document = json.loads(budgets_path.read_text()) if budgets_path.exists() else {"figures": {}}
    with tempfile.TemporaryDirectory(prefix="tervalo-budget-") as work:
        try:
            figures = measure(Runner(build, pathlib.Path(work)), only)
        except (Failure, subprocess.TimeoutExpired) as error:
            print(f"budget.py: {error}", file=sys.stderr)
            return 2
    if arguments.write:
        for name, value in figures.items():
            if name in UNCHECKED:
                continue
            entry = document["figures"].setdefault(name, {})
            entry["budget"] = value
        budgets_path.write_text(json.dumps(document, indent=2, ensure_ascii=False) + "\n")
        check(figures, document["figures"])
        print(f"== budgets written to {budgets_path}")
        return 0
    status = check(figures, document["figures"])
    print("== every figure within its budget" if status == 0 else
        f"== some figure exceeds its budget by more than {TOLERANCE:.0%}")
    return status


if __name__ == "__main__":
    sys.exit(main())
