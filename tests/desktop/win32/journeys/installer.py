"""The installer as a person's silent installation uses it: installed into a
folder of the prefix, the installed programs start from there, and the silent
uninstallation leaves nothing of it behind: no file, no Start-menu entry, no
uninstall entry, no settings and no registry key left empty."""

import filecmp
import glob
import os
import re

from harness import expect, until

UNINSTALL_PARENT = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall"
UNINSTALL_KEY = UNINSTALL_PARENT + r"\Tessaline"
# The program's settings: the publisher's name, then the product code.
SETTINGS_PARENT = r"HKCU\Software\Tessaline Project"
SETTINGS_KEY = SETTINGS_PARENT + r"\TSNL"
# A space in the folder, as in most people's profile folders: every path the
# installer writes has to be quoted right.
FOLDER = r"C:\Tessaline Journey\Programs"


def the_package(journey):
    setups = glob.glob(os.path.join(journey.run.packages, "tessaline-*-setup.exe"))
    expect(len(setups) == 1, f"expected one installer in {journey.run.packages}, found {setups}")
    version = re.fullmatch(r"tessaline-(.+)-setup\.exe", os.path.basename(setups[0])).group(1)
    portable = os.path.join(journey.run.packages, f"tessaline-{version}")
    expect(os.path.isdir(portable), f"the portable folder {portable} is missing")
    return setups[0], version, portable


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)


def drive_c_paths(journey):
    """Every file and folder of drive C:, less the temporary folders, where
    the uninstaller runs a copy of itself, and less the compiled device
    descriptions (windows/inf/*.pnf) that Wine writes on its own when the
    first program it starts reads the input devices."""
    found = set()
    root = journey.drive_c()
    for d, dirs, files in os.walk(root):
        rel = os.path.relpath(d, root)
        if re.search(r"(^|/)(temp|Temp)(/|$)", rel):
            continue
        names = dirs + files
        if rel.lower() == os.path.join("windows", "inf"):
            names = [name for name in names if not name.lower().endswith(".pnf")]
        found.update(os.path.join(rel, name) for name in names)
    return found


def shell(journey, command_line, timeout=120):
    """Runs a command line word for word, as a batch file holds it (so that
    no quoting of ours comes between), and waits until every process it
    started has ended: the uninstaller returns at once and lets a copy of
    itself do the work."""
    with open(journey.drive_c("journey.bat"), "w", encoding="ascii", newline="\r\n") as batch:
        batch.write("@echo off\n" + command_line + "\nexit /b %errorlevel%\n")
    result = journey.wine("cmd", "/c", r"C:\journey.bat", timeout=timeout)
    journey.wait_idle(timeout)
    os.remove(journey.drive_c("journey.bat"))
    expect(result.returncode == 0, f"{command_line} ended with {result.returncode}: "
           + (result.stdout + result.stderr).decode(errors="replace"))
    return result


def start_installed_programs(journey, folder, version):
    installed = os.listdir(journey.unix_path(folder))
    started = []
    if "tessaline-cli.exe" in installed:
        cli = folder + r"\tessaline-cli.exe"
        result = journey.wine(cli, "--version")
        expect(result.returncode == 0, f"the installed tessaline-cli.exe --version ended with {result.returncode}: "
               + result.stderr.decode(errors="replace"))
        # The programs name their version as major, ".", minor and "9".
        major, minor = version.split(".")[:2]
        shown = f"{major}.{minor}9"
        expect(re.search(rf"\b{re.escape(shown)}\b", result.stdout.decode(errors="replace")),
               f"tessaline-cli.exe --version does not name {shown}: {result.stdout!r}")
        # A round trip through the installed engine library.
        key = journey.drive_c("journey-key.txt")
        with open(key, "w", encoding="ascii") as f:
            f.write("a journey's key of more than sixteen letters")
        text = b"Dear reader,\r\nthis went through the installed tsn.dll.\r\nRegards"
        encrypted = journey.wine(cli, "encrypt", "--key-file", r"C:\journey-key.txt", stdin=text)
        expect(encrypted.returncode == 0, "the installed tessaline-cli.exe could not encrypt: "
               + encrypted.stderr.decode(errors="replace"))
        decrypted = journey.wine(cli, "decrypt", "--key-file", r"C:\journey-key.txt", stdin=encrypted.stdout)
        expect(decrypted.returncode == 0, "the installed tessaline-cli.exe could not decrypt its own message: "
               + decrypted.stderr.decode(errors="replace"))
        # A Windows text file: CR LF, the last line ended too.
        expect(decrypted.stdout == text + b"\r\n", f"the round trip gave {decrypted.stdout!r}")
        os.remove(key)
        started.append("tessaline-cli.exe")
    if "tessaline.exe" in installed:
        journey.start(folder + r"\tessaline.exe")
        until(lambda: journey.visible_windows("^Tessaline"), "the installed application's main window")
        # Ended with the prefix's other processes, before the uninstallation.
        journey.wine("taskkill", "/im", "tessaline.exe")
        journey.wait_idle()
        started.append("tessaline.exe")
    return started


