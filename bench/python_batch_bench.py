"""tervalo.batch from NumPy arrays on one core: rows per second, against NumPy
evaluating the window's pressure-drop formula on the same arrays in float64
(the floor of any array code: one pass of vector arithmetic).

    python3 python_batch_bench.py BUILD_PYTHON_DIR [--runs N]

Exit status 0 when the target is met, 1 when it is missed, 2 when it cannot run.
"""

import statistics
import sys
import time

TARGET = 2_000_000  # rows per second from arrays, one core
ROWS = 1_000_000

sys.path.insert(0, sys.argv[1])
runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 7
try:
    import numpy as np
    import tervalo
except ImportError as error:
    print(f"python_batch_bench: {error}")
    sys.exit(2)

# The batch benchmark's ranges: both filters, their sizes, every gas listed,
# flows 1-5000, pressures 1-16 bar, temperatures -20 to 60 degrees Celsius.
random = np.random.default_rng(20240611)
sizes = [(row["filter"], row["size"], row["coefficient"]) for row in tervalo.sizes().sizes]
media = {"Zrak": 1.0, "Zemni plin": 0.6, "Metan": 0.55, "Propan": 1.562, "Butan": 2.091}
pick = random.integers(0, len(sizes), ROWS)
filters = np.array([sizes[i][0] for i in pick])
labels = np.array([sizes[i][1] for i in pick])
zeta = np.array([sizes[i][2] for i in pick])
gas = random.integers(0, len(media), ROWS)
medium = np.array(list(media))[gas]
density = np.array(list(media.values()))[gas]
flow = random.uniform(1, 5000, ROWS)
pressure = random.uniform(1, 16, ROWS)
temperature = random.uniform(-20, 60, ROWS)


def module():
    result = tervalo.batch(filters, labels, medium, flow, pressure, temperature)
    assert result.not_computed == 0


def floor():
    drop = zeta * flow * flow * density * pressure * 2.7 / (273.0 + temperature)
    assert len(drop) == ROWS


def rate(function):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return ROWS / statistics.median(times)


module()  # warm up
ours = rate(module)
numpy = rate(floor)
print(f"tervalo.batch, {ROWS:,} rows from arrays: {ours / 1e6:.2f} M rows/s (median of {runs}); "
      f"NumPy's formula alone: {numpy / 1e6:.2f} M rows/s, ratio {ours / numpy:.3f}; "
      f"target {TARGET / 1e6:.1f} M rows/s: {'met' if ours >= TARGET else 'MISSED'}")
sys.exit(0 if ours >= TARGET else 1)
