"""What a screen reader hears of the program by itself: an error as it appears, a
password's keys, the sidebar's rows, a drop-down's options."""

import re
import unittest

from desktop import Desktop
from quillo import Quillo
from screenreader import EVENTS, SPOKEN, find

EMAIL_ERROR = "Controlla l'indirizzo email."
PASSWORD = "segreto123"
BULLET = "\u25cf"


class WhatAReaderHearsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop().__enter__()
        cls.addClassCleanup(cls.desktop.close)

    def start(self, events=EVENTS):
        self.quillo = Quillo(self.desktop, events=events)
        self.addCleanup(self.quillo.close)
        return self.quillo

    def heard(self, kind, source=lambda node: True):
        return [e for e in self.quillo.reader.heard if e.type == kind and e.source and source(e.source)]

    def request_mode(self):
        """The sign-in screen's "Modalità" moved with the arrows to "Nuova richiesta"."""
        self.quillo.wait_for_window("Quillo")
        self.quillo.tab_to("Modalità")
        self.desktop.key("Right")
        self.quillo.wait_for_focus("Nome e cognome")

    def fill(self, fields):
        for name, text in fields:
            self.quillo.tab_to(name)
            self.desktop.type(text)

    def test_an_error_is_heard_as_it_appears_and_describes_its_field(self):
        quillo = self.start(EVENTS + SPOKEN)
        self.request_mode()
        self.fill([("Nome e cognome", "Mario Rossi"), ("Email", "mario@"), ("Messaggio", "Un preventivo"),
                   ("Scegli una password (almeno 8 caratteri)", PASSWORD), ("Ripeti la password", PASSWORD)])
        self.desktop.key("Return")

        shown = lambda: [e for e in self.heard("object:state-changed:showing", lambda n: n.role == "notification")
                         if e.detail1]
        quillo.wait(lambda: any(e.source.name == EMAIL_ERROR for e in shown()),
                    lambda: f"\"{EMAIL_ERROR}\" shown as a notification (heard: {shown()})")
        described = lambda: self.heard("object:property-change:accessible-description",
                                       lambda n: n.name == "Email" and n.description == EMAIL_ERROR)
        quillo.wait(described, lambda: f"\"Email\" described by the error (heard: "
                                       f"{self.heard('object:property-change:accessible-description')})")
        # Said once, not again as the screen settles.
        self.assertEqual([e.source.name for e in shown()], [EMAIL_ERROR])

    def test_a_password_is_echoed_as_bullets(self):
        quillo = self.start(EVENTS + SPOKEN)
        quillo.wait_for_window("Quillo")
        field = quillo.tab_to("Password")
        self.desktop.type(PASSWORD)

        inserted = lambda: self.heard("object:text-changed:insert", lambda n: n.name == "Password")
        quillo.wait(lambda: sum(len(e.text) for e in inserted()) == len(PASSWORD),
                    lambda: f"{len(PASSWORD)} characters inserted into \"Password\" (heard: {inserted()})")
        # Each key a bullet, and nothing heard anywhere carries what was typed.
        self.assertEqual("".join(e.text for e in inserted()), BULLET * len(PASSWORD))
        typed = [e for e in quillo.reader.heard if e.type == "object:text-changed:insert" and set(e.text) != {BULLET}]
        self.assertEqual(typed, [])
        read = [e for e in quillo.reader.heard if e.source and PASSWORD in f"{e.source.name} {e.source.description}"]
        self.assertEqual(read, [], f"the password read in {field}")

    def test_the_sidebar_rows_say_their_unread_count_time_and_preview(self):
        quillo, desktop = self.start(), self.desktop
        quillo.staff_demonstration()
        rows = []
        for _ in range(4):
            before = quillo.reader.focus
            desktop.key("Down")
            row = quillo.wait(lambda: quillo.reader.focus is not before and quillo.reader.focus,
                              f"the keyboard leaving {before}")
            self.assertEqual(row.role, "list item")
            rows.append(row)
        for row in rows:
            # The texts the row shows after its title, the badge's label first.
            shown = row.texts[row.texts.index(row.name) + 1:]
            badge = [text for text in shown if re.fullmatch(r"\d+ da leggere", text)]
            self.assertEqual(row.description, ", ".join(badge + [text for text in shown if text not in badge]), row)
        self.assertTrue([row for row in rows if "da leggere" in row.description], f"no unread row among {rows}")

    def test_moving_in_a_drop_down_focuses_each_option(self):
        quillo, desktop = self.start(), self.desktop
        quillo.staff_demonstration()
        quillo.open_settings()
        quillo.tab_to("Aspetto")
        desktop.key("Return")
        options = lambda: find(quillo.settings_window(), "Scuro")
        quillo.wait(options, "the list of \"Aspetto\" open")
        for option in ("Chiaro", "Scuro"):
            desktop.key("Down")
            focus = quillo.wait_for_focus(option)
            self.assertIn(focus.role, ("menu item", "list item"))
        desktop.key("Escape")
        quillo.wait(lambda: not options(), "the list closed")


if __name__ == "__main__":
    unittest.main()
