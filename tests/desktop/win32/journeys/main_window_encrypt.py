"""tessaline.exe's first start and an encryption: the caption, the focus on
the Key button (Return opens the key dialog), a key, a text with umlauts and
a line break typed into the text box, Encrypt and its two boxes; the
clipboard holds exactly the message the Linux tessaline-cli makes from the
same text and key, and that decrypts to the typed text."""

import program
from harness import expect

KEY = "correct horse battery staple"
TEXT = "Grüße aus Köln\nZweite Zeile: äöü ß"


def run(journey):
    window = program.start(journey)
    program.set_key(journey, window, KEY)
    typed = program.type_into_text_box(journey, window, TEXT)
    expect(typed == TEXT, f"the text box holds {typed!r}")
    journey.keys(window, "alt+e")
    program.close_box(journey, program.text_table()[147])
    program.close_box(journey, program.text_table()[86])

    message = journey.clipboard()
    expect(message, "the clipboard holds no message")
    expected = program.cli_encrypt(TEXT, KEY)
    expect(program.lf(message) == program.lf(expected),
           f"the message differs from the Linux tessaline-cli's:\n{message}\n---\n{expected}")
    expect(program.lf(program.cli_decrypt(message, KEY)) == TEXT, "the message does not decrypt to the typed text")
