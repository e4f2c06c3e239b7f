"""Reads the join window of the running Tessaron through the accessibility bus, as a screen
reader does: the role, name and description of every control and what its displays say
about the set of parts it was opened with. Then ends the program through the action of its
exit button.

Every wait is a bounded poll. Exit status 0 when everything was as expected, 3 when the
window never showed on the bus, 1 otherwise.
"""

import os
import sys
import time

import pyatspi

WAIT_SECONDS = 30
NOT_ON_BUS = 3
TITLE = "Собрать из частей"

# role, name, description; in the window's order (its template order).
EXPECTED = [
    ("panel", "Части", ""),
    ("label", "Исходный файл", ""),
    ("text", "Исходный файл", ""),
    ("label", "Число частей", ""),
    ("text", "Число частей", ""),
    ("label", "Общий размер", ""),
    ("text", "Общий размер, байт", ""),
    ("label", "Байт", ""),
    ("label", "Контрольные суммы", ""),
    ("text", "Контрольные суммы", ""),
    ("label", "Конечный файл", ""),
    ("text", "Конечный файл", ""),
    ("push button", "Путь", "Выбрать конечный файл"),
    ("push button", "Проверить", ""),
    ("push button", "Собрать", ""),
    ("push button", "Выход", ""),
]

# What the displays say: the set is film.aa (6 bytes) and film.ab (3 bytes) of film.avi,
# without a checksum file, joined beside them.
SHOWN = {
    "Исходный файл": "film.avi",
    "Число частей": "2",
    "Общий размер, байт": "9",
    "Контрольные суммы": "нет",
    "Конечный файл": os.path.join(os.environ["TESSARON_SET_FOLDER"], "film.avi"),
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)
    return condition


def poll(what, probe, status=1):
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


def find_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "tessaron":
            continue
        for window in app:
            if window is not None and window.getRoleName() == "dialog" and window.name == TITLE:
                if window.childCount == len(EXPECTED):
                    return window
    return None


window = poll("the join window on the accessibility bus", find_window, NOT_ON_BUS)
window.clearCache()
controls = [window.getChildAtIndex(i) for i in range(window.childCount)]

said = [(c.getRoleName(), c.name, c.description) for c in controls]
for i, (expected, got) in enumerate(zip(EXPECTED, said)):
    check(expected == got, "control %d: expected %s, read %s" % (i + 1, expected, got))
for role, name, description in said:
    print("  %s %r%s" % (role, name, " (" + description + ")" if description else ""))

for control in controls:
    if control.getRoleName() == "text" and control.name in SHOWN:
        text = control.queryText()
        shown = text.getText(0, text.characterCount)
        check(shown == SHOWN[control.name], "%s says %r, not %r" % (control.name, shown, SHOWN[control.name]))
        check(control.getState().contains(pyatspi.STATE_READ_ONLY), control.name + " is read-only")

# The exit button's action ends the program.
exit_button = [c for c in controls if c.getRoleName() == "push button" and c.name == "Выход"][0]
action = exit_button.queryAction()
names = [action.getName(i).lower() for i in range(action.nActions)]
check("press" in names or "click" in names, "Выход offers no press action: %s" % names)
for i, name in enumerate(names):
    if name in ("press", "click"):
        action.doAction(i)
        break

sys.exit(1 if failures else 0)
