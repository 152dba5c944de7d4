"""First start with no settings: English captions, encrypt mode, no key, and
the focus on the Key button, so that Space opens the key dialog."""

from journey import expect, run


def first_start(s):
    app = s.start_main_window()
    text = s.table.english
    for role, entry in [("radio button", 1), ("radio button", 2), ("push button", 24),
                        ("push button", 25), ("push button", 110), ("push button", 28),
                        ("push button", 36), ("label", 187), ("label", 382)]:
        app.wait_control(role, text(entry))
    expect(app.control("radio button", text(1)).checked, "encrypt mode is not selected")
    expect(not app.control("radio button", text(2)).checked, "decrypt mode is selected")
    # No key: the Hide and Clear buttons of the key panel are not offered.
    expect(app.control("push button", text(379)) is None, "Hide is offered without a key")
    app.wait_focus("push button", text(110))
    s.keys(app.main, "space")
    app.wait_window(f"{text(378)} {text(408)}")


run("first_start", first_start)
