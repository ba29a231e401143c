"""High-density screens: at content scale s the main window, its buttons and its picture are s times their
96-dots-per-inch layout, whether the desktop raises Xft.dpi or GDK scales the whole window."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

import harness
from test_window import GeometryMixin

SCREEN = (2560, 1600)
PICTURE = (800, 600)
# A region of the picture that no button covers at any scale: its top-right corner.
CORNER = (560, 0, 240, 80)


def smooth_picture(path):
    """A picture with detail everywhere, so that a misplaced or unscaled picture shows."""
    subprocess.run(["convert", "-seed", "5", "-size", "%dx%d" % PICTURE, "plasma:fractal", "-blur", "0x2",
                    "-quality", "95", path], check=True)


class ScaleTest(GeometryMixin, harness.LauncherTestCase):
    ACCESSIBLE = True
    SCREEN = "%dx%d" % SCREEN

    # name, Xft.dpi (None: unset), environment, scale, physical pixels per accessibility-bus unit
    CASES = [
        ("GDK_SCALE=2", None, {"GDK_SCALE": "2"}, 2, 2),
        ("Xft.dpi 144", 144, {}, 1.5, 1),
        ("Xft.dpi 192", 192, {}, 2, 1),
    ]

    def run_launcher(self, dpi, env):
        subprocess.run(["xrdb", "-nocpp", "-load", "-"], input="Xft.dpi: %d\n" % dpi if dpi else "", text=True,
                       check=True)
        cd = harness.Cd(os.environ["SG_LAUNCHER"])
        self.addCleanup(cd.close)
        smooth_picture(os.path.join(cd.program, "mars.jpg"))
        launcher = harness.Launcher(cd, accessible=True, extra_env=env)
        try:
            window = launcher.window
            geometry = self.geometry(window)
            app = self.a11y.application()
            buttons = {}
            for label in ("Overview", "Exit"):
                button = self.a11y.button(app, label)
                box = button.queryComponent().getExtents(self.a11y.pyatspi.DESKTOP_COORDS)
                buttons[label] = (box.x, box.y, box.width, box.height)
            shot = tempfile.NamedTemporaryFile(suffix=".png", delete=False).name
            self.addCleanup(os.remove, shot)
            # The picture is painted once the window is shown: wait for its corner to be drawn.
            harness.wait_for(lambda: self.pixel(window, geometry[2] - 2, 2) != (-1, -1, -1),
                             what="the window's picture")
            subprocess.run(["import", "-window", window, shot], check=True)
            return geometry, buttons, shot
        finally:
            launcher.close()

    def corner(self, shot, scale, out):
        x, y, w, h = (int(round(v * scale)) for v in CORNER)
        subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-resize",
                        "%dx%d!" % CORNER[2:], out], check=True)

    def difference(self, a, b):
        result = subprocess.run(["compare", "-metric", "RMSE", a, b, "null:"], capture_output=True, text=True)
        return float(re.search(r"\(([0-9.e-]+)\)", result.stderr).group(1))

    def test_layout_at_each_scale_is_the_designed_one_enlarged(self):
        base_geometry, base_buttons, base_shot = self.run_launcher(None, {})
        self.assertEqual(base_geometry, ((SCREEN[0] - PICTURE[0]) // 2, (SCREEN[1] - PICTURE[1]) // 2) + PICTURE)
        base_corner = base_shot + ".corner.png"
        self.addCleanup(os.remove, base_corner)
        self.corner(base_shot, 1, base_corner)
        for name, dpi, env, scale, unit in self.CASES:
            with self.subTest(name):
                geometry, buttons, shot = self.run_launcher(dpi, env)
                size = (int(PICTURE[0] * scale), int(PICTURE[1] * scale))
                self.assertEqual(geometry, ((SCREEN[0] - size[0]) // 2, (SCREEN[1] - size[1]) // 2) + size)
                for label, box in buttons.items():
                    # Within the window, in physical pixels.
                    place = (box[0] * unit - geometry[0], box[1] * unit - geometry[1], box[2] * unit,
                             box[3] * unit)
                    base = base_buttons[label]
                    designed = (base[0] - base_geometry[0], base[1] - base_geometry[1], base[2], base[3])
                    for got, want in zip(place, designed):
                        self.assertAlmostEqual(got, want * scale, delta=3, msg="%s at %s" % (label, place))
                corner = shot + ".corner.png"
                self.addCleanup(os.remove, corner)
                self.corner(shot, scale, corner)
                self.assertLess(self.difference(base_corner, corner), 0.04)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
