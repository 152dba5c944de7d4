"""Files: a UTF-8 file loaded through the Open dialog, encrypted, decrypted
and saved through the Save dialog comes back byte for byte."""

from journey import expect, run

KEY = "Paper boats on a quiet canal"
# Saved text files end their lines in CR LF, so the original does too.
ORIGINAL = "Einkaufsliste für Samstag:\r\n- Äpfel, Birnen, Crème fraîche\r\n- 2 × Brot\r\n\r\nKosten: etwa 25 €\r\n"


def through_file_dialog(app, s, title, path):
    dialog = app.wait_window(title)
    s.type(dialog, path)
    s.keys(dialog, "Return")
    app.wait_closed(title)


def files(s):
    text = s.table.english
    with open(s.path("list.txt"), "wb") as f:
        f.write(ORIGINAL.encode("utf-8"))
    app = s.start_main_window()
    app.set_key(KEY)
    app.click(app.wait_control("push button", text(8)))
    through_file_dialog(app, s, text(42), s.path("list.txt"))
    loaded = app.textbox().text()
    # The file's last line end is not part of the text; Save writes it again.
    expect(loaded == ORIGINAL.removesuffix("\r\n").replace("\r\n", "\n"),
           f"Load gave the text box {loaded!r}")

    app.click(app.wait_control("push button", text(24)))
    for _ in range(2):
        app.dismiss(app.wait_dialog())
    app.click(app.wait_control("radio button", text(2)))
    app.click(app.wait_control("push button", text(25)))
    app.dismiss(app.wait_dialog())
    app.click(app.wait_control("push button", text(9)))
    through_file_dialog(app, s, text(45), s.path("saved.txt"))
    with open(s.path("saved.txt"), "rb") as f:
        saved = f.read()
    expect(saved == ORIGINAL.encode("utf-8"), f"Save wrote {saved!r}")


run("files", files)
