"""A quoted reply in tessaline.exe: the message the Linux tessaline-cli made
of a text with umlauts and a line break comes back the way a mail program
quotes it in a reply: a reply header above, every line behind "> ", the
quoted lines broken again at the mail program's width, a signature below.
Only the tolerant search finds it there (the Linux tessaline-cli without it
does not); the text box then holds exactly the text. The same reply with
another key set says that a message was found that does not decrypt with
this key (an error box, not the notice that no message is there), and the
text box stays as it was."""

import textwrap

import program
from harness import expect

KEY = "correct horse battery staple"
OTHER_KEY = "a different key of some length"
TEXT = "Grüße aus Köln\r\nZweite Zeile: äöü ß"
# A message's lines are too short for a quote to break them at the usual 72
# columns; a narrow composer window breaks them, which is the harder case.
WIDTH = 44
DECRYPTION_TITLE = 52
ERROR_TITLE = 13


def quoted_reply(message):
    lines = ["On Fri, 11 Dec 2026 at 18:02, Ann Weber <ann.weber@example.org> wrote:"]
    for line in message.splitlines():
        lines += textwrap.wrap(line, WIDTH, initial_indent="> ", subsequent_indent="> ",
                               break_long_words=True, break_on_hyphens=False) or [">"]
    lines += ["", "Thanks, it arrived in one piece.", "", "-- ", "Tom Berger", "Harbour Office, Quay 4"]
    return "\n".join(lines) + "\n"


def run(journey):
    message = program.cli_encrypt(TEXT, KEY)
    reply = quoted_reply(message)
    expect(sum(line.startswith(">") for line in reply.splitlines()) > len(message.splitlines()),
           "the reply breaks no quoted line")
    expect(program.lf(program.cli_decrypt(reply, KEY)) == program.lf(TEXT),
           "the Linux tessaline-cli does not read the reply")
    expect(program.with_key_file(KEY, lambda path: program.linux_cli("decrypt", "--no-tolerant", "-k", path,
                                                                     stdin=reply.encode())).returncode != 0,
           "the reply is found without the tolerant search")
    table = program.text_table()
    window = program.start(journey)
    program.set_key(journey, window, KEY)

    journey.set_clipboard(reply)
    journey.keys(window, "alt+y")  # decrypt mode
    journey.keys(window, "alt+d")  # Copy message from clipboard and decrypt
    program.close_box(journey, table[DECRYPTION_TITLE])
    shown = program.text_box(journey, window)
    expect(shown == program.lf(TEXT), f"the text box holds {shown!r}")

    program.set_key(journey, window, OTHER_KEY, press="alt+k")
    journey.set_clipboard(reply)
    journey.keys(window, "alt+d")
    program.close_box(journey, table[ERROR_TITLE])
    shown = program.text_box(journey, window)
    expect(shown == program.lf(TEXT), f"after the wrong key the text box holds {shown!r}")
