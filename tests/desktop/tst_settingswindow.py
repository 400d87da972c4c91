"""The settings window under a window manager and a screen reader."""

import unittest

from desktop import Desktop
from quillo import SETTINGS, Quillo
from screenreader import Atspi, GLib, descendants, extents, find, read

TABS = ("Generali", "Notifiche", "Account")


def beyond(window, size):
    """What of the window's shown controls lies outside what the X server shows of it."""
    wx, wy, width, height = extents(window)
    found = []
    if size != (width, height):
        found.append(f"the window is {size} on the screen, {width}x{height} for Quillo")
    for control in descendants(window, Atspi.StateType.VISIBLE):
        try:
            x, y, w, h = extents(control)
        except GLib.Error:
            continue
        if w > 0 and h > 0 and (x < wx or y < wy or x + w > wx + width or y + h > wy + height):
            found.append(f"{read(control)} at ({x - wx}, {y - wy}) {w}x{h}")
    return found


class SettingsWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop().__enter__()
        cls.addClassCleanup(cls.desktop.close)

    def setUp(self):
        self.quillo = Quillo(self.desktop)
        self.addCleanup(self.quillo.close)
        self.quillo.staff_demonstration()

    def test_every_tab_is_shown_whole(self):
        quillo, desktop = self.quillo, self.desktop
        quillo.open_settings()
        for tab in TABS:
            if tab != TABS[0]:
                desktop.key("Right")
                quillo.wait_for_focus(tab)
            window = quillo.settings_window()
            size = lambda: desktop.window_size(quillo.process.pid, SETTINGS)
            quillo.wait(lambda: not beyond(window, size()),
                        lambda: f"\"{tab}\" whole in its {size()} window: {beyond(window, size())}")
        quillo.sign_out_with_the_pointer()

    def test_closing_after_the_list_leaves_the_program_running(self):
        quillo, desktop = self.quillo, self.desktop
        for _ in range(3):
            quillo.open_settings()
            quillo.tab_to("Aspetto")
            desktop.key("space")
            options = lambda: find(quillo.settings_window(), "Scuro")
            quillo.wait(options, "the list of \"Aspetto\" open")
            desktop.key("Down", "Down", "Escape")
            quillo.wait(lambda: not options(), "the list closed")
            desktop.key("Escape")
            quillo.wait(lambda: not quillo.settings_window(), "the settings window gone")
            main = quillo.wait(lambda: quillo.reader.window("Quillo"), "the main window, answering")
            quillo.wait(lambda: main.get_state_set().contains(Atspi.StateType.ACTIVE), "the main window active")
        self.assertEqual(quillo.quit(), 0)


if __name__ == "__main__":
    unittest.main()
