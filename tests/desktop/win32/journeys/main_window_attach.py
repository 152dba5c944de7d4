"""Sending a file from tessaline.exe: a file with bytes outside ASCII and an
umlaut in its name is attached through the open dialog, a text is typed and
encrypted; the Linux tessaline-cli decrypts the message to the same text and
saves the file under its name with its bytes. Remove takes the file out
again; a file over the limit is refused in the program's box; the next
message carries none."""

import os
import tempfile
import time

import program
from harness import expect, until

KEY = "correct horse battery staple"
TEXT = "Anbei der Bericht."
FOLDER = "ausgehend"
NAME = "Bericht Köln.bin"
CONTENTS = bytes([0x00, 0x7F, 0x80, 0xC4, 0xE4, 0xFF, 0x0D, 0x0A, 0x1A]) + "Grüße".encode("cp1252")
# More than the 2,048 KB all files of a message may hold together.
TOO_LARGE = "gross.bin"


def put_file(journey, name=NAME, contents=CONTENTS):
    os.makedirs(journey.drive_c(FOLDER), exist_ok=True)
    with open(journey.drive_c(FOLDER, name), "wb") as f:
        f.write(contents)
    return f"C:\\{FOLDER}\\{name}"


def attach(journey, window, path):
    """Attach (its access key), the path typed into the open dialog."""
    before = set(journey.visible_windows("."))
    journey.keys(window, "alt+t")
    dialog = until(lambda: [w for w in journey.visible_windows(".") if w not in before] or None,
                   "the open dialog")[0]
    time.sleep(0.5)
    journey.keys(dialog, "ctrl+a")
    program.type_text(journey, dialog, path)
    journey.keys(dialog, "Return")
    until(lambda: dialog not in journey.visible_windows("."), "the open dialog to close")


def encrypt(journey, window):
    """Encrypt; the message from the clipboard, once both of the program's
    notices (that it encrypted, and the message's size) are closed."""
    journey.set_clipboard(program.SENTINEL)
    journey.keys(window, "alt+e")
    program.close_box(journey, program.text_table()[147])
    program.close_box(journey, program.text_table()[86])
    message = journey.clipboard()
    expect(message and message != program.SENTINEL, "the clipboard holds no message")
    return message


def decrypted(message, folder):
    """The text the Linux tessaline-cli reads from message, with the files
    it carries saved into folder."""
    result = program.with_key_file(KEY, lambda key: program.linux_cli(
        "decrypt", "--keep-line-ends", "-k", key, "--save-attachments", folder, stdin=message.encode()))
    expect(result.returncode == 0, "the Linux tessaline-cli could not decrypt: " + result.stderr.decode())
    return result.stdout.decode("utf-8")


def run(journey):
    window = program.start(journey)
    program.set_key(journey, window, KEY)
    path = put_file(journey)
    typed = program.type_into_text_box(journey, window, TEXT)
    expect(typed == TEXT, f"the text box holds {typed!r}")
    attach(journey, window, path)

    message = encrypt(journey, window)
    with tempfile.TemporaryDirectory() as folder:
        expect(program.lf(decrypted(message, folder)) == TEXT, "the message does not decrypt to the typed text")
        saved = os.listdir(folder)
        expect(saved == [NAME], f"the message carried {saved}, not {NAME!r}")
        with open(os.path.join(folder, NAME), "rb") as f:
            expect(f.read() == CONTENTS, "the file that arrived differs from the one attached")

    # The file is still chosen in the list; Remove takes it out.
    journey.keys(window, "alt+m")
    attach(journey, window, put_file(journey, TOO_LARGE, b"x" * (2048 * 1024 + 1)))
    program.close_box(journey, program.text_table()[14].replace("&", ""))
    message = encrypt(journey, window)
    with tempfile.TemporaryDirectory() as folder:
        expect(program.lf(decrypted(message, folder)) == TEXT, "the second message does not decrypt to the text")
        expect(os.listdir(folder) == [], f"the message after Remove still carried {os.listdir(folder)}")
