"""A wrong key: the failure message appears and the text box of decrypt mode
keeps the message decrypted before."""

from journey import expect, run

KEY = "Lantern by the northern gate"
OTHER_KEY = "Lantern by the southern gate"


def wrong_key(s):
    app, decrypt = s.start_decrypting(KEY, "First letter.")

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
