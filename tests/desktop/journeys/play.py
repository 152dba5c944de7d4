"""Plays the journeys of table.py through a driver and tells each one's
outcome: passed, FAILED, waiting (fails while the mend it names has not
landed) or PASSES WHILE MARKED WAITING (the marker is to go), which fails
the run as a failure does."""

import os
import subprocess
import time

import table
from xsession import WAIT, JourneyFailed, until

# How long a check waits in a journey marked as waiting for a mend of the
# program it runs on: what a program shows comes within a second or two,
# and such a journey is expected to fail there.
WAITING_PATIENCE = 12


class Checks:
    """What both drivers share: their program's name in the table's markers,
    and the wait of a check."""

    PROGRAM = None
    first_size = None

    def window_size(self):
        if self.first_size is None:
            self.first_size = self.main_size()
        self.until(lambda: self.main_size() == self.first_size,
                   f"the window's size {self.first_size} (it is {self.main_size()})")

    def until(self, probe, what):
        marked = self.journey.waits.get(self.PROGRAM)
        return until(probe, what, timeout=WAITING_PATIENCE if marked else WAIT)


def play(driver, journey):
    """Runs journey's steps on driver; raises JourneyFailed at the first
    step the program does not meet. Any other error (a tool missing, the
    program not starting) is the harness's and passes through as it is."""
    for number, step in enumerate(journey.steps, 1):
        kind, *args = step
        try:
            getattr(driver, kind)(*args)
        except JourneyFailed as failure:
            raise JourneyFailed(f"step {number} {step}: {failure}") from failure


def outcome(program, journey, ran):
    """ran() plays the journey and returns None or the exception it ended
    in; returns (line for the report, whether the run fails). Only a step
    the program did not meet is what a waiting journey expects."""
    started = time.monotonic()
    failure = ran()
    took = f"in {time.monotonic() - started:.1f} s"
    waits = journey.waits.get(program)
    if failure is None and waits is None:
        return f"{journey.name}: passed {took}", False
    if failure is None:
        return f"{journey.name}: PASSES WHILE MARKED WAITING for {waits}: remove the marker {took}", True
    if waits is None or not isinstance(failure, JourneyFailed):
        return f"{journey.name}: FAILED {took}: {failure!r}", True
    return f"{journey.name}: waiting for {waits} (expected failure: {failure}) {took}", False


def selected(names):
    chosen = [j for j in table.JOURNEYS if not names or j.name in names]
    unknown = set(names) - {j.name for j in chosen}
    if unknown:
        raise SystemExit(f"no journey named {', '.join(sorted(unknown))}")
    return chosen


def idle_seconds():
    """TSN_IDLE_SECONDS=N: after each journey, the CPU its program uses over
    N seconds of idling in the state the journey left (where it ended, or
    where it failed), as a figure for the benchmark
    (bench/desktop/journeys_idle_cpu.sh), never a check."""
    return float(os.environ.get("TSN_IDLE_SECONDS", "0"))


def idle_cpu(name, pids, seconds):
    """Prints each process's CPU time over seconds as a percent of one core."""
    def ticks(pid):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return None
        return int(fields[11]) + int(fields[12])
    # The last step's own work settles first.
    time.sleep(3)
    before = {p: ticks(pid) for p, pid in pids.items()}
    time.sleep(seconds)
    after = {p: ticks(pid) for p, pid in pids.items()}
    hertz = os.sysconf("SC_CLK_TCK")
    parts = ", ".join(f"{p} {(after[p] - before[p]) / hertz / seconds * 100:.2f} %"
                      if before[p] is not None and after[p] is not None else f"{p} ended"
                      for p in pids)
    print(f"{name}: idle CPU over {seconds:.0f} s after the journey: {parts}", flush=True)


def drag_file(desk, source_program, path, target):
    """Drags the file at path from a second program (journey_drag_source)
    to the screen point target and drops it there, as a person drags a file
    from a file manager."""
    env = dict(desk.env if desk.env is not None else os.environ, QT_QPA_PLATFORM="xcb")
    source = subprocess.Popen([source_program, path], env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # It answers the target after the drop, and ends with the journey.
    desk.children.append(source)
    window = until(lambda: (desk.search("--pid", str(source.pid), "--name", "^journey drag source$")
                                  or [None])[0], "the drag source's window")
    geometry = dict(line.split("=") for line in desk.xdotool("getwindowgeometry", "--shell", window).split())
    x, y = int(geometry["X"]) + 40, int(geometry["Y"]) + 40
    desk.xdotool("mousemove", str(x), str(y), "mousedown", "1")
    # The drag follows the pointer in steps, as a hand moves it, and the
    # target answers each position before the drop.
    steps = 8
    for i in range(1, steps + 1):
        desk.xdotool("mousemove", str(x + (target[0] - x) * i // steps), str(y + (target[1] - y) * i // steps))
        time.sleep(0.1)
    desk.xdotool("mouseup", "1")
