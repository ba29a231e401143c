"""The read-me and configuration windows as a screen-reader user meets them: close and reopen in one burst,
Escape wherever the focus is, a session that leaves nothing from the toolkit on standard error, and a close
request to the main window while they are open; and the end of a launcher one of whose libraries never returns
from its exit handler."""
import os
import re
import subprocess
import sys
import time
import unittest

import harness

SEND_CLOSE = os.environ["SG_SEND_CLOSE"]

# What GLib and GTK print when they complain: "(prog:pid): Gtk-CRITICAL **", "Gtk-WARNING", "GLib-GObject-...".
TOOLKIT_MESSAGE = re.compile(r"(Gtk|Gdk|GLib|GLib-GObject|Atk|dbind|atk-bridge|Pango)-(CRITICAL|WARNING|ERROR)")

WINDOWS = {
    "Overview": "Demo Overview",
    "Check Your System Configuration": "System Overview",
}


class SecondaryWindowTest(harness.LauncherTestCase):
    ACCESSIBLE = True

    def setUp(self):
        super().setUp()
        self.cd.write(os.path.join(self.cd.doc, "sgMarsReadMe.txt"), "STARGLASS MARS\nsecond line\n")
        self.start()
        self.app = self.a11y.application()

    def windows_named(self, title):
        return [w for w in self.launcher.visible_windows()
                if harness.x("xdotool", "getwindowname", w).strip() == title]

    def open(self, label):
        self.a11y.press(self.a11y.button(self.app, label))
        window = harness.wait_for(lambda: self.windows_named(WINDOWS[label]), timeout=60,
                                  what=WINDOWS[label])[0]
        self.launcher.wait_mapped(False)
        return window

    def close_button(self):
        return self.a11y.button(self.app, "Close")

    def test_close_then_reopen_in_one_burst_leaves_one_window_and_the_main_window_comes_back(self):
        for label, title in WINDOWS.items():
            with self.subTest(window=title):
                # The hidden main window's buttons are off the accessibility tree: keep the one to press.
                opener = self.a11y.button(self.app, label)
                self.open(label)
                # Two actions back to back, before the toolkit has had any idle time.
                self.a11y.press(self.close_button())
                self.a11y.press(opener)
                harness.wait_for(lambda: len(self.windows_named(title)) == 1, timeout=60,
                                 what="one " + title + " window")
                self.launcher.wait_mapped(False)
                # A third request opens no second window.
                self.a11y.press(opener)
                self.a11y.press(self.close_button())
                self.launcher.wait_mapped()
                harness.wait_for(lambda: not self.windows_named(title), what=title + " to go")
                self.assertEqual(harness.map_state(self.launcher.window), "IsViewable")
                harness.wait_for(lambda: harness.input_focus() == self.launcher.window,
                                 timeout=5, what="the X input focus on the main window")
        self.assertIsNone(self.launcher.process.poll())

    def test_escape_closes_with_the_focus_on_close_or_on_the_tabs(self):
        focus_targets = [
            ("Overview", lambda: self.close_button()),
            ("Check Your System Configuration", lambda: self.close_button()),
            ("Check Your System Configuration",
             lambda: harness.wait_for(lambda: self.nodes("page tab list"), what="the tabs")[0]),
        ]
        for label, target in focus_targets:
            with self.subTest(window=WINDOWS[label]):
                window = self.open(label)
                node = target()
                node.queryComponent().grabFocus()
                harness.wait_for(lambda: node.getState().contains(self.a11y.pyatspi.STATE_FOCUSED),
                                 what="the focus on " + node.getRoleName())
                self.launcher.key(window, "Escape")
                self.launcher.wait_mapped()
                harness.wait_for(lambda: not self.windows_named(WINDOWS[label]), what="the window to go")

    def test_a_session_leaves_no_toolkit_messages(self):
        for label in WINDOWS:
            self.open(label)
            if label == "Check Your System Configuration":
                tabs = harness.wait_for(lambda: self.nodes("page tab list"), what="the tabs")[0]
                for tab in (2, 5, 0):
                    tabs.querySelection().selectChild(tab)
            self.a11y.press(self.close_button())
            self.launcher.wait_mapped()
        self.launcher.key(self.launcher.window, "Escape")
        self.assertEqual(self.launcher.wait_exit(), 0)
        errors = self.launcher.process.stderr.read()
        self.assertIsNone(TOOLKIT_MESSAGE.search(errors), errors)

    def nodes(self, role):
        return self.a11y.nodes(self.app, role)

    def close_main_window(self):
        """Sends the main window a close request, as a window manager's close box or the end of the session does:
        the launcher ends as its Exit button ends it, with status 0, opening nothing and leaving no complaint
        from the toolkit."""
        subprocess.run([SEND_CLOSE, self.launcher.window], check=True)
        self.assertEqual(self.launcher.wait_exit(timeout=30), 0)
        errors = self.launcher.process.stderr.read()
        self.assertIsNone(TOOLKIT_MESSAGE.search(errors), errors)
        self.assertEqual(self.cd.records(), [])

    def test_close_request_to_the_main_window_ends_the_launcher(self):
        self.close_main_window()

    def test_close_request_to_the_hidden_main_window_with_the_read_me_open_ends_the_launcher(self):
        self.open("Overview")
        self.close_main_window()

    def test_close_request_to_the_hidden_main_window_with_the_configuration_open_ends_the_launcher(self):
        # On the Graphics tab, so that the GL window layer has a context and its connection is watched.
        self.open("Check Your System Configuration")
        tabs = harness.wait_for(lambda: self.nodes("page tab list"), what="the tabs")[0]
        tabs.querySelection().selectChild(2)
        harness.wait_for(lambda: any("GRAPHICS INFORMATION" in t.queryText().getText(0, -1)
                                     for t in self.nodes("text")), timeout=60, what="the Graphics text")
        self.close_main_window()


class StuckExitHandlerTest(harness.LauncherTestCase):
    """A library whose exit handler never returns, as one that joins a worker thread stuck on a slow disk: Escape
    and a close request still end the launcher with status 0, half a second after its handlers start."""

    def start_with_the_stuck_handler(self):
        env = {"LD_PRELOAD": os.environ["SG_STUCK_EXIT_HANDLER"],
               # The sanitizer's runtime would refuse a library loaded before it.
               "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "detect_leaks=0") + ":verify_asan_link_order=0"}
        self.launcher = harness.Launcher(self.cd, extra_env=env)
        return self.launcher

    def test_escape_and_a_close_request_end_the_launcher(self):
        for name, end in (("Escape", lambda launcher: launcher.key(launcher.window, "Escape")),
                          ("close request", lambda launcher: subprocess.run([SEND_CLOSE, launcher.window], check=True))):
            with self.subTest(name):
                launcher = self.start_with_the_stuck_handler()
                asked = time.monotonic()
                end(launcher)
                self.assertEqual(launcher.wait_exit(timeout=10), 0)
                self.assertLess(time.monotonic() - asked, 3.0, "a launcher that ended only after its handlers' wait")
                launcher.close()
                self.launcher = None


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
