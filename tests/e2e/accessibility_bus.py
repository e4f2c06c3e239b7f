"""What the scripts that read the running Tessaron through the accessibility bus share: the
record of failed checks, the bounded poll that every wait is, finding one of the program's
windows on the bus, and reading the role, name and description of its controls.

The scripts import it from their own folder, the first entry of sys.path when they are run
as `python3 path/script.py`.
"""

import sys
import time

import pyatspi

WAIT_SECONDS = 30

# The status when the window never showed on the bus: the run script tries once more, from
# the start.
NOT_ON_BUS = 3

# What failed, in order; a script ends with status 1 when it is not empty.
failures = []


def check(condition, what):
    """Records and prints `what` when condition is false; returns condition."""
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return condition


def poll(what, probe, status=1):
    """Calls probe until it returns something true, at most WAIT_SECONDS; then exits with
    status."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            value = probe()
        except Exception:  # the tree may change while it is read
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            print("FAIL: timed out waiting for " + what, file=sys.stderr)
            sys.exit(status)
        time.sleep(0.1)


def find_window(title, child_count):
    """The program's dialog titled `title` once it has all its `child_count` controls on the
    bus, or None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "tessaron":
            continue
        for window in app:
            if window is not None and window.getRoleName() == "dialog" and window.name == title:
                if window.childCount == child_count:
                    return window
    return None


def controls(window):
    """The window's controls as the bus has them now."""
    window.clearCache()
    return [window.getChildAtIndex(i) for i in range(window.childCount)]


def read_controls(window, expected):
    """Checks the role, name and description of every control of the window against
    `expected`, in order, and prints what was read. Returns the controls."""
    read = controls(window)
    said = [(c.getRoleName(), c.name, c.description) for c in read]
    for i, (expected_one, got) in enumerate(zip(expected, said)):
        check(expected_one == got, "control %d: expected %s, read %s" % (i + 1, expected_one, got))
    for role, name, description in said:
        print("  %s %r%s" % (role, name, " (" + description + ")" if description else ""))
    return read
