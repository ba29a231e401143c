"""The real launcher beside a dead network share, in a private mount namespace: the configuration window
opens in time, Escape closes it and then ends the launcher with status 0, and nothing of the launcher is
left running once the share goes away. Runs under dbus-run-session, on a private Xvfb."""
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "launcher", "e2e"))
import harness  # noqa: E402
import hostile  # noqa: E402

BOUND = 3.0


def launcher_processes():
    """Processes of the launcher's program (its helpers included) still present, zombies reaped."""
    found = []
    for pid in hostile.children():
        try:
            if os.path.basename(os.readlink(f"/proc/{pid}/exe")) == "sglauncher":
                found.append(pid)
        except OSError:
            # A zombie has no program left: reap it.
            try:
                os.waitpid(int(pid), os.WNOHANG)
            except ChildProcessError:
                pass
    return found


class LauncherBesideADeadShare(hostile.WithDeadShare, harness.LauncherTestCase):
    ACCESSIBLE = True

    def test_configuration_opens_in_time_and_escape_ends_the_launcher(self):
        self.start()
        app = self.a11y.application()
        button = self.a11y.button(app, "Check Your System Configuration")
        extents = button.queryComponent().getExtents(self.a11y.pyatspi.DESKTOP_COORDS)
        clicked = time.monotonic()
        subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "1"], check=True)
        overview = harness.wait_for(
            lambda: harness.x("xdotool", "search", "--onlyvisible", "--name", "^System Overview$").split(),
            timeout=20, what="the System Overview window")[0]
        self.launcher.key(overview, "Escape")
        harness.wait_for(lambda: harness.map_state(self.launcher.window) == "IsViewable", timeout=20,
                         what="the main window back")
        self.assertLess(time.monotonic() - clicked, BOUND, "opening and closing the configuration window")
        self.assertGreater(self.share.statfs_requests, 0, "the report never asked the dead share")

        self.launcher.key(self.launcher.window, "Escape")
        self.assertEqual(0, self.launcher.wait_exit(BOUND))
        self.end_share()
        harness.wait_for(lambda: not launcher_processes(), timeout=10, what="the launcher's helpers to end")


if __name__ == "__main__":
    hostile.enter_namespaces(hostile.CLONE_NEWNS)
    hostile.become_subreaper()
    unittest.main()
