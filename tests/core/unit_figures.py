"""Figures for the unit table from independent sources: pint's unit
definitions and the 1976 standard atmosphere of fluids. One line each:
KIND NAME VALUE..., read by the unit tests."""

import sys

import fluids
import pint

units = pint.UnitRegistry()
quantity = units.Quantity

lines = []
for name, expression in [
    ("bar", "bar"), ("mbar", "millibar"), ("kPa", "kilopascal"), ("Pa", "pascal"),
    ("MPa", "megapascal"), ("psi", "psi"), ("inH2O", "inch * water * g_0"),
    ("mmH2O", "millimeter * water * g_0"),
]:
    lines.append(f"pascal {name} {units(expression).to('pascal').magnitude!r}")
lines.append(f"metre ft/s {units('foot / second').to('meter / second').magnitude!r}")
for fahrenheit in (59.0, 32.0, -40.0, 212.0, 0.0):
    celsius = quantity(fahrenheit, units.degF).to(units.degC).magnitude
    lines.append(f"fahrenheit {fahrenheit!r} {celsius!r}")
for kelvin in (273.15, 288.15, 0.0):
    lines.append(f"kelvin {kelvin!r} {quantity(kelvin, units.kelvin).to(units.degC).magnitude!r}")
# Normal cubic metres in one standard cubic metre: the ideal gas at one
# pressure, 0 degC against 15 degC.
normal = (quantity(0.0, units.degC).to(units.kelvin) / quantity(15.0, units.degC).to(units.kelvin)).magnitude
lines.append(f"standard {normal!r}")
# Dry air at 0 degC and 101325 Pa from its molar mass.
density = (quantity(101325.0, units.pascal) * quantity(28.9647, "g/mol")
           / (units.molar_gas_constant * quantity(273.15, units.kelvin))).to("kg/m**3").magnitude
lines.append(f"air_density {density!r}")
# The barometric formula takes the geopotential height; the 1976 atmosphere
# the geometric one, which is a little higher for the same pressure.
EARTH_RADIUS = 6356766.0
for metres in (0.0, 600.0, 1500.0, 3000.0):
    geometric = EARTH_RADIUS * metres / (EARTH_RADIUS - metres)
    lines.append(f"altitude {metres!r} {fluids.ATMOSPHERE_1976(geometric).P / 1e5!r}")

with open(sys.argv[1], "w") as output:
    output.write("\n".join(lines) + "\n")
