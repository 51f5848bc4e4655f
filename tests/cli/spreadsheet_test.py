#!/usr/bin/python3
"""tervalo-calc's spreadsheet output read back by real readers.

    spreadsheet_test.py TOOL workbook      .xlsx files read with openpyxl
    spreadsheet_test.py TOOL csv           --format csv against --format json
    spreadsheet_test.py TOOL libreoffice   a LibreOffice Calc export answered
                                           and read back by LibreOffice
    spreadsheet_test.py TOOL units         results in other units, read by
                                           openpyxl and LibreOffice
"""

import csv
import io
import json
import os
import stat
import subprocess
import sys
import tempfile
import time

import openpyxl

TOOL = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*arguments, stdin=b"", env=None):
    return subprocess.run([TOOL, *arguments], input=stdin, capture_output=True, env=env)


def sheet(path, ours=True):
    """The rows' sheet, the first; in a workbook of ours the second is the
    basis they rest on, in another's (LibreOffice's) there is no other."""
    workbook = openpyxl.load_workbook(path)
    check(workbook.sheetnames[1:] == (["basis"] if ours else []), f"{path}: sheets {workbook.sheetnames}")
    return workbook.worksheets[0]


def basis(path):
    """The basis sheet's facts by name: each value as openpyxl reads it."""
    ws = openpyxl.load_workbook(path)["basis"]
    rows = list(ws.iter_rows(values_only=True))
    check(rows[0] == ("fact", "value"), f"{path}: basis header {rows[0]}")
    return {name: value for name, value in rows[1:]}


def check_layout(ws, titles, rows, name):
    header = [cell.value for cell in ws[1]]
    check(header == titles, f"{name}: header {header}")
    check(ws.freeze_panes == "A2", f"{name}: the header row frozen ({ws.freeze_panes})")
    last = openpyxl.utils.get_column_letter(len(titles))
    check(ws.auto_filter.ref == f"A1:{last}{rows + 1}", f"{name}: filter over {ws.auto_filter.ref}")
    check(ws.max_row == rows + 1, f"{name}: {ws.max_row - 1} rows")
    for index, title in enumerate(titles, start=1):
        width = ws.column_dimensions[openpyxl.utils.get_column_letter(index)].width
        check(width and width >= len(title), f"{name}: column '{title}' {width} wide")


def number_cell(cell, value, name):
    """A number cell holds the stored double, shown with three decimals."""
    check(isinstance(cell.value, float) or isinstance(cell.value, int), f"{name}: {cell.coordinate} a number")
    check(cell.value == value, f"{name}: {cell.coordinate} {cell.value!r} for {value!r}")
    check(cell.number_format == "0.000", f"{name}: {cell.coordinate} format {cell.number_format}")


