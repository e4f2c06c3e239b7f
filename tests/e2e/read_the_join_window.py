"""Reads the join window of the running Tessaron through the accessibility bus, as a screen
reader does: the role, name and description of every control and what its displays say
about the set of parts it was opened with. Then ends the program through the action of its
exit button.

Every wait is a bounded poll. Exit status 0 when everything was as expected, 3 when the
window never showed on the bus, 1 otherwise.
"""

import os
import sys

import pyatspi

from accessibility_bus import NOT_ON_BUS, check, failures, find_window, poll, read_controls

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

window = poll("the join window on the accessibility bus", lambda: find_window(TITLE, len(EXPECTED)),
              NOT_ON_BUS)
controls = read_controls(window, EXPECTED)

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
