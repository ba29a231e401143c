"""The main window on the screen: size and place from the picture, undecorated, the picture at its origin."""
import os
import re
import subprocess
import sys
import unittest

import harness



class WindowTest(harness.LauncherTestCase):
    def geometry(self, window):
        facts = harness.window_facts(window)
        return (int(facts["Absolute upper-left X"]), int(facts["Absolute upper-left Y"]),
                int(facts["Width"]), int(facts["Height"]))

    def pixel(self, window, px, py):
        out = subprocess.run(["import", "-window", window, "-crop", "1x1+%d+%d" % (px, py), "-depth", "8",
                              "txt:-"], capture_output=True, text=True).stdout
        match = re.search(r"#([0-9A-Fa-f]{6})", out)
        return tuple(bytes.fromhex(match.group(1))) if match else (-1, -1, -1)

    def test_picture_sets_size_and_centres_the_undecorated_window(self):
        # Quadrants of distinct colours show where the picture's corners land.
        picture = os.path.join(self.cd.program, "mars.jpg")
        subprocess.run(["convert", "-size", "640x480", "xc:rgb(0,0,255)",
                        "-fill", "rgb(255,0,0)", "-draw", "rectangle 0,0 319,239",
                        "-fill", "rgb(0,255,0)", "-draw", "rectangle 320,240 639,479",
                        "-quality", "95", picture], check=True)
        window = self.start().window
        self.assertEqual(self.geometry(window), (320, 272, 640, 480))
        hints = harness.x("xprop", "-id", window, "_MOTIF_WM_HINTS")
        # flags 2 = decorations given; decorations 0 = none.
        self.assertRegex(hints, r"= 0x[0-9a-f]*[2367abef], 0x[0-9a-f]+, 0x0,")

        def corners():
            top_left = self.pixel(window, 4, 4)
            bottom_right = self.pixel(window, 635, 475)
            return (top_left[0] > 200 and top_left[1] < 60 and top_left[2] < 60 and
                    bottom_right[1] > 200 and bottom_right[0] < 60 and bottom_right[2] < 60)
        harness.wait_for(corners, what="the picture's corners at the window's corners")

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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
