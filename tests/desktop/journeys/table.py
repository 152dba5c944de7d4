"""The person's journeys through the main window, written once: each is a
list of steps, and each step is either something the person does or what
the person then sees. Two drivers play them, qt_driver.py against the Linux
program on a private X server and win32_driver.py against tessaline.exe
under Wine; a step that one program does not meet fails that journey there.

Controls are named as the window's design names them; each driver knows
where its program keeps each one. Captions are text-table entries, so that
the same step reads the German window after a language switch.

A journey that waits for a mend on one program carries WAITS[program], a
line saying what it waits for: the run reports it as waiting while it
fails, and fails it once it passes, so that the line is removed then.
"""

from collections import namedtuple

Journey = namedtuple("Journey", "name steps waits")

# Every control a step names: its kind and, for a captioned one, the
# text-table entry of its caption.
CONTROLS = {
    "optEncrypt": ("option", 1),
    "optDecrypt": ("option", 2),
    "cboLanguage": ("list", None),
    "txbText": ("textbox", None),
    "cmdClearTextbox": ("button", 6),
    "cmdCopyFromClipboard": ("button", 7),
    "cmdLoadTextbox": ("button", 8),
    "cmdSaveTextbox": ("button", 9),
    "cmdEnlargeTextbox": ("button", 10),
    "cmdQuickKey": ("button", 110),
    "txbQuickKey": ("keyfield", None),
    "cmdHideShowQuickKey": ("button", 379),
    "cmdClearQuickKey": ("button", 6),
    "cmdEncryptMessage": ("button", 24),
    "cmdDecryptMessage": ("button", 25),
    "cmdHelp": ("button", 28),
    "cmdQuit": ("button", 36),
    "cmdAttachFile": ("button", 14),
    "cmdRemoveFile": ("button", 900),
    "lstAttachedFiles": ("filelist", None),
}


# What the person does.
def keys(*names):
    """Key presses into the window that has the focus (xdotool's names)."""
    return ("keys", names)


def click(control):
    return ("click", control)


def type_text(text):
    """Types text into the main window's text box, which is emptied first."""
    return ("type", text)


def set_key(key):
    """Key, the key typed into the dialog, Return."""
    return ("set_key", key)


def attach(name):
    """Attach, the file of FILES typed into the open dialog."""
    return ("attach", name)


def drop(name):
    """The file of FILES dragged from another program onto the text box."""
    return ("drop", name)


def receive(*names):
    """A message made by the command line with the journey's key, carrying
    the files of FILES named, put on the clipboard; then Decrypt."""
    return ("receive", names)


def language(name):
    """The language list chosen by keyboard, the next ("german") or the
    previous ("english") item taken; captions follow."""
    return ("language", name)


def cancel_key_dialog():
    """The key dialog's Cancel, clicked."""
    return ("cancel_key_dialog",)


# What the person sees.
def focus(control):
    return ("focus", control)


def text(control, expected):
    return ("text", control, expected)


def enabled(control):
    """The control is enabled (some follow the text box on the window's
    one-second clock)."""
    return ("enabled", control)


def key_dialog(shown):
    return ("key_dialog", shown)


def help_window(shown):
    """The help window shows, or is gone."""
    return ("help_window", shown)


def box(title_entry):
    """A message box titled by the entry shows; Return closes it."""
    return ("box", title_entry)


def rows(control, names):
    """The file list (lstAttachedFiles) or the received files' rows
    ("received") show exactly these file names, in this order."""
    return ("rows", control, tuple(names))


def window_size():
    """The main window has the size it had at the first such step."""
    return ("window_size",)


def tab_order(controls):
    """Tab from the control that has the focus reaches each of controls in
    turn and then comes back to the first; Shift+Tab goes the way back."""
    return ("tab_order", tuple(controls))


# The files a journey attaches, drops or receives: name and bytes.
FILES = {
    "Bericht.txt": "Bericht Nr. 7\r\nAlles in Ordnung.\r\n".encode("cp1252"),
    "plan.txt": b"Plan for Thursday\r\n",
    "notes.txt": b"Notes, kept short.\r\n",
    "dropped.txt": "Hello from a dropped file.\r\nZweite Zeile: Grüße.\r\n".encode("utf-8"),
}

KEY = "Seven ravens over the mill pond"