def workbook_tests(folder):
    # The sizing table against its JSON, value for value.
    values = ["--decimal-separator", ",", "--max-pressure-drop", "5", "Zemni plin", "250", "1,2", "10"]
    document = json.loads(run("table", "--format", "json", *values).stdout)
    path = os.path.join(folder, "table.xlsx")
    result = run("table", "-o", path, *values)
    check(result.returncode == 0 and result.stdout == b"", f"table -o: {result}")
    ws = sheet(path)
    check_layout(ws, ["Filter", "Size", "Verdict", "Pressure drop [mbar]", "Velocity [m/s]", "Message",
                      "Within limits", "Smallest"], len(document["rows"]), "table")
    for number, row in enumerate(document["rows"], start=2):
        check(ws.cell(number, 1).value == row["filter"] and ws.cell(number, 2).value == row["size"],
              f"table: row {number} names")
        number_cell(ws.cell(number, 4), row["pressure_drop"]["value"], "table")
        number_cell(ws.cell(number, 5), row["velocity"]["value"], "table")
        check(ws.cell(number, 7).value == ("true" if row["within_limits"] else "false"), f"table: row {number} within")

    # The basis beside the rows, read back: the model, the gauge pressure
    # with its atmosphere as the exact double the JSON has and where it came
    # from, the units, the limits, the gas, the version and the command line.
    values = ["--decimal-separator", ".", "--gauge", "--altitude", "500", "--model", "corrected",
              "--max-pressure-drop", "10", "--drop-unit", "Pa", "Zrak", "100", "1", "15"]
    document = json.loads(run("table", "--format", "json", *values).stdout)
    path = os.path.join(folder, "table-basis.xlsx")
    check(run("table", "-o", path, *values).returncode == 0, "table -o with a basis")
    facts = basis(path)
    expected = {"subcommand": "table", "model": "corrected", "pressure basis": "gauge",
                "atmosphere [bar]": document["basis"]["pressure"]["atmosphere"], "atmosphere from": "--altitude 500 m",
                "flow unit": "Nm3/h", "pressure unit": "bar gauge", "temperature unit": "C",
                "pressure drop unit": "Pa", "velocity unit": "m/s", "velocity limit [m/s]": 20,
                "pressure drop limit [mbar]": 10, "medium": "Zrak", "relative density": 1,
                "tervalo-calc version": document["basis"]["version"], "date": document["basis"]["date"],
                "command line": "tervalo-calc table -o " + path + " " + " ".join(values)}
    check(facts == expected, f"table basis: {facts}")
    check(isinstance(facts["atmosphere [bar]"], float), "table basis: the atmosphere a number")
    # A batch's gas is each row's own: none in its basis; the gauge column
    # says so in its title.
    path = os.path.join(folder, "batch-basis.xlsx")
    result = run("batch", "--gauge", "-o", path, stdin=b"filter,size,medium,flow,pressure,temperature\n"
                                                    b"straight,DN50,Zrak,100,1,15\n")
    check(result.returncode == 0, f"batch -o with a basis: {result}")
    facts = basis(path)
    check(facts["subcommand"] == "batch" and facts["pressure basis"] == "gauge"
          and facts["atmosphere [bar]"] == 1.01325 and facts["atmosphere from"] == "standard"
          and "medium" not in facts, f"batch basis: {facts}")
    check([cell.value for cell in sheet(path)[1]][3:5] == ["Flow [m³/h at normal conditions]", "Pressure [bar gauge]"],
          "batch basis: the titles name normal conditions and gauge")

    # max-flow, its sizes against its JSON.
    values = ["--decimal-separator", ".", "--max-pressure-drop", "50", "Zrak", "2", "15"]
    document = json.loads(run("max-flow", "--format", "json", *values).stdout)
    path = os.path.join(folder, "max-flow.xlsx")
    check(run("max-flow", "-o", path, *values).returncode == 0, "max-flow -o")
    ws = sheet(path)
    check_layout(ws, ["Filter", "Size", "Verdict", "Max flow [m³/h at normal conditions]", "Binding limit", "Velocity [m/s]",
                      "Pressure drop [mbar]", "Message"], len(document["sizes"]), "max-flow")
    for number, size in enumerate(document["sizes"], start=2):
        number_cell(ws.cell(number, 4), size["max_flow"]["value"], "max-flow")
        check(ws.cell(number, 5).value == size["binding_limit"], f"max-flow: row {number} binding limit")

    # The batch: numbers read from the fields and the results are numbers,
    # a field that is no number and the messages are texts.
    rows = ("filter;size;medium;flow;pressure;temperature\r\n"
            "straight;DN50;Zrak;100,5;2;15\r\n"
            "straight;DN50;Zrak;12x;2;15\r\n"
            "angled;DN150;Zrak;100;2;15\r\n")
    path = os.path.join(folder, "batch.xlsx")
    result = run("batch", "--decimal-separator", ",", "-o", path, stdin=rows.encode())
    check(result.returncode == 1 and result.stdout == b"", f"batch -o: {result}")
    ws = sheet(path)
    check_layout(ws, ["Filter", "Size", "Medium", "Flow [m³/h at normal conditions]", "Pressure [bar]", "Temperature [°C]",
                      "Pressure drop [mbar]", "Velocity [m/s]", "Message"], 3, "batch")
    point = json.loads(run("point", "--format", "json", "--decimal-separator", ",", "straight", "DN50", "Zrak",
                           "100,5", "2", "15").stdout)
    number_cell(ws["D2"], 100.5, "batch")
    number_cell(ws["G2"], point["pressure_drop"]["value"], "batch")
    number_cell(ws["H2"], point["velocity"]["value"], "batch")
    check(ws["I2"].value is None, "batch: no message for a computed row")
    check(ws["D3"].value == "12x" and ws["D3"].data_type == "s", "batch: a field that is no number is text")
    check(ws["G3"].value is None, "batch: no result for a row not computed")
    check(ws["I3"].value == "'12x' is not a valid floating point value.", f"batch: message {ws['I3'].value!r}")
    check(ws["I4"].value.startswith("'DN150' is not a size"), "batch: the size's message")
    check(sorted(os.listdir(folder)) == ["batch-basis.xlsx", "batch.xlsx", "max-flow.xlsx", "table-basis.xlsx",
                                         "table.xlsx"],
          f"temporary files left: {os.listdir(folder)}")

    # Every value of a thousand points read back as the double it was: the
    # pressure drops between 1 and 2 mbar need 17 digits now and then.
    rows = "filter,size,medium,flow,pressure,temperature\n" + "".join(
        f"straight,DN50,Zrak,{40 + i * 0.0173:.4f},2,15\n" for i in range(1000))
    path = os.path.join(folder, "many.xlsx")
    check(run("batch", "--decimal-separator", ".", "-o", path, stdin=rows.encode()).returncode == 0, "many rows")
    ws = sheet(path)
    points = [line.split(",") for line in rows.splitlines()[1:]]
    for number, fields in enumerate(points[::97], start=0):
        document = json.loads(run("point", "--format", "json", "--decimal-separator", ".", *fields).stdout)
        row = 2 + number * 97
        number_cell(ws.cell(row, 7), document["pressure_drop"]["value"], "many")
        number_cell(ws.cell(row, 8), document["velocity"]["value"], "many")
    os.remove(path)

    # A FIFO and a link to a device are written into, not replaced by a
    # file: a reader of the FIFO gets the whole workbook.
    special = os.path.join(folder, "special")
    os.mkdir(special)
    fifo = os.path.join(special, "pipe.xlsx")
    os.mkfifo(fifo)
    scratch = os.path.join(folder, "scratch")
    os.mkdir(scratch)
    env = dict(os.environ, TMPDIR=scratch)
    values = ["--decimal-separator", ".", "Zrak", "100", "2", "15"]
    # Read without blocking, so that a tool that never opens the FIFO fails
    # the test rather than hanging it; until a writer opens it, a read ends.
    reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    tool = subprocess.Popen([TOOL, "table", "-o", fifo, *values], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            env=env)
    received = b""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        try:
            chunk = os.read(reader, 1 << 16)
        except BlockingIOError:
            chunk = None
        if chunk:
            received += chunk
        elif tool.poll() is not None and chunk == b"":
            break
        else:
            time.sleep(0.02)
    os.close(reader)
    out, err = tool.communicate(timeout=60)
    check(tool.returncode == 0 and out == b"", f"table -o FIFO: {tool.returncode} {err!r}")
    check(stat.S_ISFIFO(os.stat(fifo).st_mode), "the FIFO is still a FIFO")
    if received:
        ws = sheet(io.BytesIO(received))
        expected = json.loads(run("table", "--format", "json", *values).stdout)
        check(ws.max_row == len(expected["rows"]) + 1, f"the FIFO's workbook: {ws.max_row - 1} rows")
    else:
        check(False, "the FIFO's reader got nothing")
    device = os.path.join(special, "null.xlsx")
    os.symlink("/dev/null", device)
    result = run("table", "-o", device, *values, env=env)
    check(result.returncode == 0 and result.stdout == b"", f"table -o a link to /dev/null: {result}")
    check(os.path.islink(device) and stat.S_ISCHR(os.stat(device).st_mode), "the link still names the device")
    check(sorted(os.listdir(special)) == ["null.xlsx", "pipe.xlsx"], f"files left: {os.listdir(special)}")
    check(os.listdir(scratch) == [], f"temporary files left: {os.listdir(scratch)}")

    # Written whole or not at all: a fault in the fourth line leaves no file
    # and no temporary file.
    broken = os.path.join(folder, "broken")
    os.mkdir(broken)
    path = os.path.join(broken, "answers.xlsx")
    result = run("batch", "--decimal-separator", ".", "-o", path,
                 stdin=b"filter,size,medium,flow,pressure,temperature\nstraight,DN50,Zrak,100,2,15\n"
                       b"straight,DN50,Zrak,100,2,15\nstraight,DN50,Zr\"ak,100,2,15\n")
    check(result.returncode == 2, f"broken batch -o: status {result.returncode}")
    check(os.listdir(broken) == [], f"broken batch -o left {os.listdir(broken)}")


