"""Plays the journeys of table.py against the Linux program: one private X
server and session bus for the run, a fresh settings folder and a fresh
start of the program for each journey; controls are found on the
accessibility bus by their role and caption.

    python3 qt_driver.py BIN_DIR ARTEFACT_DIR [JOURNEY...]

Fails when a journey fails, or passes while marked as waiting for a mend; a
failing journey leaves ARTEFACT_DIR/shared-<journey>-qt.png."""

import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path[:0] = [HERE, os.path.join(ROOT, "tests", "desktop", "qt", "journeys")]

import journey as qt  # noqa: E402
import play  # noqa: E402
import table  # noqa: E402
from xsession import JourneyFailed, report_failure, until  # noqa: E402

ROLES = {"option": "radio button", "button": "push button", "list": "combo box"}


class QtDriver(play.Checks):
    PROGRAM = "qt"

    def __init__(self, session, journey):
        self.s = session
        self.journey = journey
        self.words = session.table.english
        # A fresh settings folder: the language and the key list start anew.
        os.environ["XDG_CONFIG_HOME"] = session.path(f"config-{journey.name}")
        self.app = session.start_main_window()

    # Where each control is.

    def control(self, name):
        kind, entry = table.CONTROLS[name]
        app = self.app
        if kind == "textbox":
            return app.textbox()
        if kind == "keyfield":
            return app.wait_control("text", self.words(entry or 110))
        if kind == "filelist":
            return until(lambda: next((c for c in app.controls(app.main_title) if c.role in ("tree table", "table",
                                                                                           "tree", "list")), None),
                         "the list of files to send")
        if entry is None:
            return until(lambda: next((c for c in app.controls(app.main_title) if c.role == ROLES[kind]), None),
                         name)
        # Two buttons with one caption (the text box's Clear and the key's)
        # are told apart by their order in the window, which the table's
        # follows.
        alike = [n for n, c in table.CONTROLS.items() if c == (kind, entry)]
        nth = alike.index(name)
        return until(lambda: (lambda found: found[nth] if len(found) > nth else None)(
            [c for c in app.controls(app.main_title) if c.role == ROLES[kind] and c.name == self.words(entry)]),
            f"{ROLES[kind]} '{self.words(entry)}' ({name})")

    def same(self, a, b):
        if a is None or b is None:
            return False
        box = lambda c: (c.box().x, c.box().y, c.box().width, c.box().height)
        return a.role == b.role and a.name == b.name and box(a) == box(b)

    def window(self):
        """The X window the keys go to: a dialog when one shows, else the
        main window."""
        titles = [t for t in self.app.windows() if t != self.app.main_title]
        return self.app.wait_window(titles[0]) if titles else self.app.main

    # What the person does.

    def keys(self, names):
        self.s.keys(self.window(), *names)

    def click(self, name):
        self.app.click(self.control(name))

    def type(self, text):
        for _ in range(3):
            box = self.app.textbox()
            self.app.click(box)
            self.s.keys(self.app.main, "ctrl+a", "Delete")
            self.s.type(self.app.main, text)
            # A character xdotool lost on a busy machine is typed again.
            if self.app.textbox().text() == text:
                return
        raise JourneyFailed(f"the text box holds {self.app.textbox().text()!r} after typing {text!r}")

    def set_key(self, key):
        self.app.set_key(key)

    def attach(self, name):
        path = self.file(name)
        self.click("cmdAttachFile")
        title = self.app.wait_dialog()
        dialog = self.app.wait_window(title)
        self.s.type(dialog, path)
        self.s.keys(dialog, "Return")
        self.app.wait_closed(title)

    def drop(self, name):
        play.drag_file(self.s, os.path.join(self.s.bin, "journey_drag_source"), self.file(name),
                       self.app.textbox().centre())

    def receive(self, names):
        paths = [self.file(n) for n in names]
        with open(self.s.path("key"), "w", encoding="utf-8") as f:
            f.write(table.KEY)
        args = [a for p in paths for a in ("--attach", p)]
        message = self.s.cli("encrypt", "--key-file", self.s.path("key"), *args,
                             stdin=b"Files enclosed.").decode("ascii")
        self.s.set_clipboard(message)
        self.click("cmdDecryptMessage")

    def language(self, name):
        column = 0 if self.words == self.s.table.english else 1
        self.s.keys(self.app.main, f"alt+{self.s.table.access_key(187, column)}")
        self.focus("cboLanguage")
        self.s.keys(self.app.main, "Down" if name == "german" else "Up")
        self.words = self.s.table.german if name == "german" else self.s.table.english
        self.app.wait_control("push button", self.words(24))

    def cancel_key_dialog(self):
        title = self.key_dialog_title()
        self.app.click(self.app.wait_control("push button", self.words(184), title))

    # What the person sees.

    def main_size(self):
        geometry = dict(line.split("=") for line in self.s.xdotool("getwindowgeometry", "--shell",
                                                                      self.app.main).split())
        return int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def focused(self):
        """The control with the keyboard focus. A list's current row says
        it is focused while the list is not, so a row counts only within a
        focused list."""
        rows = ("table cell", "tree item", "list item")
        focused = [c for c in self.app.controls() if c.focused and not (
            c.role in rows and not (c.parent and c.parent.focused))]
        if not focused:
            return None
        c = focused[-1]
        # A multi-line text box reports the focus on its viewport.
        return c.parent if c.role == "filler" and c.parent and c.parent.role == "text" else c

    def key_dialog_title(self):
        return f"{self.words(378)} {self.words(408)}"

    def focus(self, name):
        wanted = self.control(name)
        self.until(lambda: self.same(self.focused(), wanted), f"the focus on {name} (it is on {self.focused()})")

    def text(self, name, expected):
        control = self.control(name)
        self.until(lambda: control.text() == expected, f"{name} to hold {expected!r} (it holds {control.text()!r})")

    def enabled(self, name):
        from gi.repository import Atspi
        node = self.control(name).node

        def probe():
            node.clear_cache()
            return node.get_state_set().contains(Atspi.StateType.ENABLED)
        until(probe, f"{name} to be enabled")

    def key_dialog(self, shown):
        title = self.key_dialog_title()
        self.until(lambda: (title in self.app.windows()) == shown, f"the key dialog {'shown' if shown else 'closed'}")
        if shown:
            self.app.wait_window(title)
        else:
            self.app.wait_closed(title)

    def help_window(self, shown):
        prefix = f"{self.words(100)} "
        self.until(lambda: any(t.startswith(prefix) for t in self.app.windows()) == shown,
                   f"the help window {'shown' if shown else 'closed'}")

    def box(self, entry):
        self.app.dismiss(self.words(entry))

    def rows(self, name, names):
        def shown():
            if name == "received":
                found = [c.text() for c in self.app.controls(self.app.main_title)
                         if c.role == "text" and "read-only" in c.states and c.name != self.words(110)]
            else:
                found = [c.name for c in self.app.controls(self.app.main_title) if c.role in (
                    "table cell", "tree item", "list item") and c.name]
            return tuple(n for n in found if n in table.FILES)
        self.until(lambda: shown() == names, f"the rows {names} (shown: {shown()})")

    def tab_order(self, names):
        self.focus(names[0])
        for key, order in (("Tab", names[1:] + names[:1]), ("shift+Tab", tuple(reversed(names)))):
            for name in order:
                self.s.keys(self.app.main, key)
                self.focus(name)

    def file(self, name):
        path = self.s.path(name)
        with open(path, "wb") as f:
            f.write(table.FILES[name])
        return path


def main():
    if len(sys.argv) < 3:
        sys.exit(f"usage: {sys.argv[0]} BIN_DIR ARTEFACT_DIR [JOURNEY...]")
    names, sys.argv[3:] = sys.argv[3:], []
    session = qt.Session("shared")
    failed = False
    try:
        for journey in play.selected(names):
            def ran():
                driver = None
                # What the journey starts besides (clipboard owners, a drag
                # source) ends with it.
                started = len(session.children)
                try:
                    driver = QtDriver(session, journey)
                    play.play(driver, journey)
                    return None
                except Exception as failure:  # any failure of a step is the journey's
                    report_failure(journey.name, failure, session.screenshot(f"shared-{journey.name}-qt.png"),
                                   session.path("app.log"))
                    return failure
                finally:
                    # In the state the journey left, where it ended or failed.
                    if driver is not None and play.idle_seconds():
                        play.idle_cpu(f"{journey.name} (Qt)", {"tessaline": driver.app.pid}, play.idle_seconds())
                    for child in reversed(session.children[started:]):
                        qt.end(child)
                    del session.children[started:]
            line, bad = play.outcome("qt", journey, ran)
            failed |= bad
            print(line, flush=True)
    finally:
        session.close()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
