"""The configuration window and the experience report in the real launcher with the real report:
buttons pressed and tabs read through the accessibility bus, keys from xdotool, window states from
the X server, the browser replaced by a recorder."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "launcher", "e2e"))
import harness  # noqa: E402

SITE = os.environ["SG_SITE_ADDRESS"]
TABS = ["Operating System", "Processor", "Graphics", "Memory", "Hard Drives", "Socket"]


tearDownModule = harness.close_shared_accessibility


def overview_windows():
    return harness.x("xdotool", "search", "--onlyvisible", "--name", "^System Overview$").split()


class ConfigurationAndReport(harness.LauncherTestCase):
    ACCESSIBLE = True

    @classmethod
    def setUpClass(cls):
        cls.display = harness.Display()
        cls.a11y = harness.shared_accessibility()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        super().setUp()
        self.start()
        self.app = self.a11y.application()

    def nodes(self, role):
        return self.a11y.nodes(self.app, role)

    def texts(self):
        return [t.queryText().getText(0, -1) for t in self.nodes("text")]

    def open_overview(self):
        self.a11y.press(self.a11y.button(self.app, "Check Your System Configuration"))
        window = harness.wait_for(overview_windows, timeout=60, what="the System Overview window")[0]
        self.launcher.wait_mapped(False)
        return window

    def test_tabs_fill_from_the_report_and_escape_or_close_bring_the_main_window_back(self):
        window = self.open_overview()
        tabs = harness.wait_for(lambda: self.nodes("page tab"), what="the tabs")
        self.assertEqual([t.name for t in tabs], TABS)
        self.assertTrue(tabs[0].getState().contains(self.a11y.pyatspi.STATE_SELECTED))
        os_text = harness.wait_for(
            lambda: next((t for t in self.texts() if t.startswith("--------------\nOS INFORMATION\n")), None),
            what="the Operating System text")
        self.assertRegex(os_text, r"^--------------\nOS INFORMATION\n--------------\nOS:             \S.*\n\n$")

        # The Graphics tab: a GL window of the layer made current inside the launcher.
        self.nodes("page tab list")[0].querySelection().selectChild(2)
        graphics = harness.wait_for(
            lambda: next((t for t in self.texts() if "GRAPHICS INFORMATION" in t), None), timeout=60,
            what="the Graphics text")
        self.assertRegex(graphics, r"^-{36}\nGRAPHICS INFORMATION\n-{36}\nGL Renderer:\n\n\S.*\n\nGL Extensions:\n\nGL_")

        # Escape reaches the window while its text has the focus; the main window comes back.
        self.launcher.key(window, "Escape")
        self.launcher.wait_mapped()
        harness.wait_for(lambda: not overview_windows(), what="the overview to close")

        # A new window opens; Close shuts it the same way. The launcher is still running.
        self.open_overview()
        self.a11y.press(self.a11y.button(self.app, "Close"))
        self.launcher.wait_mapped()
        harness.wait_for(lambda: not overview_windows(), what="the overview to close")
        self.assertIsNone(self.launcher.process.poll())

    def test_report_your_experience_opens_the_report_address_with_the_window_away(self):
        self.a11y.press(self.a11y.button(self.app, "Report Your Experience"))
        harness.wait_for(self.cd.records, timeout=60, what="the opener")
        self.launcher.wait_mapped()
        records = self.cd.records()
        self.assertEqual(len(records), 1)
        match = re.fullmatch(r"opener IsUnMapped \[(.*)\]", records[0])
        self.assertIsNotNone(match, records[0])
        address = match.group(1)
        prefix = SITE + "/cgi-bin/lmw_report.cgi?product=StarglassMarsDemo-1.4.3%26amp;os="
        self.assertTrue(address.startswith(prefix), address)
        keys = re.findall(r"%26amp;([a-z]+)=", address)
        self.assertEqual(keys, ["os", "cpu", "cpuspeed", "ncpu", "glrenderer", "mem"])
        for character in ' &|<>^"':
            self.assertNotIn(character, address[len(SITE):])
        self.assertIn("glrenderer=" + harness.gl_renderer().replace(" ", "%20") + "%26amp;mem=", address)


class WithoutOpenGL:
    """The launcher where the layer cannot make a rendering context: the configuration window and the
    experience report still work, the Graphics tab tells why."""

    test_tabs_fill_from_the_report_and_escape_or_close_bring_the_main_window_back = None
    test_report_your_experience_opens_the_report_address_with_the_window_away = None

    def test_graphics_tab_shows_why_and_the_report_goes_without_the_renderer(self):
        window = self.open_overview()
        harness.wait_for(lambda: self.nodes("page tab"), what="the tabs")
        self.nodes("page tab list")[0].querySelection().selectChild(2)
        graphics = harness.wait_for(
            lambda: next((t for t in self.texts() if "GRAPHICS INFORMATION" in t), None), timeout=60,
            what="the Graphics text")
        self.assertRegex(graphics, r"^-{36}\nGRAPHICS INFORMATION\n-{36}\nGLUT: Fatal Error in \S+: "
                         + re.escape(self.REASON) + r"\n\n$")
        # The other tabs still fill.
        self.nodes("page tab list")[0].querySelection().selectChild(3)
        harness.wait_for(lambda: any(t.startswith("------------------\nMEMORY INFORMATION\n") for t in self.texts()),
                         timeout=60, what="the Memory text")
        self.launcher.key(window, "Escape")
        self.launcher.wait_mapped()

        self.a11y.press(self.a11y.button(self.app, "Report Your Experience"))
        harness.wait_for(self.cd.records, timeout=60, what="the opener")
        self.launcher.wait_mapped()
        address = re.fullmatch(r"opener IsUnMapped \[(.*)\]", self.cd.records()[0]).group(1)
        self.assertRegex(address, r"%26amp;cpu=\S+%26amp;cpuspeed=\S+%26amp;ncpu=\d+%26amp;glrenderer=%26amp;mem=\d")
        self.assertIsNone(self.launcher.process.poll())


class NoGlx(WithoutOpenGL, ConfigurationAndReport):
    REASON = "pixel format with necessary capabilities not found."

    @classmethod
    def setUpClass(cls):
        cls.display = harness.Display(glx=False)
        cls.a11y = harness.shared_accessibility()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()


class IndirectRenderingRefused(WithoutOpenGL, ConfigurationAndReport):
    """As over ssh -X: the server has GLX but refuses indirect contexts."""
    REASON = "failed to create OpenGL rendering context."

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        reason = cls.display.indirect_rendering_skip_reason()
        if reason:
            cls.display.close()
            raise unittest.SkipTest(reason)

    def setUp(self):
        os.environ["LIBGL_ALWAYS_INDIRECT"] = "1"
        self.addCleanup(os.environ.pop, "LIBGL_ALWAYS_INDIRECT", None)
        super().setUp()


if __name__ == "__main__":
    unittest.main(verbosity=2)
