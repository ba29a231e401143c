"""The launcher in Wayland sessions, as users of GNOME's and sway's desktops start it: both WAYLAND_DISPLAY and
DISPLAY set, where it takes XWayland; natively on the compositor (GDK_BACKEND=wayland, or no XWayland at
all); and ./run's start of it. Each class has its own compositor, runtime folder and session bus."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

import harness
import wayland

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
NO_DISPLAY_MESSAGE = ("This demonstration needs an X display, which this desktop session does not offer.\n\n"
                      "Log in to a session with X11 or XWayland to run it.")
tearDownModule = harness.close_shared_accessibility


class NativeLauncher(harness.Launcher):
    """The launcher as a native Wayland client: no X window to find, its frame is on the accessibility bus."""

    def __init__(self, cd, env):
        self.session_env = env
        super().__init__(cd, accessible=True)

    def environment(self, cd):
        env = super().environment(cd)
        for name in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "GDK_BACKEND"):
            env.pop(name, None)
            if name in self.session_env:
                env[name] = self.session_env[name]
        return env

    def find_main_window(self):
        if self.process.poll() is not None:
            raise AssertionError("the launcher ended early: " + self.process.stderr.read())
        # What the recorders ask the X server about: no window of the launcher's (xwininfo would take 0 as
        # "let the user pick one").
        return "0x1"


class SessionCase(harness.LauncherTestCase):
    ACCESSIBLE = True
    XWAYLAND = True

    @classmethod
    def setUpClass(cls):
        cls.display = None
        cls.a11y = harness.shared_accessibility()
        cls.session = cls.start_session()
        # The harness's X tools (xdotool, xwininfo) read the session's XWayland.
        cls.saved = {n: os.environ.get(n) for n in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY")}
        for name, value in cls.session.env().items():
            if name in cls.saved:
                os.environ[name] = value

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
        if cls.session.leftovers():
            raise AssertionError("the session left processes running: %s" % cls.session.leftovers())
        for name, value in cls.saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value

    def add_picture(self):
        """The sample CD's 800 x 600 picture, which sizes the window."""
        sample = os.path.dirname(os.path.realpath(os.environ["SG_LAUNCHER"]))
        with open(os.path.join(sample, "mars.jpg"), "rb") as f:
            harness.Cd.write(os.path.join(self.cd.program, "mars.jpg"), f.read())

    def frame(self, app):
        return harness.wait_for(lambda: next(iter(self.a11y.nodes(app, "frame", 1)), None), what="the main frame")

    def showing(self, node):
        return node.getState().contains(self.a11y.pyatspi.STATE_SHOWING)

    def press_and_record(self, app, label, record):
        """Presses a button and returns the one record that the program it starts writes."""
        before = len(self.cd.records())
        self.a11y.press(self.a11y.button(app, label))
        harness.wait_for(lambda: len(self.cd.records()) > before, timeout=60, what="a record from " + label)
        self.assertEqual(len(self.cd.records()), before + 1)
        self.assertRegex(self.cd.records()[-1], record)


class XWaylandChecks:
    """In a session with XWayland the launcher is an X client there: centred, unframed and focused as on X11,
    back and focused after a demo, ended by Escape; its Graphics page names XWayland's renderer."""

    def active_window(self):
        out = harness.x("xprop", "-root", "_NET_ACTIVE_WINDOW")
        found = re.search(r"window id # (0x[0-9a-f]+)", out)
        return int(found.group(1), 16) if found else None

    def assert_focused(self):
        harness.wait_for(lambda: self.active_window() == int(self.launcher.window), timeout=30,
                         what="the launcher to be the active window")

    def test_centred_unframed_focused_and_back_after_a_demo(self):
        self.cd.write(os.path.join(self.cd.program, "demo_mars"), self.cd.recorder("mars", 0), 0o755)
        self.add_picture()
        self.start()
        facts = harness.window_facts(self.launcher.window)
        self.assertEqual((facts["Width"], facts["Height"]), ("800", "600"))
        self.assertEqual((facts["Absolute upper-left X"], facts["Absolute upper-left Y"]), ("240", "212"))
        self.assert_no_title_bar()
        self.assert_focused()
        app = self.a11y.application()
        self.press_and_record(app, "        Mars Demo        ", "^mars IsUnMapped$")
        self.launcher.wait_mapped()
        self.assert_focused()
        self.send_escape()
        self.assertEqual(self.launcher.wait_exit(60), 0)

    def test_graphics_page_names_the_renderer_of_the_sessions_xwayland(self):
        glxinfo = harness.x("glxinfo", "-B")
        renderer = re.search(r"^OpenGL renderer string: (.*)$", glxinfo, re.M).group(1)
        self.start()
        app = self.a11y.application()
        self.a11y.press(self.a11y.button(app, "Check Your System Configuration"))
        tabs = harness.wait_for(lambda: self.a11y.nodes(app, "page tab list"), timeout=60, what="the tabs")
        tabs[0].querySelection().selectChild(2)
        graphics = harness.wait_for(
            lambda: next((t for t in (n.queryText().getText(0, -1) for n in self.a11y.nodes(app, "text"))
                          if "GRAPHICS INFORMATION" in t), None), timeout=60, what="the Graphics text")
        self.assertIn("GL Renderer:\n\n" + renderer + "\n\nGL Extensions:\n\nGL_", graphics)


