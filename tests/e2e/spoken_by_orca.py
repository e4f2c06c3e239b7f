"""Drives the running Tessaron dialog with the keyboard alone, as a blind user does, and
checks what Orca speaks, read from its debug log as it is written: the access keys, the
names and values of the fields, the state of a mode or unit button chosen by its key, the
file choosers and message boxes in the desktop's language and the dialog spoken again after
them, the progress line of a split and how the split ended.

Usage: spoken_by_orca.py ORCA_LOG SOURCE DEST HOLD_LEASE COPY_RATE
SOURCE is a file of 3,000,000 bytes, cut into three parts of 1.44 MB; DEST the parts' name
in an empty folder. HOLD_LEASE holds a lease on DEST.ab, so that a split waits there while
its progress window shows; without leases the long splits are left out. While the file
COPY_RATE holds a number of bytes a second, the program copies no faster.

Every wait is a bounded wait for an utterance. With TESSARON_ORCA_RECORD=1 a step that
does not hear what it expects goes on after a short wait, so that the whole run says what
Orca speaks for a program that does not pass. Exit status 0 when everything was heard, 3
when Orca never spoke of the dialog, 1 otherwise.
"""

import os
import re
import subprocess
import sys
import time

RECORD = os.environ.get("TESSARON_ORCA_RECORD") == "1"
WAIT_SECONDS = 5 if RECORD else 30
NOT_SPOKEN = 3

