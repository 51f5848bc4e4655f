"""The module tervalo against tervalo-calc: each function's result is the
JSON document of the same command, field by field; batch is tervalo-calc
batch's rows, their doubles read from the workbook it writes."""

import csv
import json
import math
import os
import re
import subprocess
import threading

import numpy as np
import pytest

import tervalo

CALC = os.environ["TERVALO_CALC"]


def calc(*arguments):
    return subprocess.run([CALC, *arguments], capture_output=True, text=True, env={"LC_ALL": "C.UTF-8"})


def calc_json(subcommand, values, options):
    """The JSON document of tervalo-calc SUBCOMMAND with the options spelled
    as on the command line."""
    arguments = [subcommand, "--format", "json", "--decimal-separator", options.pop("decimal_separator", ".")]
    for key, value in options.items():
        name = "--" + key.replace("_", "-")
        arguments += [name] if value is True else [name, str(value)]
    done = calc(*arguments, "--", *values)
    assert done.returncode in (0, 1), done.stderr
    document = json.loads(done.stdout)
    # The module is called with no command line of the tool's.
    if "basis" in document:
        document["basis"]["command_line"] = "tervalo-calc"
    return document


def text(value):
    """A value as typed: a float as its shortest digits (100.0 is "100")."""
    if isinstance(value, float):
        return repr(value).removesuffix(".0")
    return "" if value is None else str(value)


def listed(message):
    """The labels a message lists after 'are'."""
    return message.rstrip(".").split(" are ")[1].split(", ")


MEDIA = listed(tervalo.point("straight", "DN50", "?", 1, 1, 1).message)
SIZES = [(row["filter"], row["size"]) for row in tervalo.sizes().sizes]
FILTERS = sorted({filter for filter, _ in SIZES}, key=[f for f, _ in SIZES].index)

# Every size of every filter with every gas, each unit in turn under both
# models; then points with other values, a few of which do not compute.
UNITS = [{}, {"flow_unit": "kg/h"}, {"pressure_unit": "kPa"}, {"temperature_unit": "F"},
         {"drop_unit": "Pa", "velocity_unit": "ft/s"}, {"gauge": True}, {"flow_unit": "Sm3/h", "drop_unit": "psi"},
         {"gauge": True, "atmosphere": "0.98"}, {"flow_unit": "kW", "calorific_value": "10.5"},
         {"pressure_unit": "psi", "drop_unit": "inH2O"}, {"flow_unit": "m3/h"}, {"pressure_unit": "mbar"},
         {"pressure_unit": "Pa", "gauge": True}, {"pressure_unit": "MPa"}, {"temperature_unit": "K"},
         {"drop_unit": "kPa"}, {"drop_unit": "mmH2O", "flow_unit": "Nm3/h"}, {"gauge": True, "altitude": "800"}]
