"""Every action of the main window is reachable by keyboard, in the order of
the layout, each control Tab reaches has a name, an access key opens the key
dialog, and Escape leaves it without touching the key."""

from journey import expect, run

KEY = "Seven ravens over the mill pond"


def reading_order(controls):
    """Rows from top to bottom, each from left to right; controls whose
    vertical centres lie within half a control's height share a row."""
    placed = sorted(((c.box().y + c.box().height / 2, c.box().x, c.box().height, c) for c in controls),
                    key=lambda p: p[0])
    rows = []
    for centre, x, height, c in placed:
        if rows and abs(rows[-1][0] - centre) < height / 2:
            rows[-1][1].append((x, c))
        else:
            rows.append((centre, [(x, c)]))
    return [c for _, row in rows for _, c in sorted(row, key=lambda p: p[0])]


def keyboard_order(s):
    app = s.start_main_window()
    text = s.table.english
    app.set_key(KEY)
    app.wait_focus("push button", text(24))

    cycle = []
    c = app.focus()
    while not (cycle and c.node == cycle[0].node):
        expect(len(cycle) < 40, "Tab does not come back to where it started")
        cycle.append(c)
        c = app.move_focus(app.main, "Tab")
    expected = reading_order(cycle)
    first = cycle.index(expected[0])
    met = cycle[first:] + cycle[:first]
    expect([repr(c) for c in met] == [repr(c) for c in expected],
           f"Tab goes {met}, the layout reads {expected}")

    buttons = [c for c in app.controls(app.main_title)
               if c.role in ("push button", "radio button", "combo box") and "enabled" in c.states]
    # The arrow keys move between the option buttons once Tab reached one.
    radio_reached = any(m.role == "radio button" for m in met)
    missed = [c for c in buttons if not any(c.node == m.node for m in met)
              and not (c.role == "radio button" and radio_reached)]
    expect(not missed, f"no key reaches {missed}")
    nameless = [c for c in met if not c.name]
    expect(not nameless, f"a screen reader gets no name for {nameless}")

    title = f"{text(378)} {text(408)}"
    s.keys(app.main, f"alt+{s.table.access_key(110)}")
    dialog = app.wait_window(title)
    s.type(dialog, "A different key of enough letters")
    s.keys(dialog, "Escape")
    app.wait_closed(title)
    expect(any(c.role == "text" and c.text() == KEY for c in app.controls(app.main_title)),
           "Escape in the key dialog changed the key")


run("keyboard_order", keyboard_order)
