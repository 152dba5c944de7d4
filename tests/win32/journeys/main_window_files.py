"""Load and Save in tessaline.exe through the system's file dialogs: a
Windows-1252 file with umlauts is loaded into the text box, and Save writes
the text box to a new file with the same bytes (the text box keeps no line
break after the last line)."""

import os
import time

import program
from harness import expect, until

CONTENTS = "Grüße aus Köln\r\nZweite Zeile\r\n".encode("cp1252")


def choose(journey, window, keys, path):
    """Presses the button by its access key and answers its file dialog."""
    before = set(journey.visible_windows("."))
    journey.keys(window, keys)
    dialog = until(lambda: [w for w in journey.visible_windows(".") if w not in before] or None,
                   "the file dialog")[0]
    time.sleep(0.5)
    journey.keys(dialog, "ctrl+a")
    journey.type(dialog, path)
    journey.keys(dialog, "Return")


def run(journey):
    os.makedirs(journey.drive_c("files"))
    with open(journey.drive_c("files", "brief.txt"), "wb") as f:
        f.write(CONTENTS)
    window = program.start(journey)
    choose(journey, window, "alt+l", "C:\\files\\brief.txt")

    # Save follows the text box's content on the clock's tick, once a second.
    time.sleep(1.5)
    choose(journey, window, "alt+s", "C:\\files\\kopie.txt")
    saved = journey.drive_c("files", "kopie.txt")
    until(lambda: os.path.exists(saved) and os.path.getsize(saved) >= len(CONTENTS) - 2, "the saved file")
    time.sleep(0.5)
    with open(saved, "rb") as f:
        written = f.read()
    expect(written.rstrip(b"\r\n") == CONTENTS.rstrip(b"\r\n"), f"the saved file holds {written!r}")