POINTS = []
for filter, size in SIZES:
    for medium in MEDIA:
        i = len(POINTS)
        options = dict(UNITS[i % len(UNITS)])
        options["model"] = ("window", "corrected")[i // len(UNITS) % 2]
        # The pressure in the unit's own range, the temperature in kelvin too.
        pressure = {"kPa": "120", "psi": "17.4", "mbar": "1200", "Pa": "20000", "MPa": "0.12"}.get(
            options.get("pressure_unit"), "1.2")
        temperature = "283.15" if options.get("temperature_unit") == "K" else "10"
        POINTS.append(((filter, size, medium, "250", pressure, temperature), options))
POINTS += [
    (("straight", "DN50", "Zrak", 100.0, 2.0, 15.0), {}),
    (("angled", "DN80", "Zemni plin", "2512.736", "11", "-21.5"), {"model": "corrected"}),
    (("straight", "DN50", "Zrak", "12x", "2", "15"), {}),
    (("straight", "DN50", "Zrak", "100", None, "15"), {}),
    (("angled", "DN150", "Zrak", "100", "2", "15"), {}),
    (("straight", "DN50", "Nitrogen", "100", "2", "15"), {}),
    (("straight", "DN50", "Zrak", "100", "0.5", "15"), {}),
    (("straight", "DN50", "Zrak", "100", "2,5", "15"), {"decimal_separator": ","}),
    (("straight", "DN50", None, "100", "2", "15"), {"relative_density": "0.7"}),
    (("straight", "DN80", None, "100", "2", "-5"), {"mixture": "Propan=40,Butan=60"}),
    (("straight", "DN50", "Zrak", "1e308", "2", "15"), {}),
    (("straight", "DN50", "Propan", "100", "9", "0"), {"explain": True}),
]


@pytest.mark.parametrize("values,options", POINTS)
def test_point_is_the_command_line_json(values, options):
    result = tervalo.point(*values, **options)
    cli_values = [text(v) for v in values if v is not None or not ({"relative_density", "mixture"} & set(options))]
    assert result == calc_json("point", cli_values, dict(options))
    assert isinstance(result, dict) and result.verdict == result["verdict"]


@pytest.mark.parametrize("function,subcommand,values,options", [
    (tervalo.table, "table", ("Zemni plin", 250, 1.2, 10), {"max_pressure_drop": 5}),
    (tervalo.table, "table", ("Zrak", "100", "2", "15"), {"model": "corrected", "drop_unit": "kPa"}),
    (tervalo.table, "table", ("Metan", "100", "0.3", "15"), {"gauge": True, "pressure_unit": "bar"}),
    (tervalo.table, "table", ("Zrak", "100", "", "15"), {}),
    (tervalo.max_flow, "max-flow", ("Zrak", "2", "15"), {}),
    (tervalo.max_flow, "max-flow", ("Zemni plin", "4", "10"), {"max_pressure_drop": 10, "model": "corrected"}),
    (tervalo.max_flow, "max-flow", ("Butan", "150", "20"), {"pressure_unit": "kPa", "velocity_unit": "ft/s"}),
    (tervalo.service, "service", ("straight", "DN50", "Zrak", "100", "2", "15", "20", "100"), {}),
    (tervalo.service, "service", ("angled", "DN80", "Metan", "300", "3", "10", "12", "250"),
     {"model": "corrected", "factor": 1.5, "measured_pressure": "2.5"}),
    (tervalo.service, "service", ("straight", "DN25", "Zrak", "50", "2", "15", "x", "50"), {}),
    (tervalo.sizes, "sizes", (), {}),
    (tervalo.sizes, "sizes", (), {"decimal_separator": ","}),
])
def test_each_subcommand_is_the_command_line_json(function, subcommand, values, options):
    assert function(*values, **options) == calc_json(subcommand, [text(v) for v in values], dict(options))


@pytest.mark.parametrize("call,arguments", [
    (lambda: tervalo.point("straight", "DN50", "Zrak", 100, 2, 15, model="exact"),
     ["point", "--model", "exact", "straight", "DN50", "Zrak", "100", "2", "15"]),
    (lambda: tervalo.point("straight", "DN50", "Zrak", 100, 2, 15, flow_unit="l/min"),
     ["point", "--flow-unit", "l/min", "straight", "DN50", "Zrak", "100", "2", "15"]),
    (lambda: tervalo.point("straight", "DN50", None, 100, 2, 15, mixture="Xenon=100"),
     ["point", "--mixture", "Xenon=100", "straight", "DN50", "100", "2", "15"]),
    (lambda: tervalo.point("straight", "DN50", "Zrak", 100, 2, 15, atmosphere=1),
     ["point", "--atmosphere", "1", "straight", "DN50", "Zrak", "100", "2", "15"]),
    (lambda: tervalo.table("Zrak", 100, 2, 15, max_velocity=-1),
     ["table", "--max-velocity", "-1", "Zrak", "100", "2", "15"]),
    (lambda: tervalo.table("Zrak", 100, 2, 15, decimal_separator="5"),
     ["table", "--decimal-separator", "5", "Zrak", "100", "2", "15"]),
    (lambda: tervalo.service("straight", "DN50", "Zrak", 100, 2, 15, 20, 100, factor=0),
     ["service", "--factor", "0", "straight", "DN50", "Zrak", "100", "2", "15", "20", "100"]),
    (lambda: tervalo.batch(["straight"], "DN50", "Zrak", [1.0], 2, 15, drop_unit="bar"),
     ["batch", "--drop-unit", "bar", "/dev/null"]),
])
def test_usage_errors_raise_the_command_lines_message(call, arguments):
    if "--decimal-separator" not in arguments:
        arguments[1:1] = ["--decimal-separator", "."]
    done = calc(*arguments)
    assert done.returncode == 64
    expected = re.match(r"tervalo-calc: (.*)\n", done.stderr).group(1)
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == expected


def test_a_mixture_as_a_dict_is_its_text():
    as_text = tervalo.point("straight", "DN80", None, "100", "2", "-5", mixture="Propan=40,Butan=60")
    assert tervalo.point("straight", "DN80", None, 100, 2, -5, mixture={"Propan": 40, "Butan": 60}) == as_text
    comma = tervalo.point("straight", "DN80", None, "100", "2", "-5", mixture={"Propan": 0.4, "Butan": 0.6},
                          decimal_separator=",")
    assert comma == calc_json("point", ["straight", "DN80", "100", "2", "-5"],
                              {"mixture": "Propan=0,4;Butan=0,6", "decimal_separator": ","})


def test_what_python_refuses_itself():
    with pytest.raises(TypeError, match="unexpected keyword argument 'flowunit'"):
        tervalo.point("straight", "DN50", "Zrak", 100, 2, 15, flowunit="kg/h")
    with pytest.raises(TypeError, match="format"):
        tervalo.point("straight", "DN50", "Zrak", 100, 2, 15, format="text")
    with pytest.raises(TypeError):
        tervalo.point("straight", "DN50", "Zrak", True, 2, 15)
    with pytest.raises(ValueError, match="differ in length"):
        tervalo.batch(["straight", "angled"], "DN50", "Zrak", [1.0, 2.0, 3.0], 2, 15)


@pytest.fixture(scope="module")
def mixed(tmp_path_factory):
    """The batch benchmark's rows, and tervalo-calc batch's answers to them
    from its workbook (numbers as the doubles stored) and its CSV."""
    openpyxl = pytest.importorskip("openpyxl")
    folder = tmp_path_factory.mktemp("mixed")
    rows = folder / "rows.csv"
    subprocess.run([os.environ["TERVALO_MIXED_ROWS"], "20000", str(rows)], check=True)
    answers = {}
    warnings = {}
    for model in ("window", "corrected"):
        book = folder / f"{model}.xlsx"
        done = calc("batch", "--decimal-separator", ".", "--model", model, "--jobs", "1", "-o", str(book), str(rows))
        assert done.returncode == 1, done.stderr  # some rows do not compute
        sheet = openpyxl.load_workbook(book, read_only=True).active
        table = list(sheet.iter_rows(values_only=True))
        answers[model] = table[1:]
        warnings[model] = done.stderr
    with open(rows, newline="", encoding="utf-8") as file:
        records = list(csv.DictReader(file))
    return records, answers, warnings


def warnings_of(stderr):
    """tervalo-calc batch's warnings as (first row's index, rows, text)."""
    found = []
    for line in stderr.splitlines():
        match = re.fullmatch(r"tervalo-calc: warning: line (\d+)(?: and (one|\d+) more rows?)?: (.*)", line)
        if match:
            more = {None: 0, "one": 1}.get(match.group(2)) if match.group(2) in (None, "one") else int(match.group(2))
            found.append((int(match.group(1)) - 2, more + 1, match.group(3)))
    return found


def columns(records):
    return {name: [record[name] for record in records]
            for name in ("filter", "size", "medium", "flow", "pressure", "temperature")}


def assert_rows_match(result, expected, which):
    """Each row's results and message against the workbook's row."""
    for i, row in zip(which, expected):
        drop, velocity, message = row[6], row[7], row[8]
        if message is None:
            assert (result.verdict[i], result.pressure_drop[i], result.velocity[i]) == ("computed", drop, velocity)
            assert result.message[i] is None
        else:
            assert result.verdict[i] != "computed" and math.isnan(result.pressure_drop[i])
            assert result.message[i] == message


@pytest.mark.parametrize("model", ["window", "corrected"])
def test_batch_of_texts_is_the_command_line_batch(mixed, model):
    records, answers, warnings = mixed
    result = tervalo.batch(**columns(records), model=model)
    assert len(result.verdict) == len(records)
    assert_rows_match(result, answers[model], range(len(records)))
    assert result.not_computed == sum(row[8] is not None for row in answers[model]) > 0
    expected = warnings_of(warnings[model])
    assert len(expected) >= 2
    assert [(w.row, w.rows, w.text) for w in result.warnings] == expected


def test_batch_of_float_arrays_is_the_command_line_batch(mixed):
    records, answers, _ = mixed
    data = columns(records)
    # The rows whose numbers are all numbers or empty, as float arrays (NaN
    # for empty), the labels as NumPy text arrays.
    readable = [i for i, r in enumerate(records)
                if all(re.fullmatch(r"-?[0-9.]*", r[n]) for n in ("flow", "pressure", "temperature"))]
    assert len(readable) < len(records)
    numbers = {name: np.array([float(data[name][i]) if data[name][i] else np.nan for i in readable])
               for name in ("flow", "pressure", "temperature")}
    labels = {name: np.array([data[name][i] for i in readable]) for name in ("filter", "size", "medium")}
    result = tervalo.batch(**labels, **numbers, model="corrected")
    assert result.pressure_drop.dtype == np.float64
    assert_rows_match(result, [answers["corrected"][i] for i in readable], range(len(readable)))


def test_batch_options_follow_the_command_line(tmp_path):
    """Gauge pressures, limits and units: the columns tervalo-calc batch
    adds, row by row."""
    openpyxl = pytest.importorskip("openpyxl")
    rows = [("straight", "DN50", "Zrak", "100", "1", "15"), ("angled", "DN25", "Metan", "300", "0.2", "40"),
            ("straight", "DN150", "Propan", "2000", "3", "-10"), ("angled", "DN80", "Zrak", "5", "", "15"),
            ("straight", "DN100", "Butan", "1e300", "3", "15")]
    path = tmp_path / "rows.csv"
    path.write_text("filter,size,medium,flow,pressure,temperature\n" + "".join(",".join(r) + "\n" for r in rows))
    options = {"gauge": True, "max_pressure_drop": 10, "flow_unit": "kg/h", "drop_unit": "Pa"}
    done = calc("batch", "--decimal-separator", ".", "--gauge", "--max-pressure-drop", "10", "--flow-unit", "kg/h",
                "--drop-unit", "Pa", "-o", str(tmp_path / "out.xlsx"), str(path))
    assert done.returncode == 1, done.stderr
    sheet = list(openpyxl.load_workbook(tmp_path / "out.xlsx", read_only=True).active.iter_rows(values_only=True))
    titles = sheet[0]
    result = tervalo.batch(*zip(*rows), **options)
    for i, row in enumerate(sheet[1:]):
        cells = dict(zip(titles, row))
        absolute = [cells[t] for t in titles if t.startswith("Absolute pressure")][0]
        assert (result.absolute_pressure[i] if not math.isnan(result.absolute_pressure[i]) else None) == absolute
        drop = [cells[t] for t in titles if t.startswith("Pressure drop")][0]
        assert (None if math.isnan(result.pressure_drop[i]) else result.pressure_drop[i]) == drop
        within = [cells[t] for t in titles if t.startswith("Within")][0]
        binding = [cells[t] for t in titles if t.startswith("Binding")][0]
        assert result.within_limits[i] == (None if within is None else within in (True, "true"))
        assert result.binding_limit[i] == binding


def test_frame_round_trip_keeps_the_dtypes():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame({
        "filter": ["straight", "angled", "straight"],
        "size": pd.Categorical(["DN50", "DN80", "DN25"]),
        "medium": pd.array(["Zrak", "Zemni plin", None], dtype="string"),
        "flow": np.array([100, 250, 40], dtype=np.int64),
        "pressure": pd.array([2, 1, None], dtype="Int64"),
        "temperature": np.array([15, 10, 15], dtype=np.float32),
        "note": ["a", "b", "c"],
    }, index=[10, 20, 30])
    answered = tervalo.batch_frame(frame, max_velocity=20)
    assert list(answered.index) == [10, 20, 30]
    assert (answered[frame.columns].dtypes == frame.dtypes).all()
    pd.testing.assert_frame_equal(answered[frame.columns], frame)
    assert answered["pressure_drop"].dtype == np.float64 and answered["velocity"].dtype == np.float64
    assert str(answered["within_limits"].dtype) == "boolean"
    assert answered["pressure_drop"][10] == tervalo.point("straight", "DN50", "Zrak", 100, 2, 15).pressure_drop.value
    assert answered["velocity"][20] == tervalo.point("angled", "DN80", "Zemni plin", 250, 1, 10).velocity.value
    assert answered["verdict"].tolist() == ["computed", "computed", "incomplete"]
    assert pd.isna(answered["within_limits"][30])
    with pytest.raises(ValueError, match="no column temperature"):
        tervalo.batch_frame(frame.drop(columns="temperature"))


def test_batch_lets_other_threads_run():
    """The rows are answered without the interpreter's lock: a thread that
    counts keeps counting while a long batch runs."""
    flows = np.linspace(1, 5000, 3_000_000)
    count = [0]
    done = threading.Event()

    def counter():
        while not done.is_set():
            count[0] += 1

    thread = threading.Thread(target=counter)
    thread.start()
    before = count[0]
    result = tervalo.batch("straight", "DN50", "Zrak", flows, 2.0, 15.0)
    during = count[0] - before
    done.set()
    thread.join()
    assert result.not_computed == 0
    # Holding the lock, the batch would leave the counter one switch
    # interval (5 ms) at most; a second of rows leaves it millions.
    assert during > 1_000_000


def test_batch_with_a_gas_of_ones_own(tmp_path):
    """A relative_density column as tervalo-calc batch's seventh: empty for
    the medium's own, refused where it is no density above 0."""
    openpyxl = pytest.importorskip("openpyxl")
    rows = [("straight", "DN50", "Zrak", "100", "2", "15", ""), ("straight", "DN50", "own", "100", "2", "15", "0.7"),
            ("angled", "DN80", "", "300", "3", "10", "1.8"), ("angled", "DN80", "x", "300", "3", "10", "0"),
            ("straight", "DN25", "y", "50", "2", "15", "abc")]
    path = tmp_path / "rows.csv"
    path.write_text("filter,size,medium,flow,pressure,temperature,relative_density\n"
                    + "".join(",".join(r) + "\n" for r in rows))
    book = tmp_path / "out.xlsx"
    assert calc("batch", "--decimal-separator", ".", "-o", str(book), str(path)).returncode == 1
    expected = list(openpyxl.load_workbook(book, read_only=True).active.iter_rows(values_only=True))[1:]
    columns_of = list(zip(*rows))
    as_texts = tervalo.batch(*columns_of[:6], relative_density=list(columns_of[6]))
    as_numbers = tervalo.batch(*columns_of[:6], relative_density=np.array([np.nan, 0.7, 1.8, 0.0, np.nan]))
    for i, row in enumerate(expected):
        drop, message = row[7], row[9]
        assert (None if math.isnan(as_texts.pressure_drop[i]) else as_texts.pressure_drop[i]) == drop
        assert as_texts.message[i] == message
        if i != 4:  # a text that is no number has no float
            assert (None if math.isnan(as_numbers.pressure_drop[i]) else as_numbers.pressure_drop[i]) == drop
            assert as_numbers.message[i] == message


def test_python_conventions(capfd):
    point = tervalo.point("straight", "DN50", "Zrak", 100, 0.5, 15)  # a point that warns
    tervalo.batch(["straight", "angled"], ["DN50", "DN150"], "Zrak", ["1", "12x"], "2", "15")
    assert capfd.readouterr() == ("", "")
    assert point.warnings and "Result(" in repr(point) and "'8.569'" not in repr(point)
    assert "verdict='computed'" in repr(point)
    version = calc("--version").stdout.split("\n")[0].split()[-1]
    assert tervalo.__version__ == version
    for function, option in [(tervalo.point, "flow_unit"), (tervalo.table, "max_pressure_drop"),
                             (tervalo.max_flow, "model"), (tervalo.service, "measured_pressure"),
                             (tervalo.sizes, "decimal_separator"), (tervalo.batch, "gauge")]:
        assert option in function.__doc__ and "Example" in function.__doc__
    stub = open(os.path.join(os.path.dirname(tervalo.__file__), "__init__.pyi"), encoding="utf-8").read()
    assert "def max_flow(" in stub and "flow_unit:" in stub and "def batch_frame(" in stub


def test_own_filter_types_hold_for_their_call_only(tmp_path):
    catalogue = tmp_path / "filters.json"
    catalogue.write_text('{"version": 1, "types": [{"key": "own", "title": {"en": "Own"}, '
                         '"sizes": [{"size": "DN40", "bore_mm": 41, "zeta": 0.1}, {"size": "DN65", "bore_mm": 70, "K": 3}]}]}')
    values = ("own", "DN40", "Metan", "120", "2", "15")
    own = tervalo.point(*values, filters=str(catalogue), model="corrected")
    assert own.verdict == "computed"
    assert own == calc_json("point", list(values), {"filters": str(catalogue), "model": "corrected"})
    assert tervalo.table("Zrak", 100, 2, 15, filters=str(catalogue)) == calc_json(
        "table", ["Zrak", "100", "2", "15"], {"filters": str(catalogue)})
    # The next call without the file knows the built-in types only.
    assert tervalo.point(*values) == calc_json("point", list(values), {})
    assert tervalo.point(*values).verdict == "fault"
    rows = tervalo.batch(["own", "own", "straight"], ["DN65", "DN50", "DN50"], "Zrak", [100.0, 100.0, 100.0], 2, 15,
                         filters=str(catalogue))
    assert rows.verdict.tolist() == ["computed", "fault", "computed"]
    assert rows.pressure_drop[0] == tervalo.point("own", "DN65", "Zrak", 100, 2, 15, filters=str(catalogue)).pressure_drop.value
    assert tervalo.batch(["own"], "DN65", "Zrak", [100.0], 2, 15).verdict.tolist() == ["fault"]
    broken = tmp_path / "broken.json"
    broken.write_text("{")
    done = calc("point", "--filters", str(broken), "straight", "DN50", "Zrak", "1", "1", "1")
    assert done.returncode == 2
    for call in (lambda: tervalo.point("straight", "DN50", "Zrak", 1, 1, 1, filters=str(broken)),
                 lambda: tervalo.batch(["straight"], "DN50", "Zrak", [1.0], 1, 1, filters=str(broken))):
        with pytest.raises(ValueError) as raised:
            call()
        assert "tervalo-calc: " + str(raised.value) + "\n" == done.stderr
