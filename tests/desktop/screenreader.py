"""What a screen reader sees of a program over the accessibility bus.

It listens to the events Orca listens to and reads each one's source as it comes, its
name, role, states and children, as a screen reader does to say what happened. It keeps
nothing of the program's tree in a cache: every read is a question to the program.
"""

import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

EVENTS = (
    "object:state-changed:focused",
    "object:state-changed:selected",
    "object:selection-changed",
    "object:active-descendant-changed",
    "object:children-changed",
    "window:activate",
    "window:deactivate",
)
# What a screen reader speaks without a move of the keyboard: a notification that
# shows, a field's new description, the characters typed into a field. Heard only when
# asked for: the program then sends them for its whole tree, which slows every step.
SPOKEN = (
    "object:state-changed:showing",
    "object:property-change:accessible-description",
    "object:text-changed:insert",
)

WAIT_SECONDS = 15


class Node:
    """One object as read at one moment."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.name = accessible.get_name()
        self.role = accessible.get_role_name()
        self.description = accessible.get_description()
        self.states = {Atspi.StateType(s).value_nick for s in accessible.get_state_set().get_states()}
        self.children = accessible.get_child_count()
        # Its shown children's names, when read with them.
        self.texts = []

    def __repr__(self):
        described = f" ({self.description})" if self.description else ""
        return f"{self.role} \"{self.name}\"{described}"


def read(accessible, contents=False):
    """Reads an object and its children's names and roles, as a screen reader presents
    it; nothing when the object went meanwhile, as objects do. With `contents`, it keeps
    the names of the children that show, as a screen reader says what the keyboard
    reached."""
    try:
        node = Node(accessible)
        for i in range(min(node.children, 50)):
            child = accessible.get_child_at_index(i)
            if child:
                name = child.get_name()
                child.get_role()
                if contents and child.get_state_set().contains(Atspi.StateType.SHOWING):
                    node.texts.append(name)
        return node
    except GLib.Error:
        return None


def extents(accessible):
    rect = accessible.get_extents(Atspi.CoordType.SCREEN)
    return rect.x, rect.y, rect.width, rect.height


def inside(accessible, window):
    x, y, w, h = extents(accessible)
    wx, wy, width, height = extents(window)
    return wx <= x and wy <= y and x + w <= wx + width and y + h <= wy + height


def descendants(accessible, state=Atspi.StateType.SHOWING):
    """Every descendant in that state (shown, unless told otherwise), depth first."""
    try:
        count = accessible.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = accessible.get_child_at_index(i)
            states = child.get_state_set()
        except GLib.Error:
            continue
        if not states.contains(state):
            continue
        yield child
        yield from descendants(child, state)


def find(accessible, name, role=None):
    for child in descendants(accessible):
        try:
            if child.get_name() == name and (role is None or child.get_role_name() == role):
                return child
        except GLib.Error:
            continue
    return None


class Heard:
    """One event as heard: its kind, its first detail, its source as read then, and the
    text it carries (the characters typed, for a text change)."""

    def __init__(self, event, source):
        self.type = event.type
        self.detail1 = event.detail1
        self.source = source
        self.text = event.any_data if isinstance(event.any_data, str) else None

    def __repr__(self):
        text = f" {self.text!r}" if self.text is not None else ""
        return f"{self.type}({self.detail1}) {self.source}{text}"


class ScreenReader:
    def __init__(self, pid, events=EVENTS):
        self.pid = pid
        self.events = events
        # The last object that took the keyboard, and the last window made active, as
        # read when they were.
        self.focus = None
        self.active = None
        # Every event heard, in order.
        self.heard = []
        Atspi.get_desktop(0).set_cache_mask(Atspi.Cache.NONE)
        self._listener = Atspi.EventListener.new(self._hear)
        for event in events:
            self._listener.register(event)

    def close(self):
        for event in self.events:
            self._listener.deregister(event)

    def _hear(self, event):
        focused = event.type == "object:state-changed:focused" and event.detail1
        node = read(event.source, contents=focused)
        self.heard.append(Heard(event, node))
        # What the event is about is read as well: the child added, the option reached.
        if isinstance(event.any_data, Atspi.Accessible):
            read(event.any_data)
        if event.type.startswith("object:selection-changed"):
            try:
                for i in range(event.source.get_n_selected_children()):
                    read(event.source.get_selected_child(i))
            except GLib.Error:
                pass
        if node and focused:
            self.focus = node
        if node and event.type == "window:activate":
            self.active = node

    def wait(self, condition, what, seconds=WAIT_SECONDS):
        """Hears events until `condition` answers something true, which it returns."""
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            answer = condition()
            if answer:
                return answer
            if time.monotonic() > deadline:
                raise AssertionError(f"no {what() if callable(what) else what} after {seconds} s")
            time.sleep(0.02)

    def application(self):
        """The program's application on the registry, if it is there."""
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app and app.get_process_id() == self.pid:
                    return app
            except GLib.Error:
                continue
        return None

    def window(self, title):
        """The program's window of that title, if it has one."""
        app = self.application()
        if not app:
            return None
        try:
            for i in range(app.get_child_count()):
                window = app.get_child_at_index(i)
                if window and window.get_name() == title:
                    return window
        except GLib.Error:
            pass
        return None
