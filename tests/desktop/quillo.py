"""The built program on the test desktop, seen through a screen reader and driven with
the X server's keys and pointer, as a person would."""

import os
import subprocess

from screenreader import EVENTS, ScreenReader, WAIT_SECONDS, extents, find

PROGRAM = os.environ["QUILLO_PROGRAM"]
SETTINGS = "Impostazioni di Quillo"


class Quillo:
    def __init__(self, desktop, listening=True, events=EVENTS):
        self.desktop = desktop
        # Its own output goes to the test's, where a crash report belongs.
        self.process = desktop.start([PROGRAM], stdout=None, stderr=None)
        self.reader = ScreenReader(self.process.pid, events) if listening else None

    def close(self):
        if self.reader:
            self.reader.close()
        self.desktop.end(self.process)

    def listen(self):
        self.reader = ScreenReader(self.process.pid)

    def alive(self):
        return self.process.poll() is None

    def died(self):
        code = self.process.poll()
        if code is None:
            return None
        return f"signal {-code}" if code < 0 else f"exit code {code}"

    def wait(self, condition, what, seconds=WAIT_SECONDS):
        """As the screen reader's wait, but a program that dies ends it at once."""
        def answered():
            if not self.alive():
                raise AssertionError(f"Quillo died ({self.died()}) while waiting for "
                                     f"{what() if callable(what) else what}")
            return condition()
        return self.reader.wait(answered, what, seconds)

    def wait_for_focus(self, name):
        focus = lambda: self.reader.focus
        return self.wait(lambda: focus() if focus() and focus().name == name else None,
                         lambda: f"focus on \"{name}\" (last: {focus()})")

    def wait_for_window(self, title):
        """Until the window of that title is the active one."""
        active = lambda: self.reader.active
        return self.wait(lambda: active() if active() and active().name == title else None,
                         lambda: f"\"{title}\" active (last: {active()})")

    def tab_to(self, name, presses=20):
        """Tab from control to control until the keyboard is on the one of that name."""
        for _ in range(presses):
            if self.reader.focus and self.reader.focus.name == name:
                return self.reader.focus
            before = self.reader.focus
            self.desktop.key("Tab")
            self.wait(lambda: self.reader.focus is not before, f"focus leaving {before}")
        raise AssertionError(f"Tab never reached \"{name}\"")

    def staff_demonstration(self):
        """The sign-in screen's staff demonstration, reached with the keyboard."""
        self.wait_for_window("Quillo")
        self.tab_to("Opzioni avanzate")
        self.desktop.key("space")
        self.wait(lambda: find(self.reader.window("Quillo"), "Demo come staff"), "\"Demo come staff\"")
        self.tab_to("Demo come staff")
        self.desktop.key("space")
        # The workspace comes with the sidebar's search.
        self.wait(lambda: find(self.reader.window("Quillo"), "Menu principale"), "the workspace")

    def open_settings(self):
        self.desktop.key("ctrl+comma")
        # The keyboard comes in on the first tab.
        return self.wait_for_focus("Generali")

    def settings_window(self):
        return self.reader.window(SETTINGS)

    def sign_out_with_the_pointer(self):
        """A click on the settings' "Esci dall'account", as shown: the account signs out."""
        x, y, w, h = extents(find(self.settings_window(), "Esci dall'account", "push button"))
        self.desktop.click(x + w / 2, y + h / 2)
        self.wait(lambda: find(self.settings_window(), "Non hai effettuato l'accesso."), "signing out")

    def quit(self):
        """Ctrl+Q, and the program ends by itself; its exit status."""
        self.desktop.key("ctrl+q")
        try:
            return self.process.wait(WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise AssertionError("Quillo did not end after Ctrl+Q")
