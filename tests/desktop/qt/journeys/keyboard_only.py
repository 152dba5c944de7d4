"""Keyboard only: Return on the focused Key button opens the key dialog, a key
with spaces and mixed case confirmed with Return, a text with accented letters
and line breaks, Tab on out of the text box to Encrypt, Return on it, and its
two messages. The clipboard then holds a message that tessaline-cli decrypts
to exactly the typed text, and that decrypt mode, chosen by its access key,
decrypts with Return on the focused Decrypt button."""

from journey import expect, run

KEY = "  Seven  Ravens over the   Mill Pond "
TEXT = "Grüße aus Zürich!\nÇa va? Déjà vu, naïve façade.\n\nÆrø, Ångström × 3 = 12 €"


def keyboard_only(s):
    app = s.start_main_window()
    text = s.table.english
    # Return presses the focused button, as Space does.
    app.wait_focus("push button", text(110))
    s.keys(app.main, "Return")
    dialog = app.wait_window(f"{text(378)} {text(408)}")
    app.wait_focus("text")
    s.type(dialog, KEY)
    # Return answers the question once it is asked.
    app.wait_control("push button", text(97))
    s.keys(dialog, "Return")
    app.wait_closed(f"{text(378)} {text(408)}")
    # The key is shown as confirmed: trimmed, inner runs of spaces made one.
    shown = " ".join(KEY.split())
    expect([c for c in app.controls() if c.role == "text" and c.text() == shown],
           f"the key field does not show '{shown}'")

    # From the Encrypt button, back to the text box, type, and on to Encrypt.
    app.wait_focus("push button", text(24))
    app.tab_to(app.main, "text", key="shift+Tab", state="multi-line")
    s.type(app.main, TEXT)
    box = app.focus()
    expect(box.text() == TEXT, f"the text box holds {box.text()!r}")
    # Tab leaves the text box and goes on to the buttons below it.
    app.tab_to(app.main, "push button", text(24))
    s.keys(app.main, "Return")
    # Encrypted, and on the clipboard with its size: Return closes each.
    for _ in range(2):
        app.dismiss(app.wait_dialog())

    mail = s.clipboard()
    expect(mail, "the clipboard holds nothing after Encrypt")
    with open(s.path("key"), "w", encoding="utf-8") as f:
        f.write(KEY)
    with open(s.path("mail.txt"), "w", encoding="utf-8", newline="") as f:
        f.write(mail)
    decrypted = s.cli("decrypt", "--key-file", s.path("key"), s.path("mail.txt")).decode("utf-8")
    # The text as a Linux text file: LF line ends, the last line ended too.
    expect(decrypted == TEXT + "\n", f"tessaline-cli decrypted {decrypted!r}")

    # Decrypt mode puts the focus on Decrypt; Return presses it.
    s.keys(app.main, f"alt+{s.table.access_key(2)}")
    app.wait_focus("push button", text(25))
    s.keys(app.main, "Return")
    title = app.wait_dialog()
    said = app.message_box(title)
    expect(said == text(53), f"Decrypt said {said!r}")
    app.dismiss(title)
    shown = app.textbox().text()
    expect(shown == TEXT, f"the decrypt text box shows {shown!r}")


run("keyboard_only", keyboard_only)
