"""Writes the package's stub (__init__.pyi) from the module itself, so that
the keyword options an editor offers are exactly the command line's.

    python3 write_stub.py BUILD_PYTHON_DIR
"""

import os
import sys

sys.path.insert(0, sys.argv[1])
import tervalo  # noqa: E402

VALUES = {
    "point": "filter: str | int, size: str | None, medium: str | None = None, flow: Number = None, "
             "pressure: Number = None, temperature: Number = None",
    "table": "medium: str | None = None, flow: Number = None, pressure: Number = None, temperature: Number = None",
    "max-flow": "medium: str | None = None, pressure: Number = None, temperature: Number = None",
    "service": "filter: str | int, size: str | None, medium: str | None = None, flow: Number = None, "
               "pressure: Number = None, temperature: Number = None, drop: Number = None, "
               "measured_flow: Number = None",
    "sizes": "",
    "batch": "filter: Labels, size: Labels, medium: Labels, flow: Numbers, pressure: Numbers, "
             "temperature: Numbers",
}
NAMES = {"max-flow": "max_flow"}


def options(subcommand):
    out = ["decimal_separator: str = ..."]
    if subcommand == "batch":
        out.insert(0, "relative_density: Numbers | None = None")
    for key, (name, takes_value, type_name, text) in tervalo._command(subcommand)[2].items():
        if key == "mixture":
            out.append(f"{key}: str | Mapping[str, float] | None = None")
        elif not takes_value:
            out.append(f"{key}: bool = False")
        elif ":{" in type_name or type_name in ("FILE", "C"):  # a choice, a file, a character
            out.append(f"{key}: str | None = None")
        else:
            out.append(f"{key}: Number = None")
    return out


lines = [
    "# Written by write_stub.py from the module's options; do not edit.",
    "from typing import Any, Mapping, Sequence",
    "",
    "import numpy",
    "",
    "__version__: str",
    "",
    "Number = float | int | str | None",
    "Numbers = Sequence[float | int | str | None] | numpy.ndarray | float | int | str | None",
    "Labels = Sequence[str | None] | numpy.ndarray | str | None",
    "",
    "class Result(dict[str, Any]):",
    "    def __getattr__(self, name: str) -> Any: ...",
    "",
    "class BatchResult(Result):",
    "    pressure_drop: numpy.ndarray",
    "    velocity: numpy.ndarray",
    "    verdict: numpy.ndarray",
    "    message: numpy.ndarray",
    "    warnings: list[Result]",
    "    not_computed: int",
    "",
]
for subcommand, values in VALUES.items():
    name = NAMES.get(subcommand, subcommand)
    parameters = ([values] if values else []) + ["*"] + options(subcommand)
    returned = "BatchResult" if subcommand == "batch" else "Result"
    lines.append(f"def {name}({', '.join(parameters)}) -> {returned}: ...")
lines.append("def batch_frame(frame: Any, *, " + ", ".join(options("batch")[1:]) + ") -> Any: ...")

path = os.path.join(sys.argv[1], "tervalo", "__init__.pyi")
with open(path + ".new", "w", encoding="utf-8") as stub:
    stub.write("\n".join(lines) + "\n")
os.replace(path + ".new", path)