def as_csv_text(value):
    """A JSON value as its CSV field: a result's text, true/false, empty for null."""
    if isinstance(value, dict):
        return value["text"]
    if isinstance(value, bool):
        return "true" if value else "false"
    return "" if value is None else str(value)


def csv_tests(folder):
    """--format csv: the JSON's rows, column for column, in the dialect asked for."""
    cases = [
        ("table", ["--decimal-separator", ",", "--max-pressure-drop", "5", "Zemni plin", "250", "1,2", "10"],
         lambda document: document["rows"]),
        ("max-flow", ["--decimal-separator", ",", "--max-pressure-drop", "50", "Zrak", "2", "15"],
         lambda document: document["sizes"]),
        ("service", ["--decimal-separator", ",", "straight", "DN50", "Zrak", "100", "2", "15", "10", "50"],
         lambda document: [dict(document["inputs"], **document)]),
    ]
    for subcommand, values, rows_of in cases:
        document = json.loads(run(subcommand, "--format", "json", *values).stdout)
        result = run(subcommand, "--format", "csv", "--output-delimiter", ";", "--crlf", "--bom", *values)
        check(result.returncode == 0, f"{subcommand} --format csv: {result}")
        text = result.stdout
        check(text.startswith(b"\xef\xbb\xbf") and text.count(b"\r\n") == text.count(b"\n"),
              f"{subcommand}: the dialect asked for {text[:40]!r}")
        records = list(csv.reader(io.StringIO(text.decode("utf-8-sig"), newline=""), delimiter=";"))
        rows = rows_of(document)
        check(len(records) == len(rows) + 1, f"{subcommand}: {len(records) - 1} rows")
        header = records[0]
        for record, row in zip(records[1:], rows):
            expected = [as_csv_text(row.get(key)) for key in header]
            check(record == expected, f"{subcommand}: {record} for {expected}")
        plain = run(subcommand, "--format", "csv", *values).stdout
        check(plain.decode().replace('"', "").split("\n")[0] == ",".join(header), f"{subcommand}: plain dialect")


