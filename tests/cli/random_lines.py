#!/usr/bin/env python3
"""Random command lines of tervalo-calc, each one's standard output, standard
error and exit status compared byte for byte.

  random_lines.py compare CALC REFERENCE_CALC [--seed S] [--count N]
      runs every line through both tools and lists each that differs.
  random_lines.py record CALC FILE [--seed S] [--count N]
      writes the lines' digests, as CALC answers them, into FILE.
  random_lines.py check CALC FILE
      runs the lines FILE names and fails on any whose answer is not the one
      recorded.

The lines cover every subcommand and the short forms, their options in any
order, good and bad values, bad options and standard input for batch. What a
line writes beside its output (a saved case) is compared too. `record` and
`check` leave out the drawings (a chart or report that succeeds), whose bytes
depend on the fonts installed; `compare` keeps them.
"""

import hashlib
import json
import os
import random
import re
import subprocess
import sys
import tempfile

FILTERS = ["straight", "angled", "0", "1", "", "bogus", "STRAIGHT", "2"]
SIZES = ["DN25", "DN50", "DN80", "DN100", "DN150", "", "DN999", "dn50", "DN 50"]
MEDIA = ["Zrak", "Zemni plin", "Metan", "Propan", "Butan", "", "Voda", "zrak"]
NUMBERS = ["100", "2", "15", "0", "-5", "1e300", "abc", "", "2,5", "2.5", " 3 ", "-273", "-280",
           "1e-10", "0x10", "inf", "nan", "12x", "-.5", "250", "1,2", "10", "55", "0.5", "7", "1e5",
           "300", "59", "288.15", "14.5", "-21,5", "2512,736", "1000", "-1"]
COMMON_NUMBERS = ["100", "2", "15", "10", "50", "1,5", "2.5", "300", "5", "59", "0.8"]


def number(rng):
    return rng.choice(COMMON_NUMBERS) if rng.random() < 0.6 else rng.choice(NUMBERS)


def choice_or_bad(rng, good, bad=("bogus", "")):
    return rng.choice(good) if rng.random() < 0.93 else rng.choice(bad)


OPTION_MAKERS = {
    "--decimal-separator": lambda r: r.choice([".", ",", ".", ",", ".", ",", ";", "x", "", " ", "ab"]),
    "--gauge": None,
    "--atmosphere": lambda r: r.choice(["1", "0.9", "1,1", "abc", "0", "-1"]),
    "--altitude": lambda r: r.choice(["500", "0", "-100000", "x", "2000", "1e9"]),
    "--flow-unit": lambda r: choice_or_bad(r, ["Nm3/h", "Sm3/h", "m3/h", "kg/h", "kW"]),
    "--calorific-value": lambda r: r.choice(["10.5", "0", "x", "10,5", "-3"]),
    "--pressure-unit": lambda r: choice_or_bad(r, ["bar", "mbar", "kPa", "Pa", "MPa", "psi"]),
    "--temperature-unit": lambda r: choice_or_bad(r, ["C", "K", "F"]),
    "--drop-unit": lambda r: choice_or_bad(r, ["mbar", "Pa", "kPa", "psi", "inH2O", "mmH2O"]),
    "--velocity-unit": lambda r: choice_or_bad(r, ["m/s", "ft/s"]),
    "--model": lambda r: choice_or_bad(r, ["window", "corrected"]),
    "--max-pressure-drop": lambda r: r.choice(["5", "50", "0", "-1", "x", "10,5", "1e3", " 2e1 "]),
    "--max-velocity": lambda r: r.choice(["20", "15", "0", "x", "1e400", "25,5"]),
    "--relative-density": lambda r: r.choice(["0.6", "0", "-1", "x", "1,5", "2"]),
    "--mixture": lambda r: r.choice(["Propan=40,Butan=60", "Propan=40;Butan=60", "Zrak=50;Metan=50",
                                      "Metan=0.5,Zrak=0.5", "bad", "Propan=50", "Voda=100", ""]),
}
FORMAT = {"--format": lambda r: choice_or_bad(r, ["text", "json", "csv"])}
DIALECT = {
    "--output-delimiter": lambda r: r.choice([",", ";", "tab", "|", ""]),
    "--crlf": None, "--lf": None, "--bom": None, "--no-bom": None,
}
SERVICE = {
    "--factor": lambda r: r.choice(["2", "1.5", "0", "x", "3,5"]),
    "--limit": lambda r: r.choice(["50", "10", "0", "x"]),
    "--measured-pressure": lambda r: r.choice(["2", "1,5", "x", "0.5", ""]),
    "--measured-temperature": lambda r: r.choice(["15", "30", "x", "-300"]),
}
DRAWING = {
    "--language": lambda r: choice_or_bad(r, ["en", "hr"]),
    "--flow-range": lambda r: r.choice(["10:1000", "1:10", "x", "100:10", "0:5"]),
    "--size": lambda r: r.choice(["800x600", "199x150", "x", "1000x700"]),
    "--project": lambda r: r.choice(["Plant 1", "<b>x</b>", ""]),
    "--item": lambda r: r.choice(["F-101", "ž"]),
}

