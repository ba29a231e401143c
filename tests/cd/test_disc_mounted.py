"""The disc image mounted read-only, as a drive would present it: the Linux launcher started from its
folder, and through the autorun file the way a desktop starts it, shows the picture, runs a demo and
ends on Escape. Runs in a private mount namespace (see CMakeLists.txt)."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.environ["SG_HARNESS_DIR"])
import harness  # noqa: E402

IMAGE = os.environ["SG_DISC_IMAGE"]
SEND_CLOSE = os.environ["SG_SEND_CLOSE"]
SKIP = 77


def mount_image():
    """A read-only loop mount; where the kernel has no ISO 9660 driver, the same image through FUSE."""
    point = tempfile.mkdtemp(prefix="sg-disc-")
    tries = [["mount", "-t", "iso9660", "-o", "loop,ro", IMAGE, point],
             ["fuseiso", "-p", IMAGE, point, "-o", "ro"]]
    errors = []
    for command in tries:
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode == 0:
            return point
        errors.append(command[0] + ": " + done.stderr.strip())
    print("cannot mount the image here: " + "; ".join(errors))
    sys.exit(SKIP)


class MountedDiscTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = mount_image()
        cls.display = harness.Display()
        cls.a11y = harness.Accessibility()

    @classmethod
    def tearDownClass(cls):
        cls.a11y.close()
        cls.display.close()
        subprocess.run(["umount", cls.root])
        # fuseiso removes its mount point itself, as it ends, which may be after umount returns.
        try:
            os.rmdir(cls.root)
        except FileNotFoundError:
            pass

    def main_window(self, process):
        def find():
            if process.poll() is not None:
                raise AssertionError("the launcher ended early: " + process.stderr.read())
            for window in harness.x("xdotool", "search", "--onlyvisible", "--class", "sglauncher").split():
                if harness.x("xdotool", "getwindowname", window).strip() == "hidden":
                    return window
            return None
        return harness.wait_for(find, what="the launcher's main window")

    def pixel(self, window, px, py):
        out = subprocess.run(["import", "-window", window, "-crop", "1x1+%d+%d" % (px, py), "-depth", "8",
                              "txt:-"], capture_output=True, text=True).stdout
        match = re.search(r"#([0-9A-Fa-f]{6})", out)
        return tuple(bytes.fromhex(match.group(1))) if match else (-1, -1, -1)

    def demo_windows(self):
        return harness.x("xdotool", "search", "--onlyvisible", "--class", "GLUT").split()

    def check_session(self, command, cwd):
        env = dict(os.environ)
        env.pop("NO_AT_BRIDGE", None)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True)
        try:
            window = self.main_window(process)
            facts = harness.window_facts(window)
            self.assertEqual((facts["Absolute upper-left X"], facts["Absolute upper-left Y"], facts["Width"],
                              facts["Height"]), ("240", "212", "800", "600"))

            def planet_shown():
                r, g, b = self.pixel(window, 330, 280)
                return r > 120 and r > g + 30 and g > b
            harness.wait_for(planet_shown, what="the picture from the disc")

            app = self.a11y.application()
            self.a11y.press(self.a11y.button(app, "        Mars Demo        "))
            demo = harness.wait_for(lambda: (self.demo_windows() or [None])[0], timeout=30,
                                    what="the demo's window")
            harness.wait_for(lambda: harness.map_state(window) == "IsUnMapped", what="the launcher to step aside")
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
        # Nothing on the disc may be written to: any attempt would have shown up here.
        self.assertNotIn("Read-only file system", err)

    def test_launcher_started_in_its_folder(self):
        self.check_session(["./sglauncher"], os.path.join(self.root, "StarglassMars-Linux"))

    def test_autorun_file_started_as_a_desktop_does(self):
        # The desktop runs the file from the medium's root once the user agrees.
        self.check_session([os.path.join(self.root, "autorun.sh")], self.root)

    def test_report_tool_runs_from_the_disc(self):
        done = subprocess.run(["./sgsysinfo", "-O"], cwd=os.path.join(self.root, "StarglassMars-Linux"),
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("OS INFORMATION", done.stdout)


if __name__ == "__main__":
    unittest.main()
