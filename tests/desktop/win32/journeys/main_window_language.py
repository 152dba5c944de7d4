"""The language of tessaline.exe: German chosen in the language list is kept
in the registry, under the program's settings key, and the next start speaks
German from the first window on (the key dialog's caption)."""

import program
from harness import expect, until

SETTINGS_KEY = r"HKCU\Software\Tessaline Project\TSNL"


def run(journey):
    table = program.text_table()
    window = program.start(journey)
    # The label's access key reaches the list beside it.
    journey.keys(window, "alt+a", "Down")
    until(lambda: journey.registry_value(SETTINGS_KEY, "Language") == "DE", "the language DE in the registry")
    journey.keys(window, "alt+b")  # Quit, in German now
    journey.wait_idle()

    window = program.start(journey)
    journey.keys(window, "Return")  # the focus is on the Key button
    german_title = program.text_table(column=2)[378]
    until(lambda: journey.visible_windows("^" + german_title + " "), "the key dialog in German")
    expect(not journey.visible_windows("^" + table[378] + " "), "the key dialog speaks English")