def libreoffice(folder, *arguments):
    """soffice headless in the Croatian locale, with a profile of its own."""
    environment = dict(os.environ, HOME=os.path.join(folder, "home"), LC_ALL="hr_HR.UTF-8")
    subprocess.run(["soffice", "--headless", *arguments], cwd=folder, env=environment, check=True,
                   capture_output=True, timeout=120)


# Field ';', text '"', UTF-8, from line 1, no column formats, Croatian.
CROATIAN = "59,34,76,1,,1050"


def libreoffice_tests(folder):
    # The engineer's sheet, made as a .ods from a plain file read in English.
    with open(os.path.join(folder, "points.csv"), "w", encoding="utf-8") as source:
        source.write("filter,size,medium,flow,pressure,temperature\n"
                     "straight,DN50,Zrak,100.5,2,15\n"
                     "angled,DN80,Zemni plin,2512.736,11,-21.5\n"
                     "straight,DN25,Metan,,10,55\n")
    libreoffice(folder, "--infilter=Text - txt - csv (StarCalc):44,34,76,1,,1033", "--convert-to", "ods",
                "points.csv")
    # Saved as CSV in the Croatian way, cells as shown.
    os.mkdir(os.path.join(folder, "export"))
    libreoffice(folder, "--convert-to", f"csv:Text - txt - csv (StarCalc):{CROATIAN},false,false,true",
                "--outdir", "export", "points.ods")
    with open(os.path.join(folder, "export", "points.csv"), "rb") as exported:
        export = exported.read()
    check(export.startswith(b"filter;size;") and b"2512,736;11;-21,5" in export, f"LibreOffice's export {export!r}")
    # LibreOffice on Linux ends lines in LF and writes no mark; the same
    # sheet saved on Windows has CR LF, often with the mark.
    export = b"\xef\xbb\xbf" + export.replace(b"\n", b"\r\n")

    result = run("batch", "--decimal-separator", ",", stdin=export)
    check(result.returncode == 1, f"batch on the export: {result}")
    answers = result.stdout
    check(answers.startswith(b"\xef\xbb\xbffilter;size;medium;flow;pressure;temperature;pressure_drop;velocity;"
                             b"message\r\n"), f"answers' header {answers[:120]!r}")
    check(answers.count(b"\r\n") == 4 and answers.count(b"\n") == 4, "answers' line ends")
    plain = run("batch", "--decimal-separator", ",", stdin=b"filter,size,medium,flow,pressure,temperature\n"
                b"straight,DN50,Zrak,\"100,5\",2,15\nangled,DN80,Zemni plin,\"2512,736\",11,\"-21,5\"\n"
                b"straight,DN25,Metan,,10,55\n").stdout
    expected = list(csv.reader(io.StringIO(plain.decode())))
    with open(os.path.join(folder, "answers.csv"), "wb") as written:
        written.write(answers)

    # Opened again as the spreadsheet opens its own CSV, saved as .xlsx to
    # be read here.
    os.mkdir(os.path.join(folder, "back"))
    libreoffice(folder, f"--infilter=Text - txt - csv (StarCalc):{CROATIAN}", "--convert-to", "xlsx",
                "--outdir", "back", "answers.csv")
    ws = sheet(os.path.join(folder, "back", "answers.xlsx"), ours=False)
    cells = [[cell.value for cell in row] for row in ws.iter_rows()]
    check(cells[0] == expected[0], f"header read back {cells[0]}")
    for row, (read, answered) in enumerate(zip(cells[1:], expected[1:]), start=2):
        for column in (3, 4, 5, 6, 7):
            text = answered[column]
            if not text:
                check(read[column] is None, f"row {row} column {column + 1} empty: {read[column]!r}")
                continue
            number = float(text.replace(",", "."))
            check(isinstance(read[column], (int, float)) and read[column] == number,
                  f"row {row} column {column + 1}: {read[column]!r} for {text}")
    check(cells[3][8] == "Niste definirali sve potrebne parametre za izračun.", f"message read back {cells[3][8]!r}")
    check(cells[2][2] == "Zemni plin", "a text read back as text")


