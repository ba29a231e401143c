"""High-density screens under Wine: with the system's resolution (LogPixels) at 144 and 192 dots per inch the
launcher's main window, its buttons and its picture are 1.5 and 2 times their layout at 96. The resolution is
set in a copy of the run's prefix, whose own Wine session lives on a private 2560 x 1600 display."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
import test_windows_launcher as win  # noqa: E402
from test_scale import CORNER, PICTURE, SCREEN, smooth_picture  # noqa: E402

class ScaleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = win.PrivateSession("%dx%d" % SCREEN)

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def run_launcher(self, dpi):
        """The main window's geometry, the Overview and Exit buttons' rectangles inside it, a screenshot."""
        # Read when the session starts: each resolution gets a new one.
        self.session.stop_wine()
        done = subprocess.run([win.WINE, "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                               "REG_DWORD", "/d", str(dpi), "/f"], capture_output=True, text=True,
                              env=dict(os.environ, WINEDEBUG="err+all"))
        self.assertEqual(done.returncode, 0, "reg add: %r %r" % (done.stdout[-2000:], done.stderr[-4000:]))
        cd = harness.Cd(os.environ["SG_LAUNCHER"])
        self.addCleanup(cd.close)
        smooth_picture(os.path.join(cd.program, "mars.jpg"))
        launcher = win.Launcher(cd)
        try:
            visible, x, y, w, h = win.window("hidden")[:5]
            self.assertEqual(visible, 1)
            found = {b["text"]: b for b in win.buttons("hidden")}
            rects = {label: (found[label]["x"] - x, found[label]["y"] - y, found[label]["w"], found[label]["h"])
                     for label in ("Overview", "Exit")}
            shot = os.path.join(cd.root, "shot.png")
            # The picture is drawn once the window is shown: wait until its far corner is no longer black.
            def drawn():
                subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                                shot], check=True)
                out = subprocess.run(["convert", shot, "-crop", "4x4+%d+2" % (w - 6), "-resize", "1x1!",
                                      "-depth", "8", "txt:-"], capture_output=True, text=True).stdout
                return not re.search(r"#000000", out)
            harness.wait_for(drawn, win.TIMEOUT, "the picture on the screen")
            copy = tempfile.NamedTemporaryFile(suffix=".png", delete=False).name
            self.addCleanup(os.remove, copy)
            shutil.copy(shot, copy)
            return (x, y, w, h), rects, copy
        finally:
            launcher.close()

    def corner(self, shot, scale):
        out = shot + ".corner.png"
        self.addCleanup(os.remove, out)
        x, y, w, h = (int(round(v * scale)) for v in CORNER)
        subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-resize",
                        "%dx%d!" % CORNER[2:], out], check=True)
        return out

    def test_layout_at_each_resolution_is_the_designed_one_enlarged(self):
        base_geometry, base_rects, base_shot = self.run_launcher(96)
        self.assertEqual(base_geometry, ((SCREEN[0] - PICTURE[0]) // 2, (SCREEN[1] - PICTURE[1]) // 2) + PICTURE)
        base_corner = self.corner(base_shot, 1)
        for dpi, scale in ((144, 1.5), (192, 2)):
            with self.subTest(dpi=dpi):
                geometry, rects, shot = self.run_launcher(dpi)
                size = (int(PICTURE[0] * scale), int(PICTURE[1] * scale))
                self.assertEqual(geometry, ((SCREEN[0] - size[0]) // 2, (SCREEN[1] - size[1]) // 2) + size)
                for label, rect in rects.items():
                    for got, want in zip(rect, base_rects[label]):
                        self.assertAlmostEqual(got, want * scale, delta=3, msg="%s at %s" % (label, rect))
                result = subprocess.run(["compare", "-metric", "RMSE", base_corner, self.corner(shot, scale),
                                         "null:"], capture_output=True, text=True)
                self.assertLess(float(re.search(r"\(([0-9.e-]+)\)", result.stderr).group(1)), 0.04)


if __name__ == "__main__":
    unittest.main(verbosity=2)
