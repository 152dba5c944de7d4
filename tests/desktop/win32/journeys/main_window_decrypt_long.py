"""A long decryption in tessaline.exe: a mail of tens of megabytes, full of
messages made with another key and with the person's message quoted at its
end, so that the tolerant search reads through all of it. While the
decryption runs, a second program (busy_window_probe.exe) finds the window's
busy panel and sees the window answer messages at once. Left to run, the
decryption shows the text; Esc or the panel's Cancel stops it, with nothing
shown and the text kept; a close request stops it and closes the window.

The probe is started before the decryption, as a Wine process takes longer
to start than the search takes to find the person's message; and the
decryptions that are stopped run under the other key, under which no
candidate deciphers and the search reads every view of the mail, so that
they are still running when the probe gets to the panel."""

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


def probe(journey, caption, mode, start=None):
    """Runs the probe to its end, after start() when one is given (the
    probe then waits for the panel while start() runs); returns what it
    said."""
    running = subprocess.Popen(["wine", PROBE, MAIN_WINDOW_CLASS, caption, mode], env=journey.env,
                               cwd=journey.run.bin, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    try:
        if start is not None:
            start()
        out, _ = running.communicate(timeout=4 * WAIT)
    finally:
        if running.poll() is None:
            running.kill()
            running.communicate()
    said = out.decode("utf-8", errors="replace").strip()
    print(f"{mode}: {said}")
    expect(running.returncode == 0, f"the probe ({mode}): {said}")
    return said


def run(journey):
    expect(os.path.exists(os.path.join(journey.run.bin, PROBE)), f"{PROBE} is not built in {journey.run.bin}")
    window = program.start(journey)
    running = journey._children[-1]
    program.set_key(journey, window, KEY)
    table = program.text_table()
    cancel = table[607]
    mail = long_mail()
    journey.set_clipboard(mail)
    journey.keys(window, "alt+y")  # decrypt mode

    # Left to run: found only by the tolerant search, which says so in its box.
    decrypt = lambda: journey.keys(window, "alt+d")  # Copy message from clipboard and decrypt
    probe(journey, cancel, "look", decrypt)
    journey.screenshot("main_window_decrypt_long-busy.png")
    program.close_box(journey, table[52])
    shown = program.text_box(journey, window)
    expect(shown == program.lf(TEXT), f"the text box holds {shown!r}")

    # Stopped by Esc, then by the panel's Cancel: nothing is shown, and the
    # text stays. The text box's text was read through the clipboard.
    program.set_key(journey, window, OTHER_KEY, press="alt+k")
    for stop in ("Escape", "cancel"):
        journey.set_clipboard(mail)
        if stop == "Escape":
            probe(journey, cancel, "look", decrypt)
            journey.keys(window, "Escape")
            # The panel goes once the decryption has ended: a box it brought
            # would be up by then.
            probe(journey, cancel, "settled")
        else:
            probe(journey, cancel, "cancel", decrypt)
        for title in (table[13], table[51], table[52]):
            expect(not journey.visible_windows(f"^{title}$"), f"a box '{title}' after {stop}")
        shown = program.text_box(journey, window)
        expect(shown == program.lf(TEXT), f"after {stop} the text box holds {shown!r}")

    # A close request stops it and closes the window; the program ends.
    journey.set_clipboard(mail)
    probe(journey, cancel, "close", decrypt)
    running.wait(timeout=WAIT)
    expect(running.returncode == 0, f"the program ended with {running.returncode}")
