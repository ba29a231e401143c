"""End to end: the real launcher, driven through the accessibility bus, runs the real demo_mars from its
Mars Demo button; the demo's window shows the globe; when the window is asked to close, the demo ends
and the launcher's window comes back."""
import os
import shutil
import unittest

import demo_support as demo

LAUNCHER = os.environ["SG_LAUNCHER"]


class LauncherRunsMarsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = demo.harness.Display()
        cls.a11y = demo.harness.Accessibility()

    @classmethod
    def tearDownClass(cls):
        cls.a11y.close()
        cls.display.close()

    @staticmethod
    def demo_children(launcher):
        return demo.x("pgrep", "-P", str(launcher.process.pid), "-x", "demo_mars").split()

    def test_mars_demo_button_runs_the_globe_and_the_launcher_returns(self):
        cd = demo.harness.Cd(LAUNCHER)
        self.addCleanup(cd.close)
        for name in ("demo_mars", "mars.jpg"):
            shutil.copy(os.path.join(demo.PROGRAMS, name), os.path.join(cd.program, name))
        launcher = demo.harness.Launcher(cd, accessible=True)
        self.addCleanup(launcher.close)
        app = self.a11y.application()

        self.a11y.press(self.a11y.button(app, "        Mars Demo        "))
        launcher.wait_mapped(False)
        window = demo.wait_for(lambda: (demo.layer_windows() or [None])[0], 20, "the demo's window")
        facts = demo.wait_for_globe(window)
        self.assertTrue(demo.is_globe(facts), "no globe: %s" % facts)
        # The launcher is away while the demo, its child, runs.
        self.assertEqual(launcher.visible_windows(), [])
        self.assertTrue(self.demo_children(launcher))

        demo.send_close(window)
        launcher.wait_mapped(True)
        self.assertTrue(demo.no_layer_windows())
        self.assertEqual(self.demo_children(launcher), [])
        self.assertIsNone(launcher.process.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
