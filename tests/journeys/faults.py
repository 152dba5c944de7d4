"""Start-up faults, each in a copy of the program folder: without the engine
library, and with a damaged text table. Each shows its message and the
program ends with a non-zero status once the message is closed."""

import os
import shutil

from journey import expect, run, until


def fails_at_start(s, folder, what):
    """Starts the copy in folder; returns the text of the one message it shows
    after checking that closing it ends the program with a non-zero status."""
    app = s.start(folder)
    title = until(lambda: next(iter(app.windows()), None), f"a message {what}")
    text = "\n".join(c.name for c in app.controls(title) if c.role == "label")
    # The box may have no title of its own; it is the program's only window.
    window = until(lambda: s.x_window(app.pid), f"the X window of the message {what}")
    s.screenshot(f"faults-{os.path.basename(folder)}.png")
    s.keys(window, "Return")
    status = app.exit_status()
    expect(status != 0, f"the program ended with status 0 {what}")
    return text


def faults(s):
    def copy(name, leave_out):
        folder = s.path(name)
        os.mkdir(folder)
        for item in ("tessaline", "libtsn.so", "tsn_e.dat"):
            if item != leave_out:
                shutil.copy2(os.path.join(s.bin, item), folder)
        return folder

    text = fails_at_start(s, copy("no-engine", "libtsn.so"), "without the engine library")
    expect(text.strip(), "the message without the engine library is empty")

    # A line that is not an entry, after the header and a few good entries.
    damaged = copy("damaged-table", None)
    table = os.path.join(damaged, "tsn_e.dat")
    with open(table, encoding="utf-8") as f:
        lines = f.read().split("\n")
    bad_line = next(i for i, line in enumerate(lines) if line[:1].isdigit()) + 3
    lines.insert(bad_line - 1, "this line is not an entry")
    with open(table, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    text = fails_at_start(s, damaged, "with a damaged text table")
    expect(str(bad_line) in text, f"the message does not name line {bad_line}: {text!r}")


run("faults", faults)
