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
import traceback

# No compiled copies left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

JOURNEYS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "journeys")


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
                shot = journey.screenshot(f"{name}-failure.png")
                if isinstance(failure, harness.JourneyFailed):
                    print(f"{name}: {failure}", file=sys.stderr)
                else:
                    traceback.print_exc()
                log = journey.path("program.log")
                if os.path.exists(log):
                    print("program output:\n" + open(log, errors="replace").read(), file=sys.stderr)
                print(f"{name}: screenshot {shot}", file=sys.stderr)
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