def units_tests(folder):
    """Results in other units: the titles name them, the cells hold the
    shown numbers, as openpyxl and LibreOffice read them."""
    units = ["--drop-unit", "psi", "--velocity-unit", "ft/s"]
    rows = ("filter,size,medium,flow,pressure,temperature\n"
            "straight,DN50,Zrak,100.5,200,59\n"
            "angled,DN80,Zrak,12x,200,59\n")
    typed = ["--pressure-unit", "kPa", "--temperature-unit", "F"]
    path = os.path.join(folder, "batch.xlsx")
    result = run("batch", "--decimal-separator", ".", *units, *typed, "-o", path, stdin=rows.encode())
    check(result.returncode == 1 and result.stdout == b"", f"batch -o in other units: {result}")
    ws = sheet(path)
    check_layout(ws, ["Filter", "Size", "Medium", "Flow [m³/h at normal conditions]", "Pressure [kPa]", "Temperature [°F]",
                      "Pressure drop [psi]", "Velocity [ft/s]", "Message"], 2, "batch in other units")
    point = json.loads(run("point", "--format", "json", "--decimal-separator", ".", *units, *typed, "straight",
                           "DN50", "Zrak", "100.5", "200", "59").stdout)
    # The fields as typed, in their units; the results as shown.
    number_cell(ws["E2"], 200, "batch in other units")
    number_cell(ws["F2"], 59, "batch in other units")
    number_cell(ws["G2"], point["shown"]["pressure_drop"]["value"], "batch in other units")
    number_cell(ws["H2"], point["shown"]["velocity"]["value"], "batch in other units")
    # 2 bar and 15 degC, the same drop as the model's in psi.
    plain = json.loads(run("point", "--format", "json", "--decimal-separator", ".", "straight", "DN50", "Zrak",
                           "100.5", "2", "15").stdout)
    drop = plain["pressure_drop"]["value"] * 100 / 6894.757293168361
    check(abs(ws["G2"].value - drop) < 1e-12 * drop, f"batch in other units: {ws['G2'].value} psi for {drop}")
    check(ws["G3"].value is None and ws["I3"].value == "'12x' is not a valid floating point value.",
          "batch in other units: a row not computed")

    # Each subcommand's workbook names the units of its results.
    cases = [
        ("table", ["Zrak", "100", "2", "15"], ["Pressure drop [psi]", "Velocity [ft/s]"], "rows",
         lambda row: [row["shown"]["pressure_drop"]["value"], row["shown"]["velocity"]["value"]], [4, 5]),
        ("max-flow", ["Zrak", "2", "15"], ["Velocity [ft/s]", "Pressure drop [psi]"], "sizes",
         lambda row: [row["shown"]["velocity"]["value"], row["shown"]["pressure_drop"]["value"]], [6, 7]),
    ]
    for subcommand, values, titles, key, shown_of, columns in cases:
        path = os.path.join(folder, subcommand + ".xlsx")
        check(run(subcommand, "--decimal-separator", ".", *units, "-o", path, *values).returncode == 0,
              f"{subcommand} -o in other units")
        document = json.loads(run(subcommand, "--format", "json", "--decimal-separator", ".", *units,
                                  *values).stdout)
        ws = sheet(path)
        check([ws.cell(1, column).value for column in columns] == titles,
              f"{subcommand}: titles {[ws.cell(1, column).value for column in columns]}")
        for number, row in enumerate(document[key], start=2):
            for column, value in zip(columns, shown_of(row)):
                number_cell(ws.cell(number, column), value, subcommand)
    path = os.path.join(folder, "service.xlsx")
    check(run("service", "--decimal-separator", ".", "--drop-unit", "inH2O", "-o", path, "straight", "DN50",
              "Zrak", "100", "2", "15", "4", "50").returncode == 0, "service -o in inH2O")
    document = json.loads(run("service", "--format", "json", "--decimal-separator", ".", "--drop-unit", "inH2O",
                              "straight", "DN50", "Zrak", "100", "2", "15", "4", "50").stdout)
    ws = sheet(path)
    check([ws["D1"].value, ws["E1"].value] == ["Clean pressure drop [inH2O]", "Scaled pressure drop [inH2O]"],
          f"service: titles {ws['D1'].value}, {ws['E1'].value}")
    number_cell(ws["D2"], document["shown"]["clean_pressure_drop"]["value"], "service")
    number_cell(ws["E2"], document["shown"]["scaled_pressure_drop"]["value"], "service")

    # LibreOffice reads the batch's workbook alike: saved as CSV, its
    # header names the units and its cells are the numbers shown.
    libreoffice(folder, "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false,true",
                "--outdir", "export", "batch.xlsx")
    with open(os.path.join(folder, "export", "batch.csv"), encoding="utf-8") as exported:
        records = list(csv.reader(exported))
    check(records[0][4:8] == ["Pressure [kPa]", "Temperature [°F]", "Pressure drop [psi]", "Velocity [ft/s]"],
          f"LibreOffice: header {records[0]}")
    # Shown as the cells' format gives them in the Croatian locale.
    shown_row = [field.replace(",", ".") for field in records[1][4:8]]
    check(shown_row == ["200.000", "59.000", point["shown"]["pressure_drop"]["text"],
                        point["shown"]["velocity"]["text"]], f"LibreOffice: row {records[1]}")


with tempfile.TemporaryDirectory() as scratch:
    {"workbook": workbook_tests, "csv": csv_tests, "libreoffice": libreoffice_tests,
     "units": units_tests}[sys.argv[2]](scratch)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
