"""Load and Save in tessaline.exe through the system's file dialogs: a
Windows-1252 file with umlauts is loaded into the text box, and Save writes
the text box to a new file with the same bytes (the text box keeps no line
break after the last line). A UTF-8 file with letters Windows-1252 cannot
hold is saved as UTF-8 behind a byte-order mark, and loads back whole."""

import os
import time

import program
from harness import expect, until

CONTENTS = "Grüße aus Köln\r\nZweite Zeile\r\n".encode("cp1252")
BEYOND = "Łódź ł"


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


def saved_bytes(journey, window, name, least):
    """Saves the text box as C:\\files\\name; returns the file's bytes."""
    # Save follows the text box's content on the clock's tick, once a second.
    time.sleep(1.5)
    choose(journey, window, "alt+s", "C:\\files\\" + name)
    saved = journey.drive_c("files", name)
    until(lambda: os.path.exists(saved) and os.path.getsize(saved) >= least, "the saved file")
    time.sleep(0.5)
    with open(saved, "rb") as f:
        return f.read()


def run(journey):
    os.makedirs(journey.drive_c("files"))
    with open(journey.drive_c("files", "brief.txt"), "wb") as f:
        f.write(CONTENTS)
    window = program.start(journey)
    choose(journey, window, "alt+l", "C:\\files\\brief.txt")

    written = saved_bytes(journey, window, "kopie.txt", len(CONTENTS) - 2)
    expect(written.rstrip(b"\r\n") == CONTENTS.rstrip(b"\r\n"), f"the saved file holds {written!r}")

    with open(journey.drive_c("files", "lodz.txt"), "wb") as f:
        f.write((BEYOND + "\r\n").encode("utf-8"))
    choose(journey, window, "alt+l", "C:\\files\\lodz.txt")
    expected = b"\xef\xbb\xbf" + (BEYOND + "\r\n").encode("utf-8")
    written = saved_bytes(journey, window, "lodz-kopie.txt", len(expected))
    expect(written == expected, f"the saved file holds {written!r}")
    # Loaded (after another text, so that the box holds what the saved file
    # gave) and saved again: the same bytes, so the text came back whole and
    # the mark did not become part of it.
    choose(journey, window, "alt+l", "C:\\files\\brief.txt")
    choose(journey, window, "alt+l", "C:\\files\\lodz-kopie.txt")
    again = saved_bytes(journey, window, "lodz-wieder.txt", len(expected))
    expect(again == expected, f"loaded and saved again, the file holds {again!r}")
