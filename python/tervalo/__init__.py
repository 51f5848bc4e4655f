"""TERVALO from Python: gas filter sizing with the exact answers of tervalo-calc.

Each function is one subcommand of tervalo-calc, run inside this process by
the same code: point, table, max_flow, service and sizes return the fields of
the subcommand's JSON document (--format json) as a Result, a dict whose keys
are also attributes; batch answers whole columns (sequences or NumPy arrays)
and batch_frame a pandas DataFrame. Keyword options are the command line's,
with underscores for dashes (--flow-unit is flow_unit=, --gauge is
gauge=True). Numbers may be given as numbers or as texts typed as on the
command line; None is an empty field or no choice.

A fault of the inputs (a field that cannot be read, an unknown size) is a
result with its verdict and message, as in the JSON; a usage error (an
unknown unit, model or option value) raises ValueError with the command
line's message. Nothing is printed.

>>> import tervalo
>>> r = tervalo.point("straight", "DN50", "Zrak", 100, 2, 15)
>>> r.pressure_drop.text, r.velocity.value
('8.569', 6.248656358431195)
"""

import json as _json
import math as _math
import numbers as _numbers

from . import _tervalo

__version__ = _tervalo.version
__all__ = ["point", "table", "max_flow", "service", "sizes", "batch", "batch_frame", "Result", "BatchResult"]

# Options that choose where or how the command line writes, not what it
# answers: the module always reads its JSON (or its arrays).
_NOT_OFFERED = {"format", "save-case", "case", "output", "output-delimiter", "crlf", "lf", "bom", "no-bom",
                "delimiter", "jobs", "decimal-separator"}


class Result(dict):
    """An answer: the fields of tervalo-calc's JSON document, as a dict whose
    keys can also be read as attributes (r.pressure_drop.value)."""

    __slots__ = ()

    def __getattr__(self, name):
        try:
            return self[name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self):
        return list(self.keys()) + dir(dict)

    def __repr__(self):
        return "Result(" + ", ".join(f"{key}={_brief(value)}" for key, value in self.items()) + ")"

    __str__ = __repr__

    def _repr_pretty_(self, printer, cycle):
        printer.text(repr(self))


def _brief(value):
    """A field in a line: a result as its text, a list or table by its size."""
    if isinstance(value, dict):
        if set(value) >= {"text", "value"}:
            return repr(value["text"])
        return "{" + ", ".join(f"{key}: {_brief(item)}" for key, item in value.items()) + "}"
    if isinstance(value, list):
        return f"[{len(value)} items]" if len(value) > 3 or any(isinstance(v, dict) for v in value) else repr(value)
    if hasattr(value, "dtype") and hasattr(value, "shape"):
        return f"<{value.dtype} array of {len(value)}>"
    return repr(value)


class BatchResult(Result):
    """The answers of a batch, one entry per row in each column: NumPy arrays
    pressure_drop and velocity (NaN where not computed), verdict and message
    (None where computed), with gauge= absolute_pressure, with a limit
    within_limits and binding_limit (None where not computed); warnings,
    tervalo-calc batch's warnings once a kind: each its text, its first row
    (an index) and how many rows gave it; and not_computed, the number of rows
    not computed."""

    __slots__ = ()

    def __repr__(self):
        rows = len(self["verdict"])
        columns = ", ".join(key for key in self if key not in ("not_computed", "warnings"))
        warned = f"; {len(self['warnings'])} warnings" if self["warnings"] else ""
        return f"BatchResult({rows} rows, {rows - self['not_computed']} computed; {columns}{warned})"

    __str__ = __repr__


def _separator(options):
    separator = options.pop("decimal_separator", ".")
    if not isinstance(separator, str):
        raise TypeError(f"decimal_separator must be a str, not {type(separator).__name__}")
    return separator


def _text(value, separator, what):
    """A value as the command line takes it typed."""
    if value is None or type(value).__name__ == "NAType":  # pandas' missing value
        return ""
    if isinstance(value, str):
        return value
    if isinstance(value, bool):
        raise TypeError(f"{what}: a number or a text, not {value!r}")
    if isinstance(value, _numbers.Integral):
        return str(int(value))
    if isinstance(value, _numbers.Real):
        value = float(value)
        if _math.isnan(value):
            return ""
        if _math.isinf(value):
            return "inf" if value > 0 else "-inf"
        return _tervalo.shortest_text(value, separator)
    if isinstance(value, dict) and what == "mixture":
        between = ";" if separator == "," else ","
        return between.join(f"{gas}={_text(share, separator, what)}" for gas, share in value.items())
    raise TypeError(f"{what}: a number or a text, not {type(value).__name__}")


_commands = {}


