"""The message outlives the window: on an X server without a clipboard
manager, Encrypt and then Quit leave the message on the clipboard, where
another program (xclip) still reads it after the application has ended; and
it stays there until another program takes the clipboard."""

import os

from journey import expect, run, until

KEY = "Lantern by the northern gate"
TEXT = "Meet me at the harbour at six."


def clipboard_after_quit(s):
    app = s.start_main_window()
    app.set_key(KEY)
    app.click(app.textbox())
    s.type(app.main, TEXT)
    s.keys(app.main, f"alt+{s.table.access_key(24)}")
    for _ in range(2):  # encrypted, then the size on the clipboard
        app.dismiss(app.wait_dialog())
    message = s.clipboard()
    expect(message == s.encrypt(KEY, TEXT), f"the clipboard holds {message!r} after Encrypt")

    app.click(app.wait_control("push button", s.table.english(36)))
    expect(app.exit_status() == 0, "Quit did not end the program with status 0")
    after = s.clipboard()
    expect(after == message, f"after Quit the clipboard holds {after!r}")

    # Another program's text replaces it, and the process that kept the
    # message ends rather than linger.
    s.set_clipboard("other text")
    until(lambda: not keepers(os.environ["DISPLAY"]),
          "the message's keeper to end after another program took the clipboard")


def keepers(display):
    """The processes that keep a clipboard on display: clipboard helpers
    whose environment names it."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.path.basename(os.readlink(f"/proc/{pid}/exe")) != "tessaline-clipboard":
                continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                if f"DISPLAY={display}".encode() in f.read().split(b"\0"):
                    found.append(pid)
        except OSError:  # gone meanwhile, or another user's
            continue
    return found

run("clipboard_after_quit", clipboard_after_quit)
