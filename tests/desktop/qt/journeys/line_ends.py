"""Line breaks typed into the window reach the message as CR LF: two typed
lines, encrypted with the access key, decrypt with tessaline-cli to the text
with CR LF as the message holds it (--keep-line-ends) and to a Linux text
file otherwise, and the message is byte for byte the one tessaline-cli makes of
the same text from a CR LF file and from an LF file."""

from journey import expect, run

KEY = "Lantern by the northern gate"
LINES = ["Dear Ann,", "the crate arrives on Tuesday."]


def line_ends(s):
    app = s.start_main_window()
    app.set_key(KEY)
    app.click(app.textbox())
    s.type(app.main, "\n".join(LINES))
    s.keys(app.main, f"alt+{s.table.access_key(24)}")
    for _ in range(2):  # encrypted, then the size on the clipboard
        app.dismiss(app.wait_dialog())
    message = s.clipboard()
    expect(message and message.endswith("\r\n"), f"the clipboard holds {message!r} after Encrypt")

    key_file = s.path("key.txt")
    with open(key_file, "w", encoding="utf-8") as f:
        f.write(KEY)
    decrypted = s.cli("decrypt", "--key-file", key_file, "--clipboard", "--keep-line-ends")
    expect(decrypted == "\r\n".join(LINES).encode("ascii"),
           f"tessaline-cli decrypts the window's message to {decrypted!r}")
    as_file = s.cli("decrypt", "--key-file", key_file, "--clipboard")
    expect(as_file == "".join(line + "\n" for line in LINES).encode("ascii"),
           f"tessaline-cli writes the window's message as {as_file!r}")

    for name, ending in (("crlf.txt", b"\r\n"), ("lf.txt", b"\n")):
        # As an editor saves it: the last line closed by a line end too.
        with open(s.path(name), "wb") as f:
            f.write(ending.join(line.encode("ascii") for line in LINES) + ending)
        from_file = s.cli("encrypt", "--key-file", key_file, s.path(name))
        expect(from_file == message.encode("ascii"),
               f"tessaline-cli encrypt of {name} differs from the window's message")
    kept = s.cli("encrypt", "--key-file", key_file, "--keep-line-ends", s.path("lf.txt"))
    expect(kept != message.encode("ascii"), "--keep-line-ends still gave the CR LF message")


run("line_ends", line_ends)
