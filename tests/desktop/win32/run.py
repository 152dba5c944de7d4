"""Runs the Windows journeys under Wine on a private X server:

    python3 run.py BIN_DIR PACKAGE_DIR ARTEFACT_DIR [JOURNEY...]

Without names, every journey of journeys/ runs, and every journey of the
table the Linux program shares (tests/desktop/journeys, named shared_*).
Each gets its own copy of the run's Wine prefix; a failing one leaves
ARTEFACT_DIR/<journey>-failure.png. A shared journey marked as waiting for a
mend of this program is reported as waiting while it fails, and fails once
it passes. Ends with "N passed, N failed, N waiting" and fails when any
journey failed.
"""

import importlib.util
import os
import sys

# No compiled copies left in the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
# The helpers every journey on an X server shares live with the Linux ones.
sys.path[:0] = [HERE, os.path.join(os.path.dirname(HERE), "qt", "journeys"),
                os.path.join(os.path.dirname(HERE), "journeys")]
import harness  # noqa: E402
import play  # noqa: E402
import win32_driver  # noqa: E402
from xsession import report_failure  # noqa: E402

JOURNEYS = os.path.join(HERE, "journeys")


def load(name):
    spec = importlib.util.spec_from_file_location(f"journey_{name}", os.path.join(JOURNEYS, f"{name}.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main():
    if len(sys.argv) < 4:
        sys.exit(f"usage: {sys.argv[0]} BIN_DIR PACKAGE_DIR ARTEFACT_DIR [JOURNEY...]")
    own = sorted(f[:-3] for f in os.listdir(JOURNEYS) if f.endswith(".py"))
    shared = {name: (entry, runner) for name, entry, runner in win32_driver.rows()}
    names = sys.argv[4:] or own + list(shared)
    run = harness.Run(*sys.argv[1:4])
    passed = failed = waiting = 0
    try:
        for name in names:
            journey = harness.Journey(name, run)

            def ran():
                try:
                    (shared[name][1] if name in shared else load(name).run)(journey)
                    return None
                except Exception as failure:  # a journey fails for any reason, with its screen
                    report_failure(name, failure, journey.screenshot(f"{name}-failure.png"),
                                   journey.path("program.log"), "program")
                    return failure
                finally:
                    journey.close()
            entry = shared[name][0] if name in shared else play.table.Journey(name, [], {})
            line, bad = play.outcome("win32", entry, ran)
            passed += "passed" in line.split(":")[1] and not bad
            waiting += not bad and "waiting" in line.split(":")[1]
            failed += bad
            print(line, flush=True)
    finally:
        run.close()
    print(f"Windows journeys under Wine: {passed} passed, {failed} failed, {waiting} waiting")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