def _command(subcommand):
    """The subcommand's description, its values' help and its options by
    their Python names: (option, takes a value, value name, help)."""
    if subcommand not in _commands:
        description, values, options = _tervalo.command_info(subcommand)
        offered = {}
        for name, takes_value, type_name, text in options:
            if name not in _NOT_OFFERED:
                offered[name.replace("-", "_")] = (name, takes_value, type_name, text)
        _commands[subcommand] = (description, values, offered)
    return _commands[subcommand]


def _arguments(subcommand, function, options, separator):
    offered = _command(subcommand)[2]
    arguments = ["--format", "json"] if subcommand != "batch" else []
    arguments += ["--decimal-separator", separator]
    for key, value in options.items():
        if key not in offered:
            raise TypeError(f"{function}() got an unexpected keyword argument {key!r}")
        name, takes_value, _, _ = offered[key]
        if value is None or value is False:
            continue
        if not takes_value:
            if value is not True:
                raise TypeError(f"{function}(): {key} is True or False, not {value!r}")
            arguments.append("--" + name)
        else:
            arguments += ["--" + name, _text(value, separator, key)]
    return arguments


def _own_gas(options):
    return options.get("relative_density") is not None or options.get("mixture") is not None


def _run(subcommand, function, values, options):
    separator = _separator(options)
    arguments = _arguments(subcommand, function, options, separator)
    arguments.append("--")
    arguments += [_text(value, separator, function) for value in values]
    status, out, err, usage = _tervalo.run(subcommand, arguments)
    if usage is not None:
        raise ValueError(usage)
    if not out and status == 2:  # a --filters file that cannot be read
        raise ValueError(err.decode("utf-8", "replace"))
    if not out:
        raise RuntimeError(err.decode("utf-8", "replace").strip() or f"tervalo-calc {subcommand} gave no answer")
    return _json.loads(out, object_pairs_hook=Result)


def point(filter, size, medium=None, flow=None, pressure=None, temperature=None, **options):
    values = [filter, size] + ([] if medium is None and _own_gas(options) else [medium]) + [flow, pressure,
                                                                                            temperature]
    return _run("point", "point", values, options)


def table(medium=None, flow=None, pressure=None, temperature=None, **options):
    values = ([] if medium is None and _own_gas(options) else [medium]) + [flow, pressure, temperature]
    return _run("table", "table", values, options)


def max_flow(medium=None, pressure=None, temperature=None, **options):
    values = ([] if medium is None and _own_gas(options) else [medium]) + [pressure, temperature]
    return _run("max-flow", "max_flow", values, options)


def service(filter, size, medium=None, flow=None, pressure=None, temperature=None, drop=None, measured_flow=None,
            **options):
    values = [filter, size] + ([] if medium is None and _own_gas(options) else [medium]) + [
        flow, pressure, temperature, drop, measured_flow]
    return _run("service", "service", values, options)


def sizes(**options):
    return _run("sizes", "sizes", [], options)


def _rows(columns):
    rows = None
    for name, column in columns.items():
        if column is None or isinstance(column, (str, bytes, _numbers.Number)):
            continue
        length = len(column)
        if rows is None:
            rows = (name, length)
        elif length != rows[1]:
            raise ValueError(f"batch: the columns differ in length: {rows[0]} has {rows[1]} rows, {name} {length}")
    if rows is None:
        raise ValueError("batch: no column is a sequence; give at least one column of rows")
    return rows[1]


def _labels(column, name):
    if column is None or isinstance(column, str):
        return column
    if isinstance(column, _numbers.Integral) and not isinstance(column, bool):
        return str(int(column))
    if hasattr(column, "to_numpy"):  # a pandas Series: a missing label is none chosen
        column = column.to_numpy(dtype=object, na_value=None)
    if name == "filter" and hasattr(column, "dtype") and column.dtype.kind in "iu":
        column = column.astype(str)
    return column


def _numbers_of(column, rows, separator, name):
    import numpy as np

    if column is None:
        return None if name == "relative_density" else np.full(rows, np.nan)
    if isinstance(column, str):
        return [column] * rows
    if isinstance(column, _numbers.Real) and not isinstance(column, bool):
        return np.full(rows, float(column))
    if hasattr(column, "to_numpy"):  # a pandas Series: a missing number is an empty field
        numeric = getattr(column.dtype, "kind", "O") in "iuf"
        column = column.to_numpy(dtype=np.float64 if numeric else object, na_value=np.nan if numeric else None)
    array = np.asarray(column)
    if array.dtype.kind == "b":
        raise TypeError(f"batch: {name} holds True or False, not numbers")
    if array.dtype.kind in "fiu":
        return np.ascontiguousarray(array, dtype=np.float64)
    return [_text(value, separator, name) for value in array.tolist()]


