"""Reads the running Tessaron dialog through the accessibility bus, as a screen reader
does: the role, name and description of every control, the checked radio buttons, and the
effect of the action that a screen reader invokes on a mode and a unit button. Then ends
the program through the action of its exit button.

Every wait is a bounded poll. Exit status 0 when everything was as expected, 3 when the
dialog never showed on the bus, 1 otherwise.
"""

import sys

import pyatspi

from accessibility_bus import NOT_ON_BUS, check, controls, failures, find_window, poll, read_controls

# role, name, description; in the dialog's order (its template order).
EXPECTED = [
    ("label", "Начальный файл", ""),
    ("text", "Начальный файл", ""),
    ("push button", "Путь", "Выбрать начальный файл"),
    ("text", "Конечный файл", ""),
    ("push button", "Путь", "Выбрать конечный файл"),
    ("panel", "Информация начального файла", ""),
    ("label", "Размер файла:", ""),
    ("text", "Размер файла", "Байт"),
    ("label", "Байт", ""),
    ("panel", "Свойства разреза", ""),
    ("radio button", "Размер каждой части", ""),
    ("text", "Размер каждой части", ""),
    ("radio button", "Число частей", ""),
    ("text", "Число частей", ""),
    ("radio button", "Время передачи", ""),
    ("text", "Время передачи, минут", "минут"),
    ("text", "Скорость, kbps", "kbps"),
    ("radio button", "Байт", ""),
    ("radio button", "КБ", ""),
    ("radio button", "МБ", ""),
    ("label", "минут", ""),
    ("label", "kbps", ""),
    ("push button", "Вычислить", ""),
    ("push button", "Разрезать", ""),
    ("push button", "Выход", ""),
    ("label", "Конечный файл", ""),
]


def has_state(accessible, state):
    accessible.clearCache()
    return accessible.getState().contains(state)


def by_role_and_name(dialog, role, name):
    for control in controls(dialog):
        if control.getRoleName() == role and control.name == name:
            return control
    raise LookupError(role + " " + name)


def text_of(accessible):
    accessible.clearCache()
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def invoke(accessible, names):
    """Invokes the first of the accessible's actions whose name is among names."""
    action = accessible.queryAction()
    offered = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(offered):
        if name.lower() in names:
            print("invoking %r on %s %r" % (name, accessible.getRoleName(), accessible.name))
            return action.doAction(i)
    check(False, "%s %r offers none of %s, only %s" % (accessible.getRoleName(), accessible.name, names, offered))
    return False


dialog = poll("the dialog on the accessibility bus", lambda: find_window("Tessaron", len(EXPECTED)),
              NOT_ON_BUS)
read_controls(dialog, EXPECTED)

# The starting mode and unit are checked; the part size alone can be edited.
check(has_state(by_role_and_name(dialog, "radio button", "Размер каждой части"), pyatspi.STATE_CHECKED),
      "the part size mode is checked")
check(has_state(by_role_and_name(dialog, "radio button", "МБ"), pyatspi.STATE_CHECKED), "МБ is checked")
check(not has_state(by_role_and_name(dialog, "radio button", "Число частей"), pyatspi.STATE_CHECKED),
      "the part count mode is not checked")
check(has_state(by_role_and_name(dialog, "text", "Число частей"), pyatspi.STATE_READ_ONLY),
      "the part count is read-only")

# The action on a mode button runs its command: the part count becomes the editable field.
count_mode = by_role_and_name(dialog, "radio button", "Число частей")
invoke(count_mode, ("toggle", "press", "click"))
poll("the part count mode to be checked", lambda: has_state(count_mode, pyatspi.STATE_CHECKED))
poll("the part count to be editable",
     lambda: not has_state(by_role_and_name(dialog, "text", "Число частей"), pyatspi.STATE_READ_ONLY))
poll("the part size to be read-only",
     lambda: has_state(by_role_and_name(dialog, "text", "Размер каждой части"), pyatspi.STATE_READ_ONLY))
check(not has_state(by_role_and_name(dialog, "radio button", "Размер каждой части"), pyatspi.STATE_CHECKED),
      "the part size mode is no longer checked")

# The action on a unit button re-expresses the part size: 1.44 MB are 1406.25 KB.
invoke(by_role_and_name(dialog, "radio button", "КБ"), ("toggle", "press", "click"))
poll("the part size in KB", lambda: text_of(by_role_and_name(dialog, "text", "Размер каждой части")) == "1406.25")
check(not has_state(by_role_and_name(dialog, "radio button", "МБ"), pyatspi.STATE_CHECKED),
      "МБ is no longer checked")

# The exit button's action ends the program.
invoke(by_role_and_name(dialog, "push button", "Выход"), ("press", "click"))

sys.exit(1 if failures else 0)
