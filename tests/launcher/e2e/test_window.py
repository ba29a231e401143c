"""The main window on the screen: size and place from the picture, undecorated, the picture at its origin."""
import os
import re
import subprocess
import sys
import unittest

import harness



def quadrants(path, width, height):
    """A picture in blue with its top-left quarter red and its bottom-right quarter green."""
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "xc:rgb(0,0,255)",
                    "-fill", "rgb(255,0,0)", "-draw", "rectangle 0,0 %d,%d" % (width / 2 - 1, height / 2 - 1),
                    "-fill", "rgb(0,255,0)", "-draw", "rectangle %d,%d %d,%d" % (width / 2, height / 2, width - 1,
                                                                                height - 1),
                    "-quality", "95", path], check=True)


class GeometryMixin:
    def geometry(self, window):
        facts = harness.window_facts(window)
        return (int(facts["Absolute upper-left X"]), int(facts["Absolute upper-left Y"]),
                int(facts["Width"]), int(facts["Height"]))

    def pixel(self, window, px, py):
        out = subprocess.run(["import", "-window", window, "-crop", "1x1+%d+%d" % (px, py), "-depth", "8",
                              "txt:-"], capture_output=True, text=True).stdout
        match = re.search(r"#([0-9A-Fa-f]{6})", out)
        return tuple(bytes.fromhex(match.group(1))) if match else (-1, -1, -1)


class WindowTest(GeometryMixin, harness.LauncherTestCase):

    def test_picture_sets_size_and_centres_the_undecorated_window(self):
        # Quadrants of distinct colours show where the picture's corners land.
        quadrants(os.path.join(self.cd.program, "mars.jpg"), 800, 600)
        window = self.start().window
        self.assertEqual(self.geometry(window), (240, 212, 800, 600))
        hints = harness.x("xprop", "-id", window, "_MOTIF_WM_HINTS")
        # flags 2 = decorations given; decorations 0 = none.
        self.assertRegex(hints, r"= 0x[0-9a-f]*[2367abef], 0x[0-9a-f]+, 0x0,")

        def corners():
            top_left = self.pixel(window, 4, 4)
            bottom_right = self.pixel(window, 795, 595)
            return (top_left[0] > 200 and top_left[1] < 60 and top_left[2] < 60 and
                    bottom_right[1] > 200 and bottom_right[0] < 60 and bottom_right[2] < 60)
        harness.wait_for(corners, what="the picture's corners at the window's corners")

    def test_picture_larger_than_the_screen_is_shrunk_to_fit_it_and_centred(self):
        quadrants(os.path.join(self.cd.program, "mars.jpg"), 2000, 1500)
        window = self.start().window
        self.assertEqual(self.geometry(window), (0, 32, 1280, 960))
        harness.wait_for(lambda: self.pixel(window, 1275, 955)[1] > 200, what="the picture's far corner")

    def test_without_picture_the_window_covers_the_screen(self):
        window = self.start().window
        self.assertEqual(self.geometry(window), (0, 0, 1280, 1024))

    def test_undecodable_picture_counts_as_none(self):
        with open(os.path.join(self.cd.program, "mars.jpg"), "wb") as f:
            f.write(b"\xff\xd8\xff\xe0 not really a JPEG" * 10)
        launcher = self.start()
        self.assertEqual(self.geometry(launcher.window), (0, 0, 1280, 1024))
        # No message box or other window comes up, and the launcher keeps running.
        self.assertEqual(launcher.visible_windows(), [launcher.window])
        self.assertIsNone(launcher.process.poll())

    def test_escape_ends_with_status_zero(self):
        launcher = self.start()
        launcher.key(launcher.window, "Escape")
        self.assertEqual(launcher.wait_exit(), 0)


class SmallScreenTest(GeometryMixin, harness.LauncherTestCase):
    """A 320 x 240 screen: the sample CD's 800 x 600 picture is shrunk to it, and the window grows to what
    its buttons need, with its top-left corner (the first command buttons) on the screen."""
    SCREEN = "320x240"

    def test_window_keeps_its_buttons_and_its_corner_on_the_screen(self):
        quadrants(os.path.join(self.cd.program, "mars.jpg"), 800, 600)
        window = self.start().window
        x, y, width, height = self.geometry(window)
        self.assertEqual((x, y), (0, 0))
        self.assertGreaterEqual(width, 320)
        self.assertGreater(height, 240)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
