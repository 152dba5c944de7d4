"""A received mail: the whole mail (greeting, the message, signature) on the
clipboard, decrypt mode, Decrypt; the text box shows the original text, and
Save, with the path typed into the file dialog, writes it to a file."""

from journey import expect, run

KEY = "Quiet harbour, seven lanterns"
ORIGINAL = "Dear Ada,\nthe meeting moves to Thursday, 10:30.\nBring the blue folder.\n\nGreetings, Ben"


def received_mail(s):
    block = s.encrypt(KEY, ORIGINAL).replace("\r\n", "\n")
    mail = f"Hello Ada,\n\nhere is the note we spoke about.\n\n{block}\n-- \nBen Carter\nHarbour Office\n"
    s.set_clipboard(mail)

    app = s.start_main_window()
    text = s.table.english
    app.set_key(KEY)
    app.click(app.wait_control("radio button", text(2)))
    app.wait_focus("push button", text(25))
    s.keys(app.main, "space")
    title = app.wait_dialog()
    said = app.message_box(title)
    expect(said == text(53), f"Decrypt said {said!r}")
    app.dismiss(title)
    shown = app.textbox().text()
    expect(shown == ORIGINAL, f"the text box shows {shown!r}")

    app.click(app.wait_control("push button", text(9)))
    save = app.wait_window(text(45))
    s.type(save, s.path("letter.txt"))
    s.keys(save, "Return")
    app.wait_closed(text(45))
    with open(s.path("letter.txt"), "rb") as f:
        saved = f.read()
    # Saved text files end each line, the last one too, in CR LF.
    expected = (ORIGINAL.replace("\n", "\r\n") + "\r\n").encode("utf-8")
    expect(saved == expected, f"Save wrote {saved!r}")


run("received_mail", received_mail)
