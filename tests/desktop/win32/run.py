"""Runs the Windows journeys under Wine on a private X server:

    python3 run.py BIN_DIR PACKAGE_DIR ARTEFACT_DIR [JOURNEY...]

Without names, every journey of journeys/ runs. Each gets its own copy of
the run's Wine prefix; a failing one leaves ARTEFACT_DIR/<journey>-failure.png.
Ends with "N passed, N failed" and fails when any journey did.
"""

import importlib.util
import os
import sys
import time

# No compiled copies left in the source tree.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
# The helpers every journey on an X server shares live with the Linux ones.
sys.path[:0] = [HERE, os.path.join(os.path.dirname(HERE), "qt", "journeys")]
import harness  # noqa: E402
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
    names = sys.argv[4:] or sorted(f[:-3] for f in os.listdir(JOURNEYS) if f.endswith(".py"))
    run = harness.Run(*sys.argv[1:4])
    passed = failed = 0
    try:
        for name in names:
            started = time.monotonic()
            journey = harness.Journey(name, run)
            ok = False
            try:
                load(name).run(journey)
                ok = True
            except Exception as failure:  # a journey fails for any reason, with its screen
                report_failure(name, failure, journey.screenshot(f"{name}-failure.png"), journey.path("program.log"),
                               "program")
            finally:
                journey.close()
            passed, failed = passed + ok, failed + (not ok)
            print(f"{name}: {'passed' if ok else 'FAILED'} in {time.monotonic() - started:.1f} s", flush=True)
    finally:
        run.close()
    print(f"Windows journeys under Wine: {passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
