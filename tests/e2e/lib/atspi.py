#!/usr/bin/python3
"""Drives the program's windows by name, as a screen reader sees them.

    atspi.py window TITLE                   waits for the window TITLE
    atspi.py press TITLE NAME               presses the control NAME in it
    atspi.py set-text TITLE NAME TEXT       replaces the text of the control NAME
    atspi.py focus TITLE NAME               gives the control NAME the focus
    atspi.py find TITLE TEXT                waits for an element named TEXT
    atspi.py names TITLE                    prints every named element, for a failing case

Each command waits up to ATSPI_TIMEOUT seconds (default 10) for what it
needs and ends with exit code 1 when it does not appear.
"""
import os
import sys
import time

import pyatspi

TIMEOUT = float(os.environ.get("ATSPI_TIMEOUT", "10"))
PROGRAM = "vombrel-etirnel"


def program():
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.name == PROGRAM:
            return application
    return None


def window(title):
    application = program()
    if application is None:
        return None
    for child in application:
        if child is not None and child.name == title and child.getState().contains(
                pyatspi.STATE_SHOWING):
            return child
    return None


def elements(root):
    """Every element under root, breadth first."""
    queue = [root]
    while queue:
        element = queue.pop(0)
        yield element
        try:
            queue.extend(child for child in element if child is not None)
        except Exception:  # an element that went away meanwhile
            continue


def editable(element):
    try:
        element.queryEditableText()
        return True
    except NotImplementedError:
        return False


def named(root, name, accept=lambda element: True):
    for element in elements(root):
        if element.name == name and accept(element):
            return element
    return None


def wait_for(what):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            found = what()
        except Exception:
            found = None
        if found is not None:
            return found
        if time.monotonic() >= deadline:
            return None
        time.sleep(0.2)


def control(title, name, accept=lambda element: True):
    return wait_for(lambda: named(window(title), name, accept) if window(title) else None)


def main(arguments):
    command, title = arguments[0], arguments[1]
    if command == "window":
        return 0 if wait_for(lambda: window(title)) is not None else 1
    if command == "names":
        found = window(title)
        for element in elements(found) if found else []:
            print(f"{element.getRoleName()}: {element.name!r}")
        return 0
    found = control(title, arguments[2], editable if command == "set-text" else lambda e: True)
    if found is None:
        print(f"atspi: no '{arguments[2]}' in '{title}'", file=sys.stderr)
        return 1
    if command == "press":
        found.queryAction().doAction(0)
    elif command == "set-text":
        found.queryEditableText().setTextContents(arguments[3])
    elif command == "focus":
        found.queryComponent().grabFocus()
    elif command != "find":
        print(f"atspi: unknown command {command}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
