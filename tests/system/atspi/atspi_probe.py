#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Quorlix developers

"""Watches one process over AT-SPI, as a screen reader does, and reports on standard output.

Usage: atspi_probe.py PID. Prints "ready" once it listens (once the program is on the accessibility
desktop, or after 20 s), then one JSON line per event of that process (showing, name and description
changes). A line "find NAME" on standard input answers with the role of the first accessible of the
process that has that name.
"""
import json
import sys

import pyatspi
from gi.repository import GLib

pid = int(sys.argv[1])
EVENTS = [
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
]


def say(record):
    print(json.dumps(record), flush=True)


def describe(accessible):
    try:
        return {"role": accessible.getRoleName(), "name": accessible.name, "description": accessible.description}
    except Exception as error:  # the object may be gone already
        return {"role": "", "name": "", "description": "", "error": str(error)}


def on_event(event):
    try:
        if event.host_application is None or event.host_application.get_process_id() != pid:
            return
    except Exception as error:
        print("probe: an event of unknown origin: %s %s" % (event.type, error), file=sys.stderr, flush=True)
        return
    record = {"event": event.type, "detail": event.detail1}
    record.update(describe(event.source))
    # A change carries the new value, as a screen reader reads it: the object asked afterwards may
    # still answer from the listener's cache of the old one.
    changed = event.type.rpartition(":accessible-")[2]
    if event.type.startswith("object:property-change:") and isinstance(event.any_data, str):
        record[changed] = event.any_data
    say(record)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def find(node, name, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if node.name == name:
            return node
        for index in range(node.childCount):
            found = find(node.getChildAtIndex(index), name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line:
        pyatspi.Registry.stop()
        return False
    command, _, argument = line.strip().partition(" ")
    if command == "find":
        found = find(application(), argument)
        say({"find": argument, "found": found is not None, **(describe(found) if found else {})})
    return True


def listen_once_registered(tries=[400]):
    # A program learns which events listeners want when it registers, and of later listeners by
    # signal: listening from before its registration is complete can go unheard by it for good. So
    # the probe listens once the program is on the desktop, as a screen reader that ran first would be.
    tries[0] -= 1
    if application() is None and tries[0] > 0:
        return True
    for kind in EVENTS:
        pyatspi.Registry.registerEventListener(on_event, kind)
    say("ready")
    return False


GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
GLib.timeout_add(50, listen_once_registered)
pyatspi.Registry.start()
