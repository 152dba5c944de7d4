"""A decryption that lasts: a 40 MB mail of messages made with another key,
with the person's message quoted at its end. After a moment the busy panel
shows with its Cancel; Esc stops the decryption, and so does the panel's
Cancel, with nothing shown and the text kept; Quit during it stops it and
ends the program."""

import os

from journey import expect, run, until

KEY = "Lantern by the northern gate"
OTHER_KEY = "Lantern by the southern gate"
MAIL_BYTES = 40 * 1024 * 1024


def long_decryption(s):
    app, _ = s.start_decrypting(KEY, "First letter.")
    text = s.table.english

    # Random filler makes every other message differ, as an archive's do.
    other = s.encrypt(OTHER_KEY, os.urandom(2000).hex())
    quoted = "".join("> " + line + "\r\n" for line in s.encrypt(KEY, "Second letter.").splitlines())
    s.set_clipboard(other * (MAIL_BYTES // len(other)) + "On Monday you wrote:\r\n" + quoted)
    app.set_key(OTHER_KEY)
    decrypt = app.wait_focus("push button", text(25))
    for stop in ("Escape", "Cancel", "Quit"):
        app.click(decrypt)
        cancel = app.wait_control("push button", text(607))
        until(lambda: app.focus() is not None and app.focus().name == text(607), "the focus on the panel's Cancel")
        if stop == "Escape":
            s.screenshot("long_decryption-busy.png")
            s.keys(app.main, "Escape")
        elif stop == "Cancel":
            app.click(cancel)
        else:
            app.click(app.control("push button", text(36)))
            expect(app.exit_status() == 0, "the program did not end well after Quit")
            break
        until(lambda: app.control("push button", text(607)) is None, f"the busy panel to go after {stop}")
        expect(list(app.windows()) == [app.main_title], f"after {stop} the windows are {list(app.windows())}")
        box = app.textbox()
        expect(box.text() == "First letter.", f"after {stop} the text box holds {box.text()!r}")
        decrypt = app.wait_focus("push button", text(25))


run("long_decryption", long_decryption)