def batch(filter, size, medium, flow, pressure, temperature, *, relative_density=None, **options):
    columns = {"filter": filter, "size": size, "medium": medium, "flow": flow, "pressure": pressure,
               "temperature": temperature, "relative_density": relative_density}
    rows = _rows(columns)
    separator = _separator(options)
    arguments = _arguments("batch", "batch", options, separator)
    result = BatchResult(_tervalo.batch(
        _labels(filter, "filter"), _labels(size, "size"), _labels(medium, "medium"),
        _numbers_of(flow, rows, separator, "flow"), _numbers_of(pressure, rows, separator, "pressure"),
        _numbers_of(temperature, rows, separator, "temperature"),
        _numbers_of(relative_density, rows, separator, "relative_density"), arguments, rows))
    result["warnings"] = [Result(warning) for warning in result["warnings"]]
    return result


_INPUT_COLUMNS = ("filter", "size", "medium", "flow", "pressure", "temperature")


def batch_frame(frame, **options):
    import pandas as pd

    missing = [name for name in _INPUT_COLUMNS if name not in frame.columns]
    if missing:
        raise ValueError("batch_frame: the frame has no column " + ", ".join(missing)
                         + "; it needs " + ", ".join(_INPUT_COLUMNS))
    own = frame["relative_density"] if "relative_density" in frame.columns else None
    result = batch(*(frame[name] for name in _INPUT_COLUMNS), relative_density=own, **options)
    answered = frame.copy()
    answered.attrs["warnings"] = result.warnings
    for name, column in result.items():
        if name in ("not_computed", "warnings"):
            continue
        if name == "within_limits":
            column = pd.array(column, dtype="boolean")
        answered[name] = pd.Series(column, index=frame.index)
    return answered


def _document():
    """Each function's docstring: its values, the command line's options with
    their help, and an example."""
    examples = {
        "point": ('point("straight", "DN50", "Zrak", 100, 2, 15)',
                  'point("angled", "DN80", "Metan", 250, 0.5, 10, gauge=True, model="corrected")'),
        "table": ('table("Zemni plin", 250, 1.2, 10, max_pressure_drop=5)',),
        "max-flow": ('max_flow("Zrak", 2, 15, max_pressure_drop=10, model="corrected")',),
        "service": ('service("straight", "DN50", "Zrak", 100, 2, 15, 20, 100)',),
        "sizes": ("sizes()",),
        "batch": ('batch(["straight", "angled"], "DN50", "Zrak", np.array([100.0, 80.0]), 2, 15)',),
    }
    functions = {"point": point, "table": table, "max-flow": max_flow, "service": service, "sizes": sizes,
                 "batch": batch}
    for subcommand, function in functions.items():
        description, values, offered = _command(subcommand)
        if subcommand == "batch":
            description = "Every row of the columns answered as tervalo-calc batch answers a CSV file's rows"
        lines = [description + "." if not description.endswith(".") else description, ""]
        values = values.removesuffix(", see below")
        if subcommand == "batch":
            lines += [
                "Columns: filter, size, medium (str, or a sequence of them; None for none",
                "chosen), flow, pressure, temperature (a number or a text for every row, or",
                "a sequence or NumPy array of them; NaN or None for an empty field), and",
                "relative_density= for a gas of one's own row by row. Float arrays are",
                "answered from the numbers without the interpreter's lock; texts are read",
                "as tervalo-calc batch reads its fields. Returns a BatchResult.",
            ]
        elif values:
            lines += [f"Values (tervalo-calc {subcommand}): {values}; None for an empty one.",
                      "Returns a Result with the fields of the JSON document."]
        else:
            lines += ["Returns a Result with the fields of the JSON document."]
        lines += ["", "Keyword options (tervalo-calc's, as --name):"]
        lines.append("  decimal_separator: the separator of the texts read and written (default: '.')")
        for key, (name, takes_value, type_name, text) in offered.items():
            kind = "True" if not takes_value else (type_name.split(":")[0] or "value")
            lines.append(f"  {key}={kind}: {text}")
        lines += ["", "Example:"] + [f"  >>> tervalo.{example}" for example in examples[subcommand]]
        function.__doc__ = "\n".join(lines)
    batch_frame.__doc__ = (
        "tervalo-calc batch on a pandas DataFrame with the columns filter, size, medium, flow,\n"
        "pressure and temperature (and relative_density, if it has one): a copy of the frame\n"
        "with the answers' columns added (pressure_drop, velocity, verdict, message, and\n"
        "absolute_pressure, within_limits, binding_limit as the options ask). The options\n"
        "are batch's.\n\nExample:\n  >>> tervalo.batch_frame(pd.read_csv('points.csv', dtype=str))")


_document()