SUBCOMMANDS = {
    # name: (values, option groups, extra options)
    "point": (["filter", "size", "medium", "n", "n", "n"], [OPTION_MAKERS, FORMAT],
              {"--explain": None}),
    "table": (["medium", "n", "n", "n"], [OPTION_MAKERS, FORMAT, DIALECT], {}),
    "max-flow": (["medium", "n", "n"], [OPTION_MAKERS, FORMAT, DIALECT], {}),
    "service": (["filter", "size", "medium", "n", "n", "n", "n", "n"],
                [OPTION_MAKERS, FORMAT, DIALECT, SERVICE], {}),
    "sizes": ([], [FORMAT], {}),
    "batch": ([], [OPTION_MAKERS, DIALECT], {}),
    "chart": (["filter", "medium", "n", "n"], [OPTION_MAKERS, DRAWING],
              {"--flow": lambda r: r.choice(["100", "0", "x", "1e9"])}),
    "report": (["filter", "medium", "n", "n", "n"], [OPTION_MAKERS, DRAWING], {}),
}
NO_BATCH = {"--relative-density", "--mixture", "--explain", "--format"}


def value(rng, kind):
    if kind == "filter":
        return rng.choice(FILTERS) if rng.random() < 0.3 else rng.choice(["straight", "angled"])
    if kind == "size":
        return rng.choice(SIZES) if rng.random() < 0.3 else rng.choice(["DN25", "DN50", "DN80", "DN100"])
    if kind == "medium":
        return rng.choice(MEDIA) if rng.random() < 0.3 else rng.choice(["Zrak", "Zemni plin", "Propan"])
    return number(rng)


def batch_input(rng):
    header = ["filter", "size", "medium", "flow", "pressure", "temperature"]
    if rng.random() < 0.2:
        header.append("relative_density")
    if rng.random() < 0.05:
        header = ["filter", "size", "flow"]
    delimiter = rng.choice([",", ",", ";", "\t"])
    end = rng.choice(["\n", "\r\n"])
    lines = [delimiter.join(header)]
    for _ in range(rng.randint(0, 6)):
        cells = [value(rng, k) for k in ["filter", "size", "medium", "n", "n", "n"]]
        if len(header) == 7:
            cells.append(rng.choice(["", "0.6", "x", "1"]))
        if rng.random() < 0.05:
            cells = cells[:3]
        cells = ['"%s"' % c if (delimiter in c or rng.random() < 0.05) else c for c in cells]
        lines.append(delimiter.join(cells))
    text = end.join(lines) + (end if rng.random() < 0.9 else "")
    if rng.random() < 0.03:
        text = "\ufeff" + text
    return text.encode("utf-8")


def make_line(rng):
    """One command line: (arguments, standard input or None, drawing)."""
    roll = rng.random()
    if roll < 0.03:
        return [rng.choice(["--help", "--version", "-h", "", "bogus", "--bogus"])], None, False
    name = rng.choice(list(SUBCOMMANDS))
    values_kinds, groups, extra = SUBCOMMANDS[name]
    makers = dict(extra)
    for group in groups:
        makers.update(group)
    if name == "batch":
        makers = {k: v for k, v in makers.items() if k not in NO_BATCH}
    arguments = []
    for option in rng.sample(list(makers), k=min(len(makers), rng.choice([0, 0, 1, 1, 2, 3, 4, 6]))):
        maker = makers[option]
        arguments.append(option)
        if maker is not None:
            arguments.append(maker(rng))
    if rng.random() < 0.04:
        arguments.append(rng.choice(["--bogus", "-x", "--help", "--save-case"]))
    if rng.random() < 0.04 and name not in ("batch", "sizes"):
        arguments += ["--save-case", "case.json"]
    gas_given = any(a in ("--relative-density", "--mixture") for a in arguments)
    kinds = [k for k in values_kinds if not (gas_given and k == "medium")]
    values = [value(rng, k) for k in kinds]
    if rng.random() < 0.06 and values:
        values.pop(rng.randrange(len(values)))
    elif rng.random() < 0.04:
        values.append(number(rng))
    if any(v.startswith("-") for v in values) or rng.random() < 0.1:
        values = ["--"] + values
    stdin = None
    if name == "batch":
        stdin = batch_input(rng)
    # The short forms of earlier versions.
    if name == "point" and rng.random() < 0.08:
        line = arguments + values
    elif name in ("batch", "table") and rng.random() < 0.08:
        line = ["--" + name] + arguments + values
    else:
        line = [name] + arguments + values
    drawing = name in ("chart", "report")
    if drawing and rng.random() < 0.7:
        line = line[:1] + ["-o", rng.choice(["out.svg", "out.png", "out.pdf", "out.html", "out.txt", "-"])] + line[1:]
    return line, stdin, drawing


