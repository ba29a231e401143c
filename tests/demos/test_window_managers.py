"""The launcher under the window managers users run (each on a private X server): its window keeps the
picture's size with no frame, it takes the keyboard focus when it appears and whenever it comes back, and
a demo or the read-me closed through the manager brings it back focused. Without a manager the other
end-to-end tests cover the same."""
import os
import shutil
import subprocess
import unittest

import demo_support as demo

harness = demo.harness
LAUNCHER = os.environ["SG_LAUNCHER"]
# Column order: nine command buttons, then the demos.
TABS_TO_FIRST_DEMO = 9


class WindowManager:
    """A window manager on the current display, ready once it has announced itself on the root window."""

    COMMANDS = {
        "openbox": ["openbox", "--sm-disable"],
        "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
    }

    def __init__(self, name):
        self.process = subprocess.Popen(self.COMMANDS[name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        harness.wait_for(self.ready, what=name + " to manage the screen")

    def ready(self):
        if self.process.poll() is not None:
            raise AssertionError("the window manager ended at once")
        return "window id" in harness.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")

    def close(self):
        self.process.terminate()
        self.process.wait()


def close_through_manager(window):
    # What a title bar's close button or wmctrl -c sends: _NET_CLOSE_WINDOW to the manager.
    subprocess.run(["wmctrl", "-i", "-c", hex(int(window))], check=True)


class ManagedMixin:
    MANAGER = None

    @classmethod
    def setUpClass(cls):
        cls.display = harness.Display()
        cls.manager = WindowManager(cls.MANAGER)

    @classmethod
    def tearDownClass(cls):
        cls.manager.close()
        cls.display.close()

    def setUp(self):
        self.cd = harness.Cd(LAUNCHER)
        self.addCleanup(self.cd.close)
        for name in ("demo_mars", "mars.jpg"):
            shutil.copy(os.path.join(demo.PROGRAMS, name), os.path.join(self.cd.program, name))
        self.launcher = harness.Launcher(self.cd)
        self.addCleanup(self.launcher.close)

    def key(self, *keys):
        # To whatever window has the focus, as a user's keyboard does.
        subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)

    def wait_focused(self, window, what):
        harness.wait_for(lambda: harness.input_focus() == window, what=what + " to have the keyboard focus")

    def frame_extents(self, window):
        return harness.x("xprop", "-id", window, "_NET_FRAME_EXTENTS").partition("=")[2].strip()

    def outer_size(self, window):
        extents = [int(v) for v in self.frame_extents(window).split(",")] if self.frame_extents(window) else [0] * 4
        _, _, width, height = self.geometry(window)
        return (width + extents[0] + extents[1], height + extents[2] + extents[3])

    def geometry(self, window):
        facts = harness.window_facts(window)
        return (int(facts["Absolute upper-left X"]), int(facts["Absolute upper-left Y"]),
                int(facts["Width"]), int(facts["Height"]))

    def test_window_is_the_pictures_size_unframed_and_focused(self):
        window = self.launcher.window
        self.wait_focused(window, "the main window")
        # Once the manager has said the frame it draws, the window is the picture's size, centred, and the
        # manager's frame around it is no larger.
        harness.wait_for(lambda: self.frame_extents(window), what="the manager's frame extents")
        self.assertEqual(self.frame_extents(window), "0, 0, 0, 0")
        harness.wait_for(lambda: self.geometry(window) == (240, 212, 800, 600), timeout=5,
                         what="the window at (240,212) and 800x600, not %s" % (self.geometry(window),))
        # The manager's frame window, when it reparents, is no larger than the window.
        parent = harness.x("xwininfo", "-children", "-id", window).split("Parent window id: ")[1]
        if "(the root window)" not in parent.splitlines()[0]:
            facts = harness.window_facts(parent.split()[0])
            self.assertEqual((int(facts["Width"]), int(facts["Height"])), (800, 600))
        self.key("Escape")
        self.assertEqual(self.launcher.wait_exit(), 0)

    def test_demo_closed_through_the_manager_brings_the_launcher_back_focused(self):
        self.wait_focused(self.launcher.window, "the main window")
        self.key(*["Tab"] * TABS_TO_FIRST_DEMO, "space")
        self.launcher.wait_mapped(False)
        demo_window = demo.wait_for(lambda: (demo.layer_windows() or [None])[0], 20, "the demo's window")
        self.wait_focused(demo_window, "the demo's window")
        close_through_manager(demo_window)
        self.launcher.wait_mapped()
        self.wait_focused(self.launcher.window, "the main window after the demo")
        self.assertTrue(demo.no_layer_windows())
        self.key("Escape")
        self.assertEqual(self.launcher.wait_exit(), 0)

    def test_read_me_keeps_its_title_and_size_and_closes_back_to_a_focused_main_window(self):
        self.cd.write(os.path.join(self.cd.doc, "sgMarsReadMe.txt"), "STARGLASS MARS\n")
        self.wait_focused(self.launcher.window, "the main window")
        # The first button, "Overview", has the focus in a window that has just appeared.
        self.key("space")
        self.launcher.wait_mapped(False)
        text_window = harness.wait_for(
            lambda: [w for w in self.launcher.visible_windows() if w != self.launcher.window], what="the read-me")[0]
        self.assertEqual(harness.x("xdotool", "getwindowname", text_window).strip(), "Demo Overview")
        self.wait_focused(text_window, "the read-me window")
        # Three quarters of the screen with the manager's frame, as a system's own window size counts it.
        harness.wait_for(lambda: self.outer_size(text_window) == (960, 768), timeout=5,
                         what="the read-me at three quarters of the screen, not %s" % (self.outer_size(text_window),))
        close_through_manager(text_window)
        self.launcher.wait_mapped()
        self.wait_focused(self.launcher.window, "the main window after the read-me")
        self.key("Escape")
        self.assertEqual(self.launcher.wait_exit(), 0)


class OpenboxTest(ManagedMixin, unittest.TestCase):
    MANAGER = "openbox"


class Xfwm4Test(ManagedMixin, unittest.TestCase):
    MANAGER = "xfwm4"


if __name__ == "__main__":
    unittest.main(verbosity=2)
