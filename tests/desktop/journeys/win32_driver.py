"""Plays the journeys of table.py against tessaline.exe under Wine, through
the Windows journeys' harness (tests/desktop/win32/run.py gives each its own copy of
the run's prefix): controls are found by their control ids, and what they
show is read by window_probe.exe as another program on the desktop reads
it."""

import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import play  # noqa: E402
import program  # noqa: E402
import table  # noqa: E402
from harness import expect, until  # noqa: E402

MAIN_CLASS = "TessalineMainWindow"
KEY_DIALOG_CLASS = "TessalineKeyDialog"
HELP_CLASS = "TessalineHelp"
# The main window's control ids.
IDS = {
    "optEncrypt": 100, "optDecrypt": 101, "cboLanguage": 103, "txbText": 104, "cmdClearTextbox": 105,
    "cmdCopyFromClipboard": 106, "cmdLoadTextbox": 107, "cmdSaveTextbox": 108, "cmdEnlargeTextbox": 109,
    "cmdEncryptMessage": 112, "cmdDecryptMessage": 113, "cmdHelp": 114, "cmdQuit": 115,
    "cmdQuickKey": 200, "txbQuickKey": 201, "cmdHideShowQuickKey": 202, "cmdClearQuickKey": 203,
    "cmdAttachFile": 400, "cmdRemoveFile": 401, "lstAttachedFiles": 402,
}
RECEIVED_SAVE_IDS = range(300, 303)


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m.group(1), m.group(1)), text)


class Snapshot:
    """What window_probe.exe saw."""

    def __init__(self, output):
        self.tops, self.children, self.rows, self.focus = [], [], [], None
        for line in output.splitlines():
            parts = line.split("\t")
            if parts[0] == "top" and len(parts) == 4:
                self.tops.append({"hwnd": parts[1], "class": parts[2], "title": unescape(parts[3])})
            elif parts[0] == "child" and len(parts) == 11:
                self.children.append({"hwnd": parts[1], "top": parts[2], "id": int(parts[3]), "class": parts[4],
                                      "flags": parts[5], "box": tuple(map(int, parts[6:10])),
                                      "text": unescape(parts[10])})
            elif parts[0] == "row" and len(parts) == 5:
                self.rows.append({"list": parts[1], "selected": parts[3] == "1", "text": unescape(parts[4])})
            elif parts[0] == "focus":
                self.focus = parts[1]

    def top(self, kind):
        return next((t for t in self.tops if t["class"] == kind), None)

    def control(self, top, control_id):
        return next((c for c in self.children if c["top"] == top["hwnd"] and c["id"] == control_id), None)


def plain(caption):
    """A caption as a person reads it: its access-key marker removed."""
    return re.sub(r"&(&|(?=\w))", lambda m: m.group(1), caption)


