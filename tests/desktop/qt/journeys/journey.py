"""What the journeys share: a private X server, a fresh settings folder, the
built application, real key strokes and mouse clicks, the real clipboard, and
the accessibility tree for what a person sees on the screen.

Each journey script is run as

    python3 JOURNEY.py BIN_DIR ARTEFACT_DIR

It starts its own session bus, which carries the accessibility bus, through
which the application tells what each window holds: the captions, which option is checked, where the
focus is. Reading that instead of internal state keeps the journeys honest:
a caption that never reaches the screen fails them.

Every wait is bounded. When a journey fails, the whole screen is kept as
ARTEFACT_DIR/<journey>-failure.png.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# The journeys take expect and until from here, with the rest of what they use.
from xsession import WAIT, Desk, JourneyFailed, end, expect, report_failure, start_x_server, until  # noqa: F401


class TextTable:
    """The application's own text table, so captions are checked against
    what the application was given, in either language. Texts come as a
    person reads them: a caption's access-key marker ("&Help", "&&" for a
    literal ampersand) is removed, as the accessibility tree removes it."""

    def __init__(self, path):
        self.entries = {}
        with open(path, encoding="utf-8-sig") as table:
            for line in table:
                line = line.rstrip("\r\n")
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                number, english, german = line.split("\t")
                self.entries[int(number)] = (self._unescape(english), self._unescape(german))

    @staticmethod
    def _unescape(text):
        return re.sub(r"\\([nt\\])", lambda m: {"n": "\n", "t": "\t", "\\": "\\"}[m.group(1)], text)

    @staticmethod
    def _plain(text):
        # The table's rule: "&" before a letter or digit marks it, "&&" is
        # one "&", any other "&" (as in a message) stays.
        return re.sub(r"&(&|(?=\w))", lambda m: m.group(1), text)

    def english(self, number):
        return self._plain(self.entries[number][0])

    def german(self, number):
        return self._plain(self.entries[number][1])

    def access_key(self, number, language=0):
        """The letter a caption marks, in lower case, for Alt+letter."""
        found = re.search(r"&(?!&)(\w)", self.entries[number][language].replace("&&", ""))
        if not found:
            raise JourneyFailed(f"entry {number} marks no access key")
        return found.group(1).lower()


class Control:
    """One showing control of the application as the accessibility tree
    reports it."""

    def __init__(self, node, role, name, states, parent=None):
        self.node, self.role, self.name, self.states = node, role, name, states
        self.parent = parent

    def __repr__(self):
        return f"{self.role} '{self.name}'"

    @property
    def focused(self):
        return "focused" in self.states

    @property
    def checked(self):
        return "checked" in self.states

    def text(self):
        from gi.repository import Atspi
        count = Atspi.Text.get_character_count(self.node)
        return Atspi.Text.get_text(self.node, 0, count)

    def box(self):
        from gi.repository import Atspi
        return Atspi.Component.get_extents(self.node, Atspi.CoordType.SCREEN)

    def centre(self):
        box = self.box()
        return box.x + box.width // 2, box.y + box.height // 2


class App:
    """A running tessaline process."""

    def __init__(self, session, process):
        self.session, self.process = session, process
        self._accessible = None
        self.main = self.main_title = None

    @property
    def pid(self):
        return self.process.pid

    def exit_status(self, timeout=WAIT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise JourneyFailed(f"the application did not end within {timeout:.0f} s")

    def _application_node(self):
        from gi.repository import Atspi
        if self._accessible is None:
            desktop = Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                child = desktop.get_child_at_index(i)
                if child is not None and child.get_process_id() == self.pid:
                    self._accessible = child
                    break
        return self._accessible

    def windows(self):
        """The showing top-level windows: {title: node}."""
        from gi.repository import Atspi
        app = self._application_node()
        if app is None:
            return {}
        app.clear_cache()
        shown = {}
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is not None and window.get_state_set().contains(Atspi.StateType.SHOWING):
                shown[window.get_name()] = window
        return shown

    def controls(self, title=None):
        """Every showing control, in the order of the tree; of one window when
        a title is given."""
        from gi.repository import Atspi
        found = []

        def walk(node, parent):
            states = node.get_state_set()
            if not states.contains(Atspi.StateType.SHOWING):
                return
            names = {Atspi.StateType(s).value_nick for s in states.get_states()}
            control = Control(node, node.get_role_name(), node.get_name(), names, parent)
            found.append(control)
            for i in range(node.get_child_count()):
                child = node.get_child_at_index(i)
                if child is not None:
                    walk(child, control)

        for name, window in self.windows().items():
            if title is None or name == title:
                walk(window, None)
        return found

    def control(self, role, name, title=None):
        matches = [c for c in self.controls(title) if c.role == role and c.name == name]
        return matches[0] if matches else None

    def wait_control(self, role, name, title=None):
        return until(lambda: self.control(role, name, title), f"{role} '{name}'")

    def focus(self):
        focused = [c for c in self.controls() if c.focused]
        if not focused:
            return None
        # A multi-line text box reports the focus on its viewport.
        c = focused[-1]
        return c.parent if c.role == "filler" and c.parent and c.parent.role == "text" else c

    def wait_focus(self, role, name=None):
        def probe():
            c = self.focus()
            return c if c and c.role == role and (name is None or c.name == name) else None
        return until(probe, f"the focus on {role} '{name}' (it is on {self.focus()})")

    def wait_window(self, title):
        """Waits for the window titled title to show; returns its X window."""
        until(lambda: title in self.windows(), f"the window '{title}' (showing: {list(self.windows())})")
        return until(lambda: self.session.x_window(self.pid, title), f"the X window '{title}'")

    def wait_closed(self, title):
        until(lambda: title not in self.windows(), f"the window '{title}' to close")
        # A window manager hands the focus back to the main window; Xvfb has
        # none, so the journey does it.
        if self.main is not None:
            self.session.xdotool("windowfocus", "--sync", self.main)

    def wait_dialog(self):
        """Waits for a window other than the main window; returns its title."""
        return until(lambda: next((t for t in self.windows() if t != self.main_title), None),
                     "a dialog or message box")

    def message_box(self, title):
        """Waits for a message box; returns its text."""
        self.wait_window(title)
        labels = [c.name for c in self.controls(title) if c.role == "label" and c.name]
        return "\n".join(labels)

    def dismiss(self, title, key="Return"):
        window = self.wait_window(title)
        self.session.keys(window, key)
        self.wait_closed(title)

    def move_focus(self, window, key):
        """Presses key and returns the control that then has the focus,
        waiting until the focus has left the control that had it."""
        before = self.focus()
        self.session.keys(window, key)
        try:
            return until(lambda: (lambda c: c if c and (before is None or c.node != before.node)
                                  else None)(self.focus()), "", timeout=2)
        except JourneyFailed:
            return self.focus()

    def tab_to(self, window, role, name=None, key="Tab", state=None, limit=30):
        """Moves the focus with key presses, as a person without a mouse does,
        until it reaches the control; fails after limit presses."""
        c = self.focus()
        for _ in range(limit):
            if c and c.role == role and (name is None or c.name == name) and (
                    state is None or state in c.states):
                return c
            c = self.move_focus(window, key)
        raise JourneyFailed(f"{key} never reached {role} '{name}'")

    def textbox(self):
        """The main window's text box: its only multi-line text."""
        return until(lambda: next((c for c in self.controls(self.main_title)
                                   if c.role == "text" and "multi-line" in c.states), None),
                     "the text box")

    def set_key(self, key):
        """Sets the key as a person does: the Key button, the key typed into
        the dialog, Yes."""
        text = self.session.table.english if self.control(
            "push button", self.session.table.english(110)) else self.session.table.german
        self.click(self.wait_control("push button", text(110)))
        title = f"{text(378)} {text(408)}"
        dialog = self.wait_window(title)
        self.session.type(dialog, key)
        self.click(self.wait_control("push button", text(97), title))
        self.wait_closed(title)

    def click(self, control):
        """Clicks the control once it is enabled: some buttons follow the
        text box on the window's one-second timer."""
        from gi.repository import Atspi

        def enabled():
            control.node.clear_cache()
            return control.node.get_state_set().contains(Atspi.StateType.ENABLED)
        until(enabled, f"{control} to be enabled")
        x, y = control.centre()
        self.session.xdotool("mousemove", str(x), str(y), "click", "1")


