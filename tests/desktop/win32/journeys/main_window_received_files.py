"""A file that comes with a message in tessaline.exe: the message, made by the
Linux tessaline-cli with a file attached, is decrypted; the file's row offers
Save, and the file saved through the save dialog holds exactly the bytes
that were sent."""

import os
import tempfile
import time

import program
from harness import expect, until

KEY = "correct horse battery staple"
CONTENTS = "Rechnung Nr. 7\r\nBetrag: 12,50\r\n".encode("cp1252")
# Row 0's Save button, in pixels of the client area at 96 dots per inch:
# the design's twips (225, 5050) and half its size.
SAVE_BUTTON = ("55", "348")


def attached_message():
    with tempfile.TemporaryDirectory() as folder:
        attachment = os.path.join(folder, "rechnung.txt")
        with open(attachment, "wb") as f:
            f.write(CONTENTS)
        return program.with_key_file(KEY, lambda key: program.linux_cli(
            "encrypt", "-k", key, "--attach", attachment, stdin=b"Anbei die Rechnung.")).stdout.decode("ascii")


def run(journey):
    window = program.start(journey)
    program.set_key(journey, window, KEY)
    message = attached_message()
    expect(message, "the Linux tessaline-cli made no message")
    journey.set_clipboard(message)
    journey.keys(window, "alt+y", "alt+d")
    program.close_box(journey, program.text_table()[52])

    os.makedirs(journey.drive_c("received"))
    before = set(journey.visible_windows("."))
    journey.xdotool("mousemove", "--window", window, *SAVE_BUTTON, "click", "1")
    dialog = until(lambda: [w for w in journey.visible_windows(".") if w not in before] or None,
                   "the save dialog")[0]
    time.sleep(0.5)
    journey.keys(dialog, "ctrl+a")
    journey.type(dialog, "C:\\received\\rechnung.txt")
    journey.keys(dialog, "Return")
    saved = journey.drive_c("received", "rechnung.txt")
    until(lambda: os.path.exists(saved) and os.path.getsize(saved) == len(CONTENTS), "the saved file")
    with open(saved, "rb") as f:
        expect(f.read() == CONTENTS, "the saved file differs from the one sent")
