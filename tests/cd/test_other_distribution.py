"""The disc image's Linux programs in a minimal desktop root of another distribution (SG_DESKTOP_ROOT: GTK 3,
Mesa, fonts, a session bus; no wxWidgets, no libOpenGL, nothing for development), on this test's own X server:
the launcher maps its window, its configuration window names the renderer the root's own glxinfo names, a demo
started from its button renders and the launcher comes back, Escape ends it; sgsysinfo -A ends with 0.
Runs in a private mount namespace under dbus-run-session (see CMakeLists.txt)."""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.environ["SG_HARNESS_DIR"])
import harness  # noqa: E402

IMAGE = os.environ["SG_DISC_IMAGE"]
ROOT = os.environ["SG_DESKTOP_ROOT"]
SEND_CLOSE = os.environ["SG_SEND_CLOSE"]
DISC = "/media/sg-disc"


def mount(*arguments):
    subprocess.run(["mount", *arguments], check=True)


def in_root(command, **kwargs):
    """COMMAND (an argument vector) in the root with this session's display and buses, from the disc's Linux
    folder; a Popen."""
    env = {"PATH": "/usr/bin:/bin", "HOME": "/root", "LANG": "C.UTF-8"}
    for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
        if name in os.environ:
            env[name] = os.environ[name]
    return subprocess.Popen(["chroot", ROOT, "/usr/bin/env", "-i"] + ["%s=%s" % item for item in env.items()]
                            + ["/bin/sh", "-c", 'cd "$1" && shift && exec "$@"', "sh", DISC + "/StarglassMars-Linux"]
                            + command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kwargs)


class OtherDistributionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(ROOT, ".complete")):
            raise AssertionError("no desktop root at " + ROOT + " (scripts/desktop-roots.sh makes it)")
        # What the root must lack, or the test would prove nothing.
        libraries = glob.glob(os.path.join(ROOT, "usr/lib/*/libOpenGL.so*")) + \
            glob.glob(os.path.join(ROOT, "usr/lib/*/libwx_*")) + glob.glob(os.path.join(ROOT, "usr/include/*"))
        if libraries:
            raise AssertionError("the desktop root has what a plain desktop lacks: %s" % libraries[:3])
        cls.disc = tempfile.mkdtemp(prefix="sg-other-")
        for folder in ("doc", "StarglassMars-Linux"):
            subprocess.run(["xorriso", "-osirrox", "on", "-indev", IMAGE, "-extract", "/" + folder,
                            os.path.join(cls.disc, folder)], check=True, capture_output=True)
        # Private to this test's mount namespace: the root itself is shared and kept as it is.
        os.makedirs(ROOT + DISC, exist_ok=True)
        mount("--bind", cls.disc, ROOT + DISC)
        mount("-t", "proc", "proc", ROOT + "/proc")
        mount("--rbind", "/dev", ROOT + "/dev")
        mount("--rbind", "/sys", ROOT + "/sys")
        # The X server's and the buses' sockets.
        mount("--bind", "/tmp", ROOT + "/tmp")
        cls.display = harness.Display()
        cls.a11y = harness.Accessibility()

    @classmethod
    def tearDownClass(cls):
        cls.a11y.close()
        cls.display.close()
        shutil.rmtree(cls.disc, ignore_errors=True)

    def root_renderer(self):
        glxinfo = in_root(["glxinfo", "-B"])
        out, err = glxinfo.communicate(timeout=60)
        found = re.search(r"^OpenGL renderer string: (.*)$", out, re.M)
        self.assertIsNotNone(found, "the root's glxinfo names no renderer: " + err)
        return found.group(1)

    def windows(self, *query):
        return harness.x("xdotool", "search", "--onlyvisible", *query).split()

    def colours(self, window):
        out = subprocess.run(["import", "-window", window, "-format", "%k", "info:"], capture_output=True,
                             text=True).stdout.strip()
        return int(out) if out.isdigit() else 0

    def test_launcher_session(self):
        renderer = self.root_renderer()
        process = in_root(["./sglauncher"])
        try:
            def main_window():
                if process.poll() is not None:
                    raise AssertionError("the launcher ended early: " + process.stderr.read())
                return next((w for w in self.windows("--class", "sglauncher")
                             if harness.x("xdotool", "getwindowname", w).strip() == "hidden"), None)
            window = harness.wait_for(main_window, timeout=30, what="the launcher's main window")
            facts = harness.window_facts(window)
            self.assertEqual((facts["Width"], facts["Height"]), ("800", "600"))

            app = self.a11y.application()
            self.a11y.press(self.a11y.button(app, "Check Your System Configuration"))
            tabs = harness.wait_for(lambda: self.a11y.nodes(app, "page tab list"), timeout=30, what="the tabs")[0]
            tabs.querySelection().selectChild(2)
            harness.wait_for(lambda: any(renderer in t.queryText().getText(0, -1)
                                         for t in self.a11y.nodes(app, "text")),
                             timeout=60, what="the renderer %r in the Graphics text" % renderer)
            overview = harness.wait_for(lambda: self.windows("--name", "^System Overview$"),
                                        what="the configuration window")[0]
            subprocess.run([SEND_CLOSE, overview], check=True)
            harness.wait_for(lambda: harness.map_state(window) == "IsViewable", timeout=30,
                             what="the launcher after the configuration window")

            self.a11y.press(self.a11y.button(app, "        Mars Demo        "))
            demo = harness.wait_for(lambda: (self.windows("--class", "GLUT") or [None])[0], timeout=30,
                                    what="the demo's window")
            harness.wait_for(lambda: self.colours(demo) > 100, timeout=30, what="the demo's globe")
            subprocess.run([SEND_CLOSE, demo], check=True)
            harness.wait_for(lambda: harness.map_state(window) == "IsViewable", timeout=30,
                             what="the launcher to come back")
            subprocess.run(["xdotool", "mousemove", "--window", window, "3", "3", "key", "Escape"], check=True)
            self.assertEqual(process.wait(30), 0)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            err = process.stderr.read()
            process.stdout.close()
            process.stderr.close()
        self.assertNotIn("error while loading shared libraries", err)

    def test_report_tool(self):
        process = in_root(["./sgsysinfo", "-A"])
        out, err = process.communicate(timeout=120)
        self.assertEqual(process.returncode, 0, err)
        self.assertIn("OS INFORMATION", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
