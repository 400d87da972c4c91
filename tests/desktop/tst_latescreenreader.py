"""A screen reader started after the program, as Orca switched on during the day."""

import unittest

from desktop import Desktop, wait_until
from quillo import Quillo
from screenreader import find


class LateScreenReaderTest(unittest.TestCase):
    def test_a_screen_reader_started_later_reads_the_program(self):
        desktop = Desktop(accessibility=False).__enter__()
        self.addCleanup(desktop.close)
        quillo = Quillo(desktop, listening=False)
        self.addCleanup(quillo.close)
        wait_until(lambda: desktop.window_size(quillo.process.pid, "Quillo"), "Quillo's window")

        desktop.set_accessibility(True)
        quillo.listen()
        window = quillo.wait(lambda: quillo.reader.window("Quillo"), "Quillo on the accessibility bus")
        quillo.wait(lambda: find(window, "Opzioni avanzate"), "the sign-in screen, read")


if __name__ == "__main__":
    unittest.main()
