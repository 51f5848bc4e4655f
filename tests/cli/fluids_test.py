#!/usr/bin/env python3
"""The corrected pressure-drop model against python3-fluids.

For every size of both filter types, all five listed gases and points from
0.5 to 10 bar absolute and -20 to 60 degrees C, tervalo-calc point --model
corrected must give what fluids.dP_from_K gives for the size's loss
coefficient K on the nominal bore, with the ideal-gas density and the
actual velocity at that bore, to 1e-9 relative. K is worked out here from
the size's bore and the model's coefficient (as `tervalo-calc sizes` lists
them) and the window's formula at 1.01325 bar and 0 degrees C, with the
bore's true area; the velocity likewise. Exit status 77 (skipped) when the
fluids module is not installed.

    fluids_test.py TERVALO_CALC
"""

import itertools
import json
import math
import subprocess
import sys

try:
    import fluids
except ImportError:
    print("python3-fluids is not installed")
    sys.exit(77)

REFERENCE_PRESSURE = 1.01325  # bar absolute
AIR_DENSITY = 1.293  # kg/m3 at the reference point
MEDIA = ["Zrak", "Zemni plin", "Metan", "Propan", "Butan"]
PRESSURES = ["0.5", "1.01325", "2", "4.5", "10"]
TEMPERATURES = ["-20", "0", "15", "60"]
FLOWS = ["7.5", "100", "2500"]


def calc(arguments):
    done = subprocess.run([sys.argv[1]] + arguments, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"{arguments}: exit status {done.returncode}: {done.stderr}")
    return json.loads(done.stdout)


def relative(a, b):
    return abs(a - b) / abs(b)


def main():
    sizes = calc(["sizes", "--format", "json"])["sizes"]
    worst_drop = 0.0
    worst_k = 0.0
    points = 0
    failures = []
    by_name = {(size["filter"], size["size"]): size for size in sizes}
    # One table a point answers every size at once (a process each would take
    # minutes under the sanitizers); point itself is checked on the first.
    answers = []
    for medium, (pressure, temperature), flow in itertools.product(
        MEDIA, itertools.product(PRESSURES, TEMPERATURES), FLOWS
    ):
        table = calc(["table", "--decimal-separator", ".", "--model", "corrected", "--format", "json",
                      medium, flow, pressure, temperature])
        for row in table["rows"]:
            answers.append((by_name[(row["filter"], row["size"])], medium, pressure, temperature, flow,
                            table["model"], row, table["inputs"]))
        if len(answers) == len(table["rows"]):
            for size in sizes:
                point = calc(["point", "--decimal-separator", ".", "--model", "corrected", "--format", "json",
                              size["filter"], size["size"], medium, flow, pressure, temperature])
                answers.append((size, medium, pressure, temperature, flow, point["model"], point, point["inputs"]))
    for size, medium, pressure, temperature, flow, model, answer, inputs in answers:
        if model != "corrected" or answer["verdict"] != "computed":
            failures.append(f"{size['filter']} {size['size']} {medium}: {answer}")
            continue
        d = inputs["relative_density"]
        q, p, t = float(flow), float(pressure), float(temperature)
        area = math.pi / 4 * (size["bore"] / 1000) ** 2  # m2
        # The window's formula at the reference point, and the velocity there.
        reference_drop = size["coefficient"] * q * q * d * REFERENCE_PRESSURE * 2.7 / 273 * 100  # Pa
        reference_velocity = q / 3600 / area
        k = 2 * reference_drop / (AIR_DENSITY * d * reference_velocity ** 2)
        # The ideal gas at p and T, and the actual flow through the bore.
        density = AIR_DENSITY * d * (p / REFERENCE_PRESSURE) * (273.15 / (273.15 + t))
        velocity = q / 3600 * (REFERENCE_PRESSURE / p) * ((273.15 + t) / 273.15) / area
        expected = fluids.dP_from_K(K=k, rho=density, V=velocity) / 100  # mbar
        got = answer["pressure_drop"]["value"]
        points += 1
        error = relative(got, expected)
        worst_drop = max(worst_drop, error)
        if error > 1e-9:
            failures.append(f"{size['filter']} {size['size']} {medium} {flow} m3/h {pressure} bar {temperature} C: "
                            f"{got!r} mbar, fluids {expected!r}")
        # The listed K takes the bore's area with 0.011309724 for pi * 0.0036,
        # as the model's velocity does: 1.7e-6 from the true area's.
        worst_k = max(worst_k, relative(size["nominal_loss_coefficient"]["value"], k))
    if worst_k > 2e-6:
        failures.append(f"the listed K is {worst_k:.3g} (relative) from the one on the bore's true area")
    print(f"{points} points; largest relative difference from fluids.dP_from_K: {worst_drop:.3g}; "
          f"listed K against the true area's: {worst_k:.3g}")
    for failure in failures[:20]:
        print("FAIL:", failure)
    return 1 if failures or points == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
