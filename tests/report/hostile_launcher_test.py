"""The real launcher beside a dead network share (alone, under a local-type mount, holding the password
database), in a private mount namespace: the configuration window opens in time, Escape closes it and then
ends the launcher with status 0, as a close request does while the window's report still waits on the share,
and nothing of the launcher is left running once the share goes away. Runs under dbus-run-session, on a
private Xvfb."""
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
    """One class only: the accessibility bus is started once per class and cannot be started twice in one
    session. Every look-up of a path below the share waits for good: the source of a local-type mount and
    the password database read through the name service may lie there."""
    ACCESSIBLE = True
    SHARE = {"lookups_hang": True}

    def test_configuration_opens_in_time_and_escape_ends_the_launcher(self):
        self.start()
        self.open_configuration_and_end()

    def open_configuration_and_end(self):
        clicked = time.monotonic()
        overview = self.click_configuration()
        self.launcher.key(overview, "Escape")
        harness.wait_for(lambda: harness.map_state(self.launcher.window) == "IsViewable", timeout=20,
                         what="the main window back")
        self.assertLess(time.monotonic() - clicked, BOUND, "opening and closing the configuration window")
        # The window may close before the helper's query has reached the share.
        harness.wait_for(lambda: self.share.statfs_requests > 0, timeout=10, what="the report to ask the dead share")

        self.launcher.key(self.launcher.window, "Escape")
        status = self.launcher.wait_exit(BOUND)
        self.assertEqual(0, status, self.launcher.process.stderr.read()[-4000:])
        self.end_share()
        harness.wait_for(lambda: not launcher_processes(), timeout=10, what="the launcher's helpers to end")


    def test_the_launcher_ends_while_the_configuration_report_waits_on_the_share(self):
        # Escape on the main window (back once Escape closed the configuration window), and a close request to
        # the hidden main window, as a window manager's close box or the end of the session sends.
        def escape(overview):
            self.launcher.key(overview, "Escape")
            harness.wait_for(lambda: harness.map_state(self.launcher.window) == "IsViewable", timeout=20,
                             what="the main window back")
            self.launcher.key(self.launcher.window, "Escape")

        def close_request(overview):
            subprocess.run([os.environ["SG_SEND_CLOSE"], self.launcher.window], check=True)

        for name, end in (("Escape", escape), ("close request", close_request)):
            with self.subTest(name):
                self.start()
                overview = self.click_configuration()
                # The report that fills the first page now waits on the share, up to its deadline.
                harness.wait_for(lambda: self.share.statfs_requests > 0, timeout=10, what="the report to ask the share")
                end(overview)
                status = self.launcher.wait_exit(BOUND)
                self.assertEqual(0, status, self.launcher.process.stderr.read()[-4000:])
                self.launcher.close()
                self.launcher = None
                self.end_share()
                harness.wait_for(lambda: not launcher_processes(), timeout=10, what="the launcher's helpers to end")
                self.share = hostile.DeadShare(**self.SHARE)

    def click_configuration(self):
        """Clicks the configuration button, as a user does (the accessible action would wait for the window's
        first report), and returns the configuration window once it is shown."""
        app = self.a11y.application(pid=self.launcher.process.pid)
        button = self.a11y.button(app, "Check Your System Configuration")
        extents = button.queryComponent().getExtents(self.a11y.pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "1"], check=True)
        return harness.wait_for(
            lambda: harness.x("xdotool", "search", "--onlyvisible", "--name", "^System Overview$").split(),
            timeout=20, what="the System Overview window")[0]

    def test_beside_a_bindfs_mount_of_a_folder_on_the_share(self):
        self.another_mount(source=os.path.join(self.share.folder, "inner"), kind="fuse.bindfs")
        self.start()
        self.open_configuration_and_end()

    def test_with_the_password_database_on_the_share(self):
        env = hostile.passwd_on(self.share.folder)
        if env is None:
            self.skipTest(f"no {hostile.NSS_WRAPPER} (Debian's libnss-wrapper)")
        # As for every launcher under the sanitizer: the toolkit's font caches outlive its end.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env["ASAN_OPTIONS"], "detect_leaks=0"]))
        self.launcher = harness.Launcher(self.cd, accessible=self.ACCESSIBLE, extra_env=env)
        self.open_configuration_and_end()


if __name__ == "__main__":
    hostile.enter_namespaces(hostile.CLONE_NEWNS)
    hostile.become_subreaper()
    unittest.main()
