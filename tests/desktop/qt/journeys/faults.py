"""Start-up faults, each in a copy of the program folder: without the engine
library, with an engine library that is empty or lacks the exports, and
with a damaged text table. Each shows its message and the program ends with
a non-zero status once the message is closed. A settings file with a
damaged line is no fault: the saved language still counts."""

import ctypes.util
import glob
import os
import shutil

from journey import expect, run, until


def fails_at_start(s, folder, what):
    """Starts the copy in folder; returns the title and the text of the one
    message it shows after checking that closing it ends the program with a
    non-zero status."""
    app = s.start(folder)
    title = until(lambda: next(iter(app.windows()), None), f"a message {what}")
    text = "\n".join(c.name for c in app.controls(title) if c.role == "label")
    # The box may have no title of its own; it is the program's only window.
    window = until(lambda: s.x_window(app.pid), f"the X window of the message {what}")
    s.screenshot(f"faults-{os.path.basename(folder)}.png")
    s.keys(window, "Return")
    status = app.exit_status()
    expect(status != 0, f"the program ended with status 0 {what}")
    return title, text


def library_without_exports():
    """A real shared library that exports none of the engine's names."""
    name = ctypes.util.find_library("m")
    for folder in ("/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib"):
        found = glob.glob(os.path.join(folder, name))
        if found:
            return found[0]
    raise AssertionError(f"no {name} found")


def faults(s):
    def copy(name, leave_out):
        folder = s.path(name)
        os.mkdir(folder)
        for item in ("tessaline", "libtsn.so", "tsn_e.dat"):
            if item != leave_out:
                shutil.copy2(os.path.join(s.bin, item), folder)
        return folder

    english = s.table.english
    engine_faults = [
        ("no-engine", None, "No such file or directory"),
        ("empty-engine", b"", "file too short"),
        ("engine-without-exports", library_without_exports(), "alb, dalb, oi, eb, db, cob, dcob"),
    ]
    for name, library, detail in engine_faults:
        folder = copy(name, "libtsn.so")
        if isinstance(library, bytes):
            with open(os.path.join(folder, "libtsn.so"), "wb") as f:
                f.write(library)
        elif library:
            shutil.copyfile(library, os.path.join(folder, "libtsn.so"))
        title, text = fails_at_start(s, folder, f"in {name}")
        expect(title == english(360), f"{name}: the title is {title!r}")
        for part in (english(357), os.path.join(folder, "libtsn.so"), detail, english(363)):
            expect(part in text, f"{name}: the message lacks {part!r}: {text!r}")

    # A line that is not an entry, after the header and a few good entries.
    damaged = copy("damaged-table", None)
    table = os.path.join(damaged, "tsn_e.dat")
    with open(table, encoding="utf-8") as f:
        lines = f.read().split("\n")
    bad_line = next(i for i, line in enumerate(lines) if line[:1].isdigit()) + 3
    lines.insert(bad_line - 1, "this line is not an entry")
    with open(table, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    _, text = fails_at_start(s, damaged, "with a damaged text table")
    expect(str(bad_line) in text, f"the message does not name line {bad_line}: {text!r}")

    # German saved, then a line of the settings file damaged: the program
    # still starts in German, and keeps the damaged file beside the new one.
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "Tessaline Project", "TSNL.conf")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    damaged_settings = "[General]\nLanguage=DE\n[broken\n"
    with open(settings, "w", encoding="utf-8") as f:
        f.write(damaged_settings)
    app = s.start_main_window()
    app.wait_control("push button", s.table.german(36))
    s.screenshot("faults-damaged-settings.png")
    app.click(app.wait_control("push button", s.table.german(36)))
    expect(app.exit_status() == 0, "Quit did not end the program with status 0")
    with open(settings, encoding="utf-8") as f:
        expect("Language=DE" in f.read(), "the saved language was not kept")
    with open(settings + ".damaged", encoding="utf-8") as f:
        expect(f.read() == damaged_settings, "the damaged settings file was not kept")


run("faults", faults)