class Win32Driver(play.Checks):
    PROGRAM = "win32"

    def __init__(self, journey, table_journey):
        self.j = journey
        self.journey = table_journey
        self.column = 1
        self.window = program.start(journey)

    def words(self, entry):
        return plain(program.text_table(self.column)[entry])

    def probe(self):
        result = self.j.wine("window_probe.exe", MAIN_CLASS, cwd=self.j.run.bin)
        return Snapshot(result.stdout.decode("utf-8", errors="replace"))

    def control(self, name, snapshot=None):
        snapshot = snapshot or self.probe()
        found = snapshot.control(snapshot.top(MAIN_CLASS), IDS[name])
        expect(found, f"the main window has no control {name}")
        return found

    def wait_control(self, name, condition, what):
        return self.until(lambda: (lambda c: c if condition(c) else None)(self.control(name)), what)

    def x_window(self):
        """A dialog's X window when one shows, else the main window's."""
        snapshot = self.probe()
        for top in snapshot.tops:
            if top["class"] != MAIN_CLASS and top["title"]:
                found = self.j.x_window(top["title"])
                if found:
                    return found
        return self.window

    def click_at(self, box):
        x, y, width, height = box
        self.j.xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", "1")

    # What the person does.

    def keys(self, names):
        self.j.keys(self.x_window(), *names)

    def click(self, name):
        c = self.wait_control(name, lambda c: "e" in c["flags"] and "v" in c["flags"], f"{name} enabled")
        self.click_at(c["box"])

    def type(self, text):
        held = program.type_into_text_box(self.j, self.window, text.replace("\n", "\r\n"))
        expect(program.lf(held) == text, f"the text box holds {held!r} after typing {text!r}")

    def set_key(self, key):
        self.click("cmdQuickKey")
        dialog = until(lambda: (self.j.visible_windows(f"^{re.escape(self.words(378))} ") or [None])[0],
                       "the key dialog")
        self.j.type(dialog, key)
        time.sleep(0.3)
        self.j.keys(dialog, "Return")
        until(lambda: not self.probe().top(KEY_DIALOG_CLASS), "the key dialog to close")

    def attach(self, name):
        path = self.file(name)
        before = set(self.j.visible_windows("."))
        self.click("cmdAttachFile")
        dialog = until(lambda: [w for w in self.j.visible_windows(".") if w not in before] or None,
                       "the open dialog")[0]
        time.sleep(0.5)
        self.j.keys(dialog, "ctrl+a")
        program.type_text(self.j, dialog, path)
        self.j.keys(dialog, "Return")
        until(lambda: dialog not in self.j.visible_windows("."), "the open dialog to close")

    def drop(self, name):
        self.file(name)
        x, y, width, height = self.control("txbText")["box"]
        play.drag_file(self.j, os.path.join(program.linux_bin(), "journey_drag_source"),
                       self.j.drive_c("journeys", name), (x + width // 2, y + height // 2))

    def receive(self, names):
        folder = self.j.path("outgoing")
        os.makedirs(folder, exist_ok=True)
        args = []
        for name in names:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(table.FILES[name])
            args += ["--attach", os.path.join(folder, name)]
        result = program.with_key_file(table.KEY, lambda key: program.linux_cli(
            "encrypt", "-k", key, *args, stdin=b"Files enclosed."))
        expect(result.returncode == 0, "the Linux tessaline-cli could not encrypt: " + result.stderr.decode())
        self.j.set_clipboard(result.stdout.decode("ascii"))
        self.click("cmdDecryptMessage")

    def language(self, name):
        letter = re.search(r"&(\w)", program.text_table(self.column)[187]).group(1).lower()
        self.j.keys(self.window, f"alt+{letter}")
        self.focus("cboLanguage")
        self.j.keys(self.window, "Down" if name == "german" else "Up")
        self.column = 2 if name == "german" else 1
        self.wait_control("cmdEncryptMessage", lambda c: plain(c["text"]) == self.words(24), "the captions")

    def cancel_key_dialog(self):
        snapshot = self.probe()
        dialog = snapshot.top(KEY_DIALOG_CLASS)
        expect(dialog, "no key dialog shows")
        cancel = next((c for c in snapshot.children if c["top"] == dialog["hwnd"]
                       and plain(c["text"]) == self.words(184) and "v" in c["flags"]), None)
        expect(cancel, "the key dialog shows no Cancel")
        self.click_at(cancel["box"])

    # What the person sees.

    def main_size(self):
        geometry = dict(line.split("=") for line in self.j.xdotool("getwindowgeometry", "--shell",
                                                                      self.window).split())
        return int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def focus(self, name):
        def where():
            snapshot = self.probe()
            c = next((c for c in snapshot.children if c["hwnd"] == snapshot.focus), None)
            return c, snapshot
        self.until(lambda: (lambda c, s: c is not None and c["id"] == IDS[name]
                       and c["top"] == s.top(MAIN_CLASS)["hwnd"])(*where()),
              f"the focus on {name} (it is on {where()[0]})")

    def text(self, name, expected):
        self.wait_control(name, lambda c: program.lf(c["text"]) == expected, f"{name} to hold {expected!r}")

    def enabled(self, name):
        self.wait_control(name, lambda c: "e" in c["flags"], f"{name} to be enabled")

    def key_dialog(self, shown):
        self.until(lambda: bool(self.probe().top(KEY_DIALOG_CLASS)) == shown,
              f"the key dialog {'shown' if shown else 'closed'}")
        if not shown:
            # A click that opens it again opens it at once.
            time.sleep(1.5)
            expect(not self.probe().top(KEY_DIALOG_CLASS), "the key dialog opened again")

    def help_window(self, shown):
        self.until(lambda: bool(self.probe().top(HELP_CLASS)) == shown,
                   f"the help window {'shown' if shown else 'closed'}")

    def box(self, entry):
        program.close_box(self.j, self.words(entry))

    def rows(self, name, names):
        def shown():
            snapshot = self.probe()
            if name == "received":
                found, take = [], False
                for c in snapshot.children:
                    if take:
                        found.append(c["text"])
                    take = c["id"] in RECEIVED_SAVE_IDS and "v" in c["flags"]
            else:
                lists = [c["hwnd"] for c in snapshot.children if c["id"] == IDS[name] and "v" in c["flags"]]
                found = [r["text"] for r in snapshot.rows if r["list"] in lists]
            return tuple(n for n in found if n in table.FILES)
        self.until(lambda: shown() == names, f"the rows {names} (shown: {shown()})")

    def tab_order(self, names):
        self.focus(names[0])
        for key, order in (("Tab", names[1:] + names[:1]), ("shift+Tab", tuple(reversed(names)))):
            for name in order:
                self.j.keys(self.window, key)
                self.focus(name)

    def file(self, name):
        os.makedirs(self.j.drive_c("journeys"), exist_ok=True)
        with open(self.j.drive_c("journeys", name), "wb") as f:
            f.write(table.FILES[name])
        return f"C:\\journeys\\{name}"


def programs(prefix):
    """tessaline.exe's process and the prefix's wineserver, by pid."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                environment = f.read().split(b"\0")
            with open(f"/proc/{pid}/comm") as f:
                name = f.read().strip()
        except OSError:
            continue
        if b"WINEPREFIX=" + prefix.encode() in environment and (
                name == "tessaline.exe" or name.startswith("wineserver")):
            found[name] = int(pid)
    return found


def rows():
    """The table's journeys as the Windows runner takes them: name and a
    function of the runner's journey."""
    def runner(table_journey):
        def run(journey):
            try:
                play.play(Win32Driver(journey, table_journey), table_journey)
            finally:
                # In the state the journey left, where it ended or failed.
                if play.idle_seconds():
                    play.idle_cpu(f"{table_journey.name} (Windows)", programs(journey.prefix), play.idle_seconds())
        return run
    return [(f"shared_{j.name}", j, runner(j)) for j in table.JOURNEYS]