class MutterXWaylandTest(XWaylandChecks, SessionCase):
    @classmethod
    def start_session(cls):
        return wayland.Mutter()

    def assert_no_title_bar(self):
        # mutter frames a window by reparenting it into a frame of its own; the launcher's stays the
        # root's child, with no frame extents.
        self.assertNotIn("_NET_FRAME_EXTENTS(CARDINAL) = ", harness.x("xprop", "-id", self.launcher.window,
                                                                     "_NET_FRAME_EXTENTS").replace(
                                                                         "= 0, 0, 0, 0", ""))
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", harness.x("xwininfo", "-children", "-id",
                                                                          self.launcher.window)).group(1)
        root = re.search(r"Root window id: (0x[0-9a-f]+)", harness.x("xwininfo", "-children", "-id",
                                                                      self.launcher.window)).group(1)
        self.assertEqual(parent, root)

    def send_escape(self):
        self.session.key(0xff1b)


class SwayXWaylandTest(XWaylandChecks, SessionCase):
    @classmethod
    def start_session(cls):
        return wayland.Sway()

    def view(self):
        return next(w for w in self.session.windows() if w.get("window") == int(self.launcher.window))

    def assert_no_title_bar(self):
        view = self.view()
        # No border drawn by sway, and no title bar.
        self.assertIn(view["border"], ("none", "csd"))
        self.assertEqual(view["deco_rect"]["height"], 0)
        self.assertEqual((view["rect"]["x"], view["rect"]["y"], view["rect"]["width"], view["rect"]["height"]),
                         (240, 212, 800, 600))

    def send_escape(self):
        self.session.key("Escape")


class NativeChecks:
    """The launcher as a native client (GDK_BACKEND=wayland): every button works, Escape through the compositor
    ends it; with no X display a demo button gives the launcher's message and the launcher stays."""

    def start_native(self, x11=True):
        self.launcher = NativeLauncher(self.cd, self.session.env(native=True, x11=x11))
        return self.a11y.application()

    def test_buttons_work_and_escape_through_the_compositor_ends_it(self):
        self.cd.write(os.path.join(self.cd.program, "demo_mars"), self.cd.recorder("mars", 0), 0o755)
        self.add_picture()
        app = self.start_native()
        self.assert_picture_size_without_title_bar(app)
        # (A native window has no X state for the recorder to read.)
        self.press_and_record(app, "Lumenweft Brochure", r"^opener +\[\.\./doc/lmwToolkit\.pdf\]$")
        harness.wait_for(lambda: self.showing(self.frame(app)), timeout=30, what="the launcher back")
        # The demos run on the session's XWayland.
        self.press_and_record(app, "        Mars Demo        ", "^mars ")
        harness.wait_for(lambda: self.showing(self.frame(app)), timeout=30, what="the launcher back")
        self.wait_focused(app)
        self.send_escape()
        self.assertEqual(self.launcher.wait_exit(60), 0)

    def test_without_an_x_display_a_demo_button_says_so_and_the_launcher_stays(self):
        self.cd.write(os.path.join(self.cd.program, "demo_mars"), self.cd.recorder("mars", 0), 0o755)
        app = self.start_native(x11=False)
        self.a11y.press(self.a11y.button(app, "        Mars Demo        "))
        message = harness.wait_for(
            lambda: next((n for n in self.a11y.nodes(app, "label") if n.name == NO_DISPLAY_MESSAGE), None),
            timeout=30, what="the launcher's message")
        self.assertTrue(self.showing(message))
        self.a11y.press(self.a11y.button(app, "OK"))
        harness.wait_for(lambda: not any(n.name == NO_DISPLAY_MESSAGE for n in self.a11y.nodes(app, "label")),
                         timeout=30, what="the message to close")
        self.assertTrue(self.showing(self.frame(app)))
        self.assertEqual(self.cd.records(), [])
        self.assertIsNone(self.launcher.process.poll())


