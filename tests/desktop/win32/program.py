"""What the journeys of tessaline.exe share: starting the program from the
build's program folder, its windows by their captions, the message boxes it
shows, and
the Linux build's tessaline-cli to make and read messages with.

The Linux programs are found in TSN_LINUX_BIN (default: the build folder
beside the sources, as scripts/test builds it)."""

import os
import subprocess
import tempfile
import time

from harness import WAIT, expect, until

PROGRAM = "tessaline.exe"
# What the clipboard holds before the program is to copy into it.
SENTINEL = "(nothing copied)"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
KEY_DIALOG = r"^Enter the encryption key "


def text_table(column=1):
    """A column of the text table (1 English, 2 German), by entry number."""
    entries = {}
    with open(os.path.join(ROOT, "core", "text", "tsn_e.dat"), encoding="utf-8-sig") as table:
        for line in table:
            parts = line.rstrip("\r\n").split("\t")
            if len(parts) > column and parts[0].isdigit():
                entries[int(parts[0])] = parts[column]
    return entries


def caption():
    """The main window's caption: display name and version text."""
    version = linux_cli("--version").stdout.decode().split()[-1]
    return f"{text_table()[94]} Vesk {version}"


def linux_bin():
    return os.environ.get("TSN_LINUX_BIN", os.path.join(ROOT, "build", "bin"))


def linux_cli(*args, stdin=b""):
    program = os.path.join(linux_bin(), "tessaline-cli")
    expect(os.access(program, os.X_OK), f"no Linux tessaline-cli at {program} (set TSN_LINUX_BIN)")
    return subprocess.run([program, *args], input=stdin, capture_output=True, timeout=WAIT)


def with_key_file(key, action):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "key")
        with open(path, "w", encoding="utf-8") as f:
            f.write(key + "\n")
        return action(path)


def cli_encrypt(text, key):
    result = with_key_file(key, lambda path: linux_cli("encrypt", "-k", path, stdin=text.encode()))
    expect(result.returncode == 0, "the Linux tessaline-cli could not encrypt: " + result.stderr.decode())
    return result.stdout.decode("ascii")


def cli_decrypt(message, key):
    # The text as the message holds it, as the Windows program shows it.
    result = with_key_file(key, lambda path: linux_cli("decrypt", "--keep-line-ends", "-k", path,
                                                       stdin=message.encode()))
    expect(result.returncode == 0, "the Linux tessaline-cli could not decrypt: " + result.stderr.decode())
    return result.stdout.decode("utf-8")


def lf(text):
    """The X clipboard carries a Windows text's line breaks as LF alone."""
    return text.replace("\r\n", "\n")


def start(journey):
    """Starts the program; returns its main window, once shown."""
    expect(os.path.exists(os.path.join(journey.run.bin, PROGRAM)), f"{PROGRAM} is not built in {journey.run.bin}")
    journey.start(PROGRAM, cwd=journey.run.bin)
    # The first start of Wine's windowing in a prefix takes a while.
    return journey.wait_window(caption(), timeout=120)


def close_box(journey, title):
    """Waits for the message box titled title and closes it with Return."""
    box = journey.wait_window(title)
    journey.keys(box, "Return")
    until(lambda: not journey.x_window(title), f"the box '{title}' to close")


def text_box(journey, window):
    """The text box's whole text, copied out of it with the keyboard."""
    click_text_box(journey, window)
    journey.keys(window, "ctrl+Home", "ctrl+shift+End")
    journey.set_clipboard(SENTINEL)
    journey.keys(window, "ctrl+c")
    return until(lambda: (lambda text: text if text != SENTINEL else None)(journey.clipboard()),
                 "the text box's text on the clipboard")


def type_text(journey, window, text):
    """Types text as journey.type does, but each character outside ASCII on
    its own, with a pause: xdotool maps a spare key to it first, and Wine
    misses a mapping that changes again at once."""
    run = ""
    for character in text + "\0":
        if character == "\0" or ord(character) > 127:
            if run:
                journey.type(window, run)
                run = ""
            if character != "\0":
                journey.xdotool("windowfocus", "--sync", window, "type", "--delay", "200", "--", character)
                time.sleep(0.3)
        else:
            run += character


def type_into_text_box(journey, window, text, attempts=3):
    """Types text into the main window's empty text box and returns what the
    box then holds. A character that xdotool's key mapping lost on the way
    (it happens on a busy machine) is typed again with the whole text, after
    the box is emptied; a program that drops a character itself drops it on
    every attempt, and the caller sees it."""
    held = None
    for _ in range(attempts):
        click_text_box(journey, window)
        journey.keys(window, "ctrl+Home", "ctrl+shift+End", "Delete")
        type_text(journey, window, text)
        held = text_box(journey, window)
        if held == text:
            break
    return held


def click_text_box(journey, window):
    journey.xdotool("mousemove", "--window", window, "60", "60", "click", "1")


def set_key(journey, window, key, press="Return"):
    """press opens the key dialog (Return, with the focus on the Key button as
    after the start; alt+k from anywhere), the key is typed, Return answers
    Yes."""
    journey.keys(window, press)
    dialog = until(lambda: (journey.visible_windows(KEY_DIALOG) or [None])[0], "the key dialog")
    journey.type(dialog, key)
    time.sleep(0.3)
    journey.keys(dialog, "Return")
    until(lambda: not journey.visible_windows(KEY_DIALOG), "the key dialog to close")
