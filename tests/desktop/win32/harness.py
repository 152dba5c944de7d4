"""What the Windows journeys share: a private X server, one Wine prefix made
for the whole run and copied for each journey, real key strokes (xdotool),
the real clipboard (xclip), and a screenshot of the screen for every failure.

A journey is a module of journeys/ with a function run(journey); run.py
starts them:

    python3 run.py BIN_DIR PACKAGE_DIR ARTEFACT_DIR [JOURNEY...]

BIN_DIR holds the Windows build's programs, PACKAGE_DIR the installer and
the portable folder (the windows_package target's output). Every wait is
bounded; a first start of Wine in a new prefix can take a minute.
"""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import time

# The journeys take these from here, with the rest of what they use.
from xsession import WAIT, Desk, JourneyFailed, end, expect, start_x_server, until  # noqa: F401

# Making a prefix starts every part of Wine for the first time.
PREFIX_WAIT = 300.0


def wineserver_program():
    found = shutil.which("wineserver")
    if found:
        return found
    for candidate in ("/usr/lib/wine/wineserver32", "/usr/lib/wine/wineserver"):
        if os.path.exists(candidate):
            return candidate
    raise JourneyFailed("no wineserver: install wine and wine32")


def wine_environment(prefix, display):
    """Wine's environment for prefix: a home of its own beside the prefix, so
    that nothing Wine or a Windows program writes reaches the user's."""
    home = os.path.join(os.path.dirname(prefix), "home")
    os.makedirs(home, exist_ok=True)
    # The server makes its socket folder under TMPDIR and leaves it there:
    # beside the prefix it goes when the prefix does.
    tmp = os.path.join(os.path.dirname(prefix), "tmp")
    os.makedirs(tmp, exist_ok=True)
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all", DISPLAY=display,
               # No Mono or Gecko: nothing here needs them, and Wine would
               # offer to download them on the first start. No menu builder:
               # it would put the installer's shortcuts and icons into the
               # desktop's menus.
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
               HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_DESKTOP_DIR=os.path.join(home, "Desktop"), TMPDIR=tmp)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def stop_wineserver(prefix, display):
    """Stops the prefix's server and waits for it: a server left running
    writes into a folder that is about to go, or into the caller's terminal."""
    env = wine_environment(prefix, display)
    server = wineserver_program()
    subprocess.run([server, "-k"], env=env, capture_output=True, timeout=WAIT)
    subprocess.run([server, "-w"], env=env, capture_output=True, timeout=WAIT)


class XServer:
    """A private Xvfb on a display number it picks itself."""

    def __init__(self, work):
        self.process, self.display = start_x_server(os.path.join(work, "xvfb.log"))

    def close(self):
        end(self.process)


def make_prefix(path, display):
    """A new 32-bit Wine prefix at path, its server stopped so that its
    registry is written out and the folder can be copied."""
    env = wine_environment(path, display)
    result = subprocess.run(["wineboot", "--init"], env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=PREFIX_WAIT)
    if result.returncode != 0 or not os.path.isdir(os.path.join(path, "drive_c")):
        raise JourneyFailed("wineboot could not make a prefix:\n" + result.stderr.decode(errors="replace"))
    subprocess.run([wineserver_program(), "-w"], env=env, capture_output=True, timeout=PREFIX_WAIT)


class Journey(Desk):
    """One journey: its own copy of the run's prefix, on the run's display."""

    def __init__(self, name, run):
        self.name = name
        self.run = run
        self.work = tempfile.mkdtemp(prefix=f"wine-journey-{name}-")
        self.prefix = os.path.join(self.work, "prefix")
        shutil.copytree(run.prefix, self.prefix, symlinks=True)
        self._children = []
        super().__init__(wine_environment(self.prefix, run.display), self._children)

    # Wine and its programs.

    def wine(self, *args, cwd=None, stdin=None, timeout=WAIT):
        """Runs a Windows program to its end; returns the completed process
        (stdout and stderr as bytes)."""
        return subprocess.run(["wine", *args], env=self.env, cwd=cwd, input=stdin,
                              stdin=None if stdin is not None else subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)

    def start(self, *args, cwd=None):
        """Starts a Windows program and leaves it running."""
        process = subprocess.Popen(["wine", *args], env=self.env, cwd=cwd, stdin=subprocess.DEVNULL,
                                   stdout=open(self.path("program.log"), "a"), stderr=subprocess.STDOUT)
        self._children.append(process)
        return process

    def wait_idle(self, timeout=WAIT):
        """Waits until every Windows process of the prefix has ended (the
        server ends a moment after the last of them)."""
        subprocess.run([wineserver_program(), "-w"], env=self.env, capture_output=True, timeout=timeout)

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def unix_path(self, windows_path):
        """A path on the prefix's C: drive as a Linux path."""
        match = re.fullmatch(r"[Cc]:\\(.*)", windows_path)
        expect(match, f"{windows_path} is not on drive C:")
        return self.drive_c(*[p for p in match.group(1).split("\\") if p])

    def registry_value(self, key, value):
        """The data of a registry value as `reg query` prints it, or None
        when the key or value is missing."""
        result = self.wine("reg", "query", key, "/v", value)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode("utf-8", errors="replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[0] == value and parts[1].startswith("REG_"):
                return parts[2] if len(parts) == 3 else ""
        return None

    def registry_key_exists(self, key):
        return self.wine("reg", "query", key).returncode == 0

    def start_menu_programs(self):
        """The current user's Start-menu programs folder in the prefix."""
        found = glob.glob(self.drive_c("users", "*", "AppData", "Roaming", "Microsoft", "Windows",
                                       "Start Menu", "Programs"))
        expect(found, "the prefix has no Start-menu programs folder")
        return found[0]

    # The screen, keys and clipboard, as a person reaches them.

    def x_window(self, title):
        """The visible X window titled exactly title, or None."""
        found = self.search("--name", "^" + re.escape(title) + "$")
        return found[0] if found else None

    def visible_windows(self, title_pattern):
        """The visible X windows whose title matches the regular expression."""
        return self.search("--name", title_pattern)

    def wait_window(self, title, timeout=WAIT):
        return until(lambda: self.x_window(title), f"the window '{title}'", timeout)

    def screenshot(self, name):
        return self.picture(os.path.join(self.run.artefacts, name))

    def path(self, name):
        return os.path.join(self.work, name)

    def close(self):
        for child in reversed(self._children):
            end(child)
        stop_wineserver(self.prefix, self.run.display)
        shutil.rmtree(self.work, ignore_errors=True)


class Run:
    """One run of journeys: the display, the prefix they copy, the folders."""

    def __init__(self, bin_dir, package_dir, artefacts):
        self.bin = os.path.abspath(bin_dir)
        self.packages = os.path.abspath(package_dir)
        self.artefacts = os.path.abspath(artefacts)
        os.makedirs(self.artefacts, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix="wine-run-")
        self.prefix = os.path.join(self.work, "prefix")
        self.x = None
        try:
            self.x = XServer(self.work)
            self.display = self.x.display
            started = time.monotonic()
            make_prefix(self.prefix, self.display)
            print(f"Wine prefix made in {time.monotonic() - started:.1f} s", flush=True)
        except BaseException:
            self.close()
            raise

    def close(self):
        if os.path.isdir(self.prefix) and self.x is not None:
            stop_wineserver(self.prefix, self.x.display)
        if self.x is not None:
            self.x.close()
        shutil.rmtree(self.work, ignore_errors=True)
