"""The enlarged text box of tessaline.exe: it opens over the main window with
the text typed there, takes more text, and Close hands the whole text back
to the main window's text box."""

import time

import program
from harness import expect, until

CLOSE = 101


def run(journey):
    window = program.start(journey)
    program.click_text_box(journey, window)
    journey.type(window, "Erste Zeile")
    # Enlarge follows the text box's content on the clock's tick, once a second.
    time.sleep(1.5)
    journey.keys(window, "alt+g")
    caption = program.caption()
    large = until(lambda: [w for w in journey.visible_windows("^" + caption + "$") if w != window] or None,
                  "the enlarged text box")[0]
    journey.keys(large, "ctrl+End", "Return")
    program.type_text(journey, large, "zweite Zeile, größer")
    journey.keys(large, f"alt+{program.text_table()[CLOSE][1].lower()}")
    until(lambda: len(journey.visible_windows("^" + caption + "$")) == 1, "the enlarged text box to close")
    shown = program.text_box(journey, window)
    expect(shown == "Erste Zeile\nzweite Zeile, größer", f"the text box holds {shown!r}")
