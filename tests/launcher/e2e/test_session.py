"""A user's session through the accessibility bus: buttons found and pressed by label, keys from xdotool,
window states from the X server, outside programs replaced by recorders."""
import os
import subprocess
import sys
import unittest

import harness

SITE = os.environ["SG_SITE_ADDRESS"]

LABELS = ["Overview", "Starglass Mars Users Manual", "Lumenweft Brochure", "Lumenweft Technology Description",
          "Check Your System Configuration", "Report Your Experience", "Go To Quillmark Web Site",
          "Buy full-featured Starglass Mars", "Exit"]


class SessionTest(harness.LauncherTestCase):
    ACCESSIBLE = True

    def start(self):
        super().start()
        return self.a11y.application()

    def press(self, app, label):
        self.a11y.press(self.a11y.button(app, label))

    def test_commands_open_their_targets_while_the_window_is_away(self):
        self.cd.write(os.path.join(self.cd.program, "demo_mars"), self.cd.recorder("mars", 0), 0o755)
        self.cd.write(os.path.join(self.cd.program, "demo_moon.exe"), self.cd.recorder("moon", 5), 0o755)
        self.cd.write(os.path.join(self.cd.program, "demo_notes.txt"), "notes\n", 0o644)
        app = self.start()

        # The nine command buttons, top to bottom, then the demo buttons.
        buttons = self.a11y.buttons(app)
        names = [b.name for b in buttons]
        commands = sorted((b for b in buttons if b.name in LABELS), key=self.a11y.top)
        self.assertEqual([b.name for b in commands], LABELS)
        self.assertEqual(sorted(n for n in names if n not in LABELS),
                         ["        Mars Demo        ", "        Moon Demo        ",
                          "        Notes Demo        "])

        steps = [
            ("Lumenweft Brochure", "opener IsUnMapped [../doc/lmwToolkit.pdf]"),
            ("Starglass Mars Users Manual", "opener IsUnMapped [../doc/sgMarsUsersManual.pdf]"),
            ("Lumenweft Technology Description", "opener IsUnMapped [../doc/lmwTechnologyDescription.pdf]"),
            ("Go To Quillmark Web Site", "opener IsUnMapped [%s]" % SITE),
            ("Buy full-featured Starglass Mars", "opener IsUnMapped [%s/MarsCD.html]" % SITE),
            ("        Mars Demo        ", "mars IsUnMapped"),
            ("        Moon Demo        ", "moon IsUnMapped"),
        ]
        for label, record in steps:
            with self.subTest(label=label):
                before = len(self.cd.records())
                self.press(app, label)
                harness.wait_for(lambda: len(self.cd.records()) > before, what="a record from " + label)
                self.assertEqual(self.cd.records()[before:], [record])
                self.launcher.wait_mapped()
        # A file that cannot run: the window comes back and nothing is recorded.
        before = len(self.cd.records())
        self.press(app, "        Notes Demo        ")
        self.launcher.wait_mapped()
        self.assertEqual(len(self.cd.records()), before)
        self.assertIsNone(self.launcher.process.poll())

    def test_read_me_window_and_escape_wherever_the_focus_is(self):
        self.cd.write(os.path.join(self.cd.doc, "sgMarsReadMe.txt"), "STARGLASS MARS\nsecond line\n")
        app = self.start()
        for round in range(2):
            self.press(app, "Overview")
            self.launcher.wait_mapped(False)
            text_window = harness.wait_for(
                lambda: [w for w in self.launcher.visible_windows()
                         if harness.x("xdotool", "getwindowname", w).strip() == "Demo Overview"],
                what="the read-me window")[0]
            if round == 0:
                self.press(app, "Close")
            else:
                # The text view has the focus; Escape still closes the window.
                self.launcher.key(text_window, "Escape")
            self.launcher.wait_mapped()
            harness.wait_for(lambda: text_window not in self.launcher.visible_windows(),
                             what="the read-me window to go")
        # Focus on a button of the main window: Escape ends the program all the same.
        self.a11y.button(app, "Lumenweft Brochure").queryComponent().grabFocus()
        self.launcher.key(self.launcher.window, "Escape")
        self.assertEqual(self.launcher.wait_exit(), 0)
        self.assertEqual(self.cd.records(), [])

    def test_keyboard_alone_walks_the_buttons_in_column_order_and_presses_them(self):
        self.cd.write(os.path.join(self.cd.program, "demo_mars"), self.cd.recorder("mars", 0), 0o755)
        self.cd.write(os.path.join(self.cd.program, "demo_moon"), self.cd.recorder("moon", 0), 0o755)
        app = self.start()
        buttons = self.a11y.buttons(app)
        demos = sorted((b for b in buttons if b.name not in LABELS), key=self.a11y.top)
        order = LABELS + [b.name for b in demos]
        pyatspi = self.a11y.pyatspi

        def focused():
            found = [b.name for b in self.a11y.buttons(app) if b.getState().contains(pyatspi.STATE_FOCUSED)]
            return found[0] if len(found) == 1 else None

        def picture(label):
            extents = self.a11y.button(app, label).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return subprocess.run(["import", "-window", "root", "-crop",
                                   "%dx%d+%d+%d" % (extents.width, extents.height, extents.x, extents.y),
                                   "-depth", "8", "rgb:-"], capture_output=True).stdout

        window = self.launcher.window
        # The window comes up with the keyboard focus on its first button.
        harness.wait_for(lambda: focused() == LABELS[0], what="the focus on the first button")
        unfocused = picture(LABELS[1])
        for expected in order[1:]:
            self.launcher.key(window, "Tab")
            harness.wait_for(lambda: focused() == expected, what="Tab to " + repr(expected))
            if expected == LABELS[1]:
                # The focused button looks different from the same button without the focus.
                harness.wait_for(lambda: picture(LABELS[1]) != unfocused, what="a visible focus")
        for expected in reversed(order[:-1]):
            self.launcher.key(window, "shift+Tab")
            harness.wait_for(lambda: focused() == expected, what="Shift+Tab to " + repr(expected))

        presses = [("Lumenweft Brochure", "Return", "opener IsUnMapped [../doc/lmwToolkit.pdf]"),
                   ("Go To Quillmark Web Site", "space", "opener IsUnMapped [%s]" % SITE),
                   ("        Moon Demo        ", "Return", "moon IsUnMapped"),
                   ("        Mars Demo        ", "space", "mars IsUnMapped")]
        for label, key, record in presses:
            with self.subTest(label=label, key=key):
                while focused() != label:
                    self.launcher.key(window, "Tab")
                    harness.wait_for(focused, what="a focused button")
                before = len(self.cd.records())
                self.launcher.key(window, key)
                harness.wait_for(lambda: len(self.cd.records()) > before, what="a record from " + label)
                self.assertEqual(self.cd.records()[before:], [record])
                self.launcher.wait_mapped()
                # The window comes back with the focus where it was.
                harness.wait_for(lambda: focused() == label, what="the focus back on " + repr(label))
        self.assertIsNone(self.launcher.process.poll())

    def test_exit_button_ends_with_status_zero(self):
        app = self.start()
        try:
            self.press(app, "Exit")
        except Exception:
            pass  # the program may end before it answers the accessibility call
        self.assertEqual(self.launcher.wait_exit(), 0)
        self.assertEqual(self.cd.records(), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
