"""The Windows front-end's plumbing against the real system under Wine, with
a display: its GoogleTest program (tests/desktop/win32/test_*.cpp), run from the
build's program folder, where the text table lies beside it."""

import os

from harness import expect

TESTS = "win32_plumbing_tests.exe"


def run(journey):
    expect(os.path.exists(os.path.join(journey.run.bin, TESTS)), f"{TESTS} is not built in {journey.run.bin}")
    result = journey.wine(TESTS, "--gtest_brief=1", cwd=journey.run.bin, timeout=300)
    output = (result.stdout + result.stderr).decode("utf-8", errors="replace")
    print(output.strip())
    expect(result.returncode == 0, f"{TESTS} failed under Wine")
