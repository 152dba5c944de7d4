"""A long decryption in tessaline.exe: a mail of tens of megabytes, full of
messages made with another key and with the person's message quoted at its
end, so that the tolerant search reads through all of it. While the
decryption runs, a second program (busy_window_probe.exe) finds the window
busy, sees it answer messages at once, and asks it twice to close, which it
refuses; then the decrypted text is shown."""

import os
import subprocess

import program
from harness import WAIT, expect

KEY = "correct horse battery staple"
OTHER_KEY = "a different key of some length"
TEXT = "Am Ende des langen Archivs: äöü"
MAIL_BYTES = 40 * 1024 * 1024
PROBE = "busy_window_probe.exe"
MAIN_WINDOW_CLASS = "TessalineMainWindow"


def long_mail():
    # Random filler makes every other message differ, as an archive's do.
    other = program.cli_encrypt(os.urandom(2000).hex(), OTHER_KEY)
    quoted = "".join("> " + line + "\r\n" for line in program.cli_encrypt(TEXT, KEY).splitlines())
    return other * (MAIL_BYTES // len(other)) + "On Monday you wrote:\r\n" + quoted


def run(journey):
    expect(os.path.exists(os.path.join(journey.run.bin, PROBE)), f"{PROBE} is not built in {journey.run.bin}")
    window = program.start(journey)
    program.set_key(journey, window, KEY)
    table = program.text_table()
    journey.set_clipboard(long_mail())
    journey.keys(window, "alt+y")  # decrypt mode

    probe = subprocess.Popen(["wine", PROBE, MAIN_WINDOW_CLASS], env=journey.env, cwd=journey.run.bin,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        journey.keys(window, "alt+d")  # Copy message from clipboard and decrypt
        said, _ = probe.communicate(timeout=4 * WAIT)
    finally:
        if probe.poll() is None:
            probe.kill()
            probe.wait()
    said = said.decode("utf-8", errors="replace").strip()
    print(said)
    expect(probe.returncode == 0, f"the probe of the busy window: {said}")

    # Found only by the tolerant search, which says so in its box.
    program.close_box(journey, table[52])
    shown = program.text_box(journey, window)
    expect(shown == program.lf(TEXT), f"the text box holds {shown!r}")
