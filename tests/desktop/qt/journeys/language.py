"""Language: German chosen in the window stays chosen after Quit and a new
start."""

from journey import expect, run


def captions_are(app, text):
    for role, entry in [("radio button", 1), ("radio button", 2), ("push button", 24),
                        ("push button", 110), ("push button", 36), ("label", 187)]:
        app.wait_control(role, text(entry))


def language(s):
    english, german = s.table.english, s.table.german
    app = s.start_main_window()
    captions_are(app, english)
    # The language box by keyboard: the next item down is German.
    app.tab_to(app.main, "combo box")
    s.keys(app.main, "Down")
    captions_are(app, german)
    app.click(app.wait_control("push button", german(36)))
    expect(app.exit_status() == 0, "Quit did not end the program with status 0")

    app = s.start_main_window()
    captions_are(app, german)
    app.wait_focus("push button", german(110))
    s.screenshot("language-restarted.png")


run("language", language)