class Session(Desk):
    """One journey: its own X server, settings folder and artefacts."""

    def __init__(self, name):
        if len(sys.argv) != 3:
            sys.exit(f"usage: {sys.argv[0]} BIN_DIR ARTEFACT_DIR")
        self.name = name
        self.bin = os.path.abspath(sys.argv[1])
        self.artefacts = os.path.abspath(sys.argv[2])
        os.makedirs(self.artefacts, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix=f"journey-{name}-")
        self.table = TextTable(os.path.join(self.bin, "tsn_e.dat"))
        self._children = []
        super().__init__(None, self._children)
        self._start_x_server()
        home = os.path.join(self.work, "home")
        runtime = os.path.join(self.work, "run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        os.environ.update(HOME=home, XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                          XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                          QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LC_ALL="C.UTF-8")
        os.environ.pop("WAYLAND_DISPLAY", None)
        self._start_session_bus()
        import gi
        gi.require_version("Atspi", "2.0")

    def _start_x_server(self):
        xvfb, display = start_x_server(os.path.join(self.work, "xvfb.log"))
        self._children.append(xvfb)
        os.environ["DISPLAY"] = display
        self._map_accented_letters()

    # xdotool types a letter missing from the keyboard map by remapping a key
    # for the moment of the key press; the application may read the map late
    # and lose the letter, and capitals come out in lower case. A person
    # writing these letters has them on the keyboard, so the journeys do too:
    # each gets a spare key, with its capital on Shift.
    ACCENTED = "äöüßàçéèïôøåæñ€×"

    def _map_accented_letters(self):
        keymap = subprocess.run(["xmodmap", "-pke"], capture_output=True, text=True,
                                check=True, timeout=WAIT).stdout
        spare = [int(line.split()[1]) for line in keymap.splitlines() if len(line.split()) == 3]
        if len(spare) < len(self.ACCENTED):
            raise JourneyFailed("the X server's keyboard has too few spare keys")
        def keysym(letter):
            # Latin-1 letters keep their code as key symbol; the euro sign
            # has a legacy symbol of its own.
            return {"€": 0x20AC}.get(letter, ord(letter))

        expressions = []
        for code, letter in zip(spare, self.ACCENTED):
            capital = letter.upper() if len(letter.upper()) == 1 else letter
            expressions += ["-e", f"keycode {code} = {keysym(letter):#x} {keysym(capital):#x}"]
        subprocess.run(["xmodmap", *expressions], check=True, timeout=WAIT)

    def _start_session_bus(self):
        # Started after the settings folders are in place: the accessibility
        # bus it starts on demand keeps its socket under XDG_RUNTIME_DIR, so
        # journeys running side by side never share one.
        read_end, write_end = os.pipe()
        bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={write_end}"],
            pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "dbus.log"), "w"))
        os.close(write_end)
        self._children.append(bus)
        with os.fdopen(read_end) as pipe:
            address = pipe.readline().strip()
        if not address:
            raise JourneyFailed("the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

    def start(self, folder=None, name="tessaline"):
        process = subprocess.Popen([os.path.join(folder or self.bin, name)], stdin=subprocess.DEVNULL,
                                   stdout=open(os.path.join(self.work, "app.log"), "a"),
                                   stderr=subprocess.STDOUT)
        self._children.append(process)
        return App(self, process)

    def start_main_window(self, folder=None):
        """Starts the application and returns it with its main window, which
        is given the input focus as a window manager gives a new window."""
        app = self.start(folder)
        title = until(lambda: next((t for t in app.windows() if t.startswith("Tessaline")), None),
                      "the main window")
        app.main, app.main_title = app.wait_window(title), title
        self.xdotool("windowfocus", "--sync", app.main)
        return app

    def start_decrypting(self, key, first):
        """Starts the application with key set, in decrypt mode, with the
        message of first decrypted into its text box; returns the
        application and its Decrypt button, which has the focus."""
        app = self.start_main_window()
        text = self.table.english
        app.set_key(key)
        app.click(app.wait_control("radio button", text(2)))
        decrypt = app.wait_focus("push button", text(25))
        self.set_clipboard(self.encrypt(key, first))
        app.click(decrypt)
        app.dismiss(app.wait_dialog())
        box = app.textbox()
        expect(box.text() == first, f"the text box holds {box.text()!r} after decrypting")
        return app, decrypt

    def x_window(self, pid, title=None):
        """The X window of process pid titled title, or any of its windows."""
        pattern = "^" + re.escape(title) + "$" if title is not None else ""
        found = self.search("--pid", str(pid), "--name", pattern)
        return found[0] if found else None

    def cli(self, *args, stdin=None):
        return subprocess.run([os.path.join(self.bin, "tessaline-cli"), *args], input=stdin,
                              capture_output=True, timeout=60, check=True).stdout

    def encrypt(self, key, text):
        """The message that tessaline-cli makes of text with key."""
        with open(self.path("cli-key"), "w", encoding="utf-8") as f:
            f.write(key)
        return self.cli("encrypt", "--key-file", self.path("cli-key"),
                        stdin=text.encode("utf-8")).decode("ascii")

    def path(self, name):
        return os.path.join(self.work, name)

    def screenshot(self, name, window="root"):
        return self.picture(os.path.join(self.artefacts, name), window)

    def close(self):
        for child in reversed(self._children):
            end(child)
        shutil.rmtree(self.work, ignore_errors=True)


def run(name, journey):
    """Runs journey(session); on failure keeps a screenshot and the
    application's output, and exits non-zero."""
    started = time.monotonic()
    session = Session(name)
    status = 0
    try:
        journey(session)
    except Exception as failure:  # a journey fails for any reason, with its screen
        status = 1
        report_failure(name, failure, session.screenshot(f"{name}-failure.png"), session.path("app.log"))
    finally:
        session.close()
    print(f"{name}: {'passed' if status == 0 else 'FAILED'} in {time.monotonic() - started:.1f} s")
    sys.exit(status)
