"""The help window of tessaline.exe: Help opens it beside the main window
with the help text of the current language, and Escape hides it again."""

import program
from harness import expect, until

HELP_FOR = 100
FIRST_PARAGRAPH = 801
LAST_PARAGRAPH = 817


def run(journey):
    table = program.text_table()
    window = program.start(journey)
    journey.keys(window, "alt+h")
    title = f"{table[HELP_FOR]} {program.caption().rsplit(' ', 1)[0]}"
    help_window = journey.wait_window(title)
    # The help text is read-only but can be selected and copied.
    journey.keys(help_window, "Tab", "ctrl+Home", "ctrl+shift+End")
    journey.set_clipboard(program.SENTINEL)
    journey.keys(help_window, "ctrl+c")
    text = until(lambda: (lambda t: t if t != program.SENTINEL else None)(journey.clipboard()), "the help text")
    expect(text.startswith(table[FIRST_PARAGRAPH]), f"the help window shows: {text[:200]!r}")
    expect(text.rstrip().endswith(table[LAST_PARAGRAPH]), f"the help window ends: {text[-200:]!r}")
    journey.keys(help_window, "Escape")
    until(lambda: not journey.x_window(title), "the help window to close")
