"""What every journey on a private X server needs, the Linux application's
and the Windows program's under Wine alike: bounded waits, an Xvfb of its
own, key strokes through xdotool, the clipboard through xclip, the screen
kept as a picture, and the report of a failed journey.

The Linux journeys find this module beside them; the Windows journeys'
runner puts this folder on its path.
"""

import os
import signal
import subprocess
import sys
import traceback
import time

# Seconds for anything a person would see appear at once. Generous, because a
# loaded machine can take many seconds to start a program; a passing journey
# never waits this long.
WAIT = 45.0


class JourneyFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise JourneyFailed(message)


def until(probe, what, timeout=WAIT):
    """Polls probe until it returns something truthy; fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise JourneyFailed(f"waited {timeout:.0f} s for {what}")
        time.sleep(0.1)


def start_x_server(log_path):
    """Starts an Xvfb on a display number it picks itself; returns the
    process and the display (":N")."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_end], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(log_path, "w"))
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        end(process)
        raise JourneyFailed("Xvfb did not start")
    return process, f":{number}"


def end(process):
    """Asks a child to end, and makes it end when it will not."""
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Desk:
    """The screen, keys and clipboard as a person reaches them. env is the
    environment of the tools (None: this process's own, DISPLAY included);
    the clipboard's owners join children, for the caller to end."""

    def __init__(self, env, children):
        self.env = env
        self.children = children

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True,
                              timeout=WAIT).stdout

    def search(self, *args):
        """The visible X windows xdotool's search finds with args."""
        return subprocess.run(["xdotool", "search", "--all", "--onlyvisible", *args], env=self.env,
                              capture_output=True, text=True, timeout=WAIT).stdout.split()

    # Qt ignores synthetic events sent to a window, so every key goes to the
    # focused window, and the window is focused first.
    def keys(self, window, *keys):
        self.xdotool("windowfocus", "--sync", window, "key", "--clearmodifiers", "--delay", "40", *keys)

    def type(self, window, text):
        # One line at a time with Return between, so that a line break is the
        # key a person presses.
        for i, line in enumerate(text.split("\n")):
            if i:
                self.keys(window, "Return")
            if line:
                self.xdotool("windowfocus", "--sync", window, "type", "--delay", "40", "--", line)

    def set_clipboard(self, text):
        # xclip stays to serve the selection until another client owns it.
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-i"], env=self.env, stdin=subprocess.PIPE,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.children.append(owner)
        owner.communicate(text.encode("utf-8"), timeout=WAIT)
        until(lambda: self.clipboard() == text, "the clipboard to hold the text")

    def clipboard(self):
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env, capture_output=True,
                                timeout=WAIT)
        return result.stdout.decode("utf-8") if result.returncode == 0 else None

    def picture(self, target, window="root"):
        """Keeps the window (by default the whole screen) as target."""
        subprocess.run(["import", "-window", window, target], env=self.env, capture_output=True, timeout=WAIT)
        return target


def report_failure(name, failure, shot, log, program="application"):
    """Tells why the journey name failed, with the program's output from log
    and where its screen was kept."""
    if isinstance(failure, JourneyFailed):
        print(f"{name}: {failure}", file=sys.stderr)
    else:
        traceback.print_exc()
    if os.path.exists(log):
        print(f"{program} output:\n" + open(log, errors="replace").read(), file=sys.stderr)
    print(f"{name}: screenshot {shot}", file=sys.stderr)