def choose_german(journey):
    """Saves the language as the program does when German is chosen."""
    result = journey.wine("reg", "add", SETTINGS_KEY, "/v", "Language", "/t", "REG_SZ", "/d", "DE", "/f")
    expect(result.returncode == 0, "could not save the language: " + result.stderr.decode(errors="replace"))


def expect_registry_clean(journey, had_uninstall_parent):
    expect(not journey.registry_key_exists(UNINSTALL_KEY), "the uninstall entry is still there")
    expect(journey.registry_key_exists(UNINSTALL_PARENT) == had_uninstall_parent,
           "the uninstallation left the list of uninstall entries empty" if not had_uninstall_parent
           else "the uninstallation removed the list of uninstall entries")
    expect(not journey.registry_key_exists(SETTINGS_PARENT), "the uninstallation left the program's settings key "
           f"(language {journey.registry_value(SETTINGS_KEY, 'Language')!r})")


def run(journey):
    setup, version, portable = the_package(journey)
    before = drive_c_paths(journey)
    had_uninstall_parent = journey.registry_key_exists(UNINSTALL_PARENT)

    # /D must come last and unquoted: the command line goes to the
    # installer as the shell would pass it.
    windows_setup = "Z:" + setup.replace("/", "\\")
    shell(journey, f'"{windows_setup}" /S /D={FOLDER}')

    target = journey.unix_path(FOLDER)
    expect(os.path.isdir(target), f"nothing was installed into {FOLDER}")
    expected = files_under(portable) + ["uninstall.exe"]
    expect(files_under(target) == sorted(expected),
           f"installed {files_under(target)}, expected {sorted(expected)}")
    for name in files_under(portable):
        expect(filecmp.cmp(os.path.join(portable, name), os.path.join(target, name), shallow=False),
               f"the installed {name} differs from the package's")

    expect(journey.registry_value(UNINSTALL_KEY, "InstallLocation") == FOLDER, "the uninstall entry names "
           f"{journey.registry_value(UNINSTALL_KEY, 'InstallLocation')!r}, not the folder")
    expect(journey.registry_value(UNINSTALL_KEY, "DisplayVersion") == version, "the uninstall entry's version")
    quiet = journey.registry_value(UNINSTALL_KEY, "QuietUninstallString")
    expect(quiet == f'"{FOLDER}\\uninstall.exe" /S', f"the quiet uninstall command is {quiet!r}")

    shortcut = os.path.join(journey.start_menu_programs(), "Tessaline.lnk")
    has_app = "tessaline.exe" in files_under(portable)
    expect(os.path.exists(shortcut) == has_app,
           "a Start-menu entry without the application" if not has_app else "no Start-menu entry")

    started = start_installed_programs(journey, FOLDER, version)
    print(f"installed {', '.join(files_under(portable))}; started from there: {', '.join(started) or 'none built'}")

    # Uninstalled the way the system's settings do it silently, after the
    # person chose German: a silent uninstallation takes the settings too.
    choose_german(journey)
    shell(journey, quiet)
    until(lambda: not os.path.exists(target), f"the uninstaller to remove {FOLDER}")
    expect(not os.path.exists(shortcut), "the Start-menu entry is still there")
    expect_registry_clean(journey, had_uninstall_parent)
    left = sorted(drive_c_paths(journey) - before)
    expect(not left, f"the uninstallation left {left}")

    # Into the default folder, the user's own programs folder, where the
    # person then keeps a file of their own: the uninstallation removes
    # everything it installed and leaves that file where it is.
    shell(journey, f'"{windows_setup}" /S')
    default = journey.registry_value(UNINSTALL_KEY, "InstallLocation")
    expect(default and re.fullmatch(r"C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Tessaline", default, re.I),
           f"installed by default into {default!r}, not the user's programs folder")
    target = journey.unix_path(default)
    expect(files_under(target) == sorted(expected), f"installed by default {files_under(target)}")
    with open(os.path.join(target, "my notes.txt"), "w") as notes:
        notes.write("mine")
    shell(journey, journey.registry_value(UNINSTALL_KEY, "QuietUninstallString"))
    until(lambda: files_under(target) == ["my notes.txt"], f"the uninstaller to empty {default}")
    expect_registry_clean(journey, had_uninstall_parent)
