#!/usr/bin/python3
"""The real program as a screen reader meets it, over AT-SPI.

    tests/x_server.sh tests/ui/atspi_names.py build/app/tervalo

Starts a private D-Bus session bus, turns the screen reader flag on the way
Orca does, starts the program on the X server in DISPLAY and reads, through
pyatspi, every list and field of every page and every result label: the text
that labels it (its "labelled by" relation, else its own name) and its
description, as a reader speaks them. The pages are counted by their tabs,
so that each page of the filter table is read. Exits 0 when they are what the window
shows, 1 when not, and 77 (a skip) where python3-pyatspi, the bus or the
accessibility bus cannot be had.
"""

import os
import signal
import subprocess
import sys
import time

SKIP = 77
PRESSURE = "Apsolutni radni tlak (Tlak okoliša + pretlak)"
INPUTS = [
    ("Nazivni promjer:", ""),
    ("Medij:", ""),
    ("Volumenski protok:", "m³/h"),
    ("Apsolutni radni tlak:", "bar, " + PRESSURE),
    ("Temperatura medija:", "°C"),
]
RESULTS = ["Pad tlaka [mbar]:", "Brzina strujanja na nazivnom promjeru [m/s]:"]


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


def start_session_bus():
    try:
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, text=True)
    except OSError as error:
        skip("no D-Bus session bus: dbus-daemon cannot start (%s)" % error)
    address = bus.stdout.readline().strip()
    if not address:
        bus.wait()
        skip("no D-Bus session bus: dbus-daemon printed no address")
    return bus, address


def turn_screen_reader_on():
    """What Orca does on start: programs that see the flag expose their tree."""
    from gi.repository import Gio, GLib

    try:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                          GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                                 GLib.Variant("b", True))),
                          None, Gio.DBusCallFlags.NONE, 10000, None)
    except GLib.Error as error:
        skip("the accessibility bus does not start (at-spi2-core): %s" % error.message)


def find_application(pyatspi, name, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def labels_of(pyatspi, node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


ATTEMPT_SECONDS = 25
ATTEMPTS = 3
NOT_ON_THE_BUS = 3


def main():
    """Runs the check in a session of its own, again when it hangs.

    Now and then the program does not register on a freshly started
    accessibility bus, or the bus leaves a call unanswered; such an attempt
    is ended with everything it started (its bus, the program) and tried
    afresh. A wrong name or description fails at once.
    """
    if len(sys.argv) == 3 and sys.argv[2] == "--attempt":
        return attempt(sys.argv[1])
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for number in range(1, ATTEMPTS + 1):
        child = subprocess.Popen([sys.executable, __file__, sys.argv[1], "--attempt"], start_new_session=True)
        try:
            status = child.wait(ATTEMPT_SECONDS)
            if status != NOT_ON_THE_BUS:
                return status
            print("attempt %d: the program did not appear on the accessibility bus" % number, flush=True)
            continue
        except subprocess.TimeoutExpired:
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()
            print("attempt %d hung for %d s; killed" % (number, ATTEMPT_SECONDS), flush=True)
    print("FAIL: no attempt reached the program on the accessibility bus")
    return 1


def attempt(program):
    if not os.environ.get("DISPLAY"):
        skip("no X server: run it under tests/x_server.sh")
    bus, address = start_session_bus()
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    window = None
    try:
        try:
            import pyatspi
        except ImportError:
            skip("python3-pyatspi is not installed")
        turn_screen_reader_on()

        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        window = subprocess.Popen([program], env=env)
        app = find_application(pyatspi, os.path.basename(program))
        if app is None:
            print("%s does not appear on the accessibility bus" % program)
            return NOT_ON_THE_BUS

        inputs, results, tabs = [], [], []
        for node in walk(app):
            role = node.getRole()
            if role == pyatspi.ROLE_PAGE_TAB:
                tabs.append(node.name)
                print("page:   %s" % node.name)
            parent = node.parent
            in_list = parent is not None and parent.getRole() == pyatspi.ROLE_COMBO_BOX
            labels = labels_of(pyatspi, node)
            said = (" ".join(labels) or node.name, node.description)
            if role == pyatspi.ROLE_COMBO_BOX or (role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and not in_list):
                inputs.append(said)
                print("input:  %-24s %-14s description %r" % (said[0], node.getRoleName(), said[1]))
            elif role == pyatspi.ROLE_LABEL and labels:
                results.append(said[0])
                print("result: %s" % said[0])

        failures = []
        pages = len(tabs)
        if pages < 2:
            failures.append("the page tabs read %r, not one a filter type" % tabs)
        if inputs != INPUTS * pages:
            failures.append("the inputs read %r, not %r" % (inputs, INPUTS * pages))
        if results != RESULTS * pages:
            failures.append("the results read %r, not %r" % (results, RESULTS * pages))
        for failure in failures:
            print("FAIL: " + failure)
        if not failures:
            print("PASS: %d inputs and %d results named by their captions" % (len(inputs), len(results)))
        return 1 if failures else 0
    finally:
        if window is not None:
            window.terminate()
            window.wait(10)
        bus.terminate()
        bus.wait(10)


if __name__ == "__main__":
    sys.exit(main())
