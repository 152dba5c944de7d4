"""A concealed key, as a screen reader meets it: the key field reports itself
as a password field and does not read the key out; unticking the box gives
back a plain field with the key in it."""

from journey import expect, run

KEY = "Nobody reads this one aloud"


def concealed_key(s):
    app = s.start_main_window()
    text = s.table.english
    title = f"{text(378)} {text(408)}"
    app.wait_focus("push button", text(110))
    s.keys(app.main, "space")
    dialog = app.wait_window(title)
    app.tab_to(dialog, "check box", text(37))
    s.keys(dialog, "space")
    app.tab_to(dialog, "password text", key="shift+Tab")
    s.type(dialog, KEY)
    app.wait_control("push button", text(97), title)
    field = app.focus()
    expect(KEY not in field.text(), "the concealed key field reads the key out")

    app.tab_to(dialog, "check box", text(37))
    s.keys(dialog, "space")
    field = app.tab_to(dialog, "text", key="shift+Tab")
    expect(field.text() == KEY, f"the key field holds {field.text()!r} once shown")


run("concealed_key", concealed_key)
