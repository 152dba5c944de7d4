"""Decryption in tessaline.exe: a message made by the Linux tessaline-cli is
put on the clipboard, decrypt mode chosen and Decrypt pressed; the text box
then holds exactly the text. A message made with another key is refused
with the error box and leaves the text alone."""

import program
from harness import expect

KEY = "correct horse battery staple"
OTHER_KEY = "a different key of some length"
# The title of the box that says a message could not be decrypted.
ERROR_TITLE = 13
TEXT = "Grüße aus Köln\r\nZweite Zeile: äöü ß"


def run(journey):
    window = program.start(journey)
    program.set_key(journey, window, KEY)
    table = program.text_table()

    journey.set_clipboard(program.cli_encrypt(TEXT, KEY))
    journey.keys(window, "alt+y")  # decrypt mode
    journey.keys(window, "alt+d")  # Copy message from clipboard and decrypt
    program.close_box(journey, table[52])
    shown = program.text_box(journey, window)
    expect(shown == program.lf(TEXT), f"the text box holds {shown!r}")

    journey.set_clipboard(program.cli_encrypt("not for this key", OTHER_KEY))
    journey.keys(window, "alt+d")
    program.close_box(journey, table[ERROR_TITLE])
    shown = program.text_box(journey, window)
    expect(shown == program.lf(TEXT), f"after the wrong key the text box holds {shown!r}")