JOURNEYS = [
    # Every control a person needs is reached by Tab alone, in the order of
    # the layout, with a key set and a text typed.
    Journey("tab_order", [
        set_key(KEY),
        focus("cmdEncryptMessage"),
        type_text("A line to send."),
        # Clear, Save and Enlarge follow the text on the window's clock.
        enabled("cmdClearTextbox"),
        enabled("cmdSaveTextbox"),
        enabled("cmdEnlargeTextbox"),
        click("txbText"),
        focus("txbText"),
        tab_order(["txbText", "cmdClearTextbox", "cmdCopyFromClipboard", "cmdLoadTextbox", "cmdSaveTextbox",
                   "cmdEnlargeTextbox", "cmdQuickKey", "cmdHideShowQuickKey", "cmdClearQuickKey",
                   "cmdEncryptMessage", "cmdHelp", "cmdQuit", "cmdAttachFile", "optEncrypt", "cboLanguage"]),
    ], {}),
    # Where the focus is after each action: the start, the key set, the
    # mode switches, Clear by keyboard.
    Journey("focus_after_actions", [
        focus("cmdQuickKey"),
        set_key(KEY),
        focus("cmdEncryptMessage"),
        click("optDecrypt"),
        focus("cmdDecryptMessage"),
        click("optEncrypt"),
        focus("cmdEncryptMessage"),
        type_text("Words to clear."),
        enabled("cmdClearTextbox"),
        click("txbText"),
        keys("Tab"),
        focus("cmdClearTextbox"),
        keys("Return"),
        text("txbText", ""),
        focus("txbText"),
    ], {}),
    # After the box that tells of a decryption the focus is back on Decrypt,
    # ready for the next message.
    Journey("focus_after_decrypt_box", [
        set_key(KEY),
        click("optDecrypt"),
        receive(),
        box(52),
        text("txbText", "Files enclosed."),
        focus("cmdDecryptMessage"),
    ], {}),
    # A click into the empty key field opens the key dialog; its Cancel,
    # clicked, closes it, and the window's mouse is its own again.
    Journey("key_field_click_cancel", [
        click("txbQuickKey"),
        key_dialog(True),
        cancel_key_dialog(),
        key_dialog(False),
        click("txbText"),
        key_dialog(False),
        type_text("Typed after Cancel."),
        text("txbText", "Typed after Cancel."),
        focus("txbText"),
    ], {}),
    # Delete in the list of files to send removes the chosen file.
    Journey("delete_in_attach_list", [
        set_key(KEY),
        attach("plan.txt"),
        attach("notes.txt"),
        rows("lstAttachedFiles", ["plan.txt", "notes.txt"]),
        click("lstAttachedFiles"),
        keys("Home", "Delete"),
        rows("lstAttachedFiles", ["notes.txt"]),
    ], {}),
    # The chosen row stays chosen across a language switch, and Remove
    # takes it out.
    Journey("language_switch_keeps_chosen_row", [
        attach("plan.txt"),
        attach("notes.txt"),
        click("lstAttachedFiles"),
        keys("End"),
        language("german"),
        click("cmdRemoveFile"),
        rows("lstAttachedFiles", ["plan.txt"]),
        language("english"),
    ], {}),
    # The window keeps its size when the language or the mode changes.
    Journey("window_keeps_size", [
        window_size(),
        language("german"),
        window_size(),
        click("optDecrypt"),
        window_size(),
        language("english"),
        window_size(),
    ], {}),
    # F1 released on Help opens the help window; Escape closes it, and the
    # focus is back on Help.
    Journey("help_window_by_keyboard", [
        set_key(KEY),
        focus("cmdEncryptMessage"),
        keys("Tab"),
        focus("cmdHelp"),
        keys("F1"),
        help_window(True),
        keys("Escape"),
        help_window(False),
        focus("cmdHelp"),
    ], {}),
    # Ctrl+Z brings back the text that Clear took.
    Journey("undo_after_clear", [
        type_text("Keep me, please."),
        click("cmdClearTextbox"),
        text("txbText", ""),
        click("txbText"),
        keys("ctrl+z"),
        text("txbText", "Keep me, please."),
    ], {}),
    # A file dropped on the text box is loaded as Load loads it.
    Journey("dropped_file", [
        drop("dropped.txt"),
        text("txbText", "Hello from a dropped file.\nZweite Zeile: Grüße."),
    ], {}),
    # A second message's files replace the first's rows.
    Journey("received_files_two_messages", [
        set_key(KEY),
        click("optDecrypt"),
        receive("Bericht.txt", "plan.txt"),
        box(52),
        rows("received", ["Bericht.txt", "plan.txt"]),
        receive("notes.txt"),
        box(52),
        rows("received", ["notes.txt"]),
        receive(),
        box(52),
        rows("received", []),
    ], {}),
]