log_path, source, dest, hold_lease, copy_rate = sys.argv[1:6]
failures = []
utterances = []
events = []  # the events of the program that Orca heard, as it logs them, in order
log_offset = 0
# The text, then the voice that speaks it: SPEECH OUTPUT: 'Число частей.'{'established': ...
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\{'")
# EVENT MANAGER: object:state-changed:sensitive for [push button | Отмена] in [application ...
EVENT = re.compile(r"EVENT MANAGER: (\S+) for (\[.*?\]) in \[application")


def read_log():
    """Adds the utterances that Orca has written since the last read."""
    global log_offset
    with open(log_path, "rb") as log:
        log.seek(log_offset)
        data = log.read()
    end = data.rfind(b"\n") + 1  # a line still being written is read next time
    log_offset += end
    for line in data[:end].decode("utf-8", "replace").splitlines():
        found = UTTERANCE.search(line)
        if found:
            utterances.append(found.group(1).strip())
        found = EVENT.search(line)
        if found:
            events.append(found.group(1) + " " + found.group(2))


def mark():
    read_log()
    return len(utterances)


def heard(pattern, since):
    """The index of the first utterance from `since` on that matches, or None."""
    read_log()
    for i in range(since, len(utterances)):
        if re.search(pattern, utterances[i]):
            return i
    return None


def fail(what, since):
    failures.append(what)
    print("FAIL: %s; heard since: %s" % (what, utterances[since:]), file=sys.stderr)


def wait_to_hear(pattern, since, what, status=1):
    """Waits until Orca has said something that matches `pattern` since `since`; returns
    the index of that utterance, or None in a recording run."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        at = heard(pattern, since)
        if at is not None:
            return at
        if time.monotonic() > deadline:
            fail("Orca did not say " + what, since)
            if RECORD:
                return None
            report()
            sys.exit(status)
        time.sleep(0.05)


def wait_for_event(pattern, since, what):
    """Waits until Orca has heard an event of the program that matches `pattern` among the
    events from `since` on."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        read_log()
        if any(re.search(pattern, event) for event in events[since:]):
            return
        if time.monotonic() > deadline:
            fail("Orca heard no event of " + what, mark())
            if not RECORD:
                report()
                sys.exit(1)
            return
        time.sleep(0.05)


def never_heard(pattern, since, what):
    at = heard(pattern, since)
    if at is not None:
        fail("Orca said %s: %r" % (what, utterances[at]), since)


def key(combo):
    """Presses a key as a hand does, held for 80 ms."""
    subprocess.run(["xdotool", "keydown", combo], check=True)
    time.sleep(0.08)
    subprocess.run(["xdotool", "keyup", combo], check=True)


def press_until(combo, pattern, since, what, tries=3):
    """Presses a key whose effect can be asked for again (an access key that chooses or
    opens) until Orca says what it should: on a loaded machine a key can be lost between the
    X server, the screen reader's key listener and the program. Returns the index of the
    utterance, or None in a recording run."""
    for attempt in range(tries):
        key(combo)
        deadline = time.monotonic() + (WAIT_SECONDS if attempt == tries - 1 else 10)
        while time.monotonic() < deadline:
            at = heard(pattern, since)
            if at is not None:
                return at
            time.sleep(0.05)
        if RECORD:
            break
        print("   (nothing heard after %s; pressed again)" % combo, flush=True)
    fail("Orca did not say " + what, since)
    if RECORD:
        return None
    report()
    sys.exit(1)


def type_text(text):
    # xdotool holds each key for half the delay.
    subprocess.run(["xdotool", "type", "--delay", "160", text], check=True)


def windows():
    """The names of the visible windows."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                           capture_output=True, text=True).stdout.split()
    names = []
    for window in found:
        name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                              text=True).stdout.strip()
        if name:
            names.append(name)
    return names


def choose_by_typing(title, path):
    """Types `path` into the chooser titled `title` and presses Return. The chooser's
    completion may take the first Return for itself: while the chooser stays, Return is
    pressed again, a few times at most."""
    since = mark()
    type_text(path)
    for _ in range(3):
        key("Return")
        deadline = time.monotonic() + 5
        while title in windows() and time.monotonic() < deadline:
            time.sleep(0.1)
        if title not in windows():
            return since
    fail("the chooser %r did not close; windows: %s" % (title, windows()), since)
    return since


def step(what):
    print("-- " + what, flush=True)
    return mark()


def report():
    for i, said in enumerate(utterances):
        print("  %3d %s" % (i, said))
    if failures:
        print("visible windows: %s" % windows())
    return 1 if failures else 0


def dialog_and_focus_again(since, after):
    """Waits for the dialog to be spoken again, and then its focused control."""
    at = wait_to_hear(r"^Tessaron диалог", since, "the dialog after " + after)
    if at is not None:
        wait_to_hear(r"кнопка|текст", at + 1, "the focused control after " + after)


def choose_by_key(combo, name, since):
    """Chooses the radio button `name` by its access key and checks that Orca speaks it
    checked."""
    at = press_until(combo, r"^%s\.?$" % re.escape(name), since, "the button " + name)
    if at is None:
        return
    state = wait_to_hear(r"выбрано радио-кнопка", at, "the state of " + name)
    if state is not None and utterances[state].startswith("не "):
        fail("%s was spoken as not checked: %r" % (name, utterances[state]), since)


class Holder:
    """The lease helper on DEST.ab: while it holds, a split that reaches that part waits."""

    def __init__(self):
        part = dest + ".ab"
        if not os.path.exists(part):
            with open(part, "w") as f:
                f.write("from an earlier split")
        self.process = subprocess.Popen([hold_lease, part], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        self.held = self.process.stdout.readline().strip() == "held"

    def wait_broken(self):
        return self.process.stdout.readline().strip() == "broken"

    def release(self):
        try:
            self.process.stdin.write("go\n")
            self.process.stdin.close()
        except BrokenPipeError:
            pass
        self.process.wait(timeout=WAIT_SECONDS)


# --- The dialog opens: its window and its focused button -------------------------------
since = step("the dialog opens")
wait_to_hear(r"^Tessaron диалог", since, "the dialog", NOT_SPOKEN)
wait_to_hear(r"^Путь нажимаемая кнопка", since, "the source browse button")

# --- Alt+И is Calculate's own key: its check warns, and says it is a warning -----------
since = step("Alt+И: Calculate without a source")
if press_until("alt+Cyrillic_i", r"Please choose an input file", since,
               "the warning of Calculate") is not None:
    wait_to_hear(r"Предупреждение", since, "the kind of the box")
    since = step("Return closes the box: the dialog and its focused button again")
    key("Return")
    wait_to_hear(r"^Tessaron диалог", since, "the dialog again")
    wait_to_hear(r"^Путь нажимаемая кнопка", since, "the focused button again")

# --- A mode chosen by its key is spoken checked -----------------------------------------
since = step("Alt+Ч chooses the part count")
choose_by_key("alt+Cyrillic_che", "Число частей", since)

since = step("Alt+В chooses the transfer time; Tab to the minutes and the rate")
choose_by_key("alt+Cyrillic_ve", "Время передачи", since)
since = step("Tab to the minutes")
key("Tab")
at = wait_to_hear(r"^Время передачи, минут", since, "the minutes by their name")
wait_to_hear(r"^0 выделен", at if at is not None else since, "the minutes' value")
since = step("Tab to the rate")
key("Tab")
at = wait_to_hear(r"^Скорость, kbps", since, "the rate by its name")
wait_to_hear(r"^28\.8 выделен", at if at is not None else since, "the rate's value")
never_heard(r"^28\.( |$)", since, "the rate's value without its last digit")
never_heard(r"^28\.8$", since, "the rate's value a second time, for its selection")

since = step("Alt+Р chooses the part size; Tab to it")
choose_by_key("alt+Cyrillic_er", "Размер каждой части", since)
since = step("Tab to the part size")
key("Tab")
at = wait_to_hear(r"^Размер каждой части текст", since, "the part size by its name")
wait_to_hear(r"^1\.44 выделен", at if at is not None else since, "the part size's value")
never_heard(r"^1\.4( |\.|$)", since, "the part size without its last digit")
never_heard(r"^1\.44$", since, "the part size a second time, for its selection")

since = step("Alt+К chooses KB")
choose_by_key("alt+Cyrillic_ka", "КБ", since)

# --- The choosers in Russian, and the dialog spoken after them --------------------------
since = step("Alt+П opens the source chooser; a typed path and Return choose the source")
press_until("alt+Cyrillic_pe", r"Открыть", since, "the chooser's title in Russian")
wait_to_hear(r"Имя файла", since, "the file name field in Russian")
since = choose_by_typing("Открыть", source)
dialog_and_focus_again(since, "the chooser")

since = step("Alt+У opens the destination chooser")
press_until("alt+Cyrillic_u", r"Сохранить как", since, "the save chooser's title in Russian")
since = choose_by_typing("Сохранить как", dest)
dialog_and_focus_again(since, "the chooser")

# --- A long split: its progress line, and how it ended ----------------------------------
def long_split(cancel):
    holder = Holder()
    if not holder.held:
        print("file leases are not available here: the long split is left out")
        holder.release()
        return False
    since = step("Alt+З splits; the split waits at the second part")
    key("alt+Cyrillic_ze")
    if not holder.wait_broken():
        fail("the split did not reach the second part", since)
    wait_to_hear(r"Part \d of 3: ", since, "the progress line")
    wait_to_hear(r"^Отмена нажимаемая кнопка", since, "the progress window's button")
    if cancel:
        since = step("Esc cancels")
        events_since = len(events)
        key("Escape")
        # The split stays at the lease until the program has taken the cancel (its button
        # is disabled then): on a busy machine the key can reach the program later than a
        # fixed pause, and the split, let go, would end before it.
        wait_for_event(r"^object:state-changed:sensitive \[push button \| Отмена\]",
                       events_since, "the cancel taken (its button disabled)")
    holder.release()
    if cancel:
        wait_to_hear(r"cancelled; the parts written so far were removed", since, "the cancel")
    else:
        wait_to_hear(r"^Wrote 3 parts and the join script", since, "the end of the split")
    return True


since = mark()
if long_split(cancel=False):
    long_split(cancel=True)
else:
    since = step("Alt+З splits at once")
    key("alt+Cyrillic_ze")
    wait_to_hear(r"^Wrote 3 parts and the join script", since, "the end of the split")

# --- The question above 50 parts: its kind and its buttons in Russian --------------------
since = step("51 parts: Alt+Ч, Tab, 51, Alt+З asks")
choose_by_key("alt+Cyrillic_che", "Число частей", since)
key("Tab")
wait_to_hear(r"^Число частей текст", since, "the part count field")
type_text("51")
since = mark()
key("alt+Cyrillic_ze")
wait_to_hear(r"over 50 parts", since, "the question")
wait_to_hear(r"Предупреждение", since, "the kind of the question")
wait_to_hear(r"^Да нажимаемая кнопка", since, "the Yes button in Russian")
since = step("Esc answers No")
key("Escape")
wait_to_hear(r"^Tessaron диалог", since, "the dialog again")
wait_to_hear(r"^Число частей текст", since, "the focused field again")

# --- A slow split: each new part line is spoken while the bar moves ---------------------
since = step("30 parts at 500 KB a second: Ctrl+A, 30, Alt+З")
key("ctrl+a")
type_text("30")
with open(copy_rate, "w") as f:
    f.write("500000")
since = mark()
key("alt+Cyrillic_ze")
# The line alone, as a change at the focused button (the window's name says it too, once).
first = wait_to_hear(r"^Part \d+ of 30: ", since, "a part line of the slow split")
if first is not None:
    number = re.search(r"^Part (\d+) of 30: ", utterances[first]).group(1)
    wait_to_hear(r"^Part (?!%s )\d+ of 30: " % number, first + 1,
                 "the part line again once the part changed")
wait_to_hear(r"^Wrote 30 parts and the join script", since, "the end of the slow split")
os.remove(copy_rate)

# --- Alt+Ы ends the program -------------------------------------------------------------
step("Alt+Ы ends the program")
key("alt+Cyrillic_yeru")

sys.exit(report())