def lines(seed, count):
    rng = random.Random(seed)
    return [make_line(rng) for _ in range(count)]


def run(calc, line, stdin):
    """What the tool gives for a line: its outputs, status and saved case."""
    environment = {"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8", "HOME": "/nonexistent"}
    with tempfile.TemporaryDirectory() as folder:
        try:
            done = subprocess.run([calc] + line, input=stdin if stdin is not None else b"",
                                  capture_output=True, cwd=folder, env=environment, timeout=60)
            out, err, status = done.stdout, done.stderr, done.returncode
        except subprocess.TimeoutExpired:
            out, err, status = b"", b"", "timeout"
        saved = b""
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                saved += name.encode() + b"\0" + dated(f.read())
    return dated(out), err, status, dated(saved)


def dated(data):
    """A report's date of writing, which two runs need not share, as one mark;
    a PDF as its text, since Qt orders a PDF's font subsets differently from
    run to run."""
    if data.startswith(b"%PDF"):
        data = subprocess.run(["pdftotext", "-layout", "-", "-"], input=data, capture_output=True).stdout
    data = re.sub(rb"D:\d{14}Z", b"D:DATE", data)
    return re.sub(rb"\b20\d\d-\d\d-\d\d\b", b"DATE", data)


def digest(answer):
    out, err, status, saved = answer
    h = hashlib.sha256()
    for part in (out, err, str(status).encode(), saved):
        h.update(hashlib.sha256(part).digest())
    return h.hexdigest()


def drawn(answer):
    return answer[2] == 0


def main(argv):
    command = argv[1]
    argv = argv[:2] + [os.path.abspath(a) if i < 2 else a for i, a in enumerate(argv[2:])]
    options = dict(zip(argv[4::2], argv[5::2]))
    seed = int(options.get("--seed", "1"))
    count = int(options.get("--count", "300"))
    if command == "compare":
        calc, reference = argv[2], argv[3]
        differing = 0
        for i, (line, stdin, _) in enumerate(lines(seed, count)):
            if run(calc, line, stdin) != run(reference, line, stdin):
                differing += 1
                print("differs:", json.dumps(line), "stdin:", stdin)
        print(f"{count} lines (seed {seed}), {differing} differ")
        return 1 if differing else 0
    if command == "record":
        calc, path = argv[2], argv[3]
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps({"seed": seed, "count": count}) + "\n")
            for i, (line, stdin, drawing) in enumerate(lines(seed, count)):
                answer = run(calc, line, stdin)
                if drawing and drawn(answer):
                    continue
                f.write(json.dumps({"line": i, "digest": digest(answer)}) + "\n")
        return 0
    if command == "check":
        calc, path = argv[2], argv[3]
        with open(path, encoding="utf-8") as f:
            head = json.loads(f.readline())
            expected = [json.loads(text) for text in f]
        generated = lines(head["seed"], head["count"])
        failed = 0
        for entry in expected:
            line, stdin, _ = generated[entry["line"]]
            answer = run(calc, line, stdin)
            if digest(answer) != entry["digest"]:
                failed += 1
                print("differs from the recorded answer:", json.dumps(line), "stdin:", stdin)
                print("  status", answer[2], "stdout", answer[0][:400], "stderr", answer[1][:400])
        print(f"{len(expected)} lines checked, {failed} differ")
        return 1 if failed else 0
    print(__doc__)
    return 64


if __name__ == "__main__":
    sys.exit(main(sys.argv))
