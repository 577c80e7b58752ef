#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Kestrom developers
"""Drives the running program through its accessibility tree (AT-SPI), as a screen reader
or another assistive tool does: on any display server, Wayland included, where no tool can
send keys or clicks to a window. Every wait is bounded.

Usage: atspi_client.py COMMAND ...
  start                         starts the accessibility bus and its registry (D-Bus
                                activation), for a program started after it to join
  wait-frame TITLE SECONDS      until the program shows a window titled TITLE
  press ROLE NAME [SECONDS]     the first action (Press) of the first ROLE named NAME, e.g.
                                'push button' Run or 'menu item' Exit, once it is there
  wait-label REGEX SECONDS      until a label of the program's window reads REGEX
  wait-no-label REGEX SECONDS   until none does
  labels                        prints the labels the program shows
Exit status 0 when done, 1 when what was waited for did not come.
"""

import re
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APPLICATION = "Kestrom"


def program():
    """The program's application object, or None while it is not registered."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == APPLICATION:
            return app
    return None


def walk(node, depth=0):
    """Every object below node; objects that go away meanwhile are skipped."""
    if node is None or depth > 30:
        return
    yield node
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        yield from walk(child, depth + 1)


def find(predicate):
    app = program()
    if app is None:
        return None
    for node in walk(app):
        try:
            if predicate(node):
                return node
        except GLib.Error:
            continue
    return None


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while True:
        node = find(predicate)
        if node is not None:
            return node
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def labels():
    return [n.get_name() for n in walk(program()) if n.get_role() == Atspi.Role.LABEL]


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "start" and len(argv) == 2:
        Atspi.get_desktop(0).get_child_count()
        return 0
    if command == "wait-frame" and len(argv) == 4:
        title, seconds = argv[2], float(argv[3])
        frame = wait_for(lambda n: n.get_role() == Atspi.Role.FRAME and n.get_name() == title
                         and showing(n), seconds)
        if frame is None:
            print(f"no window titled {title} within {seconds} s", file=sys.stderr)
            return 1
        return 0
    if command == "press" and len(argv) in (4, 5):
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) == 5 else 10
        node = wait_for(lambda n: n.get_role_name() == role and n.get_name() == name, seconds)
        if node is None:
            print(f"no {role} '{name}' within {seconds} s", file=sys.stderr)
            return 1
        try:
            node.do_action(0)
        except GLib.Error as error:
            # A command that opens a modal box answers only once the box is closed: the
            # action was taken, its answer is late.
            if "Timeout" not in error.message and "NoReply" not in error.message:
                raise
        return 0
    if command == "wait-label" and len(argv) == 4:
        pattern, seconds = re.compile(argv[2]), float(argv[3])
        label = wait_for(lambda n: n.get_role() == Atspi.Role.LABEL
                         and pattern.search(n.get_name() or "") is not None, seconds)
        if label is None:
            print(f"no label reads {argv[2]} within {seconds} s; the labels: {labels()}",
                  file=sys.stderr)
            return 1
        return 0
    if command == "wait-no-label" and len(argv) == 4:
        pattern, seconds = re.compile(argv[2]), float(argv[3])
        deadline = time.monotonic() + seconds
        while any(pattern.search(text or "") for text in labels()):
            if time.monotonic() > deadline:
                print(f"a label still reads {argv[2]} after {seconds} s", file=sys.stderr)
                return 1
            time.sleep(0.1)
        return 0
    if command == "labels" and len(argv) == 2:
        for text in labels():
            print(text)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