class MutterNativeTest(NativeChecks, SessionCase):
    @classmethod
    def start_session(cls):
        return wayland.Mutter()

    def assert_picture_size_without_title_bar(self, app):
        # mutter draws no decorations for Wayland clients: what the window shows is all there is of it, and
        # a title bar would be a header bar of GTK's own inside the frame.
        size = self.frame(app).queryComponent().getSize()
        self.assertEqual((size[0], size[1]), (800, 600))
        self.assertEqual(self.a11y.nodes(app, "title bar"), [])

    def send_escape(self):
        self.session.key(0xff1b)

    def wait_focused(self, app):
        harness.wait_for(lambda: self.frame(app).getState().contains(self.a11y.pyatspi.STATE_ACTIVE), timeout=30,
                         what="the launcher active again")

    def test_run_script_uses_the_users_wayland_session_and_otherwise_a_screenshot_on_its_own_display(self):
        script = os.path.join(SOURCES, "scripts", "start-launcher.sh")
        self.add_picture()
        # Only WAYLAND_DISPLAY, as on a Wayland desktop without XWayland: the launcher opens on the compositor.
        env = self.session.env(x11=False)
        env["PATH"] = self.cd.bin + ":" + env["PATH"]
        env.pop("NO_AT_BRIDGE", None)
        shot = os.path.join(self.cd.root, "screenshot.png")
        run = subprocess.Popen(["bash", script, self.cd.program, shot], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
        try:
            app = self.a11y.application()
            self.assertEqual(self.frame(app).queryComponent().getSize()[:2], (800, 600))
            self.a11y.press(self.a11y.button(app, "Exit"))
            self.assertEqual(run.wait(60), 0)
        finally:
            if run.poll() is None:
                run.kill()
            run.communicate()
        self.assertFalse(os.path.exists(shot))
        # Neither set, with a compositor at the default socket that GTK would take: the picture comes from the
        # script's own Xvfb and shows the launcher's window.
        default_socket = os.path.join(self.session.runtime, "wayland-0")
        os.symlink(os.path.join(self.session.runtime, self.session.wayland_display), default_socket)
        self.addCleanup(os.unlink, default_socket)
        for name in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        done = subprocess.run(["bash", script, self.cd.program, shot], env=env, capture_output=True, text=True,
                              timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("launcher ended with status 0\nscreenshot of the main window: " + shot, done.stdout)
        facts = subprocess.run(["identify", "-format", "%w %h %[fx:standard_deviation]", shot], capture_output=True,
                               text=True, check=True).stdout.split()
        self.assertEqual(facts[:2], ["800", "600"])
        self.assertGreater(float(facts[2]), 0.05)


class SwayNativeTest(NativeChecks, SessionCase):
    @classmethod
    def start_session(cls):
        return wayland.Sway()

    def view(self):
        return next((w for w in self.session.windows() if w.get("pid") == self.launcher.process.pid), None)

    def wait_focused(self, app):
        # The seat has no keyboard until the first typed key: the compositor's own tree tells the focus.
        harness.wait_for(lambda: (self.view() or {}).get("focused"), timeout=30, what="the launcher focused again")

    def assert_picture_size_without_title_bar(self, app):
        view = harness.wait_for(self.view, timeout=30, what="the launcher in sway's tree")
        self.assertIn(view["border"], ("none", "csd"))
        self.assertEqual(view["deco_rect"]["height"], 0)
        self.assertEqual((view["rect"]["width"], view["rect"]["height"]), (800, 600))

    def send_escape(self):
        self.session.key("Escape")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
