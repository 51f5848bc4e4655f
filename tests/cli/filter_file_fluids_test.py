#!/usr/bin/env python3
"""A filter file's K against python3-fluids.

A filter file gives its sizes' losses as K on the nominal bore. For points
from 0.5 to 10 bar absolute and -20 to 60 degrees C, all five listed gases and
three flows, tervalo-calc table --model corrected must give for each of the
file's sizes what fluids.dP_from_K gives for that K with the ideal-gas density
at the point and the velocity tervalo-calc reports at the bore, to 1e-9
relative; and `sizes` must list the K the file gave. Exit status 77 (skipped)
when the fluids module is not installed.

    filter_file_fluids_test.py TERVALO_CALC
"""

import itertools
import json
import os
import subprocess
import sys
import tempfile

try:
    import fluids
except ImportError:
    print("python3-fluids is not installed")
    sys.exit(77)

REFERENCE_PRESSURE = 1.01325  # bar absolute
AIR_DENSITY = 1.293  # kg/m3 at the reference point
MEDIA = ["Zrak", "Zemni plin", "Metan", "Propan", "Butan"]
PRESSURES = ["0.5", "1.01325", "2", "10"]
TEMPERATURES = ["-20", "0", "15", "60"]
FLOWS = ["7.5", "100", "2500"]
SIZES = [("DN15", 15, 0.35), ("DN40", 41, 3.0), ("DN100", 100, 12.5), ("DN250", 250, 80.0)]


def calc(arguments):
    done = subprocess.run([sys.argv[1]] + arguments, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{arguments}: exit status {done.returncode}: {done.stderr}")
    return json.loads(done.stdout)


def relative(a, b):
    return abs(a - b) / abs(b)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "k.json")
        with open(path, "w", encoding="utf-8") as out:
            json.dump({"version": 1, "types": [{"key": "kfile", "title": {"en": "K"}, "sizes": [
                {"size": name, "bore_mm": bore, "K": k} for name, bore, k in SIZES]}]}, out)
        given = {name: k for name, _, k in SIZES}
        for size in calc(["sizes", "--filters", path, "--format", "json"])["sizes"]:
            if size["filter"] == "kfile":
                listed = size["nominal_loss_coefficient"]["value"]
                if relative(listed, given[size["size"]]) > 1e-14:
                    failures.append(f"sizes lists K {listed!r} for {size['size']}, the file gives {given[size['size']]}")
        points = 0
        worst = 0.0
        for medium, pressure, temperature, flow in itertools.product(MEDIA, PRESSURES, TEMPERATURES, FLOWS):
            table = calc(["table", "--filters", path, "--decimal-separator", ".", "--model", "corrected",
                          "--format", "json", medium, flow, pressure, temperature])
            d = table["inputs"]["relative_density"]
            p, t = float(pressure), float(temperature)
            density = AIR_DENSITY * d * (p / REFERENCE_PRESSURE) * (273.15 / (273.15 + t))
            for row in table["rows"]:
                if row["filter"] != "kfile":
                    continue
                velocity = row["velocity"]["value"]
                expected = fluids.dP_from_K(K=given[row["size"]], rho=density, V=velocity) / 100  # mbar
                got = row["pressure_drop"]["value"]
                points += 1
                error = relative(got, expected)
                worst = max(worst, error)
                if error > 1e-9:
                    failures.append(f"{row['size']} {medium} {flow} m3/h {pressure} bar {temperature} C: "
                                    f"{got!r} mbar, fluids {expected!r}")
    print(f"{points} points; largest relative difference from fluids.dP_from_K: {worst:.3g}")
    for failure in failures[:20]:
        print("FAIL:", failure)
    return 1 if failures or points == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
