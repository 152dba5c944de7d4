"""The enlarged text box of tessaline.exe: it opens over the main window with
the text typed there, takes more text, and Close hands the whole text back
to the main window's text box."""

import time

import program
from harness import expect, until

CLOSE = 101
TITLE = 853
ADDED = "zweite Zeile, größer"


def type_line(journey, large, line, attempts=3):
    """Types line into the enlarged box's current, empty line and returns what
    that line then holds. xdotool's mapping of a character outside ASCII can
    miss Wine on a busy machine: the line is then typed again; a character the
    program itself drops is dropped on every attempt, and the caller sees it."""
    held = None
    for _ in range(attempts):
        program.type_text(journey, large, line)
        journey.keys(large, "shift+Home")
        journey.set_clipboard(program.SENTINEL)
        journey.keys(large, "ctrl+c")
        held = until(lambda: (lambda text: text if text != program.SENTINEL else None)(journey.clipboard()),
                     "the enlarged box's line on the clipboard")
        if held == line:
            break
        journey.keys(large, "Delete")
    journey.keys(large, "End")
    return held


def run(journey):
    window = program.start(journey)
    program.click_text_box(journey, window)
    journey.type(window, "Erste Zeile")
    # Enlarge follows the text box's content on the clock's tick, once a second.
    time.sleep(1.5)
    journey.keys(window, "alt+g")
    title = "^" + program.text_table()[TITLE] + "$"
    large = until(lambda: journey.visible_windows(title) or None, "the enlarged text box")[0]
    journey.keys(large, "ctrl+End", "Return")
    typed = type_line(journey, large, ADDED)
    expect(typed == ADDED, f"the enlarged text box's new line holds {typed!r}")
    journey.keys(large, f"alt+{program.text_table()[CLOSE][1].lower()}")
    until(lambda: not journey.visible_windows(title), "the enlarged text box to close")
    shown = program.text_box(journey, window)
    expect(shown == "Erste Zeile\n" + ADDED, f"the text box holds {shown!r}")
