"""Plays the journeys of table.py through a driver and tells each one's
outcome: passed, FAILED, waiting (fails while the mend it names has not
landed) or PASSES WHILE MARKED WAITING (the marker is to go), which fails
the run as a failure does."""

import os
import time

import table


def play(driver, journey):
    """Runs journey's steps on driver; raises at the first step not met."""
    for number, step in enumerate(journey.steps, 1):
        kind, *args = step
        try:
            getattr(driver, kind)(*args)
        except Exception as failure:
            raise type(failure)(f"step {number} {step}: {failure}") from failure


def outcome(program, journey, ran):
    """ran() plays the journey and returns None or the failure's words;
    returns (line for the report, whether the run fails)."""
    started = time.monotonic()
    failure = ran()
    took = f"in {time.monotonic() - started:.1f} s"
    waits = journey.waits.get(program)
    if failure is None and waits is None:
        return f"{journey.name}: passed {took}", False
    if failure is None:
        return f"{journey.name}: PASSES WHILE MARKED WAITING for {waits}: remove the marker {took}", True
    if waits is None:
        return f"{journey.name}: FAILED {took}: {failure}", True
    return f"{journey.name}: waiting for {waits} (expected failure: {failure}) {took}", False


def selected(names):
    chosen = [j for j in table.JOURNEYS if not names or j.name in names]
    unknown = set(names) - {j.name for j in chosen}
    if unknown:
        raise SystemExit(f"no journey named {', '.join(sorted(unknown))}")
    return chosen


def idle_seconds():
    """TSN_IDLE_SECONDS=N: after each journey, the CPU its program uses over
    N seconds of idling in the state the journey left, as a figure for the
    benchmark (bench/desktop/journeys_idle_cpu), never a check."""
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
