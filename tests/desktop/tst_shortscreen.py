"""The settings window on a screen shorter than its tallest tab."""

import unittest

from desktop import Desktop
from quillo import Quillo
from screenreader import extents, find, inside

SCREEN_HEIGHT = 360


class ShortScreenTest(unittest.TestCase):
    def test_a_tab_taller_than_the_screen_scrolls(self):
        desktop = Desktop(screen=f"1024x{SCREEN_HEIGHT}").__enter__()
        self.addCleanup(desktop.close)
        quillo = Quillo(desktop)
        self.addCleanup(quillo.close)
        quillo.staff_demonstration()
        quillo.open_settings()
        desktop.key("Right", "Right")
        quillo.wait_for_focus("Account")

        window = quillo.settings_window()
        quillo.wait(lambda: extents(window)[1] + extents(window)[3] <= SCREEN_HEIGHT, "the window within the screen")
        # The wheel over the tab brings its last button into the window, a notch at a time.
        x, y, w, h = extents(window)

        def brought_in():
            button = find(window, "Esci dall'account", "push button")
            if button and inside(button, window):
                return button
            desktop.scroll_down(x + w / 2, y + h / 2)
            return None

        quillo.wait(brought_in, "\"Esci dall'account\" in the window")
        quillo.sign_out_with_the_pointer()


if __name__ == "__main__":
    unittest.main()
