"""A wrong key: the failure message appears and the text box of decrypt mode
keeps the message decrypted before."""

from journey import expect, run

KEY = "Lantern by the northern gate"
OTHER_KEY = "Lantern by the southern gate"


def wrong_key(s):
    app = s.start_main_window()
    text = s.table.english
    app.set_key(KEY)
    app.click(app.wait_control("radio button", text(2)))
    decrypt = app.wait_focus("push button", text(25))

    s.set_clipboard(s.encrypt(KEY, "First letter."))
    app.click(decrypt)
    app.dismiss(app.wait_dialog())
    box = app.textbox()
    expect(box.text() == "First letter.", f"the text box holds {box.text()!r} after decrypting")

    s.set_clipboard(s.encrypt(OTHER_KEY, "Second letter, for someone else."))
    app.click(decrypt)
    title = app.wait_dialog()
    message = app.message_box(title)
    s.screenshot("wrong_key-message.png")
    app.dismiss(title)
    expect(message, "the failure message is empty")
    box = app.textbox()
    expect(box.text() == "First letter.", f"the text box holds {box.text()!r} after the wrong key")


run("wrong_key", wrong_key)
