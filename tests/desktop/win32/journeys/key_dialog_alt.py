"""Alt with a letter types nothing in tessaline.exe: in the key dialog (shown
and concealed) Alt+Q, Alt+N and Alt+Y, whose buttons are not offered, leave
the key as typed, and in the text box Alt with a letter or digit no control
takes leaves the text as typed. The access keys still work: Alt+O conceals,
Alt+Y answers Yes once it is offered. The message made with that key is the
Linux tessaline-cli's for the key as typed, so the receiver's key fits."""

import program
from harness import expect, until

KEY = "abcdefghijklmnop"
TEXT = "Gruss aus Koeln"
STRAY = ("alt+q", "alt+n", "alt+y")
# Letters and a digit that no control of the main window takes.
UNTAKEN = ("alt+z", "alt+j", "alt+1")


def copied(journey, window, *select):
    """What the keys select in the focused field, copied to the clipboard."""
    journey.keys(window, *select)
    journey.set_clipboard(program.SENTINEL)
    journey.keys(window, "ctrl+c")
    held = until(lambda: (lambda text: text if text != program.SENTINEL else None)(journey.clipboard()),
                 "the field's text on the clipboard")
    journey.keys(window, "End")
    return held


def run(journey):
    window = program.start(journey)
    journey.keys(window, "alt+k")
    dialog = until(lambda: (journey.visible_windows(program.KEY_DIALOG) or [None])[0], "the key dialog")
    journey.type(dialog, KEY[:3])
    journey.keys(dialog, *STRAY)
    held = copied(journey, dialog, "Home", "shift+End")
    expect(held == KEY[:3], f"after Alt+Q, Alt+N, Alt+Y the key field holds {held!r}")

    # Concealed, a stray letter could not be seen; shown again, none is there.
    journey.keys(dialog, "alt+o")
    journey.type(dialog, KEY[3:8])
    journey.keys(dialog, *STRAY)
    journey.keys(dialog, "alt+o")
    held = copied(journey, dialog, "Home", "shift+End")
    expect(held == KEY[:8], f"after Alt+Q, Alt+N, Alt+Y while concealed the key field holds {held!r}")

    journey.type(dialog, KEY[8:])
    journey.keys(dialog, "alt+y")
    until(lambda: not journey.visible_windows(program.KEY_DIALOG), "Alt+Y to answer Yes")

    program.click_text_box(journey, window)
    journey.type(window, TEXT[:5])
    journey.keys(window, *UNTAKEN)
    journey.type(window, TEXT[5:])
    shown = program.text_box(journey, window)
    expect(shown == TEXT, f"the text box holds {shown!r}")

    journey.keys(window, "alt+e")
    program.close_box(journey, program.text_table()[147])
    program.close_box(journey, program.text_table()[86])
    message = journey.clipboard()
    expected = program.cli_encrypt(TEXT, KEY)
    expect(program.lf(message) == program.lf(expected), f"the message is not the one for the key {KEY!r}")
